// TdmActions: the editor's commands, created once and connected to the operations of the active
// paged editor; the font combos; search and navigation.
#include "EditorActions.h"

#include <algorithm>

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QActionGroup>
#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QColorDialog>
#include <QComboBox>
#include <QFontComboBox>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>
#include <QToolBar>
#include <QToolButton>
#include <memory>

#include "CommandDialogs.h"
#include "DialogAnswers.h"
#include "EditorOperations.h"
#include "FindDialog.h"
#include "Guard.h"
#include "PagedEditor.h"
#include "PlatformIcons.h"

namespace {

// Qt's own size list when the font database has none for the family (scalable fonts).
QList<int> SizesOf(const QString& family) {
  // Used by ListFontSizes to fill the size combo. When the font database lists no sizes for the
  // family, Qt's standard list is used instead, so the combo is never left empty.
  QList<int> sizes = QFontDatabase::pointSizes(family);
  if (sizes.isEmpty()) sizes = QFontDatabase::standardSizes();
  return sizes;
}

// A tool bar icon of one dark glyph (the Breeze theme has none for these commands), with a bar
// above it when `overline`.
QIcon GlyphIcon(const QString& glyph, bool overline) {
  QIcon icon;
  // Draws one pixmap for each of three sizes and adds them all to one icon. The font's pixel size
  // is size * 13 / 16 and the text box starts size / 8 from the top. For 16 px that gives a 13 px
  // glyph in a box 2 px down; for 32 px, a 26 px glyph 4 px down.
  for (int size : {16, 22, 32}) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(size * 13 / 16);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(QColor(35, 38, 41));
    painter.drawText(QRect(0, size / 8, size, size - size / 8), Qt::AlignCenter, glyph);
    // The bar starts 20% in and runs 60% of the width, 8% from the top, and is size / 12 high. At
    // 16 px that is a 9.6 by 1.33 px strip at (3.2, 1.28).
    if (overline) painter.fillRect(QRectF(size * 0.2, size * 0.08, size * 0.6, size / 12.0), QColor(35, 38, 41));
    // The painter is ended before the pixmap is added, so the icon receives the finished drawing.
    painter.end();
    icon.addPixmap(pixmap);
  }
  return icon;
}

}  // namespace

// Creates every command, combo and group once, each parented to this object. The editor commands
// look up the active editor when they fire, so switching editors only needs SetActiveEditor, not
// new connections.
TdmActions::TdmActions(QWidget* window) : QObject(window), window_(window) {
  setObjectName(QStringLiteral("dmActions"));
  CreateFileActions();
  CreateEditActions();
  CreateFontActions();
  CreateParagraphActions();
  CreateParagraphListActions();
  CreateFormatActions();
  CreateColorActions();
  CreateBrowseActions();
  CreateFontCombos();
  CreateTableActions();
  CreateTableCellActions();
  CreateDialogActions();
  CreateInsertActions();
}

// May be null when no editor is active; every caller below checks it.
PagedEditor* TdmActions::Active() const { return active_; }

// Brings the checked and enabled states of the commands into line with the new editor's caret.
// With a null editor, SyncToCaret returns at once and the states stay as they were.
void TdmActions::SetActiveEditor(PagedEditor* editor) {
  active_ = editor;
  SyncToCaret();
}

// Both are kept only for the Select button's popup. While either is null, Select does nothing.
void TdmActions::SetBrowser(QToolBar* bar, QMenu* browser) {
  browseBar_ = bar;
  browser_ = browser;
}

void TdmActions::FocusText() {
  // Focus is moved only when the window is shown, so the text never takes focus behind a hidden
  // window.
  if (window_->isVisible() && Active()) Active()->setFocus();
}

// The hint is split at its first '|': the part before it becomes the tool tip and the rest the
// status tip. "Новый|Создать новый документ" gives the tool tip "Новый" and the status tip
// "Создать новый документ". A hint with no '|' serves as both, and an empty icon name ("") sets no
// icon.
QAction* TdmActions::Make(const char* name, const char* caption, const char* hint,
                          const char* icon, const QKeySequence& key, bool checkable) {
  auto* action = new QAction(QString::fromUtf8(caption), this);
  action->setObjectName(QString::fromLatin1(name));
  if (*icon) action->setIcon(AppIcon(QString::fromLatin1(icon)));
  action->setShortcut(key);
  // Window context lets the shortcut fire wherever the focus is within the editor window, not only
  // when a tool bar or menu has it.
  action->setShortcutContext(Qt::WindowShortcut);
  action->setCheckable(checkable);
  const QString text = QString::fromUtf8(hint);
  const QString shortHint = text.section(QLatin1Char('|'), 0, 0);
  const QString longHint = text.contains(QLatin1Char('|')) ? text.section(QLatin1Char('|'), 1) : shortHint;
  if (!shortHint.isEmpty()) action->setToolTip(shortHint);
  action->setStatusTip(longHint);
  return action;
}

// The operation gets the editor active when the action fires, plus the action's checked state.
// With no active editor the trigger does nothing, and a checkable action's state is left to the
// next SyncToCaret.
void TdmActions::OnEditor(QAction* action, std::function<void(PagedEditor*, bool)> operation) {
  connect(action, &QAction::triggered, this, Guarded(window_, [this, operation = std::move(operation)](bool checked) {
            // The commands' states follow the editor's signals, not the command.
            if (PagedEditor* editor = Active()) operation(editor, checked);
          }));
}

// Unlike OnEditor, the handler runs even with no active editor, so it must check Active() itself
// where it needs one.
void TdmActions::OnWindow(QAction* action, std::function<void()> handler) {
  connect(action, &QAction::triggered, this, Guarded(window_, std::move(handler)));
}

void TdmActions::CreateFileActions() {
  File.New = Make("file_new", "&Новый", "Новый|Создать новый документ", "document-new",
                  QKeySequence::New);
  File.Open = Make("file_open", "&Открыть...", "Открыть|Открыть документ из файла",
                   "document-open", QKeySequence::Open);
  File.Save = Make("file_save", "&Сохранить", "Сохранить|Сохранить документ", "document-save",
                   QKeySequence::Save);
  File.SaveAs = Make("file_save_as", "Сохранить &как...",
                     "Сохранить как|Сохранить документ в другом файле или формате",
                     "document-save-as", QKeySequence::SaveAs);
  File.Export = Make("file_export", "&Экспорт...",
                     "Экспорт|Записать документ в PDF, HTML или ODT");
  File.Print = Make("mitPrint", "&Печать...", "Печать|Напечатать документ, выбрав принтер",
                    "document-print", QKeySequence(Qt::CTRL | Qt::Key_P));
  File.PrintPreview = Make("file_print_preview", "Пред&варительный просмотр...",
                           "Предварительный просмотр|Показать страницы так, как они будут напечатаны",
                           "document-print-preview");
  File.Exit = Make("mitExit", "Вы&ход", "Выход|Закрыть окно редактора");

  View.ZoomIn = Make("view_zoom_in", "&Крупнее", "Крупнее|Увеличить масштаб", "zoom-in",
                     QKeySequence(Qt::CTRL | Qt::Key_Equal));
  View.ZoomOut = Make("view_zoom_out", "&Мельче", "Мельче|Уменьшить масштаб", "zoom-out",
                      QKeySequence(Qt::CTRL | Qt::Key_Minus));
  View.ActualSize = Make("view_actual_size", "&Натуральная величина", "Натуральная величина|Масштаб 100 %", "",
                         QKeySequence(Qt::CTRL | Qt::Key_0));
}

void TdmActions::CreateEditActions() {
  Edit.Undo = Make("edit_undo", "&Отменить", "Отменить|Отменить последнее действие", "edit-undo",
                   QKeySequence::Undo);
  Edit.Redo = Make("edit_redo", "&Повторить", "Повторить|Повторить отменённое действие",
                   "edit-redo");
  // Replaces the single shortcut Make would have set: Redo answers to both Ctrl+Y and
  // Ctrl+Shift+Z.
  Edit.Redo->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Y),
                           QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
  Edit.Cut = Make("edit_cut", "Вы&резать", "Вырезать|Вырезать выделенное в буфер обмена",
                  "edit-cut", QKeySequence::Cut);
  Edit.Copy = Make("edit_copy", "&Копировать", "Копировать|Копировать выделенное в буфер обмена",
                   "edit-copy", QKeySequence::Copy);
  Edit.Paste = Make("edit_paste", "Вст&авить", "Вставить|Вставить из буфера обмена",
                    "edit-paste", QKeySequence::Paste);
  Edit.SelectAll = Make("edit_select_all", "Выделить &всё", "Выделить всё|Выделить весь документ",
                        "", QKeySequence::SelectAll);
  OnEditor(Edit.Undo, [](PagedEditor* e, bool) { e->Undo(); });
  OnEditor(Edit.Redo, [](PagedEditor* e, bool) { e->Redo(); });
  OnEditor(Edit.Cut, [](PagedEditor* e, bool) { e->Cut(); });
  OnEditor(Edit.Copy, [](PagedEditor* e, bool) { e->Copy(); });
  OnEditor(Edit.Paste, [](PagedEditor* e, bool) { e->Paste(); });
  OnEditor(Edit.SelectAll, [](PagedEditor* e, bool) { e->SelectAll(); });
  Edit.PasteSpecial = Make("edit_paste_special", "Спе&циальная вставка...",
                           "Специальная вставка|Вставить из буфера обмена в выбранном виде", "",
                           QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_V));
  Edit.CharacterCase = Make("edit_character_case", "Ре&гистр...",
                            "Регистр|Изменить регистр букв выделенного текста");
  Edit.InsertPageBreak = Make("edit_insert_page_break", "Вставить &разрыв страницы",
                              "Разрыв страницы|Начать с места ввода новую страницу",
                              "insert-page-break",
                              QKeySequence(Qt::CTRL | Qt::Key_Return));
  Edit.RemovePageBreak = Make("edit_remove_page_break", "&Удалить разрыв страницы",
                              "Удалить разрыв страницы|Убрать разрыв страницы перед абзацем");
  Edit.ShowSpecialCharacters = Make("view_special_characters", "Непечатаемые знаки",
                                    "Непечатаемые знаки|Показать знаки абзацев, пробелов и табуляции",
                                    "", QKeySequence(Qt::CTRL | Qt::Key_Asterisk),
                                    true);
  // Make was given no icon name, so a drawn one-character glyph serves as this toggle's icon.
  Edit.ShowSpecialCharacters->setIcon(GlyphIcon(QString(QChar(0x00B6)), false));
  OnEditor(Edit.PasteSpecial, [this](PagedEditor* e, bool) { PasteSpecial(e); });
  OnEditor(Edit.CharacterCase, [this](PagedEditor* e, bool) { ChangeCase(e); });
  OnEditor(Edit.InsertPageBreak, [](PagedEditor* e, bool) { e->Operations().InsertPageBreak(); });
  OnEditor(Edit.RemovePageBreak, [this](PagedEditor* e, bool) {
    // RemovePageBreak reports whether a break was removed; when none was, the user only hears a
    // beep.
    if (!e->Operations().RemovePageBreak()) Beep();
  });
  // Unlike the editor commands, this applies to every attached editor, not only the active one, so
  // they all show the same state. Null entries are skipped.
  connect(Edit.ShowSpecialCharacters, &QAction::toggled, this, Guarded(window_, [this](bool on) {
            for (PagedEditor* editor : editors_)
              if (editor) editor->SetSpecialCharactersShown(on);
          }));

  Search.Find = Make("edit_find", "&Найти...", "Найти|Найти текст в документе", "edit-find",
                     QKeySequence::Find);
  Search.FindNext = Make("edit_find_next", "Найти &далее", "Найти далее|Найти следующее вхождение",
                         "", QKeySequence::FindNext);
  Search.Replace = Make("edit_replace", "&Заменить...", "Заменить|Найти и заменить текст",
                        "edit-find-replace", QKeySequence(Qt::CTRL | Qt::Key_H));
  OnWindow(Search.Find, [this] { ShowFind(); });
  // Find Next searches with the dialog's last request and does not open the dialog, unless that
  // request is empty (see fdFind).
  OnWindow(Search.FindNext, [this] { fdFind(); });
  OnWindow(Search.Replace, [this] { ShowReplace(); });

  Table.Krugolet = Make("table_krugolet", "Круголёт",
                        "Круголёт|Добавить таблицу круголета в конец документа отчёта",
                        "krugolet-table");
  // Disabled from creation; nothing in this file enables it.
  Table.Krugolet->setEnabled(false);
}

void TdmActions::CreateFontActions() {
  Font.Bold = Make("format_text_bold", "&Полужирный", "Полужирный|Сделать текст полужирным",
                   "format-text-bold", QKeySequence::Bold, true);
  Font.Italic = Make("format_text_italic", "&Курсив", "Курсив|Сделать текст курсивным",
                     "format-text-italic", QKeySequence::Italic, true);
  Font.Underline = Make("format_text_underline", "&Подчёркнутый",
                        "Подчёркнутый|Подчеркнуть текст", "format-text-underline",
                        QKeySequence::Underline, true);
  Font.StrikeOut = Make("format_text_strikeout", "&Зачёркнутый", "Зачёркнутый|Зачеркнуть текст",
                        "format-text-strikethrough", {}, true);
  Font.Subscript = Make("format_text_subscript", "&Нижний индекс",
                        "Нижний индекс|Опустить текст ниже строки уменьшенным шрифтом", "format-text-subscript",
                        {}, true);
  Font.Superscript = Make("format_text_superscript", "&Верхний индекс",
                          "Верхний индекс|Поднять текст над строкой уменьшенным шрифтом",
                          "format-text-superscript", {}, true);
  Font.ShrinkOnePoint = Make("format_font_size_shrink", "&Уменьшить на 1 пт",
                             "Уменьшить на 1 пт|Уменьшить размер шрифта на один пункт",
                             "format-font-size-less",
                             QKeySequence(Qt::CTRL | Qt::Key_BracketLeft));
  Font.GrowOnePoint = Make("format_font_size_grow", "У&величить на 1 пт",
                           "Увеличить на 1 пт|Увеличить размер шрифта на один пункт",
                           "format-font-size-more",
                           QKeySequence(Qt::CTRL | Qt::Key_BracketRight));
  // For a checkable action, on is its state after the toggle, so checking turns the style on and
  // unchecking turns it off.
  OnEditor(Font.Bold, [](PagedEditor* e, bool on) { e->Operations().SetBold(on); });
  OnEditor(Font.Italic, [](PagedEditor* e, bool on) { e->Operations().SetItalic(on); });
  OnEditor(Font.Underline, [](PagedEditor* e, bool on) { e->Operations().SetUnderline(on); });
  OnEditor(Font.StrikeOut, [](PagedEditor* e, bool on) { e->Operations().SetStrikeOut(on); });
  // Subscript and superscript set the same vertical alignment, so turning one on replaces the
  // other. Unchecking either returns the text to normal alignment.
  OnEditor(Font.Subscript, [](PagedEditor* e, bool on) {
    e->Operations().SetVerticalAlignment(on ? QTextCharFormat::AlignSubScript : QTextCharFormat::AlignNormal);
  });
  OnEditor(Font.Superscript, [](PagedEditor* e, bool on) {
    e->Operations().SetVerticalAlignment(on ? QTextCharFormat::AlignSuperScript : QTextCharFormat::AlignNormal);
  });
  Font.AllCapitals = Make("format_text_all_capitals", "&Все прописные",
                          "Все прописные|Показать буквы текста прописными", "format-text-uppercase", {},
                          true);
  Font.Overline = Make("format_text_overline", "&Надчёркнутый", "Надчёркнутый|Провести черту над текстом",
                       "", {}, true);
  Font.Shrink = Make("format_font_size_step_down", "&Уменьшить",
                     "Уменьшить шрифт|Уменьшить шрифт до ближайшего меньшего размера", "",
                     QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Comma));
  Font.Grow = Make("format_font_size_step_up", "У&величить",
                   "Увеличить шрифт|Увеличить шрифт до ближайшего большего размера", "",
                   QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Period));
  Font.Overline->setIcon(GlyphIcon(QStringLiteral("O"), true));
  OnEditor(Font.AllCapitals, [](PagedEditor* e, bool on) { e->Operations().SetAllCapitals(on); });
  OnEditor(Font.Overline, [](PagedEditor* e, bool on) { e->Operations().SetOverline(on); });
  // Shrink and Grow step to the neighbouring size; the two actions below change the size by
  // exactly one point.
  OnEditor(Font.Shrink, [](PagedEditor* e, bool) { e->Operations().StepFontSize(false); });
  OnEditor(Font.Grow, [](PagedEditor* e, bool) { e->Operations().StepFontSize(true); });
  OnEditor(Font.ShrinkOnePoint, [](PagedEditor* e, bool) { e->Operations().GrowFont(-1); });
  OnEditor(Font.GrowOnePoint, [](PagedEditor* e, bool) { e->Operations().GrowFont(1); });
}

void TdmActions::CreateParagraphActions() {
  ParagraphActions& p = Paragraph;
  p.AlignLeft = Make("format_align_left", "По &левому краю",
                     "По левому краю|Выровнять абзац по левому краю", "format-justify-left",
                     QKeySequence(Qt::CTRL | Qt::Key_L), true);
  p.AlignCenter = Make("format_align_center", "По &центру", "По центру|Выровнять абзац по центру",
                       "format-justify-center", QKeySequence(Qt::CTRL | Qt::Key_E), true);
  p.AlignRight = Make("format_align_right", "По &правому краю",
                      "По правому краю|Выровнять абзац по правому краю", "format-justify-right",
                      QKeySequence(Qt::CTRL | Qt::Key_R), true);
  p.AlignJustify = Make("format_align_justify", "По &ширине",
                        "По ширине|Выровнять абзац по обоим краям", "format-justify-fill",
                        QKeySequence(Qt::CTRL | Qt::Key_J), true);
  // A default QActionGroup is exclusive: checking one alignment unchecks the rest, and
  // ParagraphChanged always checks exactly one.
  p.Alignment = new QActionGroup(this);
  const std::pair<QAction*, Qt::Alignment> alignments[] = {
      {p.AlignLeft, Qt::AlignLeft}, {p.AlignCenter, Qt::AlignHCenter},
      {p.AlignRight, Qt::AlignRight}, {p.AlignJustify, Qt::AlignJustify}};
  for (const auto& [action, alignment] : alignments) {
    p.Alignment->addAction(action);
    // The alignment is copied into the lambda, since the array lives only until the end of this
    // function.
    OnEditor(action, [a = alignment](PagedEditor* e, bool) { e->Operations().SetAlignment(a); });
  }
}

void TdmActions::CreateParagraphListActions() {
  ParagraphActions& p = Paragraph;
  p.Bullets = Make("format_list_bullets", "&Маркеры", "Маркеры|Сделать абзацы маркированным списком",
                   "format-list-unordered", {}, true);
  p.Numbering = Make("format_list_numbers", "&Нумерация", "Нумерация|Сделать абзацы нумерованным списком",
                     "format-list-ordered", {}, true);
  p.WordWrap = Make("format_word_wrap", "&Перенос по словам",
                    "Перенос по словам|Переносить длинные строки абзаца на следующую строку",
                    "text-wrap", {},
                    true);
  p.DecreaseIndent = Make("format_indent_less", "У&меньшить отступ", "Уменьшить отступ|Сдвинуть абзац влево",
                          "format-indent-less");
  p.IncreaseIndent = Make("format_indent_more", "У&величить отступ", "Увеличить отступ|Сдвинуть абзац вправо",
                          "format-indent-more");
  p.Spacing100 = Make("format_line_spacing_100", "Интервал &100 %", "Одинарный интервал|Одинарный междустрочный интервал",
                      "format-line-spacing-normal", QKeySequence(Qt::CTRL | Qt::Key_1), true);
  p.Spacing150 = Make("format_line_spacing_150", "Интервал 1&50 %",
                      "Полуторный интервал|Полуторный междустрочный интервал", "",
                      QKeySequence(Qt::CTRL | Qt::Key_5), true);
  p.Spacing200 = Make("format_line_spacing_200", "Интервал &200 %", "Двойной интервал|Двойной междустрочный интервал",
                      "format-line-spacing-double", QKeySequence(Qt::CTRL | Qt::Key_2), true);
  p.Spacing = new QActionGroup(this);
  const std::pair<QAction*, EditorOperations::LineSpacing> spacings[] = {
      {p.Spacing100, EditorOperations::LineSpacing::Single},
      {p.Spacing150, EditorOperations::LineSpacing::OneAndHalf},
      {p.Spacing200, EditorOperations::LineSpacing::Double}};
  for (const auto& [action, spacing] : spacings) {
    p.Spacing->addAction(action);
    OnEditor(action, [s = spacing](PagedEditor* e, bool) { e->Operations().SetLineSpacing(s); });
  }
  // No line spacing of the three may be the caret's: the group then has none checked.
  p.Spacing->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
  // Both commands call ToggleList, given a disc or a decimal style; ParagraphChanged decides
  // afterwards which of the two is shown checked.
  OnEditor(p.Bullets, [](PagedEditor* e, bool) { e->Operations().ToggleList(QTextListFormat::ListDisc); });
  OnEditor(p.Numbering, [](PagedEditor* e, bool) { e->Operations().ToggleList(QTextListFormat::ListDecimal); });
  // Word wrap is the opposite of the paragraph's non-breakable lines flag, as ParagraphChanged
  // reads it back.
  OnEditor(p.WordWrap, [](PagedEditor* e, bool on) { e->Operations().SetWordWrap(on); });
  OnEditor(p.DecreaseIndent, [](PagedEditor* e, bool) { e->Operations().ChangeIndent(false); });
  OnEditor(p.IncreaseIndent, [](PagedEditor* e, bool) { e->Operations().ChangeIndent(true); });
}

void TdmActions::CreateFormatActions() {
  Format.BackgroundColor = Make("format_background_color", "&Цвет фона...",
                                "Цвет фона|Выбрать цвет страниц документа", "color-fill");
  Format.FillColor = Make("format_fill_color", "&Заливка...",
                          "Заливка|Залить цветом выделенные ячейки таблицы или абзац", "fill-color");
  // The dialog opens on the editor's current paper colour. An invalid colour from PickColor means
  // the dialog was cancelled, and nothing changes.
  OnEditor(Format.BackgroundColor, [this](PagedEditor* e, bool) {
    const QColor color = PickColor(Format.BackgroundColor, e->PaperColor(), QStringLiteral("Цвет фона"));
    if (color.isValid()) e->Operations().ChangePaperColor(color);
  });
  OnEditor(Format.FillColor, [this](PagedEditor* e, bool) {
    // The fill and paragraph background dialogs open on white, not on any colour already set.
    const QColor color = PickColor(Format.FillColor, Qt::white, QStringLiteral("Заливка"));
    if (color.isValid()) e->Operations().SetFillColor(color);
  });
}

void TdmActions::CreateColorActions() {
  Font.TextColor = Make("format_text_color", "&Цвет текста...", "Цвет текста|Выбрать цвет букв текста",
                        "format-text-color");
  Font.TextBackground = Make("format_text_background", "Цвет &выделения текста...",
                             "Цвет выделения текста|Выбрать цвет фона под буквами текста",
                             "draw-highlight");
  Paragraph.Background = Make("format_paragraph_background", "&Цвет фона абзаца...",
                              "Цвет фона абзаца|Выбрать цвет фона всего абзаца", "format-fill-color");
  OnEditor(Font.TextColor, [this](PagedEditor* e, bool) {
    // Opens on the caret's text colour; PickColor turns an invalid colour into black before the
    // dialog starts.
    const QColor initial = e->Operations().CaretCharFormat().foreground().color();
    const QColor color = PickColor(Font.TextColor, initial, QStringLiteral("Цвет текста"));
    if (color.isValid()) e->Operations().SetTextColor(color);
  });
  OnEditor(Font.TextBackground, [this](PagedEditor* e, bool) {
    const QColor color = PickColor(Font.TextBackground, Qt::yellow, QStringLiteral("Цвет выделения текста"));
    if (color.isValid()) e->Operations().SetTextBackground(color);
  });
  OnEditor(Paragraph.Background, [this](PagedEditor* e, bool) {
    const QColor color = PickColor(Paragraph.Background, Qt::white, QStringLiteral("Цвет фона абзаца"));
    if (color.isValid()) e->Operations().SetParagraphBackground(color);
  });
}

// Runs a modal, non-native colour dialog titled `title`. The caller's tool bar buttons are held
// down while the dialog is open. Returns an invalid QColor unless the dialog was accepted, and
// every caller tests for that.
QColor TdmActions::PickColor(QAction* caller, const QColor& initial, const QString& title) {
  QColorDialog dialog(initial.isValid() ? initial : QColor(Qt::black), window_);
  dialog.setObjectName(QStringLiteral("ColorDialog"));
  dialog.setWindowTitle(title);
  dialog.setOption(QColorDialog::DontUseNativeDialog);
  // Pressed before the dialog runs and released after it returns, whatever the result, so no
  // button stays down.
  ColorPickerShown(caller);
  const int result = RunCommandDialog(&dialog);
  ColorPickerHidden(caller);
  return result == QDialog::Accepted ? dialog.currentColor() : QColor();
}

// Presses the button of each tool bar that shows the action; menus and other associated objects
// are skipped. A null caller does nothing.
void TdmActions::ColorPickerShown(QAction* caller) {
  if (!caller) return;
  for (QObject* object : caller->associatedObjects())
    if (auto* bar = qobject_cast<QToolBar*>(object))
      if (auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(caller))) button->setDown(true);
}

// The mirror of ColorPickerShown: releases the same buttons.
void TdmActions::ColorPickerHidden(QAction* caller) {
  if (!caller) return;
  for (QObject* object : caller->associatedObjects())
    if (auto* bar = qobject_cast<QToolBar*>(object))
      if (auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(caller))) button->setDown(false);
}

void TdmActions::PasteSpecial(PagedEditor* editor) {
  const QMimeData* data = QApplication::clipboard()->mimeData();
  // With no format on offer the command only beeps and no dialog opens.
  const std::vector<PasteChoice> choices = PasteChoices(data);
  if (choices.empty()) {
    Beep();
    return;
  }
  TPasteSpecialDialog dialog(window_, choices);
  // A cancelled dialog or an empty choice leaves the document unchanged.
  if (RunCommandDialog(&dialog) != QDialog::Accepted || dialog.Choice().isEmpty()) return;
  // OnlyFormat's result is held by a unique_ptr here, so it is deleted as soon as the editor has
  // inserted it.
  std::unique_ptr<QMimeData> only(OnlyFormat(data, dialog.Choice()));
  editor->InsertMimeData(only.get());
}

void TdmActions::ChangeCase(PagedEditor* editor) {
  // Without a selection there is no text to change, so the user is told to select some instead of
  // getting the dialog.
  if (!editor->TextCursor().hasSelection()) {
    Notify(QStringLiteral("Регистр"), QStringLiteral("Выделите текст, регистр букв которого нужно изменить."));
    return;
  }
  TCaseDialog dialog(window_);
  if (RunCommandDialog(&dialog) == QDialog::Accepted) editor->Operations().ChangeCase(dialog.Choice());
}

void TdmActions::CreateFontCombos() {
  // The font combo takes no new entries, so a typed name has to match an installed family (see
  // cmbFontClick). The size combo is editable so that any whole size can be typed.
  cmbFont = new QFontComboBox(window_);
  cmbFont->setObjectName(QStringLiteral("cmbFont"));
  cmbFont->setToolTip(QStringLiteral("Шрифт"));
  cmbFont->setStatusTip(QStringLiteral("Название шрифта выделенного текста"));
  cmbFont->setMinimumContentsLength(12);
  cmbFont->setInsertPolicy(QComboBox::NoInsert);
  cmbFontSize = new QComboBox(window_);
  cmbFontSize->setObjectName(QStringLiteral("cmbFontSize"));
  cmbFontSize->setToolTip(QStringLiteral("Размер шрифта"));
  cmbFontSize->setStatusTip(QStringLiteral("Размер шрифта выделенного текста в пунктах"));
  cmbFontSize->setEditable(true);
  cmbFontSize->setInsertPolicy(QComboBox::NoInsert);
  cmbFontSize->setMinimumContentsLength(3);
  // activated is the user's choice of an item; the font and size set in code by CharFormatChanged
  // go through UpdatingCombos instead.
  connect(cmbFont, &QComboBox::activated, this, Guarded(window_, [this] { cmbFontClick(); }));
  connect(cmbFontSize, &QComboBox::activated, this,
          Guarded(window_, [this] { cmbFontSizeClick(); }));
  // Enter in either combo applies its text; the key is consumed (see eventFilter).
  cmbFont->lineEdit()->installEventFilter(this);
  cmbFontSize->lineEdit()->installEventFilter(this);
  cmbFont->installEventFilter(this);
  cmbFontSize->installEventFilter(this);
  // Leaving a combo applies its text too, as Enter does.
  connect(qApp, &QApplication::focusChanged, this,
          Guarded(window_, [this](QWidget* old, QWidget* now) { ComboFocusChanged(old, now); }));
  // Fills the size list for the font the combo starts with, before any editor is active.
  ListFontSizes(cmbFont->currentFont().family());
}

// ---------------------------------------------------------------------------------------------
// Editors and the caret

void TdmActions::AttachEditor(PagedEditor* editor) {
  // The filter lets eventFilter see the editor's key presses, which turn a typed web address into
  // a link. Attaching the same editor twice would connect and filter twice.
  editor->installEventFilter(this);
  // Each signal below acts only while its editor is the active one; a background editor's changes
  // are picked up when SetActiveEditor makes it active.
  connect(editor, &PagedEditor::caretMoved, this, Guarded(window_, [this, editor] {
            if (editor == Active()) SyncToCaret();
          }));
  connect(editor, &PagedEditor::pictureSelectionChanged, this, Guarded(window_, [this, editor] {
            if (editor == Active()) SyncToCaret();
          }));
  // The preview cannot be edited: the editing commands follow it in and out.
  connect(editor, &PagedEditor::previewChanged, this, Guarded(window_, [this, editor] {
            if (editor == Active()) SyncToCaret();
          }));
  connect(editor, &PagedEditor::pictureActivated, this, Guarded(window_, [this, editor] {
            if (editor == Active()) PicturePropertiesExecute(editor);
          }));
  const auto undoStateChanged = Guarded(window_, [this, editor] {
    if (editor == Active()) EditStateChanged();
  });
  // Undo and redo availability come from the document, not the editor, and only change the Undo,
  // Redo, Cut and Copy states.
  connect(editor->Document(), &QTextDocument::undoAvailable, this, undoStateChanged);
  connect(editor->Document(), &QTextDocument::redoAvailable, this, undoStateChanged);
  // A change of formats moves no caret: the checked states follow the document's changes too.
  connect(editor, &PagedEditor::documentChanged, this, Guarded(window_, [this, editor] {
            if (editor == Active()) SyncToCaret();
          }));
  // Kept so the special characters toggle can reach every attached editor.
  editors_.push_back(editor);
}

// Copies the state at the caret into the commands: character format, paragraph format, table
// commands, edit commands and picture properties, in that order. Does nothing without an active
// editor.
void TdmActions::SyncToCaret() {
  PagedEditor* editor = Active();
  if (!editor) return;
  CharFormatChanged(editor->Operations().CaretCharFormat());
  ParagraphChanged(editor->TextCursor().blockFormat());
  TableStateChanged();
  EditStateChanged();
  // Picture properties need an editable document and a selected picture; SelectedPicture is
  // negative when none is selected.
  Insert.PictureProperties->setEnabled(!editor->IsReadOnly() && editor->Operations().SelectedPicture() >= 0);
}

// Works with no editor: every command here is then disabled. Copy needs only a selection, so it
// stays available in a read-only editor, while Undo, Redo and Cut also need it to be editable.
void TdmActions::EditStateChanged() {
  PagedEditor* editor = Active();
  const bool editable = editor && !editor->IsReadOnly();
  const bool selection = editor && editor->TextCursor().hasSelection();
  Edit.Undo->setEnabled(editable && editor->Document()->isUndoAvailable());
  Edit.Redo->setEnabled(editable && editor->Document()->isRedoAvailable());
  Edit.Cut->setEnabled(editable && selection);
  Edit.Copy->setEnabled(selection);
}

void TdmActions::CharFormatChanged(const QTextCharFormat& format) {
  // Any weight from Bold up counts, so a black weight also shows as bold.
  Font.Bold->setChecked(format.fontWeight() >= QFont::Bold);
  Font.Italic->setChecked(format.fontItalic());
  Font.Underline->setChecked(format.fontUnderline());
  Font.StrikeOut->setChecked(format.fontStrikeOut());
  Font.Subscript->setChecked(format.verticalAlignment() == QTextCharFormat::AlignSubScript);
  Font.Superscript->setChecked(format.verticalAlignment() == QTextCharFormat::AlignSuperScript);
  Font.AllCapitals->setChecked(format.fontCapitalization() == QFont::AllUppercase);
  Font.Overline->setChecked(format.fontOverline());
  const QStringList families = format.fontFamilies().toStringList();
  // The first family listed in the format wins; a format that lists none falls back to the family
  // of its resolved font.
  const QString family = families.isEmpty() ? format.font().family() : families.first();
  // UpdatingCombos stays set while the combos are changed in code, so the font and size handlers
  // ignore these changes instead of applying them back to the text.
  UpdatingCombos = true;
  cmbFont->setCurrentFont(QFont(family));
  // A family the font list does not know still shows under its own name.
  if (cmbFont->currentText() != family) cmbFont->setEditText(family);
  ListFontSizes(family);
  // The size is shown rounded to whole points: 10.5 pt shows as 11, which is also how
  // ComboShowsCaret compares it.
  cmbFontSize->setEditText(QString::number(qRound(format.fontPointSize())));
  UpdatingCombos = false;
}

void TdmActions::ParagraphChanged(const QTextBlockFormat& format) {
  const Qt::Alignment alignment = format.alignment();
  // Centre is tested before right and justify, and any alignment without those bits, including an
  // unset one (0), checks Left. The group's exclusivity clears the others.
  QAction* checked = Paragraph.AlignLeft;
  if (alignment & Qt::AlignHCenter)
    checked = Paragraph.AlignCenter;
  else if (alignment & Qt::AlignRight)
    checked = Paragraph.AlignRight;
  else if (alignment & Qt::AlignJustify)
    checked = Paragraph.AlignJustify;
  checked->setChecked(true);
  Paragraph.WordWrap->setChecked(!format.nonBreakableLines());
  const PagedEditor* editor = Active();
  const QTextList* list = editor ? editor->TextCursor().currentList() : nullptr;
  const QTextListFormat::Style style = list ? list->format().style() : QTextListFormat::ListStyleUndefined;
  // Only disc, circle and square count as bullets; any other list style shows as numbering, and no
  // list checks neither.
  Paragraph.Bullets->setChecked(style == QTextListFormat::ListDisc || style == QTextListFormat::ListCircle ||
                                style == QTextListFormat::ListSquare);
  Paragraph.Numbering->setChecked(list && !Paragraph.Bullets->isChecked());
  const bool proportional = format.lineHeightType() == QTextBlockFormat::ProportionalHeight;
  // Proportional heights are percentages, such as 150 for one and a half lines. Single height
  // counts as 100, and any other type counts as 0, so none of the three spacing actions is
  // checked. The group's optional exclusion allows that.
  const double height = proportional ? format.lineHeight() : format.lineHeightType() == QTextBlockFormat::SingleHeight ? 100 : 0;
  Paragraph.Spacing100->setChecked(qFuzzyCompare(height, 100.0));
  Paragraph.Spacing150->setChecked(qFuzzyCompare(height, 150.0));
  Paragraph.Spacing200->setChecked(qFuzzyCompare(height, 200.0));
}

void TdmActions::ListFontSizes(const QString& family) {
  // Saves and restores the flag instead of clearing it, because CharFormatChanged and cmbFontClick
  // call this with the flag already set and must keep it set.
  const bool updating = UpdatingCombos;
  UpdatingCombos = true;
  const QString text = cmbFontSize->currentText();
  cmbFontSize->clear();
  for (int size : SizesOf(family)) cmbFontSize->addItem(QString::number(size));
  // Clearing the items also clears the edit text, so the text shown before is put back over the
  // new list.
  cmbFontSize->setEditText(text);
  UpdatingCombos = updating;
}

// ---------------------------------------------------------------------------------------------
// The font combos

void TdmActions::Beep() {
  // Stays silent while the window is hidden.
  if (window_->isVisible()) QApplication::beep();
}

void TdmActions::cmbFontClick() {
  // Leaving the combo unchanged changes nothing (Qt activates an item when its text is left).
  if (UpdatingCombos || (leavingCombo_ && ComboShowsCaret(cmbFont))) return;
  // Focus leaving the combo goes where the user sent it; a choice in it returns to the text.
  const bool leaving = leavingCombo_;
  // The item's own text is taken when the combo still shows the current item unchanged; otherwise
  // the typed text, trimmed of spaces, is used.
  const QString name =
      cmbFont->currentIndex() >= 0 && cmbFont->currentText() == cmbFont->itemText(cmbFont->currentIndex())
          ? cmbFont->itemText(cmbFont->currentIndex())
          : cmbFont->currentText().trimmed();
  UpdatingCombos = true;
  ListFontSizes(name);
  // MatchFixedString ignores case, so a typed "arial" finds "Arial", and the item's own spelling
  // is what gets applied.
  const int index = cmbFont->findText(name, Qt::MatchFixedString);
  if (index >= 0) cmbFont->setCurrentIndex(index);
  UpdatingCombos = false;
  if (index >= 0) {
    if (PagedEditor* editor = Active()) editor->Operations().SetFontFamily(cmbFont->itemText(index));
    SyncToCaret();
  } else {
    Beep();
    // A name that matches no item is not applied. When the user typed it and pressed Enter, it
    // stays in the box to be corrected.
    if (leaving) SyncToCaret();  // the unknown name gives way to the caret's font
  }
  // After Enter or a pick from the list the caret's text takes the keyboard back; when focus left
  // for another widget it stays there.
  if (!leaving) FocusText();
}

void TdmActions::cmbFontSizeClick() {
  if (UpdatingCombos || (leavingCombo_ && ComboShowsCaret(cmbFontSize))) return;
  const bool leaving = leavingCombo_;
  const QString text = cmbFontSize->currentText().trimmed();
  // An empty box is ignored silently: no beep and no focus change.
  if (text.isEmpty()) return;
  bool ok = false;
  const int size = text.toInt(&ok);
  // Qt draws nothing below 1 point and refuses sizes past its own limit.
  if (ok && size >= EditorOperations::kMinFontSize && size <= EditorOperations::kMaxFontSize) {
    if (PagedEditor* editor = Active()) editor->Operations().SetFontSize(size);
    SyncToCaret();
  } else {
    // A size that is no number is refused where it was typed: the box keeps the keyboard, its
    // text selected for typing over; left for another control, it shows the caret's size again
    // and the focus stays where the user sent it.
    Beep();
    if (leaving) {
      SyncToCaret();
    } else {
      cmbFontSize->setFocus();
      cmbFontSize->lineEdit()->selectAll();
    }
    return;
  }
  if (!leaving) FocusText();
}

// With no active editor this returns true, so leaving a combo then applies nothing. Sizes are
// compared as rounded whole points; a caret format that names no family never matches the font
// combo.
bool TdmActions::ComboShowsCaret(const QComboBox* combo) const {
  const PagedEditor* editor = Active();
  if (!editor) return true;
  const QTextCharFormat caret = editor->Operations().CaretCharFormat();
  const QString text = combo->currentText().trimmed();
  if (combo == cmbFontSize) return text == QString::number(qRound(caret.fontPointSize()));
  const QStringList families = caret.fontFamilies().toStringList();
  return !families.isEmpty() && text == families.first();
}

void TdmActions::ComboFocusChanged(QWidget* old, QWidget* now) {
  // Counts a widget as part of the combo when it is the combo, one of its children, or in the
  // drop-down list's own window. Moving focus into the list is then not leaving.
  auto inside = [](const QComboBox* combo, const QWidget* widget) {
    // The drop-down list is a window of its own.
    return widget && (widget == combo || combo->isAncestorOf(widget) ||
                      widget->window() == combo->view()->window());
  };
  // Qt's combo has run its own activation by now when the text named an item; a text it did not
  // take (a size of no item, a name typed in another case) is applied, or refused, here.
  if (!UpdatingCombos && Active()) {
    // The flag stays set while the handlers run, so they know the focus left: they neither take it
    // back nor keep a refused text on screen.
    leavingCombo_ = true;
    if (inside(cmbFont, old) && !inside(cmbFont, now) && !ComboShowsCaret(cmbFont)) cmbFontClick();
    if (inside(cmbFontSize, old) && !inside(cmbFontSize, now) && !ComboShowsCaret(cmbFontSize))
      cmbFontSizeClick();
  }
  // Cleared unconditionally, which also clears a flag that eventFilter set on a FocusOut this
  // focus change did not act on.
  leavingCombo_ = false;
}

bool TdmActions::eventFilter(QObject* watched, QEvent* event) {
  // A focus loss caused by the combo's own popup does not count as leaving; only the others set
  // the flag, for ComboFocusChanged to use.
  if (event->type() == QEvent::FocusOut &&
      (watched == cmbFont || watched == cmbFontSize || watched == cmbFont->lineEdit() ||
       watched == cmbFontSize->lineEdit()) &&
      static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
    leavingCombo_ = true;  // until ComboFocusChanged, right after this event
  if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
  auto* key = static_cast<QKeyEvent*>(event);
  if (watched == cmbFont->lineEdit() || watched == cmbFontSize->lineEdit()) {
    // Enter applies the combo's text. Returning true consumes the key, so the combo's own Enter
    // handling does not run as well.
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      Guard(window_, [&] {
        if (watched == cmbFont->lineEdit())
          cmbFontClick();
        else
          cmbFontSizeClick();
      });
      return true;
    }
    // All other keys in the combos' line edits go on as normal.
    return false;
  }
  // In an editor: Tab, Enter or Space ends a web address typed before the caret, which becomes a
  // hyperlink before the key takes effect, so the key itself is plain text.
  auto* editor = qobject_cast<PagedEditor*>(watched);
  // Only unmodified keys in an editable editor are considered. The cursor is written back only
  // when LinkAddressBeforeCursor reports a link was made, and false is still returned so the key
  // itself reaches the editor.
  if (editor && !editor->IsReadOnly() && key->modifiers() == Qt::NoModifier &&
      (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter ||
       key->key() == Qt::Key_Space)) {
    Guard(window_, [&] {
      QTextCursor cursor = editor->TextCursor();
      if (LinkAddressBeforeCursor(cursor)) editor->SetTextCursor(cursor);
    });
  }
  return false;
}

// ---------------------------------------------------------------------------------------------
// Search

TFindDialog* TdmActions::FindDialog() {
  // Created on first use and kept, so its three buttons are connected exactly once.
  if (!find_) {
    find_ = new TFindDialog(window_);
    connect(find_, &TFindDialog::findNextClicked, this, Guarded(window_, [this] { fdFind(); }));
    connect(find_, &TFindDialog::replaceClicked, this, Guarded(window_, [this] { ReplaceOnce(); }));
    connect(find_, &TFindDialog::replaceAllClicked, this,
            Guarded(window_, [this] { ReplaceAllInEditor(); }));
  }
  return find_;
}

void TdmActions::ShowFind() {
  TFindDialog* dialog = FindDialog();
  // The selection's first paragraph becomes the search text: selectedText separates paragraphs
  // with U+2029, and section 0 keeps what comes before the first one.
  if (PagedEditor* editor = Active(); editor && editor->TextCursor().hasSelection())
    dialog->SetSearchText(editor->TextCursor().selectedText().section(QChar::ParagraphSeparator, 0, 0));
  dialog->OpenFind();
}

void TdmActions::ShowReplace() {
  TFindDialog* dialog = FindDialog();
  if (PagedEditor* editor = Active(); editor && editor->TextCursor().hasSelection())
    dialog->SetSearchText(editor->TextCursor().selectedText().section(QChar::ParagraphSeparator, 0, 0));
  dialog->OpenReplace();
}

// Searches from the active editor's cursor with the dialog's current request, and returns whether
// a match was selected.
bool TdmActions::fdFind() {
  PagedEditor* editor = Active();
  if (!editor) return false;
  const SearchRequest request = FindDialog()->Request();
  // An empty search text opens the dialog instead of searching.
  if (request.text.isEmpty()) {
    ShowFind();
    return false;
  }
  const QTextCursor hit = FindText(editor->Document(), editor->TextCursor(), request);
  if (hit.isNull()) {
    Notify(QStringLiteral("Поиск и замена"), QStringLiteral("Строка не найдена"));
    // The viewport is repainted whether or not a match was found.
    editor->viewport()->update();
    return false;
  }
  editor->SetTextCursor(hit);
  editor->viewport()->update();
  return true;
}

void TdmActions::ReplaceOnce() {
  PagedEditor* editor = Active();
  if (!editor || editor->IsReadOnly()) return;
  TFindDialog* dialog = FindDialog();
  SearchRequest request = dialog->Request();
  QTextCursor cursor = editor->TextCursor();
  // The first press finds; every later one replaces the hit and finds the next.
  if (SelectionMatches(cursor, request)) {
    cursor.insertText(dialog->ReplaceText());
    editor->SetTextCursor(cursor);
  }
  fdFind();
}

int TdmActions::ReplaceAllInEditor() {
  PagedEditor* editor = Active();
  if (!editor || editor->IsReadOnly()) return 0;
  // Returns the number of replacements made, and reports it unless it is 0, in which case the user
  // is told nothing was found.
  const int count = ReplaceAll(editor->Document(), FindDialog()->Request(), FindDialog()->ReplaceText());
  if (count == 0)
    Notify(QStringLiteral("Поиск и замена"), QStringLiteral("Строка не найдена"));
  else
    Notify(QStringLiteral("Заменить"), QStringLiteral("Сделано замен: %1.").arg(count));
  editor->viewport()->update();
  return count;
}

void TdmActions::Notify(const QString& title, const QString& text) {
  // While the find dialog is visible, notices belong to it, so they appear over it rather than
  // over the editor window.
  QWidget* parent = find_ && find_->isVisible() ? static_cast<QWidget*>(find_) : window_;
  // A notice hook set in Answers() takes the message instead of a message box.
  if (const auto& answer = Answers().notice) {
    answer(parent, title, text);
    return;
  }
  QMessageBox::information(parent, title, text);
}


// ---------------------------------------------------------------------------------------------
// Navigation

void TdmActions::CreateBrowseActions() {
  const struct {
    QAction** action;
    const char* name;
    const char* caption;
    const char* hint;
    VMenuButton button;
  } buttons[] = {
      {&Browse.Previous, "browse_previous", "Вверх", "К предыдущему объекту", VMenuButton::Up},
      {&Browse.Select, "browse_select", "Выбор", "Выбрать объекты для перехода", VMenuButton::Select},
      {&Browse.Next, "browse_next", "Вниз", "К следующему объекту", VMenuButton::Down},
  };
  for (const auto& b : buttons) {
    *b.action = Make(b.name, b.caption, b.hint);
    const VMenuButton button = b.button;
    OnWindow(*b.action, [this, button] { SRichViewEdit1VMenuClickButton(button); });
  }
  const struct {
    const char* name;
    const char* caption;
    const char* hint;
    BrowseKind kind;
  } kinds[] = {
      {"browse_pages", "Страницы", "По страницам", BrowseKind::Pages},
      {"browse_tables", "Таблицы", "По таблицам", BrowseKind::Tables},
      {"browse_pictures", "Рисунки", "По рисункам", BrowseKind::Pictures},
      {"browse_headlines", "Заголовки", "По заголовкам", BrowseKind::Headlines},
      {"browse_hyperlinks", "Гиперссылки", "По гиперссылкам", BrowseKind::Hyperlinks},
      {"browse_corrections", "Исправления", "По исправлениям", BrowseKind::Corrections},
      {"browse_find", "Поиск", "Поиск", BrowseKind::Find},
      {"browse_goto", "Перейти", "Перейти", BrowseKind::GoTo},
  };
  // Fails to compile if the table and Browse.Kinds differ in length, so each action gets exactly
  // one row.
  static_assert(std::size(kinds) == std::tuple_size_v<decltype(Browse.Kinds)>);
  for (size_t i = 0; i < std::size(kinds); ++i) {
    Browse.Kinds[i] = Make(kinds[i].name, kinds[i].caption, kinds[i].hint);
    const BrowseKind kind = kinds[i].kind;
    OnWindow(Browse.Kinds[i], [this, kind] { srvtlwndw1ClickButton(kind); });
  }
  // The editor keeps no record of corrections, so there is nothing to step through.
  QAction* corrections = Browse.Kinds[size_t(BrowseKind::Corrections) - 1];
  corrections->setEnabled(false);
  corrections->setStatusTip(QStringLiteral("Исправления в этом редакторе не отмечаются: переходить не к чему"));
}

void TdmActions::SRichViewEdit1VMenuClickButton(VMenuButton button) {
  if (button == VMenuButton::Select) {
    // Just below the top third of the bar, as wide as the bar and a third of its height high.
    QToolBar* bar = browseBar_;
    if (!bar || !browser_) return;
    // The popup opens a third of the bar's height below the bar's top-left corner: on a bar 90
    // high, 30 down. It is at least as wide as the bar.
    const QPoint at = bar->mapToGlobal(QPoint(0, bar->height() / 3));
    browser_->setMinimumWidth(bar->width());
    browser_->popup(at);
    return;
  }
  const bool forward = button == VMenuButton::Down;
  // With Find chosen, Up and Down repeat the search, backwards for Up.
  if (VToolButton == BrowseKind::Find) {
    FindDialog()->SetBackward(!forward);
    fdFind();
    return;
  }
  MoveToObject(forward);
}

void TdmActions::srvtlwndw1ClickButton(BrowseKind kind) {
  // The chosen kind is kept in VToolButton, which later Up and Down presses use.
  VToolButton = kind;
  if (kind == BrowseKind::GoTo) {
    AskPageAndGo();
    return;
  }
  if (kind != BrowseKind::Find) {
    // Choosing any other kind jumps forward to the next object at once.
    SRichViewEdit1VMenuClickButton(VMenuButton::Down);
    return;
  }
  FocusText();
  TFindDialog* dialog = FindDialog();
  // The dialog is closed before OpenFind, which then opens it afresh with the selection as its
  // search text.
  dialog->close();
  if (PagedEditor* editor = Active(); editor && editor->TextCursor().hasSelection())
    dialog->SetSearchText(editor->TextCursor().selectedText().section(QChar::ParagraphSeparator, 0, 0));
  dialog->OpenFind();
}

bool TdmActions::MoveToObject(bool forward) {
  PagedEditor* editor = Active();
  if (!editor) return false;
  const int position = editor->TextCursor().position();
  switch (VToolButton) {
    case BrowseKind::None:
    case BrowseKind::Pages:
    case BrowseKind::GoTo:  // after going to a page, Up and Down go on by pages
      // CurrentPage() - 1 gives the index GoToPage counts from 0; one is then added or taken away.
      // Past the first or last page GoToPage refuses, and nothing moves.
      return GoToPage(editor, editor->CurrentPage() - 1 + (forward ? 1 : -1));
    case BrowseKind::Tables:
    case BrowseKind::Pictures:
    case BrowseKind::Headlines:
    case BrowseKind::Hyperlinks: {
      // NextObjectPosition returns a negative position when there is no further object of the kind
      // in that direction; the caret then stays put.
      const int target = NextObjectPosition(editor->Document(), position, VToolButton, forward);
      if (target < 0) return false;
      ShowCaret(editor, target);
      return true;
    }
    default:
      return false;  // corrections: the editor marks none
  }
}

bool TdmActions::GoToPage(PagedEditor* editor, int page) {
  // Out-of-range pages are refused, including any page of an empty page count.
  if (page < 0 || page >= editor->PageCount()) return false;
  const QRectF text = editor->Geometry().TextRect(page);
  // Hits a point one unit inside the top-left of the page's text area. FuzzyHit gives the nearest
  // position even between lines, so a negative result is only taken as no text.
  const int target = editor->Document()->documentLayout()->hitTest(text.topLeft() + QPointF(1, 1), Qt::FuzzyHit);
  if (target < 0) return false;
  ShowCaret(editor, target);
  editor->ShowPage(page);
  return true;
}

void TdmActions::AskPageAndGo() {
  PagedEditor* editor = Active();
  if (!editor) return;
  TGoToPageDialog dialog(window_, editor->PageCount(), editor->CurrentPage());
  // A cancelled dialog neither moves the caret nor returns focus to the text.
  if (RunCommandDialog(&dialog) != QDialog::Accepted) return;
  GoToPage(editor, dialog.Page());
  FocusText();
}

void TdmActions::ShowCaret(PagedEditor* editor, int position) {
  // Places the caret at `position` with no selection.
  QTextCursor cursor(editor->Document());
  cursor.setPosition(position);
  editor->SetTextCursor(cursor);
  // Layout units are scene units; the sheets only sit elsewhere in the scene.
  const QPointF offset = editor->PageRect(0).topLeft() - editor->Geometry().PaperRect(0).topLeft();
  const QRectF block = editor->Document()->documentLayout()->blockBoundingRect(cursor.block());
  // Scrolls so that a strip 30 units high at the top of the caret's paragraph is visible, shifted
  // from layout coordinates onto the first sheet's place in the scene.
  editor->ensureVisible(QRectF(block.topLeft() + offset, QSizeF(block.width(), 30)));
  editor->viewport()->update();
}
