// The editor's table commands on a 3 x 3 table: each changes the table's structure as it should
// and is undone in one step; requests that cannot be met say why and change nothing; the table
// commands are enabled only in a table; the tool bars and the menu hold them in order.
#include <gtest/gtest.h>

#include <QAction>
#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QMenu>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QSpinBox>
#include <QTextTable>
#include <QToolBar>
#include <functional>

#include "CommandDialogs.h"
#include "DialogAnswers.h"
#include "EditorActions.h"
#include "EditorOperations.h"
#include "Redact.h"
#include "TableDialogs.h"

namespace {

// The name of a cell: the row's letter, then the column counted from 1. Cell (1,2) is "b3".
QString Name(int row, int column) { return QString(QChar(u'a' + row)) + QString::number(column + 1); }

class TableCommands : public ::testing::Test {
 public:
  void SetUp() override {
    // Notices are collected instead of shown, so tests can count them and read their texts.
    Answers().notice = [this](QWidget*, const QString&, const QString& text) { notices << text; };
    editor = window.ActiveEditor;
    editor->Clear();
    QTextCursor cursor(editor->Document());
    cursor.insertText(QStringLiteral("Перед таблицей"));
    editor->Format();
    editor->SetTextCursor(cursor);
    // An empty string from InsertTable is taken as success.
    ASSERT_EQ(editor->Operations().InsertTable(3, 3, InsertedTableLook(3, true, true)), QString());
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 3; ++c) Table()->cellAt(r, c).firstCursorPosition().insertText(Name(r, c));
    // Clearing the undo stacks keeps the table insert and the cell names out of the undo history,
    // so each command can be undone back to exactly this document.
    editor->Document()->clearUndoRedoStacks();
    CaretIn(1, 1);
  }
  void TearDown() override {
    // Answers() is shared, so its hooks are reset to keep them from reaching the next test.
    Answers() = DialogAnswers();
  }

  // Finds an action among the command children by its object name. It gives null if no action has
  // that name.
  QAction* Act(const char* name) { return window.Commands->findChild<QAction*>(QString::fromLatin1(name)); }
  // The table the commands work on: the one in the text, or with `nested` the one in its cell.
  QTextTable* Table() {
    QTextTable* outer = OuterTable();
    // Without nesting, the table in the text is returned; with nesting, the first table among the
    // outer table's child frames.
    if (!nested || !outer) return outer;
    for (QTextFrame* frame : outer->childFrames())
      if (auto* table = qobject_cast<QTextTable*>(frame)) return table;
    return nullptr;
  }
  QTextTable* OuterTable() {
    // Only the root's direct children are searched, so a nested table is never returned here. The
    // result is null once the table has been deleted.
    for (QTextFrame* frame : editor->Document()->rootFrame()->childFrames())
      if (auto* table = qobject_cast<QTextTable*>(frame)) return table;
    return nullptr;
  }
  int TablesLeft() const {
    // Counts tables at every depth, nested ones included.
    std::function<int(QTextFrame*)> count = [&](QTextFrame* frame) {
      int tables = qobject_cast<QTextTable*>(frame) ? 1 : 0;
      for (QTextFrame* child : frame->childFrames()) tables += count(child);
      return tables;
    };
    return count(editor->Document()->rootFrame());
  }
  // Puts a second named 3 x 3 table into the middle cell; the commands then work on that one.
  void NestInMiddleCell() {
    // Puts the caret after b2's text, so the new table goes into that cell after the name.
    editor->SetTextCursor(OuterTable()->cellAt(1, 1).lastCursorPosition());
    ASSERT_EQ(editor->Operations().InsertTable(3, 3, InsertedTableLook(3, true, true)), QString());
    // `nested` is set before the cells are named, so Table() already returns the inner table.
    nested = true;
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 3; ++c) Table()->cellAt(r, c).firstCursorPosition().insertText(Name(r, c));
    editor->Document()->clearUndoRedoStacks();
  }
  // With a nested table: the outer one keeps its rows, columns and texts.
  bool OuterIntact() {
    QTextTable* outer = OuterTable();
    if (!nested) return true;
    if (!outer || outer->rows() != 3 || outer->columns() != 3) return false;
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 3; ++c) {
        const QTextTableCell cell = outer->cellAt(r, c);
        // Every outer cell must still be a single 1 × 1 cell.
        if (cell.rowSpan() != 1 || cell.columnSpan() != 1) return false;
        QTextCursor first = cell.firstCursorPosition();
        // Only the first two characters are compared, because cell (1,1) also holds the nested
        // table after its name.
        first.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor, 2);
        if (first.selectedText() != Name(r, c)) return false;
      }
    return true;
  }
  void RunEachCommand();
  QString Text(int row, int column) {
    // The text from the cell's first position to its last, so a merged cell gives the text of
    // every cell merged into it.
    const QTextTableCell cell = Table()->cellAt(row, column);
    QTextCursor cursor(editor->Document());
    cursor.setPosition(cell.firstPosition());
    cursor.setPosition(cell.lastPosition(), QTextCursor::KeepAnchor);
    return cursor.selectedText();
  }
  void CaretIn(int row, int column) {
    editor->SetTextCursor(Table()->cellAt(row, column).firstCursorPosition());
    // Syncs the commands so their enabled and checked states follow the new caret.
    window.Commands->SyncToCaret();
  }
  void SelectCells(int row, int column, int lastRow, int lastColumn) {
    QTextCursor cursor(editor->Document());
    cursor.setPosition(Table()->cellAt(row, column).firstPosition());
    cursor.setPosition(Table()->cellAt(lastRow, lastColumn).lastPosition(), QTextCursor::KeepAnchor);
    editor->SetTextCursor(cursor);
  }
  bool SideShown(int row, int column, EditorOperations::CellSide side) {
    // The caret is moved to the cell as a side effect, so a check that calls this leaves the caret
    // in that cell.
    CaretIn(row, column);
    return editor->Operations().CellSideShown(side);
  }
  // Answers the next command dialog with `rows` and `columns` in its spin boxes.
  void AnswerCounts(int rows, int columns) {
    // Fills the spin boxes named "rows" and "columns" and accepts. Each new call replaces the
    // previous answer.
    Answers().commandDialog = [rows, columns](QDialog* dialog) {
      dialog->findChild<QSpinBox*>(QStringLiteral("rows"))->setValue(rows);
      dialog->findChild<QSpinBox*>(QStringLiteral("columns"))->setValue(columns);
      return int(QDialog::Accepted);
    };
  }

  TRedact window;
  PagedEditor* editor = nullptr;
  QStringList notices;
  bool nested = false;
};

}  // namespace

void TableCommands::RunEachCommand() {
  using Side = EditorOperations::CellSide;
  const struct {
    const char* action;
    std::function<void(TableCommands*)> prepare;
    std::function<bool(TableCommands*)> applied;
  } cases[] = {
      {"table_insert_column_left", {}, [](auto* t) { return t->Table()->columns() == 4 && t->Text(1, 1).isEmpty() && t->Text(1, 2) == "b2"; }},
      {"table_insert_column_right", {}, [](auto* t) { return t->Table()->columns() == 4 && t->Text(1, 1) == "b2" && t->Text(1, 2).isEmpty(); }},
      {"table_insert_row_above", {}, [](auto* t) { return t->Table()->rows() == 4 && t->Text(1, 1).isEmpty() && t->Text(2, 1) == "b2"; }},
      {"table_insert_row_below", {}, [](auto* t) { return t->Table()->rows() == 4 && t->Text(2, 1).isEmpty() && t->Text(3, 1) == "c2"; }},
      // Two selected rows give two new rows.
      {"table_insert_row_below", [](auto* t) { t->SelectCells(0, 0, 1, 2); },
       [](auto* t) { return t->Table()->rows() == 5 && t->Text(2, 0).isEmpty() && t->Text(3, 0).isEmpty() && t->Text(4, 0) == "c1"; }},
      {"table_delete_rows", {}, [](auto* t) { return t->Table()->rows() == 2 && t->Text(1, 1) == "c2"; }},
      {"table_delete_columns", {}, [](auto* t) { return t->Table()->columns() == 2 && t->Text(1, 1) == "b3"; }},
      {"table_delete", {},
       [](auto* t) {
         // With a nested table, the outer table remains; without one, only the paragraph before
         // the table is left.
         return t->Table() == nullptr && t->TablesLeft() == (t->nested ? 1 : 0) &&
                (t->nested || t->editor->Document()->toPlainText().trimmed() == "Перед таблицей");
       }},
      // Deleting every row deletes the table.
      {"table_delete_rows", [](auto* t) { t->SelectCells(0, 1, 2, 1); }, [](auto* t) { return t->Table() == nullptr; }},
      {"table_delete_columns", [](auto* t) { t->SelectCells(1, 0, 1, 2); }, [](auto* t) { return t->Table() == nullptr; }},
      {"table_merge_cells", [](auto* t) { t->SelectCells(0, 0, 1, 1); },
       [](auto* t) {
         // After a1 to b2 are merged, cellAt(1,1) gives the merged cell. Its origin is (0,0), it
         // spans 2 × 2, and it holds both names.
         const QTextTableCell cell = t->Table()->cellAt(1, 1);
         return cell.row() == 0 && cell.column() == 0 && cell.rowSpan() == 2 && cell.columnSpan() == 2 &&
                t->Text(0, 0).contains("a1") && t->Text(0, 0).contains("b2");
       }},
      {"table_split_cells", [](auto* t) { t->AnswerCounts(2, 2); },
       [](auto* t) {
         QTextTable* table = t->Table();
         return table->rows() == 4 && table->columns() == 4 && t->Text(1, 1) == "b2" &&
                table->cellAt(1, 1).rowSpan() == 1 && table->cellAt(1, 2).columnSpan() == 1 &&
                table->cellAt(0, 1).columnSpan() == 2 && table->cellAt(1, 0).rowSpan() == 2 &&
                table->cellAt(1, 3).rowSpan() == 2 && t->Text(0, 3) == "a3";
       }},
      {"table_cell_border_none", {},
       [](auto* t) {
         // Both cells on either side of a line are checked. b2's left line is gone from b1's right
         // side too, while b1's own left line stays.
         return !t->SideShown(1, 1, Side::Left) && !t->SideShown(1, 1, Side::Bottom) &&
                !t->SideShown(1, 0, Side::Right) && t->SideShown(1, 0, Side::Left);
       }},
      {"table_cell_border_top", {}, [](auto* t) { return !t->SideShown(1, 1, Side::Top) && !t->SideShown(0, 1, Side::Bottom) && t->SideShown(1, 1, Side::Left); }},
      {"table_properties",
       [](auto*) {
         Answers().commandDialog = [](QDialog* d) {
           // The cast assumes the properties dialog is the one shown. Width kind 1 gives a
           // percentage width and alignment 1 gives centring. Cell width 50 becomes the constraint
           // of column 1, b2's column. The check reads c3, a cell other than the caret's, for the
           // border width and background.
           auto* p = static_cast<TTablePropertiesDialog*>(d);
           p->WidthKind()->setCurrentIndex(1);
           p->Width()->setValue(60);
           p->Alignment()->setCurrentIndex(1);
           p->Padding()->setValue(8);
           p->BorderWidth()->setValue(2);
           p->Fill()->setChecked(true);
           p->SetBackground(QColor(250, 240, 200));
           p->CellWidth()->setValue(50);
           return int(QDialog::Accepted);
         };
       },
       [](auto* t) {
         const QTextTableFormat f = t->Table()->format();
         const QTextCharFormat cell = t->Table()->cellAt(2, 2).format();
         return f.width() == QTextLength(QTextLength::PercentageLength, 60) && (f.alignment() & Qt::AlignHCenter) &&
                f.cellPadding() == 8 && cell.doubleProperty(QTextFormat::TableCellBottomBorder) == 2 &&
                cell.background().color() == QColor(250, 240, 200) &&
                f.columnWidthConstraints().value(1) == QTextLength(QTextLength::PercentageLength, 50);
       }},
      {"table_cell_align_bottom", {}, [](auto* t) { return t->Table()->cellAt(1, 1).format().verticalAlignment() == QTextCharFormat::AlignBottom; }},
      {"table_cell_align_middle", [](auto* t) { t->SelectCells(0, 0, 2, 0); },
       [](auto* t) {
         // Middle alignment reaches c1 inside the selected column 0, but not b2 outside it.
         return t->Table()->cellAt(2, 0).format().verticalAlignment() == QTextCharFormat::AlignMiddle &&
                t->Table()->cellAt(1, 1).format().verticalAlignment() != QTextCharFormat::AlignMiddle;
       }},
  };
  // The document is taken once, before the cases, so every case must undo back to this same
  // document.
  const QString before = editor->Document()->toHtml();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.action);
    ASSERT_NE(Act(c.action), nullptr);
    CaretIn(1, 1);
    if (c.prepare) c.prepare(this);
    Act(c.action)->trigger();
    EXPECT_TRUE(c.applied(this));
    // On a nested table, the outer table must come through every command unchanged.
    EXPECT_TRUE(OuterIntact());
    EXPECT_TRUE(notices.isEmpty()) << notices.join(' ').toStdString();
    editor->Undo();
    EXPECT_EQ(editor->Document()->toHtml(), before);
    EXPECT_FALSE(editor->Document()->isUndoAvailable());
  }
}

TEST_F(TableCommands, EachCommandChangesTheTableAndIsUndoneInOneStep) { RunEachCommand(); }

TEST_F(TableCommands, OnATableInACellEachCommandChangesOnlyThatTable) {
  NestInMiddleCell();
  RunEachCommand();
}

TEST_F(TableCommands, BordersAllAndTheCheckedSidesFollowTheCell) {
  // Hiding b2's lines and then showing its left side again must restore the line on b1's right as
  // well.
  Act("table_cell_border_none")->trigger();
  Act("table_cell_border_left")->trigger();  // shows the left line again
  EXPECT_TRUE(SideShown(1, 1, EditorOperations::CellSide::Left));
  EXPECT_TRUE(SideShown(1, 0, EditorOperations::CellSide::Right));
  CaretIn(1, 1);
  EXPECT_TRUE(Act("table_cell_border_left")->isChecked());
  EXPECT_FALSE(Act("table_cell_border_right")->isChecked());
  // The side buttons' checked states follow the caret. At a1, untouched by the changes to b2, the
  // right side is still shown and checked.
  CaretIn(0, 0);
  EXPECT_TRUE(Act("table_cell_border_right")->isChecked());
  CaretIn(1, 1);
  Act("table_cell_border_all")->trigger();
  for (auto side :
       {EditorOperations::CellSide::Top, EditorOperations::CellSide::Right, EditorOperations::CellSide::Bottom})
    EXPECT_TRUE(SideShown(1, 1, side));
  // Each side button says which side it shows.
  QStringList hints;
  // The tooltip and status tip of each side button are joined. After removing duplicates, four
  // different texts must remain.
  for (const char* name :
       {"table_cell_border_left", "table_cell_border_top", "table_cell_border_right", "table_cell_border_bottom"})
    hints << Act(name)->toolTip() + Act(name)->statusTip();
  hints.removeDuplicates();
  EXPECT_EQ(hints.size(), 4);
}

TEST_F(TableCommands, SelectCommandsSelectThePartOfTheTable) {
  const struct {
    const char* action;
    int rows, columns;
  } cases[] = {{"table_select_table", 3, 3}, {"table_select_rows", 1, 3}, {"table_select_columns", 3, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.action);
    CaretIn(1, 1);
    Act(c.action)->trigger();
    int row = -1, rows = -1, column = -1, columns = -1;
    // The selection's size in cells is read: 3 × 3 for the table, 1 × 3 for a row and 3 × 1 for a
    // column.
    editor->TextCursor().selectedTableCells(&row, &rows, &column, &columns);
    EXPECT_EQ(rows, c.rows);
    EXPECT_EQ(columns, c.columns);
  }
  CaretIn(1, 1);
  Act("table_select_cell")->trigger();
  EXPECT_EQ(editor->TextCursor().selectedText(), "b2");
}

TEST_F(TableCommands, RequestsThatCannotBeMetSayWhyAndChangeNothing) {
  const struct {
    const char* what;
    std::function<void(TableCommands*)> run;
  } cases[] = {
      {"a table of 1000 x 1000", [](auto* t) { t->AnswerCounts(1000, 1000); t->Act("table_insert")->trigger(); }},
      {"a table of 0 rows", [](auto* t) { t->AnswerCounts(0, 3); t->Act("table_insert")->trigger(); }},
      {"split into 0 parts", [](auto* t) { t->AnswerCounts(0, 2); t->Act("table_split_cells")->trigger(); }},
      {"split into 10000 parts", [](auto* t) { t->AnswerCounts(1, 10000); t->Act("table_split_cells")->trigger(); }},
      {"merge one cell", [](auto* t) { t->Act("table_merge_cells")->trigger(); }},
      {"merge part of a merged cell", [](auto* t) {
         // a1 to b2 are merged directly and the undo stack is cleared. The selection then runs
         // from b3 to c2, which covers rows 1 to 2 and columns 1 to 2. That cuts through the
         // merged cell, so the merge must be refused and the merged document stay as it was.
         t->SelectCells(0, 0, 1, 1);
         t->editor->Operations().MergeTableCells();
         t->editor->Document()->clearUndoRedoStacks();
         t->SelectCells(1, 2, 2, 2);
         QTextCursor cursor = t->editor->TextCursor();
         cursor.setPosition(t->Table()->cellAt(2, 1).lastPosition(), QTextCursor::KeepAnchor);
         t->editor->SetTextCursor(cursor);
         const QString merged = t->editor->Document()->toHtml();
         t->Act("table_merge_cells")->trigger();
         EXPECT_EQ(t->editor->Document()->toHtml(), merged);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // SetUp is run again so each case starts from the 3 × 3 table with b2 holding the caret. The
    // window and the notice list are not rebuilt.
    SetUp();
    const QString before = editor->Document()->toHtml();
    c.run(this);
    // Each request must give exactly one notice with some text and leave no undo step.
    EXPECT_EQ(notices.size(), 1);
    if (!notices.isEmpty()) {
      EXPECT_FALSE(notices.front().isEmpty());
    }
    EXPECT_FALSE(editor->Document()->isUndoAvailable());
    // The merge-part case starts from a document merged after SetUp, so it checks its own document
    // above instead of this one.
    if (std::string(c.what).rfind("merge part", 0) != 0) {
      EXPECT_EQ(editor->Document()->toHtml(), before);
    }
    notices.clear();
  }
}

TEST_F(TableCommands, InsertTableDialogPutsATableAtTheCaretAsOneStep) {
  QTextCursor cursor(editor->Document());
  // Position 6 lies inside the paragraph's text.
  cursor.setPosition(6);  // inside "Перед таблицей"
  editor->SetTextCursor(cursor);
  AnswerCounts(2, 4);
  const QString before = editor->Document()->toHtml();
  Act("table_insert")->trigger();
  QTextTable* table = editor->Operations().CaretTable();
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->rows(), 2);
  EXPECT_EQ(table->columns(), 4);
  EXPECT_TRUE(editor->Operations().CellSideShown(EditorOperations::CellSide::Top));
  // Merge is enabled here because the caret is now in the new table.
  EXPECT_TRUE(Act("table_merge_cells")->isEnabled());
  editor->Undo();
  EXPECT_EQ(editor->Document()->toHtml(), before);
}

TEST_F(TableCommands, ATableInsertedAtTheEndOfAParagraphGoesBelowItWithoutAnEmptyLine) {
  // "Перед таблицей" | table | "Под ней" (centred), the caret at the end of the first paragraph.
  editor->Clear();
  QTextCursor cursor(editor->Document());
  cursor.insertText(QStringLiteral("Над таблицей"));
  QTextBlockFormat centred;
  centred.setAlignment(Qt::AlignHCenter);
  cursor.insertBlock(centred);
  cursor.insertText(QStringLiteral("Под ней"));
  editor->Format();
  // Position 12 is the end of "Над таблицей", which is 12 characters long.
  cursor.setPosition(12);
  editor->SetTextCursor(cursor);
  editor->Document()->clearUndoRedoStacks();
  const QString before = editor->Document()->toHtml();
  ASSERT_EQ(editor->Operations().InsertTable(1, 2, InsertedTableLook(2, true, true)), QString());
  QTextTable* table = editor->Operations().CaretTable();
  ASSERT_NE(table, nullptr);
  // The first block after the table must still be "Под ней" and still centred, and the first
  // paragraph must be unchanged: no empty paragraph is put between them.
  const QTextBlock after = editor->Document()->findBlock(table->lastPosition() + 1);
  EXPECT_EQ(after.text(), QStringLiteral("Под ней"));
  EXPECT_EQ(after.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
  EXPECT_EQ(editor->Document()->begin().text(), QStringLiteral("Над таблицей"));
  editor->Undo();
  EXPECT_EQ(editor->Document()->toHtml(), before);
  // At the end of the last paragraph the table keeps the empty paragraph after it: the text
  // goes on there.
  cursor.movePosition(QTextCursor::End);
  editor->SetTextCursor(cursor);
  ASSERT_EQ(editor->Operations().InsertTable(1, 2, InsertedTableLook(2, true, true)), QString());
  // The last block has length 1, so it is an empty paragraph after the table. The block before it
  // is the table's last cell, which is empty.
  EXPECT_EQ(editor->Document()->lastBlock().length(), 1);
  EXPECT_EQ(editor->Document()->lastBlock().previous().text(), QString());  // a cell
}

TEST_F(TableCommands, TableCommandsAreEnabledOnlyInATable) {
  EXPECT_TRUE(Act("table_delete_rows")->isEnabled());
  EXPECT_TRUE(Act("table_cell_border_all")->isEnabled());
  QTextCursor cursor(editor->Document());
  // Position 2 lies in the paragraph before the table, outside it.
  cursor.setPosition(2);
  editor->SetTextCursor(cursor);
  window.Commands->SyncToCaret();
  // Every action in the table's in-table list must be disabled, while inserting a table stays
  // enabled.
  for (QAction* action : window.Commands->Table.InTable()) EXPECT_FALSE(action->isEnabled()) << action->objectName().toStdString();
  EXPECT_TRUE(Act("table_insert")->isEnabled());
}

TEST_F(TableCommands, TheToolBarsAndTheMenuHoldTheCommandsInOrder) {
  auto names = [](const QList<QAction*>& actions) {
    QStringList result;
    for (QAction* action : actions)
      result << (action->isSeparator() ? QStringLiteral("-") : action->menu() ? action->menu()->objectName() : action->objectName());
    return result.join(' ');
  };
  EXPECT_EQ(names(window.findChild<QToolBar*>("Cell Borders")->actions()),
            "table_cell_border_left table_cell_border_right table_cell_border_top "
            "table_cell_border_bottom table_cell_border_all table_cell_border_none");
  EXPECT_EQ(names(window.findChild<QToolBar*>("Table")->actions()),
            "table_insert_column_left table_insert_column_right - table_insert_row_above "
            "table_insert_row_below - table_delete_rows table_delete_columns table_delete - "
            "table_merge_cells table_split_cells");
  EXPECT_EQ(names(window.findChild<QMenu*>("mitTable")->actions()),
            "table_insert - table_insert_column_left table_insert_column_right - "
            "table_insert_row_above table_insert_row_below - table_delete_rows "
            "table_delete_columns table_delete - mitTableSelect - mitTableAlignCellContents "
            "mitTableCellBorders - table_split_cells table_merge_cells - table_grid_lines - "
            "table_properties table_krugolet");
}

TEST_F(TableCommands, TheSizeGridInsertsTheMarkedTable) {
  auto* grid = window.findChild<TTableSizeGrid*>();
  ASSERT_NE(grid, nullptr);
  QTextCursor cursor(editor->Document());
  cursor.movePosition(QTextCursor::End);
  editor->SetTextCursor(cursor);
  grid->Mark(4, 5);
  // The signal is sent with the grid's marked size, 4 rows by 5 columns, as a click on the grid
  // would send it.
  emit grid->chosen(grid->MarkedRows(), grid->MarkedColumns());
  QTextTable* table = editor->Operations().CaretTable();
  ASSERT_NE(table, nullptr);
  // The new table, at the document's end, must not be the fixture's table.
  EXPECT_NE(table, Table());
  EXPECT_EQ(table->rows(), 4);
  EXPECT_EQ(table->columns(), 5);
}

TEST_F(TableCommands, AnAppendedReportTableIsUndoneInOneStepAndANewReportStartsAfresh) {
  // When run, the writer turns the report page to landscape and adds a 40 × 12 table whose cells
  // are numbered r·12 + c.
  window.SetKrugoletWriter([&](RichDocument& d) {
    PagedEditor* report = window.ReportEditor();
    PageSetup landscape = report->Page();
    landscape.orientation = QPageLayout::Landscape;
    report->Operations().ChangePageSetup(landscape);
    RichTable table = d.AddTable(40, 12);
    for (int r = 0; r < 40; ++r)
      for (int c = 0; c < 12; ++c) table.Cell(r, c).Add(QString::number(r * 12 + c), 0);
  });
  window.ClearReport();
  window.Report().AddNL(QStringLiteral("Отчёт"), 1, 0);
  window.FormatReport();
  PagedEditor* report = window.ReportEditor();
  EXPECT_FALSE(report->Document()->isUndoAvailable());
  const QString before = report->Document()->toHtml();
  Act("table_krugolet")->trigger();
  ASSERT_EQ(report->Doc().Tables().size(), 1u);
  EXPECT_EQ(report->Page().orientation, QPageLayout::Landscape);
  // One undo must remove the table and bring back the portrait page, so both changes are a single
  // step.
  report->Undo();
  EXPECT_TRUE(report->Doc().Tables().empty());
  EXPECT_EQ(report->Document()->toHtml(), before);
  EXPECT_EQ(report->Page().orientation, QPageLayout::Portrait);
  EXPECT_FALSE(report->Document()->isUndoAvailable());
  report->Redo();
  EXPECT_EQ(report->Doc().Tables().size(), 1u);
}

TEST_F(TableCommands, TablePropertiesRefuseAWidthOutOfRangeAndGridLinesShowOnlyOnScreen) {
  Answers().commandDialog = [](QDialog* d) {
    auto* p = static_cast<TTablePropertiesDialog*>(d);
    p->WidthKind()->setCurrentIndex(1);
    // Width kind 1 is a percentage, so 400 must be refused with one notice and the document left
    // as it was.
    p->Width()->setValue(400);
    return int(QDialog::Accepted);
  };
  const QString before = editor->Document()->toHtml();
  Act("table_properties")->trigger();
  EXPECT_EQ(notices.size(), 1);
  EXPECT_EQ(editor->Document()->toHtml(), before);

  // A table without lines: the grid shows it on screen, and the document does not change.
  Act("table_select_table")->trigger();
  Act("table_cell_border_none")->trigger();
  // The window is shown at a fixed size, so the viewport can be grabbed with and without grid
  // lines.
  window.resize(900, 700);
  window.show();
  QApplication::processEvents();
  const QImage plain = editor->viewport()->grab().toImage();
  const QString withoutGrid = editor->Document()->toHtml();
  Act("table_grid_lines")->trigger();
  QApplication::processEvents();
  const QImage grid = editor->viewport()->grab().toImage();
  // The grid changes only the screen: the pictures differ, but the HTML stays the same.
  EXPECT_NE(plain, grid);
  EXPECT_EQ(editor->Document()->toHtml(), withoutGrid);
  // Grid lines are turned off again, so they are not left on.
  Act("table_grid_lines")->trigger();
}

namespace {

// The first page of the editor's document as printed, on white.
QImage FirstPage(PagedEditor* editor) {
  // Draws the document's layout into a white image one page in size, clipped to the first page.
  QTextDocument* document = editor->Document();
  QImage image(document->pageSize().toSize(), QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  QAbstractTextDocumentLayout::PaintContext context;
  context.clip = QRectF(QPointF(0, 0), document->pageSize());
  document->documentLayout()->draw(&painter, context);
  return image;
}

// The widths of the lines met walking from `from` in steps of `step` over `length` pixels.
std::vector<int> LineWidths(const QImage& image, QPoint from, QPoint step, int length) {
  std::vector<int> widths;
  int run = 0;
  // Walks `length` + 1 points and counts each run of dark pixels, those with grey below 128.
  // Light, dark, dark, light, dark gives {2, 1}. A run still open at the end is counted too.
  for (int i = 0; i <= length; ++i) {
    const QPoint p = from + step * i;
    if (qGray(image.pixel(p)) < 128) {
      ++run;
    } else if (run > 0) {
      widths.push_back(run);
      run = 0;
    }
  }
  if (run > 0) widths.push_back(run);
  return widths;
}

// Distinct cells along row 0 or down column 0: the lines between them and the two outer ones.
int LinesAcross(QTextTable* table, bool alongRow) {
  // Counts only the cells that start at each position, so a merged cell met again is skipped.
  // After merging a1 to b2, row 0 holds cells starting at columns 0 and 2: 2 cells, so 3 lines.
  int cells = 0;
  for (int i = 0; i < (alongRow ? table->columns() : table->rows()); ++i) {
    const QTextTableCell cell = alongRow ? table->cellAt(0, i) : table->cellAt(i, 0);
    if ((alongRow ? cell.column() : cell.row()) == i) ++cells;  // not a merged cell met again
  }
  return cells + 1;
}

}  // namespace

// An inserted table draws each line between two cells once; the commands that change its lines
// or cells keep every line where it was, one pixel wide.
TEST_F(TableCommands, CommandsKeepEveryLineOnePixelWide) {
  // Empty cells: nothing but the lines is dark inside the table.
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) {
      QTextCursor cursor = Table()->cellAt(r, c).firstCursorPosition();
      cursor.setPosition(Table()->cellAt(r, c).lastPosition(), QTextCursor::KeepAnchor);
      cursor.removeSelectedText();
    }
  editor->Document()->clearUndoRedoStacks();
  const struct {
    const char* action;
    std::function<void(TableCommands*)> prepare;
  } cases[] = {
      {nullptr, {}},
      {"table_insert_row_below", [](auto* t) { t->CaretIn(2, 2); }},
      {"table_insert_row_above", [](auto* t) { t->CaretIn(0, 0); }},
      {"table_insert_column_right", [](auto* t) { t->CaretIn(2, 2); }},
      {"table_insert_column_left", [](auto* t) { t->CaretIn(0, 0); }},
      {"table_delete_rows", [](auto* t) { t->CaretIn(2, 1); }},
      {"table_delete_columns", [](auto* t) { t->CaretIn(1, 2); }},
      {"table_merge_cells", [](auto* t) { t->SelectCells(0, 0, 1, 1); }},
      {"table_split_cells", [](auto* t) { t->AnswerCounts(2, 3); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.action ? c.action : "as inserted");
    CaretIn(1, 1);
    if (c.prepare) c.prepare(this);
    if (c.action) Act(c.action)->trigger();
    QTextTable* table = Table();
    const QRectF box = editor->Document()->documentLayout()->frameBoundingRect(table);
    const QImage page = FirstPage(editor);
    // Across the first row, then down the first column just right of its left line, from the
    // table's top line.
    const std::vector<int> vertical = LineWidths(page, QPoint(0, int(box.top()) + 5), QPoint(1, 0), page.width() - 1);
    ASSERT_FALSE(vertical.empty());
    // The first dark pixel on that row is the table's left line.
    int firstLine = 0;
    while (qGray(page.pixel(firstLine, int(box.top()) + 5)) >= 128) ++firstLine;
    // Climbs from that row, 3 pixels right of the left line, until it reaches the top line. The
    // walk down then starts one pixel above it, so the top line is counted.
    int topLine = int(box.top()) + 5;
    while (topLine > 0 && qGray(page.pixel(firstLine + 3, topLine)) >= 128) --topLine;
    const std::vector<int> horizontal = LineWidths(page, QPoint(firstLine + 3, topLine - 1), QPoint(0, 1),
                                                   int(box.height()) + 10);
    // The number of lines must equal the distinct cells plus one, so a line shared by two cells is
    // drawn once, and each line must be one pixel wide.
    EXPECT_EQ(int(vertical.size()), LinesAcross(table, true));
    EXPECT_EQ(int(horizontal.size()), LinesAcross(table, false));
    for (int width : vertical) EXPECT_EQ(width, 1);
    for (int width : horizontal) EXPECT_EQ(width, 1);
    // Undo runs only when an action ran, so the stack must be empty after every case.
    if (c.action) editor->Undo();
    EXPECT_FALSE(editor->Document()->isUndoAvailable());
  }
}
