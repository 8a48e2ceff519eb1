// TdmActions: the Insert menu's commands (file, picture, horizontal line, hyperlink, symbol).
#include <QAction>
#include <QLineEdit>
#include <QTextCursor>

#include "CommandDialogs.h"
#include "EditorActions.h"
#include "EditorFiles.h"
#include "EditorOperations.h"
#include "Guard.h"
#include "InsertDialogs.h"
#include "PagedEditor.h"
#include "PictureFiles.h"

// Creates the six Insert actions and binds each to its handler through OnEditor; each handler
// receives the editor and ignores the action's bool argument.
void TdmActions::CreateInsertActions() {
  Insert.File = Make("insert_file", "&Файл...",
                     "Вставить файл|Вставить в место ввода содержимое документа, RTF, HTML или текстового файла",
                     "insert-text");
  Insert.Picture = Make("insert_picture", "&Рисунок...",
                        "Вставить рисунок|Вставить рисунок PNG, JPEG, BMP, GIF или SVG", "insert-image");
  Insert.HorizontalLine = Make("insert_horizontal_line", "&Горизонтальная линия",
                               "Горизонтальная линия|Провести линию через всю ширину текста",
                               "insert-horizontal-rule");
  Insert.Hyperlink = Make("insert_hyperlink", "Гипер&ссылка...",
                          "Гиперссылка|Вставить гиперссылку или изменить ссылку под курсором", "insert-link",
                          QKeySequence(Qt::CTRL | Qt::Key_K));
  Insert.Symbol = Make("insert_symbol", "С&имвол...", "Символ|Вставить знак из таблицы символов шрифта",
                       "format-text-symbol");
  Insert.PictureProperties = Make("picture_properties", "Сво&йства рисунка...",
                                  "Свойства рисунка|Изменить размер выделенного рисунка", "insert-image");
  // Starts disabled; PicturePropertiesExecute still checks for a selected picture and a writable
  // editor itself.
  Insert.PictureProperties->setEnabled(false);
  OnEditor(Insert.PictureProperties, [this](PagedEditor* e, bool) { PicturePropertiesExecute(e); });
  OnEditor(Insert.File, [this](PagedEditor* e, bool) { InsertFileExecute(e); });
  OnEditor(Insert.Picture, [this](PagedEditor* e, bool) { InsertPictureExecute(e); });
  OnEditor(Insert.HorizontalLine, [](PagedEditor* e, bool) { e->Operations().InsertHorizontalLine(); });
  OnEditor(Insert.Hyperlink, [this](PagedEditor* e, bool) { InsertHyperlinkExecute(e); });
  OnEditor(Insert.Symbol, [this](PagedEditor* e, bool) { InsertSymbolExecute(e); });
}

void TdmActions::InsertFileExecute(PagedEditor* editor) {
  if (editor->IsReadOnly()) return;
  // ChooseFileToInsert is an optional callback: when it is unset, or the user cancels the chooser,
  // the path is empty and the command does nothing.
  const QString path = ChooseFileToInsert ? ChooseFileToInsert(FileDialogKind::InsertFile) : QString();
  if (path.isEmpty()) return;
  // A DocumentError from the insertion is shown to the user under the command's title instead of
  // leaving this method.
  try {
    InsertFileIntoEditor(editor, path);
  } catch (const DocumentError& error) {
    Refused(QStringLiteral("Вставить файл"), error.Message());
  }
}

void TdmActions::InsertPictureExecute(PagedEditor* editor) {
  if (editor->IsReadOnly()) return;
  const QString path = ChooseFileToInsert ? ChooseFileToInsert(FileDialogKind::InsertPicture) : QString();
  if (path.isEmpty()) return;
  QString error;
  // A file that cannot be read gives a null image and the reason in `error`, which is reported.
  const QImage image = ReadPictureFile(path, &error);
  if (image.isNull()) return Refused(QStringLiteral("Вставить рисунок"), error);
  // At first as large as the file says, but never wider or taller than the text.
  const QSizeF band = editor->Geometry().TextRect(0).size();
  QSize initial = image.size();
  // Only a picture larger than a non-empty band is shrunk, keeping its proportions: for a
  // 2000×1000 image and a 600×900 band, 2000 > 600, so it becomes 600×300; a 400×300 image stays
  // as it is.
  if (band.width() > 0 && band.height() > 0 && (initial.width() > band.width() || initial.height() > band.height()))
    initial.scale(QSize(int(band.width()), int(band.height())), Qt::KeepAspectRatio);
  // The file's own size is passed as the natural size so that the dialog keeps its proportions;
  // expandedTo keeps both sides at least 1, the spin boxes' minimum.
  TPictureSizeDialog dialog(window_, image.size(), initial.expandedTo(QSize(1, 1)));
  if (RunCommandDialog(&dialog) != QDialog::Accepted) return;
  editor->Operations().InsertPictureSized(image, dialog.Size());
}

void TdmActions::PicturePropertiesExecute(PagedEditor* editor) {
  // SelectedPicture gives -1 when no picture is selected.
  const int position = editor->Operations().SelectedPicture();
  if (editor->IsReadOnly() || position < 0) return;
  QTextCursor picture(editor->Document());
  picture.setPosition(position + 1);  // the format of the character before it: the picture's
  // The image format's name is the key under which DocumentImage looks the picture up; it gives a
  // null image when none is found.
  const QImage image = DocumentImage(editor->Document(), picture.charFormat().toImageFormat().name());
  const QSize shown = editor->PictureRect(position).size().toSize();
  // When the picture cannot be found, its shown size stands in as the natural size, so proportions
  // follow what is on screen.
  TPictureSizeDialog dialog(window_, image.isNull() ? shown : image.size(), shown.expandedTo(QSize(1, 1)));
  if (RunCommandDialog(&dialog) != QDialog::Accepted) return;
  editor->Operations().ResizePicture(position, dialog.Size());
}

void TdmActions::InsertHyperlinkExecute(PagedEditor* editor) {
  if (editor->IsReadOnly()) return;
  QString text, address;
  // An existing link at the caret fills both fields; otherwise the selected text fills the text
  // and the address starts empty.
  if (!editor->Operations().LinkAtCaret(&text, &address)) text = editor->TextCursor().selectedText();
  THyperlinkDialog dialog(window_, text, address);
  if (RunCommandDialog(&dialog) != QDialog::Accepted) return;
  // The same rule as THyperlinkDialog::accept: the text must not be empty, and the address must
  // not be blank after trimming; the text itself is not trimmed.
  if (dialog.Text()->text().isEmpty() || dialog.Address()->text().trimmed().isEmpty())
    return Refused(dialog.windowTitle(), QStringLiteral("Гиперссылке нужны и текст, и адрес."));
  editor->Operations().InsertHyperlink(dialog.Text()->text(), dialog.Address()->text());
}

void TdmActions::InsertSymbolExecute(PagedEditor* editor) {
  if (editor->IsReadOnly()) return;
  // The dialog opens on the caret's font, so the map shows the glyphs that will be inserted.
  TSymbolDialog dialog(window_, editor->Operations().CaretCharFormat().font().family());
  // OK with no character chosen inserts nothing.
  if (RunCommandDialog(&dialog) != QDialog::Accepted || dialog.Symbol().isEmpty()) return;
  // Family() is empty unless the user picked another font, and then the caret's font stays.
  editor->Operations().InsertSymbol(dialog.Symbol(), dialog.Family());
  // Remembered only after an insertion, so the next symbol dialog lists it first.
  TSymbolDialog::RememberRecent(dialog.Symbol());
}
