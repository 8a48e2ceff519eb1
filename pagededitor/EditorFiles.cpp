// Loading a file into a paged editor and saving its document in any of the formats.
#include "EditorFiles.h"

#include <QFileInfo>
#include <QTextDocument>
#include <QTextDocumentFragment>

#include "HtmlListStarts.h"
#include "NativeLimits.h"
#include "ListMarkers.h"
#include "PagedEditor.h"
#include "RtfFormat.h"
#include "SafeDocument.h"

namespace {

// Judged first by the name: an .html or .htm suffix in any case is enough. Otherwise the first 512
// bytes, stripped of leading ASCII whitespace and lowercased, must begin with a doctype or an html
// tag. So "  <HTML lang=ru>" counts, while a page that opens with a comment or a byte order mark
// counts only by its suffix.
bool LooksLikeHtml(const QByteArray& bytes, const QString& path) {
  const QString suffix = QFileInfo(path).suffix().toLower();
  if (suffix == QLatin1String("html") || suffix == QLatin1String("htm")) return true;
  const QByteArray start = bytes.left(512).trimmed().toLower();
  return start.startsWith("<!doctype html") || start.startsWith("<html");
}

}  // namespace

// Gathers the editor's styles, page setup and paper colour with the document info read from its
// document; the RTF reader starts from these and every writer receives them.
DocumentProperties PropertiesOf(const PagedEditor& editor) {
  DocumentProperties properties;
  properties.styles = editor.Styles();
  properties.page = editor.Page();
  properties.paperColor = editor.PaperColor();
  properties.info = DocumentInfoOf(editor.Document());
  return properties;
}

DocumentFormat LoadIntoEditor(PagedEditor* editor, const QString& path, DocumentFormat hint) {
  const QByteArray bytes = ReadFileBytes(path);
  QTextDocument* document = editor->Document();
  if (bytes.startsWith(NativeMagic())) {
    DocumentProperties properties;
    // The bytes are checked while the editor still holds its old contents; only after that is the
    // document emptied and read.
    CheckNative(bytes);
    // Built without a layout; Format lays the whole document out once.
    editor->Clear();
    ReadCheckedNative(bytes, document, &properties);
    editor->Styles() = properties.styles;
    editor->SetPaperColor(properties.paperColor);
    editor->SetPageSetup(properties.page);
    editor->Format();
    editor->SetModified(false);
    return DocumentFormat::Native;
  }
  if (LooksLikeRtf(bytes)) {
    // The RTF reader starts from the editor's current properties, so whatever the file leaves
    // unset keeps its present value; the paper colour is not taken back from it.
    DocumentProperties properties = PropertiesOf(*editor);
    ReadRtf(bytes, document, &properties);
    editor->Styles() = properties.styles;
    editor->SetPageSetup(properties.page);
    editor->Format();
    editor->SetModified(false);
    return DocumentFormat::Rtf;
  }
  // Any hint other than the two text formats, such as Html or Pdf, is read as Unicode text.
  // DecodeText may report another text format through detected, and that is what the caller gets
  // back.
  if (hint != DocumentFormat::TextAnsi && hint != DocumentFormat::TextUnicode)
    hint = DocumentFormat::TextUnicode;
  DocumentFormat detected = hint;
  const QString text = DecodeText(bytes, hint, &detected);
  editor->Clear();
  document->setPlainText(text);
  document->clearUndoRedoStacks();
  editor->Format();
  editor->SetModified(false);
  return detected;
}

QByteArray EncodeFromEditor(PagedEditor* editor, DocumentFormat format, const QString& title,
                            bool* lossy) {
  if (lossy) *lossy = false;
  QTextDocument* document = editor->Document();
  const DocumentProperties properties = PropertiesOf(*editor);
  switch (format) {
    case DocumentFormat::Native: return WriteNative(document, properties);
    case DocumentFormat::TextAnsi:
    case DocumentFormat::TextUnicode: return EncodeText(DocumentPlainText(document), format, lossy);
    case DocumentFormat::Html: return WriteHtml(document, properties, title);
    case DocumentFormat::Pdf: {
      // The sheets object stays alive until WritePdf has returned; the braces limit it to this
      // case.
      const PagedEditor::SheetsForPrinting sheets(editor);
      return WritePdf(document, editor->Geometry(), properties, title);
    }
    case DocumentFormat::Odt: return WriteOdt(document, properties, title);
    case DocumentFormat::Rtf: return WriteRtf(document, properties);
  }
  // Reached only for a value outside the enumerators, since every named case returns.
  throw DocumentError(QStringLiteral("Неизвестный формат документа."));
}

void SaveFromEditor(PagedEditor* editor, const QString& path, DocumentFormat format, bool* lossy) {
  const QByteArray bytes =
      EncodeFromEditor(editor, format, QFileInfo(path).completeBaseName(), lossy);
  SaveFileAtomically(path, bytes);
}

DocumentFormat InsertFileIntoEditor(PagedEditor* editor, const QString& path) {
  const QByteArray bytes = ReadFileBytes(path);
  // A read-only editor inserts nothing and reports TextUnicode.
  if (editor->IsReadOnly()) return DocumentFormat::TextUnicode;
  QTextCursor cursor = editor->TextCursor();
  DocumentFormat format = DocumentFormat::TextUnicode;
  // Everything is read before the document changes, so a file that fails changes nothing.
  SafeTextDocument fragment;
  // Text in the file that names no font of its own comes in with the editor's default font.
  fragment.setDefaultFont(editor->Document()->defaultFont());
  if (bytes.startsWith(NativeMagic())) {
    // When the native fragment reader declines the bytes, ReadNative is run only to raise the
    // error it gives for this file.
    if (!ReadNativeFragment(bytes, &fragment, editor->Document()))
      ReadNative(bytes, &fragment, nullptr);  // throws the reader's own message
    format = DocumentFormat::Native;
  } else if (LooksLikeRtf(bytes)) {
    // RTF goes straight through the editor's cursor rather than into the fragment, inside one edit
    // block so it undoes as a single step. The catch closes the block before rethrowing, so an
    // exception leaves no block open.
    cursor.beginEditBlock();
    try {
      InsertRtf(bytes, &cursor, &editor->Styles());
    } catch (...) {
      cursor.endEditBlock();
      throw;
    }
    cursor.endEditBlock();
    editor->SetTextCursor(cursor);
    return DocumentFormat::Rtf;
  } else if (LooksLikeHtml(bytes, path)) {
    // HTML is decoded as Unicode text and passed through WithTablesNestedAtMost with
    // native::kMaxNesting before Qt parses it.
    const QString html = WithTablesNestedAtMost(DecodeText(bytes, DocumentFormat::TextUnicode, nullptr), native::kMaxNesting);
    fragment.setHtml(html);
    // List start numbers are read from the HTML source and given to the fragment's lists after
    // parsing.
    GiveHtmlListStarts(&fragment, html);
    format = DocumentFormat::Html;
  } else {
    // Plain text; the decoder sets format to the text format it detected.
    fragment.setPlainText(DecodeText(bytes, DocumentFormat::TextUnicode, &format));
  }
  // The fragment document goes along with its fragment, so list starts kept on it reach the
  // inserted lists.
  InsertFragmentKeepingListStarts(&cursor, QTextDocumentFragment(&fragment), fragment);
  editor->SetTextCursor(cursor);
  return format;
}
