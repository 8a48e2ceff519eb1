// List start numbers, list marker texts, and the drawing of markers Qt cannot count.
#include "ListMarkers.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextTable>
#include <algorithm>
#include <unordered_set>

bool IsNumberedStyle(int style) {
  switch (style) {
    case QTextListFormat::ListDecimal: case QTextListFormat::ListLowerAlpha:
    case QTextListFormat::ListUpperAlpha: case QTextListFormat::ListLowerRoman:
    case QTextListFormat::ListUpperRoman:
      return true;
    default: return false;
  }
}

int ListStartOf(const QTextListFormat& format) {
  const QVariant start = format.property(RichProperty::ListStart);
  // A start stored as any other type, such as a double from a foreign file, counts as no start and
  // gives 1.
  if (start.userType() != QMetaType::Int) return kMinListStart;
  // For example, 0 becomes 1 and 40000 becomes 32767.
  return std::clamp(start.toInt(), kMinListStart, kMaxListStart);
}

void SetListStart(QTextListFormat* format, int start) {
  // A start of 1 removes the property, so lists from 1 carry none, which matches the default of
  // ListStartOf.
  start = std::clamp(start, kMinListStart, kMaxListStart);
  if (start == kMinListStart)
    format->clearProperty(RichProperty::ListStart);
  else
    format->setProperty(RichProperty::ListStart, start);
}

namespace {

QString Roman(int number) {
  // The pairs run from high to low and include the subtractive ones, so a greedy pass works. For
  // example, 1994 gives m, cm, xc, iv, which is "mcmxciv".
  static const std::pair<int, const char*> kDigits[] = {
      {1000, "m"}, {900, "cm"}, {500, "d"}, {400, "cd"}, {100, "c"}, {90, "xc"}, {50, "l"},
      {40, "xl"},  {10, "x"},   {9, "ix"},  {5, "v"},    {4, "iv"},  {1, "i"}};
  QString text;
  for (const auto& [value, letters] : kDigits) {
    for (; number >= value; number -= value) text += QLatin1String(letters);
  }
  return text;
}

// a…z, then aa, ab…: counting in base 26 with no zero.
QString Alphabetic(int number) {
  QString text;
  // For example, 28: (27 % 26) gives 'b', then (27 / 26) = 1 gives 'a', so the text is "ab". 26
  // gives 'z' and then 0, which stops the loop.
  for (; number > 0; number = (number - 1) / 26)
    text.prepend(QChar(u'a' + (number - 1) % 26));
  return text;
}

}  // namespace

QString ListNumberText(int style, int number) {
  switch (style) {
    // Alphabetic has no zero or negatives and Roman only covers 1…3999; numbers outside those
    // ranges fall back to digits.
    case QTextListFormat::ListLowerAlpha: return number > 0 ? Alphabetic(number) : QString::number(number);
    case QTextListFormat::ListUpperAlpha:
      return number > 0 ? Alphabetic(number).toUpper() : QString::number(number);
    case QTextListFormat::ListLowerRoman:
      return number > 0 && number < 4000 ? Roman(number) : QString::number(number);
    case QTextListFormat::ListUpperRoman:
      return number > 0 && number < 4000 ? Roman(number).toUpper() : QString::number(number);
    default: return QString::number(number);
  }
}

QString ListSuffixOf(const QTextListFormat& format) {
  // The test is hasProperty, not emptiness, so a suffix set explicitly to "" stays empty instead
  // of becoming ".".
  return format.hasProperty(QTextFormat::ListNumberSuffix) ? format.numberSuffix()
                                                           : QStringLiteral(".");
}

namespace {

// The style the item is drawn in: the paragraph may name one of its own.
int ItemStyle(const QTextBlock& block, const QTextList& list) {
  const QTextBlockFormat format = block.blockFormat();
  return format.hasProperty(QTextFormat::ListStyle) ? format.intProperty(QTextFormat::ListStyle)
                                                    : list.format().style();
}

}  // namespace

int ListItemNumber(const QTextBlock& block) {
  const QTextList* list = block.textList();
  if (!list) return 0;
  // A negative item number counts as the first item. For example, start 5 and item index 2 give 7.
  return ListStartOf(list->format()) + std::max(0, list->itemNumber(block));
}

QString ListItemText(const QTextBlock& block) {
  const QTextList* list = block.textList();
  if (!list) return {};
  const int style = ItemStyle(block, *list);
  switch (style) {
    // Bullet styles get a fixed glyph whatever the item's number.
    case QTextListFormat::ListDisc: return QStringLiteral("•");
    case QTextListFormat::ListCircle: return QStringLiteral("◦");
    case QTextListFormat::ListSquare: return QStringLiteral("▪");
    default: break;
  }
  if (!IsNumberedStyle(style)) return {};
  const QTextListFormat format = list->format();
  const QString number = ListNumberText(style, ListItemNumber(block));
  // In a right-to-left paragraph the pieces are joined in reverse: suffix, number, prefix.
  if (block.blockFormat().layoutDirection() == Qt::RightToLeft)
    return ListSuffixOf(format) + number + format.numberPrefix();
  return format.numberPrefix() + number + ListSuffixOf(format);
}

namespace {

// The lists whose first item lies in the blocks from `first` to `last` (invalid: to the end), in
// the order of their first items, leaving out `old` ones.
std::vector<QTextList*> ListsIn(QTextBlock first, const QTextBlock& last,
                                const std::unordered_set<const QTextList*>& old = {}) {
  std::vector<QTextList*> lists;
  for (QTextBlock block = first; block.isValid(); block = block.next()) {
    QTextList* list = block.textList();
    // Only the block that is a list's item 0 adds that list, so each list appears once, at its
    // first item. `last` itself is included.
    if (list && list->item(0) == block && !old.count(list)) lists.push_back(list);
    if (block == last) break;
  }
  return lists;
}

// The lists of the blocks from `first` to `last`, watched: a list that goes is forgotten.
std::vector<QPointer<QTextList>> ListsAround(const QTextBlock& first, const QTextBlock& last) {
  std::vector<QPointer<QTextList>> lists;
  for (QTextBlock block = first; block.isValid(); block = block.next()) {
    // Only a change of list adds an entry, so consecutive blocks of one list give one pointer.
    if (block.textList() && (lists.empty() || lists.back() != block.textList()))
      lists.emplace_back(block.textList());
    if (block == last) break;
  }
  return lists;
}

}  // namespace

std::vector<QTextList*> ListsOf(const QTextDocument& document) {
  return ListsIn(document.begin(), QTextBlock());
}

void InsertFragmentKeepingListStarts(QTextCursor* cursor, const QTextDocumentFragment& fragment,
                                     const QTextDocument& alone) {
  QTextDocument* document = cursor->document();
  const int from = cursor->selectionStart();
  // The lists around the selection are recorded before insertion, so they can be told apart from
  // the lists the fragment brings. A list the insertion deletes turns null and is left out of
  // `old`.
  const auto around = ListsAround(document->findBlock(from), document->findBlock(cursor->selectionEnd()));
  // The edit block makes the insertion and the start fixes one undo step.
  cursor->beginEditBlock();
  cursor->insertFragment(fragment);
  std::unordered_set<const QTextList*> old;
  for (const QPointer<QTextList>& list : around)
    if (list) old.insert(list.data());
  const std::vector<QTextList*> inserted =
      ListsIn(document->findBlock(from), document->findBlock(cursor->position()), old);
  const std::vector<QTextList*> own = ListsOf(alone);
  // Inserted lists are paired by order with the fragment's own lists, and only when their counts
  // match; otherwise no start changes.
  for (size_t i = 0; inserted.size() == own.size() && i < inserted.size(); ++i) {
    const int start = ListStartOf(own[i]->format());
    // For example, a fragment list of 4 items that arrives with 3 has lost 1 item to the paragraph
    // the insertion began in. With start 5 it then gets start 6.
    const int lost = own[i]->count() - inserted[i]->count();  // items joined to another list
    // Lists from 1 are skipped. Only the first list can lose an item this way, and a loss above 1
    // or below 0 is not handled.
    if (start == kMinListStart || lost < 0 || lost > 1 || (lost == 1 && i > 0)) continue;
    // When the start is already right, setFormat is skipped.
    if (ListStartOf(inserted[i]->format()) == start + lost) continue;
    QTextListFormat format = inserted[i]->format();
    SetListStart(&format, start + lost);
    inserted[i]->setFormat(format);
  }
  cursor->endEditBlock();
}

QString WithListStarts(const QTextDocument& document, QString html) {
  // Qt opens an <ol> at the first item of each numbered list, in the order of the paragraphs.
  qsizetype at = 0;
  for (QTextBlock block = document.begin(); block.isValid() && at >= 0; block = block.next()) {
    const QTextList* list = block.textList();
    // Only the first item of a numbered list opens an <ol>. The list format's style is tested
    // here, not the paragraph's own style.
    if (!list || list->itemNumber(block) != 0 || !IsNumberedStyle(list->format().style())) continue;
    at = html.indexOf(QLatin1String("<ol"), at);
    if (at < 0) break;
    // Stepping past "<ol" puts the attribute right after the tag name. For example, "<ol style=…>"
    // becomes "<ol start=\"5\" style=…>".
    at += 3;
    const int start = ListStartOf(list->format());
    if (start != 1) html.insert(at, QStringLiteral(" start=\"%1\"").arg(start));
  }
  // If the HTML holds fewer "<ol" than there are lists, indexOf fails and the remaining lists get
  // no start.
  return html;
}
