// Building documents through RichDocument and reading them back.
#include <gtest/gtest.h>

#include <QAbstractTextDocumentLayout>
#include <QFont>
#include <QTextBlock>
#include <QTextDocument>
#include <memory>

#include "RichDocument.h"
#include "RichFormats.h"

namespace {

// doc and sheet are declared before rd, so both exist when rd is constructed with their addresses;
// each test starts from an empty document and a fresh standard sheet.
class RichDocumentTest : public ::testing::Test {
 protected:
  QTextDocument doc;
  StyleSheet sheet = StyleSheet::Standard();
  RichDocument rd{&doc, &sheet};

  // Texts reads only the document's own paragraphs, in order; text written into table cells does
  // not appear, as the table tests show.
  std::vector<QString> Texts() const {
    std::vector<QString> texts;
    for (const RichParagraph& p : rd.Paragraphs()) texts.push_back(p.text);
    return texts;
  }
};

TEST_F(RichDocumentTest, StandardSheetHasTheProgramsStyleNames) {
  const std::vector<QString> text = {"Normal text", "Heading", "Subheading",
                                     "Keywords",    "Jump 1",  "Jump 2"};
  ASSERT_EQ(sheet.textStyles.size(), text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    EXPECT_EQ(sheet.textStyles[i].name, text[i]);
    EXPECT_EQ(sheet.textStyles[i].fontFamily, "Arial");
    EXPECT_EQ(sheet.textStyles[i].pointSize, 10);
    // Only the last two text styles, "Jump 1" and "Jump 2" at indices 4 and 5, are hyperlinks.
    EXPECT_EQ(sheet.textStyles[i].hyperlink, i >= 4);
  }
  ASSERT_EQ(sheet.paraStyles.size(), 2u);
  EXPECT_EQ(sheet.paraStyles[0].name, "Paragraph Style");
  EXPECT_EQ(sheet.paraStyles[1].name, "Centered");
  EXPECT_EQ(sheet.paraStyles[1].alignment, Qt::AlignHCenter);
  EXPECT_EQ(sheet.FindText("Keywords"), 3);
  EXPECT_EQ(sheet.FindPara("Centered"), 1);
  EXPECT_EQ(sheet.FindText("nothing"), -1);
  // With six text styles, 6 is one past the end; an index past either list throws rather than
  // returning -1 as the Find methods do.
  EXPECT_THROW(sheet.Text(6), std::out_of_range);
  EXPECT_THROW(sheet.Para(-1), std::out_of_range);
}

// An empty QTextDocument already holds one block, and the first AddNL fills it instead of adding
// another, so the count is 1, not 2.
TEST_F(RichDocumentTest, FirstAddNLWritesTheFirstParagraph) {
  rd.AddNL("Заголовок", 1, 1);
  ASSERT_EQ(doc.blockCount(), 1);
  const auto paragraphs = rd.Paragraphs();
  ASSERT_EQ(paragraphs.size(), 1u);
  EXPECT_EQ(paragraphs[0].text, "Заголовок");
  EXPECT_EQ(paragraphs[0].textStyle, 1);
  EXPECT_EQ(paragraphs[0].paraStyle, 1);
}

// Add, which has no paragraph style argument, puts a paragraph in style 0 around its text when
// there is none yet.
TEST_F(RichDocumentTest, AddStartsAParagraphInStyleZeroOnAnEmptyDocument) {
  rd.Add("text", 2);
  const auto paragraphs = rd.Paragraphs();
  ASSERT_EQ(paragraphs.size(), 1u);
  EXPECT_EQ(paragraphs[0].paraStyle, 0);
  EXPECT_EQ(paragraphs[0].textStyle, 2);
}

TEST_F(RichDocumentTest, NothingWrittenReadsAsNoParagraphs) {
  EXPECT_TRUE(rd.Paragraphs().empty());
  EXPECT_TRUE(rd.Tables().empty());
  EXPECT_EQ(rd.PlainText(), "");
}

// The way the main window's panel is written: label and value appended to the current
// paragraph, then an empty run starts the next paragraph.
TEST_F(RichDocumentTest, LabelValueLinesMergeIntoParagraphs) {
  struct Line {
    const char* label;
    const char* value;
    int valueStyle;
  };
  const Line lines[] = {{"Славянская дата: ", "20 Бейлетъ(3) 7508", 4},
                        {"Лето в круге: ", "4", 1},
                        {"Покровитель дня: ", "Индра", 4}};
  for (const Line& line : lines) {
    rd.Add(line.label, 1);
    rd.Add(line.value, line.valueStyle);
    // The empty AddNL closes the line, so three lines give four paragraphs, the last one empty and
    // in style 3.
    rd.AddNL("", 3, 0);
  }
  rd.Format();
  const auto paragraphs = rd.Paragraphs();
  ASSERT_EQ(paragraphs.size(), 4u);
  // Each paragraph reads back in the label's text style 1, even where its value run is in style 4.
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(paragraphs[i].text, QString(lines[i].label) + lines[i].value);
    EXPECT_EQ(paragraphs[i].textStyle, 1);
    EXPECT_EQ(paragraphs[i].paraStyle, 0);
  }
  // Runs of different styles stay apart; a value in the label's style joins the label's run.
  ASSERT_EQ(paragraphs[0].runs.size(), 2u);
  EXPECT_EQ(paragraphs[0].runs[1].text, "20 Бейлетъ(3) 7508");
  EXPECT_EQ(paragraphs[0].runs[1].textStyle, 4);
  // Links are numbered from 0 in document order: the first line's value is jump 0, the third
  // line's is jump 1, and a run that is no link carries -1.
  EXPECT_EQ(paragraphs[0].runs[1].jumpId, 0);
  ASSERT_EQ(paragraphs[1].runs.size(), 1u);
  EXPECT_EQ(paragraphs[1].runs[0].jumpId, -1);
  ASSERT_EQ(paragraphs[2].runs.size(), 2u);
  EXPECT_EQ(paragraphs[2].runs[1].jumpId, 1);
  // The last paragraph is the empty one begun in style 3.
  EXPECT_EQ(paragraphs[3].text, "");
  EXPECT_EQ(paragraphs[3].textStyle, 3);
}

// Three AddNL calls on an empty document give exactly three paragraphs, since the first fills the
// block the document starts with.
TEST_F(RichDocumentTest, EmptyParagraphsAreKept) {
  rd.AddNL("", 0, 0);
  rd.AddNL("", 0, 0);
  rd.AddNL("Триады.", 0, 0);
  EXPECT_EQ(Texts(), (std::vector<QString>{"", "", "Триады."}));
}

// Sheet changes made before writing show up on the formats, which also carry the style numbers as
// properties for read-back.
TEST_F(RichDocumentTest, StyleNumbersAndLooksAreOnTheFormats) {
  sheet.Text(1).color = QColor(0, 68, 147);
  sheet.Text(1).pointSize = 12;
  sheet.Para(0).spaceBefore = 3;
  sheet.Para(0).spaceAfter = 3;
  rd.AddNL("Heading", 1, 0);
  rd.AddNL("Centred", 3, 1);

  const QTextBlock first = doc.begin();
  const QTextCharFormat heading = first.begin().fragment().charFormat();
  EXPECT_EQ(heading.intProperty(RichProperty::TextStyleNo), 1);
  EXPECT_EQ(heading.fontWeight(), QFont::Bold);
  EXPECT_EQ(heading.fontPointSize(), 12);
  EXPECT_EQ(heading.foreground().color(), QColor(0, 68, 147));
  EXPECT_EQ(heading.fontFamilies().toStringList(), QStringList{"Arial"});
  EXPECT_EQ(first.blockFormat().intProperty(RichProperty::ParaStyleNo), 0);
  EXPECT_EQ(first.blockFormat().topMargin(), 3);
  EXPECT_EQ(first.blockFormat().bottomMargin(), 3);

  const QTextBlock second = first.next();
  const QTextCharFormat keywords = second.begin().fragment().charFormat();
  EXPECT_EQ(keywords.intProperty(RichProperty::TextStyleNo), 3);
  EXPECT_TRUE(keywords.fontItalic());
  EXPECT_EQ(second.blockFormat().intProperty(RichProperty::ParaStyleNo), 1);
  EXPECT_EQ(second.blockFormat().alignment(), Qt::AlignHCenter);
}

// 6 is past the six text styles, 2 past the two paragraph styles, and -1 below both; each call
// throws before touching the document, so "kept" stays the only paragraph.
TEST_F(RichDocumentTest, UnknownStyleNumbersThrowAndWriteNothing) {
  rd.AddNL("kept", 0, 0);
  EXPECT_THROW(rd.AddNL("x", 6, 0), std::out_of_range);
  EXPECT_THROW(rd.AddNL("x", 0, 2), std::out_of_range);
  EXPECT_THROW(rd.Add("x", -1), std::out_of_range);
  EXPECT_EQ(Texts(), std::vector<QString>{"kept"});
}

// Clear also invalidates table handles taken earlier: the old table reports invalid and Cell on it
// throws logic_error.
TEST_F(RichDocumentTest, ClearEmptiesEverythingAndRestartsTheNumbering) {
  rd.AddNL("old", 4, 0);
  RichTable table = rd.AddTable(2, 2);
  table.Cell(0, 0).Add("cell", 5);
  rd.AddNL("after", 0, 0);
  rd.Format();

  rd.Clear();
  EXPECT_TRUE(rd.Paragraphs().empty());
  EXPECT_TRUE(rd.Tables().empty());
  EXPECT_TRUE(rd.Jumps().empty());
  EXPECT_FALSE(table.IsValid());
  EXPECT_THROW(table.Cell(0, 0), std::logic_error);

  // After Clear the first AddNL again fills the single starting block, and link numbering starts
  // over at 0.
  rd.AddNL("new", 4, 1);
  EXPECT_EQ(doc.blockCount(), 1);
  const auto jumps = rd.Jumps();
  ASSERT_EQ(jumps.size(), 1u);
  EXPECT_EQ(jumps[0].id, 0);
  EXPECT_EQ(jumps[0].text, "new");
}

TEST_F(RichDocumentTest, HyperlinksAreNumberedInDocumentOrder) {
  rd.AddNL("a", 4, 0);
  // A second Add in the same link style does not merge with the first: each link keeps its own id.
  rd.Add("b", 4);  // adjacent link of the same style: still a link of its own
  rd.Add(" plain ", 0);
  rd.AddNL("c", 5, 0);
  rd.Format();
  const auto jumps = rd.Jumps();
  ASSERT_EQ(jumps.size(), 3u);
  const char* texts[] = {"a", "b", "c"};
  const int styles[] = {4, 4, 5};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(jumps[i].id, i);
    EXPECT_EQ(jumps[i].text, texts[i]);
    EXPECT_EQ(jumps[i].textStyle, styles[i]);
  }
  // The id lives on the format and in the anchor's href.
  const QTextCharFormat second = [&] {
    // "a" and "b" sit in separate fragments because their formats differ in link id, so the second
    // fragment is "b", jump 1.
    auto it = doc.begin().begin();
    ++it;
    return it.fragment().charFormat();
  }();
  EXPECT_TRUE(second.isAnchor());
  EXPECT_EQ(second.anchorHref(), JumpHref(1));
  EXPECT_EQ(JumpIdFromHref(second.anchorHref()), 1);
  // Hrefs not made by JumpHref, such as an outside address or "jump:" without a number, give -1.
  EXPECT_EQ(JumpIdFromHref("http://example.org"), -1);
  EXPECT_EQ(JumpIdFromHref("jump:x"), -1);
}

// Links are numbered as written, and Format renumbers them by position: cells come before the
// paragraph after the table, and cell (0,0) before cell (0,1).
TEST_F(RichDocumentTest, FormatRenumbersLinksWrittenOutOfOrder) {
  RichTable table = rd.AddTable(1, 2);
  rd.AddNL("after the table", 4, 0);  // written first, but comes after the cells
  table.Cell(0, 1).AddNL("second cell", 4, 0);
  table.Cell(0, 0).AddNL("first cell", 5, 0);
  rd.Format();
  const auto jumps = rd.Jumps();
  ASSERT_EQ(jumps.size(), 3u);
  EXPECT_EQ(jumps[0].text, "first cell");
  EXPECT_EQ(jumps[1].text, "second cell");
  EXPECT_EQ(jumps[2].text, "after the table");
  for (int i = 0; i < 3; ++i) EXPECT_EQ(jumps[i].id, i);
  // And the next link written continues after the last one.
  rd.AddNL("next", 4, 0);
  EXPECT_EQ(rd.Jumps().back().id, 3);
}

// A picture becomes a paragraph of its own, counted in pictures; the image is kept as a document
// resource under the name on its image format, drawn 40 pixels wide like the image.
TEST_F(RichDocumentTest, PicturesAreParagraphsWithTheImageInside) {
  QImage image(40, 20, QImage::Format_RGB32);
  image.fill(Qt::red);
  rd.AddNL("before", 0, 0);
  rd.AddPicture(image, 1);
  rd.AddNL("after", 0, 0);
  const auto paragraphs = rd.Paragraphs();
  ASSERT_EQ(paragraphs.size(), 3u);
  EXPECT_EQ(paragraphs[1].pictures, 1);
  EXPECT_EQ(paragraphs[1].paraStyle, 1);
  const QTextCharFormat format = doc.findBlockByNumber(1).begin().fragment().charFormat();
  ASSERT_TRUE(format.isImageFormat());
  const QVariant stored = doc.resource(QTextDocument::ImageResource, QUrl(format.toImageFormat().name()));
  ASSERT_TRUE(stored.canConvert<QImage>());
  EXPECT_EQ(stored.value<QImage>().size(), QSize(40, 20));
  EXPECT_EQ(format.toImageFormat().width(), 40);
}

// ApplyStyleSheet restyles text already written: style 5 stops being a link, so "link" loses its
// jump and "other" is renumbered from 1 to 0.
TEST_F(RichDocumentTest, ApplyStyleSheetChangesLooksAndLinks) {
  rd.AddNL("head", 1, 0);
  rd.Add("link", 5);
  rd.AddNL("other", 4, 1);
  rd.Format();
  ASSERT_EQ(rd.Jumps().size(), 2u);

  sheet.Text(1).color = Qt::red;
  sheet.Text(5).hyperlink = false;
  sheet.Para(1).alignment = Qt::AlignRight;
  rd.ApplyStyleSheet();

  const QTextBlock first = doc.begin();
  EXPECT_EQ(first.begin().fragment().charFormat().foreground().color(), QColor(Qt::red));
  const auto jumps = rd.Jumps();
  ASSERT_EQ(jumps.size(), 1u);
  EXPECT_EQ(jumps[0].text, "other");
  EXPECT_EQ(jumps[0].id, 0);
  EXPECT_EQ(first.next().blockFormat().alignment(), Qt::AlignRight);
  // "link" was added to the heading's paragraph, so the plain text joins them as "headlink".
  EXPECT_EQ(rd.PlainText(), "headlink\nother");
}

// Once its QTextDocument is deleted, the writer throws logic_error on both writing and reading
// instead of using the stale pointer.
TEST_F(RichDocumentTest, AWriterOutlivingItsDocumentThrowsInsteadOfCrashing) {
  auto owned = std::make_unique<QTextDocument>();
  RichDocument writer(owned.get(), &sheet);
  writer.AddNL("x", 0, 0);
  owned.reset();
  EXPECT_THROW(writer.AddNL("y", 0, 0), std::logic_error);
  EXPECT_THROW(writer.Paragraphs(), std::logic_error);
}

// Qt lays an empty paragraph next to a table out of sight unless told otherwise; an empty line
// the writer asked for must keep its height on both sides of a table.
TEST_F(RichDocumentTest, EmptyLinesAroundTablesKeepTheirHeight) {
  rd.AddNL("title", 0, 0);
  rd.AddNL("", 0, 0);
  RichTable table = rd.AddTable(1, 1);
  rd.AddNL("", 0, 0);
  rd.AddNL("Триады.", 0, 0);
  EXPECT_EQ(Texts(), (std::vector<QString>{"title", "", "", "Триады."}));

  // A single "title" line gives the height of one line for comparing the gaps.
  auto* layout = doc.documentLayout();
  const qreal lineHeight = layout->blockBoundingRect(doc.begin()).height();
  const QRectF tableRect = layout->frameBoundingRect(table.Table());
  const QRectF title = layout->blockBoundingRect(doc.begin());
  const QRectF triads = layout->blockBoundingRect(doc.lastBlock());
  // Qt lets the first block after a table overlap the table's bottom edge by a few pixels, so
  // the gap is a little less than a line; without the empty line it would be below zero.
  EXPECT_GE(tableRect.top() - title.bottom(), lineHeight * 0.7);
  // 0.7 of a line allows for the overlap described above while still failing if the empty line
  // collapsed.
  EXPECT_GE(triads.top() - tableRect.bottom(), lineHeight * 0.7);
}

}  // namespace
