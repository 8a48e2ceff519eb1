// Tables of the document layer: adding a table with its look, writing and reading its cells.
//
// Qt cannot draw 3-D (raised/lowered) borders in two colours, and without cell spacing a 3-D
// border pair is two 1-pixel lines side by side, one light and one dark, of which only one shows
// against the table's background. So with no cell spacing every line between two cells is drawn
// once, in the colour of the line that would show, by the cell below or right of it; the cells of
// the last row and column draw the table's bottom and right lines as well. Qt's collapsed border
// model would draw the same picture, but it works every edge out from all the cells around it on
// every layout and paint: a million instructions a cell for a 3,000-cell report table. The table
// commands that change lines or cells turn such a table into the collapsed model first (see
// TableOperations.cpp). The look as written is kept on the table format (RichProperty::Look*)
// for exporters and for Look().
#include <QTextCursor>
#include <QTextFrame>
#include <stdexcept>
#include <string>

#include "RichDocumentPrivate.h"
#include "RichTable.h"

using namespace richdetail;

TableLook TableLook::Report() { return TableLook{}; }

namespace {

enum class Side { Top, Left, Bottom, Right };

// The colour a border of this kind has on this side.
QColor SideColor(BorderKind kind, Side side, const QColor& dark, const QColor& light) {
  const bool topLeft = side == Side::Top || side == Side::Left;
  switch (kind) {
    case BorderKind::Raised: return topLeft ? light : dark;
    case BorderKind::Lowered: return topLeft ? dark : light;
    case BorderKind::Flat: return dark;
    case BorderKind::None: break;
  }
  return QColor();
}

Side Opposite(Side side) {
  switch (side) {
    case Side::Top: return Side::Bottom;
    case Side::Bottom: return Side::Top;
    case Side::Left: return Side::Right;
    case Side::Right: break;
  }
  return Side::Left;
}

// Of two lines drawn side by side, the one that stands out against the background.
QColor VisibleOf(const QColor& a, const QColor& b, const QColor& background) {
  if (!a.isValid()) return b;
  if (!b.isValid()) return a;
  const int bg = background.isValid() ? background.lightness() : 255;
  return std::abs(a.lightness() - bg) >= std::abs(b.lightness() - bg) ? a : b;
}

struct Edge {
  qreal width = 0;
  QColor color;
};

// The line on `side` of cell (row, column) as it shows between the cell and its neighbour.
Edge CellEdge(const TableLook& look, int row, int column, int rows, int columns, Side side) {
  const bool cellBorder = look.cellBorderStyle != BorderKind::None && look.cellBorderWidth > 0;
  const QColor own = cellBorder ? SideColor(look.cellBorderStyle, side, look.cellBorderColor,
                                            look.cellBorderLightColor)
                                : QColor();
  const bool outer = (side == Side::Top && row == 0) || (side == Side::Left && column == 0) ||
                     (side == Side::Bottom && row == rows - 1) ||
                     (side == Side::Right && column == columns - 1);
  Edge edge;
  if (outer) {
    const bool tableBorder = look.borderStyle != BorderKind::None && look.borderWidth > 0;
    const QColor frame = tableBorder ? SideColor(look.borderStyle, side, look.borderColor,
                                                 look.borderLightColor)
                                     : QColor();
    edge.color = VisibleOf(frame, own, look.color);
    edge.width = std::max(tableBorder ? look.borderWidth : 0, cellBorder ? look.cellBorderWidth : 0);
  } else if (cellBorder) {
    // The neighbour's facing line lies next to this one.
    const QColor facing = SideColor(look.cellBorderStyle, Opposite(side), look.cellBorderColor,
                                    look.cellBorderLightColor);
    edge.color = VisibleOf(own, facing, look.color);
    edge.width = look.cellBorderWidth;
  }
  if (!edge.color.isValid()) edge.width = 0;
  return edge;
}

QTextFrameFormat::BorderStyle QtStyle(BorderKind kind) {
  switch (kind) {
    case BorderKind::None: return QTextFrameFormat::BorderStyle_None;
    case BorderKind::Flat: return QTextFrameFormat::BorderStyle_Solid;
    case BorderKind::Raised: return QTextFrameFormat::BorderStyle_Outset;
    case BorderKind::Lowered: return QTextFrameFormat::BorderStyle_Inset;
  }
  return QTextFrameFormat::BorderStyle_Solid;
}

// Without spacing, each line is drawn by one of the two cells it lies between.
bool SharedLines(const TableLook& look) { return look.cellSpacing == 0; }

QVector<QTextLength> ColumnConstraints(const std::vector<QTextLength>& widths, int columns) {
  QVector<QTextLength> result;
  if (widths.empty()) return result;
  for (int c = 0; c < columns; ++c)
    result.push_back(c < static_cast<int>(widths.size()) ? widths[static_cast<size_t>(c)]
                                                         : QTextLength());
  return result;
}

QTextTableFormat TableFormatFor(const TableLook& look, int columns) {
  QTextTableFormat format;
  if (look.color.isValid()) format.setBackground(look.color);
  format.setMargin(0);
  format.setCellPadding(look.cellPadding);
  format.setCellSpacing(look.cellSpacing);
  format.setPadding(look.borderSpacing);
  format.setAlignment(Qt::AlignLeft);
  if (SharedLines(look)) {
    // Every line is drawn by the cells (see the top of this file).
    format.setBorderCollapse(false);
    format.setBorder(0);
  } else {
    format.setBorderCollapse(false);
    format.setBorder(look.borderStyle == BorderKind::None ? 0 : look.borderWidth);
    format.setBorderStyle(QtStyle(look.borderStyle));
    format.setBorderBrush(look.borderColor);
  }
  if (look.width.type() != QTextLength::VariableLength) format.setWidth(look.width);
  format.setColumnWidthConstraints(ColumnConstraints(look.columnWidths, columns));

  format.setProperty(RichProperty::LookBorderKind, static_cast<int>(look.borderStyle));
  format.setProperty(RichProperty::LookBorderWidth, look.borderWidth);
  format.setProperty(RichProperty::LookBorderColor, look.borderColor);
  format.setProperty(RichProperty::LookBorderLight, look.borderLightColor);
  format.setProperty(RichProperty::LookCellBorderKind, static_cast<int>(look.cellBorderStyle));
  format.setProperty(RichProperty::LookCellBorderWidth, look.cellBorderWidth);
  format.setProperty(RichProperty::LookCellBorderColor, look.cellBorderColor);
  format.setProperty(RichProperty::LookCellBorderLight, look.cellBorderLightColor);
  format.setProperty(RichProperty::LookBorderSpacing, look.borderSpacing);
  format.setHeaderRowCount(std::max(0, look.headerRows));
  if (look.keepRowsWhole) format.setProperty(RichProperty::KeepRowsWhole, true);
  return format;
}

void SetCellBorders(QTextTableCellFormat& format, const TableLook& look, int row, int column,
                    int rows, int columns) {
  if (!SharedLines(look)) return;
  const Edge top = CellEdge(look, row, column, rows, columns, Side::Top);
  const Edge left = CellEdge(look, row, column, rows, columns, Side::Left);
  // The line below and the line to the right belong to the next cell, if there is one.
  const Edge bottom = row == rows - 1 ? CellEdge(look, row, column, rows, columns, Side::Bottom) : Edge{};
  const Edge right = column == columns - 1 ? CellEdge(look, row, column, rows, columns, Side::Right) : Edge{};
  const auto solid = QTextFrameFormat::BorderStyle_Solid;
  const auto none = QTextFrameFormat::BorderStyle_None;
  format.setTopBorder(top.width);
  format.setTopBorderBrush(top.color);
  format.setTopBorderStyle(top.width > 0 ? solid : none);
  format.setLeftBorder(left.width);
  format.setLeftBorderBrush(left.color);
  format.setLeftBorderStyle(left.width > 0 ? solid : none);
  format.setBottomBorder(bottom.width);
  format.setBottomBorderBrush(bottom.color);
  format.setBottomBorderStyle(bottom.width > 0 ? solid : none);
  format.setRightBorder(right.width);
  format.setRightBorderBrush(right.color);
  format.setRightBorderStyle(right.width > 0 ? solid : none);
}


}  // namespace

void richdetail::CheckCell(const QTextTable* table, int row, int column) {
  if (!table) throw std::logic_error("the table is no longer in the document");
  if (row < 0 || row >= table->rows() || column < 0 || column >= table->columns())
    throw std::out_of_range("no table cell " + std::to_string(row) + ", " + std::to_string(column));
}


QTextTable* InsertTableWithLook(QTextCursor* cursor, int rows, int columns, const TableLook& look,
                                const StyleSheet& styles) {
  QTextTable* table = cursor->insertTable(rows, columns, TableFormatFor(look, columns));
  const QTextBlockFormat cellBlock = StyledBlockFormat(styles, 0);
  const QTextCharFormat cellChar = StyledCharFormat(styles, 0);
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      QTextTableCell cell = table->cellAt(r, c);
      // A cell's format is also the char format of its first block, so the look of text
      // style 0 (for the empty first paragraph) goes into the same format as the borders.
      QTextTableCellFormat cellFormat = cell.format().toTableCellFormat();
      cellFormat.merge(cellChar);
      SetCellBorders(cellFormat, look, r, c, rows, columns);
      // Qt leaves the table's own background out in the collapsed border model, which the table
      // commands may turn the table into.
      if (look.color.isValid()) cellFormat.setBackground(look.color);
      cell.setFormat(cellFormat);
      cell.firstCursorPosition().setBlockFormat(cellBlock);
    }
  }
  return table;
}

RichTable::RichTable(QTextTable* table, const StyleSheet* styles) : table_(table), styles_(styles) {}

int RichTable::Rows() const { return table_ ? table_->rows() : 0; }
int RichTable::Columns() const { return table_ ? table_->columns() : 0; }


void RichTable::SetCellColor(int row, int column, const QColor& color) {
  CheckCell(table_, row, column);
  QTextTableCell cell = table_->cellAt(row, column);
  QTextTableCellFormat format = cell.format().toTableCellFormat();
  const QTextTableFormat tableFormat = table_->format();
  if (color.isValid())
    format.setBackground(color);
  else if (tableFormat.hasProperty(QTextFormat::BackgroundBrush))
    format.setBackground(tableFormat.background());  // back to the table's colour
  else
    format.clearBackground();
  cell.setFormat(format);
}

QColor RichTable::CellColor(int row, int column) const {
  CheckCell(table_, row, column);
  const QTextCharFormat format = table_->cellAt(row, column).format();
  return format.hasProperty(QTextFormat::BackgroundBrush) ? format.background().color() : QColor();
}

void RichTable::SetColumnWidths(const std::vector<QTextLength>& widths) {
  if (!table_) throw std::logic_error("the table is no longer in the document");
  QTextTableFormat format = table_->format();
  format.setColumnWidthConstraints(ColumnConstraints(widths, table_->columns()));
  table_->setFormat(format);
}

namespace {

// Calls `change` with a cursor over the whole of every cell's text, from row `firstRow` on.
template <class Change>
void ForEachCellText(QTextTable* table, int firstRow, Change&& change) {
  if (!table) throw std::logic_error("the table is no longer in the document");
  QTextCursor cursor(table->document());
  cursor.beginEditBlock();
  for (int r = std::max(0, firstRow); r < table->rows(); ++r)
    for (int c = 0; c < table->columns(); ++c) {
      const QTextTableCell cell = table->cellAt(r, c);
      if (cell.row() != r || cell.column() != c) continue;
      cursor.setPosition(cell.firstPosition());
      cursor.setPosition(cell.lastPosition(), QTextCursor::KeepAnchor);
      change(cursor);
    }
  cursor.endEditBlock();
}

}  // namespace

void RichTable::KeepCellLinesWhole(int firstRow) {
  QTextBlockFormat whole;
  whole.setNonBreakableLines(true);
  ForEachCellText(table_, firstRow, [&](QTextCursor& cursor) { cursor.mergeBlockFormat(whole); });
}

void RichTable::SetCellPointSize(double points) {
  QTextCharFormat size;
  size.setFontPointSize(points);
  ForEachCellText(table_, 0, [&](QTextCursor& cursor) {
    cursor.mergeCharFormat(size);
    cursor.mergeBlockCharFormat(size);  // empty paragraphs keep their line height small too
  });
}

TableLook RichTable::Look() const {
  if (!table_) throw std::logic_error("the table is no longer in the document");
  const QTextTableFormat f = table_->format();
  TableLook look;
  look.color = f.hasProperty(QTextFormat::BackgroundBrush) ? f.background().color() : QColor();
  look.borderStyle = static_cast<BorderKind>(f.intProperty(RichProperty::LookBorderKind));
  look.borderWidth = f.intProperty(RichProperty::LookBorderWidth);
  look.borderColor = f.colorProperty(RichProperty::LookBorderColor);
  look.borderLightColor = f.colorProperty(RichProperty::LookBorderLight);
  look.cellBorderStyle = static_cast<BorderKind>(f.intProperty(RichProperty::LookCellBorderKind));
  look.cellBorderWidth = f.intProperty(RichProperty::LookCellBorderWidth);
  look.cellBorderColor = f.colorProperty(RichProperty::LookCellBorderColor);
  look.cellBorderLightColor = f.colorProperty(RichProperty::LookCellBorderLight);
  look.cellPadding = static_cast<int>(f.cellPadding());
  look.cellSpacing = static_cast<int>(f.cellSpacing());
  look.borderSpacing = f.intProperty(RichProperty::LookBorderSpacing);
  const QVector<QTextLength> widths = f.columnWidthConstraints();
  look.columnWidths.assign(widths.begin(), widths.end());
  look.width = f.width();
  look.headerRows = f.headerRowCount();
  look.keepRowsWhole = f.boolProperty(RichProperty::KeepRowsWhole);
  return look;
}
