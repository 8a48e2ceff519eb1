// The commands that open the font, paragraph and list dialogs, and the format menu's document
// commands (background picture, properties).
#include <QAction>
#include <QTextList>

#include "BordersDialog.h"
#include "CommandDialogs.h"
#include "EditorActions.h"
#include "EditorOperations.h"
#include "FormatDialogs.h"
#include "PagedEditor.h"

// Builds the Format menu's dialog commands: standard and advanced font, paragraph, paragraph
// borders, document properties, paper background, and bullets and numbering. Each action is
// created with Make before OnEditor attaches a handler that receives the active PagedEditor. Each
// handler seeds its dialog from the editor: the caret's character format, the current block
// format, the document info, the paper picture, or the current list format. It runs the dialog
// through RunCommandDialog and, on acceptance, applies the result through e->Operations(). The
// font and paragraph handlers also require an empty Problem() and skip the merge when the returned
// format has no properties, so an untouched dialog leaves the document unedited.
void TdmActions::CreateDialogActions() {
  Font.FontStandard = Make("format_font_standard", "&Шрифт...",
                           "Шрифт|Выбрать шрифт, начертание, размер, цвет и видоизменение текста", "");
  Font.FontAdvanced = Make("format_font_advanced", "Ш&рифт (расширенный)...",
                           "Шрифт (расширенный)|Выбрать шрифт, а также интервал между знаками, "
                           "масштаб по горизонтали и смещение по вертикали");
  Paragraph.Paragraph = Make("format_paragraph", "&Абзац...",
                             "Абзац|Выравнивание, отступы и интервалы выделенных абзацев");
  Paragraph.BulletsAndNumbering = Make("format_bullets_numbering", "Маркеры и ну&мерация...",
                                       "Маркеры и нумерация|Выбрать вид маркеров или номеров списка, "
                                       "начальный номер и уровень");
  for (const auto& [action, kind] : {std::pair{Font.FontStandard, TFontDialog::Kind::Standard},
                                     std::pair{Font.FontAdvanced, TFontDialog::Kind::Advanced}}) {
    OnEditor(action, [this, kind = kind](PagedEditor* e, bool) {
      TFontDialog dialog(window_, kind, e->Operations().CaretCharFormat());
      if (RunCommandDialog(&dialog) != QDialog::Accepted || !dialog.Problem().isEmpty()) return;
      const QTextCharFormat changes = dialog.Changes();
      if (!changes.properties().isEmpty()) e->Operations().MergeCharFormat(changes);
    });
  }
  OnEditor(Paragraph.Paragraph, [this](PagedEditor* e, bool) {
    TParagraphDialog dialog(window_, e);
    if (RunCommandDialog(&dialog) != QDialog::Accepted || !dialog.Problem().isEmpty()) return;
    const QTextBlockFormat changes = dialog.Changes();
    if (!changes.properties().isEmpty()) e->Operations().MergeBlockFormat(changes);
  });
  Paragraph.Borders = Make("format_paragraph_borders", "&Рамка абзаца...",
                           "Рамка абзаца|Линии вокруг выделенных абзацев: стороны, ширина, цвет, "
                           "отступ от текста и фон");
  OnEditor(Paragraph.Borders, [this](PagedEditor* e, bool) {
    const QTextBlockFormat format = e->TextCursor().blockFormat();
    const QBrush brush = format.background();
    TBordersDialog dialog(window_, BordersOf(format), brush.style() != Qt::NoBrush ? brush.color() : QColor());
    if (RunCommandDialog(&dialog) == QDialog::Accepted)
      e->Operations().SetParagraphBorders(dialog.Borders(), dialog.Background());
  });
  Format.Properties = Make("format_document_properties", "&Свойства...",
                           "Свойства|Название, автор и примечания документа");
  OnEditor(Format.Properties, [this](PagedEditor* e, bool) {
    TPropertiesDialog dialog(window_, DocumentInfoOf(e->Document()));
    if (RunCommandDialog(&dialog) == QDialog::Accepted && dialog.Problem().isEmpty())
      e->Operations().ChangeDocumentInfo(dialog.Info());
  });
  Format.Background = Make("format_background", "&Фон...",
                           "Фон|Рисунок на бумаге всех страниц: по центру, мозаикой или растянутый",
                           "insert-image");
  OnEditor(Format.Background, [this](PagedEditor* e, bool) {
    TBackgroundDialog dialog(window_, PaperPictureOf(e->Document()));
    if (RunCommandDialog(&dialog) != QDialog::Accepted || !dialog.Problem().isEmpty()) return;
    if (!e->IsReadOnly() && ChangePaperPicture(e->Document(), dialog.Picture(), dialog.Layout()))
      e->viewport()->update();
  });
  OnEditor(Paragraph.BulletsAndNumbering, [this](PagedEditor* e, bool) {
    const QTextList* list = e->TextCursor().currentList();
    TBulletsDialog dialog(window_, list ? list->format() : QTextListFormat());
    if (RunCommandDialog(&dialog) == QDialog::Accepted) e->Operations().SetListFormat(dialog.Choice());
  });
}
