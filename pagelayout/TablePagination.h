// Tables that keep their rows whole across page breaks. Qt's layout moves a row to the next page
// only when none of its cells' first lines fits on the current one; a row whose cells hold more
// lines is split between pages. For tables marked keepRowsWhole (TableLook) this pass lengthens
// the row above such a row to the foot of the page, so the row starts on the next page whole and
// the table is closed by the bottom rule of that lengthened row at every page foot.
#pragma once

class QPainter;
class QTextDocument;
class QTextFormat;
struct PageGeometry;

// Lays `document` out for `geometry` (already applied to it) and moves every split row of the
// marked tables to the next page. An endless geometry only removes earlier adjustments. The
// adjustments live on the cells (RichProperty::PageFill) and are redone on every call; the
// document's modified flag is left as it was.
void KeepTableRowsWhole(QTextDocument* document, const PageGeometry& geometry);

// Qt leaves a table that runs on over a page break open at the page foot; this draws the rule
// that closes every marked table there, on `page` of `document` laid out for `geometry`.
// `painter` is in document coordinates.
void DrawTableFootRules(QPainter* painter, QTextDocument* document, const PageGeometry& geometry, int page);

// Layout units the pagination added to the bottom padding of the cell with this format.
double PageFillOf(const QTextFormat& cellFormat);
