// The paged editor's table commands: inserting and deleting tables, rows and columns, selecting
// parts of a table, merging and splitting cells, cell borders and the vertical alignment of the
// cells' contents.
#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextTable>
#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "EditorOperations.h"
#include "PageEngine.h"
#include "PagedEditor.h"
#include "RichFormats.h"

namespace {

// A rectangle of cells of one table: the selected cells, or the caret's cell.
struct CellRange {
  // Rows and columns are counts, so the last row and column are inclusive. For example, row 2 with
  // 3 rows ends at row 4.
  QTextTable* table = nullptr;
  int row = 0, column = 0, rows = 0, columns = 0;
  int LastRow() const { return row + rows - 1; }
  int LastColumn() const { return column + columns - 1; }
};

// Grows `range` until no merged cell sticks out of it; true when it had to grow.
bool CoverMergedCells(CellRange* range) {
  // After every growth the scan starts again, because the larger range can take in new merged
  // cells. It ends because the range only grows and is bounded by the table.
  bool grown = false;
  for (bool changed = true; changed;) {
    changed = false;
    for (int r = range->row; r <= range->LastRow() && !changed; ++r)
      for (int c = range->column; c <= range->LastColumn() && !changed; ++c) {
        // For example, range rows 0..0, columns 0..1, where cell (0,1) spans rows 0..1: bottom
        // becomes 1 and the range grows to two rows.
        const QTextTableCell cell = range->table->cellAt(r, c);
        const int top = std::min(range->row, cell.row());
        const int left = std::min(range->column, cell.column());
        const int bottom = std::max(range->LastRow(), cell.row() + cell.rowSpan() - 1);
        const int right = std::max(range->LastColumn(), cell.column() + cell.columnSpan() - 1);
        if (top == range->row && left == range->column && bottom == range->LastRow() &&
            right == range->LastColumn())
          continue;
        *range = {range->table, top, left, bottom - top + 1, right - left + 1};
        changed = grown = true;
      }
  }
  return grown;
}

CellRange RangeAt(const QTextCursor& cursor) {
  CellRange range;
  range.table = cursor.currentTable();
  if (!range.table) return range;
  // Without a cell selection Qt reports no rows or columns, and the range falls back to the
  // caret's cell as 1×1, even when that cell is merged; callers that need the whole merged cell
  // call CoverMergedCells.
  cursor.selectedTableCells(&range.row, &range.rows, &range.column, &range.columns);
  if (range.rows <= 0 || range.columns <= 0) {
    const QTextTableCell cell = range.table->cellAt(cursor);
    range.row = cell.row();
    range.column = cell.column();
    range.rows = range.columns = 1;
  }
  return range;
}

// Calls `change(cell)` once for every cell that has a part inside `range`.
template <class Change>
void ForEachCell(const CellRange& range, Change&& change) {
  // A merged cell is reached from every grid position it covers; keying on its top-left corner
  // passes it to `change` only once.
  std::set<std::pair<int, int>> done;
  for (int r = range.row; r <= range.LastRow(); ++r)
    for (int c = range.column; c <= range.LastColumn(); ++c) {
      QTextTableCell cell = range.table->cellAt(r, c);
      if (cell.isValid() && done.insert({cell.row(), cell.column()}).second) change(cell);
    }
}

// The message returned when the caret is not in a table.
QString NoTable() { return QStringLiteral("Поставьте курсор в ячейку таблицы."); }

QString CellLimit() {
  return QStringLiteral("В таблице может быть не больше %1 столбцов и %2 ячеек.")
      .arg(EditorOperations::kMaxTableColumns)
      .arg(EditorOperations::kMaxTableCells);
}

// The product is computed in long long so that huge row and column counts cannot overflow int
// before the comparison.
bool WithinLimits(int rows, int columns) {
  return rows >= 1 && columns >= 1 && columns <= EditorOperations::kMaxTableColumns &&
         static_cast<long long>(rows) * columns <= EditorOperations::kMaxTableCells;
}

// The format a new cell next to `source` takes: its borders, background and alignment, one row
// and one column wide.
QTextCharFormat NewCellFormat(const QTextTableCell& source) {
  // The copy keeps everything of the source cell, borders, background and vertical alignment
  // included; only the spans are reset, so the new cell covers one grid position.
  QTextCharFormat format = source.format();
  format.setTableCellRowSpan(1);
  format.setTableCellColumnSpan(1);
  return format;
}

// Gives the cells Qt just added (rows or columns from `first`, `count` of them) the look of
// their neighbours at `sourceOffset` rows or columns away.
void CopyLookToNewCells(QTextTable* table, bool rows, int first, int count, int sourceOffset) {
  // `across` is the other dimension: the columns when rows were added, the rows when columns were
  // added.
  const int across = rows ? table->columns() : table->rows();
  for (int i = first; i < first + count; ++i)
    for (int j = 0; j < across; ++j) {
      QTextTableCell cell = rows ? table->cellAt(i, j) : table->cellAt(j, i);
      // A cell whose start is not on the new line is a merged cell that Qt stretched over it; it
      // keeps its own format.
      if ((rows ? cell.row() : cell.column()) != i) continue;  // a merged cell Qt widened
      // The source line is the same for every new line, `first + sourceOffset`, so all new lines
      // copy one line. The first paragraph's block format is copied too.
      const int from = first + sourceOffset;
      const QTextTableCell source = rows ? table->cellAt(from, j) : table->cellAt(j, from);
      cell.setFormat(NewCellFormat(source));
      cell.firstCursorPosition().setBlockFormat(source.firstCursorPosition().blockFormat());
    }
}

// Percentages of the columns scaled so that they add up to `total` again (Qt copies the width
// of a neighbour into every column it adds).
void KeepPercentTotal(QTextTable* table, double total) {
  // Only tables whose columns all have percentages are rescaled. For example, three columns of 50
  // with a total of 100 become three of about 33.33.
  QTextTableFormat format = table->format();
  QList<QTextLength> widths = format.columnWidthConstraints();
  double sum = 0;
  for (const QTextLength& width : widths) {
    if (width.type() != QTextLength::PercentageLength) return;
    sum += width.rawValue();
  }
  // Nothing changes when the widths already add up to `total`, within 0.01, or when there is
  // nothing to scale.
  if (widths.isEmpty() || sum <= 0 || std::abs(sum - total) < 0.01) return;
  for (QTextLength& width : widths)
    width = QTextLength(QTextLength::PercentageLength, width.rawValue() * total / sum);
  format.setColumnWidthConstraints(widths);
  table->setFormat(format);
}

// Columns without a percentage add nothing to the sum.
double PercentTotal(const QTextTable* table) {
  double sum = 0;
  for (const QTextLength& width : table->format().columnWidthConstraints())
    if (width.type() == QTextLength::PercentageLength) sum += width.rawValue();
  return sum;
}

// The percentages of every column but `kept` scaled so that all add up to `total`; nothing when
// any column has no percentage.
void SpreadOverOtherColumns(QTextTable* table, int kept, double total) {
  // For example, widths 60, 30 and 50 with `kept` = 0 and a total of 100: the rest is 40 and the
  // others add up to 80, so columns 1 and 2 become 15 and 25.
  QTextTableFormat format = table->format();
  QList<QTextLength> widths = format.columnWidthConstraints();
  double others = 0;
  for (int c = 0; c < widths.size(); ++c) {
    if (widths[c].type() != QTextLength::PercentageLength) return;
    if (c != kept) others += widths[c].rawValue();
  }
  // value() gives an empty length (raw value 0) when `kept` is out of range, so the whole total is
  // spread over the other columns.
  const double rest = total - widths.value(kept).rawValue();
  if (others <= 0 || rest <= 0) return;
  for (int c = 0; c < widths.size(); ++c)
    if (c != kept) widths[c] = QTextLength(QTextLength::PercentageLength, widths[c].rawValue() * rest / others);
  format.setColumnWidthConstraints(widths);
  table->setFormat(format);
}

QTextFrameFormat::BorderStyle SideStyle(const QTextCharFormat& format, EditorOperations::CellSide side) {
  // The tables are indexed by the CellSide value, so they and the enum must keep the order left,
  // top, right, bottom.
  static const int kStyle[] = {QTextFormat::TableCellLeftBorderStyle, QTextFormat::TableCellTopBorderStyle,
                               QTextFormat::TableCellRightBorderStyle, QTextFormat::TableCellBottomBorderStyle};
  return QTextFrameFormat::BorderStyle(format.intProperty(kStyle[int(side)]));
}

double SideWidth(const QTextCharFormat& format, EditorOperations::CellSide side) {
  static const int kWidth[] = {QTextFormat::TableCellLeftBorder, QTextFormat::TableCellTopBorder,
                               QTextFormat::TableCellRightBorder, QTextFormat::TableCellBottomBorder};
  // A side whose style is none counts as zero width whatever width it stores.
  return SideStyle(format, side) == QTextFrameFormat::BorderStyle_None ? 0 : format.doubleProperty(kWidth[int(side)]);
}

QColor SideColor(const QTextCharFormat& format, EditorOperations::CellSide side) {
  static const int kBrush[] = {QTextFormat::TableCellLeftBorderBrush, QTextFormat::TableCellTopBorderBrush,
                               QTextFormat::TableCellRightBorderBrush, QTextFormat::TableCellBottomBorderBrush};
  return format.brushProperty(kBrush[int(side)]).color();
}

void SetSide(QTextTableCellFormat* format, EditorOperations::CellSide side, double width, const QColor& color) {
  // A width of 0 hides the line by setting its style to none; any positive width draws a solid
  // line.
  const auto style = width > 0 ? QTextFrameFormat::BorderStyle_Solid : QTextFrameFormat::BorderStyle_None;
  switch (side) {
    case EditorOperations::CellSide::Left:
      format->setLeftBorder(width), format->setLeftBorderStyle(style), format->setLeftBorderBrush(color);
      break;
    case EditorOperations::CellSide::Top:
      format->setTopBorder(width), format->setTopBorderStyle(style), format->setTopBorderBrush(color);
      break;
    case EditorOperations::CellSide::Right:
      format->setRightBorder(width), format->setRightBorderStyle(style), format->setRightBorderBrush(color);
      break;
    case EditorOperations::CellSide::Bottom:
      format->setBottomBorder(width), format->setBottomBorderStyle(style), format->setBottomBorderBrush(color);
      break;
  }
}

// Relies on the left, top, right, bottom order: left (0) faces right (2) and top (1) faces bottom
// (3).
EditorOperations::CellSide Facing(EditorOperations::CellSide side) {
  return EditorOperations::CellSide((int(side) + 2) % 4);
}

// The cells across `side` of `cell`, none at the table's edge.
std::vector<QTextTableCell> Neighbours(QTextTable* table, const QTextTableCell& cell, EditorOperations::CellSide side) {
  std::vector<QTextTableCell> result;
  const bool vertical = side == EditorOperations::CellSide::Left || side == EditorOperations::CellSide::Right;
  // The grid line just beyond the side: for the right side of a cell at column 2 spanning 2
  // columns, column 4.
  const int line = side == EditorOperations::CellSide::Left    ? cell.column() - 1
                   : side == EditorOperations::CellSide::Right ? cell.column() + cell.columnSpan()
                   : side == EditorOperations::CellSide::Top   ? cell.row() - 1
                                                               : cell.row() + cell.rowSpan();
  // Beyond the table's edge there is no neighbour.
  if (line < 0 || line >= (vertical ? table->columns() : table->rows())) return result;
  const int from = vertical ? cell.row() : cell.column();
  const int to = from + (vertical ? cell.rowSpan() : cell.columnSpan());
  for (int i = from; i < to; ++i) {
    const QTextTableCell next = vertical ? table->cellAt(i, line) : table->cellAt(line, i);
    // A merged neighbour covers consecutive grid positions along the side, so comparing with the
    // last one added keeps it once.
    if (result.empty() || result.back() != next) result.push_back(next);
  }
  return result;
}

void ShowSide(QTextTable* table, QTextTableCell cell, EditorOperations::CellSide side, bool shown) {
  // A shown line is 1 unit wide and black; a hidden one has width 0.
  const double width = shown ? 1 : 0;
  const QColor color = Qt::black;
  QTextTableCellFormat format = cell.format().toTableCellFormat();
  SetSide(&format, side, width, color);
  cell.setFormat(format);
  // The neighbour's facing side is the same line in the collapsed border model.
  for (QTextTableCell next : Neighbours(table, cell, side)) {
    QTextTableCellFormat facing = next.format().toTableCellFormat();
    SetSide(&facing, Facing(side), width, color);
    next.setFormat(facing);
  }
}

// A table written with a look and no cell spacing has each line between two cells on one of them
// only (see RichTable.cpp). The commands below work in Qt's collapsed border model, where both
// cells carry a shared line: they turn such a table into it first, within their undo step. The
// lines stay as they were.
void CollapseBorders(QTextTable* table) {
  // Tables already collapsed, tables with cell spacing and tables not written with a look are left
  // alone.
  QTextTableFormat format = table->format();
  if (format.borderCollapse() || format.cellSpacing() > 0 ||
      !format.hasProperty(RichProperty::LookCellBorderKind))
    return;
  for (int r = 0; r < table->rows(); ++r)
    for (int c = 0; c < table->columns(); ++c) {
      QTextTableCell cell = table->cellAt(r, c);
      // Merged cells are handled only from their top-left position.
      if (cell.row() != r || cell.column() != c) continue;
      QTextTableCellFormat own = cell.format().toTableCellFormat();
      bool changed = false;
      for (EditorOperations::CellSide side : {EditorOperations::CellSide::Left, EditorOperations::CellSide::Top,
                                              EditorOperations::CellSide::Right, EditorOperations::CellSide::Bottom}) {
        // A side the cell already draws stays; otherwise it takes the first line a neighbour draws
        // on its facing side. Lines are only added here, never removed.
        if (SideWidth(own, side) > 0) continue;
        for (const QTextTableCell& next : Neighbours(table, cell, side)) {
          const QTextCharFormat facing = next.format();
          if (SideWidth(facing, Facing(side)) <= 0) continue;
          SetSide(&own, side, SideWidth(facing, Facing(side)), SideColor(facing, Facing(side)));
          changed = true;
          break;
        }
      }
      if (changed) cell.setFormat(own);
    }
  // The table is marked collapsed even when no cell had to change.
  format.setBorderCollapse(true);
  table->setFormat(format);
}

// Opens the undo step of a command that changes the lines or cells of `table`, in the collapsed
// border model those commands work in.
void BeginLineEdit(QTextCursor* cursor, QTextTable* table) {
  // The edit block opens before the conversion, so undoing the command also undoes the conversion;
  // every caller must close it with endEditBlock.
  cursor->beginEditBlock();
  CollapseBorders(table);
}

// Qt lays out again only the cells whose format changed, but a collapsed border is shared with
// the neighbours: the whole table is laid out again.
void Relayout(QTextTable* table) {
  // From the table frame's start character before firstPosition through the end character after
  // lastPosition, so the whole table frame is laid out again.
  table->document()->markContentsDirty(table->firstPosition() - 1,
                                       table->lastPosition() - table->firstPosition() + 2);
}

// Adds `extra` columns right of the cells of `area` and widens every cell outside the area's
// rows that ends where the area does, so that only the area gains cells.
void WidenArea(QTextTable* table, const CellRange& area, int extra) {
  // For example, an area at column 1, one column wide, with 2 extra columns: `at` is 2 and two
  // columns go in at 2. In every row outside the area, the cell ending at column 1 is widened by
  // 2. Cells already spanning past column 1 were stretched by Qt itself.
  const int at = area.column + area.columns;
  // The total is read before the insertion, since Qt gives each new column a neighbour's width.
  const double percent = PercentTotal(table);
  table->insertColumns(at, extra);
  CopyLookToNewCells(table, false, at, extra, -1);
  for (int r = 0; r < table->rows(); ++r) {
    if (r >= area.row && r <= area.LastRow()) continue;
    const QTextTableCell cell = table->cellAt(r, at - 1);
    // Skips positions covered by a cell merged from a row above, and cells that reach past the
    // area's right edge.
    if (cell.row() != r || cell.column() + cell.columnSpan() > at) continue;
    table->mergeCells(cell.row(), cell.column(), cell.rowSpan(), cell.columnSpan() + extra);
  }
  KeepPercentTotal(table, percent);
}

// The same for `extra` rows below the area.
void DeepenArea(QTextTable* table, const CellRange& area, int extra) {
  // Rows have no width constraints, so no percentages need keeping here.
  const int at = area.row + area.rows;
  table->insertRows(at, extra);
  CopyLookToNewCells(table, true, at, extra, -1);
  for (int c = 0; c < table->columns(); ++c) {
    if (c >= area.column && c <= area.LastColumn()) continue;
    const QTextTableCell cell = table->cellAt(at - 1, c);
    if (cell.column() != c || cell.row() + cell.rowSpan() > at) continue;
    table->mergeCells(cell.row(), cell.column(), cell.rowSpan() + extra, cell.columnSpan());
  }
}

// Start of part `index` of `count` equal parts of `length` lines from `first`.
int PartStart(int first, int length, int count, int index) { return first + index * length / count; }

}  // namespace

// Null when the caret is outside a table.
QTextTable* EditorOperations::CaretTable() const { return TextCursor().currentTable(); }

namespace {

// Qt leaves the empty rest of the paragraph a table was inserted at the end of after the table;
// the paragraph that follows it takes its place.
void DropEmptyBlockAfter(QTextTable* table) {
  // `rest` is the block right after the table. A length of 1 means it holds only its paragraph
  // separator.
  QTextDocument* document = table->document();
  const QTextBlock rest = document->findBlock(table->lastPosition() + 1);
  const QTextBlock next = rest.next();
  if (rest.length() != 1 || !next.isValid()) return;
  QTextCursor cursor(rest);
  // The empty block first takes the next paragraph's formats, then deleting its separator joins
  // the next paragraph into it, so the next paragraph stands right after the table with its own
  // look.
  cursor.setBlockFormat(next.blockFormat());
  cursor.setBlockCharFormat(next.charFormat());
  cursor.deleteChar();
}

}  // namespace

QString EditorOperations::InsertTable(int rows, int columns, const TableLook& look) {
  // Read-only gives an empty result, the same as success, without a message.
  if (editor_.IsReadOnly()) return {};
  // The message returned for fewer than one row or column.
  if (rows < 1 || columns < 1)
    return QStringLiteral("В таблице должны быть хотя бы одна строка и один столбец.");
  if (!WithinLimits(rows, columns)) return CellLimit();
  QTextCursor cursor = TextCursor();
  cursor.beginEditBlock();
  // A selection outside a table is replaced by the table; inside a table it is kept, and in both
  // cases only the caret remains.
  if (cursor.hasSelection() && !cursor.currentTable()) cursor.removeSelectedText();
  cursor.clearSelection();
  // At the end of a paragraph the table goes below it, right above the next paragraph.
  const QTextBlock next = cursor.block().next();
  // Only at the end of a non-empty paragraph whose following block lies in the same frame; at a
  // paragraph's start or in an empty paragraph, Qt's placement is kept.
  const bool belowParagraph = cursor.atBlockEnd() && !cursor.atBlockStart() && next.isValid() &&
                              next.position() <= cursor.currentFrame()->lastPosition();
  QTextTable* table = InsertTableWithLook(&cursor, rows, columns, look, editor_.Styles());
  if (belowParagraph) DropEmptyBlockAfter(table);
  cursor.endEditBlock();
  // The caret goes into the first cell of the new table.
  SetTextCursor(table->cellAt(0, 0).firstCursorPosition());
  return {};
}

QString EditorOperations::InsertTableRows(bool below) {
  if (editor_.IsReadOnly()) return {};
  CellRange range = RangeAt(TextCursor());
  if (!range.table) return NoTable();
  CoverMergedCells(&range);
  // The limit is checked against the size after insertion. For example, a table of 10 rows with a
  // range of 2 rows is checked as 12 rows.
  if (!WithinLimits(range.table->rows() + range.rows, range.table->columns())) return CellLimit();
  QTextCursor cursor = TextCursor();
  BeginLineEdit(&cursor, range.table);
  // Above, the new rows take the range's place and push it down.
  const int at = below ? range.row + range.rows : range.row;
  range.table->insertRows(at, range.rows);
  // Both offsets point at the range's first row: below, from = at − rows = range.row; above, from
  // = at + rows, where that row now stands.
  CopyLookToNewCells(range.table, true, at, range.rows, below ? -range.rows : range.rows);
  cursor.endEditBlock();
  // The caret goes to the first new row, in the range's first column.
  SetTextCursor(range.table->cellAt(at, range.column).firstCursorPosition());
  return {};
}

QString EditorOperations::InsertTableColumns(bool right) {
  if (editor_.IsReadOnly()) return {};
  CellRange range = RangeAt(TextCursor());
  if (!range.table) return NoTable();
  CoverMergedCells(&range);
  if (!WithinLimits(range.table->rows(), range.table->columns() + range.columns)) return CellLimit();
  QTextCursor cursor = TextCursor();
  BeginLineEdit(&cursor, range.table);
  // Read before insertColumns, since Qt copies a neighbour's width into each new column.
  const double percent = PercentTotal(range.table);
  const int at = right ? range.column + range.columns : range.column;
  range.table->insertColumns(at, range.columns);
  CopyLookToNewCells(range.table, false, at, range.columns, right ? -range.columns : range.columns);
  KeepPercentTotal(range.table, percent);
  cursor.endEditBlock();
  SetTextCursor(range.table->cellAt(range.row, at).firstCursorPosition());
  return {};
}

void EditorOperations::DeleteTableRows() {
  if (editor_.IsReadOnly()) return;
  CellRange range = RangeAt(TextCursor());
  if (!range.table) return;
  // Deleting every row deletes the whole table.
  if (range.rows >= range.table->rows()) return DeleteTable();
  QTextCursor cursor = TextCursor();
  BeginLineEdit(&cursor, range.table);
  range.table->removeRows(range.row, range.rows);
  cursor.endEditBlock();
  // The caret row is clamped to the rows left. For example, deleting rows 3..4 of 5 leaves 3 rows,
  // so the caret goes to row 2.
  const int row = std::min(range.row, range.table->rows() - 1);
  SetTextCursor(range.table->cellAt(row, range.column).firstCursorPosition());
}

void EditorOperations::DeleteTableColumns() {
  if (editor_.IsReadOnly()) return;
  CellRange range = RangeAt(TextCursor());
  if (!range.table) return;
  // Deleting every column deletes the whole table.
  if (range.columns >= range.table->columns()) return DeleteTable();
  QTextCursor cursor = TextCursor();
  BeginLineEdit(&cursor, range.table);
  const double percent = PercentTotal(range.table);
  range.table->removeColumns(range.column, range.columns);
  KeepPercentTotal(range.table, percent);
  cursor.endEditBlock();
  const int column = std::min(range.column, range.table->columns() - 1);
  SetTextCursor(range.table->cellAt(range.row, column).firstCursorPosition());
}

void EditorOperations::DeleteTable() {
  if (editor_.IsReadOnly()) return;
  QTextTable* table = CaretTable();
  if (!table) return;
  QTextCursor cursor(document_);
  // From the table frame's start character to its end character, so removeSelectedText takes the
  // whole table out, not just its cells' text.
  cursor.setPosition(table->firstPosition() - 1);
  cursor.setPosition(table->lastPosition() + 1, QTextCursor::KeepAnchor);
  cursor.removeSelectedText();
  SetTextCursor(cursor);
}

void EditorOperations::SelectTablePart(TablePart part) {
  CellRange range = RangeAt(TextCursor());
  if (!range.table) return;
  // Table and Rows widen the range to every column; Table and Columns widen it to every row.
  if (part == TablePart::Table || part == TablePart::Rows) range.column = 0, range.columns = range.table->columns();
  if (part == TablePart::Table || part == TablePart::Columns) range.row = 0, range.rows = range.table->rows();
  // Cell takes only the caret's cell and ignores any selection.
  if (part == TablePart::Cell) {
    const QTextTableCell cell = range.table->cellAt(TextCursor());
    range = {range.table, cell.row(), cell.column(), 1, 1};
  }
  if (part == TablePart::Columns) {
    // A merged cell above or below the columns (a heading across the table) is left out: taking
    // it in would select the whole table.
    const auto sticksOut = [&range](int row) {
      const QTextTableCell cell = range.table->cellAt(row, range.column);
      const QTextTableCell last = range.table->cellAt(row, range.LastColumn());
      return cell.column() < range.column || last.column() + last.columnSpan() - 1 > range.LastColumn();
    };
    CellRange inner = range;
    while (inner.rows > 0 && sticksOut(inner.row)) ++inner.row, --inner.rows;
    while (inner.rows > 0 && sticksOut(inner.LastRow())) --inner.rows;
    if (inner.rows > 0) range = inner;
  }
  CoverMergedCells(&range);
  QTextCursor cursor(document_);
  const QTextTableCell first = range.table->cellAt(range.row, range.column);
  const QTextTableCell last = range.table->cellAt(range.LastRow(), range.LastColumn());
  // Different first and last cells make a selection from the start of the first to the end of the
  // last, which Qt treats as a rectangle of cells.
  if (first == last) {
    // One cell: its text, since Qt selects cells only when the selection crosses one.
    cursor.setPosition(first.firstPosition());
    cursor.setPosition(first.lastPosition(), QTextCursor::KeepAnchor);
  } else {
    cursor.setPosition(first.firstPosition());
    cursor.setPosition(last.lastPosition(), QTextCursor::KeepAnchor);
  }
  SetTextCursor(cursor);
}

void EditorOperations::SetCellContentAlignment(Qt::Alignment vertical) {
  if (editor_.IsReadOnly()) return;
  const CellRange range = RangeAt(TextCursor());
  if (!range.table) return;
  QTextCursor cursor = TextCursor();
  cursor.beginEditBlock();
  ForEachCell(range, [&](QTextTableCell& cell) {
    QTextCharFormat format = cell.format();
    // AlignVCenter is tested first, so a flag set holding several vertical flags picks middle.
    if (vertical & Qt::AlignVCenter)
      format.setVerticalAlignment(QTextCharFormat::AlignMiddle);
    else if (vertical & Qt::AlignBottom)
      format.setVerticalAlignment(QTextCharFormat::AlignBottom);
    else if (vertical & Qt::AlignTop)
      format.setVerticalAlignment(QTextCharFormat::AlignTop);
    else
      format.clearProperty(QTextFormat::TextVerticalAlignment);
    cell.setFormat(format);
  });
  cursor.endEditBlock();
}

Qt::Alignment EditorOperations::CellContentAlignment() const {
  const QTextCursor cursor = TextCursor();
  QTextTable* table = cursor.currentTable();
  if (!table) return {};
  const QTextCharFormat format = table->cellAt(cursor).format();
  // An empty result means no alignment is stored; any stored value other than middle or bottom
  // reads as top.
  if (!format.hasProperty(QTextFormat::TextVerticalAlignment)) return {};
  switch (format.verticalAlignment()) {
    case QTextCharFormat::AlignMiddle: return Qt::AlignVCenter;
    case QTextCharFormat::AlignBottom: return Qt::AlignBottom;
    default: return Qt::AlignTop;
  }
}

void EditorOperations::SetCellSideShown(CellSide side, bool shown) {
  if (editor_.IsReadOnly()) return;
  const CellRange range = RangeAt(TextCursor());
  if (!range.table) return;
  QTextCursor cursor = TextCursor();
  BeginLineEdit(&cursor, range.table);
  // ShowSide also changes each neighbour's facing side, so a line between a selected and an
  // unselected cell changes for both.
  ForEachCell(range, [&](QTextTableCell& cell) { ShowSide(range.table, cell, side, shown); });
  cursor.endEditBlock();
  // The table is laid out again after the edit block closes, since neighbouring cells share each
  // changed line.
  Relayout(range.table);
}

void EditorOperations::SetCellSidesShown(bool shown) {
  if (editor_.IsReadOnly()) return;
  const CellRange range = RangeAt(TextCursor());
  if (!range.table) return;
  QTextCursor cursor = TextCursor();
  BeginLineEdit(&cursor, range.table);
  ForEachCell(range, [&](QTextTableCell& cell) {
    // Each side is set on the cell fetched again by its row and column, together with the
    // neighbours across it.
    for (CellSide side : {CellSide::Left, CellSide::Top, CellSide::Right, CellSide::Bottom})
      ShowSide(range.table, range.table->cellAt(cell.row(), cell.column()), side, shown);
  });
  cursor.endEditBlock();
  Relayout(range.table);
}

bool EditorOperations::CellSideShown(CellSide side) const {
  const QTextCursor cursor = TextCursor();
  QTextTable* table = cursor.currentTable();
  if (!table) return false;
  const QTextTableCell cell = table->cellAt(cursor);
  // A side counts as shown when the cell draws it or any neighbour draws the facing side.
  if (SideWidth(cell.format(), side) > 0) return true;
  for (const QTextTableCell& next : Neighbours(table, cell, side))
    if (SideWidth(next.format(), Facing(side)) > 0) return true;
  return false;
}

QString EditorOperations::MergeTableCells() {
  if (editor_.IsReadOnly()) return {};
  CellRange range = RangeAt(TextCursor());
  if (!range.table) return NoTable();
  // A range that had to grow means a merged cell crossed the selection: the merge is refused with
  // a message, not widened.
  if (CoverMergedCells(&range))
    return QStringLiteral("Выделенные ячейки не образуют прямоугольник: объединённая ячейка "
                          "выходит за выделение. Выделите её целиком.");
  // A single cell, including one merged cell selected whole, has nothing to merge with.
  if (range.rows * range.columns < 2 ||
      range.table->cellAt(range.row, range.column) == range.table->cellAt(range.LastRow(), range.LastColumn()))
    return QStringLiteral("Выделите несколько ячеек, чтобы объединить их.");
  QTextCursor cursor = TextCursor();
  BeginLineEdit(&cursor, range.table);
  range.table->mergeCells(range.row, range.column, range.rows, range.columns);
  cursor.endEditBlock();
  SetTextCursor(range.table->cellAt(range.row, range.column).firstCursorPosition());
  return {};
}

QString EditorOperations::SplitTableCells(int rows, int columns) {
  if (editor_.IsReadOnly()) return {};
  // Both part counts must lie within 1..kMaxSplitParts.
  if (rows < 1 || columns < 1 || rows > kMaxSplitParts || columns > kMaxSplitParts)
    return QStringLiteral("Ячейку можно разбить на 1–%1 строк и 1–%1 столбцов.").arg(kMaxSplitParts);
  CellRange range = RangeAt(TextCursor());
  if (!range.table) return NoTable();
  CoverMergedCells(&range);
  QTextTable* table = range.table;
  const QTextTableCell cell = table->cellAt(range.row, range.column);
  // The range, grown over merged cells, must be exactly one cell.
  if (cell.rowSpan() != range.rows || cell.columnSpan() != range.columns)
    return QStringLiteral("Разбить можно только одну ячейку: выделите одну.");
  // Grid lines are added only when more parts are asked than the cell spans. For example, a cell
  // spanning 2 rows split into 3 gets 1 extra row, while a split into 1 needs none.
  const int extraRows = std::max(0, rows - range.rows);
  const int extraColumns = std::max(0, columns - range.columns);
  if (!WithinLimits(table->rows() + extraRows, table->columns() + extraColumns)) return CellLimit();
  QTextCursor cursor = TextCursor();
  BeginLineEdit(&cursor, table);
  if (extraColumns > 0) WidenArea(table, range, extraColumns);
  range.columns += extraColumns;
  if (extraRows > 0) DeepenArea(table, range, extraRows);
  range.rows += extraRows;
  // The cell with what was added is one cell again, then every line of it a cell of its own,
  // then lines are joined into the parts asked for.
  table->mergeCells(range.row, range.column, range.rows, range.columns);
  table->splitCell(range.row, range.column, 1, 1);
  for (int i = 0; i < rows; ++i)
    for (int j = 0; j < columns; ++j) {
      // Parts are cut by integer division. For example, a cell spanning 4 columns split into 3 has
      // starts at 0, 1, 2 and 4, so the parts are 1, 1 and 2 columns wide, and only the last is
      // merged again.
      const int top = PartStart(range.row, range.rows, rows, i);
      const int left = PartStart(range.column, range.columns, columns, j);
      const int height = PartStart(range.row, range.rows, rows, i + 1) - top;
      const int width = PartStart(range.column, range.columns, columns, j + 1) - left;
      if (height > 1 || width > 1) table->mergeCells(top, left, height, width);
    }
  cursor.endEditBlock();
  SetTextCursor(table->cellAt(range.row, range.column).firstCursorPosition());
  return {};
}

void PagedEditor::RelayoutCaretTable() {
  // Nothing happens while writing or outside a table.
  if (QTextTable* table = writing_ ? nullptr : TextCursor().currentTable()) Relayout(table);
}

void PagedEditor::SetGridLinesShown(bool on) {
  // Only the screen changes: the viewport is repainted and the document stays as it is.
  gridLines_ = on;
  viewport()->update();
}

// ---------------------------------------------------------------------------------------------
// Table properties

EditorOperations::TableProperties EditorOperations::CaretTableProperties() const {
  TableProperties p;
  const QTextCursor cursor = TextCursor();
  QTextTable* table = cursor.currentTable();
  if (!table) return p;
  const QTextTableFormat f = table->format();
  const QTextLength width = f.width();
  p.widthKind = width.type() == QTextLength::PercentageLength ? TableProperties::Width::Percent
                : width.type() == QTextLength::FixedLength    ? TableProperties::Width::Fixed
                                                              : TableProperties::Width::Contents;
  // A table without a set width reports 100.
  p.width = width.type() == QTextLength::VariableLength ? 100 : width.rawValue();
  p.alignment = f.alignment() & Qt::AlignHorizontal_Mask;
  // Any alignment other than centre or right is reported as left.
  if (!(p.alignment & (Qt::AlignHCenter | Qt::AlignRight))) p.alignment = Qt::AlignLeft;
  // A collapsed table reports no spacing even if it stores some.
  p.cellSpacing = f.borderCollapse() ? 0 : f.cellSpacing();
  p.cellPadding = f.cellPadding();
  const QTextTableCell cell = table->cellAt(cursor);
  const QTextCharFormat cellFormat = cell.format();
  // With collapsed or unspaced borders the lines live in the cells, so the caret cell's top side
  // stands for the table; otherwise the table's own border is used.
  p.borderWidth = f.borderCollapse() || f.cellSpacing() <= 0 ? SideWidth(cellFormat, CellSide::Top) : f.border();
  const QBrush brush = cellFormat.brushProperty(QTextFormat::TableCellTopBorderBrush);
  // The colour is reported only when the caret cell has a top border brush.
  if (brush.style() != Qt::NoBrush) p.borderColor = brush.color();
  if (f.hasProperty(QTextFormat::BackgroundBrush)) p.background = f.background().color();
  const QList<QTextLength> columns = f.columnWidthConstraints();
  // The cell width is reported only when the caret's column has a percentage.
  if (cell.column() < columns.size() && columns[cell.column()].type() == QTextLength::PercentageLength)
    p.cellWidth = columns[cell.column()].rawValue();
  p.cellVertical = CellContentAlignment();
  return p;
}

namespace {

QString PropertiesRefusal(const EditorOperations::TableProperties& p) {
  using Width = EditorOperations::TableProperties::Width;
  // The limits enforced are 1..100 percent, or 10..20000 fixed, for the table width; 0..100 for
  // spacing and padding; 0..20 for the line width; and 0..100 percent for a cell's width.
  if (p.widthKind == Width::Percent && (p.width < 1 || p.width > 100))
    return QStringLiteral("Ширина таблицы в процентах должна быть от 1 до 100.");
  if (p.widthKind == Width::Fixed && (p.width < 10 || p.width > 20000))
    return QStringLiteral("Ширина таблицы слишком мала или слишком велика.");
  if (p.cellSpacing < 0 || p.cellSpacing > 100 || p.cellPadding < 0 || p.cellPadding > 100 ||
      p.borderWidth < 0 || p.borderWidth > 20)
    return QStringLiteral("Интервал и поля ячеек — от 0 до 100 точек, толщина линий — от 0 до 20.");
  if (p.cellWidth < 0 || p.cellWidth > 100)
    return QStringLiteral("Ширина ячейки в процентах должна быть от 0 до 100.");
  return {};
}

// The table format with the table-wide properties of `p`.
void ApplyTableFormat(QTextTable* table, const EditorOperations::TableProperties& p) {
  using Width = EditorOperations::TableProperties::Width;
  QTextTableFormat f = table->format();
  f.setWidth(p.widthKind == Width::Percent ? QTextLength(QTextLength::PercentageLength, p.width)
             : p.widthKind == Width::Fixed ? QTextLength(QTextLength::FixedLength, p.width)
                                           : QTextLength());
  f.setAlignment(p.alignment);
  f.setCellPadding(p.cellPadding);
  // No spacing means collapsed borders and a table border of 0, so the lines are then drawn only
  // by the cells.
  f.setBorderCollapse(p.cellSpacing <= 0);
  f.setCellSpacing(p.cellSpacing);
  f.setBorder(p.cellSpacing > 0 ? p.borderWidth : 0);
  f.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
  f.setBorderBrush(p.borderColor);
  // An invalid colour removes the table's background.
  if (p.background.isValid())
    f.setBackground(p.background);
  else
    f.clearBackground();
  table->setFormat(f);
}

}  // namespace

QString EditorOperations::SetTableProperties(const TableProperties& before, const TableProperties& after) {
  if (editor_.IsReadOnly()) return {};
  QTextCursor cursor = TextCursor();
  QTextTable* table = cursor.currentTable();
  if (!table) return NoTable();
  // Refusals come before the edit block opens, so a refused change leaves nothing to undo.
  if (QString why = PropertiesRefusal(after); !why.isEmpty()) return why;
  if (before == after) return {};
  // The caret's column is taken before the table changes, since the column width applies to it.
  const int caretColumn = table->cellAt(cursor).column();
  BeginLineEdit(&cursor, table);
  ApplyTableFormat(table, after);
  // A changed width or colour overwrites every side of every cell, so lines set cell by cell are
  // lost.
  const bool lines = before.borderWidth != after.borderWidth || before.borderColor != after.borderColor;
  const bool fill = before.background != after.background;
  const CellRange all{table, 0, 0, table->rows(), table->columns()};
  ForEachCell(all, [&](QTextTableCell& cell) {
    QTextTableCellFormat format = cell.format().toTableCellFormat();
    if (lines)
      for (CellSide side : {CellSide::Left, CellSide::Top, CellSide::Right, CellSide::Bottom})
        SetSide(&format, side, after.borderWidth, after.borderColor);
    // Cells of the table's own colour take the new one; cells coloured by themselves keep theirs.
    const QColor own = format.hasProperty(QTextFormat::BackgroundBrush) ? format.background().color() : QColor();
    // For example, with the table going from grey to white, cells without a colour and grey cells
    // become white, while a red cell stays red.
    if (fill && (!own.isValid() || own == before.background)) {
      if (after.background.isValid())
        format.setBackground(after.background);
      else
        format.clearBackground();
    }
    // Cells are written only when something changed, so untouched cells keep their formats.
    if (lines || fill) cell.setFormat(format);
  });
  if (before.cellWidth != after.cellWidth) {
    QTextTableFormat f = table->format();
    QList<QTextLength> widths = f.columnWidthConstraints();
    while (widths.size() < table->columns()) widths.append(QTextLength());
    // The total is read before the caret column's width is replaced.
    const double total = PercentTotal(table);
    // A cell width of 0 leaves the column without a constraint. For example, with columns 25, 25
    // and 50 and column 0 set to 40, the others share the remaining 60 as 20 and 40.
    widths[caretColumn] = after.cellWidth > 0 ? QTextLength(QTextLength::PercentageLength, after.cellWidth) : QTextLength();
    f.setColumnWidthConstraints(widths);
    table->setFormat(f);
    // The column gets what was asked; the others share the rest of the table's width.
    if (after.cellWidth > 0 && after.cellWidth < total) SpreadOverOtherColumns(table, caretColumn, total);
  }
  // The alignment applies to the caret's cell range, not the whole table, inside the same undo
  // step.
  if (before.cellVertical != after.cellVertical) SetCellContentAlignment(after.cellVertical);
  cursor.endEditBlock();
  // The whole table is laid out again because shared lines and widths changed.
  Relayout(table);
  return {};
}

// ---------------------------------------------------------------------------------------------
// Grid lines

namespace {

// Calls `visit(table)` for every table of `frame`, nested ones included.
template <class Visit>
void ForEachTable(QTextFrame* frame, Visit&& visit) {
  for (QTextFrame* child : frame->childFrames()) {
    // Depth first: a table is visited before the tables nested in it.
    if (auto* table = qobject_cast<QTextTable*>(child)) visit(table);
    ForEachTable(child, visit);
  }
}

// Is the line on `side` of `cell` drawn (by the cell or by the neighbour it shares it with)?
bool SideDrawn(QTextTable* table, const QTextTableCell& cell, EditorOperations::CellSide side) {
  // Any cell of any table, by the same rule as CellSideShown.
  if (SideWidth(cell.format(), side) > 0) return true;
  for (const QTextTableCell& next : Neighbours(table, cell, side))
    if (SideWidth(next.format(), Facing(side)) > 0) return true;
  return false;
}

}  // namespace

void PagedEditor::PaintGridLines(QPainter* painter, const QRectF& exposed) const {
  if (!gridLines_ || preview_ || writing_) return;
  QAbstractTextDocumentLayout* layout = document_->documentLayout();
  // Cell rectangles come from the page engine, so nothing is drawn under any other layout.
  if (!UsesPageEngine(document_)) return;
  painter->save();
  // A width of 0 makes a cosmetic pen, one pixel wide at every zoom.
  QPen pen(QColor(120, 120, 120), 0, Qt::DotLine);
  painter->setPen(pen);
  ForEachTable(document_->rootFrame(), [&](QTextTable* table) {
    // Tables entirely outside the exposed area are skipped without looking at their cells.
    if (!layout->frameBoundingRect(table).intersects(exposed)) return;
    std::set<std::pair<int, int>> done;
    for (int r = 0; r < table->rows(); ++r)
      for (int c = 0; c < table->columns(); ++c) {
        const QTextTableCell cell = table->cellAt(r, c);
        // A merged cell is reached from every grid position it covers, but it is drawn once.
        if (!done.insert({cell.row(), cell.column()}).second) continue;
        const QRectF box = EngineCellRect(document_, table, cell);
        if (!box.intersects(exposed)) continue;
        // The lines are in CellSide order, left, top, right, bottom, so their index converts
        // straight to a side.
        const QLineF lines[] = {{box.topLeft(), box.bottomLeft()}, {box.topLeft(), box.topRight()},
                                {box.topRight(), box.bottomRight()}, {box.bottomLeft(), box.bottomRight()}};
        // Each side gets a dotted line only where neither the cell nor a neighbour draws a border.
        for (int side = 0; side < 4; ++side)
          if (!SideDrawn(table, cell, EditorOperations::CellSide(side))) painter->drawLine(lines[side]);
      }
  });
  painter->restore();
}
