// The layouts of the explanatory references and the loading and checking of their prose.
#include "ReferenceTexts.h"
// A static library's resources are dropped by the linker unless something refers to them; this
// call is that reference.
static void InitReferenceResources() { Q_INIT_RESOURCE(references_content); }

namespace {

using Kind = ReferenceItem::Kind;

// These helpers build the four kinds of ReferenceItem from UTF-8 literals so the layouts below can
// keep their Russian text as plain literals. Prose() without a label gives an entry whose fixed
// beginning is empty.
ReferenceItem Heading(const char* text) { return {Kind::Heading, QString::fromUtf8(text)}; }
ReferenceItem Line(const char* text) { return {Kind::Line, QString::fromUtf8(text)}; }
ReferenceItem Prose(const char* label = "") { return {Kind::Prose, QString::fromUtf8(label)}; }
ReferenceItem Empty() { return {Kind::Empty, QString()}; }

// Appends `count` unlabelled prose entries; a count of zero or less appends nothing.
void AddProse(std::vector<ReferenceItem>& items, int count) {
  for (int i = 0; i < count; ++i) items.push_back(Prose());
}

// The one name shared by CompatibilityRules; the layouts carry their own file names.
const QString kCompatibilityFile = QStringLiteral("compatibility.txt");

// Keys "1", "2", ... of the prose entries, in document order, with their fixed beginnings.
ContentRules LayoutRules(const ReferenceLayout& layout) {
  // Keys and labels start empty and grow in step, so label n is always the fixed beginning of the
  // entry with key n.
  ContentRules rules{layout.fileName, {}, {}, {}, layout.minLength, layout.maxLength, {}};
  for (const ReferenceItem& item : layout.items) {
    if (item.kind != Kind::Prose) continue;
    // The key is the number of prose entries seen so far plus one; Heading, Line and Empty items
    // take none. In LifeDigitsLayout the first three prose entries get "1".."3", the reduction of
    // 33 gets "4" and "1 Точка Опоры" gets "5".
    rules.keys << QString::number(rules.keys.size() + 1);
    rules.labels << item.text;
  }
  return rules;
}

ContentRules CompatibilityRules() {
  // The pair lines are short, the two introductory sentences longer; one bound serves both.
  ContentRules rules{kCompatibilityFile, {kSpiritualPairsKey, kNewPairsKey}, {}, {QString(), QString()}, 3, 320, {}};
  // For each digit a the pair keys follow CompatibilityPartners: a = 1 gives "1.2".."1.9", then
  // "1.1"; a = 9 gives only "9.9". That is 45 pair keys, so 47 keys in all.
  for (int a = 1; a <= 9; ++a)
    for (int b : CompatibilityPartners(a)) {
      rules.keys << CompatibilityKey(a, b);
      rules.labels << CompatibilityLabel(a, b);
    }
  return rules;
}

}  // namespace

const ReferenceLayout& LifeDigitsLayout() {
  // Built once on the first call and returned as the same object ever after.
  static const ReferenceLayout layout = [] {
    ReferenceLayout l{QStringLiteral("life_digits.txt"), {}, 60, 1200};
    // Prose keys are numbered by position, so the order of items here must match the content file:
    // adding or removing a Prose item renumbers every later key.
    auto& p = l.items;
    p.push_back(Heading("ЦИФРЫ  ЖИЗНИ."));
    AddProse(p, 3);  // the scheme of eleven circles and the reduction of the date
    p.push_back(Line("Для примера: 1943. 07. 09 "));
    p.push_back(Line("1+9+4+3+0+7+0+9=33"));
    p.push_back(Prose());  // the reduction of 33
    p.push_back(Line("ОБРАЗЫ  ЦИФРЫ  ЖИЗНИ:"));
    // A labelled entry must begin with its label, such as "1 Точка Опоры".
    p.push_back(Prose("1 Точка Опоры"));
    p.push_back(Prose("2 Таран"));
    p.push_back(Prose("3 Мужское начало"));
    p.push_back(Prose("4 Женское начало"));
    p.push_back(Prose("5 Замкнутый круг"));
    p.push_back(Prose("6 Страх, скептик, невера"));
    AddProse(p, 2);
    p.push_back(Prose("7 Непоседа"));
    p.push_back(Prose());
    p.push_back(Prose("8 Двойное женское начало"));
    p.push_back(Prose());
    p.push_back(Prose("9 Гармония"));
    p.push_back(Prose());  // harmony in pairs
    p.push_back(Line("1 + 8 - дерево"));
    p.push_back(Line("2 + 7 - металл"));
    p.push_back(Line("3 + 6 - земля"));
    p.push_back(Line("4 + 5 - вода"));
    p.push_back(Line("9 + 9 - огонь. "));
    AddProse(p, 15);  // harmonious and inharmonious pairs, the digits of children
    return l;
  }();
  return layout;
}

const ReferenceLayout& PriestSquareLayout() {
  static const ReferenceLayout layout = [] {
    ReferenceLayout l{QStringLiteral("priest_square.txt"), {}, 60, 1200};
    auto& p = l.items;
    p.push_back(Heading("ЖРЕЧЕСКИЙ (МАГИЧЕСКИЙ) КВАДРАТ:"));
    AddProse(p, 5);
    // Each triad is a labelled prose entry, and its keys follow in this order.
    for (const char* triad :
         {"492 - Сила Воли", "357 - Семейный Уклад", "816 - Решение Вопросов", "438 - Твердый Жизненный стержень",
          "951 - Благосостояние", "276 - Талант", "456 - Любовь к ближнему", "852 - Жизнь, отмеченная Богом"})
      p.push_back(Prose(triad));
    p.push_back(Prose());  // a square without triads
    AddProse(p, 5);        // why the triads mean what they mean
    AddProse(p, 2);        // the squares of the date of birth
    p.push_back(Line("значения цифр Жреческого квадрата:"));
    p.push_back(Prose("1 - энергия жизни"));
    p.push_back(Prose());
    for (const char* energy : {"2 - энергия других жизненных сущностей", "3 - Вселенская энергия жизни",
                               "4 - Творческая энергия", "5 - энергия любви", "6 - интуиция", "7 - энергия чувств",
                               "8 - энергия судьбы (карма)", "9 - энергия разума (интеллекта)"})
      p.push_back(Prose(energy));
    AddProse(p, 3);  // an example reading
    p.push_back(Line("и т.д."));
    return l;
  }();
  return layout;
}

const ReferenceLayout& LifeChartsLayout() {
  static const ReferenceLayout layout = [] {
    // Here prose entries may be as short as 40 characters, against 60 in the other two layouts.
    ReferenceLayout l{QStringLiteral("life_charts.txt"), {}, 40, 1200};
    auto& p = l.items;
    p.push_back(Heading("ОПРЕДЕЛЕНИЕ  ГРАФИКОВ  ЖИЗНЕННОЙ  И  ЭНЕРГЕТИЧЕСКОЙ  АКТИВНОСТИ."));
    AddProse(p, 3);
    p.push_back(Line("ГОД  х ( М+Д) = Ж.А. -  Жизненная Активность."));
    p.push_back(Line("ГОД х (М х Д) = Э.А. - Энергетическая Активность. "));
    AddProse(p, 26);
    p.push_back(Heading("СУДЬБОНОСНЫЕ  ГОДЫ. "));
    AddProse(p, 13);
    // Empty items take no key, so they do not shift the numbering of the prose around them.
    p.push_back(Empty());
    AddProse(p, 15);
    p.push_back(Empty());
    p.push_back(Heading("ЖИЗНЕННЫЕ  ЦИКЛЫ:"));
    for (const char* cycle :
         {"1\tФизический цикл — 23 дня", "2\tЭмоциональный цикл — 28 дней", "3\tИнтеллектуальный цикл — 33 дня",
          "4\tПсихокинетический цикл — 54 дня", "5\tАстраментальный цикл — 84 дня"})
      p.push_back(Prose(cycle));
    AddProse(p, 13);
    p.push_back(Empty());
    p.push_back(Empty());
    return l;
  }();
  return layout;
}

QString CompatibilityName(int digit) {
  static const char* const kNames[] = {"Покровительство", "Упорство",   "Умножение", "Нежность и Властность",
                                       "Любвеобильность", "Трудолюбие", "Мудрость",  "Открытость",
                                       "Одухотворенность"};
  // The index is digit - 1, so 0 or 10 would fall outside the nine names; such digits throw
  // std::out_of_range instead.
  if (digit < 1 || digit > 9) throw std::out_of_range("Цифры " + std::to_string(digit) + " нет среди 1..9");
  return QString::fromUtf8(kNames[digit - 1]);
}

QString CompatibilityPartnerName(int first, int digit) {
  // (3, 3) gives "Созидание", (1, 4) "Нежность", and 4 beside any other first digit "Властность".
  // Every other digit falls through to CompatibilityName, which throws outside 1..9.
  if (digit == 3 && first == 3) return QStringLiteral("Созидание");
  if (digit == 4) return first == 1 ? QStringLiteral("Нежность") : QStringLiteral("Властность");
  return CompatibilityName(digit);
}

QString CompatibilityLabel(int a, int b) {
  // (3, 3) gives "Умножение + Созидание даёт ".
  return CompatibilityName(a) + QStringLiteral(" + ") + CompatibilityPartnerName(a, b) + QStringLiteral(" даёт ");
}

// (1, 9) gives "1.9"; CompatibilityRules builds its keys with this same function, so keys and
// lookups agree.
QString CompatibilityKey(int a, int b) { return QStringLiteral("%1.%2").arg(a).arg(b); }

std::vector<int> CompatibilityPartners(int a) {
  std::vector<int> partners;
  // a = 7 gives {8, 9, 7}; a = 9 gives {9}.
  for (int b = a + 1; b <= 9; ++b) partners.push_back(b);
  partners.push_back(a);
  return partners;
}

namespace {
// The reference prose files and the rules each must hold.
const ContentFiles& ReferenceFiles() {
  static const ContentFiles files = [] {
    // The resources must be registered before ContentFiles reads the resource path, so this call
    // comes first in the one-time initializer.
    InitReferenceResources();
    return ContentFiles(QStringLiteral(":/references/content/"),
                        {
                            LayoutRules(LifeDigitsLayout()),
                            LayoutRules(PriestSquareLayout()),
                            LayoutRules(LifeChartsLayout()),
                            CompatibilityRules(),
                        },
                        QStringLiteral("текстах справок"));
  }();
  return files;
}
}  // namespace

// These four functions share the single ReferenceFiles object, so whichever is called first loads
// the resources.
const std::vector<ContentRules>& ReferenceContentRules() { return ReferenceFiles().Rules(); }

std::optional<QByteArray> ReferenceContentFile(const QString& fileName) { return ReferenceFiles().File(fileName); }

QStringList CheckReferenceContent() { return ReferenceFiles().Check(); }

QString ReferenceText(const QString& fileName, const QString& key) { return ReferenceFiles().Text(fileName, key); }
