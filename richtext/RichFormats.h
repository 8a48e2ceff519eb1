// The user properties that tie QTextDocument formats to style numbers and hyperlink numbers.
// Exporters, the editor and tests read these to learn what a run or a paragraph was written as.
#pragma once

#include <QTextFormat>

namespace RichProperty {
// On QTextCharFormat: the text style number (int) of the run.
inline constexpr int TextStyleNo = QTextFormat::UserProperty + 0x100;
// On QTextCharFormat: the hyperlink (jump) number of an anchor run, 0, 1, 2... in document order.
inline constexpr int JumpId = QTextFormat::UserProperty + 0x101;
// On QTextBlockFormat: the paragraph style number (int) of the paragraph.
inline constexpr int ParaStyleNo = QTextFormat::UserProperty + 0x102;
// On QTextBlockFormat: the empty block is not a paragraph yet, only the place where the next
// Add/AddNL writes (a cleared document or cell, the block Qt keeps after a table).
inline constexpr int Vacant = QTextFormat::UserProperty + 0x103;
// On QTextCharFormat of a hyperlink run: serial of the Add call that wrote it, so that two
// adjacent links of the same style stay two links (Qt would merge equal formats into one run).
inline constexpr int JumpSerial = QTextFormat::UserProperty + 0x104;

// On QTextTableFormat: the TableLook the table was added with, as written (Qt's own border
// properties hold what is drawn, which can only approximate 3-D borders).
inline constexpr int LookBorderKind = QTextFormat::UserProperty + 0x110;      // int (BorderKind)
inline constexpr int LookBorderWidth = QTextFormat::UserProperty + 0x111;     // int
inline constexpr int LookBorderColor = QTextFormat::UserProperty + 0x112;     // QColor
inline constexpr int LookBorderLight = QTextFormat::UserProperty + 0x113;     // QColor
inline constexpr int LookCellBorderKind = QTextFormat::UserProperty + 0x114;  // int (BorderKind)
inline constexpr int LookCellBorderWidth = QTextFormat::UserProperty + 0x115; // int
inline constexpr int LookCellBorderColor = QTextFormat::UserProperty + 0x116; // QColor
inline constexpr int LookCellBorderLight = QTextFormat::UserProperty + 0x117; // QColor
inline constexpr int LookBorderSpacing = QTextFormat::UserProperty + 0x118;   // int
// On QTextTableFormat: rows are kept whole across page breaks (bool, TableLook::keepRowsWhole).
inline constexpr int KeepRowsWhole = QTextFormat::UserProperty + 0x119;
// On a table cell's format: layout units added to the cell's bottom padding so that the next row
// starts on a new page; set and cleared by the pagination, never part of the table's look.
inline constexpr int PageFill = QTextFormat::UserProperty + 0x11A;  // double
// On a table cell's format: its bottom padding was set only to carry PageFill.
inline constexpr int PageFillOwnsPadding = QTextFormat::UserProperty + 0x11B;  // bool
}  // namespace RichProperty

// The anchor href written for hyperlink number `id` ("jump:<id>").
QString JumpHref(int id);
// The hyperlink number in an href written by JumpHref, or -1 for any other href.
int JumpIdFromHref(const QString& href);
