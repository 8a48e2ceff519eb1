// Loading of the compiled-in interpretation texts and the table lookups over them.
#include "InterpretationTables.h"

#include <QHash>
#include <stdexcept>

// clang-format off
const Table1<std::string_view, 144> SummerEssenceNames{{{
    // 1..16
    "Земной Путь", "Черный Жрец", "Звездная Дева", "Звездный Мир",
    "Огненный Свиток", "Огненный Феникс", "Желтый Лис", "Желтый Дракон",
    "Зеленый Змей", "Лесной Орел", "Небесный Дельфин", "Небесный Конь",
    "Морской Пес", "Морской Тур", "Лунный Дом", "Лунный Храм",
    // 17..32
    "Странник Божий (Белый Путь)", "Белый Жрец", "Черная Жрица", "Земной Мир",
    "Красный Свиток", "Звездный Феникс", "Огненный Лис", "Огненный Дракон",
    "Золотой Змей", "Золотой Орел", "Зеленый Дельфин", "Лесной Конь",
    "Песец (Небесный Пес)", "Небесный Тур", "Морской Дом", "Храм Бога Морей (Храм Ния - Капище Ния)",
    // 33..48
    "Лунный Странник", "Лунный Жрец", "Белая Дева", "Явь Божия (Белый Мир)",
    "Черный Свиток", "Черный Феникс", "Звездный Лис", "Красный Дракон",
    "Огненный Змей", "Огненный Орел", "Золотой Дельфин", "Златый Конь",
    "Лесной Пес (Год Волка)", "Лесной Тур", "Небесный Дом", "Небесный Храм",
    // 49..64
    "Водный Путь", "Жрец Моря", "Жрица Луны", "Лунный Мир",
    "Белый Свиток (Харатья)", "Белый Феникс", "Земной Лис (Черная Навь)", "Черный Дракон",
    "Звездный Змей", "Звездный Орел", "Огненный Дельфин", "Огненный Конь",
    "Желтый Пес", "Золотой Тур", "Лесной Дом", "Год Спирали (Храм в Лесу - Лесное Капище)",
    // 65..80
    "Сварожий Путь (Свага)", "Жрец Неба", "Морской Жрицы", "Морской Мир",
    "Лунный Свиток", "Лунный Феникс", "Белый Лис", "Белый Дракон",
    "Черный Змей", "Черный Орел", "Звездный Дельфин", "Звездный Конь",
    "Огненный Пес", "Огненный Тур", "Солнечный Дом", "Храм Солнца (Капище ЯРИЛЫ)",
    // 81..96
    "Лесной Странник (Путь через лес)", "Год Друида (Жреца Леса)", "Небесная Дева", "Небесная Явь",
    "Синий Свиток", "Морской Феникс", "Лунная Навь (Лунный Лис)", "Лунный Дракон",
    "Белый Змей", "Белый Орел", "Черный Дельфин", "Черный Конь",
    "Звездный Пес", "Звездный Тур (Зимун)", "Огненный Дом", "Храм Инглии (Храм Первичного Огня)",
    // 97..112
    "Солнечный Странник", "Жрец Солнца", "Друидесса (Жрица Леса)", "Лесной Мир",
    "Небесный Свиток", "Феникс Небесный", "Морской Лис", "Морской Дракон",
    "Лунный Змей", "Лунный Орел", "Белый Дельфин", "Белый Конь",
    "Черный Пес", "Черный Тур", "Звездный Дом", "Звездный Храм(Лето Основы)",
    // 113..128
    "Огненный Странник (Путь Огня)", "Огненный Жрец", "Солнечная Жрица (Дева)", "Солнечный Мир",
    "Зеленый Свиток", "Феникс Леса", "Небесная Навь", "Небесный Дракон",
    "Морской Змей", "Морской Орел", "Лунный Дельфин", "Лунный Конь",
    "Белый Пес", "Белый Тур", "Земной Дом", "Земной Храм (Капище Матери Сырой Земли).",
    // 129..144
    "Звездный Путь", "Звездный Жрец", "Жрица Огня", "Огненный Мир",
    "Золотой Свиток", "Солнечный Феникс", "Лесной Лис", "Лесной Дракон",
    "Небесный Змей", "Небесный Орел", "Морской Дельфин", "Морской Конь",
    "Лунный Пес", "Лунный Тур", "Божий Дом (Хоромы Богов)", "Священный Храм Бога (Капище РОДА)",
}}};

// Indexed by basis digit 1..9, as BasisRules reads labels[k] for k from 1; each label plus one
// space must open the body of entry k, so entry 2 of bases_emotional.txt begins "Таран. ".
const Table1<std::string_view, 9> EmotionalBasisLabels{{{
    "Точка опоры.", "Таран.", "Мужское начало.", "Женское начало.", "Замкнутый круг.",
    "Страх. Скептик. Невера.", "Непоседа.", "Двойное женское начало.", "Гармония.",
}}};

// These labels get the same trailing space as the emotional ones, including the two without a full
// stop, so entry 8 must begin "Открытость ".
const Table1<std::string_view, 9> SpiritualBasisLabels{{{
    "Покровительство.", "Упорство.", "Умножение (созидание).", "Нежность и властность (владеющий святостью)",
    "Любвиобильность.", "Трудолюбие.", "Мудрость.", "Открытость", "Одухотворенность.",
}}};

// Indexed by pair 1..8, where pair p holds chertogi 2p-1 and 2p; only the first shared paragraph
// of a pair must begin with this label and a space.
const Table1<std::string_view, 8> ChertogPairLabels{{{
    "Чертоги Девы и Вепря", "Чертоги Щуки и Лебедя", "Чертоги Змия и Ворона", "Чертоги Медведя и Бусла",
    "Чертоги Волка и Лисы", "Чертоги Тура и Лося", "Чертог Финиста и Коня", "Чертог Орла и Раса",
}}};

// Indexed by chertog 1..16; each chertog's own paragraph must begin with its label and a space.
// The lookups below also index it once before reading a chertog's texts.
const Table1<std::string_view, 16> ChertogOwnLabels{{{
    "Чертог Девы:", "Чертог Вепря:", "Чертог Щуки:", "Чертог Лебедя:",
    "Чертог Змия:", "Чертог Ворона:", "Чертог Медведя:", "Чертог Бусла:",
    "Чертог Волка:", "Чертог Лисы:", "Чертог Тура:", "Чертог Лося:",
    "Чертог Финиста:", "Чертог Коня:", "Чертог Орла:", "Чертог Раса:",
}}};
// clang-format on

const Table1<std::string_view, 16> HourNames{{{
    "Час: Паобедъ (начало нового дня)",
    "Час: Вичиръ (появление звёздной росы на Небесах)",
    "Час: Ничь (нечётное время 3-х Лун)",
    "Час: Полничь (полный путь Лун)",
    "Час: Заутра (звёздное утешение росы)",
    "Час: Заура (звёздное сияние, заря)",
    "Час: Заурнице (окончание звёздного сияния)",
    "Час: Настя (утренняя роса)",
    "Час: Сваор (восход Солнца)",
    "Час: Утрось (успокоение росы)",
    "Час: Поутрось (путь собирания успокоенной росы)",
    "Час: Обестна (обедня, совместное собрание\t)",
    "Час: Обед (обесть) - трапеза",
    "Час: Подани (отдых после трапезы)",
    "Час: Утдайни (время окончания деяний)",
    "Час: Поудани (завершённый день)",
}}};

namespace {
// constexpr so that the totals below are checked while compiling, not at start.
template <std::size_t N>
constexpr int Sum(const Table1<int, N>& counts) {
  int sum = 0;
  for (int n : counts) sum += n;
  return sum;
}
}  // namespace
// These tie the per-entry counts to the number of paragraph keys the files hold: 2+1+1+3+5+3+4+3+1
// = 23 hall paragraphs. A count changed here without the matching change to the total fails the
// build.
static_assert(Sum(HallParagraphCounts) == 23);
static_assert(Sum(PatronParagraphCounts) == 12);
static_assert(Sum(ChertogPairParagraphCounts) == 20);

// Registers the resources of the content files. A static library's resources are dropped by the
// linker unless something refers to them; this call is that reference.
static void InitContentResources() { Q_INIT_RESOURCE(texts_content); }

namespace {

// These names serve as rule file names, as keys into the resource folder and as the file names
// shown in messages, so each must equal a file under :/texts/content/.
const QString kQuartersFile = QStringLiteral("quarters.txt");
const QString kQuarterDaysFile = QStringLiteral("quarter_days.txt");
const QString kHoursFile = QStringLiteral("hours.txt");
const QString kPartsFile = QStringLiteral("parts.txt");
const QString kEssences1File = QStringLiteral("essences1.txt");
const QString kEssences2File = QStringLiteral("essences2.txt");
// The 144 essences are split evenly: summers 1..72 in essences1.txt and 73..144 in essences2.txt.
// Both EssenceRules and SummerEssenceText divide at this number.
constexpr std::int32_t kEssencesPerFile = 72;
const QString kEmotionalFile = QStringLiteral("bases_emotional.txt");
const QString kSpiritualFile = QStringLiteral("bases_spiritual.txt");
const QString kHallsFile = QStringLiteral("halls.txt");
const QString kPatronsFile = QStringLiteral("patrons.txt");
const QString kChertogiFile = QStringLiteral("chertogi.txt");
// Every paragraph of the bases, halls, patrons and chertogi.
constexpr int kParagraphMin = 250;
constexpr int kParagraphMax = 800;

// Parallel to kQuarterLabels by index 0..4; "41" is the single day after the fourth quarter, and
// QuarterText picks the same spellings when it builds a key.
const char* const kQuarters[] = {"I", "II", "III", "IV", "41"};
const char* const kQuarterLabels[] = {
    "I четверть (1-10): ", "II четверть (11-20): ", "III четверть (21-30): ", "IV четверть (31-40): ", "41 день: "};

// Builds 9 months × 5 quarters = 45 keys in month order ("1.I", "1.II" ... "9.41"), each with its
// label, and bodies of 200..500 characters after the label.
ContentRules QuarterRules() {
  ContentRules rules{kQuartersFile, {}, {}, {}, 200, 500, {}};
  for (int month = 1; month <= 9; ++month) {
    for (int q = 0; q < 5; ++q) {
      // Month 3, q = 2 gives key "3.III".
      rules.keys << QStringLiteral("%1.%2").arg(month).arg(QLatin1String(kQuarters[q]));
      QString label = QString::fromUtf8(kQuarterLabels[q]);
      // Only the first quarters of these two months name their month.
      if (q == 0 && month == 1) label.prepend(QStringLiteral("Рамхатъ, "));
      // Key "1.I" thus needs the label "Рамхатъ, I четверть (1-10): ", while "2.I" keeps the plain
      // "I четверть (1-10): ".
      if (q == 0 && month == 3) label.prepend(QStringLiteral("Бейлетъ, "));
      rules.labels << label;
    }
  }
  return rules;
}

// Keys 1..count with labels made from the key by `labelPattern` ("%1 день - ").
ContentRules NumberedRules(const QString& fileName, int count, const QString& labelPattern) {
  // Minimum length 1 and maximum 0, so the body only has to say something after its label. The
  // parts file gets labels "%1 ", so entry 17 must begin "17 ".
  ContentRules rules{fileName, {}, {}, {}, 1, 0, {}};
  for (int k = 1; k <= count; ++k) {
    rules.keys << QString::number(k);
    rules.labels << labelPattern.arg(k);
  }
  return rules;
}

ContentRules EssenceRules(const QString& fileName, std::int32_t first) {
  // Essences carry no label; instead the names list requires each header's name to equal
  // SummerEssenceNames[k]. With first = 73 the keys run 73..144. Bodies are 190..940 characters.
  ContentRules rules{fileName, {}, {}, {}, 190, 940, {}};
  for (std::int32_t k = first; k < first + kEssencesPerFile; ++k) {
    rules.keys << QString::number(k);
    rules.names << QString::fromUtf8(SummerEssenceNames[k]);
  }
  return rules;
}

ContentRules BasisRules(const QString& fileName, const Table1<std::string_view, 9>& labels) {
  ContentRules rules{fileName, {}, {}, {}, kParagraphMin, kParagraphMax, {}};
  for (int k = 1; k <= 9; ++k) {
    rules.keys << QString::number(k);
    // Label plus one space, e.g. "Таран. " for key 2.
    rules.labels << QString::fromUtf8(labels[k]) + u' ';
  }
  return rules;
}

// Keys "n.p": paragraph p of entry n (a hall or a day of the week).
QString ParagraphKey(std::int64_t n, int paragraph) { return QStringLiteral("%1.%2").arg(n).arg(paragraph); }

ContentRules ParagraphRules(const QString& fileName, const Table1<int, 9>& counts) {
  // Keys are listed entry by entry, paragraph by paragraph ("1.1", "1.2", "2.1" ...): 23 for the
  // halls and 12 for the patrons. No labels.
  ContentRules rules{fileName, {}, {}, {}, kParagraphMin, kParagraphMax, {}};
  for (int n = 1; n <= 9; ++n)
    for (int p = 1; p <= counts[n]; ++p) rules.keys << ParagraphKey(n, p);
  return rules;
}

// Shared paragraph p of pair `pair` is "a-b.p" (a = 2 * pair - 1, b = a + 1); a chertog's own
// paragraph is keyed by its number.
QString SharedKey(std::int32_t pair, int paragraph) {
  // Pair 4, paragraph 2 gives "7-8.2".
  return QStringLiteral("%1-%2.%3").arg(2 * pair - 1).arg(2 * pair).arg(paragraph);
}

// Each pair lists its shared paragraphs and then its two own paragraphs: "1-2.1", "1-2.2",
// "1-2.3", "1", "2", "3-4.1" ... In all there are 20 shared keys and 16 own keys, 36 in total.
ContentRules ChertogRules() {
  ContentRules rules{kChertogiFile, {}, {}, {}, kParagraphMin, kParagraphMax, {}};
  for (std::int32_t pair = 1; pair <= 8; ++pair) {
    for (int p = 1; p <= ChertogPairParagraphCounts[pair]; ++p) {
      rules.keys << SharedKey(pair, p);
      // Only the first shared paragraph opens with the pair's label.
      rules.labels << (p == 1 ? QString::fromUtf8(ChertogPairLabels[pair]) + u' ' : QString());
    }
    for (std::int32_t chertog = 2 * pair - 1; chertog <= 2 * pair; ++chertog) {
      rules.keys << QString::number(chertog);
      rules.labels << QString::fromUtf8(ChertogOwnLabels[chertog]) + u' ';
    }
  }
  // Entry "7-8.2" must read exactly kBuselParagraph. As a fixed body it is exempt from the
  // 250-character minimum, which a text that short could not meet.
  rules.fixedBodies.insert(SharedKey(4, 2), QString::fromUtf8(kBuselParagraph));
  return rules;
}

// «не X, а Y» and «…, а не …»: a good turn once, a mannerism in every other entry.
ContentTurn NotButTurn() {
  // The first branch finds "не" starting a word (no Cyrillic letter before it), then up to 60
  // characters without sentence or clause punctuation, then ", а ". The second branch finds ", а
  // не ". A sixth of the 144 essences is 24 entries.
  return {
      QStringLiteral("«не X, а Y»"),
      QRegularExpression(QStringLiteral("(?<![а-яё])не\\s[^.;:!?]{1,60}?,\\s+а\\s|,\\s+а\\s+не\\s"),
                         QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption),
      1.0 / 6};
}

// The stem may match inside any word, so "обществ" catches every case form. Only
// case-insensitivity is set here, unlike the other patterns.
ContentTurn WordTurn(const QString& name, const QString& stem, double maxShare) {
  return {name, QRegularExpression(stem, QRegularExpression::CaseInsensitiveOption), maxShare};
}

// The formulas a reader tires of when a report strings several sections together: none of them in
// more than a quarter of the entries of one table.
ContentTurn Formula(const QString& name, const QString& pattern) {
  // With a quarter as the share, a formula may appear in up to a quarter of a table's entries,
  // which is 36 of the 144 essences.
  return {name,
          QRegularExpression(
              pattern, QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption),
          0.25};
}
ContentTurn BornFormula() { return Formula(QStringLiteral("«рождённый…»"), QStringLiteral("рождённ|родивш")); }
ContentTurn TrialFormula() { return Formula(QStringLiteral("«Испытание…»"), QStringLiteral("испытани")); }
ContentTurn MattersFormula() {
  return Formula(QStringLiteral("«им важно / стоит / полезно»"),
                 QStringLiteral("(?<![а-яё])(им|ему|ей)\\s+(важно|стоит|полезно)"));
}
// The sentence that names a weakness, for where in an entry it stands.
QRegularExpression WeaknessSentence() {
  // These are stems matched anywhere in a sentence. Only "тень"/"тени" are bounded on both sides,
  // so longer words that contain them do not count.
  return QRegularExpression(
      QStringLiteral("испытани|слабост|слабое мест|опасн|(?<![а-яё])тен[ьи](?![а-яё])|урок|трудност|уязвим|подводит|"
                     "искушени|соблазн|оборотн|обратн|беречь|остерега|мешает|грозит"),
      QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
}

// Each pair names the files whose entries are measured together as one table; the shape check sees
// them in the order of BuiltInContentRules.
std::vector<std::pair<QStringList, ContentShapeRules>> MakeShapeRules() {
  ContentShapeRules essences;
  essences.tableName = QStringLiteral("сущности лет (essences1.txt и essences2.txt)");
  // Per the shares below, at least 24 of the 144 essences must fall under 450 characters, 24 must
  // reach 750, 24 must have at most 4 sentences and 24 must have 7 or more. No single sentence
  // count may cover more than 0.3 of them.
  essences.minSentences = 3;
  essences.maxSentences = 9;
  essences.shortBelow = 450;
  essences.shortShare = 1.0 / 6;
  essences.longFrom = 750;
  essences.longShare = 1.0 / 6;
  essences.fewSentences = 4;
  essences.fewShare = 1.0 / 6;
  essences.manySentences = 7;
  essences.manyShare = 1.0 / 6;
  essences.maxSameCount = 0.3;
  essences.turns = {
      NotButTurn(), WordTurn(QStringLiteral("об обществе"), QStringLiteral("обществ"), 0.5), BornFormula(),
      Formula(QStringLiteral("«Люди… / Дети…» в начале предложения"), QStringLiteral("(^|[.!?…]\\s+)(люди|дети)\\s"))};
  essences.maxSameOpening = 0.25;
  essences.weakness = WeaknessSentence();
  essences.maxWeaknessAtEnd = 0.25;

  ContentShapeRules parts;
  parts.tableName = QStringLiteral("части часа (parts.txt)");
  parts.minSentences = 1;
  // Every part must be exactly one sentence. Minutes may appear in 1/36 of the 144 parts, that is
  // 4 entries.
  parts.maxSentences = 1;
  parts.turns = {WordTurn(QStringLiteral("с минутами часа"), QStringLiteral("минут"), 1.0 / 36),
                 Formula(QStringLiteral("«человек / рождённый … части»"),
                         QStringLiteral("(человек|рождённ|родивш)\\S*\\s+(\\S+\\s+){0,3}част")),
                 Formula(QStringLiteral("«номер части словами»"),
                         QStringLiteral("(перв|втор|трет|четвёрт|пят|шест|седьм|восьм|девят|десят|дцат|сорок|сот|"
                                        "девяност)\\S*\\s+част"))};
  parts.maxSameOpening = 0.25;

  // Tables other than the essences and the parts leave sentence counts and length shares at zero,
  // which checks nothing. Only their turns and openings are measured.
  ContentShapeRules patrons;
  patrons.tableName = QStringLiteral("покровители (patrons.txt)");
  patrons.turns = {NotButTurn(), TrialFormula(), MattersFormula(),
                   Formula(QStringLiteral("«под покровительством»"), QStringLiteral("покровительством"))};
  patrons.maxSameOpening = 0.25;

  ContentShapeRules hours;
  hours.tableName = QStringLiteral("часы (hours.txt)");
  hours.turns = {BornFormula(), TrialFormula(), MattersFormula()};
  hours.maxSameOpening = 0.25;

  ContentShapeRules days;
  days.tableName = QStringLiteral("дни четверти (quarter_days.txt)");
  days.turns = {BornFormula()};
  days.maxSameOpening = 0.25;

  ContentShapeRules quarters;
  quarters.tableName = QStringLiteral("четверти месяцев (quarters.txt)");
  quarters.turns = {BornFormula(), MattersFormula()};
  quarters.maxSameOpening = 0.25;
  // Where the weakness stands is checked only for the essences, the quarters and the bases.
  quarters.weakness = WeaknessSentence();
  quarters.maxWeaknessAtEnd = 0.25;

  ContentShapeRules halls;
  halls.tableName = QStringLiteral("залы (halls.txt)");
  halls.turns = {BornFormula(), TrialFormula(), MattersFormula()};
  halls.maxSameOpening = 0.25;

  ContentShapeRules bases;
  bases.tableName = QStringLiteral("основы (bases_emotional.txt и bases_spiritual.txt)");
  bases.turns = {TrialFormula(), MattersFormula()};
  bases.maxSameOpening = 0.25;
  bases.weakness = WeaknessSentence();
  bases.maxWeaknessAtEnd = 0.25;

  ContentShapeRules chertogi;
  chertogi.tableName = QStringLiteral("чертоги (chertogi.txt)");
  chertogi.turns = {TrialFormula(), MattersFormula(),
                    Formula(QStringLiteral("«Рождённые в Чертоге…»"), QStringLiteral("рождённ\\S*\\s+в\\s+чертог"))};
  chertogi.maxSameOpening = 0.25;

  // The essences come first: the tests read their rules from the front.
  return {{{kEssences1File, kEssences2File}, essences},
          {{kPartsFile}, parts},
          {{kPatronsFile}, patrons},
          {{kHoursFile}, hours},
          {{kQuarterDaysFile}, days},
          {{kQuartersFile}, quarters},
          {{kHallsFile}, halls},
          {{kEmotionalFile, kSpiritualFile}, bases},
          {{kChertogiFile}, chertogi}};
}

// The entries of the given files, each with its text after the label, in file order.
std::vector<ShapedText> ShapedEntries(const QStringList& fileNames) {
  // Walks the content rules rather than fileNames, so entries come in that list's order (essences1
  // before essences2) whatever order the caller gives.
  std::vector<ShapedText> shaped;
  for (const ContentRules& rules : BuiltInContentRules()) {
    if (!fileNames.contains(rules.fileName)) continue;
    const std::optional<QByteArray> bytes = BuiltInContentFile(rules.fileName);
    if (!bytes) continue;  // reported by CheckContent
    QStringList ignored;
    // Parse problems are dropped here because CheckContent already reports them for the same
    // bytes.
    for (const ContentEntry& entry : ParseContent(*bytes, rules.fileName, ignored))
      shaped.push_back({QStringLiteral("%1, строка %2: запись [%3]").arg(rules.fileName).arg(entry.line).arg(entry.key),
                        ContentTextAfterLabel(entry, rules)});
  }
  return shaped;
}

// The interpretation files and the rules each must hold, in a fixed order.
const ContentFiles& TextFiles() {
  // Built on the first call and kept after that. The resources must be registered before the
  // ContentFiles constructor reads the bodies out of the folder.
  static const ContentFiles files = [] {
    InitContentResources();
    return ContentFiles(QStringLiteral(":/texts/content/"),
                        {
                            QuarterRules(),
                            NumberedRules(kQuarterDaysFile, 10, QStringLiteral("%1 день - ")),
                            NumberedRules(kHoursFile, 16, QStringLiteral("%1. ")),
                            NumberedRules(kPartsFile, 144, QStringLiteral("%1 ")),
                            EssenceRules(kEssences1File, 1),
                            EssenceRules(kEssences2File, kEssencesPerFile + 1),
                            BasisRules(kEmotionalFile, EmotionalBasisLabels),
                            BasisRules(kSpiritualFile, SpiritualBasisLabels),
                            ParagraphRules(kHallsFile, HallParagraphCounts),
                            ParagraphRules(kPatronsFile, PatronParagraphCounts),
                            ChertogRules(),
                        },
                        QStringLiteral("текстах программы"));
  }();
  return files;
}

}  // namespace

// The rules come back in the order listed in TextFiles, which the header documents.
const std::vector<ContentRules>& BuiltInContentRules() { return TextFiles().Rules(); }

const std::vector<std::pair<QStringList, ContentShapeRules>>& BuiltInShapeRules() {
  // Built once on first use, so the regular expressions are compiled only once.
  static const std::vector<std::pair<QStringList, ContentShapeRules>> rules = MakeShapeRules();
  return rules;
}

std::optional<QByteArray> BuiltInContentFile(const QString& fileName) { return TextFiles().File(fileName); }

// Messages come in three groups: faults of each file, then text repeated across files, then the
// shape faults of each table.
QStringList CheckTextContent() {
  QStringList problems = TextFiles().Check();
  // Repeats inside one file are reported above; here only repeats between files.
  QHash<QString, QString> placeOfText;  // text after the label -> "file [key]" of its first entry
  for (const ContentRules& rules : BuiltInContentRules()) {
    const std::optional<QByteArray> bytes = BuiltInContentFile(rules.fileName);
    if (!bytes) continue;
    QStringList ignored;
    // This file's texts are merged into placeOfText only after the file is done, so a repeat
    // within one file, which Check already reports, is not reported again here.
    QHash<QString, QString> placesHere;
    for (const ContentEntry& entry : ParseContent(*bytes, rules.fileName, ignored)) {
      const QString text = ContentTextAfterLabel(entry, rules);
      const QString place = QStringLiteral("%1 [%2]").arg(rules.fileName, entry.key);
      // If essences2.txt [80] has the same text as essences1.txt [5], the message names the line
      // of [80] and points back to "essences1.txt [5]".
      if (placeOfText.contains(text))
        problems << QStringLiteral("%1, строка %2: запись [%3] повторяет запись %4")
                        .arg(rules.fileName)
                        .arg(entry.line)
                        .arg(entry.key, placeOfText.value(text));
      else if (!placesHere.contains(text))
        placesHere.insert(text, place);
    }
    placeOfText.insert(placesHere);
  }
  // Each table's entries are gathered afresh from the compiled files and measured against its
  // shape rules.
  for (const auto& [fileNames, rules] : BuiltInShapeRules()) problems << CheckShape(ShapedEntries(fileNames), rules);
  return problems;
}

// Every lookup below goes through this, so a missing entry throws std::runtime_error naming the
// file and the key.
QString ContentText(const QString& fileName, const QString& key) { return TextFiles().Text(fileName, key); }

QString QuarterText(std::int32_t month, std::int32_t day) {
  if (month < 1 || month > 9 || day > 41) return QString();
  // Day 15 gives "II", day 40 gives "IV" and day 41 gives "41", matching the keys QuarterRules
  // lists.
  const char* quarter = day < 11 ? "I" : day < 21 ? "II" : day < 31 ? "III" : day < 41 ? "IV" : "41";
  return ContentText(kQuartersFile, QStringLiteral("%1.%2").arg(month).arg(QLatin1String(quarter)));
}

QString QuarterDayText(std::int32_t day) {
  std::int32_t r = day % 10;  // [-9, 9]
  // Days 10, 20, 30 and 40 map to entry 10, and day 41 maps to entry 1.
  if (r == 0) r = 10;
  // Only negative days reach this, as their remainder lies in -9..-1.
  if (r < 1) return QString();
  return ContentText(kQuarterDaysFile, QString::number(r));
}

// The hour is put through Cycle16 before it becomes the key.
QString HourText(std::int32_t hour) { return ContentText(kHoursFile, QString::number(Cycle16(hour))); }

QString PartText(std::int32_t part) { return ContentText(kPartsFile, QString::number(Cycle144(part))); }

// Reads the compiled name table, not the content files. These are the same names that EssenceRules
// requires of the essence headers.
QString SummerEssenceName(std::int32_t k) { return QString::fromUtf8(SummerEssenceNames[k]); }

QString SummerEssenceText(std::int32_t k) {
  // The range is checked here, before the file is chosen: k up to 72 reads essences1.txt, and the
  // rest reads essences2.txt.
  if (k < 1 || k > SummerEssenceNames.size())
    throw std::out_of_range("Лета " + std::to_string(k) + " нет в круге 1..144");
  return ContentText(k <= kEssencesPerFile ? kEssences1File : kEssences2File, QString::number(k));
}

// Keys 1..9 become entry keys "1".."9".
QString EmotionalBasisText(std::int32_t key) {
  (void)EmotionalBasisLabels[key];  // range check
  return ContentText(kEmotionalFile, QString::number(key));
}

QString SpiritualBasisText(std::int32_t key) {
  (void)SpiritualBasisLabels[key];
  return ContentText(kSpiritualFile, QString::number(key));
}

namespace {
// The count comes from the caller's table. Each paragraph is looked up separately, so a missing
// one throws partway through the loop.
QStringList Paragraphs(const QString& fileName, std::int64_t n, int count) {
  QStringList texts;
  for (int p = 1; p <= count; ++p) texts << ContentText(fileName, ParagraphKey(n, p));
  return texts;
}
}  // namespace

// Hall 5 has five paragraphs, read as keys "5.1" to "5.5".
QStringList HallTexts(std::int64_t hall) { return Paragraphs(kHallsFile, hall, HallParagraphCounts[hall]); }

QStringList PatronTexts(std::int32_t day) { return Paragraphs(kPatronsFile, day, PatronParagraphCounts[day]); }

QStringList ChertogSharedTexts(std::int32_t chertog) {
  (void)ChertogOwnLabels[chertog];
  // Chertog 7 or 8 gives pair 4, so the keys are "7-8.1" and "7-8.2", the second being the fixed
  // Busel text.
  const std::int32_t pair = (chertog + 1) / 2;
  QStringList texts;
  for (int p = 1; p <= ChertogPairParagraphCounts[pair]; ++p) texts << ContentText(kChertogiFile, SharedKey(pair, p));
  return texts;
}

QString ChertogOwnText(std::int32_t chertog) {
  (void)ChertogOwnLabels[chertog];
  // The own paragraph is keyed by the bare chertog number, e.g. "12".
  return ContentText(kChertogiFile, QString::number(chertog));
}

// Reads the compiled line for the hour, not a content file.
QString HourNameLine(std::int32_t hour) { return QString::fromUtf8(HourNames[Cycle16(hour)]); }
