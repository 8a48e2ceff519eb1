// The layout of a paginated document in the editor: Qt's own document layout, with a shortcut for
// the edits typing makes, so a keystroke costs the same above a hundred tables as in plain prose.
//
// Why: once a QTextDocument has a page height, Qt's layout answers any change by walking the
// root frame from the checkpoint before the change to the end of the document and laying out
// every table it meets anew (a table may break across a page differently when it moves), even
// when nothing after the change has moved. A key typed on page 1 of a report lays out all its
// tables again.
//
// The shortcut: a change inside one paragraph of the root frame that leaves that paragraph with
// the same lines of the same height moves nothing after it. Its lines are broken again in place
// (same widths, same positions), and the rest of the layout is kept exactly as it was. The same
// holds in a paragraph of a table cell (a table of the root frame without tables inside) when,
// besides, the table keeps its column widths: Qt works them out from every cell's paragraphs laid
// out on unbounded lines (their widest unbreakable piece and their natural width), so the
// paragraph's reach past its lines, before the change (remembered from the change before) and
// after it, must either be the same or stay within what the rest of its column reaches; in a
// column that follows its text, the natural width may also change while the column stays short
// of it before and after (Qt then gives the column the same share of the room). Any other
// change (a new line, a new paragraph, a table, a paragraph beside a table, a cell that may widen
// or narrow its column, the first change in a cell paragraph, a lazy layout still running) goes to
// Qt's layout as before, so every page, count and position stays what a fresh layout of the same
// document gives. Qt's pass after changes made in place is told to start no later than the first
// of them: the check points it resumes from (found by position) still hold the positions of
// before those changes.
//
// The layout also keeps the fonts the document's text uses alive (FontHolder.h).
#pragma once

class QTextDocument;

// Gives `document` the editor's layout (its previous layout is dropped).
void InstallPagedLayout(QTextDocument* document);

// Gets the editor's layout of `document` ready for typing at `position` (the caret): in a table
// cell, the paragraph's widths are read now, so that the first key there can be laid out in
// place too. Changes nothing on the pages; does nothing for any other layout.
void PrepareForTyping(QTextDocument* document, int position);

// How the changes of a document with the editor's layout were laid out so far; for tests and
// benchmarks. All zero for any other layout.
struct PagedLayoutCounts {
  int inPlace = 0;  // lines broken again inside one paragraph, nothing else touched
  int full = 0;     // handed to Qt's layout
};
PagedLayoutCounts LayoutCounts(const QTextDocument* document);

// Turns the in-place shortcut of the editor's layout of `document` off (every change goes to Qt's
// layout) or on again; for tests and tools that compare the two.
void SetLayoutInPlace(QTextDocument* document, bool enabled);
