// The editing operations of the paged editor: formats of characters and paragraphs, lists,
// tables, pictures and inserts, each one undo step on the editor's document at its caret. The
// editor (PagedEditor) stays the view with its input; commands reach the document through here.
#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QSizeF>
#include <QString>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextListFormat>
#include <QTextOption>
#include <QTextTable>
#include <functional>

#include "DocumentInfo.h"
#include "PageGeometry.h"
#include "ParagraphBorders.h"
#include "RichDocument.h"

class SafeTextDocument;
class StyleSheet;

// The editor the operations work in: the caret, the page and whether the document may be edited.
// The paged editor (PagedEditor) is one.
class OperationsHost {
 public:
  virtual QTextCursor TextCursor() const = 0;
  virtual void SetTextCursor(const QTextCursor& cursor) = 0;
  virtual bool IsReadOnly() const = 0;
  virtual StyleSheet& Styles() = 0;
  virtual const PageGeometry& Geometry() const = 0;
  virtual const PageSetup& Page() const = 0;
  virtual void SetPageSetup(const PageSetup& setup) = 0;
  virtual QColor PaperColor() const = 0;
  virtual void SetPaperColor(const QColor& color) = 0;
  // Says that the page setup or the paper colour changed by an operation or its undo step.
  virtual void AnnouncePageSetup() = 0;

 protected:
  ~OperationsHost() = default;
};

class EditorOperations {
 public:
  EditorOperations(OperationsHost& editor, SafeTextDocument* document);
  EditorOperations(const EditorOperations&) = delete;
  EditorOperations& operator=(const EditorOperations&) = delete;

  // ---- Formats (EditorOperations.cpp) ----
  // Each is one undo step and does nothing while the editor is read-only. Character formats go
  // to the selection, or without one to the word under the caret and to what is typed next;
  // paragraph formats go to every paragraph the selection touches.
  void MergeCharFormat(const QTextCharFormat& format);
  void SetBold(bool on);
  void SetItalic(bool on);
  void SetUnderline(bool on);
  void SetStrikeOut(bool on);
  void SetVerticalAlignment(QTextCharFormat::VerticalAlignment alignment);
  void SetFontFamily(const QString& family);
  void SetFontSize(double points);
  // Grows (negative: shrinks) every run of the selection, or the caret's word, by `points`;
  // mixed sizes keep their differences. Sizes stay within 1..1638 points.
  void GrowFont(double points);
  // Top and bottom margins in `format` are the space the user sets before and after each
  // paragraph; a bordered paragraph keeps its box's room on top of them.
  void MergeBlockFormat(const QTextBlockFormat& format);
  void SetAlignment(Qt::Alignment alignment);
  void SetAllCapitals(bool on);
  void SetOverline(bool on);
  // An invalid colour removes the text's own colour (it shows in the default one again).
  void SetTextColor(const QColor& color);
  void SetTextBackground(const QColor& color);
  // The next size of kFontSizeSteps above (or below) each run's size.
  void StepFontSize(bool grow);
  enum class TextCase { Sentence, Lower, Upper, TitleWords, Toggle };
  // Changes the case of the selected letters, keeping every run's format; false without a
  // selection.
  bool ChangeCase(TextCase kind);
  // Starts a new page at the caret: the caret's paragraph is split there and its second part
  // begins a page.
  void InsertPageBreak();
  // The caret's paragraph (or every selected one) no longer begins a page; false when none did.
  bool RemovePageBreak();

  // Left, right and first-line indents in layout units; a negative left or right indent, or one
  // that leaves the text area narrower than 1 cm, is refused (false, nothing changed).
  bool SetIndents(double left, double right, double firstLine);
  // True when SetIndents would take these indents.
  bool IndentsFit(double left, double right, double firstLine) const;
  // The tab stops of every selected paragraph, in layout units from the text's left edge.
  void SetTabStops(QList<QTextOption::Tab> tabs);
  // Moves the left indent of every selected paragraph by one step (1.25 cm); never below 0.
  void ChangeIndent(bool increase);
  enum class LineSpacing { Single, OneAndHalf, Double, AtLeast, Exactly, Multiple };
  // `value`: points for AtLeast and Exactly, a factor for Multiple; ignored otherwise.
  void SetLineSpacing(LineSpacing kind, double value = 0);
  // The line height properties SetLineSpacing merges.
  QTextBlockFormat LineSpacingFormat(LineSpacing kind, double value = 0) const;
  void SetParagraphBackground(const QColor& color);
  // Long lines of the paragraph wrap (on) or run on past the margin (off).
  void SetWordWrap(bool on);
  // Makes the selected paragraphs a list of `style`, or takes them out of it when they already
  // are one of that style (the bullets and numbering buttons).
  void ToggleList(QTextListFormat::Style style);
  // Makes the selected paragraphs a list with `format` (style, indent level, start, prefix and
  // suffix); a format of style 0 (ListStyleUndefined) takes them out of any list.
  void SetListFormat(const QTextListFormat& format);
  // The selected table cells' background, or without a cell selection the paragraphs'.
  void SetFillColor(const QColor& color);
  // Gives every selected paragraph `borders` (sides 0 takes them away) and `background` (an
  // invalid colour: none), as one undo step.
  void SetParagraphBorders(const ParagraphBorders& borders, const QColor& background);
  // The paper colour as an undo step of the document.
  void ChangePaperColor(const QColor& color);
  // Title, author and comments as one undo step of the document.
  void ChangeDocumentInfo(const DocumentInfo& info);
  // The page setup as an undo step of the document; false when it leaves no room for text.
  bool ChangePageSetup(const PageSetup& setup);
  // One step of the indent commands and of the rulers' tab stops, in millimetres.
  static constexpr double kIndentStepMm = 12.5;
  // The usual font sizes the size steps go through.
  static constexpr int kFontSizeSteps[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};

  // The caret's character format with the document's font filled in where the text has none.
  QTextCharFormat CaretCharFormat() const;
  static constexpr double kMinFontSize = 1;
  static constexpr double kMaxFontSize = 1638;

  // ---- Tables (TableOperations.cpp) ----
  // Every change is one undo step. A change that cannot be made returns the Russian message
  // saying why and leaves the document as it was; a change made returns an empty string.
  static constexpr int kMaxTableColumns = 63;
  static constexpr int kMaxTableCells = 10000;
  static constexpr int kMaxSplitParts = 20;  // rows or columns one cell is split into
  // The table the caret is in (the innermost one), or null.
  QTextTable* CaretTable() const;
  // A table of `rows` x `columns` empty cells at the caret; the caret goes into its first cell.
  QString InsertTable(int rows, int columns, const TableLook& look);
  // As many rows (columns) as the selection spans, above or below (left or right of) it.
  QString InsertTableRows(bool below);
  QString InsertTableColumns(bool right);
  // Deleting every row or every column deletes the table.
  void DeleteTableRows();
  void DeleteTableColumns();
  void DeleteTable();
  enum class TablePart { Table, Columns, Rows, Cell };
  // Selects the caret's (or the selection's) cell, rows, columns or the whole table.
  void SelectTablePart(TablePart part);
  // Vertical alignment of the selected cells' contents: Qt::AlignTop, AlignVCenter, AlignBottom;
  // 0 returns them to the default (top).
  void SetCellContentAlignment(Qt::Alignment vertical);
  Qt::Alignment CellContentAlignment() const;
  enum class CellSide { Left, Top, Right, Bottom };
  // Shows or hides one side of the selected cells (with the facing side of each neighbour,
  // since the two are one line); SetCellSidesShown does all four.
  void SetCellSideShown(CellSide side, bool shown);
  void SetCellSidesShown(bool shown);
  bool CellSideShown(CellSide side) const;  // of the caret's cell
  QString MergeTableCells();
  // Splits the caret's cell (or each selected one, when they are one merged cell) into `rows` x
  // `columns` cells, adding table rows and columns where the cell has too few.
  QString SplitTableCells(int rows, int columns);
  // The table's and the caret cell's properties, as the table properties dialog shows them.
  struct TableProperties {
    enum class Width { Contents, Percent, Fixed };
    Width widthKind = Width::Contents;
    double width = 100;                       // percent, or layout units for Fixed
    Qt::Alignment alignment = Qt::AlignLeft;  // of the table between the margins
    double cellSpacing = 0;                   // layout units between cells
    double cellPadding = 4;                   // layout units between a cell's lines and its text
    double borderWidth = 1;                   // of every cell's lines; 0: none
    QColor borderColor = Qt::black;
    QColor background;           // invalid: none
    double cellWidth = 0;        // the caret's column, percent of the table; 0: automatic
    Qt::Alignment cellVertical;  // 0: default (top)
    bool operator==(const TableProperties&) const = default;
  };
  TableProperties CaretTableProperties() const;
  // Applies the properties that differ from `before` (what the dialog showed) to the caret's
  // table and cell.
  QString SetTableProperties(const TableProperties& before, const TableProperties& after);

  // ---- Inserting (InsertOperations.cpp); each is one undo step ----
  // `image` at the caret, shown `size` layout units large (its own size when empty).
  void InsertPictureSized(const QImage& image, const QSizeF& size);
  // A paragraph that is a horizontal line across the text, with the caret after it.
  void InsertHorizontalLine();
  // The hyperlink under the caret: its text and address; false when the caret is on none.
  bool LinkAtCaret(QString* text, QString* address) const;
  // A hyperlink `text` to `address` at the caret, replacing the selection, or the hyperlink
  // under the caret when it is on one.
  void InsertHyperlink(const QString& text, const QString& address);
  // `text` at the caret in font `family` (the caret's font when empty).
  void InsertSymbol(const QString& text, const QString& family);

  // ---- Pictures in the text (PictureOperations.cpp) ----
  // A picture is selected when the selection is that one picture: a frame with eight handles
  // shows round it on screen (never in print), and dragging a handle resizes it.
  // The position of the selected picture, or -1.
  int SelectedPicture() const;
  // Selects the picture at `position`; false when there is none there.
  bool SelectPicture(int position);
  // Shows the picture at `position` `size` layout units large, kept within kMinPictureSide and
  // PictureSizeLimit(); one undo step. False when there is no picture there.
  bool ResizePicture(int position, QSizeF size);
  // The largest a picture is shown: the text's width and height on a page.
  QSizeF PictureSizeLimit() const;
  static constexpr double kMinPictureSide = 8;
  // Selects every row of `table` (the table icon's click).
  void SelectTableRows(QTextTable* table);

 private:
  // Removes character property `property` from the selection (or the caret's word) and from
  // what is typed next.
  void ClearCharProperty(int property);
  // Runs `change` on the format of every paragraph the selection touches, as one undo step.
  void ChangeSelectedBlocks(const std::function<void(QTextBlockFormat*)>& change);
  QTextCursor TextCursor() const;
  void SetTextCursor(const QTextCursor& cursor);

  OperationsHost& editor_;
  SafeTextDocument* document_;
};
