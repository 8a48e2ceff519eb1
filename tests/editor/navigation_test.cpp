// Navigation by objects: where tables, pictures, headlines and hyperlinks start, and the
// editor's vertical menu and object browser moving the caret between them.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QSpinBox>
#include <QTextBlock>

#include "DialogAnswers.h"
#include "FindDialog.h"
#include "Navigation.h"
#include "Redact.h"
#include "ReportSample.h"
#include "EditorActions.h"

namespace {

// Position where `text` first occurs at or after `from`.
int Where(QTextDocument* document, const QString& text, int from = 0) {
  // The search starts at `from`. selectionStart() of the hit is where the match begins, and a null
  // cursor means no match. In "key one\nkey two" each newline is one position, so Where(…, "two")
  // is 12.
  QTextCursor start(document);
  start.setPosition(from);
  const QTextCursor hit = document->find(text, start, QTextDocument::FindCaseSensitively);
  return hit.isNull() ? -1 : hit.selectionStart();
}

// Two headlines, two hyperlinks next to each other, a picture and a table (with a headline and
// a link inside a cell).
void WriteObjects(RichDocument& doc) {
  doc.AddNL(QStringLiteral("First head"), 1, 0);
  doc.AddNL(QStringLiteral("Plain "), 0, 0);
  // linkA and linkB follow each other with nothing between them. The test expects two separate
  // hyperlink starts at that boundary.
  doc.Add(QStringLiteral("linkA"), 4);
  doc.Add(QStringLiteral("linkB"), 5);
  doc.Add(QStringLiteral(" after"), 0);
  doc.AddPicture(SamplePicture(), 0);
  RichTable table = doc.AddTable(2, 2);
  // Cell (1, 1) is the bottom-right cell. Its headline and link lie inside the table, so in
  // document order they come between the table's start and "Second head".
  RichDocument cell = table.Cell(1, 1);
  cell.AddNL(QStringLiteral("Cell head"), 1, 0);
  cell.AddNL(QStringLiteral("cellLink"), 4, 0);
  doc.AddNL(QStringLiteral("Second head"), 1, 0);
  doc.Add(QStringLiteral(" and its tail"), 0);
}

// The sample report of `sections` sections in the window's report document, laid out.
PagedEditor* ShowSampleReport(TRedact& window, int sections) {
  // The report is cleared before the sample is written. FormatReport lays it out, so page counts
  // exist when the editor is returned.
  window.ClearReport();
  WriteSampleReport(window.Report(), sections);
  window.FormatReport();
  return window.ActiveEditor;
}

}  // namespace

TEST(NavigationTest, ObjectStartsOfEachKind) {
  PagedEditor editor;
  WriteObjects(editor.Doc());
  editor.Format();
  QTextDocument* document = editor.Document();
  // A table has no text to search for, so its start is taken from ObjectStarts itself and then
  // checked against its neighbours below.
  const int tableStart = ObjectStarts(document, BrowseKind::Tables).at(0);
  const struct {
    BrowseKind kind;
    std::vector<int> starts;
  } cases[] = {
      {BrowseKind::Headlines,
       {Where(document, "First head"), Where(document, "Cell head"), Where(document, "Second head")}},
      {BrowseKind::Hyperlinks,
       {Where(document, "linkA"), Where(document, "linkB"), Where(document, "cellLink")}},
      {BrowseKind::Tables, {tableStart}},
      {BrowseKind::Pages, {}},
      {BrowseKind::Corrections, {}},
  };
  // Pages and Corrections are expected to give no starts. int(c.kind) in the message names the
  // failing case.
  for (const auto& c : cases) EXPECT_EQ(ObjectStarts(document, c.kind), c.starts) << int(c.kind);
  // The table comes after the picture, which comes after " after".
  const std::vector<int> pictures = ObjectStarts(document, BrowseKind::Pictures);
  ASSERT_EQ(pictures.size(), 1u);
  // Position checks for the picture: after the text " after" and before the table.
  EXPECT_GT(pictures[0], Where(document, " after"));
  EXPECT_LT(pictures[0], tableStart);
  EXPECT_LT(tableStart, Where(document, "Cell head"));

  const int first = Where(document, "First head");
  const int second = Where(document, "Second head");
  // Forward steps go strictly past the given position: from "First head" the next headline is
  // "Cell head", and past the last one the result is -1.
  EXPECT_EQ(NextObjectPosition(document, first, BrowseKind::Headlines, true), Where(document, "Cell head"));
  EXPECT_EQ(NextObjectPosition(document, second, BrowseKind::Headlines, true), -1);
  // Backward from inside "Second head" (3 characters in) lands on its start. Backward from the
  // first headline finds nothing and gives -1.
  EXPECT_EQ(NextObjectPosition(document, second + 3, BrowseKind::Headlines, false), second);
  EXPECT_EQ(NextObjectPosition(document, first, BrowseKind::Headlines, false), -1);
}

TEST(NavigationTest, DownAndUpStepThroughTheChosenKind) {
  TRedact window;
  window.ClearReport();
  WriteObjects(window.Report());
  window.FormatReport();
  TdmActions& commands = *window.Commands;
  PagedEditor* editor = window.ActiveEditor;
  QTextDocument* document = editor->Document();
  // The window starts with no kind chosen in the browser.
  ASSERT_EQ(commands.VToolButton, BrowseKind::None);

  // Choosing a kind in the browser moves down at once.
  commands.srvtlwndw1ClickButton(BrowseKind::Headlines);
  EXPECT_EQ(commands.VToolButton, BrowseKind::Headlines);
  // The expected stop is "Cell head", not the first headline, because choosing the kind takes one
  // step down from the caret.
  EXPECT_EQ(editor->TextCursor().position(), Where(document, "Cell head"));
  commands.Browse.Next->trigger();
  EXPECT_EQ(editor->TextCursor().position(), Where(document, "Second head"));
  // Past the last one the caret stays.
  commands.Browse.Next->trigger();
  EXPECT_EQ(editor->TextCursor().position(), Where(document, "Second head"));
  commands.Browse.Previous->trigger();
  // Two steps up from "Second head": "Cell head", then "First head".
  commands.Browse.Previous->trigger();
  EXPECT_EQ(editor->TextCursor().position(), Where(document, "First head"));

  commands.srvtlwndw1ClickButton(BrowseKind::Hyperlinks);
  // Here the step starts from "First head", so the first link after it is linkA.
  EXPECT_EQ(editor->TextCursor().position(), Where(document, "linkA"));
  commands.Browse.Next->trigger();
  EXPECT_EQ(editor->TextCursor().position(), Where(document, "linkB"));

  commands.srvtlwndw1ClickButton(BrowseKind::Tables);
  EXPECT_EQ(editor->TextCursor().position(), ObjectStarts(document, BrowseKind::Tables).at(0));
  commands.Browse.Previous->trigger();  // no table before it
  EXPECT_EQ(editor->TextCursor().position(), ObjectStarts(document, BrowseKind::Tables).at(0));
  // The caret goes back to the document start, so the picture found next is the first one in the
  // document.
  editor->SetTextCursor(QTextCursor(document));
  commands.srvtlwndw1ClickButton(BrowseKind::Pictures);
  EXPECT_EQ(editor->TextCursor().position(), ObjectStarts(document, BrowseKind::Pictures).at(0));

  // The editor marks no corrections: the choice is greyed and moves nothing.
  const int before = editor->TextCursor().position();
  // Kinds is indexed by the kind's value minus one.
  EXPECT_FALSE(commands.Browse.Kinds[size_t(BrowseKind::Corrections) - 1]->isEnabled());
  commands.srvtlwndw1ClickButton(BrowseKind::Corrections);
  EXPECT_EQ(editor->TextCursor().position(), before);
}

// "Go to" asks for a page and goes there; Up and Down then go on by pages; Cancel stays.
TEST(NavigationTest, GoToAsksForAPage) {
  TRedact window;
  // Thirty sections make the report long enough for the four pages the test walks through.
  PagedEditor* editor = ShowSampleReport(window, 30);
  ASSERT_GE(editor->PageCount(), 4);
  int asked = 0;
  // The hook answers the dialog as a user would: it checks the spin box's upper limit, picks page
  // 3 and accepts.
  Answers().commandDialog = [&](QDialog* dialog) {
    ++asked;
    auto* page = dialog->findChild<QSpinBox*>(QStringLiteral("page"));
    EXPECT_EQ(page->maximum(), editor->PageCount());
    page->setValue(3);
    return int(QDialog::Accepted);
  };
  QAction* goTo = window.Commands->Browse.Kinds[size_t(BrowseKind::GoTo) - 1];
  goTo->trigger();
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(editor->CurrentPage(), 3);
  window.Commands->Browse.Next->trigger();
  EXPECT_EQ(editor->CurrentPage(), 4);
  window.Commands->Browse.Previous->trigger();
  window.Commands->Browse.Previous->trigger();
  // From page 3: Next gives 4, and two Previous steps give 2.
  EXPECT_EQ(editor->CurrentPage(), 2);

  const int before = editor->TextCursor().position();
  // A rejected dialog must leave the caret where it was.
  Answers().commandDialog = [](QDialog*) { return int(QDialog::Rejected); };
  goTo->trigger();
  EXPECT_EQ(editor->TextCursor().position(), before);
  // The hooks are reset so later tests do not run this one's answers.
  Answers() = DialogAnswers();
}

TEST(NavigationTest, PagesStepFromSheetToSheet) {
  TRedact window;
  PagedEditor* editor = ShowSampleReport(window, 8);
  ASSERT_GE(editor->PageCount(), 3);
  // With no kind chosen, Down goes by pages.
  window.Commands->Browse.Next->trigger();
  EXPECT_EQ(editor->CurrentPage(), 2);
  window.Commands->Browse.Next->trigger();
  EXPECT_EQ(editor->CurrentPage(), 3);
  window.Commands->Browse.Previous->trigger();
  EXPECT_EQ(editor->CurrentPage(), 2);
}

TEST(NavigationTest, FindInTheBrowserOpensTheDialogAndUpSearchesBackwards) {
  std::vector<QString> notices;
  // Every notice text is collected. The test ends by expecting none, so the searches below must
  // all succeed quietly.
  Answers().notice = [&](QWidget*, const QString&, const QString& text) { notices.push_back(text); };
  TRedact window;
  PagedEditor* editor = window.ActiveEditor;
  editor->Clear();
  QTextCursor writer(editor->Document());
  // Each "\n" starts a new block, giving three lines.
  writer.insertText(QStringLiteral("key one\nkey two\nkey three"));
  editor->Format();
  QTextDocument* document = editor->Document();
  // A two-line selection: the dialog gets its first line.
  QTextCursor selection(document);
  selection.setPosition(0);
  // The selection runs from 0 to the start of "two", so it spans the first line and part of the
  // second.
  selection.setPosition(Where(document, "two"), QTextCursor::KeepAnchor);
  editor->SetTextCursor(selection);
  window.Commands->srvtlwndw1ClickButton(BrowseKind::Find);
  TFindDialog* dialog = window.Commands->FindDialog();
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_EQ(dialog->findEdit->text(), QStringLiteral("key one"));

  dialog->findEdit->setText(QStringLiteral("key"));
  QTextCursor end(document);
  end.movePosition(QTextCursor::End);
  editor->SetTextCursor(end);
  // From the end of the document, Previous searches backwards. It first meets "key three", the
  // last match, then "key two"; Next goes forward to "key three" again.
  window.Commands->Browse.Previous->trigger();
  EXPECT_EQ(editor->TextCursor().selectionStart(), Where(document, "key three"));
  window.Commands->Browse.Previous->trigger();
  EXPECT_EQ(editor->TextCursor().selectionStart(), Where(document, "key two"));
  window.Commands->Browse.Next->trigger();
  EXPECT_EQ(editor->TextCursor().selectionStart(), Where(document, "key three"));
  EXPECT_TRUE(notices.empty());
  dialog->close();
  // The notice hook is cleared so it cannot point at this test's local vector after the test ends.
  Answers().notice = {};
}
