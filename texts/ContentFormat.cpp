// Parsing, checking and loading of the content files.
#include "ContentFormat.h"

#include <QFile>
#include <QHash>
#include <QList>
#include <QStringDecoder>
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <stdexcept>
#include <utility>

namespace {

// Builds the "file, строка N" prefix that begins every located message.
QString At(const QString& fileName, int line) { return QStringLiteral("%1, строка %2").arg(fileName).arg(line); }

// Splits on '\n' and decodes each line on its own, so that a bad byte is reported by its line.
QStringList DecodeLines(QByteArrayView utf8, const QString& fileName, QStringList& problems) {
  QStringList lines;
  qsizetype start = 0;
  // Running while start ≤ size keeps the text after the last '\n' as a line. "a\nb\n" gives "a",
  // "b" and "": start goes 0, 2, 4, and at 4 no '\n' remains, so an empty line is taken and start
  // becomes 5. Empty input gives one empty line.
  for (int number = 1; start <= utf8.size(); ++number) {
    qsizetype end = utf8.indexOf('\n', start);
    if (end < 0) end = utf8.size();
    // A decoder of its own per line: the byte-order mark is only skipped at the start of the file.
    QStringDecoder decoder(QStringDecoder::Utf8,
                           number == 1 ? QStringDecoder::Flag::Default : QStringDecoder::Flag::ConvertInitialBom);
    QString line = decoder(utf8.sliced(start, end - start));
    // A line with bad bytes is reported and its decoded text is still kept, so the numbering of
    // later lines stays right.
    if (decoder.hasError())
      problems
          << QStringLiteral("%1: байты не в кодировке UTF-8 (файл нужно сохранить в UTF-8)").arg(At(fileName, number));
    lines << line;
    start = end + 1;
  }
  return lines;
}

// U+0400 to U+052F covers the Cyrillic and Cyrillic Supplement blocks; IsLatin takes any letter
// below U+0250.
bool IsCyrillic(QChar c) { return c.unicode() >= 0x0400 && c.unicode() <= 0x052F; }
bool IsLatin(QChar c) { return c.unicode() < 0x250 && c.isLetter(); }

// Roman numerals are the one honest use of Latin letters in these texts ("II четверть").
bool IsRomanNumeral(const QString& word) {
  // The test is case-sensitive: "II" and "XIV" pass, but "ii" or "Iv" do not.
  for (QChar c : word)
    if (!QStringLiteral("IVXLCDM").contains(c)) return false;
  return true;
}

// Words that mix the two alphabets, or Latin words that are not Roman numerals: in Russian
// prose both are letters typed on the wrong keyboard layout.
QStringList ForeignWords(const QString& text) {
  // Only letters build a word; any other character (space, digit, hyphen) ends it, so
  // "Санкт-Peter" is checked as two words.
  QStringList found;
  QString word;
  auto flush = [&] {
    bool latin = false, cyrillic = false;
    for (QChar c : word) {
      latin = latin || IsLatin(c);
      cyrillic = cyrillic || IsCyrillic(c);
    }
    // "II" is Latin but a Roman numeral and is passed; "OK" is reported as Latin, and "IIчетверть"
    // is reported as mixed; a word with no Latin letter is never reported.
    if (latin && (cyrillic || !IsRomanNumeral(word))) found << word;
    word.clear();
  };
  for (QChar c : text) {
    if (c.isLetter())
      word += c;
    else
      flush();
  }
  flush();
  return found;
}

// Closing "»" and ")" are stripped first: "(так.)" ends with '.', while "«Да»" leaves "«Да" and
// fails.
bool EndsAsSentence(const QString& text) {
  static const QString kEnds = QStringLiteral(".!?…");
  QString t = text;
  while (t.endsWith(u'»') || t.endsWith(u')')) t.chop(1);
  return !t.isEmpty() && kEnds.contains(t.back());
}

}  // namespace

// Counts code points: a surrogate pair counts once, so "a😀" (three UTF-16 units) counts as 2; a
// lone surrogate counts as one.
int ContentLength(const QString& text) {
  int n = 0;
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) ++i;
    ++n;
  }
  return n;
}

std::vector<ContentEntry> ParseContent(QByteArrayView utf8, const QString& fileName, QStringList& problems) {
  std::vector<ContentEntry> entries;
  QStringList bodyLines;
  // Joins the collected lines of the last entry with single spaces. The placeholder left by a
  // header without ']' has an empty key, so it is not reported a second time for having no text.
  auto finishEntry = [&] {
    if (entries.empty()) return;
    entries.back().body = bodyLines.join(u' ');
    if (entries.back().body.isEmpty() && !entries.back().key.isEmpty())
      problems
          << QStringLiteral("%1: у записи [%2] нет текста").arg(At(fileName, entries.back().line), entries.back().key);
    bodyLines.clear();
  };

  const QStringList lines = DecodeLines(utf8, fileName, problems);
  // Only the first line of text before any header is reported, however many there are.
  bool reportedOrphan = false;
  for (int i = 0; i < lines.size(); ++i) {
    // Trimming drops indentation and a trailing '\r', so '#' comments and headers are recognised
    // after leading spaces.
    const QString line = lines[i].trimmed();
    const int number = i + 1;
    if (line.isEmpty() || line.startsWith(u'#')) continue;
    if (line.startsWith(u'[')) {
      finishEntry();
      // The key lies between '[' and the first ']', and the name is the rest: "[12] Имя" gives key
      // "12" and name "Имя". "[ ] Имя" gives an empty key, which is reported and later removed.
      const qsizetype close = line.indexOf(u']');
      if (close < 0) {
        problems << QStringLiteral("%1: в заголовке «%2» нет закрывающей скобки «]»").arg(At(fileName, number), line);
        // The lines that follow belong to no entry; keep them from joining the previous one.
        entries.push_back({QString(), QString(), QString(), number});
        continue;
      }
      ContentEntry entry;
      entry.key = line.mid(1, close - 1).trimmed();
      entry.name = line.mid(close + 1).trimmed();
      entry.line = number;
      if (entry.key.isEmpty())
        problems << QStringLiteral("%1: в заголовке «%2» нет ключа между скобками").arg(At(fileName, number), line);
      entries.push_back(entry);
      continue;
    }
    if (entries.empty()) {
      if (!reportedOrphan)
        problems << QStringLiteral("%1: текст до первого заголовка [ключ] не относится ни к одной записи")
                        .arg(At(fileName, number));
      reportedOrphan = true;
      continue;
    }
    bodyLines << line;
  }
  finishEntry();

  // Headers that could not be read stand for nothing; their faults are already reported.
  std::erase_if(entries, [](const ContentEntry& e) { return e.key.isEmpty(); });
  return entries;
}

// Labels are matched to keys by position in rules.keys. When there is no label for that position,
// or the body does not begin with it, the whole body is returned.
QString ContentTextAfterLabel(const ContentEntry& entry, const ContentRules& rules) {
  const qsizetype index = rules.keys.indexOf(entry.key);
  if (index < 0 || index >= rules.labels.size()) return entry.body;
  const QString& label = rules.labels[index];
  return entry.body.startsWith(label) ? entry.body.mid(label.size()) : entry.body;
}

// Parses the bytes and then checks each entry in file order: that its key is allowed and not
// repeated, its order, its name, then its text; keys never seen are reported last.
QStringList CheckContent(QByteArrayView utf8, const ContentRules& rules) {
  QStringList problems;
  const std::vector<ContentEntry> entries = ParseContent(utf8, rules.fileName, problems);
  const QString& file = rules.fileName;

  QHash<QString, int> firstLine;      // key -> line of its first entry
  QHash<QString, QString> keyOfText;  // text after the label -> key of its first entry
  // Holds the highest key position seen so far. A misplaced entry is reported against lastKey and
  // does not lower it, so one entry out of place does not flag the ones after it. With keys A, B,
  // C and the file order A, C, B, only B is reported, as belonging before C.
  qsizetype lastIndex = -1;
  QString lastKey;
  for (const ContentEntry& entry : entries) {
    const QString where = At(file, entry.line);
    const qsizetype index = rules.keys.indexOf(entry.key);
    // Unknown and repeated keys get no further checks; only the first copy of a key is checked.
    if (index < 0) {
      problems
          << QStringLiteral("%1: лишняя запись [%2] — такого ключа в этом файле быть не может").arg(where, entry.key);
      continue;
    }
    if (firstLine.contains(entry.key)) {
      problems << QStringLiteral("%1: запись [%2] повторяется (первая — строка %3)")
                      .arg(where, entry.key)
                      .arg(firstLine.value(entry.key));
      continue;
    }
    firstLine.insert(entry.key, entry.line);
    if (index < lastIndex)
      problems << QStringLiteral("%1: запись [%2] стоит не на своём месте: она должна идти раньше записи [%3]")
                      .arg(where, entry.key, lastKey);
    else {
      lastIndex = index;
      lastKey = entry.key;
    }

    // When names are given they are read by the key's position; otherwise a header must carry no
    // name.
    if (!rules.names.isEmpty()) {
      const QString& name = rules.names[index];
      if (entry.name != name)
        problems << QStringLiteral("%1: запись [%2] должна называться «%3», а в заголовке стоит «%4»")
                        .arg(where, entry.key, name, entry.name);
    } else if (!entry.name.isEmpty()) {
      problems << QStringLiteral("%1: в заголовке записи [%2] лишний текст «%3»: здесь у записей нет имён")
                      .arg(where, entry.key, entry.name);
    }

    if (entry.body.isEmpty()) continue;  // reported while parsing
    // A fixed body must match exactly. It still takes part in the check for repeated text, and the
    // label, length and punctuation checks are skipped.
    const auto fixed = rules.fixedBodies.constFind(entry.key);
    if (fixed != rules.fixedBodies.constEnd()) {
      if (entry.body != *fixed)
        problems << QStringLiteral("%1: у записи [%2] текст должен быть ровно «%3»").arg(where, entry.key, *fixed);
      else if (keyOfText.contains(entry.body))
        problems << QStringLiteral("%1: запись [%2] повторяет запись [%3]")
                        .arg(where, entry.key, keyOfText.value(entry.body));
      else
        keyOfText.insert(entry.body, entry.key);
      continue;
    }
    if (!rules.labels.isEmpty() && !entry.body.startsWith(rules.labels[index]))
      problems << QStringLiteral("%1: у записи [%2] текст должен начинаться с «%3»")
                      .arg(where, entry.key, rules.labels[index]);

    // Length is measured after the label, and a maxLength of 0 means no upper bound: with
    // minLength 40 and maxLength 0, a 35-character text is reported with "не меньше 40".
    const QString text = ContentTextAfterLabel(entry, rules);
    const int length = ContentLength(text);
    if (length < rules.minLength || (rules.maxLength > 0 && length > rules.maxLength)) {
      const QString bounds = rules.maxLength > 0
                                 ? QStringLiteral("от %1 до %2").arg(rules.minLength).arg(rules.maxLength)
                                 : QStringLiteral("не меньше %1").arg(rules.minLength);
      problems << QStringLiteral("%1: в тексте записи [%2]%3 %4 знаков, а нужно %5")
                      .arg(where, entry.key, rules.labels.isEmpty() ? QString() : QStringLiteral(" после метки"))
                      .arg(length)
                      .arg(bounds);
    }
    // Repeats are found by the text after the label, so two entries that differ only in their
    // label count as the same text.
    if (!text.isEmpty()) {
      if (keyOfText.contains(text))
        problems
            << QStringLiteral("%1: запись [%2] повторяет запись [%3]").arg(where, entry.key, keyOfText.value(text));
      else
        keyOfText.insert(text, entry.key);
      if (!EndsAsSentence(text))
        problems << QStringLiteral("%1: запись [%2] не кончается точкой (или «!», «?», «…»)").arg(where, entry.key);
    }
    // The double-space and Latin-letter checks read the whole body, label included; the quote and
    // dash checks read only the text after the label.
    if (entry.body.contains(QStringLiteral("  ")))
      problems << QStringLiteral("%1: в тексте записи [%2] двойной пробел").arg(where, entry.key);
    if (text.contains(u'"'))
      problems << QStringLiteral("%1: в тексте записи [%2] прямые кавычки: нужны «ёлочки»").arg(where, entry.key);
    // Only a hyphen or an en dash with a space on both sides counts.
    if (text.contains(QStringLiteral(" - ")) || text.contains(QStringLiteral(" – ")))
      problems << QStringLiteral("%1: в тексте записи [%2] вместо тире стоит короткая черта: нужно « — »")
                      .arg(where, entry.key);
    for (const QString& word : ForeignWords(entry.body))
      problems << QStringLiteral("%1: в записи [%2] в слове «%3» латинские буквы").arg(where, entry.key, word);
  }

  // A missing key has no line, so only the file name is given.
  for (const QString& key : rules.keys)
    if (!firstLine.contains(key)) problems << QStringLiteral("%1: нет записи [%2]").arg(file, key);
  return problems;
}

// Splits after '.', '!', '?' or '…' plus any closing "»" or ")", but only where whitespace follows
// and the next character is an upper-case letter, "«" or "—". "Он пришёл. Она ушла." gives two
// sentences; "т. е. так" stays whole because "е" is lower-case, and the middle dots of "..." are
// skipped because no space follows them.
QStringList ContentSentences(const QString& text) {
  static const QString kEnds = QStringLiteral(".!?…");
  static const QString kClosers = QStringLiteral("»)");
  QStringList sentences;
  qsizetype start = 0;
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (!kEnds.contains(text.at(i))) continue;
    qsizetype end = i + 1;
    while (end < text.size() && kClosers.contains(text.at(end))) ++end;
    qsizetype next = end;
    while (next < text.size() && text.at(next).isSpace()) ++next;
    // No space after the mark, or only trailing space, is not a boundary; trailing text is taken
    // as the last sentence below.
    if (next == end || next == text.size()) continue;
    const QChar c = text.at(next);
    if (!c.isUpper() && c != u'«' && c != u'—') continue;
    sentences << text.mid(start, end - start).trimmed();
    start = next;
    // The scan goes on from the start of the next sentence.
    i = next - 1;
  }
  const QString last = text.mid(start).trimmed();
  if (!last.isEmpty()) sentences << last;
  return sentences;
}

namespace {

// The fewest entries of `total` that make up `share` of them, and the most that stay within it.
int AtLeast(double share, qsizetype total) { return static_cast<int>(std::ceil(share * double(total) - 1e-9)); }
int AtMost(double share, qsizetype total) { return static_cast<int>(std::floor(share * double(total) + 1e-9)); }

// counts runs parallel to entries. A bound of 0 turns its side of the check off. With maxSameCount
// 0.3 and 10 entries the limit is 3, so four entries of 2 sentences each are reported.
QStringList CheckSentenceCounts(const std::vector<ShapedText>& entries, const std::vector<int>& counts,
                                const ContentShapeRules& rules) {
  QStringList problems;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const int n = counts[i];
    if ((rules.minSentences > 0 && n < rules.minSentences) || (rules.maxSentences > 0 && n > rules.maxSentences))
      problems << QStringLiteral("%1: предложений %2, а нужно от %3 до %4")
                      .arg(entries[i].place)
                      .arg(n)
                      .arg(rules.minSentences)
                      .arg(rules.maxSentences);
  }
  const qsizetype total = qsizetype(entries.size());
  if (rules.maxSameCount > 0) {
    std::map<int, int> byCount;
    for (int n : counts) ++byCount[n];
    for (const auto& [n, howMany] : byCount)
      if (howMany > AtMost(rules.maxSameCount, total))
        problems << QStringLiteral(
                        "%1: записей ровно из %2 предложений — %3 из %4, а с одним числом "
                        "предложений их может быть не больше %5: записи слишком похожи по строению")
                        .arg(rules.tableName)
                        .arg(n)
                        .arg(howMany)
                        .arg(total)
                        .arg(AtMost(rules.maxSameCount, total));
  }
  return problems;
}

// One message when fewer than `share` of the entries pass `pick`.
void RequireShare(QStringList& problems, const ContentShapeRules& rules, const std::vector<int>& values, double share,
                  const std::function<bool(int)>& pick, const QString& what) {
  if (share <= 0) return;
  const int need = AtLeast(share, qsizetype(values.size()));
  const auto have = std::count_if(values.begin(), values.end(), pick);
  if (have < need)
    problems << QStringLiteral("%1: записей %2 — %3 из %4, а нужно не меньше %5")
                    .arg(rules.tableName, what)
                    .arg(have)
                    .arg(values.size())
                    .arg(need);
}

}  // namespace

// Works out each entry's length and sentence count once, in entry order, and then applies the
// per-entry sentence bounds, the four share rules, the limits on turns, shared openings and a late
// weakness, adding each failure to one list.
QStringList CheckShape(const std::vector<ShapedText>& entries, const ContentShapeRules& rules) {
  std::vector<int> lengths, counts;
  for (const ShapedText& entry : entries) {
    lengths.push_back(ContentLength(entry.text));
    counts.push_back(int(ContentSentences(entry.text).size()));
  }
  QStringList problems = CheckSentenceCounts(entries, counts, rules);
  RequireShare(
      problems, rules, lengths, rules.shortShare, [&](int n) { return n < rules.shortBelow; },
      QStringLiteral("короче %1 знаков").arg(rules.shortBelow));
  RequireShare(
      problems, rules, lengths, rules.longShare, [&](int n) { return n >= rules.longFrom; },
      QStringLiteral("в %1 знаков и длиннее").arg(rules.longFrom));
  RequireShare(
      problems, rules, counts, rules.fewShare, [&](int n) { return n <= rules.fewSentences; },
      QStringLiteral("не больше чем в %1 предложения").arg(rules.fewSentences));
  RequireShare(
      problems, rules, counts, rules.manyShare, [&](int n) { return n >= rules.manySentences; },
      QStringLiteral("в %1 предложений и больше").arg(rules.manySentences));

  // Each turn's pattern is matched against the whole text, and the places of all entries using it
  // are listed in the message.
  for (const ContentTurn& turn : rules.turns) {
    QStringList users;
    for (const ShapedText& entry : entries)
      if (turn.pattern.match(entry.text).hasMatch()) users << entry.place;
    const int limit = AtMost(turn.maxShare, qsizetype(entries.size()));
    if (users.size() > limit)
      problems << QStringLiteral("%1: оборот %2 стоит в %3 записях из %4, а может быть не больше чем в %5: %6")
                      .arg(rules.tableName, turn.name)
                      .arg(users.size())
                      .arg(entries.size())
                      .arg(limit)
                      .arg(users.join(QStringLiteral("; ")));
  }

  const qsizetype total = qsizetype(entries.size());
  // Entries are grouped by their first two lower-cased words; std::map keeps the messages in the
  // order of the openings.
  if (rules.maxSameOpening > 0) {
    std::map<QString, QStringList> byOpening;
    for (const ShapedText& entry : entries) byOpening[ContentOpening(entry.text)] << entry.place;
    const int limit = AtMost(rules.maxSameOpening, total);
    for (const auto& [opening, places] : byOpening)
      if (places.size() > limit)
        problems
            << QStringLiteral(
                   "%1: словами «%2» начинается записей — %3 из %4, а одно начало допустимо не больше чем в %5: %6")
                   .arg(rules.tableName, opening)
                   .arg(places.size())
                   .arg(total)
                   .arg(limit)
                   .arg(places.join(QStringLiteral("; ")));
  }
  // Only entries of three or more sentences count. The first sentence matching `weakness` decides:
  // with 5 sentences, a first match at index 3 is not below 5−2 = 3, so the entry is late. Entries
  // with no matching sentence are not counted.
  if (rules.maxWeaknessAtEnd > 0) {
    QStringList late;
    for (const ShapedText& entry : entries) {
      const QStringList sentences = ContentSentences(entry.text);
      if (sentences.size() < 3) continue;
      const auto first = std::find_if(sentences.begin(), sentences.end(),
                                      [&](const QString& s) { return rules.weakness.match(s).hasMatch(); });
      if (first != sentences.end() && first - sentences.begin() >= sentences.size() - 2) late << entry.place;
    }
    const int limit = AtMost(rules.maxWeaknessAtEnd, total);
    if (late.size() > limit)
      problems << QStringLiteral(
                      "%1: слабость названа лишь в двух последних предложениях в %2 записях из %3, а так может быть не "
                      "больше чем в %4: %5")
                      .arg(rules.tableName)
                      .arg(late.size())
                      .arg(total)
                      .arg(limit)
                      .arg(late.join(QStringLiteral("; ")));
  }
  return problems;
}

// A word is a run of word characters and ASCII hyphens. "Он — сильный." gives "он сильный",
// because "—" is no part of a word; with fewer than two words, whatever words there are are
// returned.
QString ContentOpening(const QString& text) {
  static const QRegularExpression word(QStringLiteral("[\\w-]+"), QRegularExpression::UseUnicodePropertiesOption);
  QStringList words;
  for (auto it = word.globalMatch(text); it.hasNext() && words.size() < 2;) words << it.next().captured().toLower();
  return words.join(u' ');
}

// Reads and parses each listed file once and keeps the first body for each key. Parse problems are
// dropped here and reported by Check. A missing file still gets an empty table, so Text throws for
// any of its keys.
ContentFiles::ContentFiles(QString folder, std::vector<ContentRules> rules, QString textsName)
    : folder_(std::move(folder)), rules_(std::move(rules)), textsName_(std::move(textsName)) {
  for (const ContentRules& fileRules : rules_) {
    QHash<QString, QString>& bodies = bodies_[fileRules.fileName];
    const std::optional<QByteArray> bytes = File(fileRules.fileName);
    if (!bytes) continue;
    QStringList ignored;  // Check reports them
    for (const ContentEntry& entry : ParseContent(*bytes, fileRules.fileName, ignored))
      if (!bodies.contains(entry.key)) bodies.insert(entry.key, entry.body);
  }
}

// folder_ is prefixed to the name as it stands, so it must end with a separator to form a path.
std::optional<QByteArray> ContentFiles::File(const QString& fileName) const {
  QFile file(folder_ + fileName);
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  return file.readAll();
}

// Re-reads every file from disk rather than using the bodies kept by the constructor, so it checks
// the files as they are now.
QStringList ContentFiles::Check() const {
  QStringList problems;
  for (const ContentRules& rules : rules_) {
    const std::optional<QByteArray> bytes = File(rules.fileName);
    if (!bytes)
      problems << QStringLiteral("%1: файла нет среди текстов программы").arg(rules.fileName);
    else
      problems << CheckContent(*bytes, rules);
  }
  return problems;
}

// A file missing from the rules gives an empty table, so every lookup in it throws; the message
// names textsName_, the key and the file.
QString ContentFiles::Text(const QString& fileName, const QString& key) const {
  const QHash<QString, QString> bodies = bodies_.value(fileName);
  const auto found = bodies.constFind(key);
  if (found == bodies.constEnd())
    throw std::runtime_error(
        QStringLiteral("В %1 нет записи [%2] файла %3").arg(textsName_, key, fileName).toStdString());
  return *found;
}
