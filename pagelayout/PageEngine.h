// The editor's own layout of paged documents: a QAbstractTextDocumentLayout that breaks every
// paragraph into lines with QTextLayout and places paragraphs, lists, tables and pictures on the
// pages of the document's page size (pages stacked one below the other, the root frame's margins
// as page margins). It lays documents out the way Qt's own document layout does (the same lines,
// the same column widths, the same page breaks), draws list markers itself (with their start
// numbers) and keeps the fonts the text uses alive while it works (FontHolder.h).
#pragma once

#include <QRectF>

class QTextDocument;
class QTextTable;
class QTextTableCell;

// Gives `document` the page engine as its layout (its previous layout is dropped).
void InstallPageEngine(QTextDocument* document);

// Whether `document` is laid out by the page engine.
bool UsesPageEngine(const QTextDocument* document);

// Where the page engine put `cell` of `table`: the area inside the cell's borders (its padding
// included), in document coordinates. Empty when the document has another layout or the cell is
// not laid out.
QRectF EngineCellRect(const QTextDocument* document, QTextTable* table, const QTextTableCell& cell);

// Lays `document` out again after a change only from the change on (on) or all of it (off), when
// it has the page engine.
void SetEngineIncremental(QTextDocument* document, bool on);

// How many times the page engine of `document` laid the document out from the start; for tests
// and benchmarks. 0 for any other layout.
int EngineFullLayouts(const QTextDocument* document);

// How many paragraphs and frames of the root frame the page engine of `document` laid out so far;
// for tests and benchmarks. 0 for any other layout.
int EngineItemsLaidOut(const QTextDocument* document);
