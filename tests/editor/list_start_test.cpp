// Numbered lists that start at a number other than 1: the marker texts, the markers drawn on the
// page exactly where and as Qt draws its own, the Bullets and Numbering dialog, and every format
// keeping or carrying the start.
#include <gtest/gtest.h>

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QPaintEngine>
#include <QPainter>
#include <QSpinBox>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QTemporaryDir>
#include <QTextTable>
#include <map>
#include <memory>

#include "CommandDialogs.h"
#include "DialogAnswers.h"
#include "DocumentFormats.h"
#include "EditorFiles.h"
#include "FormatDialogs.h"
#include "HtmlListStarts.h"
#include "ListMarkers.h"
#include "PageEngine.h"
#include "read_back.h"
#include "Redact.h"
#include "RtfFormat.h"
#include "SafeDocument.h"
#include "EditorActions.h"

namespace {

QTextListFormat ListFormat(QTextListFormat::Style style, const char* suffix, int start) {
  QTextListFormat format;
  format.setStyle(style);
  format.setNumberSuffix(QString::fromLatin1(suffix));
  SetListStart(&format, start);
  return format;
}

// The markers of a list of `count` items of `format`.
QStringList MarkersOf(const QTextListFormat& format, int count) {
  SafeTextDocument document;
  QTextCursor cursor(&document);
  cursor.insertText(QStringLiteral("пункт"));
  cursor.createList(format);
  for (int i = 1; i < count; ++i) cursor.insertBlock();
  QStringList markers;
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
    markers << ListItemText(block);
  return markers;
}

QStringList Split(const char* markers) { return QString::fromUtf8(markers).split(QLatin1Char(' ')); }

// The markers of the list items of `document`, in order, joined by spaces.
QString ItemMarkers(const QTextDocument* document) {
  QStringList markers;
  for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
    if (block.textList()) markers << ListItemText(block);
  return markers.join(QLatin1Char(' '));
}

TEST(ListMarkers, TextsCountFromTheListsStartInEveryStyle) {
  using S = QTextListFormat;
  const struct {
    S::Style style;
    const char* suffix;
    int start;
    const char* markers;
  } cases[] = {
      {S::ListDecimal, ".", 1, "1. 2. 3."},
      {S::ListDecimal, ".", 5, "5. 6. 7."},
      {S::ListDecimal, ")", 99, "99) 100) 101)"},
      {S::ListLowerAlpha, ")", 5, "e) f) g)"},
      {S::ListLowerAlpha, ")", 25, "y) z) aa)"},
      {S::ListUpperAlpha, ".", 702, "ZZ. AAA. AAB."},
      {S::ListLowerRoman, ".", 4, "iv. v. vi."},
      {S::ListUpperRoman, ".", 1994, "MCMXCIV. MCMXCV. MCMXCVI."},
      {S::ListUpperRoman, ".", 3998, "MMMCMXCVIII. MMMCMXCIX. 4000."},
      {S::ListDecimal, ".", kMaxListStart, "32767. 32768. 32769."},
      {S::ListDecimal, ".", 0, "1. 2. 3."},         // brought within the limits
      {S::ListDecimal, ".", 1000000, "32767. 32768. 32769."},
      {S::ListDisc, "", 5, "• • •"},               // bullets do not count
      {S::ListSquare, "", 1, "▪ ▪ ▪"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.markers);
    EXPECT_EQ(MarkersOf(ListFormat(c.style, c.suffix, c.start), 3), Split(c.markers));
  }
  QTextListFormat odd = ListFormat(S::ListDecimal, ".", 1);
  odd.setProperty(RichProperty::ListStart, QStringLiteral("7"));  // not a number: from 1
  EXPECT_EQ(ListStartOf(odd), 1);
  EXPECT_EQ(ListItemText(SafeTextDocument().begin()), QString());  // no list, no marker
}

// ---------------------------------------------------------------------------------------------
// Drawing

// A document with the editor's layout: seven items of `format` counted 1 to 7, either as one list
// (Qt draws every marker) or as a list of four and one of three starting at 5 (ours draws 5 to 7).
// The fifth item is larger, the sixth red on a shaded paragraph with a first-line indent, so font,
// colour and place are seen; `inCell` puts it all into a table cell. (The fonts are of an even
// pixel height: on an odd one Qt's selected marker box reaches half a pixel into the line above,
// and that half row is left as Qt drew it, so that nothing of the line above is lost.)
struct Sample {
  explicit Sample(const QTextListFormat& format, bool split, bool inCell) {
    document.setPageSize(QSizeF(500, 700));
    document.setDefaultFont(QFont(QStringLiteral("DejaVu Sans"), 11));
    InstallPageEngine(&document);
    QTextCursor cursor(&document);
    cursor.insertText(QStringLiteral("Перед списком"));
    if (inCell) cursor = cursor.insertTable(1, 2)->cellAt(0, 1).firstCursorPosition();
    for (int item = 1; item <= 7; ++item) {
      if (item > 1 || !inCell) cursor.insertBlock();  // a cell starts with an empty paragraph
      QTextCharFormat run;
      if (item == 6) run.setForeground(QColor(180, 20, 20));
      if (item == 5) run.setFontPointSize(15);
      cursor.insertText(QStringLiteral("пункт номер %1").arg(item), run);
      if (item == 6) {  // a paragraph background and a first-line indent
        QTextBlockFormat shaded = cursor.blockFormat();
        shaded.setBackground(QColor(250, 235, 160));
        shaded.setTextIndent(12);
        cursor.setBlockFormat(shaded);
      }
      if (item == 1 || (split && item == 5)) {
        QTextListFormat own = format;
        SetListStart(&own, item);
        cursor.createList(own);
      }
    }
  }

  // The number of text items the layout hands to a paint engine: a PDF keeps each of them in its
  // text, clipped away or not.
  int TextItems() {
    struct Counter : QPaintEngine {
      Counter() : QPaintEngine(QPaintEngine::AllFeatures) {}
      bool begin(QPaintDevice*) override { return true; }
      bool end() override { return true; }
      void updateState(const QPaintEngineState&) override {}
      void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
      void drawTextItem(const QPointF&, const QTextItem&) override { ++items; }
      Type type() const override { return QPaintEngine::User; }
      int items = 0;
    };
    struct Device : QPaintDevice {
      QPaintEngine* paintEngine() const override { return &counter; }
      int metric(PaintDeviceMetric metric) const override {
        switch (metric) {
          case PdmWidth: return 500;
          case PdmHeight: return 700;
          case PdmDpiX: case PdmDpiY: case PdmPhysicalDpiX: case PdmPhysicalDpiY: return 96;
          case PdmDepth: return 32;
          default: return QPaintDevice::metric(metric);
        }
      }
      mutable Counter counter;
    } device;
    QPainter painter(&device);
    QAbstractTextDocumentLayout::PaintContext context;
    document.documentLayout()->draw(&painter, context);
    painter.end();
    return device.counter.items;
  }

  QImage Draw(int selectFrom = -1, int selectTo = -1) {
    QImage image(500, 400, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette.setColor(QPalette::Text, Qt::black);
    if (selectFrom >= 0) {
      QAbstractTextDocumentLayout::Selection selection;
      selection.cursor = QTextCursor(&document);
      selection.cursor.setPosition(selectFrom);
      selection.cursor.setPosition(selectTo, QTextCursor::KeepAnchor);
      selection.format.setBackground(QColor(40, 90, 200));
      selection.format.setForeground(Qt::white);
      context.selections << selection;
    }
    document.documentLayout()->draw(&painter, context);
    return image;
  }

  QTextDocument document;
};

TEST(ListMarkers, DrawnExactlyAsQtDrawsItsOwnButWithTheListsNumbers) {
  using S = QTextListFormat;
  const QTextListFormat formats[] = {ListFormat(S::ListDecimal, ".", 1), ListFormat(S::ListLowerAlpha, ")", 1),
                                     ListFormat(S::ListUpperRoman, ".", 1)};
  for (const QTextListFormat& format : formats) {
    for (const bool inCell : {false, true}) {
      SCOPED_TRACE(testing::Message() << "style " << format.style() << (inCell ? " in a cell" : ""));
      Sample whole(format, false, inCell), split(format, true, inCell);
      const int lastItem = inCell ? 8 : 7;  // in a cell, after the empty cell beside it
      const QTextBlock last = split.document.findBlockByNumber(lastItem);
      ASSERT_TRUE(last.textList());
      ASSERT_EQ(ListItemText(whole.document.findBlockByNumber(lastItem)), ListItemText(last));
      EXPECT_TRUE(split.Draw() == whole.Draw());
      // Each marker is drawn once: nothing counted from 1 lies hidden under it (a PDF's text would
      // read it, and copying or searching would find "1. 2. 3.").
      EXPECT_EQ(split.TextItems(), whole.TextItems());
      // A selection over the items colours their markers too; one from the cell beside the list
      // selects both cells.
      const int from = whole.document.findBlockByNumber(inCell ? 1 : 2).position() - (inCell ? 0 : 1);
      const int to = last.position() + 3;
      EXPECT_TRUE(split.Draw(from, to) == whole.Draw(from, to));
      // Counting from 1 again, the second list looks different: the comparison sees the numbers.
      QTextList* second = last.textList();
      QTextListFormat fromOne = second->format();
      SetListStart(&fromOne, 1);
      second->setFormat(fromOne);
      EXPECT_FALSE(split.Draw() == whole.Draw());
    }
  }
}

// ---------------------------------------------------------------------------------------------
// The dialog and the files

class ListStartTest : public ::testing::Test {
 public:
  void SetUp() override {
    editor = window.ActiveEditor;
    editor->Clear();
    QTextCursor cursor(editor->Document());
    for (const char* text : {"Первый пункт", "Второй пункт", "Третий пункт"}) {
      if (cursor.position() > 0) cursor.insertBlock();
      cursor.insertText(QString::fromUtf8(text));
    }
    editor->Format();
    editor->Document()->clearUndoRedoStacks();
    before = editor->Document()->toHtml();
  }
  void TearDown() override { Answers().commandDialog = {}; }

  void SelectAll() {
    QTextCursor cursor(editor->Document());
    cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    editor->SetTextCursor(cursor);
  }
  QStringList Markers(const QTextDocument* document) const {
    QStringList markers;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
      markers << ListItemText(block);
    return markers;
  }
  // Opens the dialog and answers it with `fill`, or cancels it without one.
  void RunDialog(const std::function<void(TBulletsDialog*)>& fill) {
    Answers().commandDialog = [&fill](QDialog* d) {
      auto* dialog = qobject_cast<TBulletsDialog*>(d);
      EXPECT_NE(dialog, nullptr);
      if (!dialog || !fill) return int(QDialog::Rejected);
      fill(dialog);
      return int(QDialog::Accepted);
    };
    window.Commands->Paragraph.BulletsAndNumbering->trigger();
  }  // The items as an a) list from 5, with a nested i. list from 3 under the first item.
  void MakeListsFromFiveAndThree() {
    SelectAll();
    RunDialog([](TBulletsDialog* d) {
      d->Styles->setCurrentRow(6);  // a) b) c)
      d->Start->setValue(5);
    });
    // A nested list of the second level, from 3, under the first item.
    QTextCursor cursor(editor->Document()->firstBlock());
    cursor.movePosition(QTextCursor::EndOfBlock);
    cursor.insertBlock();
    cursor.insertText(QStringLiteral("Вложенный пункт"));
    QTextListFormat nested = ListFormat(QTextListFormat::ListLowerRoman, ".", 3);
    nested.setIndent(2);
    cursor.createList(nested);
  }


  TRedact window;
  PagedEditor* editor = nullptr;
  QString before;
};

TEST_F(ListStartTest, DialogSetsTheStartInOneUndoStepAndCancelChangesNothing) {
  SelectAll();
  RunDialog({});
  EXPECT_EQ(editor->Document()->toHtml(), before);
  EXPECT_FALSE(editor->Document()->isUndoAvailable());

  RunDialog([](TBulletsDialog* d) {
    d->Styles->setCurrentRow(6);  // a) b) c)
    EXPECT_TRUE(d->Start->isEnabled());
    EXPECT_EQ(d->Start->maximum(), kMaxListStart);
    d->Start->setValue(5);
    EXPECT_EQ(d->Sample->text(), QStringLiteral("e)  f)  g)  …"));
  });
  EXPECT_EQ(Markers(editor->Document()), Split("e) f) g)"));
  editor->Undo();
  EXPECT_EQ(editor->Document()->toHtml(), before);
  EXPECT_FALSE(editor->Document()->isUndoAvailable());
  editor->Redo();

  // The dialog opens on the list's start; a new start renumbers the list, Cancel keeps it.
  RunDialog([](TBulletsDialog* d) {
    EXPECT_EQ(d->Start->value(), 5);
    d->Styles->setCurrentRow(9);  // I. II. III.
    d->Start->setValue(12);
  });
  EXPECT_EQ(Markers(editor->Document()), Split("XII. XIII. XIV."));
  RunDialog({});
  EXPECT_EQ(Markers(editor->Document()), Split("XII. XIII. XIV."));
  // Bullets have no start.
  RunDialog([](TBulletsDialog* d) {
    d->Styles->setCurrentRow(1);
    EXPECT_FALSE(d->Start->isEnabled());
    EXPECT_TRUE(d->Sample->text().isEmpty());
  });
  EXPECT_EQ(Markers(editor->Document()), Split("• • •"));
}

TEST_F(ListStartTest, EveryFormatKeepsOrCarriesTheStart) {
  MakeListsFromFiveAndThree();
  const QStringList markers = Split("e) iii. f) g)");
  ASSERT_EQ(Markers(editor->Document()), markers);

  for (const DocumentFormat format : {DocumentFormat::Native, DocumentFormat::Rtf}) {
    SCOPED_TRACE(int(format));
    const QByteArray bytes = EncodeFromEditor(editor, format, QStringLiteral("список"));
    PagedEditor reader;
    ReadBack(bytes, format, reader.Document());
    EXPECT_EQ(Markers(reader.Document()), markers);
  }
  const QByteArray rtf = EncodeFromEditor(editor, DocumentFormat::Rtf, QStringLiteral("список"));
  for (const char* words : {"\\levelstartat5", "\\levelstartat3", "{\\listtext e)\\tab}", "{\\listtext iii.\\tab}"})
    EXPECT_TRUE(rtf.contains(words)) << words;

  const QString text = QString::fromUtf8(EncodeFromEditor(editor, DocumentFormat::TextUnicode, QString()));
  EXPECT_TRUE(text.startsWith(QStringLiteral("e)\tПервый пункт\r\n\tiii.\tВложенный пункт\r\nf)\tВторой")))
      << text.toStdString();

  const QString html = QString::fromUtf8(EncodeFromEditor(editor, DocumentFormat::Html, QStringLiteral("список")));
  EXPECT_TRUE(html.contains(QStringLiteral("<ol type=\"a\" start=\"5\">"))) << html.toStdString();
  EXPECT_TRUE(html.contains(QStringLiteral("<ol type=\"i\" start=\"3\" style=\"margin-left: 40px\">")));
  // After the nested list the outer one goes on counting.
  EXPECT_TRUE(html.contains(QStringLiteral("<ol type=\"a\" start=\"6\">")));

  // Copied, the HTML form carries the starts too (Qt's own writer leaves them out).
  SelectAll();
  const std::unique_ptr<QMimeData> copied(editor->SelectionMimeData());
  const QString copiedHtml = copied->html();
  EXPECT_EQ(copiedHtml.count(QStringLiteral("<ol start=\"5\"")), 1) << copiedHtml.toStdString();
  EXPECT_EQ(copiedHtml.count(QStringLiteral("<ol start=\"3\"")), 1);

  const auto files = OdtPackageFiles(editor->Document(), PropertiesOf(*editor), QStringLiteral("список"));
  const std::map<QString, QByteArray> byName(files.begin(), files.end());
  const QByteArray styles = byName.at(QStringLiteral("content.xml")) + byName.at(QStringLiteral("styles.xml"));
  EXPECT_TRUE(styles.contains("text:start-value=\"5\""));
  EXPECT_TRUE(styles.contains("text:start-value=\"3\""));
  EXPECT_TRUE(byName.at(QStringLiteral("content.xml")).contains("<text:list-item text:start-value=\"6\">"));
}

TEST(ListStartRtf, StartsOfOtherWritersAreReadAndBounded) {
  const char* list = "{\\*\\listtable{\\list\\listtemplateid1{\\listlevel\\levelnfc4\\levelstartat%1"
                     "{\\leveltext\\'02\\'00);}{\\levelnumbers\\'01;}}\\listid7}}"
                     "{\\*\\listoverridetable{\\listoverride\\listid7\\listoverridecount0\\ls1}}";
  const struct {
    QByteArray rtf;
    const char* markers;
  } cases[] = {
      {"{\\rtf1" + QString::fromLatin1(list).arg(4).toLatin1() + "\\pard\\ls1 один\\par\\pard\\ls1 два\\par}",
       "d) e)"},
      {"{\\rtf1" + QString::fromLatin1(list).arg(99999).toLatin1() + "\\pard\\ls1 один\\par}", "avlg)"},
      {"{\\rtf1" + QString::fromLatin1(list).arg(-3).toLatin1() + "\\pard\\ls1 один\\par}", "a)"},
      // A level text with nothing after the number.
      {"{\\rtf1" + QString::fromLatin1(list).arg(2).replace(QStringLiteral("\\'02\\'00);"), QStringLiteral("\\'01\\'00;")).toLatin1() +
           "\\pard\\ls1 один\\par}",
       "b"},
      {"{\\rtf1{\\pard{\\pn\\pnlvlbody\\pnucrm\\pnstart7}один\\par}{\\pard{\\pn\\pnlvlbody\\pnucrm}два\\par}}",
       "VII. VIII."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rtf.toStdString());
    PagedEditor reader;
    ReadRtf(c.rtf, reader.Document(), nullptr);
    EXPECT_EQ(ItemMarkers(reader.Document()), QString::fromUtf8(c.markers));
  }
}

// ---------------------------------------------------------------------------------------------
// HTML from other programs: Qt's reader drops the start numbers, which are read from the source

void PasteHtml(PagedEditor* editor, const QString& html) {
  auto* data = new QMimeData;
  data->setHtml(html);
  QApplication::clipboard()->setMimeData(data);
  editor->Paste();
}

TEST_F(ListStartTest, PastedHtmlKeepsItsListStarts) {
  const struct {
    const char* html;
    const char* markers;
  } cases[] = {
      {"<ol start=\"5\"><li>пять</li><li>шесть</li></ol>", "5. 6."},
      {"<ol start=\"3\"><li>три<ol type=\"i\" start=\"7\"><li>семь</li><li>восемь</li></ol></li>"
       "<li>четыре</li></ol>",
       "3. vii. viii. 4."},
      {"<ol type=\"a\" start=\"3\"><li>в</li><li>г</li></ol>", "c. d."},
      {"<OL START=6><LI>шесть<LI>семь</OL>", "6. 7."},
      {"<ol start=' 12 пунктов'><li>двенадцать</li></ol>", "12."},
      {"<ol><li value=\"9\">девять</li><li>десять</li></ol>", "9. 10."},
      {"<ul><li>точка</li></ul><table><tr><td><ol start=\"4\"><li>в ячейке</li></ol></td></tr></table>",
       "• 4."},
      // A list inside an <ol> without an item of its own comes first in Qt's document.
      {"<ol start=\"2\"><ol start=\"8\"><li>восемь</li></ol><li>два</li></ol>", "8. 2."},
      {"<!-- <ol start=\"8\"><li>скрытый</li></ol> --><ol start=\"2\"><li>два</li></ol>", "2."},
      // A browser's copy: Qt reads only the marked part.
      {"<html><body><ol start=\"3\"><li>вне</li></ol><!--StartFragment--><ol start=\"7\"><li>семь</li>"
       "</ol><!--EndFragment--><ol start=\"9\"><li>вне</li></ol></body></html>",
       "7."},
      {"<style>ol { } /* <ol start=9><li> */</style><ol start=\"2\"><li>два</li></ol>", "2."},
      // An empty <ol> makes no list.
      {"<ol start=\"4\"></ol><ol start=\"9\"><li>девять</li></ol>", "9."},
      // Bad numbers: none, garbage, below 1, beyond the limit.
      {"<ol><li>один</li><li>два</li></ol>", "1. 2."},
      {"<ol start=\"пять\"><li>один</li></ol>", "1."},
      {"<ol start=\"\"><li>один</li></ol>", "1."},
      {"<ol start=\"-4\"><li>один</li></ol>", "1."},
      {"<ol start=\"0\"><li>один</li></ol>", "1."},
      {"<ol start=\"99999999999999999999\"><li>предел</li><li>за ним</li></ol>", "32767. 32768."},
      // Lists that do not pair up with the source's stay as Qt makes them: an item Qt leaves out,
      // a numbered list drawn with bullets.
      {"<ol start=\"4\"><li></li></ol><ol start=\"9\"><li>девять</li></ol>", "1."},
      {"<ol start=\"5\" style=\"list-style-type: disc\"><li>точка</li></ol><ol start=\"3\"><li>три</li></ol>",
       "• 1."},
      // Broken sources.
      {"<ol start=\"5><li>пять</li></ol>", ""},
      {"<ol start=5 <li>пять</li></ol>", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.html);
    editor->Clear();
    PasteHtml(editor, QString::fromUtf8(c.html));
    EXPECT_EQ(ItemMarkers(editor->Document()), QString::fromUtf8(c.markers));
  }
}

TEST_F(ListStartTest, PastedIntoAListOrThroughPasteSpecialTheStartsStayInOneUndoStep) {
  // A list from 5 copied in another editor (our own fragment form), and one from another program.
  PagedEditor source;
  QTextCursor copied(source.Document());
  copied.insertText(QStringLiteral("пять"));
  copied.createList(ListFormat(QTextListFormat::ListDecimal, ".", 5));
  copied.insertBlock();
  copied.insertText(QStringLiteral("шесть"));
  copied.select(QTextCursor::Document);
  source.SetTextCursor(copied);
  const std::unique_ptr<QMimeData> own(source.SelectionMimeData());

  SelectAll();
  RunDialog([](TBulletsDialog* d) { d->Styles->setCurrentRow(4); });  // 1. 2. 3.
  editor->Document()->clearUndoRedoStacks();
  const QString list = editor->Document()->toHtml();
  for (const bool html : {false, true}) {
    SCOPED_TRACE(html);
    auto* data = new QMimeData;
    if (html)
      data->setHtml(QStringLiteral("<ol start=\"5\"><li>пять</li><li>шесть</li></ol>"));
    else
      data->setData(PagedEditor::FragmentMimeType(), own->data(PagedEditor::FragmentMimeType()));
    QApplication::clipboard()->setMimeData(data);
    // Pasted at the end of an item, the first item joins it; the next one goes on from 6.
    QTextCursor cursor(editor->Document()->firstBlock());
    cursor.movePosition(QTextCursor::EndOfBlock);
    editor->SetTextCursor(cursor);
    editor->Paste();
    EXPECT_EQ(editor->Document()->firstBlock().text(), QStringLiteral("Первый пунктпять"));
    EXPECT_EQ(ItemMarkers(editor->Document()), QStringLiteral("1. 6. 2. 3."));
    editor->Undo();
    EXPECT_EQ(editor->Document()->toHtml(), list);
    EXPECT_FALSE(editor->Document()->isUndoAvailable());
  }

  // Paste Special, formatted text.
  auto* data = new QMimeData;
  data->setHtml(QStringLiteral("<ol type=\"I\" start=\"4\"><li>четыре</li></ol>"));
  data->setText(QStringLiteral("четыре"));
  QApplication::clipboard()->setMimeData(data);
  editor->Clear();
  Answers().commandDialog = [](QDialog* dialog) {
    static_cast<TPasteSpecialDialog*>(dialog)->List()->setCurrentRow(0);
    return int(QDialog::Accepted);
  };
  window.Commands->Edit.PasteSpecial->trigger();
  EXPECT_EQ(ItemMarkers(editor->Document()), QStringLiteral("IV."));
}

TEST_F(ListStartTest, OurHtmlExportInsertedAsAFileKeepsItsStarts) {
  MakeListsFromFiveAndThree();
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("список.html"));
  SaveFromEditor(editor, path, DocumentFormat::Html, nullptr);
  PagedEditor reader;
  InsertFileIntoEditor(&reader, path);
  // HTML has no ")" form.
  EXPECT_EQ(ItemMarkers(reader.Document()), QStringLiteral("e. iii. f. g."));
}

TEST(HtmlListScan, BrokenOrHugeSourcesEndTheScan) {
  for (const char* html : {"<", "<ol", "<ol start=", "<ol start='", "<!--<ol><li>", "<script><ol><li>",
                           "</ol></ul><li value=3>", "<ol start=\"5\"/><li>", "<<ol>>< li>"}) {
    SCOPED_TRACE(html);
    const auto lists = ScanHtmlLists(QString::fromUtf8(html));
    ASSERT_TRUE(lists.has_value());
    EXPECT_LE(lists->size(), 1u);
  }
  EXPECT_EQ(ScanHtmlLists(u"<ol start=\"5\"/><li>"), (std::vector<HtmlList>{{true, 5}}));
  QString many = QStringLiteral("<ol start=2><li>").repeated(kMaxHtmlLists);
  EXPECT_EQ(ScanHtmlLists(many)->size(), size_t(kMaxHtmlLists));
  EXPECT_FALSE(ScanHtmlLists(many + QStringLiteral("<ol>")).has_value());
}

}  // namespace
