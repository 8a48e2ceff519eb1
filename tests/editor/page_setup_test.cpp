// The page side of the editor window: layouts, the zoom, format and units lists, the page setup
// dialog, printing, quick printing and the preview toggle.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDockWidget>
#include <QFile>
#include <QFontComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPrinter>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include "DialogAnswers.h"
#include "EditorFiles.h"
#include "DocumentFormats.h"
#include "Guard.h"
#include "Redact.h"
#include "PageRulers.h"
#include "RedactPages.h"
#include "EditorActions.h"
#include "ReportSample.h"
#include "PagePropertiesDialog.h"

namespace {

// Sheets of a PDF file as (width, height) in points, in page order.
std::vector<QSizeF> PdfSheets(const QString& path) {
  QFile file(path);
  // A file that cannot be opened gives no sheets, and callers check for that with empty() or
  // size().
  if (!file.open(QIODevice::ReadOnly)) return {};
  // Latin-1 maps every byte to one character, so binary streams in the PDF cannot break the
  // decoding.
  const QString text = QString::fromLatin1(file.readAll());
  std::vector<QSizeF> sheets;
  // Static, so the pattern is compiled once. Only boxes with a 0 0 origin match, and each capture
  // reads the width and height as decimals.
  static const QRegularExpression box(
      QStringLiteral(R"(/MediaBox\s*\[\s*0\s+0\s+([\d.]+)\s+([\d.]+)\s*\])"));
  for (auto match = box.globalMatch(text); match.hasNext();) {
    const auto m = match.next();
    sheets.emplace_back(m.captured(1).toDouble(), m.captured(2).toDouble());
  }
  return sheets;
}

bool IsA4Portrait(const QSizeF& sheet) {
  // A4 in points: 210 mm × 72 / 25.4 = 595.28 and 297 mm gives 841.89. The check allows 1.5 points
  // either way, and the width must be the short side.
  return std::abs(sheet.width() - 595.3) < 1.5 && std::abs(sheet.height() - 841.9) < 1.5;
}

class PagesFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    // The saved zoom fields are static, so each test resets them; otherwise the zoom left by one
    // test would carry into the next.
    TRedactPages::SavedZoomMode = ZoomMode::FullPage;
    TRedactPages::SavedZoomPercent = 0;
    previousLocale = QLocale();
    // The Russian locale makes the decimal separator a comma. The page setup tests rely on it, for
    // example "12,7" and "20,5".
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    // The previous reporter is kept so TearDown can put it back. Meanwhile every error message
    // lands in `messages`.
    previousReporter = SetErrorReporter(
        [this](QWidget*, const QString&, const QString& message) { messages.push_back(message); });
    Answers().pageSetup = [this](TFPageProperty* dialog) {
      // The fields are recorded before `answer` changes them, so `shown` holds what the dialog
      // opened with.
      shown.left = dialog->PageLeft->text();
      shown.top = dialog->PageTop->text();
      shown.right = dialog->PageRight->text();
      shown.bottom = dialog->PageBottom->text();
      shown.orientation = dialog->OrientationIndex();
      shown.paper = dialog->ListPaper->currentText();
      shown.caption = dialog->windowTitle();
      if (answer) answer(dialog);
      // `accept` decides how the dialog closes, after `answer` has filled it in.
      return accept ? QDialog::Accepted : QDialog::Rejected;
    };
    Answers().preparePrinter = [this](QPrinter* printer) {
      // Printing goes to a PDF file in the temporary folder.
      printer->setOutputFormat(QPrinter::PdfFormat);
      printer->setOutputFileName(pdf);
      // The view and page are captured while the print runs. The quick print test compares them
      // with the layout the editor returns to afterwards.
      printedWith = window->ActiveEditor->View();
      printedPage = window->ActiveEditor->Page();
    };
    // The window is built after the hooks are in place, so any dialog or error during creation
    // already goes through them.
    window = std::make_unique<TRedact>();
    window->ClearReport();
    WriteSampleReport(window->Report(), 8);
    window->FormatReport();
    // Showing the window and running pending events gives widgets real sizes and visibility. The
    // viewport widths and the isVisible() checks depend on that.
    window->show();
    QApplication::processEvents();
    pages = window->Pages;
  }
  void TearDown() override {
    // The window goes first; then the hooks that capture this fixture are cleared, so no later
    // test calls into it.
    window.reset();
    Answers() = DialogAnswers();
    SetErrorReporter(previousReporter);
    QLocale::setDefault(previousLocale);
  }

  // Chooses `text` in `list` as the user does.
  static void Choose(QComboBox* list, const QString& text) {
    const int index = list->findText(text);
    ASSERT_GE(index, 0) << text.toStdString();
    // setCurrentIndex alone does not emit activated, which in Qt comes only from user interaction.
    // The signal is emitted by hand so the same handler runs as for a real choice.
    list->setCurrentIndex(index);
    emit list->activated(index);
  }

  PagedEditor* Active() const { return window->ActiveEditor; }

  struct Shown {
    QString left, top, right, bottom, paper, caption;
    // -1 until the dialog has been shown once.
    int orientation = -1;
  } shown;
  // True unless a test wants the page setup dialog cancelled.
  bool accept = true;
  // Optional extra answer, run after the shown fields are recorded.
  std::function<void(TFPageProperty*)> answer;
  std::vector<QString> messages;
  ErrorReporter previousReporter;
  QLocale previousLocale;
  QTemporaryDir dir;
  // Members are built in declaration order, so dir exists before its path is taken here. This line
  // must stay below dir.
  QString pdf = dir.filePath(QStringLiteral("printed.pdf"));
  PageView printedWith;
  PageSetup printedPage;
  std::unique_ptr<TRedact> window;
  TRedactPages* pages = nullptr;
};

}  // namespace

TEST(PageFormats, NamesAndUnits) {
  for (const QString& name : PageFormatNames()) {
    EXPECT_EQ(PageFormatName(PageFormatOf(name)), name);
    // Leading and trailing spaces are ignored: "  A4 " reads as A4.
    EXPECT_EQ(PageFormatName(PageFormatOf(QStringLiteral("  ") + name + QStringLiteral(" "))), name);
  }
  EXPECT_EQ(PageFormatNames().size(), 9);
  // Sizes outside the list, such as B5 or a custom 100 x 100 mm, have no name and give an empty
  // string.
  EXPECT_EQ(PageFormatName(QPageSize(QPageSize::B5)), QString());
  EXPECT_EQ(PageFormatName(QPageSize(QSizeF(100, 100), QPageSize::Millimeter)), QString());
  EXPECT_FALSE(PageFormatOf(QStringLiteral("A7")).isValid());
  EXPECT_TRUE(PageFormatOf(QStringLiteral("Letter")).isEquivalentTo(QPageSize(QPageSize::Letter)));

  struct Case {
    MeasureUnit unit;
    double mmPerUnit;
  } cases[] = {{MeasureUnit::Inches, 25.4},    {MeasureUnit::Mm, 1},
               {MeasureUnit::Cm, 10},          {MeasureUnit::Picas, 25.4 / 6},
               {MeasureUnit::Pixels, 25.4 / 96}, {MeasureUnit::Points, 25.4 / 72}};
  // The expected values are 1/6 inch per pica (4.233 mm), 1/96 inch per pixel and 1/72 inch per
  // point. EXPECT_DOUBLE_EQ allows only rounding differences.
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(MmPerUnit(c.unit), c.mmPerUnit);
}

TEST_F(PagesFixture, ZoomListSetsPercentAndFitsAndSynchronisationShowsThem) {
  // The report opens at 49 %, which is no item of the list.
  pages->TabSwitched();
  // The index is -1 because no list item is selected.
  EXPECT_EQ(pages->ListZoom->currentIndex(), -1);
  EXPECT_FLOAT_EQ(TRedactPages::SavedZoomPercent, 49);
  EXPECT_EQ(TRedactPages::SavedZoomMode, ZoomMode::Custom);

  Choose(pages->ListZoom, QStringLiteral("150"));
  EXPECT_DOUBLE_EQ(Active()->ZoomPercent(), 150);
  EXPECT_FLOAT_EQ(TRedactPages::SavedZoomPercent, 150);

  Choose(pages->ListZoom, TRedactPages::PageWidthText());
  EXPECT_EQ(Active()->Zoom(), ZoomMode::PageWidth);
  EXPECT_EQ(TRedactPages::SavedZoomMode, ZoomMode::PageWidth);
  // The sheet fills the window between the side spaces.
  const double sheet = Active()->Geometry().paper.width() * Active()->ZoomPercent() / 100;
  EXPECT_NEAR(sheet + 2 * Active()->View().sideSpace, Active()->viewport()->width(), 2);
  // ... and keeps doing so when the window grows.
  window->resize(window->width() + 200, window->height());
  // Pending events are run so the resize reaches the editor and the page-width zoom is worked out
  // again.
  QApplication::processEvents();
  const double wider = Active()->Geometry().paper.width() * Active()->ZoomPercent() / 100;
  EXPECT_NEAR(wider + 2 * Active()->View().sideSpace, Active()->viewport()->width(), 2);

  window->NewDocumentExecute();
  // A new tab opens at 100. Going back to tab 0 shows its own page-width zoom, so the list follows
  // the active editor.
  EXPECT_EQ(pages->ListZoom->currentText(), QStringLiteral("100"));
  window->SwitchToTab(0);
  EXPECT_EQ(pages->ListZoom->currentText(), TRedactPages::PageWidthText());

  Choose(pages->ListZoom, TRedactPages::FullPageText());
  EXPECT_EQ(Active()->Zoom(), ZoomMode::FullPage);
  // The first page's rectangle is mapped from scene to screen. A full page must fit the viewport's
  // height (plus one pixel for rounding) and fill more than 80 % of it.
  const QRectF sheetOnScreen = Active()->mapFromScene(Active()->PageRect(0)).boundingRect();
  EXPECT_LE(sheetOnScreen.height(), Active()->viewport()->height() + 1);
  EXPECT_GT(sheetOnScreen.height(), Active()->viewport()->height() * 0.8);
}

// After a choice in a tool bar list the keys go to the text again (they changed the zoom, the
// paper or the font before); a size typed wrong is refused in its box, and leaving the box for
// another control leaves the focus there.
TEST_F(PagesFixture, AChoiceInAToolBarListGivesTheKeyboardBackToTheText) {
  TdmActions* commands = window->Commands;
  // Focus may sit on the editor or on a child of it, such as its viewport.
  auto textHasFocus = [this] {
    QWidget* focus = window->focusWidget();
    return focus && (focus == Active() || Active()->isAncestorOf(focus));
  };
  // The last font in the list is used for the font case.
  const QString otherFont = commands->cmbFont->itemText(commands->cmbFont->count() - 1);
  const struct {
    const char* name;
    QComboBox* list;
    QString text;
  } cases[] = {
      {"zoom", pages->ListZoom, QStringLiteral("50")},
      {"format", pages->ListFormat, QStringLiteral("A5")},
      {"units", pages->ListUnits, pages->ListUnits->itemText(2)},
      {"font", commands->cmbFont, otherFont},
      {"size", commands->cmbFontSize, QStringLiteral("14")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each list gets the focus first, so the check after Choose shows that the choice itself
    // handed the keyboard back.
    c.list->setFocus();
    ASSERT_FALSE(textHasFocus());
    Choose(c.list, c.text);
    EXPECT_TRUE(textHasFocus());
  }

  // A size that is no number, then a click in the font box.
  QTextCursor cursor = Active()->TextCursor();
  cursor.movePosition(QTextCursor::Start);
  // The first word is selected, so an accepted size would change the text's format. That is why
  // the plain text is compared below.
  cursor.movePosition(QTextCursor::NextWord, QTextCursor::KeepAnchor);
  Active()->SetTextCursor(cursor);
  QApplication::processEvents();  // the lists follow the caret
  const QString sizeBefore = commands->cmbFontSize->currentText();
  const QString text = Active()->Document()->toPlainText();
  commands->cmbFontSize->setFocus();
  commands->cmbFontSize->setEditText(QStringLiteral("abc"));
  commands->cmbFont->setFocus();
  // ComboFocusChanged is called with the old and new line edits, as a focus change would pass
  // them. The bad size is dropped, the box shows the size from before, and the focus stays in the
  // font box.
  commands->ComboFocusChanged(commands->cmbFontSize->lineEdit(), commands->cmbFont->lineEdit());
  EXPECT_FALSE(textHasFocus());
  EXPECT_EQ(commands->cmbFontSize->currentText(), sizeBefore);
  EXPECT_EQ(Active()->Document()->toPlainText(), text);
  // Enter on a bad size keeps the keyboard in the box.
  commands->cmbFontSize->setFocus();
  commands->cmbFontSize->setEditText(QStringLiteral("abc"));
  // A bad size confirmed in the box leaves the keyboard there.
  commands->cmbFontSizeClick();
  EXPECT_FALSE(textHasFocus());
}

// The format list and the page setup dialog are one undo step each: Ctrl+Z takes the paper back
// and leaves the typing before it, Ctrl+Y sets it again.
TEST_F(PagesFixture, PageSetupAndTheFormatListAreUndoneInOneStep) {
  // An editable editor is required for the typing and the undo steps below.
  ASSERT_FALSE(Active()->IsReadOnly());
  QTextCursor cursor(Active()->Document());
  cursor.insertText(QStringLiteral("набрано"));
  const QString text = Active()->Document()->toPlainText();
  // The page is kept as it was before any change, for comparison after each undo.
  const PageSetup before = Active()->Page();

  Choose(pages->ListFormat, QStringLiteral("A5"));
  ASSERT_TRUE(Active()->Page().pageSize.isEquivalentTo(QPageSize(QPageSize::A5)));
  // One undo brings the page back and keeps the typed word, so the format change is its own step,
  // apart from the typing.
  Active()->Undo();
  EXPECT_EQ(Active()->Page(), before);
  EXPECT_EQ(Active()->Document()->toPlainText(), text);
  Active()->Redo();
  EXPECT_TRUE(Active()->Page().pageSize.isEquivalentTo(QPageSize(QPageSize::A5)));
  // A second undo returns to `before`, so the dialog part starts from the same page.
  Active()->Undo();

  answer = [](TFPageProperty* dialog) { dialog->PageLeft->setText(QStringLiteral("40")); };
  pages->mitPageSetupClick();
  // ASSERT so the undo check below cannot pass without anything having changed.
  ASSERT_NE(Active()->Page().margins, before.margins);
  Active()->Undo();
  EXPECT_EQ(Active()->Page(), before);
  EXPECT_EQ(Active()->Document()->toPlainText(), text);
}

TEST_F(PagesFixture, FormatListAndLayoutsSetThePaper) {
  Choose(pages->ListFormat, QStringLiteral("A5"));
  EXPECT_TRUE(Active()->Page().pageSize.isEquivalentTo(QPageSize(QPageSize::A5)));
  // The format list changes only the paper size; the margins stay at the PageSetup defaults.
  EXPECT_EQ(Active()->Page().margins, PageSetup().margins);
  // An undoable change of the document: it is saved with it.
  EXPECT_TRUE(Active()->IsModified());

  // "Normal" sets A4 even after A5 was chosen: no page border, page breaks shown, a white desk.
  pages->LayoutButton(0)->trigger();  // "Normal"
  EXPECT_TRUE(Active()->Page().pageSize.isEquivalentTo(QPageSize(QPageSize::A4)));
  EXPECT_EQ(pages->HToolButton, pages->LayoutButton(0));
  EXPECT_FALSE(Active()->View().pageBorder);
  EXPECT_TRUE(Active()->View().pageBreaksShown);
  EXPECT_EQ(Active()->View().deskColor, QColor(Qt::white));
  EXPECT_TRUE(Active()->updatesEnabled());

  Choose(pages->ListFormat, QStringLiteral("Legal"));
  pages->LayoutButton(2)->trigger();  // "Break Pages"
  // After Legal, "Break Pages" also brings A4 back, with a border around the sheet and a grey
  // desk.
  EXPECT_TRUE(Active()->Page().pageSize.isEquivalentTo(QPageSize(QPageSize::A4)));
  EXPECT_TRUE(Active()->View().pageBorder);
  EXPECT_EQ(Active()->View().deskColor, QColor(172, 168, 153));
  EXPECT_TRUE(pages->LayoutButton(2)->isChecked());
}

TEST_F(PagesFixture, WebLayoutRunsTheTextOnOneSheetAsWideAsTheWindow) {
  ASSERT_GT(Active()->PageCount(), 1);
  Choose(pages->ListZoom, QStringLiteral("100"));
  pages->LayoutButton(1)->trigger();  // "Web"
  // The web layout puts all the text on one page, and the paper width follows the viewport within
  // 2 pixels.
  EXPECT_EQ(Active()->PageCount(), 1);
  EXPECT_FALSE(Active()->View().pagesAsSheets);
  EXPECT_NEAR(Active()->Geometry().paper.width(), Active()->viewport()->width(), 2);
  window->resize(window->width() + 150, window->height());
  QApplication::processEvents();
  // The width is checked again after a resize, so the paper follows the window and is not fixed
  // once.
  EXPECT_NEAR(Active()->Geometry().paper.width(), Active()->viewport()->width(), 2);

  // PDF from the web layout still comes on A4 sheets, and the web layout stays.
  const QString path = dir.filePath(QStringLiteral("web.pdf"));
  SaveFromEditor(Active(), path, DocumentFormat::Pdf);
  const auto sheets = PdfSheets(path);
  ASSERT_GT(sheets.size(), 1u);
  // The editor shows one page, yet the PDF has several A4 sheets. Afterwards the editor still
  // shows its single web page.
  for (const QSizeF& sheet : sheets) EXPECT_TRUE(IsA4Portrait(sheet));
  EXPECT_EQ(Active()->PageCount(), 1);

  // "Normal" gives the pages back at the zoom saved before "Web".
  pages->LayoutButton(0)->trigger();
  EXPECT_GT(Active()->PageCount(), 1);
  // The zoom chosen before "Web" (100 %) comes back with the pages.
  EXPECT_DOUBLE_EQ(Active()->ZoomPercent(), 100);
}

TEST_F(PagesFixture, QuickPrintingPrintsBreakPagesOnA4AndReturnsToTheLayout) {
  // No layout pressed yet: the pages print as they are, A5 included.
  Choose(pages->ListFormat, QStringLiteral("A5"));
  pages->btnQuickPrint->trigger();
  auto sheets = PdfSheets(pdf);
  ASSERT_FALSE(sheets.empty());
  // A5 width in points: 148 mm × 72 / 25.4 = 419.53.
  EXPECT_NEAR(sheets[0].width(), 419.5, 1.5);
  // Printing from no chosen layout raises no error message.
  EXPECT_TRUE(messages.empty());

  pages->LayoutButton(1)->trigger();  // "Web"
  // The old file is removed so the next check reads only what this print wrote.
  QFile::remove(pdf);
  pages->btnQuickPrint->trigger();
  sheets = PdfSheets(pdf);
  ASSERT_GT(sheets.size(), 1u);
  for (const QSizeF& sheet : sheets) EXPECT_TRUE(IsA4Portrait(sheet));
  // The view captured during the print has borders and separate sheets. Afterwards the editor is
  // back in the web layout with the Web button still pressed.
  EXPECT_TRUE(printedWith.pageBorder);
  EXPECT_TRUE(printedWith.pagesAsSheets);
  EXPECT_EQ(pages->HToolButton, pages->LayoutButton(1));
  EXPECT_FALSE(Active()->View().pagesAsSheets);
  EXPECT_TRUE(pages->LayoutButton(1)->isChecked());
  EXPECT_TRUE(Active()->updatesEnabled());
}

TEST_F(PagesFixture, PrintCommandPrintsOnlyWhenTheDialogIsConfirmed) {
  bool confirm = false;
  int dialogs = 0;
  // The print dialog hook counts its calls and returns `confirm` as the user's answer.
  Answers().printDialog = [&](QPrinter*) {
    ++dialogs;
    return confirm;
  };
  window->PrintActive();
  EXPECT_EQ(dialogs, 1);
  // A refused dialog writes no file.
  EXPECT_FALSE(QFile::exists(pdf));
  confirm = true;
  window->PrintActive();
  EXPECT_EQ(dialogs, 2);
  EXPECT_FALSE(PdfSheets(pdf).empty());
}

TEST_F(PagesFixture, PageSetupShowsAndReadsMarginsInTheLocaleAndUnits) {
  PageSetup setup;
  // Margins in millimetres, among them 12.7 and 15.125, which are shown with a decimal comma and
  // rounded.
  setup.margins = QMarginsF(35, 12.7, 15.125, 25);
  setup.pageSize = QPageSize(QPageSize::Letter);
  Active()->SetPageSetup(setup);
  answer = [](TFPageProperty* dialog) {
    // Surrounding spaces and a decimal comma are accepted.
    dialog->PageTop->setText(QStringLiteral(" 20,5 "));
    dialog->Landscape->setChecked(true);
  };
  pages->mitPageSetupClick();
  EXPECT_EQ(shown.caption, QStringLiteral("Параметры страницы"));
  EXPECT_EQ(shown.left, QStringLiteral("35"));
  EXPECT_EQ(shown.top, QStringLiteral("12,7"));
  EXPECT_EQ(shown.right, QStringLiteral("15,12"));  // 1512.5 rounds to even
  EXPECT_EQ(shown.bottom, QStringLiteral("25"));
  EXPECT_EQ(shown.orientation, 0);
  EXPECT_EQ(shown.paper, QStringLiteral("A4"));  // Letter is no item of the paper list
  const PageSetup& page = Active()->Page();
  // Letter becomes A4, because the dialog opened showing A4 and OK applied what it showed.
  EXPECT_TRUE(page.pageSize.isEquivalentTo(QPageSize(QPageSize::A4)));
  EXPECT_EQ(page.orientation, QPageLayout::Landscape);
  EXPECT_DOUBLE_EQ(page.margins.top(), 20.5);
  // The stored right margin is 15.12, the value read back from the dialog's field, not the 15.125
  // set before.
  EXPECT_DOUBLE_EQ(page.margins.right(), 15.12);
  EXPECT_TRUE(Active()->updatesEnabled());

  // Centimetres: every editor shows them, and a tab switch keeps showing the unit they use.
  window->NewDocumentExecute();
  // The units are chosen while the new tab is active.
  Choose(pages->ListUnits, QStringLiteral("см"));
  // The unit applies to every open editor, not only the active one.
  for (PagedEditor* editor : window->Editors) EXPECT_EQ(editor->Units(), MeasureUnit::Cm);
  window->SwitchToTab(0);
  EXPECT_EQ(pages->ListUnits->currentText(), QStringLiteral("см"));
  answer = [](TFPageProperty* dialog) {
    dialog->PageLeft->setText(QStringLiteral("2,5"));
    dialog->ListPaper->setCurrentIndex(1);
    dialog->Portrait->setChecked(true);
  };
  pages->mitPageSetupClick();
  // The fields are now in centimetres: the 35 mm left margin shows as "3,5" and the 20.5 mm top as
  // "2,05". The answer's "2,5" cm is read back as 25 mm.
  EXPECT_EQ(shown.left, QStringLiteral("3,5"));
  EXPECT_EQ(shown.top, QStringLiteral("2,05"));
  EXPECT_EQ(shown.orientation, 1);
  EXPECT_DOUBLE_EQ(Active()->Page().margins.left(), 25);
  // Item 1 of the paper list is expected to be A5.
  EXPECT_TRUE(Active()->Page().pageSize.isEquivalentTo(QPageSize(QPageSize::A5)));
  EXPECT_EQ(Active()->Page().orientation, QPageLayout::Portrait);
  EXPECT_TRUE(messages.empty());
}

TEST_F(PagesFixture, PageSetupRejectsBadInputWithoutChangingThePage) {
  struct Case {
    const char* what;
    std::function<void(TFPageProperty*)> answer;
  } cases[] = {
      {"not a number", [](TFPageProperty* d) { d->PageBottom->setText(QStringLiteral("два")); }},
      {"a dot in a Russian locale",
       [](TFPageProperty* d) { d->PageLeft->setText(QStringLiteral("12.7")); }},
      {"no room left for text",
       [](TFPageProperty* d) {
         // With Landscape checked by the answer, A4 is 297 mm wide, and 150 + 150 = 300 mm of
         // margins leaves no width for text.
         d->PageLeft->setText(QStringLiteral("150"));
         d->PageRight->setText(QStringLiteral("150"));
       }},
      {"negative margin", [](TFPageProperty* d) { d->PageTop->setText(QStringLiteral("-1")); }},
  };
  const PageSetup before = Active()->Page();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    messages.clear();
    // Every case also checks Landscape. If a rejected dialog applied part of its input, the
    // orientation would change and the comparison with `before` would catch it.
    answer = [&c](TFPageProperty* dialog) {
      dialog->Landscape->setChecked(true);
      c.answer(dialog);
    };
    // Through the menu command, as the user meets it: the error reaches the message box.
    pages->mitPageSetup->trigger();
    // Each bad input gives exactly one message, and the page stays as it was.
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_EQ(Active()->Page(), before);
    EXPECT_TRUE(Active()->updatesEnabled());
  }
  // Cancel applies nothing either.
  messages.clear();
  // Cancelling closes the dialog as Rejected, even though Landscape was checked.
  accept = false;
  answer = [](TFPageProperty* dialog) { dialog->Landscape->setChecked(true); };
  pages->mitPageSetup->trigger();
  EXPECT_EQ(Active()->Page(), before);
  EXPECT_TRUE(messages.empty());
}

TEST_F(PagesFixture, PageSetupIsKeptByTheNativeFormat) {
  answer = [](TFPageProperty* dialog) { dialog->Landscape->setChecked(true); };
  pages->mitPageSetupClick();
  const QString path = dir.filePath(QStringLiteral("landscape.rvd"));
  // The landscape page is saved in the native format, and the file is then opened again.
  SaveFromEditor(Active(), path, DocumentFormat::Native);
  ASSERT_TRUE(window->OpenFile(path, DocumentFormat::Native));
  EXPECT_EQ(Active()->Page().orientation, QPageLayout::Landscape);
  // After reopening, the format list shows the paper of the opened document.
  EXPECT_EQ(pages->ListFormat->currentText(), QStringLiteral("A4"));
}

TEST_F(PagesFixture, PreviewStopsEditingAndFollowsTheTab) {
  const QString before = Active()->Document()->toPlainText();
  // The character goes in at the start, so it becomes a prefix of the text.
  QTextCursor(Active()->Document()).insertText(QStringLiteral("ж"));
  EXPECT_TRUE(window->Commands->Edit.Undo->isEnabled());
  pages->btnPreview->trigger();
  EXPECT_TRUE(Active()->IsPreview());
  EXPECT_TRUE(pages->btnPreview->isChecked());
  // Preview turns off the undo command along with editing.
  EXPECT_FALSE(window->Commands->Edit.Undo->isEnabled());
  // Keys typed in preview are ignored: the text stays the "ж" prefix plus the earlier text.
  QTest::keyClicks(Active()->viewport(), QStringLiteral("xyz"));
  EXPECT_EQ(Active()->Document()->toPlainText(), QStringLiteral("ж") + before);

  window->NewDocumentExecute();
  // Preview belongs to each editor: a new tab shows it off, and going back to tab 0 shows it on
  // again.
  EXPECT_FALSE(pages->btnPreview->isChecked());
  window->SwitchToTab(0);
  EXPECT_TRUE(pages->btnPreview->isChecked());
  pages->btnPreview->trigger();
  EXPECT_FALSE(Active()->IsPreview());
  // Leaving preview makes the text editable again and brings back the undo history from before.
  EXPECT_FALSE(Active()->IsReadOnly());
  EXPECT_TRUE(window->Commands->Edit.Undo->isEnabled());
}

TEST_F(PagesFixture, ThumbnailsShowThePagesAndScrollToTheOneClicked) {
  // The thumbnail pane and its button start hidden.
  EXPECT_FALSE(pages->SRVPageScroll1->isVisible());
  EXPECT_FALSE(pages->btnThumbnails->isVisible());
  Choose(pages->ListZoom, QStringLiteral("100"));
  pages->btnThumbnails->trigger();
  EXPECT_TRUE(pages->SRVPageScroll1->isVisible());
  ASSERT_GT(Active()->PageCount(), 1);
  ASSERT_EQ(pages->Thumbnails()->count(), Active()->PageCount());
  // A thumbnail is a small sheet with text on it: dark pixels inside, white at the edge.
  const QImage first = pages->Thumbnails()->item(0)->icon().pixmap(150, 212).toImage();
  // A rendered thumbnail has more than 50 pixels darker than mid grey (text), and its corner pixel
  // at (2, 2) is white paper.
  int dark = 0;
  for (int y = 0; y < first.height(); ++y)
    for (int x = 0; x < first.width(); ++x) dark += qGray(first.pixel(x, y)) < 128;
  EXPECT_GT(dark, 50);
  EXPECT_EQ(first.pixelColor(2, 2), QColor(Qt::white));

  // Clicking the second thumbnail (index 1) scrolls to page 2, since ViewPage counts from 1.
  emit pages->Thumbnails()->itemClicked(pages->Thumbnails()->item(1));
  QApplication::processEvents();
  EXPECT_EQ(Active()->ViewPage(), 2);

  // A new empty tab shows its one page.
  // The pane refreshes after a short pause, so wait for it rather than for a fixed time.
  window->NewDocumentExecute();
  // qWaitFor keeps running events until the pane shows one thumbnail, or gives up after 5 seconds.
  EXPECT_TRUE(QTest::qWaitFor([&] { return pages->Thumbnails()->count() == 1; }, 5000))
      << pages->Thumbnails()->count() << " thumbnails";

  // Turning thumbnails off hides the pane and clears its list.
  pages->btnThumbnails->trigger();
  EXPECT_FALSE(pages->SRVPageScroll1->isVisible());
  EXPECT_EQ(pages->Thumbnails()->count(), 0);
}

TEST_F(PagesFixture, RulersFollowTheActiveEditorAndOpenPageSetupFromAMargin) {
  EXPECT_TRUE(pages->SclRVRuler1->isVisible());
  EXPECT_TRUE(pages->SclRVRuler2->isVisible());
  EXPECT_EQ(pages->SclRVRuler1->Editor(), Active());
  Choose(pages->ListZoom, QStringLiteral("100"));
  QApplication::processEvents();
  // The text area on the ruler is as wide as the sheet's text area on screen.
  const PageRuler::Span span = pages->SclRVRuler1->Measure();
  // Span positions are ruler pixels at 100 % zoom, so the text area's width on the ruler should
  // match the sheet's text rectangle within 1.5.
  const double text = Active()->Geometry().TextRect(0).width();
  EXPECT_NEAR(span.textEnd - span.textStart, text, 1.5);
  EXPECT_LT(span.paperStart, span.textStart);

  int opened = 0;
  answer = [&opened](TFPageProperty*) { ++opened; };
  // The dialog is only counted and cancelled, so the page does not change.
  accept = false;
  // A double click at the ruler's vertical middle, at the given horizontal position.
  auto doubleClick = [](PageRuler* ruler, double at) {
    QTest::mouseDClick(ruler, Qt::LeftButton, {}, QPoint(int(at), ruler->height() / 2));
  };
  // A double click in the middle of the text area opens nothing. One in the margin, between the
  // paper's edge and the text, opens page setup.
  doubleClick(pages->SclRVRuler1, (span.textStart + span.textEnd) / 2);
  EXPECT_EQ(opened, 0);
  doubleClick(pages->SclRVRuler1, (span.paperStart + span.textStart) / 2);
  EXPECT_EQ(opened, 1);

  window->NewDocumentExecute();
  // A new tab moves both rulers to the new active editor.
  EXPECT_EQ(pages->SclRVRuler1->Editor(), Active());
  EXPECT_EQ(pages->SclRVRuler2->Editor(), Active());
}
