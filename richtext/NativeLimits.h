// What a native document may hold: the sizes and numbers a real document needs, and no more.
// The reader refuses a file beyond them; the writer brings stray numbers (from a pasted page, say)
// within them and refuses to save what it could not open again.
#pragma once

#include <QVariant>
#include <QtGlobal>

namespace native {

// Tables and frames inside one another.
constexpr int kMaxNesting = 8;
// Grid cells of one table (merged cells count every cell they cover), and of all tables. Laying
// out a table costs about 0.1 ms a cell, so these keep the opening of any file to a second or
// two; one table is as large as the RTF reader and the table commands allow, and the largest
// report (the calendar of a summer, about 3,000 cells) fits many times over.
constexpr qint64 kMaxTableCells = 100 * 100;
constexpr qint64 kMaxDocumentCells = 2 * kMaxTableCells;
constexpr int kMaxTableColumns = 1000;

// Margins, paddings, spacings, borders, indents and letter spacing, in points or pixels.
constexpr double kMaxSpace = 1000;
// Widths and heights of pictures, frames and columns, tab positions.
constexpr double kMaxExtent = 20000;
constexpr double kMaxFontSize = 1000;
// Indent steps of a paragraph or list (each is the document's indent width).
constexpr int kMaxIndentSteps = 50;
constexpr double kMaxIndentWidth = 200;

// True for a list of lengths as a table format keeps its column widths (a QVariantList of
// QTextLength; Qt stores QList<QTextLength> properties that way).
bool IsLengthList(const QVariant& value);

// True when `value` is a sound value of property `key`: numbers finite and within the
// property's range, enumerations within their enumeration, lengths of a known kind.
bool WithinLimits(int key, const QVariant& value);

// `value` brought within the limits of property `key`, or an invalid QVariant when nothing sound
// can stand for it (NaN, infinity, an unknown length kind).
QVariant Bounded(int key, const QVariant& value);

}  // namespace native
