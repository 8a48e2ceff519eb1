// Checks of the editor's layout (the page engine) against a fresh layout of its own, for the layout
// tests and the layout soak tool: how a document's layout differs from a fresh layout of it, and
// random keys to type into it.
#pragma once

#include <QString>
#include <random>

class QTextDocument;

// The first difference between the layout of `document` and the page engine's layout of a copy of
// it laid out from scratch with the same page settings, in words ("line 2 of paragraph 14 ..."); empty when
// there is none. Compared: the page count, the document's size, every paragraph's rectangle,
// text options and lines (place, text, width, natural width), every frame's rectangle and every
// table cell's, nested tables included.
QString DifferenceFromFreshLayout(const QTextDocument* document);

// Types one random key at a random place of `document`, as a person editing it might: in prose or
// in a table cell, a letter, a long word, a space, a tab, a bold letter, a right-to-left letter,
// a line or paragraph break, or a deletion. Returns what it did, for messages.
QString TypeRandomKey(QTextDocument* document, std::mt19937& random);

// A paragraph much wider than a report table's room: its column wraps it and stays short of its
// natural width.
QString LongCellText();

// Gives the tables of the root frame of `document` in turn: columns that follow their text (left
// as they are), percentage columns, fixed columns, and a long paragraph in cell (1, 1).
void GiveTablesEveryKindOfColumn(QTextDocument* document);
