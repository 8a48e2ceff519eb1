// Keeping table rows whole across page breaks: see TablePagination.h.
#include "TablePagination.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <algorithm>
#include <limits>
#include <vector>

#include "PageGeometry.h"
#include "RichFormats.h"

namespace {

// The row below a lengthened row starts this far above the page's text bottom, so that not one
// of its lines fits there and Qt moves the whole row to the next page.
constexpr double kAboveFoot = 1.0;

void CollectMarkedTables(QTextFrame* frame, std::vector<QTextTable*>* out) {
  for (QTextFrame* child : frame->childFrames()) {
    auto* table = qobject_cast<QTextTable*>(child);
    if (table && table->format().boolProperty(RichProperty::KeepRowsWhole)) out->push_back(table);
    CollectMarkedTables(child, out);
  }
}

double TopPadding(const QTextTable* table, const QTextTableCell& cell) {
  const QTextTableCellFormat format = cell.format().toTableCellFormat();
  return format.hasProperty(QTextFormat::TableCellTopPadding) ? format.topPadding() : table->format().cellPadding();
}

// Sets the page fill of one cell, keeping the padding it has of its own.
void SetPageFill(QTextTable* table, QTextTableCell cell, double fill) {
  QTextTableCellFormat format = cell.format().toTableCellFormat();
  const double old = PageFillOf(format);
  if (old == fill) return;
  const bool owned = old > 0 ? format.boolProperty(RichProperty::PageFillOwnsPadding)
                             : !format.hasProperty(QTextFormat::TableCellBottomPadding);
  const double base = owned ? table->format().cellPadding() : format.bottomPadding() - old;
  format.clearProperty(RichProperty::PageFill);
  format.clearProperty(RichProperty::PageFillOwnsPadding);
  if (fill > 0) {
    format.setBottomPadding(base + fill);
    format.setProperty(RichProperty::PageFill, fill);
    if (owned) format.setProperty(RichProperty::PageFillOwnsPadding, true);
  } else if (owned) {
    format.clearProperty(QTextFormat::TableCellBottomPadding);
  } else {
    format.setBottomPadding(base);
  }
  cell.setFormat(format);
}

void ClearPageFills(QTextTable* table) {
  for (int r = 0; r < table->rows(); ++r)
    for (int c = 0; c < table->columns(); ++c) {
      const QTextTableCell cell = table->cellAt(r, c);
      if (PageFillOf(cell.format()) > 0) SetPageFill(table, cell, 0);
    }
}

// Where the text of a row lies in the laid-out document: the top of the row (its cells' first
// lines less their top padding) and the bottom of its lowest line.
struct RowExtent {
  double top = std::numeric_limits<double>::max();
  double bottom = std::numeric_limits<double>::lowest();
};

// Top of line `line` of `block` in document coordinates. Qt gives a block's place without the
// jump its lines make over a page break; the lines keep that jump in their own y.
double LineTop(QAbstractTextDocumentLayout* layout, const QTextBlock& block, int line) {
  return layout->blockBoundingRect(block).top() + block.layout()->lineAt(line).y();
}

RowExtent ExtentOf(QTextTable* table, int row, QAbstractTextDocumentLayout* layout) {
  RowExtent extent;
  for (int c = 0; c < table->columns(); ++c) {
    const QTextTableCell cell = table->cellAt(row, c);
    if (cell.row() != row || cell.column() != c || cell.rowSpan() > 1) continue;
    const QTextBlock first = cell.firstCursorPosition().block();
    const QTextBlock last = cell.lastCursorPosition().block();
    if (first.layout()->lineCount() == 0 || last.layout()->lineCount() == 0) continue;
    extent.top = std::min(extent.top, LineTop(layout, first, 0) - TopPadding(table, cell));
    const int lastLine = last.layout()->lineCount() - 1;
    extent.bottom = std::max(extent.bottom, LineTop(layout, last, lastLine) + last.layout()->lineAt(lastLine).height());
  }
  return extent;
}

// Lengthens row `row` - 1 so that row `row` begins at the foot of the page it starts on. A row
// is as tall as its tallest cell, so one cell carries the fill (one layout pass, not one a cell).
void PushToNextPage(QTextTable* table, int row, const RowExtent& extent, const PageGeometry& geometry) {
  const QRectF text = geometry.TextRect(geometry.PageAt(extent.top));
  const double fill = text.bottom() - kAboveFoot - extent.top;
  if (fill <= 0) return;
  const QTextTableCell cell = table->cellAt(row - 1, 0);
  SetPageFill(table, cell, PageFillOf(cell.format()) + fill);
}

void KeepRowsOf(QTextTable* table, const PageGeometry& geometry, QAbstractTextDocumentLayout* layout) {
  const double pageText = geometry.TextRect(0).height();
  // A first body row that cannot stay makes Qt move the header rows along with it.
  const int firstMovable = std::max(1, table->format().headerRowCount() + 1);
  for (int r = firstMovable; r < table->rows(); ++r) {
    const RowExtent extent = ExtentOf(table, r, layout);
    if (extent.bottom <= extent.top || extent.bottom - extent.top > pageText) continue;
    const int page = geometry.PageAt(extent.top);
    if (page == geometry.PageAt(extent.bottom - 0.5) && extent.bottom <= geometry.TextRect(page).bottom() + 0.5)
      continue;
    PushToNextPage(table, r, extent, geometry);
  }
}

}  // namespace

double PageFillOf(const QTextFormat& cellFormat) {
  return cellFormat.hasProperty(RichProperty::PageFill) ? cellFormat.doubleProperty(RichProperty::PageFill) : 0;
}

void KeepTableRowsWhole(QTextDocument* document, const PageGeometry& geometry) {
  std::vector<QTextTable*> tables;
  CollectMarkedTables(document->rootFrame(), &tables);
  if (tables.empty()) return;
  const bool modified = document->isModified();
  // With nothing to undo the adjustments need no undo steps of their own.
  const bool undo = document->isUndoRedoEnabled();
  if (undo && !document->isUndoAvailable() && !document->isRedoAvailable()) document->setUndoRedoEnabled(false);
  for (QTextTable* table : tables) ClearPageFills(table);
  if (!geometry.endless && geometry.Stride() > 0) {
    QAbstractTextDocumentLayout* layout = document->documentLayout();
    for (QTextTable* table : tables) KeepRowsOf(table, geometry, layout);
  }
  document->setUndoRedoEnabled(undo);
  document->setModified(modified);
}

void DrawTableFootRules(QPainter* painter, QTextDocument* document, const PageGeometry& geometry, int page) {
  if (geometry.endless) return;
  std::vector<QTextTable*> tables;
  CollectMarkedTables(document->rootFrame(), &tables);
  const double foot = geometry.TextRect(page).bottom();
  for (QTextTable* table : tables) {
    const QRectF frame = document->documentLayout()->frameBoundingRect(table);
    if (frame.top() >= foot || frame.bottom() <= foot) continue;
    const QTextTableFormat format = table->format();
    const double width = std::max(1, format.intProperty(RichProperty::LookCellBorderWidth));
    QColor color = format.colorProperty(RichProperty::LookCellBorderColor);
    if (!color.isValid()) color = Qt::black;
    painter->save();
    painter->setPen(QPen(color, width, Qt::SolidLine, Qt::FlatCap));
    painter->drawLine(QPointF(frame.left(), foot - width / 2), QPointF(frame.right(), foot - width / 2));
    painter->restore();
  }
}
