// Rich Text Format: the writer and the reader of documents in RTF, for files and for the
// clipboard. Text outside ASCII is written in Windows-1251 (\'xx) where that code page holds it
// and as \uN with a "?" fallback otherwise; the reader takes what word processors write: font,
// colour and style tables, \ucN, \'xx in the declared code page or the font's character set,
// fields (HYPERLINK), PNG and JPEG pictures (in the line and in shapes, where they take the
// anchor's place and the shape's size), tables (nested too; one wider than the paper, as
// LibreOffice writes a table of relative width, fits the text), lists, and the page (Letter and
// RTF's margins where the file names none). It skips the groups of destinations it knows and
// does not show and those marked \* it does not know; a destination word inside a group (a
// row's \ts) skips nothing.
#pragma once

#include <QByteArray>
#include <QTextCursor>

#include "DocumentFormats.h"

class QTextDocument;

// What the reader accepts from a file. Beyond these it refuses the file with a message (depth,
// cells) or leaves the surplus out (table entries, pictures), so that no file can make it use
// memory or time out of proportion to its size.
namespace RtfLimits {
inline constexpr int kMaxGroupDepth = 1000;          // nesting of { } groups
inline constexpr int kMaxTableNesting = 8;           // tables inside table cells, as in our own files
inline constexpr int kMaxTableColumns = 256;         // distinct cell edges of one table
inline constexpr int kMaxCellsPerTable = 10000;      // cells of one table (rows x columns)
inline constexpr int kMaxCellsInAll = 50000;         // cells of all tables together
inline constexpr int kMaxFonts = 4096;               // entries of the font table
inline constexpr int kMaxColors = 4096;              // entries of the colour table
inline constexpr int kMaxStyles = 4096;              // entries of the style sheet
inline constexpr int kMaxLists = 4096;               // lists and list overrides
inline constexpr qint64 kMaxPictureBytes = 32ll << 20;     // one picture's encoded bytes
inline constexpr qint64 kMaxPicturesBytes = 256ll << 20;   // all pictures' encoded bytes
inline constexpr int kMaxFieldInstruction = 4096;    // characters of a field's instruction
inline constexpr int kMaxNameChars = 256;            // a font, style or list name
inline constexpr int kMaxTabStops = 64;              // tab stops of one paragraph
}  // namespace RtfLimits

// The whole document with its page setup and the style sheet its runs and paragraphs name.
QByteArray WriteRtf(const QTextDocument* document, const DocumentProperties& properties);
// The selection of `cursor` (the clipboard's RTF form).
QByteArray WriteRtfFragment(const QTextDocument* document, const QTextCursor& cursor,
                            const StyleSheet& styles);

// True when `bytes` start like an RTF file ("{\rtf", after blanks).
bool LooksLikeRtf(const QByteArray& bytes);

// Replaces the contents of `target` by the RTF document in `bytes`. `properties` (may be null)
// comes in with the style sheet to map named styles onto (styles the file names and the sheet
// lacks are added) and goes out with the file's page setup where it gives one. Throws
// DocumentError for bytes that are no RTF and for files beyond RtfLimits.
void ReadRtf(const QByteArray& bytes, QTextDocument* target, DocumentProperties* properties);

// Inserts the RTF document in `bytes` at `cursor` (the clipboard and Insert File): its pictures
// are stored in the cursor's document under names of their own, and named styles `styles`
// lacks are added to it. Throws like ReadRtf.
void InsertRtf(const QByteArray& bytes, QTextCursor* cursor, StyleSheet* styles);
