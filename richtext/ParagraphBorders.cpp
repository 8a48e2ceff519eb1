// Paragraph borders: reading and setting them on a block format, and drawing the boxes.
#include "ParagraphBorders.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextBlock>
#include <QTextBlockFormat>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextTable>
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "PageGeometry.h"
#include "PageSetup.h"

namespace {

double Bounded(double value, double low, double high, double fallback) {
  return std::isfinite(value) ? std::clamp(value, low, high) : fallback;
}

// The part of the top and bottom margins that is the box's room; none without a box.
double Room(const QTextBlockFormat& format) {
  if ((format.intProperty(RichProperty::BorderSides) & kBorderAll) == 0) return 0;
  return Bounded(format.doubleProperty(RichProperty::BorderRoom), 0, 1000, 0);
}

// A run of paragraphs drawn as one box.
struct Box {
  ParagraphBorders borders;
  QBrush background;
  QRectF text;           // the text of all its paragraphs
  double top = 0, bottom = 0;  // the box's outer edges, once neighbours are settled
  bool joined = false;   // directly follows the previous box's last paragraph
};

// What holds a paragraph: its frame and, in a table, its cell; paragraphs of one box share it.
struct Holder {
  QTextFrame* frame = nullptr;
  int row = -1, column = -1;
  bool operator==(const Holder&) const = default;
};

Holder HolderOf(QTextDocument* document, const QTextBlock& block) {
  Holder holder;
  holder.frame = document->frameAt(block.position());
  if (auto* table = qobject_cast<QTextTable*>(holder.frame)) {
    const QTextTableCell cell = table->cellAt(block.position());
    holder.row = cell.row();
    holder.column = cell.column();
  }
  return holder;
}

// The paragraph's text area in document coordinates: from its left indent to its right one, from
// its first line's top to its last line's bottom. Empty before the paragraph is laid out.
QRectF TextArea(QTextDocument* document, const QTextBlock& block) {
  const QTextLayout* layout = block.layout();
  if (!layout || layout->lineCount() == 0) return {};
  const QRectF bounds = document->documentLayout()->blockBoundingRect(block);
  const QPointF origin = bounds.topLeft() - layout->boundingRect().topLeft();
  double left = std::numeric_limits<double>::max();
  double right = std::numeric_limits<double>::lowest();
  const double firstIndent = block.blockFormat().textIndent();
  for (int i = 0; i < layout->lineCount(); ++i) {
    const QTextLine line = layout->lineAt(i);
    left = std::min(left, line.x() - (i == 0 ? firstIndent : 0));
    right = std::max(right, line.x() + line.width());
  }
  return QRectF(origin.x() + left, bounds.top(), right - left, bounds.height());
}

std::vector<Box> Boxes(QTextDocument* document) {
  std::vector<Box> boxes;
  bool previousBoxed = false;
  Holder previousHolder;
  for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
    const QTextBlockFormat format = block.blockFormat();
    const ParagraphBorders borders = BordersOf(format);
    const QRectF text = borders.sides ? TextArea(document, block) : QRectF();
    if (text.isEmpty()) {
      previousBoxed = false;
      continue;
    }
    const Holder holder = HolderOf(document, block);
    const bool follows = previousBoxed && holder == previousHolder;
    if (follows && boxes.back().borders == borders && boxes.back().background == format.background()) {
      boxes.back().text |= text;
    } else {
      boxes.push_back({borders, format.background(), text, 0, 0, follows});
    }
    previousBoxed = true;
    previousHolder = holder;
  }
  return boxes;
}

// Sets each box's outer top and bottom; where two boxes follow each other closer than their room,
// they meet halfway between their texts.
void SettleEdges(std::vector<Box>* boxes, double dpi) {
  for (Box& box : *boxes) {
    box.top = box.text.top() - BorderReach(box.borders, kBorderTop, dpi);
    box.bottom = box.text.bottom() + BorderReach(box.borders, kBorderBottom, dpi);
  }
  for (size_t i = 1; i < boxes->size(); ++i) {
    Box& upper = (*boxes)[i - 1];
    Box& lower = (*boxes)[i];
    if (!lower.joined || upper.bottom <= lower.top) continue;
    const double middle = (upper.text.bottom() + lower.text.top()) / 2;
    upper.bottom = std::min(upper.bottom, middle);
    lower.top = std::max(lower.top, middle);
  }
}

void DrawBox(QPainter* painter, const Box& box, double dpi) {
  const double width = box.borders.width * dpi / 72;
  const QRectF r(QPointF(box.text.left() - BorderReach(box.borders, kBorderLeft, dpi), box.top),
                 QPointF(box.text.right() + BorderReach(box.borders, kBorderRight, dpi), box.bottom));
  if (box.background.style() != Qt::NoBrush) painter->fillRect(r, box.background);
  const QColor color = box.borders.color;
  if (box.borders.sides & kBorderTop) painter->fillRect(QRectF(r.left(), r.top(), r.width(), width), color);
  if (box.borders.sides & kBorderBottom)
    painter->fillRect(QRectF(r.left(), r.bottom() - width, r.width(), width), color);
  if (box.borders.sides & kBorderLeft) painter->fillRect(QRectF(r.left(), r.top(), width, r.height()), color);
  if (box.borders.sides & kBorderRight)
    painter->fillRect(QRectF(r.right() - width, r.top(), width, r.height()), color);
}

}  // namespace

double BorderReach(const ParagraphBorders& borders, int side, double dpi) {
  if (borders.sides == 0) return 0;
  return (borders.padding + (borders.sides & side ? borders.width : 0)) * dpi / 72;
}

ParagraphBorders BordersOf(const QTextBlockFormat& format) {
  ParagraphBorders b;
  b.sides = format.intProperty(RichProperty::BorderSides) & kBorderAll;
  if (b.sides == 0) return ParagraphBorders();
  b.width = Bounded(format.doubleProperty(RichProperty::BorderWidth), ParagraphBorders::kMinWidth,
                    ParagraphBorders::kMaxWidth, 1);
  b.padding = Bounded(format.doubleProperty(RichProperty::BorderPadding), 0,
                      ParagraphBorders::kMaxPadding, 0);
  const QColor color = format.colorProperty(RichProperty::BorderColor);
  b.color = color.isValid() ? color : QColor(Qt::black);
  return b;
}

void SetBorders(QTextBlockFormat* format, const ParagraphBorders& borders, double dpi) {
  const double before = SpaceBefore(*format);
  const double after = SpaceAfter(*format);
  const int sides = borders.sides & kBorderAll;
  if (sides == 0) {
    for (int property : {RichProperty::BorderSides, RichProperty::BorderWidth, RichProperty::BorderColor,
                         RichProperty::BorderPadding, RichProperty::BorderRoom})
      format->clearProperty(property);
  } else {
    format->setProperty(RichProperty::BorderSides, sides);
    format->setProperty(RichProperty::BorderWidth,
                        std::clamp(borders.width, ParagraphBorders::kMinWidth, ParagraphBorders::kMaxWidth));
    format->setProperty(RichProperty::BorderColor, borders.color.isValid() ? borders.color : QColor(Qt::black));
    format->setProperty(RichProperty::BorderPadding, std::clamp(borders.padding, 0.0, ParagraphBorders::kMaxPadding));
    // One room for the top and the bottom: the larger, so a box with only one of the two lines
    // still keeps its padding clear of the neighbours on both sides.
    const ParagraphBorders set = BordersOf(*format);
    format->setProperty(RichProperty::BorderRoom,
                        std::max(BorderReach(set, kBorderTop, dpi), BorderReach(set, kBorderBottom, dpi)));
  }
  SetSpaceBefore(format, before);
  SetSpaceAfter(format, after);
}

double SpaceBefore(const QTextBlockFormat& format) { return std::max(0.0, format.topMargin() - Room(format)); }
double SpaceAfter(const QTextBlockFormat& format) { return std::max(0.0, format.bottomMargin() - Room(format)); }

void SetSpaceBefore(QTextBlockFormat* format, double space) { format->setTopMargin(std::max(0.0, space) + Room(*format)); }
void SetSpaceAfter(QTextBlockFormat* format, double space) { format->setBottomMargin(std::max(0.0, space) + Room(*format)); }

void DrawParagraphBorders(QPainter* painter, QTextDocument* document, const PageGeometry& geometry, int page) {
  std::vector<Box> boxes = Boxes(document);
  if (boxes.empty()) return;
  const double dpi = LayoutDpi(document);
  SettleEdges(&boxes, dpi);
  const QRectF band = geometry.TextBand(page);
  for (const Box& box : boxes) {
    // The box's lines above and below the text may lie in the page's margins.
    const double room = (box.borders.padding + box.borders.width) * dpi / 72 + 1;
    const QRectF clip = band.adjusted(0, -room, 0, room);
    if (box.bottom < clip.top() || box.top > clip.bottom()) continue;
    painter->save();
    painter->setClipRect(clip, Qt::IntersectClip);
    DrawBox(painter, box, dpi);
    painter->restore();
  }
}
