// The editor's edit, font, paragraph and format commands: each applied to a selection changes
// the document as it should and is undone in one step; the colour, case and paste special
// dialogs apply on OK and change nothing on Cancel; the menus and tool bars hold the commands in
// order.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QColorDialog>
#include <QComboBox>
#include <QFontComboBox>
#include <QFontDatabase>
#include <QTest>
#include <QWheelEvent>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QTextBlock>
#include <QTextList>
#include <QToolBar>
#include <QToolButton>
#include <functional>

#include "CommandDialogs.h"
#include "DialogAnswers.h"
#include "EditorActions.h"
#include "editor_command_fixture.h"
#include "EditorOperations.h"
#include "Redact.h"
#include "RedactPages.h"

namespace {

// Every test starts from the same two paragraphs with empty undo and redo stacks. Because of that,
// a test can prove that a command made exactly one undo step: after one Undo, `isUndoAvailable()`
// must be false.
class EditingCommands : public EditorCommandTest {
 public:
  void SetUp() override {
    // The first paragraph holds positions 0 to 19, with "абзац" at 7 to 11. Its separator is at
    // 20, so the second paragraph starts at 21. Most positions in the tests below are chosen from
    // this layout.
    WriteParagraphs(QStringLiteral("Первый абзац текста."), QStringLiteral("второй абзац. ещё одно предложение"));
    // Writing and laying out the paragraphs may leave undo steps behind, and they would spoil
    // every "no undo available" check.
    editor->Document()->clearUndoRedoStacks();
  }
};

}  // namespace

TEST_F(EditingCommands, EachCommandChangesTheSelectionAndIsUndoneInOneStep) {
  // Indenting a paragraph with no margin once should give exactly this step, converted from
  // millimetres to layout units at the editor's dpi.
  const double step = MmToLayout(EditorOperations::kIndentStepMm, editor->Geometry().dpi);
  // Each case pairs an action's object name with a check on the document after it fires.
  // `CharAt(n)` reads the format of the character at `n`, so 7 is the "а" of "абзац". `Block(1)`
  // is the second paragraph. For the page break, the selection from 7 to 30 crosses the paragraph
  // separator. Replacing it merges the two paragraphs into one, and the break splits that one
  // again, so the count is 2, not 3.
  const struct {
    const char* action;
    std::function<bool(EditingCommands*)> applied;
  } cases[] = {
      {"format_text_all_capitals", [](auto* t) { return t->CharAt(7).fontCapitalization() == QFont::AllUppercase; }},
      {"format_text_overline", [](auto* t) { return t->CharAt(7).fontOverline(); }},
      {"format_font_size_step_up", [](auto* t) { return t->CharAt(7).fontPointSize() == 11 || t->CharAt(7).fontPointSize() == 12; }},
      {"format_font_size_step_down", [](auto* t) { return t->CharAt(7).fontPointSize() > 0 && t->CharAt(7).fontPointSize() < 10; }},
      {"format_list_bullets", [](auto* t) { return t->Block(0).textList() && t->Block(1).textList() &&
                                                   t->Block(0).textList()->format().style() == QTextListFormat::ListDisc; }},
      {"format_list_numbers", [](auto* t) { return t->Block(1).textList() &&
                                                   t->Block(1).textList()->format().style() == QTextListFormat::ListDecimal; }},
      {"format_word_wrap", [](auto* t) { return t->Block(0).blockFormat().nonBreakableLines(); }},
      {"format_indent_more", [step](auto* t) { return std::abs(t->Block(1).blockFormat().leftMargin() - step) < 0.01; }},
      {"format_line_spacing_150", [](auto* t) { return t->Block(0).blockFormat().lineHeight() == 150 &&
                                                       t->Block(1).blockFormat().lineHeightType() == QTextBlockFormat::ProportionalHeight; }},
      {"format_line_spacing_200", [](auto* t) { return t->Block(1).blockFormat().lineHeight() == 200; }},
      // The break replaces the selection.
      {"edit_insert_page_break", [](auto* t) { return t->editor->Document()->blockCount() == 2 &&
                                                      t->Block(1).blockFormat().pageBreakPolicy() == QTextFormat::PageBreak_AlwaysBefore; }},
  };
  // Every case must bring the document back to this exact HTML. A command that changes anything
  // outside its own undo step fails here.
  const QString before = editor->Document()->toHtml();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.action);
    // `Act` looks the action up by object name and gives nullptr for an unknown name. The assert
    // stops the test before `trigger()` would dereference it.
    ASSERT_NE(Act(c.action), nullptr);
    // The selection is set again on each pass because the previous command and its undo may have
    // moved or collapsed it.
    Select(7, 30);  // from "абзац" of the first paragraph into the second
    Act(c.action)->trigger();
    EXPECT_TRUE(c.applied(this));
    // A single Undo must be enough to restore the document.
    editor->Undo();
    EXPECT_EQ(editor->Document()->toHtml(), before);
    // Had the command made two undo steps, one would still be available here.
    EXPECT_FALSE(editor->Document()->isUndoAvailable());
  }
}

TEST_F(EditingCommands, TheCaretFollowsFormatsInTheCheckedStates) {
  // "Первый", the first word, so the character, list and spacing changes below all fall on the
  // first paragraph only.
  Select(0, 6);
  Act("format_text_overline")->trigger();
  Act("format_list_numbers")->trigger();
  Act("format_line_spacing_150")->trigger();
  QTextCursor caret(editor->Document());
  // A bare caret inside the formatted word, with no selection, so the checked states come from the
  // caret's own position.
  caret.setPosition(3);
  editor->SetTextCursor(caret);
  // The checked states are read only after this call. The test calls it after each caret move so
  // that the actions reflect the new position.
  window.Commands->SyncToCaret();
  EXPECT_TRUE(Act("format_text_overline")->isChecked());
  EXPECT_TRUE(Act("format_list_numbers")->isChecked());
  EXPECT_FALSE(Act("format_list_bullets")->isChecked());
  EXPECT_TRUE(Act("format_line_spacing_150")->isChecked());
  // Word wrap is expected to be checked here even though this test never triggered it.
  EXPECT_TRUE(Act("format_word_wrap")->isChecked());
  // Two characters into the second paragraph, which none of the three commands touched, so their
  // actions must come out unchecked.
  caret.setPosition(Block(1).position() + 2);
  editor->SetTextCursor(caret);
  window.Commands->SyncToCaret();
  EXPECT_FALSE(Act("format_text_overline")->isChecked());
  EXPECT_FALSE(Act("format_list_numbers")->isChecked());
  EXPECT_FALSE(Act("format_line_spacing_150")->isChecked());
}

TEST_F(EditingCommands, UndoRedoCutAndCopyAreEnabledOnlyWhenTheyCanAct) {
  // The result holds one digit per action, in the order undo, redo, cut, copy. For example, "0011"
  // means only cut and copy are enabled.
  const auto enabled = [this] {
    std::string state;
    for (const char* name : {"edit_undo", "edit_redo", "edit_cut", "edit_copy"})
      state += Act(name)->isEnabled() ? '1' : '0';
    return state;
  };
  // An empty selection on a fresh stack gives nothing to undo, redo, cut or copy.
  Select(3, 3);
  window.Commands->SyncToCaret();
  EXPECT_EQ(enabled(), "0000");
  Select(0, 6);
  window.Commands->SyncToCaret();
  EXPECT_EQ(enabled(), "0011");
  // No `SyncToCaret` follows. The undo action must become enabled from the command alone.
  Act("format_text_bold")->trigger();
  EXPECT_EQ(enabled(), "1011");
  Act("edit_undo")->trigger();
  // After the undo, only redo is available on the stack, while the selection still allows cut and
  // copy.
  EXPECT_EQ(enabled(), "0111");
  Act("edit_redo")->trigger();
  EXPECT_EQ(enabled(), "1011");
  // Typing is an undo step as well.
  editor->TextCursor().insertText(QStringLiteral("ж"));
  Act("edit_undo")->trigger();
  // The undo removed only the typing, so the restored word keeps the bold that the redo applied.
  EXPECT_EQ(CharAt(0).fontWeight(), QFont::Bold);
  // A document that cannot be edited can still be copied from.
  Select(0, 6);
  editor->SetReadOnly(true);
  window.Commands->SyncToCaret();
  EXPECT_EQ(enabled(), "0001");
  editor->SetReadOnly(false);
  window.Commands->SyncToCaret();
  // Both stack actions come back. Undo is for the bold, and redo is for the typing that was undone
  // above.
  EXPECT_EQ(enabled(), "1111");
}

TEST_F(EditingCommands, UndoAndRedoOfAFormatKeepTheTextSelected) {
  const auto selection = [this] {
    const QTextCursor cursor = editor->TextCursor();
    return std::pair(cursor.selectionStart(), cursor.selectionEnd());
  };
  // "абзац текста.", so `CharAt(8)`, the "б", lies inside the selection.
  Select(7, 20);
  Act("format_text_bold")->trigger();
  Act("edit_undo")->trigger();
  EXPECT_EQ(CharAt(8).fontWeight(), QFont::Normal);
  EXPECT_EQ(selection(), std::pair(7, 20));
  Act("edit_redo")->trigger();
  EXPECT_EQ(CharAt(8).fontWeight(), QFont::Bold);
  EXPECT_EQ(selection(), std::pair(7, 20));
  // Undoing typing puts the caret where the text was, as before.
  Select(3, 3);
  editor->TextCursor().insertText(QStringLiteral("ж"));
  // A selection made before the undo must not survive it. The undo puts a bare caret back.
  Select(0, 2);
  editor->Undo();
  EXPECT_EQ(Block(0).text(), QStringLiteral("Первый абзац текста."));
  EXPECT_FALSE(editor->TextCursor().hasSelection());
}

TEST_F(EditingCommands, BulletsTwiceTakeTheParagraphsOutOfTheList) {
  // From inside "Первый" into the second paragraph, so both paragraphs join the list.
  Select(2, 30);
  Act("format_list_bullets")->trigger();
  // Choosing numbers while the paragraphs are in a bulleted list restyles that list in place
  // instead of making a new one.
  Act("format_list_numbers")->trigger();  // the same list becomes numbered
  ASSERT_NE(Block(0).textList(), nullptr);
  EXPECT_EQ(Block(0).textList(), Block(1).textList());
  EXPECT_EQ(Block(0).textList()->format().style(), QTextListFormat::ListDecimal);
  // Triggering the style the list already has takes both paragraphs out of it.
  Act("format_list_numbers")->trigger();
  EXPECT_EQ(Block(0).textList(), nullptr);
  EXPECT_EQ(Block(1).textList(), nullptr);
}

TEST_F(EditingCommands, ColourPickersApplyOnOkAndChangeNothingOnCancel) {
  const QColor chosen(200, 30, 60);
  // Each case pairs an action with what it should have coloured. The paragraph background and fill
  // colour both write the first paragraph's background. The paper colour is not part of the HTML,
  // so it is checked on its own.
  const struct {
    const char* action;
    std::function<QColor(EditingCommands*)> read;
  } cases[] = {
      {"format_text_color", [](auto* t) { return t->CharAt(8).foreground().color(); }},
      {"format_text_background", [](auto* t) { return t->CharAt(8).background().color(); }},
      {"format_paragraph_background", [](auto* t) { return t->Block(0).blockFormat().background().color(); }},
      {"format_fill_color", [](auto* t) { return t->Block(0).blockFormat().background().color(); }},
      {"format_background_color", [](auto* t) { return t->editor->PaperColor(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.action);
    // "абзац", inside the first paragraph.
    Select(7, 12);
    const QString html = editor->Document()->toHtml();
    const QColor paper = editor->PaperColor();
    // Cancel first: neither the HTML nor the paper colour may change.
    Answers().commandDialog = [](QDialog*) { return int(QDialog::Rejected); };
    Act(c.action)->trigger();
    EXPECT_EQ(editor->Document()->toHtml(), html);
    EXPECT_EQ(editor->PaperColor(), paper);

    // Records whether the action's tool button was held down while the picker was open.
    bool buttonDown = false;
    Answers().commandDialog = [&](QDialog* dialog) {
      auto* picker = qobject_cast<QColorDialog*>(dialog);
      // Only the colour dialog is answered with a colour. Any other dialog is cancelled.
      if (!picker) return int(QDialog::Rejected);
      // The button may sit on any tool bar, and it is only found there if the action was placed on
      // that bar.
      for (QToolBar* bar : window.findChildren<QToolBar*>())
        if (QWidget* button = bar->widgetForAction(Act(c.action)))
          buttonDown = qobject_cast<QToolButton*>(button)->isDown();
      picker->setCurrentColor(chosen);
      return int(QDialog::Accepted);
    };
    Act(c.action)->trigger();
    // The reader for this case must see exactly the colour set in the picker.
    EXPECT_EQ(c.read(this), chosen);
    // One undo step puts it back.
    editor->Undo();
    EXPECT_EQ(editor->Document()->toHtml(), html);
    EXPECT_EQ(editor->PaperColor(), paper);
    // Of the commands here, only the text colour, text background and paragraph background are on
    // the Formatting bar. For the other two, the button state must have stayed up.
    const bool onToolBar = std::ranges::any_of(window.findChildren<QToolBar*>(), [&](QToolBar* bar) {
      return bar->widgetForAction(Act(c.action)) != nullptr;
    });
    EXPECT_EQ(buttonDown, onToolBar);
  }
}

TEST_F(EditingCommands, CharacterCaseKeepsTheRunsAndWantsASelection) {
  const struct {
    EditorOperations::TextCase kind;
    const char* expected;
  } cases[] = {
      {EditorOperations::TextCase::Sentence, "Второй абзац. Ещё одно предложение"},
      {EditorOperations::TextCase::Lower, "второй абзац. ещё одно предложение"},
      {EditorOperations::TextCase::Upper, "ВТОРОЙ АБЗАЦ. ЕЩЁ ОДНО ПРЕДЛОЖЕНИЕ"},
      {EditorOperations::TextCase::TitleWords, "Второй Абзац. Ещё Одно Предложение"},
      {EditorOperations::TextCase::Toggle, "ВТОРОЙ АБЗАЦ. ЕЩЁ ОДНО ПРЕДЛОЖЕНИЕ"},
  };
  // The second paragraph's bounds: `length()` counts the separator, so minus one ends the
  // selection at the last letter.
  const int start = Block(1).position();
  const int end = start + Block(1).length() - 1;
  // "абзац" in the second paragraph is made bold once. Each case then checks that changing the
  // case keeps this run separate from the plain text around it.
  Select(start + 7, start + 12);  // "абзац" in bold
  Act("format_text_bold")->trigger();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    // The whole second paragraph, lower case before every case, since each pass ends by restoring
    // it.
    Select(start, end);
    Answers().commandDialog = [&](QDialog* dialog) {
      static_cast<TCaseDialog*>(dialog)->SetChoice(c.kind);
      return int(QDialog::Accepted);
    };
    Act("edit_character_case")->trigger();
    EXPECT_EQ(Block(1).text(), QString::fromUtf8(c.expected));
    // The "б" of "абзац" must still be bold and the "о" of "второй" must not, so the runs survive
    // the case change.
    EXPECT_EQ(CharAt(start + 8).fontWeight(), QFont::Bold);
    EXPECT_NE(CharAt(start + 2).fontWeight(), QFont::Bold);
    // A change that changes no letter leaves no undo step behind.
    if (Block(1).text() != QStringLiteral("второй абзац. ещё одно предложение")) editor->Undo();
    EXPECT_EQ(Block(1).text(), QStringLiteral("второй абзац. ещё одно предложение"));
  }
  // Cancel and a missing selection change nothing.
  Answers().commandDialog = [](QDialog*) { return int(QDialog::Rejected); };
  Select(start, end);
  Act("edit_character_case")->trigger();
  EXPECT_EQ(Block(1).text(), QStringLiteral("второй абзац. ещё одно предложение"));
  std::vector<QString> notices;
  Answers().notice = [&](QWidget*, const QString&, const QString& text) { notices.push_back(text); };
  bool asked = false;
  Answers().commandDialog = [&](QDialog*) { asked = true; return int(QDialog::Accepted); };
  // A bare caret: the command must report with one notice and never open its dialog.
  Select(start, start);
  Act("edit_character_case")->trigger();
  // The handler captures locals by reference, so it is cleared before they go out of scope.
  Answers().notice = {};
  EXPECT_FALSE(asked);
  EXPECT_EQ(notices.size(), 1u);
}

TEST_F(EditingCommands, PasteSpecialOffersTheClipboardsFormsAndPastesTheChosenOne) {
  // `QClipboard::setMimeData` takes ownership of the data, so no delete follows.
  auto* data = new QMimeData;
  data->setHtml(QStringLiteral("<b>жирное</b>"));
  data->setText(QStringLiteral("жирное"));
  // The clipboard holds the same word as bold HTML and as plain text, and the dialog should offer
  // both forms.
  QApplication::clipboard()->setMimeData(data);
  QStringList offered;
  Answers().commandDialog = [&](QDialog* dialog) {
    auto* paste = static_cast<TPasteSpecialDialog*>(dialog);
    for (int i = 0; i < paste->List()->count(); ++i) offered << paste->List()->item(i)->text();
    // The last row is the plain-text form.
    paste->List()->setCurrentRow(paste->List()->count() - 1);
    return int(QDialog::Accepted);
  };
  // A bare caret at the start, so the paste goes in front of "Первый".
  Select(0, 0);
  Act("edit_paste_special")->trigger();
  EXPECT_EQ(offered, QStringList({QStringLiteral("Текст в формате HTML"), QStringLiteral("Текст без форматирования")}));
  EXPECT_TRUE(Block(0).text().startsWith(QStringLiteral("жирноеПервый")));
  // The "и" of the pasted word is not bold, which shows that the plain form was used.
  EXPECT_NE(CharAt(1).fontWeight(), QFont::Bold);
  // The paste is one undo step.
  editor->Undo();
  EXPECT_EQ(Block(0).text(), QStringLiteral("Первый абзац текста."));

  Answers().commandDialog = [](QDialog* dialog) {
    // Row 0 is the HTML form, which keeps the bold.
    static_cast<TPasteSpecialDialog*>(dialog)->List()->setCurrentRow(0);
    return int(QDialog::Accepted);
  };
  Act("edit_paste_special")->trigger();
  EXPECT_EQ(CharAt(1).fontWeight(), QFont::Bold);
}

TEST_F(EditingCommands, BadIndentsAndMissingBreaksChangeNothing) {
  // None of the refused calls below may change this HTML.
  const QString html = editor->Document()->toHtml();
  Select(0, 0);
  const double width = editor->Geometry().paper.width();
  // The arguments are the left indent, another indent and the first-line indent, the last relative
  // to the left. The calls cover a negative value, a left indent as wide as the paper, a first
  // line starting left of the margin, and NaN. Each must return false.
  EXPECT_FALSE(editor->Operations().SetIndents(-1, 0, 0));
  EXPECT_FALSE(editor->Operations().SetIndents(0, -5, 0));
  EXPECT_FALSE(editor->Operations().SetIndents(width, 0, 0));
  EXPECT_FALSE(editor->Operations().SetIndents(10, 0, -20));  // the first line would start left of the margin
  EXPECT_FALSE(editor->Operations().SetIndents(std::nan(""), 0, 0));
  // There is no page break before the caret's paragraph, so there is nothing to remove.
  EXPECT_FALSE(editor->Operations().RemovePageBreak());
  Act("format_indent_less")->trigger();  // already at the margin
  EXPECT_EQ(editor->Document()->toHtml(), html);
  // Forty steps would pass the text width. The left margin must stop inside it and still be above
  // zero.
  for (int i = 0; i < 40; ++i) Act("format_indent_more")->trigger();
  // The text width is the paper width minus both page margins.
  const double text = width - editor->Geometry().margins.left() - editor->Geometry().margins.right();
  EXPECT_LT(Block(0).blockFormat().leftMargin(), text);
  EXPECT_GT(Block(0).blockFormat().leftMargin(), 0);
}

TEST_F(EditingCommands, PageBreakIsRemovedAgain) {
  // A bare caret before "абзац", so the break splits the first paragraph.
  Select(7, 7);
  Act("edit_insert_page_break")->trigger();
  // Three paragraphs: "Первый ", "абзац текста." and the second paragraph.
  ASSERT_EQ(editor->Document()->blockCount(), 3);
  EXPECT_EQ(Block(1).text(), QStringLiteral("абзац текста."));
  // Laying out is needed before the page count reflects the break.
  editor->Format();
  EXPECT_EQ(editor->PageCount(), 2);
  // A caret anywhere in the paragraph after the break is enough for the removal.
  Select(Block(1).position() + 2, Block(1).position() + 2);
  Act("edit_remove_page_break")->trigger();
  EXPECT_EQ(Block(1).blockFormat().pageBreakPolicy(), QTextFormat::PageBreak_Auto);
}

TEST_F(EditingCommands, MenusAndToolBarsHoldTheCommandsInOrder) {
  // Lists a menu or tool bar as names. A separator becomes "-", a submenu its menu's object name,
  // and anything else the action's object name.
  auto names = [](const QList<QAction*>& actions) {
    QStringList result;
    for (const QAction* action : actions)
      result << (action->isSeparator() ? QStringLiteral("-")
                 : action->menu()      ? action->menu()->objectName()
                                       : action->objectName());
    return result;
  };
  // Each menu is found by object name. Its items are listed in order, space-separated, with
  // submenus by name, such as the style and size menus inside the font menu.
  const std::pair<const char*, const char*> menus[] = {
      {"mitEdit", "edit_undo edit_redo - edit_cut edit_copy edit_paste edit_paste_special - edit_find "
                  "edit_find_next edit_replace - edit_character_case - edit_insert_page_break "
                  "edit_remove_page_break - edit_select_all"},
      {"mitFontStyle", "format_text_bold format_text_italic format_text_underline format_text_strikeout - "
                       "format_text_subscript format_text_superscript - format_text_all_capitals "
                       "format_text_overline"},
      {"mitFontSize", "format_font_size_step_down format_font_size_step_up - format_font_size_shrink "
                      "format_font_size_grow"},
      {"mitFormat", "format_background format_background_color - format_fill_color format_document_properties"},
      {"mitFont", "format_font_standard format_font_advanced - mitFontStyle mitFontSize "
                  "format_text_color format_text_background"},
      {"mitPara", "format_paragraph format_paragraph_borders - format_align_left format_align_center format_align_right "
                  "format_align_justify - format_bullets_numbering format_list_bullets "
                  "format_list_numbers - format_word_wrap - format_indent_less format_indent_more - "
                  "format_line_spacing_100 format_line_spacing_150 format_line_spacing_200 - "
                  "format_paragraph_background"},
  };
  for (const auto& [menu, items] : menus) {
    SCOPED_TRACE(menu);
    const auto* found = window.findChild<QMenu*>(QString::fromLatin1(menu));
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(names(found->actions()).join(QLatin1Char(' ')), QString::fromLatin1(items));
  }
  // The Formatting tool bar, in the same notation as the menus.
  const auto* formatting = window.findChild<QToolBar*>(QStringLiteral("Formatting"));
  EXPECT_EQ(names(formatting->actions()).join(QLatin1Char(' ')),
            QStringLiteral("format_text_bold format_text_italic format_text_underline format_text_strikeout "
                           "format_text_overline - format_text_subscript format_text_superscript - "
                           "format_font_size_grow format_font_size_shrink - format_text_color "
                           "format_text_background - format_align_left format_align_center "
                           "format_align_right format_align_justify - format_list_bullets "
                           "format_list_numbers - format_indent_less format_indent_more - "
                           "format_paragraph_background"));
  // The Main tool bar also holds buttons named outside the command actions, such as quick print
  // and insert table.
  const auto* main = window.findChild<QToolBar*>(QStringLiteral("Main"));
  EXPECT_EQ(names(main->actions()).join(QLatin1Char(' ')),
            QStringLiteral("file_new file_open file_save btnQuickPrint - edit_find edit_replace - "
                           "edit_cut edit_copy edit_paste - edit_undo edit_redo - insert_picture btnInsertTable "
                           "insert_hyperlink - "
                           "view_special_characters"));
  // Every command has a caption and a long hint for the status bar.
  for (const QAction* action : window.Commands->findChildren<QAction*>()) {
    if (action->objectName().startsWith(QLatin1String("browse_"))) continue;
    EXPECT_FALSE(action->text().isEmpty()) << action->objectName().toStdString();
    EXPECT_FALSE(action->statusTip().isEmpty()) << action->objectName().toStdString();
  }
}

TEST_F(EditingCommands, ZoomListFollowsEveryZoomChange) {
  // `item` is the list's current text, and "" means it has no item for that zoom. `shown` is what
  // the list displays: the current text when an item is chosen, otherwise the placeholder. An
  // empty `shown` is not checked.
  QComboBox* list = window.Pages->ListZoom;
  const struct {
    std::function<void(EditingCommands*)> zoom;
    const char* item;  // "" when the list has no item for the zoom
    const char* shown;
  } cases[] = {
      {[](auto* t) { t->Act("view_actual_size")->trigger(); }, "100", "100"},
      {[](auto* t) { t->Act("view_zoom_in")->trigger(); }, "", "125"},
      {[](auto* t) { t->editor->SetZoomMode(ZoomMode::PageWidth); }, "По ширине", "По ширине"},
      {[](auto* t) {
         // Ctrl and the wheel turned one notch towards the user.
         QWheelEvent wheel(QPointF(50, 50), t->editor->viewport()->mapToGlobal(QPointF(50, 50)),
                           QPoint(), QPoint(0, -120), Qt::NoButton, Qt::ControlModifier,
                           Qt::NoScrollPhase, false);
         // One notch with Ctrl zooms, but the resulting percent is not fixed here. The case
         // therefore checks only that the zoom changed and that the placeholder shows it rounded.
         QApplication::sendEvent(t->editor->viewport(), &wheel);
       }, "", ""},
      {[](auto* t) { t->editor->SetZoomPercent(200); }, "200", "200"},
  };
  for (const auto& c : cases) {
    // For cases without an item, the zoom must differ from this value.
    const double before = editor->ZoomPercent();
    c.zoom(this);
    SCOPED_TRACE(editor->ZoomPercent());
    EXPECT_EQ(list->currentText(), QString::fromUtf8(c.item));
    // For the zoom-in case, 100 becomes 125, the current text is empty, and the placeholder reads
    // "125".
    if (!*c.item) {
      EXPECT_NE(editor->ZoomPercent(), before);
      EXPECT_EQ(list->placeholderText(), QString::number(qRound(editor->ZoomPercent())));
    }
    if (*c.shown) {
      EXPECT_EQ(list->currentIndex() >= 0 ? list->currentText() : list->placeholderText(),
                QString::fromUtf8(c.shown));
    }
  }
}

TEST_F(EditingCommands, LeavingAFontComboAppliesItsTextOnlyWhenChanged) {
  // Moving focus between widgets takes effect only in an active window, hence the show and the
  // wait.
  window.show();
  QApplication::setActiveWindow(&window);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  editor->Document()->clearUndoRedoStacks();  // showing lays the sheets out for the screen
  QComboBox* size = window.Commands->cmbFontSize;
  QFontComboBox* font = window.Commands->cmbFont;
  Select(0, 6);
  // Loads the combos with the selection's font, so leaving them unchanged compares equal.
  window.Commands->SyncToCaret();
  // Leaving without a change adds no undo step.
  size->setFocus();
  editor->setFocus();
  font->setFocus();
  editor->setFocus();
  EXPECT_FALSE(editor->Document()->isUndoAvailable());

  size->setFocus();
  // 13 is not an item of the size list, so the value has to come from the edit text.
  size->setEditText(QStringLiteral("13"));  // no item of the list
  // Leaving for any widget applies the size, not only going back to the editor.
  window.Pages->ListZoom->setFocus();  // anywhere else
  EXPECT_EQ(CharAt(2).fontPointSize(), 13);
  const QString family = QFontDatabase::families().value(1);
  font->setFocus();
  font->setEditText(family);
  editor->setFocus();
  EXPECT_EQ(CharAt(2).fontFamilies().toStringList().value(0), family);
  // Two undos remove the size and the family, so each applied change was exactly one step.
  editor->Undo();
  editor->Undo();
  EXPECT_FALSE(editor->Document()->isUndoAvailable());
}
