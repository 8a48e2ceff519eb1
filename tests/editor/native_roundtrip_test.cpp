// Whatever the program saves in its native format opens again as the same document: documents
// generated from a seed with merged cells, nested tables, lists, frames, pictures and formats
// with every kind of property, and the documents that once could not be reopened.
#include <gtest/gtest.h>

#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>
#include <random>

#include "DocumentFormats.h"
#include "NativeLimits.h"
#include "SafeDocument.h"

namespace {

// Builds a random document from a seed, reaching every kind of content and property the native
// format keeps.
class DocumentGenerator {
 public:
  explicit DocumentGenerator(unsigned seed) : random_(seed) {}

  void Fill(QTextDocument* document) {
    document->setDefaultFont(QFont(Pick({"DejaVu Sans", "Liberation Serif"}), Int(8, 16)));
    document->setIndentWidth(Int(10, 60));
    // frameFormat() hands back a copy, so the background reaches the document only when the
    // changed copy is set back two lines down.
    QTextFrameFormat root = document->rootFrame()->frameFormat();
    root.setBackground(Colour());
    document->rootFrame()->setFrameFormat(root);
    // One edit block: the layout runs once at the end instead of after every piece.
    QTextCursor cursor(document);
    cursor.beginEditBlock();
    // Content starts at depth 0, so the top level may hold lists, tables and frames. Deeper levels
    // count up from here.
    Content(cursor, 0);
    cursor.endEditBlock();
  }

 private:
  // Both ends are included: Int(1, 4) yields 1, 2, 3 or 4. Each call builds a fresh distribution,
  // and all of the state lives in random_. So a given seed always yields the same sequence and the
  // same document.
  int Int(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
  // uniform_real_distribution draws from [low, high), so the high end itself never comes out.
  double Real(double low, double high) {
    return std::uniform_real_distribution<double>(low, high)(random_);
  }
  // Chance(30) is true for draws 1..30 of 1..100, which is 30 outcomes in 100.
  bool Chance(int percent) { return Int(1, 100) <= percent; }
  QString Pick(std::initializer_list<const char*> words) {
    // The index is drawn from 0..size-1, so every caller passes at least one word.
    return QString::fromUtf8(*(words.begin() + Int(0, int(words.size()) - 1)));
  }
  // QColor's alpha defaults to 255, so every colour made here is opaque.
  QColor Colour() { return QColor(Int(0, 255), Int(0, 255), Int(0, 255)); }
  QString Words() {
    QString text;
    // Each piece is followed by a space, so the text always ends with one. The pieces include a
    // tab, a dash and Cyrillic words, so non-ASCII text and tabs reach the saved file.
    for (int i = Int(1, 4); i > 0; --i)
      text += Pick({"Коло", "Чертог", "лето", "Сороковник", "день", "\t", "7535", "—"}) + u' ';
    return text;
  }

  QTextCharFormat Run() {
    // Each property has its own chance, so a run may carry any mix of them, or none at all when
    // every chance fails.
    QTextCharFormat f;
    // The weight is drawn as text and converted, giving 400 or 700.
    if (Chance(50)) f.setFontWeight(Pick({"400", "700"}).toInt());
    if (Chance(30)) f.setFontItalic(true);
    if (Chance(30)) f.setUnderlineStyle(QTextCharFormat::UnderlineStyle(Int(0, 6)));
    if (Chance(40)) f.setFontPointSize(Real(6, 40));
    if (Chance(40)) f.setForeground(Colour());
    // Brush styles 1..14 run from Qt::SolidPattern through the hatch patterns. They skip 0
    // (Qt::NoBrush) and the gradient styles after 14.
    if (Chance(20)) f.setBackground(QBrush(Colour(), Qt::BrushStyle(Int(1, 14))));
    if (Chance(20)) f.setFontLetterSpacing(Real(50, 200));
    if (Chance(20)) f.setVerticalAlignment(QTextCharFormat::VerticalAlignment(Int(0, 6)));
    if (Chance(15)) f.setFontFamilies({Pick({"DejaVu Sans", "Liberation Mono"})});
    if (Chance(15)) f.setTextOutline(QPen(Colour(), Real(0, 3)));
    if (Chance(10)) f.setFontStrikeOut(true);
    if (Chance(10)) f.setToolTip(Words());
    if (Chance(15)) {
      f.setAnchor(true);
      f.setAnchorHref(Pick({"https://example.org/", "mailto:a@b.c", "jump:4"}));
    }
    return f;
  }

  QTextBlockFormat Block() {
    QTextBlockFormat f;
    // 1 << Int(0, 3) gives 1, 2, 4 or 8, which are Qt::AlignLeft, AlignRight, AlignHCenter and
    // AlignJustify.
    if (Chance(50)) f.setAlignment(Qt::Alignment(1 << Int(0, 3)));
    if (Chance(40)) f.setTopMargin(Real(0, 30));
    if (Chance(40)) f.setLeftMargin(Real(0, 60));
    // The lower bound is negative, so hanging first lines are produced too.
    if (Chance(30)) f.setTextIndent(Real(-20, 40));
    if (Chance(20)) f.setIndent(Int(0, 4));
    // With ProportionalHeight the value is a percentage of the normal line height, here 80 % to
    // 200 %.
    if (Chance(20)) f.setLineHeight(Real(80, 200), QTextBlockFormat::ProportionalHeight);
    if (Chance(20)) f.setBackground(Colour());
    // One tab stop of a random type: TabType 0..3 covers LeftTab, RightTab, CenterTab and
    // DelimiterTab.
    if (Chance(15)) f.setTabPositions({QTextOption::Tab(Real(10, 300), QTextOption::TabType(Int(0, 3)))});
    if (Chance(10)) f.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    if (Chance(10)) f.setNonBreakableLines(true);
    return f;
  }

  void Paragraph(QTextCursor& cursor) {
    // One to three runs go into the current block, each with its own character format, so formats
    // change inside a paragraph.
    for (int i = Int(1, 3); i > 0; --i) cursor.insertText(Words(), Run());
    if (Chance(20)) Picture(cursor);
  }

  void Picture(QTextCursor& cursor) {
    // The image is at most 8 x 8 pixels and filled with one colour, so the saved resources stay
    // small.
    QImage image(Int(1, 8), Int(1, 8), QImage::Format_ARGB32);
    image.fill(Colour());
    // The post-increment numbers the pictures picture-0.png, picture-1.png and so on. Every
    // resource therefore has its own name, and a later picture never replaces an earlier one.
    const QString name = QStringLiteral("picture-%1.png").arg(pictures_++);
    // The resource is registered before the image format refers to it by name.
    cursor.document()->addResource(QTextDocument::ImageResource, QUrl(name), image);
    QTextImageFormat f;
    f.setName(name);
    // Width and height are each set or left out on their own, so some pictures keep their natural
    // size in one or both directions.
    if (Chance(50)) f.setWidth(Real(4, 200));
    if (Chance(50)) f.setHeight(Real(4, 200));
    cursor.insertImage(f);
  }

  void List(QTextCursor& cursor) {
    QTextListFormat f;
    // List styles are the negative values -1..-8, ListDisc through ListUpperRoman, so the minus
    // sign reaches all eight.
    f.setStyle(QTextListFormat::Style(-Int(1, 8)));
    f.setIndent(Int(1, 3));
    if (Chance(40)) f.setNumberSuffix(Pick({")", ".", ":"}));
    // createList turns the current block into the first item.
    cursor.createList(f);
    for (int i = Int(1, 3); i > 0; --i) {
      Paragraph(cursor);
      // Passing the current block format keeps the new block in the same list. The i > 1 test
      // leaves no empty item at the end: with i = 3 you get item, block, item, block, item, which
      // is three items.
      if (i > 1) cursor.insertBlock(cursor.blockFormat());
    }
  }

  // The column count is needed to build exactly one width constraint per column.
  QTextTableFormat TableLook(int columns) {
    QTextTableFormat f;
    f.setBorder(Real(0, 4));
    // BorderStyle 0..10 spans every value from BorderStyle_None to BorderStyle_Outset.
    f.setBorderStyle(QTextFrameFormat::BorderStyle(Int(0, 10)));
    f.setBorderBrush(Colour());
    f.setCellSpacing(Real(0, 6));
    f.setCellPadding(Real(0, 8));
    if (Chance(30)) f.setBorderCollapse(true);
    if (Chance(30)) f.setAlignment(Qt::AlignHCenter);
    if (Chance(30)) f.setHeaderRowCount(1);
    // The width takes whatever Real(20, 100) returns as a percentage of the available width.
    if (Chance(30)) f.setWidth(QTextLength(QTextLength::PercentageLength, Real(20, 100)));
    if (Chance(40)) {
      QList<QTextLength> widths;
      for (int c = 0; c < columns; ++c)
        widths << QTextLength(QTextLength::Type(Int(0, 2)), Real(1, 50));
      // Each column independently gets a variable, fixed or percentage length (QTextLength::Type
      // 0..2).
      f.setColumnWidthConstraints(widths);
    }
    if (Chance(30)) f.setBackground(Colour());
    return f;
  }

  void CellLook(QTextTableCell cell) {
    // QTextTableCell is a handle. The cell's current format is read, changed and written back, so
    // existing properties survive.
    QTextTableCellFormat f = cell.format().toTableCellFormat();
    if (Chance(40)) f.setBackground(Colour());
    if (Chance(30)) f.setPadding(Real(0, 10));
    if (Chance(30)) f.setTopBorder(Real(0, 3));
    if (Chance(30)) f.setLeftBorderStyle(QTextFrameFormat::BorderStyle(Int(0, 10)));
    if (Chance(30)) f.setBottomBorderBrush(Colour());
    if (Chance(30)) f.setVerticalAlignment(QTextCharFormat::AlignMiddle);
    cell.setFormat(f);
  }

  void Table(QTextCursor& cursor, int depth) {
    // Draw ranges: 1..5 rows and 1..5 columns. Tables range from a single cell to 5 x 5.
    const int rows = Int(1, 5), columns = Int(1, 5);
    QTextTable* table = cursor.insertTable(rows, columns, TableLook(columns));
    for (int merges = Int(0, 3); merges > 0; --merges) {
      const int r = Int(0, rows - 1), c = Int(0, columns - 1);
      // Spans never pass the table's last row or column. With rows = 5 and r = 3 the row span is 1
      // or 2.
      table->mergeCells(r, c, Int(1, rows - r), Int(1, columns - c));
    }
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < columns; ++c) {
        const QTextTableCell cell = table->cellAt(r, c);
        // After merging, cellAt on a covered position returns the spanning cell, whose row and
        // column are its top-left corner. Skipping those positions formats and fills each merged
        // cell once.
        if (cell.row() != r || cell.column() != c) continue;
        CellLook(cell);
        QTextCursor inside = table->cellAt(r, c).firstCursorPosition();
        // Only 70 % of cells get content, so empty cells are saved too. Passing depth + 1 bounds
        // the nesting.
        if (Chance(70)) Content(inside, depth + 1);
      }
    // lastPosition() + 1 is the first position after the table. Without this step, the following
    // parts would land in the last cell.
    cursor.setPosition(table->lastPosition() + 1);
  }

  void Frame(QTextCursor& cursor, int depth) {
    QTextFrameFormat f;
    f.setBorder(Real(0, 4));
    f.setPadding(Real(0, 10));
    f.setMargin(Real(0, 10));
    if (Chance(50)) f.setWidth(QTextLength(QTextLength::FixedLength, Real(50, 400)));
    // Position 0..2 is InFlow, FloatLeft or FloatRight.
    if (Chance(30)) f.setPosition(QTextFrameFormat::Position(Int(0, 2)));
    if (Chance(30)) f.setBackground(Colour());
    QTextFrame* frame = cursor.insertFrame(f);
    QTextCursor inside = frame->firstCursorPosition();
    // Unlike table cells, a frame always gets content.
    Content(inside, depth + 1);
    // lastPosition() + 1 moves the cursor past the frame, as Table does for tables.
    cursor.setPosition(frame->lastPosition() + 1);
  }

  void Content(QTextCursor& cursor, int depth) {
    for (int parts = Int(1, 4); parts > 0; --parts) {
      // Each part sets its own block format on the current block before it writes anything.
      cursor.setBlockFormat(Block());
      // From depth 3 on, only kinds 0 and 1 (paragraphs) are drawn. This bounds the nesting of
      // tables and frames. Above that depth, paragraphs get two of the five choices.
      const int kind = depth < 3 ? Int(0, 4) : Int(0, 1);
      switch (kind) {
        case 0: case 1: Paragraph(cursor); break;
        case 2: List(cursor); break;
        case 3: Table(cursor, depth); break;
        case 4: Frame(cursor, depth); break;
      }
      // Tables and frames already leave the cursor in a block after them, so only paragraphs and
      // lists open a new block. The last part opens none, so no empty block trails. The new
      // block's formats are defaults, so the next part's character formats do not inherit from
      // this one.
      if (parts > 1 && kind < 3) cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
    }
  }

  // The only source of randomness: the whole document follows from the seed.
  std::mt19937 random_;
  int pictures_ = 0;
};

// Fixed page settings, all different from the defaults: A5 landscape, uneven margins with a
// fractional one, and a tinted paper colour. Losing any of them changes the saved bytes.
DocumentProperties SomeProperties() {
  DocumentProperties p;
  p.page.pageSize = QPageSize(QPageSize::A5);
  p.page.orientation = QPageLayout::Landscape;
  p.page.margins = QMarginsF(12, 14.5, 16, 18);
  p.paperColor = QColor(250, 245, 230);
  return p;
}

// Saves, opens and saves again: the two files are the same bytes, and the document opened is the
// one saved (text, formats, column widths: its HTML is the same).
void ExpectReadsBackEqual(const QTextDocument& original, const std::string& what) {
  const QByteArray saved = WriteNative(&original, SomeProperties());
  SafeTextDocument reopened;
  DocumentProperties properties;
  try {
    // ReadNative reports failure by throwing DocumentError. The failure is recorded with its
    // message, and this case stops before comparing a document that was only partly read.
    ReadNative(saved, &reopened, &properties);
  } catch (const DocumentError& error) {
    ADD_FAILURE() << what << ": refused: " << error.what();
    return;
  }
  // The same bytes from the reopened document show that reading neither loses nor adds anything
  // the writer keeps.
  EXPECT_EQ(WriteNative(&reopened, properties), saved) << what;
  EXPECT_EQ(reopened.toPlainText(), original.toPlainText()) << what;
  // properties was filled by ReadNative, so it is compared with a fresh SomeProperties().
  EXPECT_EQ(properties.page, SomeProperties().page) << what;
  // Comparing std::string rather than QString makes gtest print the differing HTML readably.
  EXPECT_EQ(reopened.toHtml().toStdString(), original.toHtml().toStdString()) << what;
}

}  // namespace

TEST(NativeRoundTripTest, GeneratedDocumentsReadBackEqual) {
  // The seeds are fixed. A failure names its seed, so DocumentGenerator(seed) rebuilds the exact
  // document that failed.
  for (unsigned seed = 1; seed <= 60; ++seed) {
    SafeTextDocument document;
    DocumentGenerator(seed).Fill(&document);
    ExpectReadsBackEqual(document, "seed " + std::to_string(seed));
  }
}

TEST(NativeRoundTripTest, MergedAndPastedTablesReadBackEqual) {
  SafeTextDocument allMerged;
  QTextTable* table = QTextCursor(&allMerged).insertTable(20, 20);
  // The whole 20 x 20 table becomes one cell spanning every row and column.
  table->mergeCells(0, 0, 20, 20);
  table->cellAt(0, 0).firstCursorPosition().insertText(QStringLiteral("одна на всех"));
  ExpectReadsBackEqual(allMerged, "20 x 20, all merged");

  SafeTextDocument stripes;
  table = QTextCursor(&stripes).insertTable(6, 6);
  // Merges at r = 0, 2, 4 join each pair of rows across all 6 columns, which leaves three cells.
  for (int r = 0; r < 6; r += 2) table->mergeCells(r, 0, 2, 6);
  ExpectReadsBackEqual(stripes, "rows merged in pairs");

  SafeTextDocument wide;
  // The column count here comes from pasted HTML colspans, not from insertTable.
  QTextCursor(&wide).insertHtml(QStringLiteral(
      "<table border=1><tr><td colspan=611>шапка</td></tr><tr><td>а</td><td colspan=610>б</td></tr>"
      "</table>"));
  ExpectReadsBackEqual(wide, "pasted colspan=611");

  // Qt keeps two pasted pictures of one address as two runs of one format; read back they are one.
  SafeTextDocument pictures;
  const QString dot = QStringLiteral(
      "<img src=\"data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8"
      "z8DwHwAFBQIAX8jx0gAAAABJRU5ErkJggg==\">");
  // Both pictures sit in one paragraph, one right after the other.
  QTextCursor(&pictures).insertHtml(QStringLiteral("<p>") + dot + dot + QStringLiteral("</p>"));
  ExpectReadsBackEqual(pictures, "two pasted pictures of one address");

  SafeTextDocument fragment;
  // The immediately called lambda builds a cursor that selects the whole document, inside the
  // argument list.
  const QByteArray copied = WriteNativeFragment(&wide, [&] {
    QTextCursor all(&wide);
    all.select(QTextCursor::Document);
    return all;
  }(), StyleSheet::Standard());
  SafeTextDocument destination;
  // ASSERT stops this test when the fragment is refused, so the text comparison never runs on an
  // empty fragment.
  ASSERT_TRUE(ReadNativeFragment(copied, &fragment, &destination));
  EXPECT_EQ(fragment.toPlainText(), wide.toPlainText());
}
