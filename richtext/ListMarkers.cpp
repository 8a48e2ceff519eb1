// List start numbers, list marker texts, and the drawing of markers Qt cannot count.
#include "ListMarkers.h"

#include <QFontMetrics>
#include <QPainter>
#include <QRegion>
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
  if (start.userType() != QMetaType::Int) return kMinListStart;
  return std::clamp(start.toInt(), kMinListStart, kMaxListStart);
}

void SetListStart(QTextListFormat* format, int start) {
  start = std::clamp(start, kMinListStart, kMaxListStart);
  if (start == kMinListStart)
    format->clearProperty(RichProperty::ListStart);
  else
    format->setProperty(RichProperty::ListStart, start);
}

namespace {

QString Roman(int number) {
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
  for (; number > 0; number = (number - 1) / 26)
    text.prepend(QChar(u'a' + (number - 1) % 26));
  return text;
}

}  // namespace

QString ListNumberText(int style, int number) {
  switch (style) {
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
  return ListStartOf(list->format()) + std::max(0, list->itemNumber(block));
}

QString ListItemText(const QTextBlock& block) {
  const QTextList* list = block.textList();
  if (!list) return {};
  const int style = ItemStyle(block, *list);
  switch (style) {
    case QTextListFormat::ListDisc: return QStringLiteral("•");
    case QTextListFormat::ListCircle: return QStringLiteral("◦");
    case QTextListFormat::ListSquare: return QStringLiteral("▪");
    default: break;
  }
  if (!IsNumberedStyle(style)) return {};
  const QTextListFormat format = list->format();
  const QString number = ListNumberText(style, ListItemNumber(block));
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
    if (list && list->item(0) == block && !old.count(list)) lists.push_back(list);
    if (block == last) break;
  }
  return lists;
}

// The lists of the blocks from `first` to `last`, watched: a list that goes is forgotten.
std::vector<QPointer<QTextList>> ListsAround(const QTextBlock& first, const QTextBlock& last) {
  std::vector<QPointer<QTextList>> lists;
  for (QTextBlock block = first; block.isValid(); block = block.next()) {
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
  const auto around = ListsAround(document->findBlock(from), document->findBlock(cursor->selectionEnd()));
  cursor->beginEditBlock();
  cursor->insertFragment(fragment);
  std::unordered_set<const QTextList*> old;
  for (const QPointer<QTextList>& list : around)
    if (list) old.insert(list.data());
  const std::vector<QTextList*> inserted =
      ListsIn(document->findBlock(from), document->findBlock(cursor->position()), old);
  const std::vector<QTextList*> own = ListsOf(alone);
  for (size_t i = 0; inserted.size() == own.size() && i < inserted.size(); ++i) {
    const int start = ListStartOf(own[i]->format());
    const int lost = own[i]->count() - inserted[i]->count();  // items joined to another list
    if (start == kMinListStart || lost < 0 || lost > 1 || (lost == 1 && i > 0)) continue;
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
    if (!list || list->itemNumber(block) != 0 || !IsNumberedStyle(list->format().style())) continue;
    at = html.indexOf(QLatin1String("<ol"), at);
    if (at < 0) break;
    at += 3;
    const int start = ListStartOf(list->format());
    if (start != 1) html.insert(at, QStringLiteral(" start=\"%1\"").arg(start));
  }
  return html;
}

// ---------------------------------------------------------------------------------------------
// Drawing

namespace {

// Where a list item's marker goes, in the layout's coordinates: left of the first line's text
// (right of it in right-to-left text), one space away from it, at the top of the line.
struct MarkerPlace {
  QTextBlock block;
  QFont font;
  QPointF origin;     // the first line's text: top left (top right right-to-left), whole pixels
  qreal space = 0;    // a space of the marker's font
  Qt::LayoutDirection direction = Qt::LeftToRight;
  int height = 0;     // the font's height
  QRectF bounds;      // the paragraph's

  // The box of a marker `width` wide. Like Qt's, it sits half a pixel high on fonts of an odd
  // height (the text does not).
  QRectF Box(qreal width) const {
    const qreal x = direction == Qt::LeftToRight ? origin.x() - space - width : origin.x() + space;
    const qreal shift = qreal(height / 2) - height / 2.0;
    return {x, origin.y() + shift, width, qreal(height)};
  }
};

bool Visible(const QRectF& bounds, const QAbstractTextDocumentLayout::PaintContext& context) {
  return !context.clip.isValid() ||
         (bounds.bottom() >= context.clip.top() && bounds.top() <= context.clip.bottom());
}

// Where the marker of `block` goes; false when the paragraph is not drawn within the context's clip.
bool PlaceOf(const QAbstractTextDocumentLayout* layout, const QTextBlock& block,
             const QAbstractTextDocumentLayout::PaintContext& context, MarkerPlace* place) {
  const QTextLayout* text = block.layout();
  if (!block.isVisible() || !text || text->lineCount() == 0) return false;
  place->bounds = layout->blockBoundingRect(block);
  if (place->bounds.isNull() || !Visible(place->bounds, context)) return false;
  place->block = block;
  place->font = block.charFormat().font();
  if (layout->paintDevice()) place->font = QFont(place->font, layout->paintDevice());
  const QFontMetrics metrics(place->font);
  place->space = metrics.horizontalAdvance(QLatin1Char(' '));
  place->height = metrics.height();
  place->direction = block.textDirection();
  const QRectF line = text->lineAt(0).naturalTextRect();
  place->origin = QPointF(place->bounds.topLeft().toPoint() + line.topLeft().toPoint());
  if (place->direction == Qt::RightToLeft) place->origin.rx() += line.width();
  return true;
}

// The range a selection covers in the paragraph's table cell: a selection across cells of that
// table selects whole cells (or none of this one), as Qt draws it.
std::pair<int, int> RangeInCell(const QTextCursor& cursor, const QTextBlock& block) {
  auto* table = qobject_cast<QTextTable*>(block.document()->frameAt(block.position()));
  int row = -1, rows = 0, column = -1, columns = 0;
  if (table && cursor.currentTable() == table) cursor.selectedTableCells(&row, &rows, &column, &columns);
  if (row < 0) return {cursor.selectionStart(), cursor.selectionEnd()};
  const QTextTableCell cell = table->cellAt(block.position());
  if (cell.row() < row || cell.row() >= row + rows || cell.column() < column ||
      cell.column() >= column + columns)
    return {0, 0};
  return {cell.firstPosition(), cell.lastPosition()};
}

// The selection that covers the whole item, marker included: the last one that starts before it.
const QTextCharFormat* SelectionOver(const QTextBlock& block,
                                     const QAbstractTextDocumentLayout::PaintContext& context) {
  const QTextCharFormat* format = nullptr;
  for (const auto& selection : context.selections) {
    const auto [start, end] = RangeInCell(selection.cursor, block);
    if (start < block.position() && end > block.position()) format = &selection.format;
  }
  return format;
}

void PaintMarker(QPainter* painter, const QAbstractTextDocumentLayout* layout,
                 const MarkerPlace& place, const QString& text,
                 const QAbstractTextDocumentLayout::PaintContext& context) {
  const QRectF box = place.Box(QFontMetrics(place.font).horizontalAdvance(text));
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing);
  if (const QTextCharFormat* selection = SelectionOver(place.block, context)) {
    painter->setPen(QPen(selection->foreground(), 0));
    // Qt's box, from the top of the line down: a half pixel above it is left as Qt drew it (the
    // line before may be there).
    painter->fillRect(box.adjusted(0, std::max(0.0, place.origin.y() - box.top()), 0, 0),
                      selection->background());
  } else {
    QBrush colour = place.block.charFormat().foreground();
    if (colour.style() == Qt::NoBrush) colour = context.palette.text();
    painter->setPen(QPen(colour, 0));
  }
  QTextLayout marker(text, place.font, layout->paintDevice());
  marker.setCacheEnabled(true);
  QTextOption option(Qt::AlignLeft | Qt::AlignAbsolute);
  option.setTextDirection(place.direction);
  marker.setTextOption(option);
  marker.beginLayout();
  QTextLine line = marker.createLine();
  if (line.isValid()) line.setLeadingIncluded(true);
  marker.endLayout();
  marker.draw(painter, QPointF(box.left(), place.origin.y()));
  painter->restore();
}

}  // namespace

void ListMarkerPainter::FindLists(const QTextDocument* document) {
  lists_.clear();
  // Every list has paragraphs whose format names it; the formats are far fewer than paragraphs.
  const QList<QTextFormat> formats = document->allFormats();
  for (const QTextFormat& format : formats) {
    if (!format.isBlockFormat() || format.objectIndex() < 0) continue;
    auto* list = qobject_cast<QTextList*>(document->object(format.objectIndex()));
    if (!list || list->count() == 0 || !IsNumberedStyle(list->format().style()) ||
        ListStartOf(list->format()) == kMinListStart)
      continue;
    if (std::find(lists_.begin(), lists_.end(), list) == lists_.end()) lists_.emplace_back(list);
  }
  dirty_ = false;
}

void ListMarkerPainter::Draw(const QAbstractTextDocumentLayout* layout, QPainter* painter,
                             const QAbstractTextDocumentLayout::PaintContext& context,
                             const std::function<void()>& drawText) {
  if (dirty_) FindLists(layout->document());
  std::vector<std::pair<MarkerPlace, QString>> markers;
  QRegion hidden;
  for (const QPointer<QTextList>& list : lists_) {
    if (!list) continue;
    for (int i = 0; i < list->count(); ++i) {
      const QTextBlock block = list->item(i);
      MarkerPlace place;
      if (block.blockFormat().marker() != QTextBlockFormat::MarkerType::NoMarker ||
          !IsNumberedStyle(ItemStyle(block, *list)) || !PlaceOf(layout, block, context, &place))
        continue;
      // Qt's marker (counted from 1) with a little room for the glyphs' overhang.
      const QFontMetrics metrics(place.font);
      const QRectF own = place.Box(metrics.horizontalAdvance(list->itemText(block)));
      // Hidden from the top of the line only: the line before keeps all of its pixels.
      const QRectF hide(own.left() - place.space / 2, place.origin.y(), own.width() + place.space,
                        place.height + std::max(0, metrics.leading()));
      hidden += hide.toAlignedRect();
      markers.emplace_back(place, ListItemText(block));
    }
  }
  if (markers.empty()) {
    drawText();
    return;
  }
  painter->save();
  const QRectF all = context.clip.isValid() ? context.clip : QRectF(QPointF(), layout->documentSize());
  painter->setClipRegion(QRegion(all.toAlignedRect().adjusted(-100000, -100000, 100000, 100000)) - hidden,
                         Qt::IntersectClip);
  drawText();
  painter->restore();
  for (const auto& [place, text] : markers) PaintMarker(painter, layout, place, text, context);
}
