// The paged editor: pages and margins, drawing, zoom, editing, clipboard, links and the rule that
// a document never reads anything outside itself.
#include <gtest/gtest.h>

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QMimeData>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QTextTable>

#include "ClipboardHook.h"
#include "EditorOperations.h"
#include "PagedEditor.h"
#include "ReportSample.h"
#include "SafeDocument.h"

namespace {

// Where character `position` of the document is drawn, in viewport coordinates.
QPoint ViewportPointOf(PagedEditor& editor, int position) {
  QTextDocument* document = editor.Document();
  const QTextBlock block = document->findBlock(position);
  const QRectF blockRect = document->documentLayout()->blockBoundingRect(block);
  const QTextLine line = block.layout()->lineForTextPosition(position - block.position());
  // The x of the caret position is taken relative to the line, then shifted 2 units right so that,
  // in left-to-right text, the point falls on the character itself rather than on its left edge; y
  // is the middle of the line. mapFromScene then applies the view's zoom and scroll.
  const double x = blockRect.left() + line.cursorToX(position - block.position()) + 2;
  const double y = blockRect.top() + line.y() + line.height() / 2;
  return editor.mapFromScene(QPointF(x, y));
}

// Types `text` as key presses with their characters (QTest only types ASCII).
void Type(QWidget* widget, const QString& text) {
  // Each character becomes a press and release pair with no key code and the character as its
  // text, sent at once through sendEvent, so the text is in the document when Type returns.
  for (const QChar c : text) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
    QApplication::sendEvent(widget, &release);
  }
}

// Scans every pixel and stops at the first one whose red, green and blue each lie within
// `tolerance` of `colour`; alpha is not compared. With tolerance 40 and (255, 0, 0), a pixel (220,
// 30, 10) matches but (200, 0, 0) does not, being 55 off in red.
bool HasColourNear(const QImage& image, const QColor& colour, int tolerance) {
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QColor c = image.pixelColor(x, y);
      if (std::abs(c.red() - colour.red()) <= tolerance &&
          std::abs(c.green() - colour.green()) <= tolerance &&
          std::abs(c.blue() - colour.blue()) <= tolerance)
        return true;
    }
  return false;
}

}  // namespace

TEST(PagedEditorTest, EveryLineStaysInsideTheTextAreaOfItsPage) {
  PagedEditor editor;
  WriteSampleReport(editor.Doc(), 12);
  editor.Format();
  const PageGeometry& g = editor.Geometry();
  // More than two pages, so lines on later pages and the page breaks between them are checked too.
  ASSERT_GT(editor.PageCount(), 2);
  // A4 at the default margins.
  EXPECT_NEAR(LayoutToMm(g.paper.width(), g.dpi), 210, 0.01);
  EXPECT_NEAR(LayoutToMm(g.paper.height(), g.dpi), 297, 0.01);
  EXPECT_NEAR(LayoutToMm(g.margins.left(), g.dpi), 35, 0.01);
  EXPECT_NEAR(LayoutToMm(g.margins.right(), g.dpi), 15, 0.01);

  QTextDocument* document = editor.Document();
  auto* layout = document->documentLayout();
  int lines = 0;
  for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
    const QRectF rect = layout->blockBoundingRect(block);
    for (int i = 0; i < block.layout()->lineCount(); ++i) {
      const QTextLine line = block.layout()->lineAt(i);
      // A line's top in document coordinates is its block's top plus the line's own y. The page is
      // found from that top, and the line must lie inside that page's text area.
      const double top = rect.top() + line.y();
      const QRectF area = g.TextRect(g.PageAt(top));
      // A tolerance of 1 vertically and 0.5 horizontally allows for rounding in the layout.
      EXPECT_GE(top, area.top() - 1) << block.text().toStdString();
      EXPECT_LE(top + line.height(), area.bottom() + 1) << block.text().toStdString();
      EXPECT_GE(rect.left() + line.x(), area.left() - 0.5);
      EXPECT_LE(rect.left() + line.x() + line.naturalTextWidth(), area.right() + 0.5);
      ++lines;
    }
  }
  // Guards against the loop passing trivially because it saw no lines.
  EXPECT_GT(lines, 100);
}

TEST(PagedEditorTest, ZoomScalesTheViewAndKeepsTheLayout) {
  PagedEditor editor;
  editor.resize(600, 500);
  WriteSampleReport(editor.Doc(), 4);
  editor.Format();
  const QSizeF size = editor.Document()->documentLayout()->documentSize();
  const int pages = editor.PageCount();
  for (double zoom : {49.0, 100.0, 200.0, 500.0}) {
    editor.SetZoomPercent(zoom);
    // The view's horizontal scale is the zoom over 100: 200 gives 2.0. Since 49 and 500 are
    // accepted as given, kMinZoom is at most 49 and kMaxZoom at least 500.
    EXPECT_DOUBLE_EQ(editor.transform().m11(), zoom / 100);
    // Zoom changes only the view: the document's size and page count stay as laid out at the
    // start.
    EXPECT_EQ(editor.Document()->documentLayout()->documentSize(), size);
    EXPECT_EQ(editor.PageCount(), pages);
    const QRect sheet = editor.mapFromScene(editor.PageRect(0)).boundingRect();
    // Allows 2 pixels for rounding when the scene rectangle is mapped to whole viewport pixels.
    EXPECT_NEAR(sheet.width(), editor.Geometry().paper.width() * zoom / 100, 2);
  }
  // Values out of range are clamped to the nearest limit, not rejected.
  editor.SetZoomPercent(1);
  EXPECT_EQ(editor.ZoomPercent(), PagedEditor::kMinZoom);
  editor.SetZoomPercent(5000);
  EXPECT_EQ(editor.ZoomPercent(), PagedEditor::kMaxZoom);
}

TEST(PagedEditorTest, DrawsWhiteSheetsOnTheGreyDeskWithAGapBetweenThem) {
  PagedEditor editor;
  editor.resize(500, 700);
  WriteSampleReport(editor.Doc(), 8);
  editor.Format();
  // At 30% the top of the second sheet falls inside the 700-pixel viewport, which the ASSERT below
  // requires.
  editor.SetZoomPercent(30);
  editor.show();
  // Lets the shown widget paint before its viewport is grabbed.
  QApplication::processEvents();
  const QImage image = editor.viewport()->grab().toImage();
  const QRect first = editor.mapFromScene(editor.PageRect(0)).boundingRect();
  const QRect second = editor.mapFromScene(editor.PageRect(1)).boundingRect();
  ASSERT_LT(second.top(), image.height());
  // Inside the top margin of the first sheet: white paper.
  EXPECT_EQ(image.pixelColor(first.left() + 20, first.top() + 10), QColor(Qt::white));
  // Left of the sheet and in the gap between the sheets: the desk, greyish and darker.
  for (const QPoint p : {QPoint(first.left() - 8, first.center().y()),
                         QPoint(first.center().x(), (first.bottom() + second.top()) / 2 + 1)}) {
    // One point is 8 pixels left of the first sheet at its middle height; the other is the middle
    // of the gap, one pixel down.
    const QColor desk = image.pixelColor(p);
    EXPECT_LT(desk.lightness(), 225) << p.x() << "," << p.y();
    EXPECT_GT(desk.red(), desk.blue()) << p.x() << "," << p.y();
  }
  // The sheets are more than 2 pixels apart on screen.
  EXPECT_GT(second.top(), first.bottom() + 2);
}

TEST(PagedEditorTest, TypingTabUndoAndRightClickDeselect) {
  PagedEditor editor;
  editor.resize(600, 400);
  editor.show();
  QApplication::processEvents();
  // Key events go to the viewport; focus makes the editor treat them as typing.
  editor.setFocus();
  QTest::keyClicks(editor.viewport(), QStringLiteral("ab"));
  QTest::keyClick(editor.viewport(), Qt::Key_Tab);
  // The Cyrillic letter goes through Type, since QTest only types ASCII.
  Type(editor.viewport(), QStringLiteral("в"));
  EXPECT_EQ(editor.Document()->toPlainText(), QStringLiteral("ab\tв"));
  EXPECT_TRUE(editor.IsModified());

  // A double click selects the word under the mouse.
  QTest::mouseDClick(editor.viewport(), Qt::LeftButton, Qt::NoModifier, ViewportPointOf(editor, 1));
  QApplication::processEvents();
  // The double click lands at position 1, between "a" and "b"; the selected word stops at the tab.
  EXPECT_EQ(editor.TextCursor().selectedText(), QStringLiteral("ab"));

  editor.SelectAll();
  ASSERT_TRUE(editor.TextCursor().hasSelection());
  // A right click clears the selection that Select All made.
  QTest::mouseClick(editor.viewport(), Qt::RightButton, Qt::NoModifier,
                    ViewportPointOf(editor, 1));
  QApplication::processEvents();
  EXPECT_FALSE(editor.TextCursor().hasSelection());

  editor.Undo();
  // Only checks that one Undo takes back at least the last typing.
  EXPECT_NE(editor.Document()->toPlainText(), QStringLiteral("ab\tв"));
}

TEST(PagedEditorTest, StatusFollowsTheCaret) {
  PagedEditor editor;
  editor.resize(600, 400);
  WriteSampleReport(editor.Doc(), 10);
  editor.Format();
  editor.show();
  QApplication::processEvents();
  // Line, column and page count from 1, and the caret starts at the very beginning.
  EXPECT_EQ(editor.CaretLine(), 1);
  EXPECT_EQ(editor.CaretColumn(), 1);
  EXPECT_EQ(editor.CurrentPage(), 1);
  // The spy is made after the first paint, so it only records changes caused by moving the caret
  // to the end.
  QSignalSpy pages(&editor, &PagedEditor::currentPageChanged);
  QTextCursor end(editor.Document());
  end.movePosition(QTextCursor::End);
  editor.SetTextCursor(end);
  QApplication::processEvents();
  EXPECT_EQ(editor.CurrentPage(), editor.PageCount());
  ASSERT_FALSE(pages.isEmpty());
  // The signal's first argument is the new page number, here the last page.
  EXPECT_EQ(pages.last().at(0).toInt(), editor.PageCount());
  EXPECT_GT(editor.CaretLine(), 50);
}

TEST(PagedEditorTest, CopyGoesThroughTheProgramClipboardAndPastesWithStylesAndPictures) {
  QMimeData* captured = nullptr;
  // The hook takes each QMimeData the editor would hand to the clipboard; the lambda deletes any
  // earlier one so that only the latest is kept.
  SetClipboardWriter([&](QMimeData* data) {
    delete captured;
    captured = data;
  });
  PagedEditor source;
  source.AddNL(QStringLiteral("Заголовок"), 1, 1);
  source.AddNL(QStringLiteral("ключ"), 3, 0);
  source.AddPicture(SamplePicture(), 0);
  source.Format();
  source.SelectAll();
  source.Copy();
  // The hook is removed before the assertions, so a failed ASSERT cannot leave it writing into
  // this test's local pointer.
  SetClipboardWriter({});
  ASSERT_NE(captured, nullptr);
  EXPECT_TRUE(captured->text().contains(QStringLiteral("Заголовок\nключ")));
  EXPECT_TRUE(captured->hasHtml());
  // Besides plain text and HTML, the editor's own fragment format is offered; pasting into another
  // editor relies on it to keep the paragraph styles checked below.
  ASSERT_TRUE(captured->hasFormat(PagedEditor::FragmentMimeType()));

  PagedEditor target;
  target.InsertMimeData(captured);
  const std::vector<RichParagraph> paragraphs = target.Doc().Paragraphs();
  ASSERT_GE(paragraphs.size(), 3u);
  EXPECT_EQ(paragraphs[0].text, QStringLiteral("Заголовок"));
  EXPECT_EQ(paragraphs[0].textStyle, 1);
  EXPECT_EQ(paragraphs[0].paraStyle, 1);
  EXPECT_EQ(paragraphs[1].textStyle, 3);
  EXPECT_EQ(paragraphs[2].pictures, 1);
  // The picture travelled with the text.
  QTextCursor cursor(target.Document());
  // With the picture as the third paragraph's first character, this is 9 + 4 + 3 = 16, just after
  // the picture. charFormat reports the character before the cursor, which is the picture.
  cursor.setPosition(paragraphs[0].text.size() + paragraphs[1].text.size() + 3);
  const QString name = cursor.charFormat().toImageFormat().name();
  // The image is looked up by its name inside the target document, so the pasted picture's pixels
  // really arrived there.
  EXPECT_EQ(DocumentImage(target.Document(), name).pixelColor(40, 40), QColor(200, 30, 30));

  // Other programs read the HTML alone: the picture is inside it, not named after a resource
  // only our document holds.
  static const QRegularExpression imageSource(QStringLiteral("<img src=\"([^\"]*)\""));
  const QRegularExpressionMatch image = imageSource.match(captured->html());
  ASSERT_TRUE(image.hasMatch()) << captured->html().toStdString();
  const QImage inside = DecodeDataImage(QUrl(image.captured(1)));
  // Only the first 80 characters of the long data address are printed on failure.
  ASSERT_FALSE(inside.isNull()) << image.captured(1).left(80).toStdString();
  EXPECT_EQ(inside.pixelColor(40, 40), QColor(200, 30, 30));
  delete captured;
}

TEST(PagedEditorTest, PastedPicturesFitTheTextOfAPage) {
  struct Case {
    QSize picture;
    QSizeF shown;  // in layout units; empty: the text's width or height decides
  };
  PagedEditor editor;
  editor.Format();
  // The limit is the text area of a page, as the next two checks show.
  const QSizeF limit = editor.Operations().PictureSizeLimit();
  // The text's width between the margins, not the sheet's.
  EXPECT_NEAR(limit.width(), editor.Geometry().TextRect(0).width(), 0.5);
  EXPECT_NEAR(limit.height(), editor.Geometry().TextRect(0).height(), 0.5);
  const Case cases[] = {
      {QSize(120, 80), QSizeF(120, 80)},  // small pictures keep their size
      {QSize(1920, 1080), QSizeF(limit.width(), limit.width() * 1080 / 1920)},  // a screenshot
      {QSize(300, 3000), QSizeF(limit.height() / 10, limit.height())},  // a long strip
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.picture.width());
    // Each case starts from an empty document, so the pasted picture is at position 0.
    editor.Clear();
    editor.Format();
    QImage picture(c.picture, QImage::Format_RGB32);
    picture.fill(QColor(200, 60, 60));
    QMimeData data;
    data.setImageData(picture);
    editor.InsertMimeData(&data);
    const QRectF shown = editor.PictureRect(0);
    EXPECT_NEAR(shown.width(), c.shown.width(), 1);
    EXPECT_NEAR(shown.height(), c.shown.height(), 1);
    // The picture itself is kept whole.
    QTextCursor cursor(editor.Document());
    // Position 1 reports the format of the character before it, the picture at 0.
    cursor.setPosition(1);
    // Only the displayed size shrinks; the stored image keeps its full pixel size.
    EXPECT_EQ(DocumentImage(editor.Document(), cursor.charFormat().toImageFormat().name()).size(), c.picture);
  }
}

TEST(PagedEditorTest, APictureFileDroppedOnTheTextIsInsertedWhereItFalls) {
  QTemporaryDir dir;
  const QString picturePath = dir.filePath(QStringLiteral("рисунок.png"));
  // At 2000 by 1000 the picture is wider than any text area, so it is shown at the text's width
  // and half that height.
  QImage picture(2000, 1000, QImage::Format_RGB32);
  picture.fill(QColor(30, 160, 90));
  ASSERT_TRUE(picture.save(picturePath));
  const QString textPath = dir.filePath(QStringLiteral("заметка.txt"));
  QFile text(textPath);
  ASSERT_TRUE(text.open(QIODevice::WriteOnly));
  text.write("no picture");
  text.close();

  PagedEditor editor;
  editor.AddNL(QStringLiteral("Первое слово"), 0, 0);
  editor.Format();
  editor.resize(700, 500);
  editor.show();
  QApplication::processEvents();
  const auto drop = [&](const QString& path) {
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    data.setText(QUrl::fromLocalFile(path).toString());  // as file managers offer it
    // Position 3 lies between "Пер" and "вое", where the picture is expected to land.
    const QPoint at = ViewportPointOf(editor, 3);
    // Enter, move and drop are sent in that order, as a real drag delivers them; the drop is acted
    // on only after the earlier events have been accepted.
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(editor.viewport(), &enter);
    QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(editor.viewport(), &move);
    QDropEvent dropped(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(editor.viewport(), &dropped);
  };
  drop(picturePath);
  // The picture stands where it fell, no wider than the text, in one undo step.
  ASSERT_EQ(editor.Document()->toPlainText(), QStringLiteral("Пер") + QChar::ObjectReplacementCharacter +
                                                  QStringLiteral("вое слово"));
  // The shown width equals the limit's width, and the height is half of it, following the 2:1
  // picture.
  EXPECT_NEAR(editor.PictureRect(3).width(), editor.Operations().PictureSizeLimit().width(), 1);
  EXPECT_NEAR(editor.PictureRect(3).height(), editor.Operations().PictureSizeLimit().width() / 2, 1);
  // One Undo removes the whole insertion.
  editor.Undo();
  EXPECT_EQ(editor.Document()->toPlainText(), QStringLiteral("Первое слово"));
  // A file that is no picture is dropped as Qt drops it: its address as text.
  drop(textPath);
  EXPECT_TRUE(editor.Document()->toPlainText().contains(QStringLiteral("file://")));
  // A document that cannot be edited takes no drops.
  editor.Undo();
  editor.SetReadOnly(true);
  drop(picturePath);
  EXPECT_EQ(editor.Document()->toPlainText(), QStringLiteral("Первое слово"));
}

TEST(PagedEditorTest, SafeLinksOnlyReachTheDesktop) {
  struct Case {
    const char* address;
    bool safe;
  };
  const Case cases[] = {
      {"http://example.org/page", true},
      {"https://example.org", true},
      {"mailto:someone@example.org", true},
      {"HTTPS://EXAMPLE.ORG/A", true},
      {"http://", false},
      {"mailto:", false},
      {"file:///etc/passwd", false},
      {"smb://server/share/file.doc", false},
      {"sftp://host/home/user", false},
      {"/usr/bin/xterm", false},
      {"launcher.desktop", false},
      {"javascript:alert(1)", false},
      {"myapp://open?x=1", false},
      {"jump:3", false},
  };
  std::vector<QString> opened;
  std::vector<QString> blocked;
  // Both setters return the previous hook, restored at the end. The opener records each address
  // and reports success.
  const LinkOpener oldOpener = SetLinkOpener([&](const QUrl& url) {
    opened.push_back(url.toString());
    return true;
  });
  const BlockedLinkNotifier oldNotifier =
      SetBlockedLinkNotifier([&](QWidget*, const QString& address) { blocked.push_back(address); });
  for (const Case& c : cases) {
    const QString address = QString::fromLatin1(c.address);
    EXPECT_EQ(IsSafeExternalLink(QUrl(address)), c.safe) << c.address;
    opened.clear();
    blocked.clear();
    // FollowLink works without a widget and returns true only when the address was handed to the
    // opener.
    EXPECT_EQ(FollowLink(nullptr, address), c.safe) << c.address;
    EXPECT_EQ(opened.size(), c.safe ? 1u : 0u) << c.address;
    // A blocked address is shown in full, so the user can copy it.
    if (!c.safe) {
      // The notifier receives exactly one call for the blocked address, with the address
      // unchanged.
      EXPECT_EQ(blocked, std::vector<QString>{address}) << c.address;
    }
  }
  SetLinkOpener(oldOpener);
  SetBlockedLinkNotifier(oldNotifier);
}

TEST(PagedEditorTest, CtrlClickFollowsLinksAndPlainClickEdits) {
  std::vector<QString> blocked;
  const BlockedLinkNotifier oldNotifier =
      SetBlockedLinkNotifier([&](QWidget*, const QString& address) { blocked.push_back(address); });
  PagedEditor editor;
  editor.resize(700, 500);
  editor.SetZoomPercent(100);
  editor.AddNL(QStringLiteral("См. "), 0, 0);
  editor.Add(QStringLiteral("отчёт"), 4);
  editor.Format();
  QTextCursor cursor(editor.Document());
  cursor.movePosition(QTextCursor::End);
  QTextCharFormat link;
  link.setAnchor(true);
  link.setAnchorHref(QStringLiteral("file:///etc/passwd"));
  // " и файл" occupies positions 9 to 15 after "См. " (0–3) and "отчёт" (4–8), so position 12
  // below falls on this file link.
  cursor.insertText(QStringLiteral(" и файл"), link);
  editor.show();
  QApplication::processEvents();
  QSignalSpy jumps(&editor, &PagedEditor::jump);

  const int reportLink = 5;  // inside "отчёт"
  QTest::mouseClick(editor.viewport(), Qt::LeftButton, Qt::NoModifier,
                    ViewportPointOf(editor, reportLink));
  QApplication::processEvents();
  // A plain click on a link edits; it emits no jump.
  EXPECT_TRUE(jumps.isEmpty());

  QTest::mouseClick(editor.viewport(), Qt::LeftButton, Qt::ControlModifier,
                    ViewportPointOf(editor, reportLink));
  QApplication::processEvents();
  ASSERT_EQ(jumps.size(), 1);
  // The Ctrl-click on "отчёт" emits one jump, whose argument is 0.
  EXPECT_EQ(jumps.first().at(0).toInt(), 0);

  QTest::mouseClick(editor.viewport(), Qt::LeftButton, Qt::ControlModifier,
                    ViewportPointOf(editor, 12));
  QApplication::processEvents();
  // The Ctrl-clicked file link reaches the blocked-link notifier with its full address.
  EXPECT_EQ(blocked, std::vector<QString>{QStringLiteral("file:///etc/passwd")});
  SetBlockedLinkNotifier(oldNotifier);
}

TEST(PagedEditorTest, DocumentsNeverLoadPicturesOrStylesFromOutside) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  QImage red(40, 40, QImage::Format_RGB32);
  red.fill(QColor(255, 0, 0));
  const QString picture = dir.filePath(QStringLiteral("secret.png"));
  ASSERT_TRUE(red.save(picture));
  QFile css(dir.filePath(QStringLiteral("look.css")));
  ASSERT_TRUE(css.open(QIODevice::WriteOnly));
  // Red text and red background, so any use of this sheet would show up as red in the grab below.
  css.write("p { color: #ff0000; background-color: #ff0000; }");
  css.close();

  PagedEditor editor;
  editor.resize(600, 400);
  editor.SetZoomPercent(100);
  QMimeData html;
  html.setHtml(QStringLiteral("<html><head><link rel=\"stylesheet\" href=\"%1\"></head><body>"
                              "<p>a<img src=\"%2\" width=\"40\" height=\"40\">"
                              "<img src=\"file://%2\" width=\"40\" height=\"40\">"
                              "<img src=\"%3\" width=\"40\" height=\"40\"></p></body></html>")
                   .arg(QUrl::fromLocalFile(css.fileName()).toString(), picture,
                        QStringLiteral("secret.png")));
  editor.InsertMimeData(&html);
  editor.Document()->setBaseUrl(QUrl::fromLocalFile(dir.path() + QLatin1Char('/')));
  editor.Format();
  editor.show();
  QApplication::processEvents();

  // Neither the document's resources nor its image lookup hold the file's picture.
  EXPECT_TRUE(editor.Document()->resource(QTextDocument::ImageResource, QUrl::fromLocalFile(picture)).isNull());
  EXPECT_TRUE(DocumentImage(editor.Document(), picture).isNull());
  const QImage shown = editor.viewport()->grab().toImage();
  // No pixel within 40 per channel of pure red: neither the outside picture nor the style sheet
  // was drawn.
  EXPECT_FALSE(HasColourNear(shown, QColor(255, 0, 0), 40));

  // A picture the address itself carries is fine.
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  SamplePicture().save(&buffer, "PNG");
  const QUrl data(QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png.toBase64()));
  EXPECT_EQ(DecodeDataImage(data).pixelColor(40, 40), QColor(200, 30, 30));
  // A data address whose type is not an image decodes to a null image.
  EXPECT_TRUE(DecodeDataImage(QUrl(QStringLiteral("data:text/plain;base64,YWJj"))).isNull());
}

TEST(PagedEditorTest, PrintsEveryPageOnTheSetupsPaper) {
  PagedEditor editor;
  PageSetup setup;
  setup.pageSize = QPageSize(QPageSize::A5);
  setup.orientation = QPageLayout::Landscape;
  setup.margins = QMarginsF(20, 15, 20, 15);
  editor.SetPageSetup(setup);
  WriteSampleReport(editor.Doc(), 3);
  editor.Format();
  QByteArray pdf;
  QBuffer buffer(&pdf);
  buffer.open(QIODevice::WriteOnly);
  {
    QPdfWriter writer(&buffer);
    ASSERT_TRUE(editor.Print(&writer));
  }
  // Counting "/Type /Page" followed by a newline, a space or ">" counts page objects and leaves
  // out "/Type /Pages".
  const int pages = pdf.count("/Type /Page\n") + pdf.count("/Type /Page ") +
                    pdf.count("/Type /Page>");
  EXPECT_EQ(pages, editor.PageCount());
  // A5 landscape: 595 x 420 points.
  EXPECT_TRUE(pdf.contains("/MediaBox [0 0 595") || pdf.contains("/MediaBox [0 0 596"));
}

TEST(PagedEditorTest, WritesWithoutALayoutUntilFormatOrTheEventLoop) {
  PagedEditor editor;
  // Counts the layout objects the document owns.
  auto layouts = [&] {
    return editor.Document()->findChildren<QAbstractTextDocumentLayout*>().size();
  };
  // Clear puts the editor into writing mode, in which additions build no layout.
  editor.Clear();
  EXPECT_TRUE(editor.IsWriting());
  RichTable table = editor.AddTable(80, 8);
  for (int r = 0; r < 80; ++r)
    for (int c = 0; c < 8; ++c) table.Cell(r, c).Add(QString::number(r * 8 + c), 0);
  // Nothing laid the document out while it was written.
  EXPECT_EQ(layouts(), 0);
  editor.Format();
  EXPECT_FALSE(editor.IsWriting());
  EXPECT_EQ(layouts(), 1);
  EXPECT_EQ(editor.PageCount(), 2);  // 80 rows of about 20 pixels
  EXPECT_EQ(editor.TextCursor().document(), editor.Document());

  // Left writing without Format, the editor takes the document back at the next turn of the
  // event loop, with its pages and its picture drawing from inside the document.
  editor.AddNL(QStringLiteral("ещё"), 0, 0);
  EXPECT_TRUE(editor.IsWriting());
  // One turn of the event loop ends writing mode by itself.
  QApplication::processEvents();
  EXPECT_FALSE(editor.IsWriting());
  // Taking the document back reuses one layout rather than adding another.
  EXPECT_EQ(layouts(), 1);
  QTemporaryDir dir;
  QImage red(30, 30, QImage::Format_RGB32);
  red.fill(QColor(255, 0, 0));
  const QString file = dir.filePath(QStringLiteral("red.png"));
  ASSERT_TRUE(red.save(file));
  QTextImageFormat outside;
  // The image format names a file on disk; the red check below shows that the editor does not load
  // it.
  outside.setName(file);
  QTextCursor cursor(editor.Document());
  cursor.insertImage(outside);
  editor.resize(500, 400);
  editor.SetZoomPercent(100);
  editor.show();
  QApplication::processEvents();
  EXPECT_FALSE(HasColourNear(editor.viewport()->grab().toImage(), QColor(255, 0, 0), 40));
  // The document's own page width equals the paper width of the page geometry.
  EXPECT_EQ(editor.Document()->pageSize().width(), editor.Geometry().paper.width());
}

// A table narrower than the text stands where its position asks, within the text between the
// margins: at its left edge, at its right edge or in its middle.
TEST(PagedEditorTest, NarrowTablesStandWithinTheTextAsAligned) {
  PagedEditor editor;
  editor.resize(900, 700);
  QTextCursor cursor(editor.Document());
  const Qt::Alignment alignments[] = {Qt::AlignLeft, Qt::AlignRight, Qt::AlignHCenter};
  std::vector<QTextTable*> tables;
  for (Qt::Alignment alignment : alignments) {
    QTextTableFormat format;
    // Each table is 60% of the text's width, below the 70% bound checked later.
    format.setWidth(QTextLength(QTextLength::PercentageLength, 60));
    format.setAlignment(alignment);
    cursor.movePosition(QTextCursor::End);
    tables.push_back(cursor.insertTable(2, 3, format));
    cursor.movePosition(QTextCursor::End);
    // A paragraph after each table keeps the three tables apart.
    cursor.insertText(QStringLiteral("Абзац"));
  }
  editor.Format();
  QAbstractTextDocumentLayout* layout = editor.Document()->documentLayout();
  const PageGeometry& geometry = editor.Geometry();
  const double text = geometry.paper.width() - geometry.margins.left() - geometry.margins.right();
  const QRectF left = layout->frameBoundingRect(tables[0]);
  const QRectF right = layout->frameBoundingRect(tables[1]);
  const QRectF centred = layout->frameBoundingRect(tables[2]);
  ASSERT_GT(left.width(), 0);
  ASSERT_LT(left.width(), text * 0.7);
  // Measured from the left-aligned table: with text 600 wide and a table 360 wide, the
  // right-aligned table starts 240 further right.
  EXPECT_NEAR(right.left() - left.left(), text - right.width(), 1);
  // With the same numbers, the centred table starts (600 − 360) / 2 = 120 further right.
  EXPECT_NEAR(centred.left() - left.left(), (text - centred.width()) / 2, 1);
}

// Select Columns under a heading merged across the table selects the columns' cells below it.
TEST(PagedEditorTest, SelectColumnsLeavesOutAMergedRowAcrossThem) {
  PagedEditor editor;
  QTextCursor cursor(editor.Document());
  QTextTable* table = cursor.insertTable(3, 3);
  // Row 0 becomes one cell spanning all three columns.
  table->mergeCells(0, 0, 1, 3);
  // The caret is in cell (1, 1), below the merged heading.
  editor.SetTextCursor(table->cellAt(1, 1).firstCursorPosition());
  editor.Operations().SelectTablePart(EditorOperations::TablePart::Columns);
  int row = -1, rows = 0, column = -1, columns = 0;
  editor.TextCursor().selectedTableCells(&row, &rows, &column, &columns);
  // The selection covers rows 1 and 2 of column 1 only, leaving out the merged row 0.
  EXPECT_EQ(row, 1);
  EXPECT_EQ(rows, 2);
  EXPECT_EQ(column, 1);
  EXPECT_EQ(columns, 1);
}
