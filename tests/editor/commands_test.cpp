// The editor's command module: formatting and the caret-following of its commands and combos,
// the "Круголёт" table, find and replace, and web addresses turned into links while typing.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFontComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QAbstractTextDocumentLayout>
#include <QContextMenuEvent>
#include <QTest>
#include <QTimer>
#include <QTextBlock>
#include <QTextTable>
#include <QToolBar>

#include "DialogAnswers.h"
#include "FindDialog.h"
#include "Redact.h"
#include "TextCommands.h"
#include "EditorActions.h"

namespace {

// Plain text into a document; returns a cursor at its end.
void Fill(PagedEditor* editor, const QString& text) {
  // Clear empties the editor first, so each call leaves only the given text.
  editor->Clear();
  QTextCursor cursor(editor->Document());
  cursor.insertText(text);
  editor->Format();
}

// The anchor goes at from and the caret at to, so a to below from makes a backward selection; the
// result is handed to SetTextCursor.
QTextCursor Selecting(PagedEditor* editor, int from, int to) {
  QTextCursor cursor(editor->Document());
  cursor.setPosition(from);
  cursor.setPosition(to, QTextCursor::KeepAnchor);
  return cursor;
}

// Reads the format of the character at position, so FormatAt(document, 6) is the format of the
// seventh character.
QTextCharFormat FormatAt(QTextDocument* document, int position) {
  QTextCursor cursor(document);
  cursor.setPosition(position + 1);  // the format of the character before the cursor
  return cursor.charFormat();
}

// Every test gets a new TRedact window. SetUp routes notices into notices as "title: text" so
// messages are checked without a dialog, and TearDown removes the hook, whose lambda captures
// this.
class CommandsFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    Answers().notice = [this](QWidget*, const QString& title, const QString& text) {
      notices.push_back(title + QStringLiteral(": ") + text);
    };
  }
  void TearDown() override { Answers().notice = {}; }

  // Finds a command by object name among the children of window.Commands; a wrong name yields
  // null.
  QAction* Act(const char* name) {
    return window.Commands->findChild<QAction*>(QString::fromLatin1(name));
  }
  PagedEditor* Editor() { return window.ActiveEditor; }

  TRedact window;
  std::vector<QString> notices;
};

}  // namespace

// ---- Menus and tool bars --------------------------------------------------------------------

TEST_F(CommandsFixture, MenusCarryTheirRussianCaptionsAndShareTheActions) {
  // These are the object names and captions of the menus; & marks the accelerator letter.
  const std::pair<const char*, const char*> menus[] = {
      {"mitFile", "&Файл"},   {"mitEdit", "&Правка"},      {"mitFont", "&Шрифт"},
      {"mitPara", "&Абзац"},  {"mitTable", "&Таблица"},    {"mitFontStyle", "Начертание"},
      {"mitFontSize", "Размер"},
  };
  for (const auto& [name, title] : menus) {
    const auto* menu = window.findChild<QMenu*>(QString::fromLatin1(name));
    ASSERT_NE(menu, nullptr) << name;
    EXPECT_EQ(menu->title(), QString::fromUtf8(title)) << name;
  }
  const auto* table = window.findChild<QMenu*>(QStringLiteral("mitTable"));
  EXPECT_EQ(table->actions().back()->text(), QStringLiteral("Круголёт"));

  // One action each, in the menu and in the tool bar alike.
  const auto* edit = window.findChild<QMenu*>(QStringLiteral("mitEdit"));
  EXPECT_TRUE(edit->actions().contains(Act("edit_find")));
  EXPECT_TRUE(edit->actions().contains(Act("edit_find_next")));
  EXPECT_TRUE(edit->actions().contains(Act("edit_replace")));
  const auto* main = window.findChild<QToolBar*>(QStringLiteral("Main"));
  EXPECT_TRUE(main->actions().contains(Act("edit_find")));
  const auto* formatting = window.findChild<QToolBar*>(QStringLiteral("Formatting"));
  ASSERT_NE(formatting, nullptr);
  for (const char* name : {"format_text_bold", "format_text_italic", "format_text_underline",
                           "format_align_left", "format_align_center", "format_align_right",
                           "format_align_justify"})
    EXPECT_TRUE(formatting->actions().contains(Act(name))) << name;
  const auto* fonts = window.findChild<QToolBar*>(QStringLiteral("Font"));
  ASSERT_NE(fonts, nullptr);
  // The font and size combos sit inside the Font tool bar.
  EXPECT_TRUE(fonts->isAncestorOf(window.Commands->cmbFont));
  EXPECT_TRUE(fonts->isAncestorOf(window.Commands->cmbFontSize));
}

TEST_F(CommandsFixture, ContextMenuOffersTheSameActionsInEveryTab) {
  window.resize(800, 600);
  window.show();
  QApplication::processEvents();
  // Right-clicks on the text of the first tab and of a newly opened one, then collects what the
  // popup offers.
  for (PagedEditor* editor : {window.ActiveEditor, window.OpenNewTab()}) {
    Fill(editor, QStringLiteral("some text"));
    editor->ShowPage(0);
    QApplication::processEvents();
    QList<QAction*> shown;
    // Queued before the event is sent, the zero timer reads the actions of whatever popup is
    // active when it fires, then closes it.
    QTimer::singleShot(0, [&shown] {
      if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
        shown = menu->actions();
        menu->close();
      }
    });
    // On the text: the first line's start, as the layout puts it into the scene.
    const QRectF line =
        editor->Document()->documentLayout()->blockBoundingRect(editor->Document()->begin());
    // The block rectangle is in scene coordinates; the 4, 4 offset moves inside the first line
    // before it is mapped into the view.
    const QPoint at = editor->mapFromScene(line.topLeft() + QPointF(4, 4));
    // The event goes to the viewport with both the local and the global position.
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, editor->viewport()->mapToGlobal(at));
    QApplication::sendEvent(editor->viewport(), &event);
    for (const char* name : {"format_text_bold", "format_text_italic", "format_text_underline",
                             "format_align_center", "edit_find", "edit_replace"})
      EXPECT_TRUE(shown.contains(Act(name))) << name;
  }
  window.hide();
}

// ---- Formatting and the caret ---------------------------------------------------------------

TEST_F(CommandsFixture, CharacterCommandsApplyToTheSelectionAndFollowTheCaret) {
  // Positions: alpha 0–4, space 5, beta 6–9, space 10, gamma from 11.
  Fill(Editor(), QStringLiteral("alpha beta gamma"));
  const struct {
    const char* action;
    bool (*applied)(const QTextCharFormat&);
  } cases[] = {
      {"format_text_bold", [](const QTextCharFormat& f) { return f.fontWeight() >= QFont::Bold; }},
      {"format_text_italic", [](const QTextCharFormat& f) { return f.fontItalic(); }},
      {"format_text_underline", [](const QTextCharFormat& f) { return f.fontUnderline(); }},
      {"format_text_strikeout", [](const QTextCharFormat& f) { return f.fontStrikeOut(); }},
      {"format_text_subscript",
       [](const QTextCharFormat& f) { return f.verticalAlignment() == QTextCharFormat::AlignSubScript; }},
      {"format_text_superscript",
       [](const QTextCharFormat& f) { return f.verticalAlignment() == QTextCharFormat::AlignSuperScript; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.action);
    Editor()->SetTextCursor(Selecting(Editor(), 6, 10));  // "beta"
    Act(c.action)->trigger();
    // 6 and 9 are the first and last letters of beta, while 4 and 11 are the nearest letters of
    // its neighbours.
    EXPECT_TRUE(c.applied(FormatAt(Editor()->Document(), 6)));
    EXPECT_TRUE(c.applied(FormatAt(Editor()->Document(), 9)));
    EXPECT_FALSE(c.applied(FormatAt(Editor()->Document(), 4)));   // "alpha" untouched
    EXPECT_FALSE(c.applied(FormatAt(Editor()->Document(), 11)));  // "gamma" untouched

    // The checked state is the caret's: on in "beta", off in "alpha".
    QTextCursor caret(Editor()->Document());
    caret.setPosition(2);
    Editor()->SetTextCursor(caret);
    // SyncToCaret sets each action's checked state from the caret, first at 2 in alpha and then at
    // 8 in beta.
    window.Commands->SyncToCaret();
    EXPECT_FALSE(Act(c.action)->isChecked());
    caret.setPosition(8);
    Editor()->SetTextCursor(caret);
    window.Commands->SyncToCaret();
    EXPECT_TRUE(Act(c.action)->isChecked());

    // Triggered again on the same selection it takes the format off.
    Editor()->SetTextCursor(Selecting(Editor(), 6, 10));
    Act(c.action)->trigger();
    EXPECT_FALSE(c.applied(FormatAt(Editor()->Document(), 7)));
  }
}

TEST_F(CommandsFixture, GrowAndShrinkKeepTheDifferencesOfMixedSizes) {
  window.ClearReport();
  // The report text is small at style 0, then big at 6–8, which is forced to 20 pt; both runs are
  // selected together.
  window.Report().AddNL(QStringLiteral("small "), 0, 0);
  window.Report().Add(QStringLiteral("big"), 1);
  window.FormatReport();
  PagedEditor* editor = window.ReportEditor();
  QTextCharFormat big;
  big.setFontPointSize(20);
  QTextCursor bigRun = Selecting(editor, 6, 9);
  bigRun.mergeCharFormat(big);
  editor->SetTextCursor(Selecting(editor, 0, 9));
  Act("format_font_size_grow")->trigger();
  Act("format_font_size_grow")->trigger();
  // Two grows add one point per step to each run, 10 → 12 and 20 → 22, so the gap of 10 is kept.
  EXPECT_EQ(FormatAt(editor->Document(), 1).fontPointSize(), 12);
  EXPECT_EQ(FormatAt(editor->Document(), 7).fontPointSize(), 22);
  // Fifteen shrinks take 22 down to 7, but the small run stops at 1 instead of 12 − 15 = −3.
  for (int i = 0; i < 15; ++i) Act("format_font_size_shrink")->trigger();
  EXPECT_EQ(FormatAt(editor->Document(), 1).fontPointSize(), 1);  // never below one point
  EXPECT_EQ(FormatAt(editor->Document(), 7).fontPointSize(), 7);
}

TEST_F(CommandsFixture, WithoutSelectionACommandFormatsTheWordUnderTheCaret) {
  Fill(Editor(), QStringLiteral("alpha beta"));
  QTextCursor caret(Editor()->Document());
  // With no selection and the caret at 7, the whole word beta (6–9) is formatted and alpha is left
  // alone.
  caret.setPosition(7);  // inside "beta"
  Editor()->SetTextCursor(caret);
  Act("format_text_italic")->trigger();
  EXPECT_TRUE(FormatAt(Editor()->Document(), 6).fontItalic());
  EXPECT_TRUE(FormatAt(Editor()->Document(), 9).fontItalic());
  EXPECT_FALSE(FormatAt(Editor()->Document(), 0).fontItalic());
}

TEST_F(CommandsFixture, AlignmentActsOnEveryTouchedParagraphAndFollowsTheCaret) {
  // Blocks: one 0–2, two 4–6, three 8–12; positions 3 and 7 are the paragraph breaks.
  Fill(Editor(), QStringLiteral("one\ntwo\nthree"));
  QTextDocument* document = Editor()->Document();
  const struct {
    const char* action;
    Qt::Alignment horizontal;
  } cases[] = {
      {"format_align_center", Qt::AlignHCenter},
      {"format_align_right", Qt::AlignRight},
      {"format_align_justify", Qt::AlignJustify},
      {"format_align_left", Qt::AlignLeft},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.action);
    Editor()->SetTextCursor(Selecting(Editor(), 1, 5));  // "one" and "two"
    Act(c.action)->trigger();
    // Only the horizontal bits are compared, since a block may also carry a vertical alignment.
    EXPECT_EQ(document->findBlockByNumber(0).blockFormat().alignment() & Qt::AlignHorizontal_Mask,
              c.horizontal);
    EXPECT_EQ(document->findBlockByNumber(1).blockFormat().alignment() & Qt::AlignHorizontal_Mask,
              c.horizontal);
    EXPECT_TRUE(Act(c.action)->isChecked());
  }
  // "three" kept its left alignment; the caret there checks "left" again.
  Editor()->SetTextCursor(Selecting(Editor(), 1, 5));
  // Centers the first two blocks again, then moves the caret into three, which no alignment
  // command in this test touched.
  Act("format_align_center")->trigger();
  QTextCursor caret(document);
  caret.movePosition(QTextCursor::End);
  Editor()->SetTextCursor(caret);
  window.Commands->SyncToCaret();
  EXPECT_TRUE(Act("format_align_left")->isChecked());
  EXPECT_FALSE(Act("format_align_center")->isChecked());
}

TEST_F(CommandsFixture, FontCombosShowTheCaretsFontAndApplyOnlyValidChoices) {
  TdmActions& commands = *window.Commands;
  PagedEditor* editor = window.ReportEditor();
  window.ClearReport();
  // One report paragraph at text style 0; SyncToCaret with the caret at 3 fills both combos from
  // it.
  window.Report().AddNL(QStringLiteral("report text"), 0, 0);
  window.FormatReport();
  QTextCursor caret(editor->Document());
  caret.setPosition(3);
  editor->SetTextCursor(caret);
  commands.SyncToCaret();
  // Text style 0 is Arial 10 pt.
  EXPECT_EQ(commands.cmbFontSize->currentText(), QStringLiteral("10"));
  EXPECT_EQ(commands.cmbFont->currentText(), QStringLiteral("Arial"));
  EXPECT_FALSE(commands.UpdatingCombos);

  // A size that is a number is applied; anything else leaves the text as it was.
  editor->SetTextCursor(Selecting(editor, 0, 6));
  // A size is applied only when the text is a whole number above 0. abc, 12.5 and 0 leave the 14
  // set before them, and 9 then takes effect.
  for (const auto& [typed, expected] :
       std::vector<std::pair<QString, double>>{{"14", 14}, {"abc", 14}, {"12.5", 14}, {"0", 14}, {"9", 9}}) {
    SCOPED_TRACE(typed.toStdString());
    commands.cmbFontSize->setEditText(typed);
    commands.cmbFontSizeClick();
    EXPECT_EQ(FormatAt(editor->Document(), 2).fontPointSize(), expected);
  }
  EXPECT_EQ(FormatAt(editor->Document(), 8).fontPointSize(), 10);  // "text" untouched

  // A font from the list is applied; a name the list does not know is not.
  ASSERT_GT(commands.cmbFont->count(), 0);
  // The combo's last entry serves as a font the list knows.
  const QString known = commands.cmbFont->itemText(commands.cmbFont->count() - 1);
  editor->SetTextCursor(Selecting(editor, 0, 6));
  commands.cmbFont->setEditText(QStringLiteral("No Such Font 12345"));
  commands.cmbFontClick();
  // An unknown name does not become the run's first family.
  EXPECT_NE(FormatAt(editor->Document(), 2).fontFamilies().toStringList().value(0), known);
  editor->SetTextCursor(Selecting(editor, 0, 6));
  commands.cmbFont->setEditText(known);
  commands.cmbFontClick();
  EXPECT_EQ(FormatAt(editor->Document(), 2).fontFamilies().toStringList().value(0), known);
  // The combos then follow the caret into that run.
  caret.setPosition(2);
  editor->SetTextCursor(caret);
  // With the caret at 2, inside the changed run, the combos show its font and the 9 pt size.
  commands.SyncToCaret();
  EXPECT_EQ(commands.cmbFont->currentText(), known);
  EXPECT_EQ(commands.cmbFontSize->currentText(), QStringLiteral("9"));
}

// ---- "Круголёт" ------------------------------------------------------------------------------

TEST_F(CommandsFixture, KrugoletIsAppendedToTheReportWhicheverTabIsSelected) {
  // Without a writer handed in by the window set, the command cannot run.
  EXPECT_FALSE(Act("table_krugolet")->isEnabled());
  // The writer is a callback that receives the report's document and fills it; here it adds a 2 by
  // 3 table with text in cell 1, 1.
  window.SetKrugoletWriter([](RichDocument& d) {
    RichTable table = d.AddTable(2, 3);
    table.Cell(1, 1).Add(QStringLiteral("1580-81"), 0);
  });
  ASSERT_TRUE(Act("table_krugolet")->isEnabled());
  window.ClearReport();
  window.Report().AddNL(QStringLiteral("Отчёт"), 1, 0);
  window.FormatReport();
  // A second tab becomes the active one with its caret at 3, so the command is triggered away from
  // the report.
  PagedEditor* other = window.OpenNewTab();
  Fill(other, QStringLiteral("second"));
  QTextCursor caret(other->Document());
  caret.setPosition(3);
  other->SetTextCursor(caret);

  Act("table_krugolet")->trigger();

  // The command writes into the report, leaves the other tab active and leaves its text untouched.
  EXPECT_EQ(window.ActiveEditor, other);
  EXPECT_EQ(other->Document()->toPlainText(), QStringLiteral("second"));
  RichDocument& report = window.ReportEditor()->Doc();
  // The report keeps its one paragraph and gains one table that holds the writer's cell text.
  ASSERT_EQ(report.Paragraphs().size(), 1u);
  EXPECT_EQ(report.Paragraphs()[0].text, QStringLiteral("Отчёт"));
  const std::vector<RichTable> tables = report.Tables();
  ASSERT_EQ(tables.size(), 1u);
  EXPECT_EQ(tables[0].Rows(), 2);
  EXPECT_EQ(tables[0].CellText(1, 1), QStringLiteral("1580-81"));
  // The table stands after the text already there.
  QTextCursor first(window.ReportEditor()->Document());
  EXPECT_EQ(first.block().text(), QStringLiteral("Отчёт"));

  // A second use appends a second table.
  Act("table_krugolet")->trigger();
  // The writer runs on every trigger, so each use appends another table.
  EXPECT_EQ(window.ReportEditor()->Doc().Tables().size(), 2u);
}

// ---- Find and replace ------------------------------------------------------------------------

TEST(TextCommandsTest, FindMovesOnFromTheSelectionInBothDirections) {
  // Positions: Word 0–3, word 5–8, sword 10–14 with its word at 11, WORD 16–19.
  QTextDocument document(QStringLiteral("Word word sword WORD"));
  const struct {
    int from, to;
    // A request holds the text, then match case, whole words and backward, in that order.
    SearchRequest request;
    int hitStart;  // -1: none
  } cases[] = {
      {0, 0, {QStringLiteral("word"), false, false, false}, 0},
      {0, 4, {QStringLiteral("word"), false, false, false}, 5},      // past the current hit
      {5, 9, {QStringLiteral("word"), false, false, false}, 11},
      {5, 9, {QStringLiteral("word"), false, true, false}, 16},      // whole words skip "sword"
      {0, 0, {QStringLiteral("WORD"), true, false, false}, 16},      // match case
      {16, 20, {QStringLiteral("word"), false, false, true}, 11},    // backward
      {0, 4, {QStringLiteral("word"), false, false, true}, -1},      // nothing before the first
      {16, 20, {QStringLiteral("word"), false, false, false}, -1},   // no wrap past the end
      {0, 0, {QString(), false, false, false}, -1},
  };
  // A forward search starts after the selection and a backward one before it. From 0–4 the next
  // word is at 5, and from 5–9 it is the word inside sword at 11, or 16 with whole words. Backward
  // from 16–20 it is 11. Neither direction wraps, and an empty text finds nothing.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.request.text.toStdString() + " from " + std::to_string(c.from));
    QTextCursor from(&document);
    from.setPosition(c.from);
    from.setPosition(c.to, QTextCursor::KeepAnchor);
    const QTextCursor hit = FindText(&document, from, c.request);
    if (c.hitStart < 0) {
      EXPECT_TRUE(hit.isNull());
    } else {
      ASSERT_FALSE(hit.isNull());
      EXPECT_EQ(hit.selectionStart(), c.hitStart);
      // A hit selects exactly as many characters as the search text has.
      EXPECT_EQ(hit.selectedText().size(), c.request.text.size());
    }
  }
}

// ReplaceAll returns the number of replacements and keeps each hit's character format.
TEST(TextCommandsTest, ReplaceAllIsOneUndoStepAndKeepsTheFormat) {
  QTextDocument document;
  QTextCursor cursor(&document);
  QTextCharFormat bold;
  bold.setFontWeight(QFont::Bold);
  cursor.insertText(QStringLiteral("cat and cat, "));
  cursor.insertText(QStringLiteral("cat"), bold);
  // The stacks are cleared here so that the undo below can only reach the replacements.
  document.clearUndoRedoStacks();
  EXPECT_EQ(ReplaceAll(&document, {QStringLiteral("cat"), false, false, false}, QStringLiteral("dog")), 3);
  EXPECT_EQ(document.toPlainText(), QStringLiteral("dog and dog, dog"));
  // Position 14 is inside the last dog, which took over the bold of the cat it replaced.
  EXPECT_EQ(FormatAt(&document, 14).fontWeight(), QFont::Bold);
  // Replacing with a text that contains the search text does not loop.
  EXPECT_EQ(ReplaceAll(&document, {QStringLiteral("dog"), false, false, false}, QStringLiteral("dogdog")), 3);
  EXPECT_EQ(document.toPlainText(), QStringLiteral("dogdog and dogdog, dogdog"));
  // One undo restores the whole text as it was before the second ReplaceAll, so all three
  // replacements form a single step.
  document.undo();
  EXPECT_EQ(document.toPlainText(), QStringLiteral("dog and dog, dog"));
  EXPECT_EQ(ReplaceAll(&document, {QStringLiteral("bird"), false, false, false}, QStringLiteral("x")), 0);
}

TEST_F(CommandsFixture, FindNextSelectsTheHitOrSaysNothingWasFound) {
  Fill(Editor(), QStringLiteral("first line\nsecond line"));
  TFindDialog* dialog = window.Commands->FindDialog();
  // The first line of a two-line selection becomes the search text.
  Editor()->SetTextCursor(Selecting(Editor(), 6, 17));
  // The selection 6–17 begins with line on the first line, which ShowFind takes as the search
  // text; in find mode the replace field stays hidden.
  window.Commands->ShowFind();
  EXPECT_EQ(dialog->findEdit->text(), QStringLiteral("line"));
  EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Найти"));
  EXPECT_FALSE(dialog->replaceEdit->isVisible());

  QTextCursor caret(Editor()->Document());
  Editor()->SetTextCursor(caret);
  // From an empty caret at 0 the hits are 6, then 18, and a third search fails.
  EXPECT_TRUE(window.Commands->fdFind());
  EXPECT_EQ(Editor()->TextCursor().selectionStart(), 6);
  EXPECT_TRUE(window.Commands->fdFind());
  EXPECT_EQ(Editor()->TextCursor().selectionStart(), 18);
  EXPECT_FALSE(window.Commands->fdFind());
  // The miss is reported once, through the notice hook, as title and text.
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0], QStringLiteral("Поиск и замена: Строка не найдена"));
  EXPECT_EQ(Editor()->TextCursor().selectionStart(), 18);  // a miss changes nothing
  // Upwards it goes back to the first hit.
  dialog->SetBackward(true);
  EXPECT_TRUE(window.Commands->fdFind());
  EXPECT_EQ(Editor()->TextCursor().selectionStart(), 6);
  dialog->close();
}

TEST_F(CommandsFixture, ReplaceOverwritesTheFoundTextThenFindsTheNext) {
  Fill(Editor(), QStringLiteral("a cat, a cat, a cat"));
  TFindDialog* dialog = window.Commands->FindDialog();
  window.Commands->ShowReplace();
  EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Заменить"));
  dialog->findEdit->setText(QStringLiteral("cat"));
  dialog->replaceEdit->setText(QStringLiteral("dog"));
  Editor()->SetTextCursor(QTextCursor(Editor()->Document()));
  window.Commands->ReplaceOnce();  // finds the first
  EXPECT_EQ(Editor()->Document()->toPlainText(), QStringLiteral("a cat, a cat, a cat"));
  window.Commands->ReplaceOnce();  // replaces it, finds the second
  EXPECT_EQ(Editor()->Document()->toPlainText(), QStringLiteral("a dog, a cat, a cat"));
  EXPECT_EQ(Editor()->TextCursor().selectedText(), QStringLiteral("cat"));
  // ReplaceAllInEditor returns 2, the cats left after the first became dog, and reports that count
  // in a notice.
  EXPECT_EQ(window.Commands->ReplaceAllInEditor(), 2);
  EXPECT_EQ(Editor()->Document()->toPlainText(), QStringLiteral("a dog, a dog, a dog"));
  EXPECT_EQ(notices.back(), QStringLiteral("Заменить: Сделано замен: 2."));
  dialog->close();
}

// ---- Web addresses while typing --------------------------------------------------------------

TEST(TextCommandsTest, AddressBeforeTheCaret) {
  const std::pair<const char*, const char*> cases[] = {
      {"see www.example.org", "www.example.org"},
      {"http://a.ru/x?y=1", "http://a.ru/x?y=1"},
      {"go to https://ya.ru.", "https://ya.ru"},
      {"(ftp://files.org/a)", "ftp://files.org/a"},
      {"mailto:me@host.ru", "mailto:me@host.ru"},
      {"«www.a.ru»", "www.a.ru"},
      {"plain words", ""},
      {"xwww.example.org", ""},
      {"http://", ""},
      {"www.", ""},
      {"", ""},
  };
  for (const auto& [typed, address] : cases) {
    QTextDocument document;
    QTextCursor cursor(&document);
    // The cursor ends after the text, so the address is looked for just before the caret.
    cursor.insertText(QString::fromUtf8(typed));
    EXPECT_EQ(AddressBeforeCursor(cursor), QString::fromUtf8(address)) << typed;
  }
}

// The text is typed through real key events, so the link is made while typing: space and tab each
// end an address, and Return ends a line.
TEST_F(CommandsFixture, TypedAddressBecomesALinkAndTypingGoesOnAsPlainText) {
  window.resize(800, 600);
  window.show();
  QApplication::processEvents();
  PagedEditor* editor = Editor();
  Fill(editor, QString());
  editor->setFocus();
  QTest::keyClicks(editor, QStringLiteral("see www.example.org"));
  QTest::keyClick(editor, Qt::Key_Space);
  QTest::keyClicks(editor, QStringLiteral("next"));
  QTest::keyClick(editor, Qt::Key_Return);
  QTest::keyClicks(editor, QStringLiteral("http://a.ru/b"));
  QTest::keyClick(editor, Qt::Key_Tab);
  QApplication::processEvents();
  QTextDocument* document = editor->Document();
  // Tab is inserted as a character rather than moving focus; comparing as std::string gives
  // readable output on failure.
  ASSERT_EQ(document->toPlainText().toStdString(), "see www.example.org next\nhttp://a.ru/b\t");

  EXPECT_FALSE(FormatAt(document, 2).isAnchor());
  for (int position : {4, 18}) {
    const QTextCharFormat format = FormatAt(document, position);
    EXPECT_TRUE(format.isAnchor()) << position;
    EXPECT_EQ(format.anchorHref(), QStringLiteral("http://www.example.org")) << position;
  }
  // The space after the link and the text typed after it are plain.
  for (int position : {19, 20, 23}) EXPECT_FALSE(FormatAt(document, position).isAnchor()) << position;
  const int second = 25;
  EXPECT_EQ(FormatAt(document, second).anchorHref(), QStringLiteral("http://a.ru/b"));
  EXPECT_FALSE(FormatAt(document, second + 13).isAnchor());  // the tab
  window.hide();
}
