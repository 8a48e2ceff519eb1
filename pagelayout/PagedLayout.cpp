// The editor's document layout: Qt's layout with an in-place shortcut for typing (see the header).
#include "PagedLayout.h"

#include "FontHolder.h"
#include "ListMarkers.h"

#include <QtGui/private/qtextdocumentlayout_p.h>

#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextList>
#include <QTextTable>
#include <algorithm>
#include <limits>
#include <optional>
#include <vector>

namespace {

// What a laid-out line was: where it sat, how wide it was allowed to be, the metrics that decide
// how far the next line (and so everything below) starts, and the text it held.
struct LineShape {
  QPointF position;
  qreal width = 0;
  qreal natural = 0;  // the width of its text
  qreal ascent = 0;
  qreal descent = 0;
  qreal leading = 0;
  int start = 0;
  int length = 0;
};

std::vector<LineShape> ShapesOf(const QTextLayout& layout) {
  std::vector<LineShape> shapes;
  shapes.reserve(size_t(layout.lineCount()));
  for (int i = 0; i < layout.lineCount(); ++i) {
    const QTextLine line = layout.lineAt(i);
    shapes.push_back({line.position(), line.width(), line.naturalTextWidth(), line.ascent(), line.descent(),
                      line.leading(), line.textStart(), line.textLength()});
  }
  return shapes;
}

// Breaks the lines of `layout` again into the widths and places of `shapes`. False when the text
// no longer fits them: another line count, another line height, or a word wider than its line;
// with `sameText`, also when a line holds other text than before.
bool BreakIntoSameLines(QTextLayout* layout, const std::vector<LineShape>& shapes, bool sameText = false) {
  bool same = true;
  layout->beginLayout();
  for (const LineShape& shape : shapes) {
    QTextLine line = layout->createLine();
    if (!line.isValid()) {
      same = false;
      break;
    }
    line.setLeadingIncluded(true);
    line.setLineWidth(shape.width);
    line.setPosition(shape.position);
    if (line.ascent() != shape.ascent || line.descent() != shape.descent ||
        line.leading() != shape.leading || line.naturalTextWidth() > shape.width ||
        (sameText && (line.textStart() != shape.start || line.textLength() != shape.length))) {
      same = false;
      break;
    }
  }
  if (same && layout->createLine().isValid()) same = false;
  layout->endLayout();
  return same;
}

// Whether a line's text was as wide as the line or wider: Qt widens such a line to its text (and
// the document with it), so shorter text would not leave it as wide.
bool Overflowed(const LineShape& shape) { return shape.natural >= shape.width; }

// Widths in Qt's fixed-point layout unit (1/64 pixel), where its table layout does its sums.
qint64 Fixed(qreal value) { return qRound64(value * 64); }
qint64 CeilFixed(qint64 value) { return (value + 63) & ~qint64(63); }

// What Qt's table layout takes from a paragraph when it works out the column widths: the
// paragraph laid out on one unbounded line, its widest unbreakable piece and its whole width.
struct Extent {
  qint64 min = 0;
  qint64 max = 0;
};

// Qt works the columns out with the paragraphs' own wrap mode, and when the table comes out
// wider than its room, once more with lines broken anywhere (unless a paragraph keeps its lines).
struct Extents {
  Extent asSet;
  Extent anywhere;
};

Extent UnboundedExtent(QTextLayout* layout) {
  layout->beginLayout();
  for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
    line.setLeadingIncluded(true);
    line.setLineWidth(1e9);  // clamped to Qt's largest width
  }
  layout->endLayout();
  return {Fixed(layout->minimumWidth()), Fixed(layout->maximumWidth())};
}

// Lays `layout` out on unbounded lines in both ways and reads its extents; its lines are gone
// afterwards.
Extents UnboundedExtents(QTextLayout* layout) {
  const QTextOption option = layout->textOption();
  Extents extents;
  extents.asSet = UnboundedExtent(layout);
  QTextOption anywhere = option;
  if (anywhere.wrapMode() != QTextOption::ManualWrap) anywhere.setWrapMode(QTextOption::WrapAnywhere);
  layout->setTextOption(anywhere);
  extents.anywhere = UnboundedExtent(layout);
  layout->setTextOption(option);
  return extents;
}

// The extents of an unchanged paragraph, its lines put back as they were. Nothing when they could
// not be: the paragraph then needs Qt's layout.
std::optional<Extents> ExtentsKeepingLines(QTextLayout* layout, const std::vector<LineShape>& shapes) {
  const Extents extents = UnboundedExtents(layout);
  if (!BreakIntoSameLines(layout, shapes, true)) return std::nullopt;
  return extents;
}

bool InsideRootFrame(const QTextDocument* document, const QTextBlock& block) {
  return block.isValid() && document->frameAt(block.position()) == document->rootFrame();
}

// A paragraph of a table cell whose contribution to its column's widths can be told from its own
// lines: every line as wide as the cell less the paragraph's margins (no first-line indent, no
// negative margin, not a list item) and no tab (tab stops depend on where a line starts).
bool PlainCellParagraph(const QTextBlock& block) {
  const QTextBlockFormat format = block.blockFormat();
  return format.textIndent() == 0 && format.leftMargin() >= 0 && format.rightMargin() >= 0 &&
         format.indent() >= 0 && !block.textList() && !block.text().contains(u'\t');
}

// How far a paragraph would widen its column past its lines' width, as the smallest column and as
// the natural one (only for a paragraph with a width of its own), for both of Qt's passes. Same
// unit as Extent.
struct Reach {
  qint64 min = std::numeric_limits<qint64>::min();
  std::optional<qint64> max;
};
struct Reaches {
  Reach asSet;
  Reach anywhere;
};

Reach ReachOf(const Extent& extent, qint64 width) {
  Reach reach{CeilFixed(extent.min - width), {}};
  if (extent.max > 0) reach.max = CeilFixed(extent.max - width);
  return reach;
}

std::optional<Reaches> ReachesOf(const Extents& extents, const std::vector<LineShape>& shapes) {
  if (shapes.empty()) return std::nullopt;
  const qint64 width = Fixed(shapes.front().width);
  for (const LineShape& shape : shapes)
    if (Fixed(shape.width) != width) return std::nullopt;
  if (width <= 0) return std::nullopt;
  return Reaches{ReachOf(extents.asSet, width), ReachOf(extents.anywhere, width)};
}

void Widen(Reach* most, const Reach& reach) {
  most->min = std::max(most->min, reach.min);
  if (reach.max) most->max = most->max ? std::max(*most->max, *reach.max) : *reach.max;
}

// The table of a paragraph whose column widths only its cells decide: a table of the root frame
// with no frames inside.
QTextTable* CellTable(const QTextDocument* document, const QTextBlock& block) {
  auto* table = qobject_cast<QTextTable*>(document->frameAt(block.position()));
  if (!table || table->parentFrame() != document->rootFrame() || !table->childFrames().isEmpty())
    return nullptr;
  return table;
}

// The column of `cell` when every cell in it spans that one column (a wider cell shares its
// widths out over several columns).
std::optional<int> LoneColumn(const QTextTable* table, const QTextTableCell& cell) {
  if (!cell.isValid()) return std::nullopt;
  for (int r = 0; r < table->rows(); ++r)
    if (table->cellAt(r, cell.column()).columnSpan() != 1) return std::nullopt;
  return cell.column();
}

// The largest reach of the column's paragraphs other than `skip`, each laid out unbounded and put
// back into its lines. Paragraphs whose reach cannot be told are left out, which only makes the
// bound lower. Nothing when a paragraph could not be put back.
std::optional<Reaches> ColumnReachWithout(const QTextTable* table, int column, const QTextBlock& skip) {
  Reaches most;
  for (int r = 0; r < table->rows(); ++r) {
    const QTextTableCell cell = table->cellAt(r, column);
    if (cell.row() != r) continue;  // the rest of a cell spanning rows
    const QTextBlock end = cell.lastCursorPosition().block().next();
    for (QTextBlock block = cell.firstCursorPosition().block(); block != end; block = block.next()) {
      if (block == skip || !block.isVisible() || !PlainCellParagraph(block) || !block.layout()) continue;
      const std::vector<LineShape> shapes = ShapesOf(*block.layout());
      if (shapes.empty()) continue;
      const std::optional<Extents> extents = ExtentsKeepingLines(block.layout(), shapes);
      if (!extents) return std::nullopt;
      if (const std::optional<Reaches> reaches = ReachesOf(*extents, shapes)) {
        Widen(&most.asSet, reaches->asSet);
        Widen(&most.anywhere, reaches->anywhere);
      }
    }
  }
  return most;
}

// Whether the column's width follows its contents' natural width: only a column without a fixed
// or percentage width shares out the room left up to that width. (For a table of the root frame
// the natural widths go nowhere else that shows.)
bool VariableColumn(const QTextTable* table, int column) {
  const QVector<QTextLength> constraints = table->format().columnWidthConstraints();
  return column >= constraints.size() || constraints[column].type() == QTextLength::VariableLength;
}

// Qt shares the room left over among variable columns, each up to its natural width. A column
// that stays short of its natural width gets the same share whatever that width is, as long as
// it stays short by more than the pixel the rounding of column widths may add.
constexpr qint64 kShortOfNatural = 3 * 64;

// Whether a column keeps its widths when one paragraph's reach goes from `before` to `after`:
// unchanged, or both times no further than the rest of the column reaches, or (natural widths)
// the column short of its natural width both times.
bool ColumnKeepsWidths(const Reach& before, const Reach& after, const Reach& rest, bool natural) {
  if (!before.max || !after.max) return false;
  const bool minKept = before.min == after.min || (before.min <= rest.min && after.min <= rest.min);
  const auto shortOfNatural = [&rest](const Reach& own) {
    return std::max(*own.max, rest.max.value_or(*own.max)) >= kShortOfNatural;
  };
  const bool maxKept = !natural || *before.max == *after.max ||
                       (rest.max && *before.max <= *rest.max && *after.max <= *rest.max) ||
                       (shortOfNatural(before) && shortOfNatural(after));
  return minKept && maxKept;
}

class PagedLayout : public QTextDocumentLayout {
 public:
  explicit PagedLayout(QTextDocument* document) : QTextDocumentLayout(document) {}
  PagedLayoutCounts Counts() const { return counts_; }
  void SetInPlace(bool enabled) { inPlace_ = enabled; }
  void PrepareForTyping(int position);

 protected:
  void documentChanged(int from, int oldLength, int length) override;
  void draw(QPainter* painter, const PaintContext& context) override;

 private:
  // The extent of the cell paragraph last changed, as its column widths were worked out from it.
  struct CellParagraph {
    QTextBlock block;
    Extents extents;
    const QPaintDevice* device = nullptr;
  };

  bool RelayoutInPlace(int from, int oldLength, int length);
  void QtLayout(int from, int oldLength, int length);
  bool RelayoutInCell(const QTextBlock& block, QTextTable* table);
  void RememberCellParagraph(int from);

  int blockCount_ = -1;  // paragraphs at the end of the last change
  // The first place changed in place since Qt's last pass: Qt's check points (where its next
  // pass may start) after it still hold the positions from before those changes.
  int movedFrom_ = std::numeric_limits<int>::max();
  std::optional<CellParagraph> cellParagraph_;
  QTextBlock prepared_;  // the paragraph PrepareForTyping last saw, until the next change
  PagedLayoutCounts counts_;
  bool inPlace_ = true;
  FontHolder fonts_;  // every font the text uses, kept alive
  ListMarkerPainter listMarkers_;  // lists that start elsewhere than 1
};

}  // namespace

void InstallPagedLayout(QTextDocument* document) {
  document->setDocumentLayout(new PagedLayout(document));
}

PagedLayoutCounts LayoutCounts(const QTextDocument* document) {
  const auto* layout = dynamic_cast<const PagedLayout*>(document->documentLayout());
  return layout ? layout->Counts() : PagedLayoutCounts{};
}

void SetLayoutInPlace(QTextDocument* document, bool enabled) {
  if (auto* layout = dynamic_cast<PagedLayout*>(document->documentLayout())) layout->SetInPlace(enabled);
}

void PrepareForTyping(QTextDocument* document, int position) {
  if (auto* layout = dynamic_cast<PagedLayout*>(document->documentLayout())) layout->PrepareForTyping(position);
}

void PagedLayout::PrepareForTyping(int position) {
  // Once per paragraph between changes: should its lines not come back the same, Qt lays it out
  // again, and that must not start the next attempt.
  const QTextBlock block = document()->findBlock(position);
  if (block == prepared_) return;
  prepared_ = block;
  if (!cellParagraph_ || cellParagraph_->block != block) RememberCellParagraph(position);
}

void PagedLayout::draw(QPainter* painter, const PaintContext& context) {
  listMarkers_.Draw(this, painter, context, [&] { QTextDocumentLayout::draw(painter, context); });
}

void PagedLayout::documentChanged(int from, int oldLength, int length) {
  fonts_.Hold(document(), paintDevice());
  prepared_ = QTextBlock();
  listMarkers_.DocumentChanged();
  if (inPlace_ && RelayoutInPlace(from, oldLength, length)) {
    ++counts_.inPlace;
    movedFrom_ = std::min(movedFrom_, from);
  } else {
    ++counts_.full;
    // A change of the whole document (a new layout, the page size, the default font) is laid out
    // in one pass. Qt would lay it out in timed steps instead: the first step stops at the check
    // point after the first long table, and the next one resumes from the check point before that
    // table and lays it out a second time. Told that the whole text was replaced, Qt lays out
    // everything at once, to the same result.
    const bool whole = from == 0 && oldLength == 0 && length == document()->characterCount();
    cellParagraph_.reset();
    QtLayout(from, whole ? length : oldLength, length);
    RememberCellParagraph(from);
  }
  blockCount_ = document()->blockCount();
}

// Qt's layout of a change. Its pass starts from the last check point before the change, which it
// finds by position; a check point past a change made in place would send it to the wrong
// paragraph with the wrong height above it. So the pass is told that everything from the first
// such change on has changed: it starts before it and lays out all that follows anew, check
// points included.
void PagedLayout::QtLayout(int from, int oldLength, int length) {
  if (movedFrom_ < from) {
    const int end = from + length;
    const int grown = length - oldLength;
    from = movedFrom_;
    length = end - from;
    oldLength = length - grown;
  }
  movedFrom_ = std::numeric_limits<int>::max();
  QTextDocumentLayout::documentChanged(from, oldLength, length);
}

bool PagedLayout::RelayoutInPlace(int from, int oldLength, int length) {
  const QTextDocument* doc = document();
  // Only text typed or deleted (a format change may change indents and alignment), only in a
  // finished layout, and only when no paragraph came or went.
  if (oldLength == length || oldLength < 0 || length < 0) return false;
  if (doc->pageSize().isNull() || layoutStatus() != 100) return false;
  if (doc->blockCount() != blockCount_) return false;
  const QTextBlock block = doc->findBlock(from);
  if (!block.isValid() || !block.isVisible()) return false;
  const int blockEnd = block.position() + block.length() - 1;  // the paragraph separator
  if (from + length > blockEnd) return false;
  // Qt tucks empty paragraphs beside a table into its border and lifts a line-separator start
  // after a table: such paragraphs are not laid out where their lines say.
  const int oldBlockLength = block.length() - length + oldLength;
  const bool emptyOnce = block.length() <= 1 || oldBlockLength <= 1;
  if (block.text().startsWith(QChar::LineSeparator)) return false;
  if (!block.layout() || block.layout()->lineCount() == 0) return false;
  // The first strong letter decides a paragraph's direction, and with it its alignment and on
  // which side its indent goes.
  if (block.layout()->textOption().textDirection() != block.textDirection()) return false;
  if (!InsideRootFrame(doc, block)) {
    if (emptyOnce) return false;  // an empty paragraph gives its column no width
    QTextTable* table = CellTable(doc, block);
    if (!table || !RelayoutInCell(block, table)) return false;
  } else {
    if (block.previous().isValid() && !InsideRootFrame(doc, block.previous())) return false;
    if (emptyOnce && block.next().isValid() && !InsideRootFrame(doc, block.next())) return false;
    const std::vector<LineShape> shapes = ShapesOf(*block.layout());
    if (std::any_of(shapes.begin(), shapes.end(), Overflowed)) return false;
    if (!BreakIntoSameLines(block.layout(), shapes)) return false;
  }
  emit update(blockBoundingRect(block));
  return true;
}

// A paragraph of a table cell keeps its lines only if the table keeps its column widths, which
// Qt works out from every cell's paragraphs laid out unbounded: the paragraph's extent before
// the change (remembered) and after it must leave its column's smallest and natural widths alone.
bool PagedLayout::RelayoutInCell(const QTextBlock& block, QTextTable* table) {
  if (!cellParagraph_ || cellParagraph_->block != block || cellParagraph_->device != paintDevice())
    return false;
  const std::optional<int> column = LoneColumn(table, table->cellAt(block.position()));
  if (!column || !PlainCellParagraph(block)) return false;
  QTextLayout* layout = block.layout();
  const std::vector<LineShape> shapes = ShapesOf(*layout);
  const std::optional<Reaches> before = ReachesOf(cellParagraph_->extents, shapes);
  if (!before) return false;
  const Extents extents = UnboundedExtents(layout);
  if (!BreakIntoSameLines(layout, shapes)) return false;
  const Reaches after = *ReachesOf(extents, shapes);
  const bool natural = VariableColumn(table, *column);
  const auto differs = [natural](const Reach& a, const Reach& b) {
    return a.min != b.min || (natural && a.max != b.max);
  };
  Reaches rest;
  if (differs(before->asSet, after.asSet) || differs(before->anywhere, after.anywhere)) {
    const std::optional<Reaches> others = ColumnReachWithout(table, *column, block);
    if (!others) return false;  // a paragraph lost its lines: Qt lays the table out again
    rest = *others;
  }
  if (!ColumnKeepsWidths(before->asSet, after.asSet, rest.asSet, natural) ||
      !ColumnKeepsWidths(before->anywhere, after.anywhere, rest.anywhere, natural))
    return false;
  cellParagraph_->extents = extents;
  return true;
}

// After Qt's layout of a change inside a cell paragraph, remembers the paragraph's extent for the
// next change there.
void PagedLayout::RememberCellParagraph(int from) {
  const QTextDocument* doc = document();
  if (doc->pageSize().isNull() || layoutStatus() != 100) return;
  const QTextBlock block = doc->findBlock(from);
  if (!block.isValid() || !block.isVisible() || InsideRootFrame(doc, block)) return;
  if (!CellTable(doc, block) || !PlainCellParagraph(block)) return;
  QTextLayout* layout = block.layout();
  if (!layout || layout->lineCount() == 0) return;
  const std::optional<Extents> extents = ExtentsKeepingLines(layout, ShapesOf(*layout));
  if (extents)
    cellParagraph_ = CellParagraph{block, *extents, paintDevice()};
  else  // not put back as it was: let Qt lay the paragraph out again
    QtLayout(block.position(), block.length(), block.length());
}
