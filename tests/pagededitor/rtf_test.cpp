// RTF: what we write reads back with its text, looks, lists, tables, links, pictures and page;
// Cyrillic goes through \'xx and \uN; files written the way other programs write them are read;
// damaged and hostile files give a message or their readable part, never a crash or a hang.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextList>
#include <QTextTable>

#include "DocumentFormats.h"
#include "EditorFiles.h"
#include "PagedEditor.h"
#include "ReportSample.h"
#include "rtf_sample.h"
#include "RichFormats.h"
#include "RtfFormat.h"
#include "SafeDocument.h"

namespace {

// The first run whose text starts with `text`, anywhere in the document.
QTextCharFormat RunFormat(const QTextDocument* document, const QString& text) {
  // Fragments split wherever the character format changes, so the first fragment starting with
  // `text` gives the look of that run; the leading spaces in the callers' strings match how
  // BuildEveryFeature split its runs.
  for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
    for (auto it = block.begin(); !it.atEnd(); ++it)
      if (it.fragment().text().startsWith(text)) return it.fragment().charFormat();
  // A miss fails the test but returns an empty format, so the caller's checks still run and report
  // their own mismatch.
  ADD_FAILURE() << "no run " << text.toStdString();
  return {};
}

// Matches anywhere in the paragraph text and returns the first such paragraph; when none matches
// it records a failure and returns an invalid block.
QTextBlock BlockWith(const QTextDocument* document, const QString& text) {
  for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
    if (block.text().contains(text)) return block;
  ADD_FAILURE() << "no paragraph " << text.toStdString();
  return {};
}

// Looks only at direct children of the root frame, so a table nested in a cell is never returned;
// nullptr when the document has no table.
QTextTable* FirstTable(const QTextDocument* document) {
  for (QTextFrame* frame : document->rootFrame()->childFrames())
    if (auto* table = qobject_cast<QTextTable*>(frame)) return table;
  return nullptr;
}

// Reads RTF text into a fresh document.
void Read(const QByteArray& rtf, QTextDocument* document, DocumentProperties* properties = nullptr) {
  // Failures of the reader reach the caller as DocumentError, which the damaged-file test catches
  // around this call.
  ReadRtf(rtf, document, properties);
}

}  // namespace

TEST(RtfTest, EveryFeatureReadsBack) {
  QTemporaryDir dir;
  PagedEditor original;
  BuildEveryFeature(original);
  // The Cyrillic file name also puts a non-ASCII path through saving and loading.
  const QString path = dir.filePath(QStringLiteral("всё.rtf"));
  SaveFromEditor(&original, path, DocumentFormat::Rtf);
  const QByteArray bytes = ReadFileBytes(path);
  // The header declares code page 1251, and the next check requires every byte of the file to stay
  // below 0x80, so letters outside ASCII travel only as escapes.
  ASSERT_TRUE(bytes.startsWith("{\\rtf1\\ansi\\ansicpg1251"));
  for (const char byte : bytes) ASSERT_LT(uchar(byte), 0x80) << "RTF is 7-bit";

  PagedEditor loaded;
  // The format asked for is plain Unicode text, yet RTF comes back: loading goes by the file's
  // contents, not by the requested format.
  ASSERT_EQ(LoadIntoEditor(&loaded, path, DocumentFormat::TextUnicode), DocumentFormat::Rtf);
  QTextDocument* document = loaded.Document();

  // Text, text styles and paragraph styles, paragraph by paragraph.
  const auto before = original.Doc().Paragraphs();
  const auto after = loaded.Doc().Paragraphs();
  // Counts are checked first, so the indexed comparison below never reads past either list.
  ASSERT_EQ(after.size(), before.size());
  for (size_t i = 0; i < before.size(); ++i) {
    EXPECT_EQ(after[i].text, before[i].text) << i;
    EXPECT_EQ(after[i].textStyle, before[i].textStyle) << i;
    EXPECT_EQ(after[i].paraStyle, before[i].paraStyle) << i;
    EXPECT_EQ(after[i].pictures, before[i].pictures) << i;
  }

  // Character looks.
  EXPECT_EQ(RunFormat(document, QStringLiteral("жирный")).fontWeight(), QFont::Bold);
  EXPECT_TRUE(RunFormat(document, QStringLiteral(" курсив")).fontItalic());
  EXPECT_TRUE(RunFormat(document, QStringLiteral(" черта")).fontUnderline());
  EXPECT_TRUE(RunFormat(document, QStringLiteral(" зачёркнут")).fontStrikeOut());
  EXPECT_EQ(RunFormat(document, QStringLiteral("2")).verticalAlignment(),
            QTextCharFormat::AlignSuperScript);
  EXPECT_EQ(RunFormat(document, QStringLiteral("i")).verticalAlignment(),
            QTextCharFormat::AlignSubScript);
  const QTextCharFormat courier = RunFormat(document, QStringLiteral(" Courier"));
  EXPECT_EQ(courier.fontFamilies().toStringList().value(0), QStringLiteral("Courier New"));
  EXPECT_EQ(courier.fontPointSize(), 14);
  EXPECT_EQ(courier.foreground().color(), QColor(200, 0, 0));
  EXPECT_EQ(courier.background().color(), QColor(255, 255, 0));
  const QTextCharFormat link = RunFormat(document, QStringLiteral(" сайт"));
  EXPECT_TRUE(link.isAnchor());
  // The quotes in the link come back percent-encoded as %22, while the ampersand and the Cyrillic
  // path stay as written.
  EXPECT_EQ(link.anchorHref(), QStringLiteral("https://example.org/путь?a=1&b=%222%22"));

  // Paragraph looks, within a pixel of rounding to twips.
  const QTextBlockFormat shaded = BlockWith(document, QStringLiteral("жирный")).blockFormat();
  EXPECT_EQ(shaded.background().color(), QColor(250, 220, 220));
  EXPECT_EQ(shaded.alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
  // These lengths pass through twips, so each is allowed a pixel of rounding; the proportional
  // line height is a plain percentage and gets only half a unit.
  EXPECT_NEAR(shaded.leftMargin(), 24, 1);
  EXPECT_NEAR(shaded.rightMargin(), 12, 1);
  EXPECT_NEAR(shaded.textIndent(), 18, 1);
  EXPECT_NEAR(shaded.topMargin(), 6, 1);
  EXPECT_NEAR(shaded.bottomMargin(), 9, 1);
  EXPECT_EQ(shaded.lineHeightType(), QTextBlockFormat::ProportionalHeight);
  EXPECT_NEAR(shaded.lineHeight(), 150, 0.5);
  EXPECT_TRUE(shaded.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore);

  // Lists: two bullets in one list, then a numbered list of its own.
  const QTextList* bullets = BlockWith(document, QStringLiteral("пункт один")).textList();
  ASSERT_NE(bullets, nullptr);
  EXPECT_EQ(bullets->format().style(), QTextListFormat::ListDisc);
  EXPECT_EQ(BlockWith(document, QStringLiteral("пункт два")).textList(), bullets);
  const QTextList* numbered = BlockWith(document, QStringLiteral("первый номер")).textList();
  ASSERT_NE(numbered, nullptr);
  // The numbered list must be a different QTextList object, which the blank block format inserted
  // before createList in BuildEveryFeature provides.
  EXPECT_NE(numbered, bullets);
  EXPECT_EQ(numbered->format().style(), QTextListFormat::ListUpperRoman);

  // The table: structure, spans, texts, colours, widths; the table inside a cell.
  QTextTable* table = FirstTable(document);
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->rows(), 3);
  EXPECT_EQ(table->columns(), 3);
  EXPECT_EQ(table->cellAt(1, 0).columnSpan(), 2);
  EXPECT_EQ(table->cellAt(1, 2).rowSpan(), 2);
  // Tables lists one table here although a second sits inside cell (2, 1), so the inner table is
  // not counted on its own.
  const auto tables = loaded.Doc().Tables();
  ASSERT_EQ(tables.size(), 1u);
  EXPECT_EQ(tables[0].CellText(0, 0), QStringLiteral("А1"));
  // The cell's two paragraphs read as one text joined by a newline.
  EXPECT_EQ(tables[0].CellText(0, 1), QStringLiteral("первый\nвторой"));
  EXPECT_EQ(tables[0].CellText(1, 0), QStringLiteral("объединённая"));
  EXPECT_EQ(tables[0].CellText(1, 2), QStringLiteral("вниз"));
  EXPECT_EQ(tables[0].CellColor(0, 2), QColor(200, 230, 255));
  const auto widths = table->format().columnWidthConstraints();
  ASSERT_EQ(widths.size(), 3);
  EXPECT_EQ(widths[0].type(), QTextLength::PercentageLength);
  EXPECT_NEAR(widths[0].rawValue(), 50, 2);
  EXPECT_NEAR(widths[2].rawValue(), 20, 2);
  // The sample sets no cell borders or padding, yet the cell that reads back has a visible top
  // border and a left padding near 3, so the write and read together give cells these defaults.
  const QTextTableCellFormat cell = table->cellAt(0, 0).format().toTableCellFormat();
  EXPECT_GT(cell.topBorder(), 0);
  EXPECT_NE(cell.topBorderStyle(), QTextFrameFormat::BorderStyle_None);
  EXPECT_NEAR(cell.leftPadding(), 3, 1);
  const auto innerFrames = table->cellAt(2, 1).begin();
  bool nested = false;
  // Scans the frames inside cell (2, 1); nested becomes true only for a two-column table whose
  // cell (0, 1) holds the inner text.
  for (auto it = innerFrames; !it.atEnd(); ++it)
    if (auto* inner = qobject_cast<QTextTable*>(it.currentFrame())) {
      nested = inner->columns() == 2 &&
               RichTable(inner, &loaded.Styles()).CellText(0, 1) == QStringLiteral("вложенная");
    }
  EXPECT_TRUE(nested);

  // The picture, pixel for pixel; the page and the title.
  QImage picture;
  // Takes the last image fragment in the document; the sample has one, the picture added after the
  // table.
  for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
    for (auto it = block.begin(); !it.atEnd(); ++it)
      if (it.fragment().charFormat().isImageFormat())
        picture = DocumentImage(document, it.fragment().charFormat().toImageFormat().name());
  // The loaded image is brought to RGB32 before the exact comparison with SamplePicture, so its
  // stored pixel format alone cannot fail the check.
  EXPECT_EQ(picture.convertToFormat(QImage::Format_RGB32), SamplePicture());
  EXPECT_EQ(loaded.Page().orientation, QPageLayout::Landscape);
  EXPECT_EQ(loaded.Page().pageSize.id(), QPageSize::A5);
  EXPECT_NEAR(loaded.Page().margins.left(), 20, 0.05);
  EXPECT_NEAR(loaded.Page().margins.bottom(), 12.5, 0.05);
  EXPECT_EQ(document->metaInformation(QTextDocument::DocumentTitle), QStringLiteral("Всё сразу"));

  // Written again, the document gives the same file: nothing more was lost on the second pass.
  EXPECT_EQ(WriteRtf(document, PropertiesOf(loaded)), WriteRtf(document, PropertiesOf(loaded)));
  PagedEditor again;
  SaveFromEditor(&loaded, path, DocumentFormat::Rtf);
  LoadIntoEditor(&again, path, DocumentFormat::Rtf);
  const QByteArray second = WriteRtf(again.Document(), PropertiesOf(again));
  const QByteArray first = WriteRtf(loaded.Document(), PropertiesOf(loaded));
  // The file written from the loaded document is read and written once more; equal bytes mean the
  // first round trip already lost all it will lose.
  EXPECT_EQ(second, first);
}

TEST(RtfTest, CyrillicGoesThroughCodePageAndUnicode) {
  SafeTextDocument document;
  document.setPlainText(QStringLiteral("Ёлка ѣ 😀"));
  const QByteArray rtf = WriteRtf(&document, DocumentProperties());
  // Windows-1251 letters as \'xx, the rest as \uN with a fallback.
  EXPECT_TRUE(rtf.contains("\\'a8\\'eb\\'ea\\'e0 \\u1123? \\u-10179?\\u-8704?")) << rtf.toStdString();

  struct Case {
    const char* name;
    QByteArray rtf;
    QString text;
  };
  const Case cases[] = {
      {"declared code page", "{\\rtf1\\ansi\\ansicpg1251 \\'cf\\'f0\\'e8\\'e2\\'e5\\'f2}",
       QStringLiteral("Привет")},
      {"font character set over the code page",
       "{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset204 Arial Cyr;}}"
       "\\f1\\'e4\\'e0 \\f0\\'e9}",
       QStringLiteral("да é")},
      {"Windows-1252", "{\\rtf1\\ansi\\ansicpg1252 caf\\'e9 \\'80}", QStringLiteral("café €")},
      {"unicode with one fallback", "{\\rtf1\\ansi \\u1046?\\u1080\\'3f}",
       QStringLiteral("Жи")},
      {"\\uc0 has no fallback", "{\\rtf1\\ansi\\uc0\\u1046\\u1080 x}", QStringLiteral("Жиx")},
      {"\\uc2 skips two", "{\\rtf1\\ansi\\uc2\\u1046\\'c6\\'c6x}", QStringLiteral("Жx")},
      {"fallback ends with its group", "{\\rtf1\\ansi{\\uc3\\u1046}x}", QStringLiteral("Жx")},
      {"surrogate pair", "{\\rtf1\\ansi \\u-10179?\\u-8704?}", QStringLiteral("😀")},
      {"raw 8-bit bytes", "{\\rtf1\\ansi\\ansicpg1251 \xc4\xe0}", QStringLiteral("Да")},
      {"optional hyphen, non-breaking space and hyphen", "{\\rtf1\\ansi a\\-b\\~c\\_d}",
       QStringLiteral("a\u00ADb c\u2011d")},  // plain text shows the no-break space as a space
  };
  for (const Case& c : cases) {
    SafeTextDocument read;
    Read(c.rtf, &read);
    EXPECT_EQ(read.toPlainText(), c.text) << c.name;
    // What we write of it reads back the same.
    SafeTextDocument again;
    // Writing what was read and reading it again must give the same plain text, so every decoding
    // case also checks the writer's encoding of those characters.
    Read(WriteRtf(&read, DocumentProperties()), &again);
    EXPECT_EQ(again.toPlainText(), c.text) << c.name;
  }
}

// Files as word processors write them (cut down to what matters, kept as they are otherwise).
TEST(RtfTest, FilesOfOtherProgramsAreRead) {
  // WordPad: old-style bullets, \viewkind, a Cyrillic font.
  const QByteArray wordpad =
      "{\\rtf1\\ansi\\ansicpg1251\\deff0\\nouicompat\\deflang1049{\\fonttbl{\\f0\\fnil\\fcharset204 "
      "Calibri;}{\\f1\\fnil\\fcharset2 Symbol;}}\r\n{\\*\\generator Riched20 10.0.19041}\\viewkind4"
      "\\uc1 \r\n\\pard\\sa200\\sl276\\slmult1\\b\\f0\\fs22\\'c7\\'e0\\'e3\\'ee\\'eb\\'ee\\'e2\\'ee"
      "\\'ea\\b0\\par\r\n\\pard{\\pntext\\f1\\'B7\\tab}{\\*\\pn\\pnlvlblt\\pnf1\\pnindent0{\\pntxtb"
      "\\'B7}}\\fi-360\\li720\\sa200\\sl276\\slmult1\\'ee\\'e4\\'e8\\'ed\\par\r\n{\\pntext\\f1\\'B7"
      "\\tab}\\'e4\\'e2\\'e0\\par\r\n\\pard\\sa200\\sl276\\slmult1\\par\r\n}\r\n";
  SafeTextDocument a;
  Read(wordpad, &a);
  // The closing empty \par gives the trailing newline; the \pntext bullet groups add no text of
  // their own.
  EXPECT_EQ(a.toPlainText(), QStringLiteral("Заголовок\nодин\nдва\n"));
  EXPECT_EQ(a.begin().begin().fragment().charFormat().fontWeight(), QFont::Bold);
  // The old-style bullet marks of the second and third paragraphs must turn into one shared list,
  // not two lists or plain text.
  const QTextList* list = a.begin().next().textList();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(a.begin().next().next().textList(), list);
  EXPECT_EQ(list->format().style(), QTextListFormat::ListDisc);

  // Word: style sheet, header and footer, a hyperlink field, a picture with a metafile twin,
  // a vertically merged table, \* destinations of every kind.
  const QByteArray png = [] {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    SamplePicture().save(&buffer, "png");
    return bytes.toHex();
  }();
  const QByteArray word =
      "{\\rtf1\\adeflang1025\\ansi\\ansicpg1251\\uc1\\adeff0\\deff0{\\fonttbl{\\f0\\froman\\fcharset204"
      "\\fprq2{\\*\\panose 02020603050405020304}Times New Roman;}}{\\colortbl;\\red0\\green0\\blue0;"
      "\\red5\\green99\\blue193;}{\\stylesheet{\\ql \\f0\\fs24 \\snext0 Normal;}{\\s1\\qc\\b\\fs32 "
      "\\sbasedon0 \\snext0 heading 1;}{\\*\\cs15 \\additive \\ul\\cf2 Hyperlink;}}{\\*\\latentstyles"
      "\\lsdstimax376{\\lsdlockedexcept \\lsdqformat1 Normal;}}{\\info{\\title \\'cf\\'eb\\'e0\\'ed}"
      "{\\author X}}\\paperw11906\\paperh16838\\margl1701\\margr850\\margt1134\\margb1134"
      "{\\header \\pard\\plain \\'c2\\'e5\\'f0\\'f5\\par}{\\footer \\pard\\plain \\chpgn\\par}"
      "\\pard\\plain \\s1\\qc\\b\\fs32 \\'cf\\'eb\\'e0\\'ed\\par\\pard\\plain \\ql\\fs24 "
      "{\\field{\\*\\fldinst {HYPERLINK \"https://example.org/\" \\\\o \"tip\"}}{\\fldrslt "
      "{\\cs15\\ul\\cf2 \\'f1\\'e0\\'e9\\'f2}}} {\\*\\bkmkstart a}x{\\*\\bkmkend a}\\par "
      "{\\*\\shppict{\\pict\\picscalex50\\picscaley50\\picwgoal1800\\pichgoal1200\\pngblip\n" +
      png +
      "}}{\\nonshppict{\\pict\\wmetafile8\\picw1\\pich1 0100}}\\par"
      "\\trowd\\trgaph108\\trleft0\\clvmgf\\clbrdrt\\brdrs\\brdrw10\\clbrdrl\\brdrs\\brdrw10\\cellx2000"
      "\\clbrdrt\\brdrs\\brdrw10\\cellx4000\\pard\\intbl A\\cell B\\cell\\row"
      "\\trowd\\trgaph108\\trleft0\\clvmrg\\cellx2000\\cellx4000\\pard\\intbl \\cell C\\cell\\row"
      "\\pard\\par}";
  SafeTextDocument b;
  DocumentProperties properties;
  Read(word, &b, &properties);
  // The title comes from the \info group, while the text of the header group must be left out of
  // the body.
  EXPECT_EQ(b.metaInformation(QTextDocument::DocumentTitle), QStringLiteral("План"));
  EXPECT_FALSE(b.toPlainText().contains(QStringLiteral("Верх"))) << "the header is skipped";
  // The hyperlink field contributes only its result text, and the bookmark groups around x add
  // nothing, so the second paragraph reads "сайт x".
  EXPECT_TRUE(b.toPlainText().startsWith(QStringLiteral("План\nсайт x\n")));
  const QTextBlock heading = b.begin();
  // The paragraph stores only a style number; its name and centring come from the parsed style
  // sheet in `properties`.
  const int headingStyle = heading.blockFormat().intProperty(RichProperty::ParaStyleNo);
  EXPECT_EQ(properties.styles.Para(headingStyle).name, QStringLiteral("heading 1"));
  EXPECT_EQ(properties.styles.Para(headingStyle).alignment, Qt::AlignHCenter);
  EXPECT_EQ(heading.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
  const QTextCharFormat site = RunFormat(&b, QStringLiteral("сайт"));
  EXPECT_EQ(site.anchorHref(), QStringLiteral("https://example.org/"));
  EXPECT_EQ(properties.styles.Text(site.intProperty(RichProperty::TextStyleNo)).name,
            QStringLiteral("Hyperlink"));
  // \cf2 indexes the colour table, whose entry 0 is the empty one before the first semicolon, so
  // index 2 is the second listed colour, 5, 99, 193.
  EXPECT_EQ(site.foreground().color(), QColor(5, 99, 193));
  const QTextImageFormat image = RunFormat(&b, QString(QChar::ObjectReplacementCharacter))
                                     .toImageFormat();
  EXPECT_EQ(DocumentImage(&b, image.name()).convertToFormat(QImage::Format_RGB32), SamplePicture());
  // \picwgoal is in twips, 1440 per inch, and \picscalex50 halves it: 0.5 × 1800 = 900 twips,
  // which at 96 dots per inch is 60 pixels.
  EXPECT_NEAR(image.width(), 0.5 * 1800 * LayoutDpi(&b) / 1440, 0.5);
  int pictures = 0;
  for (QTextBlock block = b.begin(); block.isValid(); block = block.next())
    for (auto it = block.begin(); !it.atEnd(); ++it)
      pictures += it.fragment().charFormat().isImageFormat();
  EXPECT_EQ(pictures, 1) << "the metafile twin is left out";
  QTextTable* table = FirstTable(&b);
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->rows(), 2);
  EXPECT_EQ(table->columns(), 2);
  // \clvmgf starts a vertical merge and \clvmrg in the next row continues it, so cell (0, 0) spans
  // both rows and the empty cell of row 1 is folded into it.
  EXPECT_EQ(table->cellAt(0, 0).rowSpan(), 2);
  EXPECT_EQ(RichTable(table, &properties.styles).CellText(1, 1), QStringLiteral("C"));
  // \paperw and \paperh are in twips; the size they give must be matched to the A4 id.
  ASSERT_TRUE(properties.page.pageSize.id() == QPageSize::A4);
  // \margl1701 is 1701 / 1440 × 25.4 ≈ 30.00 millimetres, so the page margins are held in
  // millimetres.
  EXPECT_NEAR(properties.page.margins.left(), 30, 0.05);

  // LibreOffice: a list table, a nested table, \ltrpar and \loch/\hich noise.
  const QByteArray libre =
      "{\\rtf1\\ansi\\deff4\\adeflang1025{\\fonttbl{\\f4\\fswiss\\fprq2\\fcharset204 Liberation Sans;}}"
      "{\\*\\listtable{\\list\\listtemplateid1{\\listlevel\\levelnfc0\\leveljc0\\levelstartat1"
      "{\\leveltext \\'02\\'00.;}{\\levelnumbers\\'01;}\\fi-360\\li720}\\listid1}}"
      "{\\*\\listoverridetable{\\listoverride\\listid1\\listoverridecount0\\ls1}}"
      "\\pard\\plain \\ltrpar\\ls1\\ilvl0{\\listtext\\pard\\plain 1.\\tab}{\\loch\\f4\\hich\\af4 "
      "\\'ee\\'e4\\'e8\\'ed}\\par\\pard\\plain \\ls1{\\listtext 2.\\tab}\\'e4\\'e2\\'e0\\par"
      "\\trowd\\trql\\trleft0\\cellx4000\\cellx8000\\pard\\intbl\\itap1 outer\\cell"
      "\\pard\\intbl\\itap2 in1\\nestcell in2\\nestcell{\\*\\nesttableprops\\trowd\\cellx1000"
      "\\cellx2000\\nestrow}{\\nonesttables\\par}\\pard\\intbl\\itap1 after\\cell\\row\\pard\\par}";
  SafeTextDocument c;
  Read(libre, &c);
  // \ls1 ties the paragraph to the list override and so to list 1 of the list table, whose
  // \levelnfc0 reads as decimal; the \listtext groups give the shown number and add no text.
  const QTextList* numbers = c.begin().textList();
  ASSERT_NE(numbers, nullptr);
  EXPECT_EQ(numbers->format().style(), QTextListFormat::ListDecimal);
  EXPECT_EQ(numbers->count(), 2);
  EXPECT_EQ(c.begin().text(), QStringLiteral("один"));
  QTextTable* outer = FirstTable(&c);
  ASSERT_NE(outer, nullptr);
  EXPECT_EQ(outer->rows(), 1);
  EXPECT_EQ(outer->columns(), 2);
  EXPECT_EQ(RichTable(outer, &properties.styles).CellText(0, 0), QStringLiteral("outer"));
  QTextTable* inner = nullptr;
  // The \itap2 cells closed by \nestcell and \nestrow build the inner table inside outer cell (0,
  // 1), and the \itap1 text after it stays in that same cell.
  for (auto it = outer->cellAt(0, 1).begin(); !it.atEnd(); ++it)
    if (auto* t = qobject_cast<QTextTable*>(it.currentFrame())) inner = t;
  ASSERT_NE(inner, nullptr);
  EXPECT_EQ(inner->columns(), 2);
  EXPECT_EQ(RichTable(inner, &properties.styles).CellText(0, 1), QStringLiteral("in2"));
  EXPECT_TRUE(RichTable(outer, &properties.styles).CellText(0, 1).endsWith(QStringLiteral("after")));
}

TEST(RtfTest, DamagedAndHostileFilesGiveAMessageOrTheirReadablePart) {
  // 100000 nested groups around one letter; the reader must refuse this with the nesting message
  // instead of reading it.
  const QByteArray deep = "{\\rtf1 " + QByteArray(100000, '{') + "x" + QByteArray(100000, '}') + "}";
  QByteArray manyCells = "{\\rtf1 \\trowd\\cellx100\\pard\\intbl ";
  // The loop runs kMaxCellsPerTable + 1 times, one cell per row, so the table holds one cell over
  // the limit.
  for (int i = 0; i <= RtfLimits::kMaxCellsPerTable; ++i) manyCells += "a\\cell\\row ";
  manyCells += "}";
  // A picture one byte over the limit, then text that must still arrive.
  const QByteArray bigPicture = "{\\rtf1 {\\pict\\pngblip " +
                                QByteArray(2 * (RtfLimits::kMaxPictureBytes + 1), 'a') +
                                "}after}";
  struct Case {
    const char* name;
    QByteArray rtf;
    QString text;         // what reads; empty when `error` is expected
    const char* error;    // part of the message, or null
  };
  const Case cases[] = {
      {"not RTF", "PK\x03\x04 binary", {}, "не является документом RTF"},
      {"empty", "", {}, "не является документом RTF"},
      {"nested too deep", deep, {}, "вложены глубже"},
      {"too many cells", manyCells, {}, "не больше"},
      {"truncated", "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 Нача", {}, nullptr},
      {"truncated in a control word", "{\\rtf1 abc\\par de\\", QStringLiteral("abc\nde"), nullptr},
      {"truncated in \\'", "{\\rtf1 ab\\'c", QStringLiteral("ab"), nullptr},
      {"unbalanced closing", "{\\rtf1 one}} two}", QStringLiteral("one"), nullptr},
      {"20-digit parameter", "{\\rtf1 \\fs99999999999999999999 \\li-99999999999999999999 x}",
       QStringLiteral("x"), nullptr},
      {"binary garbage in the body", QByteArray("{\\rtf1 a\x01\x02\x00\x1f b}", 16),
       QStringLiteral("a b"), nullptr},
      {"characters that are no text", "{\\rtf1 a\\'01\\u65532?\\u64976?\\u8233?b}",
       QStringLiteral("a\nb"), nullptr},
      {"\\bin longer than the file", "{\\rtf1 a{\\pict\\bin999999999 xyz", QStringLiteral("a"), nullptr},
      {"picture over the limit", bigPicture, QStringLiteral("after"), nullptr},
      {"broken picture", "{\\rtf1 {\\pict\\pngblip 89504e47}x}", QStringLiteral("x"), nullptr},
      {"cell without a table", "{\\rtf1 \\cell\\row\\nestcell\\nestrow x}", {}, nullptr},
      {"row definitions only", "{\\rtf1 \\trowd\\cellx-5\\cellx-99999\\clvmrg\\cellx0 y\\par}",
       QStringLiteral("y"), nullptr},
  };
  for (const Case& c : cases) {
    SafeTextDocument document;
    // With an expected error, the read must throw DocumentError whose message contains the given
    // part; a read that does not throw fails the case.
    if (c.error) {
      try {
        Read(c.rtf, &document);
        ADD_FAILURE() << c.name << ": no error";
      } catch (const DocumentError& error) {
        EXPECT_TRUE(error.Message().contains(QString::fromUtf8(c.error)))
            << c.name << ": " << error.what();
      }
      continue;
    }
    // Without an expected error the read must not throw, and the text is compared only when the
    // case gives one, so the truncated and cell-without-a-table cases check survival alone.
    EXPECT_NO_THROW(Read(c.rtf, &document)) << c.name;
    if (!c.text.isEmpty()) {
      EXPECT_EQ(document.toPlainText(), c.text) << c.name;
    }
  }
}

TEST(RtfTest, ClipboardCarriesRtfAndPastePrefersOursThenRtfThenHtml) {
  PagedEditor source;
  RichDocument& doc = source.Doc();
  doc.Clear();
  doc.AddNL(QStringLiteral("до таблицы"), 1, 0);
  RichTable table = doc.AddTable(2, 2);
  table.Cell(1, 1).Add(QStringLiteral("ячейка"), 0);
  source.Format();
  source.SelectAll();
  // SelectionMimeData hands back an object the test owns; unique_ptr deletes it when the test
  // ends.
  std::unique_ptr<QMimeData> copied(source.SelectionMimeData());
  ASSERT_TRUE(copied);
  // The RTF goes out under both MIME names, each starting with the RTF header.
  for (const char* type : {"text/rtf", "application/rtf"}) {
    ASSERT_TRUE(copied->hasFormat(QString::fromLatin1(type))) << type;
    EXPECT_TRUE(copied->data(QString::fromLatin1(type)).startsWith("{\\rtf1"));
  }
  EXPECT_TRUE(copied->hasHtml());
  EXPECT_TRUE(copied->hasText());
  EXPECT_TRUE(copied->hasFormat(PagedEditor::FragmentMimeType()));

  struct Case {
    const char* name;
    bool fragment, rtf, html;
    QString expected;
  };
  const QString rtfText = QStringLiteral("из RTF");
  // Each case offers a subset of formats, plain text always among them; the expected start shows
  // which one the paste chose, in the order editor fragment, RTF, HTML, text.
  const Case cases[] = {
      {"fragment first", true, true, true, QStringLiteral("до таблицы")},
      {"RTF before HTML", false, true, true, rtfText},
      {"HTML before text", false, false, true, QStringLiteral("из HTML")},
      {"text last", false, false, false, QStringLiteral("просто текст")},
  };
  for (const Case& c : cases) {
    QMimeData data;
    data.setText(QStringLiteral("просто текст"));
    if (c.html) data.setHtml(QStringLiteral("<p>из HTML</p>"));
    if (c.rtf)
      data.setData(QStringLiteral("text/rtf"),
                   "{\\rtf1\\ansi\\ansicpg1251 \\'e8\\'e7 RTF\\par\\trowd\\cellx1000\\cellx2000"
                   "\\pard\\intbl 1\\cell 2\\cell\\row}");
    // The fragment is the one copied from `source`, so choosing it pastes the source's first
    // paragraph.
    if (c.fragment)
      data.setData(PagedEditor::FragmentMimeType(),
                   copied->data(PagedEditor::FragmentMimeType()));
    PagedEditor target;
    // An empty, laid-out target, so the pasted text starts the document and startsWith can check
    // it.
    target.Clear();
    target.Format();
    target.InsertMimeData(&data);
    EXPECT_TRUE(target.Document()->toPlainText().startsWith(c.expected))
        << c.name << ": " << target.Document()->toPlainText().toStdString();
    // Only when RTF wins must the pasted table arrive, showing the RTF was read as more than plain
    // text.
    if (c.rtf && !c.fragment) {
      EXPECT_NE(FirstTable(target.Document()), nullptr) << c.name;
    }
  }
}

TEST(RtfTest, InsertFileTakesRtfAndLeavesTheDocumentAloneOnFailure) {
  QTemporaryDir dir;
  const QString good = dir.filePath(QStringLiteral("вставка.rtf"));
  SaveFileAtomically(good, "{\\rtf1\\ansi\\ansicpg1251 \\'e2\\'f1\\'f2\\'e0\\'e2\\'ea\\'e0}");
  const QString bad = dir.filePath(QStringLiteral("плохой.rtf"));
  // An unreadable file: 5000 open braces and one close, so inserting it must throw.
  SaveFileAtomically(bad, "{\\rtf1 " + QByteArray(5000, '{') + "}");
  PagedEditor editor;
  editor.Clear();
  editor.AddNL(QStringLiteral("начало конец"), 0, 0);
  editor.Format();
  QTextCursor cursor = editor.TextCursor();
  // Position 7 is just after "начало " (six letters and a space), so the inserted text lands right
  // before "конец".
  cursor.setPosition(7);
  editor.SetTextCursor(cursor);
  EXPECT_EQ(InsertFileIntoEditor(&editor, good), DocumentFormat::Rtf);
  // The RTF paragraph is inserted inline, with no paragraph break, right before "конец".
  EXPECT_EQ(editor.Document()->toPlainText(), QStringLiteral("начало вставкаконец"));
  EXPECT_THROW(InsertFileIntoEditor(&editor, bad), DocumentError);
  EXPECT_EQ(editor.Document()->toPlainText(), QStringLiteral("начало вставкаконец"));
  // One Undo removes the whole inserted file, so insertion is a single undo step and the failed
  // insert added none.
  editor.Undo();
  EXPECT_EQ(editor.Document()->toPlainText(), QStringLiteral("начало конец"));
}
