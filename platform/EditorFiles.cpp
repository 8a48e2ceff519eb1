// Loading a file into a paged editor and saving its document in any of the formats.
#include "EditorFiles.h"

#include <QFileInfo>
#include <QTextDocument>

#include "PagedEditor.h"

namespace {

// Only the name and extension of the path, used in the RTF error message.
QString FileName(const QString& path) { return QFileInfo(path).fileName(); }

}  // namespace

// Gathers the styles, page setup and paper colour of the editor, the settings every writer below
// receives with the document.
DocumentProperties PropertiesOf(const PagedEditor& editor) {
  DocumentProperties properties;
  properties.styles = editor.Styles();
  properties.page = editor.Page();
  properties.paperColor = editor.PaperColor();
  return properties;
}

// The file's content decides before the hint does: the native prefix is read as native whatever
// the hint says, and an RTF hint or an RTF prefix throws DocumentError before the editor is
// touched. Returns the format actually read.
DocumentFormat LoadIntoEditor(PagedEditor* editor, const QString& path, DocumentFormat hint) {
  const QByteArray bytes = ReadFileBytes(path);
  QTextDocument* document = editor->Document();
  if (bytes.startsWith(NativeMagic())) {
    DocumentProperties properties;
    ReadNative(bytes, document, &properties);
    // Styles, paper colour and page setup are in place before Format runs, and the freshly loaded
    // document then counts as unmodified.
    editor->Styles() = properties.styles;
    editor->SetPaperColor(properties.paperColor);
    editor->SetPageSetup(properties.page);
    editor->Format();
    editor->SetModified(false);
    return DocumentFormat::Native;
  }
  if (hint == DocumentFormat::Rtf || bytes.startsWith("{\\rtf"))
    throw DocumentError(QStringLiteral(
        "Файл «%1» записан в формате RTF, а чтение RTF в этой версии программы ещё не готово.")
                            .arg(FileName(path)));
  // Any other hint falls back to Unicode text, so an Html hint on a file without the native prefix
  // is read as plain text.
  if (hint != DocumentFormat::TextAnsi && hint != DocumentFormat::TextUnicode)
    hint = DocumentFormat::TextUnicode;
  DocumentFormat detected = hint;
  const QString text = DecodeText(bytes, hint, &detected);
  // Clearing the undo stacks after the text is set keeps the load itself from being undone.
  editor->Clear();
  document->setPlainText(text);
  document->clearUndoRedoStacks();
  editor->Format();
  editor->SetModified(false);
  return detected;
}

QByteArray EncodeFromEditor(PagedEditor* editor, DocumentFormat format, const QString& title,
                            bool* lossy) {
  // Only the two text encodings can set lossy back to true.
  if (lossy) *lossy = false;
  QTextDocument* document = editor->Document();
  const DocumentProperties properties = PropertiesOf(*editor);
  switch (format) {
    case DocumentFormat::Native: return WriteNative(document, properties);
    case DocumentFormat::TextAnsi:
    case DocumentFormat::TextUnicode: return EncodeText(DocumentPlainText(document), format, lossy);
    case DocumentFormat::Html: return WriteHtml(document, properties, title);
    case DocumentFormat::Pdf: {
      // The sheets object lives until the case block ends, so it spans the whole WritePdf call.
      const PagedEditor::SheetsForPrinting sheets(editor);
      return WritePdf(document, editor->Geometry(), properties, title);
    }
    case DocumentFormat::Odt: return WriteOdt(document, properties, title);
    case DocumentFormat::Rtf:
      throw DocumentError(
          QStringLiteral("Запись в формате RTF в этой версии программы ещё не готова."));
  }
  throw DocumentError(QStringLiteral("Неизвестный формат документа."));
}

// The title is the complete base name, so "report.v2.pdf" gives "report.v2". Encoding finishes, or
// throws, before SaveFileAtomically is called.
void SaveFromEditor(PagedEditor* editor, const QString& path, DocumentFormat format, bool* lossy) {
  const QByteArray bytes =
      EncodeFromEditor(editor, format, QFileInfo(path).completeBaseName(), lossy);
  SaveFileAtomically(path, bytes);
}
