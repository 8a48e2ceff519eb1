// Builds a document of tables with the table commands (merged, split, bordered, coloured, cells
// aligned, grid lines) and renders the window, the table menu, the dialogs and the size grid, and
// exports the document to PDF, ODT and HTML, for looking at them: render_tables <folder>.
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QTimer>
#include <QDir>
#include <QMenu>
#include <QTextTable>
#include <QToolButton>

#include "CommandDialogs.h"
#include "DialogAnswers.h"
#include "EditorActions.h"
#include "EditorFiles.h"
#include "EditorOperations.h"
#include "Redact.h"
#include "RenderTool.h"
#include "table_cells.h"
#include "TableDialogs.h"

namespace {

// Writes "Ячейка row.column", counted from 1, only where the cell found at a grid position starts
// at that very position. A merged cell covering several positions therefore gets its text once,
// from its top-left position. For example, a cell spanning (0,0) to (0,3) is written at (0,0) as
// "Ячейка 1.1" and skipped at the other three.
void Fill(QTextTable* table) {
  for (int r = 0; r < table->rows(); ++r)
    for (int c = 0; c < table->columns(); ++c) {
      const QTextTableCell cell = table->cellAt(r, c);
      if (cell.row() == r && cell.column() == c)
        cell.firstCursorPosition().insertText(QStringLiteral("Ячейка %1.%2").arg(r + 1).arg(c + 1));
    }
}

// Appends the caption and an empty paragraph at the document's end and puts the caret there, so
// the table is inserted after the caption. The caret's table is taken as the result, which relies
// on the insert leaving the caret inside the new table. The commands are then synced to that
// caret.
QTextTable* NewTable(TRedact& window, PagedEditor* editor, const QString& caption, int rows, int columns,
                     bool borders) {
  QTextCursor cursor(editor->Document());
  cursor.movePosition(QTextCursor::End);
  cursor.insertBlock();
  cursor.insertText(caption);
  cursor.insertBlock();
  editor->SetTextCursor(cursor);
  editor->Operations().InsertTable(rows, columns, InsertedTableLook(columns, borders, true));
  QTextTable* table = editor->Operations().CaretTable();
  Fill(table);
  window.Commands->SyncToCaret();
  return table;
}

// Rebuilds the document from empty, making every change through the table actions or the editor's
// operations, so the pictures and exports show what those commands produce.
void WriteTables(TRedact& window, PagedEditor* editor) {
  const TableActions& t = window.Commands->Table;
  editor->Clear();
  QTextCursor(editor->Document()).insertText(QStringLiteral("Таблицы, построенные командами меню «Таблица»"));
  editor->Format();

  // The header row is merged into one cell across all four columns and filled. Column 0, rows 1 to
  // 3, is merged into a second cell, aligned to the middle and filled. Each fill comes right after
  // its merge, so it goes to the cells selected at that moment.
  QTextTable* merged = NewTable(window, editor, QStringLiteral("Объединённые ячейки и цветной заголовок:"), 4, 4, true);
  SelectCells(editor, merged, 0, 0, 0, 3);
  t.MergeCells->trigger();
  editor->Operations().SetFillColor(QColor(200, 220, 245));
  SelectCells(editor, merged, 1, 0, 3, 0);
  t.MergeCells->trigger();
  t.AlignMiddle->trigger();
  editor->Operations().SetFillColor(QColor(255, 240, 200));

  // Splitting cell (1,1) of a 3 × 3 table into 2 rows by 3 columns gives a grid of 4 rows by 5
  // columns. Column 4 is therefore the last one, and the new column goes to its right.
  QTextTable* split = NewTable(window, editor, QStringLiteral("Ячейка 2.2 разбита на 2 × 3, добавлен столбец справа:"), 3, 3, true);
  Caret(editor, split, 1, 1);
  editor->Operations().SplitTableCells(2, 3);
  Caret(editor, split, 0, 4);
  t.InsertColumnRight->trigger();

  // This table is built without borders and then cleared of all lines with BorderNone, so only the
  // sides turned on below are drawn.
  QTextTable* borders = NewTable(window, editor, QStringLiteral("Границы только снаружи и под первой строкой (сетка видна на экране):"), 3, 3, false);
  SelectCells(editor, borders, 0, 0, 2, 2);
  t.BorderNone->trigger();
  // For each column, the top and bottom of row 0 give the outer top line and the line under the
  // first row, and the bottom of row 2 gives the outer bottom line.
  for (int c = 0; c < 3; ++c) {
    Caret(editor, borders, 0, c);
    editor->Operations().SetCellSideShown(EditorOperations::CellSide::Top, true);
    editor->Operations().SetCellSideShown(EditorOperations::CellSide::Bottom, true);
    Caret(editor, borders, 2, c);
    editor->Operations().SetCellSideShown(EditorOperations::CellSide::Bottom, true);
  }
  // For each row, the left side of column 0 and the right side of column 2 give the two outer
  // vertical lines.
  for (int r = 0; r < 3; ++r) {
    Caret(editor, borders, r, 0);
    editor->Operations().SetCellSideShown(EditorOperations::CellSide::Left, true);
    Caret(editor, borders, r, 2);
    editor->Operations().SetCellSideShown(EditorOperations::CellSide::Right, true);
  }
  // Grid lines are turned on so the hidden inner lines can be seen on screen; the caption says
  // they do not appear in the document itself.
  t.GridLines->setChecked(true);
}

// A horizontal line, a hyperlink, numeral signs and a picture, inserted by the Insert commands'
// operations.
void WriteInserts(PagedEditor* editor) {
  QTextCursor cursor(editor->Document());
  cursor.movePosition(QTextCursor::End);
  cursor.insertBlock();
  cursor.insertText(QStringLiteral("Над линией — ссылка: "));
  // The hyperlink and the line are inserted at the editor's caret, so the local cursor is handed
  // to the editor first.
  editor->SetTextCursor(cursor);
  editor->Operations().InsertHyperlink(QStringLiteral("пример"), QStringLiteral("https://example.org/"));
  editor->Operations().InsertHorizontalLine();
  // The text goes on from the editor's caret as the line insert left it, not from the local
  // cursor, which is left behind where the paragraph began.
  QTextCursor after = editor->TextCursor();
  after.insertText(QStringLiteral("Под линией — знаки: а"));
  editor->SetTextCursor(after);
  editor->Operations().InsertSymbol(QString(QChar(0x0483)), QString());
  editor->Operations().InsertSymbol(QStringLiteral(" ҂ Ѳ Ѯ ѱ"), QString());
  // The picture is 160 × 60 pixels but shown at 120 × 45, so its size on the page differs from its
  // pixel size.
  QImage picture(160, 60, QImage::Format_RGB32);
  picture.fill(QColor(60, 140, 90));
  editor->Operations().InsertSymbol(QStringLiteral(" рисунок: "), QString());
  editor->Operations().InsertPictureSized(picture, QSizeF(120, 45));
}

void Grab(QWidget* widget, const QDir& out, const QString& name) {
  // Pending layout and paint events are processed first, so the grab shows the latest state rather
  // than the previous one.
  QApplication::processEvents();
  widget->grab().save(out.filePath(name));
}

// A table nested in a cell with the caret in it (its corner icon shows), and the picture selected
// with its frame and handles, close up; the PDF written next must show neither.
void ShowScreenMarks(TRedact& window, PagedEditor* editor, const QDir& out) {
  // The first child frame of the root is the first table built, the merged one. qobject_cast gives
  // null if that frame is not a table.
  QTextTable* first = qobject_cast<QTextTable*>(editor->Document()->rootFrame()->childFrames().value(0));
  Caret(editor, first, 1, 1);
  // In the merged table, cell (1,1) is a plain cell beside the merged column 0. The nested table
  // goes after that cell's text.
  QTextCursor end = first->cellAt(1, 1).lastCursorPosition();
  editor->SetTextCursor(end);
  editor->Operations().InsertTable(2, 2, InsertedTableLook(2, true, true));
  Fill(editor->Operations().CaretTable());
  editor->SetZoomPercent(150);
  // At 150 % zoom the view is scrolled so that the corner icon of the caret's table is shown, with
  // 40 pixels of room around it.
  editor->ensureVisible(editor->TableIconRect(editor->Operations().CaretTable()), 40, 40);
  Grab(editor, out, QStringLiteral("table-icon.png"));
  // Scans from the last document position downwards and stops at the first position with a
  // non-empty picture rectangle, so this is the last picture in the text: the one WriteInserts
  // added. If no picture is found, the value stays -1.
  int picture = -1;
  for (int p = editor->Document()->characterCount() - 1; p >= 0 && picture < 0; --p)
    if (!editor->PictureRect(p).isEmpty()) picture = p;
  editor->Operations().SelectPicture(picture);
  editor->ensureVisible(editor->PictureRect(picture), 60, 60);
  Grab(editor, out, QStringLiteral("picture-selected.png"));
  // The context menu over the picture, grabbed while it is open.
  QTimer::singleShot(200, [&out] {
    if (QWidget* menu = QApplication::activePopupWidget()) {
      Grab(menu, out, QStringLiteral("picture-context-menu.png"));
      menu->close();
    }
  });
  // The picture's rectangle is in scene coordinates, so its centre is mapped into the viewport,
  // and from there to the screen for the event's global position.
  const QPoint at = editor->mapFromScene(editor->PictureRect(picture).center());
  QContextMenuEvent context(QContextMenuEvent::Mouse, at, editor->viewport()->mapToGlobal(at));
  QApplication::sendEvent(editor->viewport(), &context);
  // Zoom is set back to 100 % so the window picture matches the plain one taken before.
  editor->SetZoomPercent(100);
  Grab(&window, out, QStringLiteral("tables-window-marks.png"));
}

}  // namespace

int main(int argc, char** argv) {
  const RenderTool tool(argc, argv);
  const QDir& out = tool.out;
  TRedact window;
  window.resize(1100, 900);
  window.show();
  PagedEditor* editor = window.ActiveEditor;
  // Zoom is fixed at 100 % so the pictures do not depend on any zoom the window starts with.
  editor->SetZoomPercent(100);
  WriteTables(window, editor);
  WriteInserts(editor);
  Grab(&window, out, QStringLiteral("tables-window.png"));
  ShowScreenMarks(window, editor, out);
  // The exports come after the screen marks are put in place, so the files are written while the
  // caret is in a nested table and the picture is selected. The file extension comes from each
  // format's info.
  for (auto format : {DocumentFormat::Pdf, DocumentFormat::Odt, DocumentFormat::Html, DocumentFormat::Rtf})
    SaveFromEditor(editor, out.filePath(QStringLiteral("tables.%1").arg(InfoOf(format).extension)), format);

  // Each named menu is popped up at a fixed point of the window, grabbed and hidden again.
  // findChild gives null for a name that does not exist.
  for (const char* name : {"mitTable", "mitTableCellBorders", "mitTableAlignCellContents", "mitInsert"}) {
    auto* menu = window.findChild<QMenu*>(QString::fromLatin1(name));
    menu->popup(window.mapToGlobal(QPoint(100, 30)));
    Grab(menu, out, QStringLiteral("menu-%1.png").arg(QString::fromLatin1(name)));
    menu->hide();
  }
  // The size grid is marked 3 rows by 5 columns and sized to its size hint so it can be grabbed on
  // its own.
  auto* grid = window.findChild<TTableSizeGrid*>();
  grid->Mark(3, 5);
  grid->resize(grid->sizeHint());
  Grab(grid, out, QStringLiteral("size-grid.png"));

  // From here on, each command dialog is shown, saved under its object name, hidden and rejected,
  // so the commands triggered below add pictures but leave the document as it was.
  Answers().commandDialog = [&out](QDialog* dialog) {
    dialog->show();
    Grab(dialog, out, QStringLiteral("dialog-%1.png").arg(dialog->objectName()));
    dialog->hide();
    return int(QDialog::Rejected);
  };
  window.Commands->Table.InsertTable->trigger();
  // The first table found among the root frame's children is kept; any later tables are passed
  // over.
  QTextTable* first = nullptr;
  for (QTextFrame* frame : editor->Document()->rootFrame()->childFrames())
    if (!first) first = qobject_cast<QTextTable*>(frame);
  // The caret is put in a table cell so that the split and properties commands have a table to act
  // on.
  Caret(editor, first, 1, 1);
  window.Commands->SyncToCaret();
  window.Commands->Table.SplitCells->trigger();
  window.Commands->Table.Properties->trigger();
  window.Commands->Insert.Hyperlink->trigger();
  window.Commands->Insert.Symbol->trigger();
  QImage blue(640, 480, QImage::Format_RGB32);
  blue.fill(Qt::blue);
  // The file saved here is what the chooseFile answer returns, so the picture command gets this
  // file without a file dialog.
  blue.save(out.filePath(QStringLiteral("picture-source.png")));
  Answers().chooseFile = [&out](TRedact*, FileDialogKind, const QString&, QString*) {
    return out.filePath(QStringLiteral("picture-source.png"));
  };
  window.Commands->Insert.Picture->trigger();
  // The dialog answer is reset so it stops grabbing once the run is over.
  Answers().commandDialog = {};
  return 0;
}
