// The look of a document table and the handle through which its cells are written.
#pragma once

#include <QColor>
#include <QPointer>
#include <QString>
#include <QTextLength>
#include <QTextTable>
#include <vector>

class QTextCursor;
class RichDocument;
class StyleSheet;

// How a border is drawn. Raised: light colour on the top and left edges, border colour on the
// bottom and right; Lowered the other way round; Flat: the border colour on every edge.
enum class BorderKind { None, Flat, Raised, Lowered };

// Everything about a table's appearance, set when the table is added.
struct TableLook {
  QColor color = Qt::white;  // table background; an invalid colour means transparent

  BorderKind borderStyle = BorderKind::Raised;  // the outer border
  int borderWidth = 1;
  QColor borderColor = Qt::black;
  QColor borderLightColor = Qt::white;

  BorderKind cellBorderStyle = BorderKind::Lowered;  // the border of every cell
  int cellBorderWidth = 1;
  QColor cellBorderColor = Qt::black;
  QColor cellBorderLightColor = Qt::white;

  int cellPadding = 3;    // pixels between a cell's border and its text
  int cellSpacing = 0;    // pixels between neighbouring cells
  int borderSpacing = 0;  // pixels between the outer border and the cells

  // Column widths; empty = widths from the contents. Use QTextLength::PercentageLength for
  // widths relative to the table (the reports' "negative best widths").
  std::vector<QTextLength> columnWidths;
  QTextLength width;  // whole table; default (variable) = as wide as the contents need

  // Rows at the top that are drawn again at the top of every page the table runs onto.
  int headerRows = 0;
  // A row that would run over a page break starts on the next page instead (see
  // TablePagination.h); off, Qt splits a row between its lines.
  bool keepRowsWhole = false;

  // The look every report table has: white, black raised outer border and lowered cell borders
  // 1 pixel wide, white light colours, cell padding 3, no spacing.
  static TableLook Report();
};

// Handle of a table inside a document. Cheap to copy; becomes invalid (IsValid() false) when the
// table is removed from its document, e.g. by Clear().
class RichTable {
 public:
  RichTable() = default;
  RichTable(QTextTable* table, const StyleSheet* styles);

  bool IsValid() const { return !table_.isNull(); }
  int Rows() const;
  int Columns() const;

  // A writer for one cell, with the same Add/AddNL/Clear calls as a document. A new cell holds
  // one empty paragraph, so the first AddNL writes on its second line; Clear() the cell first
  // to write on its first line. Throws std::out_of_range for a cell outside the table.
  RichDocument Cell(int row, int column) const;

  // Text of a cell: its paragraphs joined with '\n' (a vacant cell gives "").
  QString CellText(int row, int column) const;

  // Background of one cell; an invalid colour gives it the table's colour again.
  void SetCellColor(int row, int column, const QColor& color);
  QColor CellColor(int row, int column) const;

  // Column widths after the table was added; see TableLook::columnWidths.
  void SetColumnWidths(const std::vector<QTextLength>& widths);

  // Every paragraph of every cell from row `firstRow` on is laid out on one line: a number, a
  // year span or a word is never broken inside; the column grows to fit it instead.
  void KeepCellLinesWhole(int firstRow = 0);
  // Sets the point size of every run and empty paragraph in the cells (a compact table).
  void SetCellPointSize(double points);

  // The look the table was added with (read back from its format).
  TableLook Look() const;

  QTextTable* Table() const { return table_; }

 private:
  QPointer<QTextTable> table_;
  const StyleSheet* styles_ = nullptr;
};

// Inserts a table of `look` at `cursor` with every cell in text and paragraph style 0 of
// `styles`; the caller holds the edit block.
QTextTable* InsertTableWithLook(QTextCursor* cursor, int rows, int columns, const TableLook& look,
                                const StyleSheet& styles);
