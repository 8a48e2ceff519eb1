// TdmActions: the table commands (the "Таблица" menu and the "Cell Borders" and "Table" tool
// bars), their dialogs, and their state following the caret into and out of tables.
#include <QAction>
#include <QActionGroup>
#include <QMessageBox>
#include <QSpinBox>

#include "CommandDialogs.h"
#include "EditorActions.h"
#include "EditorOperations.h"
#include "Guard.h"
#include "PagedEditor.h"
#include "TableDialogs.h"

// Lists the 24 actions that are usable only while the caret is in a table of a writable editor.
// TableStateChanged enables or disables exactly these. InsertTable and GridLines are left out, so
// they stay enabled outside tables. Every member listed must already be created by
// CreateTableActions and CreateTableCellActions, because TableStateChanged dereferences each one.
std::vector<QAction*> TableActions::InTable() const {
  return {InsertColumnLeft, InsertColumnRight, InsertRowAbove, InsertRowBelow, DeleteRows,
          DeleteColumns,    DeleteTable,       SelectTable,    SelectColumns,  SelectRows,
          SelectCell,       AlignTop,          AlignMiddle,    AlignBottom,    AlignDefault,
          BorderLeft,       BorderTop,         BorderRight,    BorderBottom,   BorderAll,
          BorderNone,       SplitCells,        MergeCells,     Properties};
}

void TdmActions::CreateTableActions() {
  TableActions& t = Table;
  // Each hint holds a short text and a longer text split by a bar; the last string is an icon
  // name.
  t.InsertTable = Make("table_insert", "&Вставить таблицу...",
                       "Вставить таблицу|Вставить таблицу с заданным числом строк и столбцов",
                       "insert-table");
  t.InsertColumnLeft = Make("table_insert_column_left", "Вставить столбец с&лева",
                            "Столбец слева|Вставить столбец слева от выделенных ячеек",
                            "edit-table-insert-column-left");
  t.InsertColumnRight = Make("table_insert_column_right", "Вставить столбец с&права",
                             "Столбец справа|Вставить столбец справа от выделенных ячеек",
                             "edit-table-insert-column-right");
  t.InsertRowAbove = Make("table_insert_row_above", "Вставить строку св&ерху",
                          "Строка сверху|Вставить строку над выделенными ячейками",
                          "edit-table-insert-row-above");
  t.InsertRowBelow = Make("table_insert_row_below", "Вставить строку сн&изу",
                          "Строка снизу|Вставить строку под выделенными ячейками",
                          "edit-table-insert-row-below");
  t.DeleteRows = Make("table_delete_rows", "Удалить ст&роки", "Удалить строки|Удалить строки выделенных ячеек",
                      "edit-table-delete-row");
  t.DeleteColumns = Make("table_delete_columns", "Удалить сто&лбцы",
                         "Удалить столбцы|Удалить столбцы выделенных ячеек", "edit-table-delete-column");
  t.DeleteTable = Make("table_delete", "Удалить &таблицу", "Удалить таблицу|Удалить всю таблицу",
                       "edit-table-delete");
  t.SplitCells = Make("table_split_cells", "&Разбить ячейки...",
                      "Разбить ячейки|Разбить ячейку на несколько строк и столбцов", "edit-table-cell-split");
  t.MergeCells = Make("table_merge_cells", "&Объединить ячейки",
                      "Объединить ячейки|Объединить выделенные ячейки в одну", "edit-table-cell-merge");
  // GridLines gets the trailing true that is also passed to the alignment and side actions, which
  // are the actions this file reacts to with a check state.
  t.GridLines = Make("table_grid_lines", "Показывать &сетку",
                     "Сетка|Показывать пунктиром ячейки без границ (на печать не выводится)", "", {}, true);
  t.Properties = Make("table_properties", "&Свойства таблицы...",
                      "Свойства таблицы|Ширина, положение, интервалы, линии и цвет таблицы, ширина и выравнивание ячейки");
  // Inserting works outside a table, so it goes through the active window editor.
  // InsertTableExecute itself rejects a null or read-only editor.
  OnWindow(t.InsertTable, [this] { InsertTableExecute(Active()); });
  OnEditor(t.Properties, [this](PagedEditor* e, bool) { TablePropertiesExecute(e); });
  const QString title = QStringLiteral("Таблица");
  // Wraps the commands that answer with a refusal text: an empty answer means the change was made,
  // and a non-empty one is shown under the title "Таблица".
  auto refusing = [this, title](QAction* action, std::function<QString(PagedEditor*)> run) {
    OnEditor(action, [this, title, run](PagedEditor* e, bool) { Refused(title, run(e)); });
  };
  refusing(t.InsertColumnLeft, [](PagedEditor* e) { return e->Operations().InsertTableColumns(false); });
  refusing(t.InsertColumnRight, [](PagedEditor* e) { return e->Operations().InsertTableColumns(true); });
  refusing(t.InsertRowAbove, [](PagedEditor* e) { return e->Operations().InsertTableRows(false); });
  refusing(t.InsertRowBelow, [](PagedEditor* e) { return e->Operations().InsertTableRows(true); });
  refusing(t.MergeCells, [](PagedEditor* e) { return e->Operations().MergeTableCells(); });
  // The delete commands return nothing, so they never show a message.
  OnEditor(t.DeleteRows, [](PagedEditor* e, bool) { e->Operations().DeleteTableRows(); });
  OnEditor(t.DeleteColumns, [](PagedEditor* e, bool) { e->Operations().DeleteTableColumns(); });
  OnEditor(t.DeleteTable, [](PagedEditor* e, bool) { e->Operations().DeleteTable(); });
  OnEditor(t.SplitCells, [this](PagedEditor* e, bool) { SplitCellsExecute(e); });
  // The grid setting is pushed to every attached editor, not just the active one, and null entries
  // in editors_ are skipped.
  connect(t.GridLines, &QAction::toggled, this, Guarded(window_, [this](bool on) {
            for (PagedEditor* editor : editors_)
              if (editor) editor->SetGridLinesShown(on);
          }));
}

void TdmActions::CreateTableCellActions() {
  TableActions& t = Table;
  using Part = EditorOperations::TablePart;
  // Each entry pairs the member to fill with its object name and table part. The captions in
  // selectCaptions follow the same order by index, so the two arrays must be kept in step.
  const std::pair<QAction**, std::pair<const char*, Part>> selects[] = {
      {&t.SelectTable, {"table_select_table", Part::Table}},
      {&t.SelectColumns, {"table_select_columns", Part::Columns}},
      {&t.SelectRows, {"table_select_rows", Part::Rows}},
      {&t.SelectCell, {"table_select_cell", Part::Cell}},
  };
  const char* selectCaptions[] = {"&Таблицу", "&Столбцы", "С&троки", "&Ячейку"};
  for (size_t i = 0; i < std::size(selects); ++i) {
    const auto& [member, what] = selects[i];
    *member = Make(what.first, selectCaptions[i], "Выделить|Выделить часть таблицы");
    // The part is captured by value, so each of the four actions selects its own part.
    OnEditor(*member, [part = what.second](PagedEditor* e, bool) { e->Operations().SelectTablePart(part); });
  }
  // The group makes the four alignment actions mutually exclusive. TableStateChanged checks one of
  // them to mirror the caret cell.
  t.CellAlignment = new QActionGroup(this);
  const struct {
    QAction** member;
    const char* name;
    const char* caption;
    // An empty Qt::Alignment stands for "По умолчанию", meaning no vertical alignment is set on
    // the cell.
    Qt::Alignment alignment;
  } aligns[] = {
      {&t.AlignTop, "table_cell_align_top", "По &верхнему краю", Qt::AlignTop},
      {&t.AlignMiddle, "table_cell_align_middle", "По &центру", Qt::AlignVCenter},
      {&t.AlignBottom, "table_cell_align_bottom", "По &нижнему краю", Qt::AlignBottom},
      {&t.AlignDefault, "table_cell_align_default", "По &умолчанию", Qt::Alignment()},
  };
  for (const auto& a : aligns) {
    *a.member = Make(a.name, a.caption, "Выравнивание в ячейке|Расположить текст ячеек по высоте", "", {}, true);
    t.CellAlignment->addAction(*a.member);
    OnEditor(*a.member,
             [alignment = a.alignment](PagedEditor* e, bool) { e->Operations().SetCellContentAlignment(alignment); });
  }
  using Side = EditorOperations::CellSide;
  const struct {
    QAction** member;
    const char* name;
    const char* caption;
    const char* hint;
    const char* icon;
    Side side;
  } sides[] = {
      {&t.BorderLeft, "table_cell_border_left", "&Левая граница",
       "Левая граница|Показать или скрыть левую границу выделенных ячеек", "format-border-set-left", Side::Left},
      {&t.BorderTop, "table_cell_border_top", "&Верхняя граница",
       "Верхняя граница|Показать или скрыть верхнюю границу выделенных ячеек", "format-border-set-top", Side::Top},
      {&t.BorderRight, "table_cell_border_right", "&Правая граница",
       "Правая граница|Показать или скрыть правую границу выделенных ячеек", "format-border-set-right", Side::Right},
      {&t.BorderBottom, "table_cell_border_bottom", "&Нижняя граница",
       "Нижняя граница|Показать или скрыть нижнюю границу выделенных ячеек", "format-border-set-bottom", Side::Bottom},
  };
  for (const auto& s : sides) {
    *s.member = Make(s.name, s.caption, s.hint, s.icon, {}, true);
    // `on` is the action's new check state, so one click shows or hides that side of the selected
    // cells.
    OnEditor(*s.member, [side = s.side](PagedEditor* e, bool on) { e->Operations().SetCellSideShown(side, on); });
  }
  t.BorderAll = Make("table_cell_border_all", "В&се границы", "Все границы|Обвести каждую выделенную ячейку",
                     "format-border-set-all");
  t.BorderNone = Make("table_cell_border_none", "&Без границ", "Без границ|Убрать границы выделенных ячеек",
                      "format-border-set-none");
  // These two are plain actions that set all four sides at once. The side buttons pick up the
  // result only when TableStateChanged next runs.
  OnEditor(t.BorderAll, [](PagedEditor* e, bool) { e->Operations().SetCellSidesShown(true); });
  OnEditor(t.BorderNone, [](PagedEditor* e, bool) { e->Operations().SetCellSidesShown(false); });
}

void TdmActions::TableStateChanged() {
  PagedEditor* editor = Active();
  // False when there is no active editor, the caret is outside a table, or the editor is
  // read-only; in every one of these cases all InTable actions are disabled.
  const bool inTable = editor && editor->Operations().CaretTable() && !editor->IsReadOnly();
  for (QAction* action : Table.InTable()) action->setEnabled(inTable);
  // Outside a table the alignment and border buttons keep the check states of the last table cell
  // shown.
  if (!inTable) return;
  const Qt::Alignment alignment = editor->Operations().CellContentAlignment();
  // VCenter is tested first, then Bottom, then Top. With combined flags, such as
  // AlignTop|AlignVCenter, Middle wins. An empty alignment falls through to Default.
  QAction* checked = alignment & Qt::AlignVCenter ? Table.AlignMiddle
                     : alignment & Qt::AlignBottom ? Table.AlignBottom
                     : alignment & Qt::AlignTop    ? Table.AlignTop
                                                   : Table.AlignDefault;
  checked->setChecked(true);
  using Side = EditorOperations::CellSide;
  // Each side button shows whether that side is drawn for the caret cell, as EditorOperations
  // reports it.
  Table.BorderLeft->setChecked(editor->Operations().CellSideShown(Side::Left));
  Table.BorderTop->setChecked(editor->Operations().CellSideShown(Side::Top));
  Table.BorderRight->setChecked(editor->Operations().CellSideShown(Side::Right));
  Table.BorderBottom->setChecked(editor->Operations().CellSideShown(Side::Bottom));
}

void TdmActions::Refused(const QString& title, const QString& refusal) {
  // An empty refusal means success, and nothing is shown.
  if (refusal.isEmpty()) return;
  Notify(title, refusal);
}

// Returns before any dialog appears when there is no editor or it is read-only. A cancelled dialog
// leaves the document untouched.
void TdmActions::InsertTableExecute(PagedEditor* editor) {
  if (!editor || editor->IsReadOnly()) return;
  TInsertTableDialog dialog(window_);
  if (RunCommandDialog(&dialog) != QDialog::Accepted) return;
  // The counts come from spin boxes that allow 0 to 1000000, so bad sizes are turned down by
  // InsertTable and shown here under the dialog's title.
  Refused(dialog.windowTitle(),
          editor->Operations().InsertTable(dialog.Rows()->value(), dialog.Columns()->value(), dialog.Look()));
  // Runs after any accepted dialog, whether or not the insertion was refused.
  SyncToCaret();
}

void TdmActions::SplitCellsExecute(PagedEditor* editor) {
  // Does nothing unless the caret is in a table; the same check guards TablePropertiesExecute.
  if (!editor->Operations().CaretTable()) return;
  TSplitCellsDialog dialog(window_);
  if (RunCommandDialog(&dialog) != QDialog::Accepted) return;
  Refused(dialog.windowTitle(),
          editor->Operations().SplitTableCells(dialog.Rows()->value(), dialog.Columns()->value()));
}

void TdmActions::TablePropertiesExecute(PagedEditor* editor) {
  if (!editor->Operations().CaretTable()) return;
  // The properties before editing go both to the dialog and to SetTableProperties, so the
  // operation receives the old and the new values together.
  const EditorOperations::TableProperties before = editor->Operations().CaretTableProperties();
  // MmToLayout(1, dpi) gives layout units per millimetre. The dialog uses it to show and read
  // fixed table widths in millimetres.
  TTablePropertiesDialog dialog(window_, before, MmToLayout(1, editor->Geometry().dpi));
  if (RunCommandDialog(&dialog) != QDialog::Accepted) return;
  Refused(dialog.windowTitle(), editor->Operations().SetTableProperties(before, dialog.Properties()));
}
