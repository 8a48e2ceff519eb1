// The file formats of paged documents: our native format (everything a document holds), plain
// text in Windows-1251 and Unicode, and the exports to HTML, PDF and ODF text. Files are written
// atomically; every failure is a DocumentError with a Russian message for the user.
#pragma once

#include <QByteArray>
#include <QColor>
#include <QString>
#include <QTextCursor>
#include <optional>
#include <stdexcept>
#include <vector>

#include "DocumentInfo.h"
#include "PageSetup.h"
#include "RichStyles.h"

class QTextDocument;
struct PageGeometry;

enum class DocumentFormat {
  Native,       // our own: text, styles with their numbers, tables, pictures, page setup
  Rtf,          // rich text format, Windows-1251 (RtfFormat.h)
  TextAnsi,     // plain text, Windows-1251
  TextUnicode,  // plain text, UTF-8 (UTF-16 and UTF-8 with a byte order mark are read too)
  Html,         // export only: one file with the pictures inside
  Pdf,          // export only
  Odt,          // export only: ODF text document
};

struct FormatInfo {
  DocumentFormat format;
  QString filter;     // file dialog filter, e.g. "Документ Ровалеш (*.rvd)"
  QString extension;  // without the dot
  bool open = false;  // may be opened
  bool save = false;  // may be saved (and opened back)
  bool exportOnly = false;
  bool available = true;  // false while the format's reader and writer are missing
};

// Every format in the order of the file dialogs.
const std::vector<FormatInfo>& DocumentFormats();
const FormatInfo& InfoOf(DocumentFormat format);
// The format whose dialog filter is `filter`.
std::optional<DocumentFormat> FormatOfFilter(const QString& filter);
// Dialog filters joined with ";;", for opening, for saving and for exporting.
QString OpenFilters();
QString SaveFilters();
QString ExportFilters();

// A failure to read or write a document; what() is the Russian message (UTF-8).
class DocumentError : public std::runtime_error {
 public:
  explicit DocumentError(const QString& message);
  QString Message() const { return QString::fromUtf8(what()); }
};

// What a document file holds besides its text.
struct DocumentProperties {
  StyleSheet styles = StyleSheet::Standard();
  PageSetup page;
  QColor paperColor = Qt::white;
  DocumentInfo info;  // title, author, comments, for the exports that have room for them
};

// ---- Native format ----
// The first bytes of every native file.
QByteArray NativeMagic();
QByteArray WriteNative(const QTextDocument* document, const DocumentProperties& properties);
// Replaces the contents of `target` by the document in `bytes`. Throws DocumentError for anything
// that is not a complete native file of a version we know.
void ReadNative(const QByteArray& bytes, QTextDocument* target, DocumentProperties* properties);
// The two halves of ReadNative, for a caller that must prepare the target only once the file is
// known to be good (the editor lets go of its layout while a large document is built):
// CheckNative throws as ReadNative does and changes nothing; ReadCheckedNative reads bytes that
// passed it.
void CheckNative(const QByteArray& bytes);
void ReadCheckedNative(const QByteArray& bytes, QTextDocument* target, DocumentProperties* properties);

// The selection of `cursor` as a native document (the clipboard form between our editors).
QByteArray WriteNativeFragment(const QTextDocument* document, const QTextCursor& cursor,
                               const StyleSheet& styles);
// Reads a fragment written by WriteNativeFragment into the empty `fragment` and stores the
// pictures it uses in `destination` (renamed when the name is taken by another picture), so that
// the fragment can be inserted there. False for bytes that are no fragment.
bool ReadNativeFragment(const QByteArray& bytes, QTextDocument* fragment,
                        QTextDocument* destination);

// ---- Plain text ----
// Decodes text: a byte order mark (UTF-8, UTF-16 LE/BE) decides; otherwise valid UTF-8 is UTF-8
// and anything else Windows-1251. `detected` says which of the two text formats it was (pure
// ASCII counts as `hint`). Throws DocumentError for bytes that are no text (zero bytes without a
// byte order mark, a broken UTF-16 file).
QString DecodeText(const QByteArray& bytes, DocumentFormat hint, DocumentFormat* detected);
// `text` in Windows-1251; a character the code page lacks becomes "?" (Qt's encoder writes the
// control byte 1A for some of them). `lossy` (may be null) tells whether one did.
QByteArray EncodeCp1251(const QString& text, bool* lossy = nullptr);
// Encodes the document's text with CR LF line ends: Windows-1251 or UTF-8. Tables give one cell
// per line, pictures are left out. `lossy` tells whether a character had no Windows-1251 form.
QByteArray EncodeText(const QString& text, DocumentFormat format, bool* lossy);
// The document's text as a text file gives it: list items begin with their markers.
QString DocumentPlainText(const QTextDocument* document);

// ---- Exports ----
// One plain HTML page with the pictures embedded as data: addresses: the page margins as an
// @page rule, tables with their borders, one <p> per paragraph. Links as WrittenLinkTarget gives
// them; numbered report links and every other address become plain styled text.
// The letter spacing of `format` in points, 0 for none: the editor keeps an absolute spacing in
// pixels of 1/96 inch; one in percent is a share of the font's size.
double LetterSpacingPt(const QTextCharFormat& format);

QByteArray WriteHtml(const QTextDocument* document, const DocumentProperties& properties,
                     const QString& title);
// PDF of the pages as laid out for `geometry`.
QByteArray WritePdf(QTextDocument* document, const PageGeometry& geometry,
                    const DocumentProperties& properties, const QString& title);
// ODF text document (a zip package) with tables, pictures and the page setup.
QByteArray WriteOdt(const QTextDocument* document, const DocumentProperties& properties,
                    const QString& title);
// The files of that package by name, in package order ("mimetype" first).
std::vector<std::pair<QString, QByteArray>> OdtPackageFiles(const QTextDocument* document,
                                                           const DocumentProperties& properties,
                                                           const QString& title);

// ---- Files ----
// Reads a whole file; throws DocumentError when it cannot be read.
QByteArray ReadFileBytes(const QString& path);
// The Russian words for a system error text of Qt ("No space left on device" gives "на диске нет
// свободного места"); a text without Russian words is returned as it is.
QString FileErrorInRussian(const QString& errorString);
// Writes `data` to `path` so that the old file stays intact unless the new one is complete. A
// character device or FIFO there is written into as it stands (/dev/null, a pipe to a reader);
// a folder, a disk or a socket is refused. Throws DocumentError with the Russian reason.
void SaveFileAtomically(const QString& path, const QByteArray& data);
