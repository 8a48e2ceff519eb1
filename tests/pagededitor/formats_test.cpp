// Document formats: the native format keeps everything, text keeps its encoding, exports stand
// alone, damaged files are refused, and saving never leaves a half-written file.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextList>
#include <QTextTable>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include "DocumentFormats.h"
#include "EditorFiles.h"
#include "EditorOperations.h"
#include "PagedEditor.h"
#include "ReportSample.h"
#include "RichTable.h"
#include "RtfFormat.h"
#include "SafeDocument.h"

namespace {

// A document with every kind of content the editor can hold.
void BuildEveryKind(PagedEditor& editor) {
  // A5 in landscape with four different margins, one of them fractional; the ODT test reads the
  // page back as 210 mm wide and 148 mm high, since A5 is 148 by 210 mm and landscape swaps the
  // sides.
  PageSetup setup;
  setup.pageSize = QPageSize(QPageSize::A5);
  setup.orientation = QPageLayout::Landscape;
  // QMarginsF takes left, top, right, bottom, so the left margin is 20 mm, the value the ODT test
  // finds as fo:margin-left.
  setup.margins = QMarginsF(20, 15, 10, 12.5);
  editor.SetPageSetup(setup);
  editor.SetPaperColor(QColor(255, 250, 235));
  // Changing one text style's colour puts the style table itself into the round trip, checked
  // after loading as style 3's colour.
  editor.Styles().Text(3).color = QColor(0, 120, 0);
  RichDocument& doc = editor.Doc();
  doc.Clear();
  // Six paragraphs, one for each text style 0 to 5, with the last number alternating between 0 and
  // 1, so each paragraph's textStyle and paraStyle can be compared after loading.
  for (int style = 0; style < 6; ++style)
    doc.AddNL(QStringLiteral("Стиль %1 — текст").arg(style), style, style % 2);
  doc.Add(QStringLiteral(" и продолжение"), 3);
  RichTable table = doc.AddTable(3, 3);
  table.Cell(0, 0).Add(QStringLiteral("А1"), 1);
  // Cell(0, 1) is the second cell in row order; it is cleared and given two paragraphs, which the
  // round trip expects back as "первый\nвторой" and the ODT test as two text:p in the second table
  // cell it meets.
  RichDocument twoParagraphs = table.Cell(0, 1);
  twoParagraphs.Clear();
  twoParagraphs.AddNL(QStringLiteral("первый"), 0, 0);
  twoParagraphs.AddNL(QStringLiteral("второй"), 2, 1);
  // 200, 230 and 255 in hex are c8, e6 and ff, the fo:background-color "#c8e6ff" the ODT test
  // looks for.
  table.SetCellColor(0, 2, QColor(200, 230, 255));
  // Row 1, column 0, one row, two columns: position (1, 1) becomes covered by (1, 0), which the
  // round trip checks through cellAt(1, 1).column() and the ODT test as one covered-table-cell.
  table.Table()->mergeCells(1, 0, 1, 2);
  table.Cell(1, 0).Add(QStringLiteral("объединённая"), 0);
  // A table inside cell (2, 2) gives the document two tables, the count the ODT test expects, and
  // the nested frame the round trip looks for.
  RichTable inner = table.Cell(2, 2).AddTable(1, 2);
  inner.Cell(0, 1).Add(QStringLiteral("вложенная"), 4);
  // The only picture, expected in the ODT package as Pictures/image1.png inside one draw:frame.
  doc.AddPicture(SamplePicture(), 1);
  doc.AddNL(QStringLiteral("Ссылка: "), 0, 0);
  // This style 5 text is what the round trip expects as the last of Jumps(); the ODT test expects
  // no "jump:" text in content.xml.
  doc.Add(QStringLiteral("раздел"), 5);
  // The RichDocument part is formatted first; the rest is added with a plain QTextCursor at the
  // end of the same document.
  doc.Format();

  QTextCursor cursor(editor.Document());
  cursor.movePosition(QTextCursor::End);
  QTextCharFormat web;
  web.setAnchor(true);
  // A non-ASCII path in the href; the round trip and ODT tests look only for the ASCII start of
  // the address.
  web.setAnchorHref(QStringLiteral("https://example.org/страница"));
  web.setFontUnderline(true);
  cursor.insertText(QStringLiteral(" сайт"), web);
  QTextBlockFormat shaded;
  shaded.setBackground(QColor(250, 220, 220));
  // Forcing this paragraph onto a new page makes the page count after loading depend on the break
  // policy being kept.
  shaded.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
  shaded.setLeftMargin(12);
  shaded.setTopMargin(4);
  cursor.insertBlock(shaded);
  cursor.insertText(QStringLiteral("Абзац с фоном\tи табуляцией"));
  QTextListFormat bullets;
  bullets.setStyle(QTextListFormat::ListDisc);
  // insertBlock() with no argument would copy the current block format, background and page break
  // included; the empty format starts the list from a plain paragraph.
  cursor.insertBlock(QTextBlockFormat());
  // createList turns the current block into the first item.
  cursor.createList(bullets);
  cursor.insertText(QStringLiteral("пункт один"));
  // The new block stays in the list, so the document's last block is the second item, which the
  // round trip checks with a count of 2.
  cursor.insertBlock();
  cursor.insertText(QStringLiteral("пункт два"));
  editor.Document()->setMetaInformation(QTextDocument::DocumentTitle, QStringLiteral("Всё сразу"));
  // Formats again after the direct cursor edits, before any test reads pages or bytes.
  editor.Format();
}

// Serialises the document together with the editor's properties into native bytes, the form the
// tests compare directly.
QByteArray Native(PagedEditor& editor) {
  return WriteNative(editor.Document(), PropertiesOf(editor));
}

}  // namespace

TEST(NativeFormatTest, EveryKindOfContentLoadsBackIdentical) {
  QTemporaryDir dir;
  PagedEditor original;
  BuildEveryKind(original);
  // A Cyrillic file name, so saving and loading go through a non-ASCII path too.
  const QString path = dir.filePath(QStringLiteral("всё.rvd"));
  SaveFromEditor(&original, path, DocumentFormat::Native);

  PagedEditor loaded;
  // TextAnsi is passed and Native is expected back, so the loader must recognise the native file
  // from its content rather than take the format it is handed.
  EXPECT_EQ(LoadIntoEditor(&loaded, path, DocumentFormat::TextAnsi), DocumentFormat::Native);
  // Saving the loaded document gives the same bytes: nothing was lost or added on the way.
  EXPECT_EQ(Native(loaded), Native(original));
  // A second, independent comparison through Qt's own HTML form of both documents.
  EXPECT_EQ(loaded.Document()->toHtml(), original.Document()->toHtml());

  EXPECT_EQ(loaded.Page(), original.Page());
  EXPECT_EQ(loaded.PaperColor(), QColor(255, 250, 235));
  EXPECT_EQ(loaded.Styles().Text(3).color, QColor(0, 120, 0));
  // The forced page break must land the same way after loading.
  EXPECT_EQ(loaded.PageCount(), original.PageCount());
  EXPECT_EQ(loaded.Document()->metaInformation(QTextDocument::DocumentTitle),
            QStringLiteral("Всё сразу"));

  // Paragraph by paragraph: text, both styles and pictures; the ASSERT on the sizes stops the test
  // before the loop could index past the shorter list.
  const auto before = original.Doc().Paragraphs();
  const auto after = loaded.Doc().Paragraphs();
  ASSERT_EQ(after.size(), before.size());
  for (size_t i = 0; i < before.size(); ++i) {
    EXPECT_EQ(after[i].text, before[i].text);
    EXPECT_EQ(after[i].textStyle, before[i].textStyle);
    EXPECT_EQ(after[i].paraStyle, before[i].paraStyle);
    EXPECT_EQ(after[i].pictures, before[i].pictures);
  }
  const auto jumps = loaded.Doc().Jumps();
  ASSERT_EQ(jumps.size(), original.Doc().Jumps().size());
  EXPECT_EQ(jumps.back().text, QStringLiteral("раздел"));

  const auto tables = loaded.Doc().Tables();
  ASSERT_EQ(tables.size(), 1u);
  const RichTable& table = tables[0];
  EXPECT_EQ(table.CellText(0, 1), QStringLiteral("первый\nвторой"));
  EXPECT_EQ(table.CellColor(0, 2), QColor(200, 230, 255));
  // cellAt on a covered position returns the spanning cell, whose column is 0 while the merge made
  // in BuildEveryKind holds.
  EXPECT_EQ(table.Table()->cellAt(1, 1).column(), 0);  // still merged
  // AddTable(3, 3) was given no look, so the look that comes back is the one the table got by
  // default.
  EXPECT_EQ(table.Look().cellBorderStyle, BorderKind::Lowered);
  const QTextTableCell nestedCell = table.Table()->cellAt(2, 2);
  // The nested cell must hold something before its contents are scanned for a table frame.
  ASSERT_FALSE(nestedCell.begin().atEnd());
  bool nested = false;
  // The cell's iterator yields frames as well as blocks; any QTextTable among them is the nested
  // table.
  for (auto it = nestedCell.begin(); !it.atEnd(); ++it)
    nested = nested || qobject_cast<QTextTable*>(it.currentFrame()) != nullptr;
  EXPECT_TRUE(nested);

  // The picture is inside the file, pixel for pixel.
  QString pictureName;
  // Walks the blocks until one holds an image fragment and takes that image's name, the key
  // DocumentImage looks the picture up by.
  for (QTextBlock b = loaded.Document()->begin(); b.isValid() && pictureName.isEmpty(); b = b.next())
    for (auto it = b.begin(); !it.atEnd(); ++it)
      if (it.fragment().charFormat().isImageFormat())
        pictureName = it.fragment().charFormat().toImageFormat().name();
  // The sample is converted to the loaded image's pixel format, so only the pixel values decide
  // the comparison.
  EXPECT_EQ(DocumentImage(loaded.Document(), pictureName), SamplePicture().convertToFormat(
                                                               DocumentImage(loaded.Document(), pictureName).format()));
  // The list and the external link survive.
  const QTextBlock last = loaded.Document()->lastBlock();
  // An ASSERT, since the next line dereferences the list.
  ASSERT_NE(last.textList(), nullptr);
  EXPECT_EQ(last.textList()->count(), 2);
  // Only the ASCII start of the link is looked for in the HTML dump.
  EXPECT_TRUE(loaded.Document()->toHtml().contains(QStringLiteral("https://example.org/")));
}

TEST(NativeFormatTest, DamagedFilesAreRefusedWithAMessage) {
  PagedEditor original;
  WriteSampleReport(original.Doc(), 2);
  original.Format();
  const QByteArray good = Native(original);
  QByteArray flipped = good;
  // XOR with a nonzero mask always changes the byte, here the one in the middle of the file.
  flipped[good.size() / 2] = char(flipped[good.size() / 2] ^ 0x5A);
  // Keeps the magic and the four bytes after it, then appends four bytes holding a very large
  // value in place of everything that followed, so the reader meets a count it has no data for.
  QByteArray hugeCount = good.left(NativeMagic().size() + 4);
  hugeCount.append("\x7f\xff\xff\xff", 4);
  // Each case must be refused with a DocumentError, a complete file followed by three extra bytes
  // included, so the reader must also notice input it did not use up.
  const std::vector<std::pair<const char*, QByteArray>> cases = {
      {"empty", QByteArray()},
      {"magic only", NativeMagic()},
      {"half", good.left(good.size() / 2)},
      {"one byte short", good.left(good.size() - 1)},
      {"trailing garbage", good + "xyz"},
      {"huge count", hugeCount},
      {"future version", NativeMagic() + QByteArray("\0\0\0\x09", 4)},
  };
  for (const auto& [name, bytes] : cases) {
    SafeTextDocument document;
    // A new document for each case, so nothing read in an earlier case can reach the next.
    EXPECT_THROW(ReadNative(bytes, &document, nullptr), DocumentError) << name;
  }
  // A flipped byte either is refused or still gives a document; it never crashes.
  SafeTextDocument anyway;
  // Any exception other than DocumentError escapes and fails the test, as a crash would; a
  // DocumentError or a normal return both pass.
  try {
    ReadNative(flipped, &anyway, nullptr);
  } catch (const DocumentError&) {
  }
  // Every cut of the file is refused.
  for (qsizetype cut = 0; cut < good.size(); cut += 61) {
    SafeTextDocument document;
    // The prefixes are 0, 61, 122 bytes and so on, each shorter than the whole file; cut 0 repeats
    // the empty case.
    EXPECT_THROW(ReadNative(good.left(cut), &document, nullptr), DocumentError) << cut;
  }
  // The message is checked only when this read throws; a 100-byte prefix is expected to be refused
  // with a text containing "повреждён", Russian for "damaged".
  try {
    SafeTextDocument document;
    ReadNative(good.left(100), &document, nullptr);
  } catch (const DocumentError& error) {
    EXPECT_TRUE(error.Message().contains(QStringLiteral("повреждён")));
  }
}

TEST(TextFormatTest, RoundTripsInEachEncoding) {
  // Every character here, Cyrillic letters, guillemets, the dash and the tab included, must have a
  // one-byte ANSI form, since the test expects no loss and one byte per character.
  const QString text = QStringLiteral("Коляды дар\nЛето 7528, месяц Рамхатъ\n\n«кавычки» — тире\tтаб");
  // Starts true so the call has to clear it itself.
  bool lossy = true;
  const QByteArray ansi = EncodeText(text, DocumentFormat::TextAnsi, &lossy);
  EXPECT_FALSE(lossy);
  // The text has three line feeds, each written as CR LF, so the ANSI bytes number the character
  // count plus 3.
  EXPECT_EQ(ansi.size(), text.size() + text.count(QLatin1Char('\n')));  // one byte a letter, CR LF
  EXPECT_TRUE(ansi.contains("\r\n"));
  // Starts at Native so the call has to set the detected format itself.
  DocumentFormat detected = DocumentFormat::Native;
  QString back = DecodeText(ansi, DocumentFormat::TextAnsi, &detected);
  // Turning CR LF back into LF makes the comparison hold whether or not DecodeText already does
  // so.
  back.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  EXPECT_EQ(back, text);
  EXPECT_EQ(detected, DocumentFormat::TextAnsi);

  // UTF-8 output decoded with the ANSI hint must still be detected as Unicode, so detection goes
  // by the bytes and not by the hint.
  const QByteArray utf8 = EncodeText(text, DocumentFormat::TextUnicode, &lossy);
  back = DecodeText(utf8, DocumentFormat::TextAnsi, &detected);
  EXPECT_EQ(back.replace(QStringLiteral("\r\n"), QStringLiteral("\n")), text);
  EXPECT_EQ(detected, DocumentFormat::TextUnicode);

  // UTF-16 with a byte order mark, both byte orders.
  for (const QStringConverter::Encoding encoding :
       {QStringConverter::Utf16LE, QStringConverter::Utf16BE}) {
    // QStringEncoder writes the byte order mark first, the form the decoder must recognise in both
    // byte orders.
    QStringEncoder encoder(encoding, QStringConverter::Flag::WriteBom);
    const QByteArray utf16 = encoder.encode(text);
    // No CR LF replacement here: the encoder leaves line feeds as they are, so the decoded text
    // must equal the original exactly.
    EXPECT_EQ(DecodeText(utf16, DocumentFormat::TextAnsi, &detected), text);
    EXPECT_EQ(detected, DocumentFormat::TextUnicode);
    // Dropping the last byte leaves half a UTF-16 code unit at the end, which must be refused.
    EXPECT_THROW(DecodeText(utf16.left(utf16.size() - 1), DocumentFormat::TextAnsi, nullptr),
                 DocumentError);
    // Half of a surrogate pair, at the end or before an ordinary letter, is no text either.
    for (const QString& broken : {text + QChar(0xD83D), QString(QChar(0xDC00)) + text,
                                  QChar(0xD83D) + QStringLiteral("а")}) {
      // The bytes are built by hand after the byte order mark, so each lone surrogate reaches
      // DecodeText exactly as written.
      QByteArray bytes = encoding == QStringConverter::Utf16LE ? QByteArray("\xFF\xFE")
                                                               : QByteArray("\xFE\xFF");
      for (const QChar c : broken) {
        // U+D83D splits into high byte D8 and low byte 3D: little-endian writes 3D D8, big-endian
        // D8 3D.
        const char high = char(c.unicode() >> 8), low = char(c.unicode() & 0xFF);
        bytes.append(encoding == QStringConverter::Utf16LE ? low : high);
        bytes.append(encoding == QStringConverter::Utf16LE ? high : low);
      }
      EXPECT_THROW(DecodeText(bytes, DocumentFormat::TextAnsi, nullptr), DocumentError);
    }
  }
  // A text that itself begins with U+FEFF keeps it through saving and opening.
  for (const QString& marked : {QString(QChar(0xFEFF)), QString(QChar(0xFEFF)) + QChar(0xFEFF) + QStringLiteral("а")}) {
    // One lone U+FEFF, then two of them before a letter; whatever mark the encoder adds, decoding
    // must give back every U+FEFF the text began with.
    const QByteArray saved = EncodeText(marked, DocumentFormat::TextUnicode, &lossy);
    // The size tells which of the two texts failed.
    EXPECT_EQ(DecodeText(saved, DocumentFormat::TextUnicode, nullptr), marked) << marked.size();
  }
  // A character Windows-1251 does not have is reported and written as "?", one for each (Qt's
  // encoder wrote the control byte 1A).
  EXPECT_EQ(EncodeText(QStringLiteral("ѣ и 中 😀"), DocumentFormat::TextAnsi, &lossy), QByteArray("? \xE8 ? ?"));
  // The loss is reported: ѣ, 中 and the emoji each became one "?", the emoji too although it takes
  // two UTF-16 units, while и and the spaces kept their own bytes.
  EXPECT_TRUE(lossy);
  // Binary data is no text.
  EXPECT_THROW(DecodeText(QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), DocumentFormat::TextAnsi,
                          nullptr),
               DocumentError);
}

TEST(TextFormatTest, EditorOpensAndSavesTextFiles) {
  QTemporaryDir dir;
  // The expected bytes after saving show that TextAnsi writes this same encoding.
  QStringEncoder cp1251("windows-1251");
  const QString ansiPath = dir.filePath(QStringLiteral("a.txt"));
  // The fixture has CR LF between its two lines.
  SaveFileAtomically(ansiPath, cp1251.encode(QStringLiteral("Первая строка\r\nвторая")));
  PagedEditor editor;
  EXPECT_EQ(LoadIntoEditor(&editor, ansiPath, DocumentFormat::TextAnsi), DocumentFormat::TextAnsi);
  // The CR LF became one paragraph break, seen as a single "\n" in the plain text.
  EXPECT_EQ(editor.Document()->toPlainText(), QStringLiteral("Первая строка\nвторая"));
  // Loading a file must leave the editor unmodified.
  EXPECT_FALSE(editor.IsModified());
  const QString out = dir.filePath(QStringLiteral("b.txt"));
  SaveFromEditor(&editor, out, DocumentFormat::TextAnsi);
  // Saving writes CR LF and the ANSI bytes again, so the file comes through an open and a save
  // unchanged.
  EXPECT_EQ(ReadFileBytes(out), cp1251.encode(QStringLiteral("Первая строка\r\nвторая")));
}

TEST(ExportTest, HtmlStandsAloneAndKeepsNoInternalLinks) {
  PagedEditor editor;
  WriteSampleReport(editor.Doc(), 2);
  editor.Format();
  const QString html = QString::fromUtf8(WriteHtml(editor.Document(), PropertiesOf(editor), QStringLiteral("Отчёт")));
  // Pictures go into the page as base64 PNG data, and neither internal "rich-image:" names nor
  // "jump:" targets are left, so the file needs nothing beside it.
  EXPECT_TRUE(html.contains(QStringLiteral("<img src=\"data:image/png;base64,")));
  EXPECT_FALSE(html.contains(QStringLiteral("rich-image:")));
  EXPECT_FALSE(html.contains(QStringLiteral("jump:")));
  EXPECT_TRUE(html.contains(QStringLiteral("<title>Отчёт</title>")));
  // A phrase from the sample report must reach the page as readable text.
  EXPECT_TRUE(html.contains(QStringLiteral("о чертоге Вепря")));
  // The page must name utf-8 as its charset, in any letter case.
  EXPECT_TRUE(html.contains(QStringLiteral("utf-8"), Qt::CaseInsensitive));
}

// What an HTML export holds, read back with an XML reader (the page is written well-formed).
struct HtmlShape {
  bool wellFormed = false;
  QString style;                 // the <style> sheet
  // wrapperTables counts tables whose style mentions margin or padding; cellsWithBorder counts td
  // elements whose style holds exactly a 1 px solid black top border; headRows counts tr elements
  // met inside a thead.
  int tables = 0, wrapperTables = 0, cells = 0, cellsWithBorder = 0, headRows = 0;
  QStringList paragraphs;        // text of every <p>, in order
  // The href of every a element in order, an empty string for an a without one.
  QStringList hrefs;
  // All character data met while a body element is open, text of nested elements included.
  QString bodyText;
};

// Reads the export as XML, so it works only on well-formed output; wellFormed records whether the
// reader reached the end without an error, and counts gathered before an error stay in the result.
HtmlShape ReadHtml(const QByteArray& html) {
  HtmlShape shape;
  QXmlStreamReader xml(html);
  // pDepth and headDepth are flags, set on the opening tag and cleared on the closing one, not
  // counts.
  int pDepth = 0, headDepth = 0;
  QString paragraph;
  // Names of the open elements, used to tell whether text lies inside body.
  QStringList open;
  while (!xml.atEnd()) {
    xml.readNext();
    if (xml.isStartElement()) {
      const QString name = xml.name().toString();
      const QString style = xml.attributes().value(QLatin1String("style")).toString();
      open << name;
      if (name == u"table") {
        ++shape.tables;
        // A table styled with margin or padding is taken for a wrapper round the page.
        if (style.contains(u"margin") || style.contains(u"padding")) ++shape.wrapperTables;
      }
      if (name == u"td") {
        ++shape.cells;
        // The bool adds 0 or 1.
        shape.cellsWithBorder += style.contains(QStringLiteral("border-top: 1px solid #000000"));
      }
      if (name == u"thead") headDepth = 1;
      if (name == u"tr" && headDepth) ++shape.headRows;
      if (name == u"a") shape.hrefs << xml.attributes().value(QLatin1String("href")).toString();
      // Each p starts an empty paragraph text, stored when the p closes, so an empty paragraph
      // still adds an entry.
      if (name == u"p") {
        pDepth = 1;
        paragraph.clear();
      }
      // readElementText reads the whole sheet at once.
      if (name == u"style") shape.style = xml.readElementText();
    } else if (xml.isEndElement()) {
      if (!open.isEmpty()) open.removeLast();
      if (xml.name() == u"thead") headDepth = 0;
      if (xml.name() == u"p") {
        pDepth = 0;
        shape.paragraphs << paragraph;
      }
    } else if (xml.isCharacters()) {
      // Text of spans nested in a p is appended too.
      if (pDepth) paragraph += xml.text();
      if (open.contains(QStringLiteral("body"))) shape.bodyText += xml.text();
    }
  }
  shape.wellFormed = !xml.hasError();
  return shape;
}

TEST(ExportTest, HtmlIsAPlainPageWithMarginsBordersAndOneParagraphEach) {
  PagedEditor editor;
  PageSetup page = editor.Page();
  // QMarginsF order is left, top, right, bottom while the CSS @page margin lists top, right,
  // bottom, left, so 30, 20, 10, 15 become "20.0mm 10.0mm 15.0mm 30.0mm" below; the 210 by 297 mm
  // size is the editor's page left as it was.
  page.margins = QMarginsF(30, 20, 10, 15);
  editor.SetPageSetup(page);
  // Clear comes after SetPageSetup; the expected @page rule shows the margins are kept through it.
  editor.Clear();
  editor.Doc().AddNL(QStringLiteral("Первый"), 0, 0);
  // An empty paragraph, expected in the page as a p holding one non-breaking space.
  editor.Doc().AddNL(QString(), 0, 0);
  editor.Doc().AddNL(QStringLiteral("Третий"), 0, 0);
  TableLook look = TableLook::Report();
  // One header row, expected as the single tr inside thead.
  look.headerRows = 1;
  // Three rows by two columns: the six td elements, each expected with its own top border.
  RichTable table = editor.Doc().AddTable(3, 2, look);
  table.Cell(0, 0).AddNL(QStringLiteral("Голова"), 0, 0);
  table.Cell(2, 1).AddNL(QStringLiteral("1580-81"), 0, 0);
  editor.Doc().AddNL(QStringLiteral("После"), 0, 0);
  editor.Format();
  // The web view puts its own page gap around the text; the export must not carry it.
  PageView web = editor.View();
  web.pagesAsSheets = false;
  editor.SetView(web);

  const HtmlShape html = ReadHtml(WriteHtml(editor.Document(), PropertiesOf(editor), QStringLiteral("Отчёт")));
  ASSERT_TRUE(html.wellFormed);
  EXPECT_TRUE(html.style.contains(QStringLiteral("@page { size: 210.0mm 297.0mm; margin: 20.0mm 10.0mm 15.0mm 30.0mm; }")))
      << html.style.toStdString();
  // The only table is the one added above.
  EXPECT_EQ(html.tables, 1);  // no table wrapped round the body
  EXPECT_EQ(html.wrapperTables, 0);
  EXPECT_EQ(html.cells, 6);
  EXPECT_EQ(html.cellsWithBorder, 6);
  EXPECT_EQ(html.headRows, 1);
  // Outside the table: the three paragraphs, the empty one once, and the one after the table.
  const QStringList outside = html.paragraphs.mid(0, 3) + html.paragraphs.mid(html.paragraphs.size() - 1);
  // The first three entries and the last are the paragraphs outside the table; the cell paragraphs
  // lie in between.
  EXPECT_EQ(outside, (QStringList{QStringLiteral("Первый"), QString(QChar::Nbsp), QStringLiteral("Третий"),
                                  QStringLiteral("После")}));
  // A cell paragraph is exported as a p of its own too.
  EXPECT_TRUE(html.paragraphs.contains(QStringLiteral("1580-81")));
}

// A report that opens with a table (the Krugolet): LibreOffice reads table and column widths only
// from attributes, and put the table on a second page behind the empty block it stands after.
TEST(ExportTest, HtmlTableAtTheStartHasNoBlankLineAndCarriesItsWidthsForOtherReaders) {
  PagedEditor editor;
  editor.Clear();
  RichTable table = editor.Doc().AddTable(2, 3, TableLook::Report());
  // Widths of 50, 30 and 20 percent, expected back within 0.5 each below.
  table.SetColumnWidths({QTextLength(QTextLength::PercentageLength, 50),
                        QTextLength(QTextLength::PercentageLength, 30),
                        QTextLength(QTextLength::PercentageLength, 20)});
  table.Cell(0, 0).Add(QStringLiteral("1580-81"), 0);
  editor.Format();
  const QByteArray bytes = WriteHtml(editor.Document(), PropertiesOf(editor), QStringLiteral("t"));
  const HtmlShape html = ReadHtml(bytes);
  ASSERT_TRUE(html.wellFormed);
  const QString text = QString::fromUtf8(bytes);
  // The cell text is the first paragraph of the page, so no empty paragraph was written before the
  // table.
  EXPECT_EQ(html.paragraphs.first(), QStringLiteral("1580-81")) << text.toStdString();  // nothing before the table
  // The backreference makes the width attribute repeat exactly the percentage in the style.
  EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("<table style=\"width: ([0-9.]+%)\" width=\"\\1\">"))))
      << text.toStdString();
  // Each col must carry its width twice as well, the same number in the style and in the width
  // attribute.
  const QRegularExpression column(QStringLiteral("<col style=\"width: ([0-9.]+)%\" width=\"\\1%\" />"));
  std::vector<double> widths;  // as laid out: the asked-for widths give or take the cell lines
  for (auto it = column.globalMatch(text); it.hasNext();) widths.push_back(it.next().captured(1).toDouble());
  ASSERT_EQ(widths.size(), 3u);
  EXPECT_NEAR(widths[0], 50, 0.5);
  EXPECT_NEAR(widths[1], 30, 0.5);
  EXPECT_NEAR(widths[2], 20, 0.5);
}

TEST(ExportTest, HtmlLinksOnlyToWebAndMailAddresses) {
  struct Case {
    const char* href;
    bool link;
  };
  const Case cases[] = {
      {"https://example.org/a?b=1&c=2", true},
      {"http://example.org", true},
      {"mailto:someone@example.org", true},
      {"javascript:alert(1)", false},
      {"JavaScript:alert(1)", false},
      {"file:///etc/passwd", false},
      {"smb://server/share", false},
      {"data:text/html,<b>x</b>", false},
      {"jump:3", false},
      {"http:///no-host", false},
      {"ftp://example.org", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.href);
    PagedEditor editor;
    editor.Clear();
    // One empty paragraph, formatted, then the link text is typed at its end with the anchor
    // format.
    editor.Doc().AddNL(QString(), 0, 0);
    editor.Format();
    QTextCursor cursor(editor.Document());
    cursor.movePosition(QTextCursor::End);
    QTextCharFormat anchor;
    anchor.setAnchor(true);
    anchor.setAnchorHref(QString::fromUtf8(c.href));
    cursor.insertText(QStringLiteral("ссылка"), anchor);
    const HtmlShape html = ReadHtml(WriteHtml(editor.Document(), PropertiesOf(editor), QStringLiteral("t")));
    ASSERT_TRUE(html.wellFormed);
    // QXmlStreamReader turns &amp; back into &, so an allowed href compares equal to the original;
    // a refused one must leave no a element at all.
    EXPECT_EQ(html.hrefs, c.link ? QStringList{QString::fromUtf8(c.href)} : QStringList());
    // The link text stays in the body whether or not the link is kept.
    EXPECT_TRUE(html.bodyText.contains(QStringLiteral("ссылка")));  // the text stays either way
  }
}

TEST(ExportTest, OdtHoldsTablesPicturesAndThePage) {
  PagedEditor editor;
  BuildEveryKind(editor);
  const auto files = OdtPackageFiles(editor.Document(), PropertiesOf(editor), QStringLiteral("t"));
  ASSERT_FALSE(files.empty());
  // The package list must begin with the "mimetype" entry.
  EXPECT_EQ(files.front().first, QStringLiteral("mimetype"));
  std::map<QString, QByteArray> byName(files.begin(), files.end());
  ASSERT_TRUE(byName.count(QStringLiteral("content.xml")));
  ASSERT_TRUE(byName.count(QStringLiteral("Pictures/image1.png")));
  EXPECT_TRUE(byName[QStringLiteral("META-INF/manifest.xml")].contains("Pictures/image1.png"));

  // content.xml is well formed; the cell with two paragraphs stays one cell.
  QXmlStreamReader xml(byName[QStringLiteral("content.xml")]);
  // cells counts every table-cell start, nested tables included; cellDepth tells how many cells
  // are open.
  int cells = 0, covered = 0, paragraphsInSecondCell = 0, tables = 0, frames = 0;
  int cellDepth = 0;
  while (!xml.atEnd()) {
    xml.readNext();
    if (xml.isStartElement()) {
      const QStringView name = xml.qualifiedName();
      if (name == u"table:table") ++tables;
      if (name == u"draw:frame") ++frames;
      if (name == u"table:covered-table-cell") ++covered;
      if (name == u"table:table-cell") {
        ++cells;
        ++cellDepth;
      }
      // The second cell in document order is (0, 1) of the outer table; each text:p directly in it
      // counts, and once it closes cellDepth is 0, so later paragraphs no longer match.
      if (name == u"text:p" && cells == 2 && cellDepth == 1) ++paragraphsInSecondCell;
    } else if (xml.isEndElement() && xml.qualifiedName() == u"table:table-cell") {
      --cellDepth;
    }
  }
  EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
  EXPECT_EQ(tables, 2);  // the table and the one nested in its cell
  EXPECT_EQ(paragraphsInSecondCell, 2);
  EXPECT_EQ(covered, 1);
  EXPECT_EQ(frames, 1);
  const QByteArray content = byName[QStringLiteral("content.xml")];
  EXPECT_TRUE(content.contains("fo:background-color=\"#c8e6ff\""));
  EXPECT_TRUE(content.contains("xlink:href=\"https://example.org/"));
  EXPECT_FALSE(content.contains("jump:"));

  const QByteArray styles = byName[QStringLiteral("styles.xml")];
  // A5 is 148 by 210 mm; in landscape the width is 210 and the height 148.
  EXPECT_TRUE(styles.contains("fo:page-width=\"210.000mm\""));
  EXPECT_TRUE(styles.contains("fo:page-height=\"148.000mm\""));
  EXPECT_TRUE(styles.contains("style:print-orientation=\"landscape\""));
  EXPECT_TRUE(styles.contains("fo:margin-left=\"20.000mm\""));
  // styles.xml must hold a page number field.
  EXPECT_TRUE(styles.contains("text:page-number"));

  // The package: "mimetype" first, stored, right after its 38-byte local header.
  const QByteArray odt = WriteOdt(editor.Document(), PropertiesOf(editor), QStringLiteral("t"));
  EXPECT_TRUE(odt.startsWith("PK\x03\x04"));
  // A ZIP local file header has a 30-byte fixed part followed by the name, so "mimetype", 8 bytes,
  // sits at 30 to 37, and its stored, uncompressed 39-byte content starts at 38.
  EXPECT_EQ(odt.mid(30, 8), QByteArray("mimetype"));
  EXPECT_EQ(odt.mid(38, 39), QByteArray("application/vnd.oasis.opendocument.text"));
}

TEST(ExportTest, OdtCellBordersAreDrawnOnce) {
  SafeTextDocument document;
  QTextCursor cursor(&document);
  // Collapsed borders, no table border and 3 px padding; each cell gets a 1 px black border with a
  // red left edge.
  QTextTableFormat format;
  format.setBorderCollapse(true);
  format.setBorder(0);
  format.setCellPadding(3);
  QTextTable* table = cursor.insertTable(2, 2, format);
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 2; ++c) {
      QTextTableCellFormat cell;
      cell.setBorder(1);
      cell.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
      cell.setBorderBrush(QColor(Qt::black));
      cell.setLeftBorderBrush(QColor(Qt::red));
      table->cellAt(r, c).setFormat(cell);
    }
  DocumentProperties properties;
  const auto files = OdtPackageFiles(&document, properties, QString());
  // The test takes the second package entry, after "mimetype", as content.xml.
  const QByteArray content = files[1].second;
  // Every cell draws its top and left edge; only the outside cells draw bottom and right, so
  // the four cells have four looks.
  EXPECT_EQ(content.count("<table:table-cell "), 4);
  // 1 px at 96 per inch is 25.4 / 96 = 0.2646 mm, written as 0.265mm; the 3 px padding is 0.79375
  // mm, written as 0.794mm.
  EXPECT_EQ(content.count("fo:border-top=\"0.265mm solid #000000\""), 4);
  EXPECT_EQ(content.count("fo:border-left=\"0.265mm solid #ff0000\""), 4);
  // Cell (0, 0) draws top and left, (0, 1) adds the right edge, (1, 0) the bottom, (1, 1) all
  // four: the two top-row cells have "none" below, the two right-column cells a black right edge.
  EXPECT_EQ(content.count("fo:border-bottom=\"none\""), 2);
  EXPECT_EQ(content.count("fo:border-right=\"0.265mm solid #000000\""), 2);
  EXPECT_EQ(content.count("fo:padding-top=\"0.794mm\""), 4);
}

// The paragraphs and tables that stand directly in the text of content.xml, as "p:text" and
// "table".
QStringList OdtBodySequence(const QByteArray& content) {
  QXmlStreamReader xml(content);
  QStringList sequence;
  int depth = -1;  // within office:text: 0 for its children
  while (!xml.atEnd()) {
    xml.readNext();
    if (xml.isStartElement()) {
      if (depth >= 0) ++depth;
      // office:text sets depth to 0 after the increment above, so its direct children come out at
      // 1.
      if (xml.qualifiedName() == u"office:text") depth = 0;
      if (depth == 1 && xml.qualifiedName() == u"table:table") sequence << QStringLiteral("table");
      // readElementText leaves the reader on the paragraph's end element, which the else branch
      // below then never sees.
      if (depth == 1 && xml.qualifiedName() == u"text:p")
        sequence << QStringLiteral("p:") + xml.readElementText(QXmlStreamReader::IncludeChildElements);
      if (xml.isEndElement() && depth > 0) --depth;  // readElementText ended the paragraph
    } else if (xml.isEndElement() && depth >= 0) {
      // Any other end element inside office:text steps back out; once office:text closes depth is
      // -1 again and nothing more is recorded.
      --depth;
    }
  }
  return sequence;
}

TEST(ExportTest, OdtLeavesOutTheEmptyParagraphATableStandsOn) {
  // A table inserted into an empty paragraph stands on it, and the editor gives it no room.
  PagedEditor editor;
  editor.Clear();
  QTextCursor cursor(editor.Document());
  cursor.insertText(QStringLiteral("Таблица ниже:"));
  // The empty paragraph the first table is inserted into.
  cursor.insertBlock();
  editor.Format();
  editor.SetTextCursor(cursor);
  // An empty result is taken as success.
  ASSERT_TRUE(editor.Operations().InsertTable(1, 2, TableLook::Report()).isEmpty());
  QTextCursor after(editor.Document());
  after.movePosition(QTextCursor::End);
  // Text typed at the end lands in the paragraph that follows the table.
  after.insertText(QStringLiteral("После таблицы"));
  // Paragraphs the user left empty between two others stay, and so does the one a table stands
  // on when it starts a page (it takes room then).
  after.insertBlock();
  after.insertBlock();
  QTextBlockFormat pageBreak;
  pageBreak.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
  // The third new paragraph starts a page, and the second table goes into it.
  after.insertBlock(pageBreak);
  editor.Format();
  editor.SetTextCursor(after);
  ASSERT_TRUE(editor.Operations().InsertTable(1, 1, TableLook::Report()).isEmpty());
  const auto files = OdtPackageFiles(editor.Document(), PropertiesOf(editor), QStringLiteral("t"));
  // The first table's empty paragraph is left out; the two empty paragraphs and the page-break one
  // stay as "p:", and the paragraph after the second table comes last.
  EXPECT_EQ(OdtBodySequence(files[1].second),
            (QStringList{QStringLiteral("p:Таблица ниже:"), QStringLiteral("table"),
                         QStringLiteral("p:После таблицы"), QStringLiteral("p:"), QStringLiteral("p:"),
                         QStringLiteral("p:"), QStringLiteral("table"), QStringLiteral("p:")}));
}

TEST(FileTest, SavingIsAtomicAndFailuresSaySo) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("doc.txt"));
  SaveFileAtomically(path, "old");
  // The second save replaces the first contents whole.
  SaveFileAtomically(path, "new contents");
  EXPECT_EQ(ReadFileBytes(path), QByteArray("new contents"));
  // A path below a file cannot be written; the message is Russian and the old file is intact.
  const QString below = path + QStringLiteral("/inside.txt");
  try {
    SaveFileAtomically(below, "x");
    // Reached only if no exception was thrown.
    ADD_FAILURE() << "no error";
  } catch (const DocumentError& error) {
    // "Не удалось" is Russian for "could not".
    EXPECT_TRUE(error.Message().contains(QStringLiteral("Не удалось")));
  }
  EXPECT_EQ(ReadFileBytes(path), QByteArray("new contents"));
  // A missing file is reported as a DocumentError too.
  EXPECT_THROW(ReadFileBytes(dir.filePath(QStringLiteral("missing.rvd"))), DocumentError);
  // Only doc.txt is left: neither the two saves, the failed save nor the failed read left a
  // temporary or partial file behind.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("doc.txt")});
}

// What other programs show of our exports: overline, capitals, letter spacing, scale and line
// height reach HTML (spacing and scale ODT and RTF too), a paragraph in a table cell carries its
// gaps so that readers add none of their own, and a PNG picture stays lossless in the PDF.
TEST(ExportTest, LooksAndGapsReachOtherReadersAndPicturesStayLossless) {
  PagedEditor editor;
  editor.Clear();
  QTextCursor cursor(editor.Document());
  QTextBlockFormat block;
  // 150 percent proportional line height, expected in HTML as "line-height: 150%".
  block.setLineHeight(150, QTextBlockFormat::ProportionalHeight);
  cursor.setBlockFormat(block);
  QTextCharFormat look;
  look.setFontOverline(true);
  look.setFontCapitalization(QFont::AllUppercase);
  look.setFontLetterSpacingType(QFont::AbsoluteSpacing);
  // 2 points at 96/72 pixels a point is about 2.667 pixels; HTML must give "2pt", ODT "2.00pt",
  // and the RTF read-back must land within 0.01 of 2.667.
  look.setFontLetterSpacing(2.0 * 96 / 72);  // 2 points, as the font dialog sets it
  // A stretch of 150 is expected as font-stretch 150% in HTML and text-scale 150% in ODT.
  look.setFontStretch(150);
  cursor.insertText(QStringLiteral("вразрядку"), look);
  RichTable table = editor.Doc().AddTable(1, 1, TableLook::Report());
  // The cell is cleared and given two paragraphs, each of which must carry its own gaps in the
  // HTML.
  RichDocument cell = table.Cell(0, 0);
  cell.Clear();
  cell.AddNL(QStringLiteral("строка один"), 0, 0);
  cell.AddNL(QStringLiteral("строка два"), 0, 0);
  QImage picture(40, 30, QImage::Format_RGB32);
  // The largest values are 39 × 6 = 234, 29 × 8 = 232 and 63 × 4 = 252, since x XOR y is at most
  // 63 for x below 40 and y below 30, so every channel stays within 0 to 255 and the picture is no
  // flat colour.
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x) picture.setPixel(x, y, qRgb(x * 6, y * 8, (x ^ y) * 4));
  editor.Doc().AddPicture(picture, 0);
  editor.Format();

  const QString html = QString::fromUtf8(WriteHtml(editor.Document(), PropertiesOf(editor), QStringLiteral("t")));
  for (const char* css : {"text-decoration: overline", "text-transform: uppercase", "letter-spacing: 2pt",
                          "font-stretch: 150%", "line-height: 150%"})
    EXPECT_TRUE(html.contains(QLatin1String(css))) << css;
  // Matches every p tag with or without a style attribute; each must carry margin-top,
  // margin-bottom and line-height.
  static const QRegularExpression paragraph(QStringLiteral("<p( style=\"[^\"]*\")?>"));
  int paragraphs = 0;
  // The loop's increment counts the matches; at least three p tags are expected.
  for (auto it = paragraph.globalMatch(html); it.hasNext(); ++paragraphs) {
    const QString tag = it.next().captured(0);
    EXPECT_TRUE(tag.contains(QStringLiteral("margin-top: ")) && tag.contains(QStringLiteral("margin-bottom: ")) &&
                tag.contains(QStringLiteral("line-height: ")))
        << tag.toStdString();
  }
  EXPECT_GE(paragraphs, 3);

  const auto files = OdtPackageFiles(editor.Document(), PropertiesOf(editor), QStringLiteral("t"));
  const std::map<QString, QByteArray> odt(files.begin(), files.end());
  const QByteArray content = odt.at(QStringLiteral("content.xml"));
  EXPECT_TRUE(content.contains("fo:letter-spacing=\"2.00pt\"")) << content.toStdString();
  EXPECT_TRUE(content.contains("style:text-scale=\"150%\""));

  SafeTextDocument back;
  // RTF written and read into a fresh document; the first fragment of its first paragraph is the
  // spaced-out word.
  ReadRtf(WriteRtf(editor.Document(), PropertiesOf(editor)), &back, nullptr);
  const QTextCharFormat read = back.begin().begin().fragment().charFormat();
  EXPECT_EQ(read.fontLetterSpacingType(), QFont::AbsoluteSpacing);
  EXPECT_NEAR(read.fontLetterSpacing(), 2.0 * 96 / 72, 0.01);
  EXPECT_EQ(read.fontStretch(), 150);
  EXPECT_EQ(read.fontCapitalization(), QFont::AllUppercase);

  const QByteArray pdf = WritePdf(editor.Document(), editor.Geometry(), PropertiesOf(editor), QStringLiteral("t"));
  EXPECT_TRUE(pdf.contains("/Subtype /Image"));
  // A PNG source must not be stored with the JPEG DCT filter.
  EXPECT_FALSE(pdf.contains("/DCTDecode")) << "a picture stored as JPEG";
}
