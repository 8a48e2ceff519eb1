// Putting the caret into a table's cell and selecting a block of cells, as the mouse does.
#pragma once

#include <QTextTable>

#include "PagedEditor.h"

inline void Caret(PagedEditor* editor, QTextTable* table, int row, int column) {
  editor->SetTextCursor(table->cellAt(row, column).firstCursorPosition());
}

inline void SelectCells(PagedEditor* editor, QTextTable* table, int row, int column, int lastRow, int lastColumn) {
  QTextCursor cursor(editor->Document());
  cursor.setPosition(table->cellAt(row, column).firstPosition());
  cursor.setPosition(table->cellAt(lastRow, lastColumn).lastPosition(), QTextCursor::KeepAnchor);
  editor->SetTextCursor(cursor);
}
