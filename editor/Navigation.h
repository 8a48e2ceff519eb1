// Moving the caret from object to object of one kind (tables, pictures, headlines, hyperlinks),
// as the editor's object browser does. Plain functions over a QTextDocument.
#pragma once

#include <QTextDocument>
#include <vector>

// The kinds of the object browser, in its order.
enum class BrowseKind { None, Pages, Tables, Pictures, Headlines, Hyperlinks, Corrections, Find, GoTo };

// Where each object of `kind` starts, ascending: the first position inside each table, each
// picture, each run of text style 1 (headlines), each hyperlink. Empty for the other kinds.
std::vector<int> ObjectStarts(QTextDocument* document, BrowseKind kind);

// The start of the next object after `position` (forward) or the last one before it; -1 when
// there is none.
int NextObjectPosition(QTextDocument* document, int position, BrowseKind kind, bool forward);
