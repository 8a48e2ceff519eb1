// Helpers shared by the files of the document layer; not for use outside richtext/.
#pragma once

#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextDocument>
#include <QTextTable>

#include "RichFormats.h"
#include "RichStyles.h"

namespace richdetail {

// Per-document counters kept as dynamic properties of the QTextDocument, so that every writer of
// the same document (a view's, an editor's, a cell's) continues the same numbering.
int TakeNextJump(QTextDocument* document);
int TakeNextSerial(QTextDocument* document);
void ResetJumps(QTextDocument* document);

// A block that is only the place of the next write, not a paragraph (see RichProperty::Vacant).
inline bool IsVacant(const QTextBlock& block) {
  return block.isValid() && block.length() == 1 &&
         block.blockFormat().boolProperty(RichProperty::Vacant);
}

// What the last block of a scope (the whole document, or one cell) can take.
enum class Vacancy {
  None,        // a real paragraph: Add appends to it, AddNL starts a new one
  Reusable,    // no paragraph yet (cleared, or never written): the next write goes into it
  AfterTable,  // the block Qt keeps after a table: Qt draws it without height while it is
               // empty, so it stays vacant and the next paragraph gets a block of its own
};
Vacancy LastBlockVacancy(QTextDocument* document, bool isCell, int scopeEnd);

// Formats that carry a style's look and its number.
QTextCharFormat StyledCharFormat(const StyleSheet& styles, int textStyle);
QTextBlockFormat StyledBlockFormat(const StyleSheet& styles, int paraStyle);
QTextBlockFormat VacantBlockFormat(const StyleSheet& styles);

// Gives every hyperlink run its number in document order (and a matching href).
void RenumberJumps(QTextDocument* document);

// Throws unless `table` is alive and has a cell at `row`, `column`.
void CheckCell(const QTextTable* table, int row, int column);

}  // namespace richdetail
