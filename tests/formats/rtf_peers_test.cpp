// RTF as other programs write it: LibreOffice's files (made from the HTML beside them) read with
// every word LibreOffice reads from them, in order, with their tables, pictures and lists; small
// files in the manner of other word processors show the one thing each of them gets wrong when
// a skipped word swallows text, a shape's picture is lost, a relative table runs off the page or
// the paper is taken for A4.
#include <gtest/gtest.h>

#include <functional>

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>

#include "DocumentFormats.h"
#include "ListMarkers.h"
#include "RichFormats.h"
#include "RtfFormat.h"
#include "SafeDocument.h"

namespace {

QByteArray Fixture(const QString& name) {
  QFile file(QStringLiteral(ROVALESH_RTF_FIXTURES "/") + name);
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
  return file.readAll();
}

QStringList Words(const QString& text) {
  return text.split(QRegularExpression(QStringLiteral("[\\s\\x{FFFC}]+")), Qt::SkipEmptyParts);
}

// The words of LibreOffice's plain text of a file, without the list labels it writes at the
// start of a line ("5.", "•").
QStringList PeerWords(const QByteArray& utf8) {
  QStringList words;
  QString text = QString::fromUtf8(utf8);
  text.remove(QChar(0xFEFF));
  static const QRegularExpression label(QStringLiteral("^\\s*(\\d+\\.|•)\\s+"));
  for (QString line : text.split(QLatin1Char('\n'))) words += Words(line.remove(label));
  return words;
}

// Every picture run of the document, table cells included, in order.
std::vector<QTextImageFormat> Pictures(const QTextDocument* document) {
  std::vector<QTextImageFormat> pictures;
  for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
    for (auto it = block.begin(); !it.atEnd(); ++it)
      if (it.fragment().charFormat().isImageFormat()) pictures.push_back(it.fragment().charFormat().toImageFormat());
  return pictures;
}

std::vector<QTextTable*> Tables(const QTextDocument* document) {
  std::vector<QTextTable*> tables;
  std::function<void(QTextFrame*)> walk = [&](QTextFrame* frame) {
    for (QTextFrame* child : frame->childFrames()) {
      if (auto* table = qobject_cast<QTextTable*>(child)) tables.push_back(table);
      walk(child);
    }
  };
  walk(document->rootFrame());
  return tables;
}

double Px(int twips, const QTextDocument* document) { return twips * LayoutDpi(document) / 1440.0; }

}  // namespace

TEST(RtfPeersTest, LibreOfficeFilesReadWithEveryWordTableAndPicture) {
  struct Case {
    const char* name;
    int tables, pictures;
  };
  for (const Case& c : {Case{"libreoffice-pictures", 1, 2}, Case{"libreoffice-report", 2, 2}}) {
    SCOPED_TRACE(c.name);
    SafeTextDocument document;
    DocumentProperties properties;
    ReadRtf(Fixture(QString::fromLatin1(c.name) + QStringLiteral(".rtf")), &document, &properties);
    EXPECT_EQ(
        Words(document.toPlainText()).join(QLatin1Char(' ')).toStdString(),
        PeerWords(Fixture(QString::fromLatin1(c.name) + QStringLiteral(".txt"))).join(QLatin1Char(' ')).toStdString());
    EXPECT_EQ(int(Tables(&document).size()), c.tables);
    const std::vector<QTextImageFormat> pictures = Pictures(&document);
    ASSERT_EQ(int(pictures.size()), c.pictures);
    for (const QTextImageFormat& picture : pictures) EXPECT_FALSE(DocumentImage(&document, picture.name()).isNull());
    // Every table fits the text: relative widths come as edges near 65534 twips.
    for (QTextTable* table : Tables(&document)) {
      const QTextLength width = table->format().width();
      EXPECT_TRUE(width.type() == QTextLength::PercentageLength || width.rawValue() <= Px(12240, &document))
          << width.rawValue();
    }
  }

  // The pictures in the size the HTML gave them (pixels at 96 dpi), the anchored one too.
  SafeTextDocument document;
  ReadRtf(Fixture(QStringLiteral("libreoffice-pictures.rtf")), &document, nullptr);
  const std::vector<QTextImageFormat> pictures = Pictures(&document);
  ASSERT_EQ(pictures.size(), 2u);
  EXPECT_NEAR(pictures[0].width(), Px(40 * 15, &document), 1);
  EXPECT_NEAR(pictures[1].width(), Px(80 * 15, &document), 1);
  EXPECT_NEAR(pictures[1].height(), Px(60 * 15, &document), 1);

  // The report: the list that starts at 5, the merged cells, the table in a cell.
  SafeTextDocument report;
  ReadRtf(Fixture(QStringLiteral("libreoffice-report.rtf")), &report, nullptr);
  const QTextList* list = nullptr;
  for (QTextBlock block = report.begin(); block.isValid() && !list; block = block.next())
    if (block.text() == QStringLiteral("пятый")) list = block.textList();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(ListStartOf(list->format()), 5);
  QTextTable* outer = Tables(&report).front();
  EXPECT_EQ(outer->cellAt(0, 0).columnSpan(), 2);
  EXPECT_EQ(outer->cellAt(0, 2).rowSpan(), 2);
}

TEST(RtfPeersTest, SkippedWordsNeverSwallowTheTextAfterThem) {
  struct Case {
    const char* what;
    QByteArray body;
    QString text;
  };
  const Case cases[] = {
      // Every row of the most common word processor names its table style.
      {"a table style in a row",
       "\\trowd\\irow0\\irowband0\\ltrrow\\ts11\\trgaph108\\trleft-108\\cellx2000\\cellx4000"
       "\\pard\\plain\\ltrpar\\ql\\intbl\\yts11 one\\cell two\\cell\\pard\\plain\\intbl\\trowd\\ts11\\trgaph108"
       "\\cellx2000\\cellx4000\\row\\pard\\plain\\ltrpar after\\par",
       QStringLiteral("one two after")},
      {"a table style sheet entry",
       "{\\stylesheet{\\ql Normal;}{\\*\\ts11\\tsrowd\\trftsWidthB3 Normal Table;}}"
       "text\\par",
       QStringLiteral("text")},
      {"a destination word inside a group", "{\\b bold \\header still}\\par", QStringLiteral("bold still")},
      {"a \\u fallback cut short by a paragraph", "\\uc1\\u1087\\par x\\par", QStringLiteral("\u043F x")},
      {"a footnote separator", "{\\ftnsep \\pard\\plain \\chftnsep\\par}body\\par", QStringLiteral("body")},
      {"a starred unknown destination", "{\\*\\unknownthing hidden}shown\\par", QStringLiteral("shown")},
      {"an unknown group that is no destination", "{\\unknownword visible}\\par", QStringLiteral("visible")},
      {"an unstarred bookmark", "a{\\bkmkstart mark}b{\\bkmkend mark}c\\par", QStringLiteral("abc")},
  };
  for (const Case& c : cases) {
    SafeTextDocument document;
    ReadRtf("{\\rtf1\\ansi " + c.body + "}", &document, nullptr);
    EXPECT_EQ(Words(document.toPlainText()).join(QLatin1Char(' ')).toStdString(), c.text.toStdString()) << c.what;
  }
}

TEST(RtfPeersTest, ShapePicturesAreReadAtTheirAnchorInTheirSize) {
  QByteArray png;
  {
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(Qt::red);
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "png");
  }
  const QByteArray pict = "{\\pict\\picw4\\pich3\\picwgoal60\\pichgoal45\\pngblip " + png.toHex() + "}";
  const QByteArray shape =
      "{\\shp{\\*\\shpinst\\shpleft100\\shptop0\\shpright1540\\shpbottom720\\shpbypara"
      "{\\sp{\\sn shapeType}{\\sv 75}}{\\sp{\\sn fillBlip}{\\sv " +
      pict +
      "}}"
      "{\\sp{\\sn pib}{\\sv " +
      pict + "}}}{\\shprslt{\\*\\do\\dobxcolumn}" + pict + "}}";
  const QByteArray group =
      "{\\shpgrp{\\*\\shpinst\\shpleft0\\shptop0\\shpright4000\\shpbottom2000"
      "{\\shp{\\*\\shpinst\\shpleft0\\shptop0\\shpright10\\shpbottom10{\\sp{\\sn pib}{\\sv " +
      pict + "}}}}{\\shp{\\*\\shpinst{\\sp{\\sn pib}{\\sv " + pict + "}}}}}}";
  SafeTextDocument document;
  ReadRtf("{\\rtf1\\ansi before " + shape + "after\\par " + group + "\\par}", &document, nullptr);
  EXPECT_EQ(Words(document.toPlainText()).join(QLatin1Char(' ')), QStringLiteral("before after"));
  const std::vector<QTextImageFormat> pictures = Pictures(&document);
  ASSERT_EQ(pictures.size(), 3u) << "the shape's picture once, and both pictures of the group";
  EXPECT_NEAR(pictures[0].width(), Px(1440, &document), 0.5);
  EXPECT_NEAR(pictures[0].height(), Px(720, &document), 0.5);
  EXPECT_EQ(document.begin().text().indexOf(QChar::ObjectReplacementCharacter), 7) << "at the anchor";
  for (size_t i = 1; i < 3; ++i) EXPECT_NEAR(pictures[i].width(), Px(60, &document), 0.5);

  // A shape that names \\shpinst twice is one shape: the shapes after it still show.
  const QByteArray twice = "{\\shp{\\*\\shpinst\\shpinst{\\sp{\\sn pib}{\\sv " + pict + "}}}}";
  SafeTextDocument again;
  ReadRtf("{\\rtf1\\ansi " + twice + shape + "\\par}", &again, nullptr);
  EXPECT_EQ(Pictures(&again).size(), 2u);
}

TEST(RtfPeersTest, RelativeTablesFitTheTextAndThePaperIsLetterByDefault) {
  SafeTextDocument document;
  DocumentProperties properties;
  ReadRtf(
      "{\\rtf1\\ansi \\trowd\\cellx21845\\cellx43690\\cellx65534\\pard\\intbl a\\cell b\\cell c\\cell\\row\\pard\\par}",
      &document, &properties);
  const std::vector<QTextTable*> tables = Tables(&document);
  ASSERT_EQ(tables.size(), 1u);
  const QTextTableFormat format = tables.front()->format();
  EXPECT_EQ(format.width().type(), QTextLength::PercentageLength);
  EXPECT_DOUBLE_EQ(format.width().rawValue(), 100);
  EXPECT_EQ(format.columnWidthConstraints().size(), 3);
  // Half of LibreOffice's scale is half the text; a little past the paper is the whole text.
  for (const auto& [edges, percent] : {std::pair{QByteArray("\\cellx16383\\cellx32767"), 50.0},
                                       std::pair{QByteArray("\\cellx7000\\cellx14000"), 100.0}}) {
    SafeTextDocument half;
    ReadRtf("{\\rtf1\\ansi \\trowd" + edges + "\\pard\\intbl a\\cell b\\cell\\row\\pard\\par}", &half, nullptr);
    ASSERT_EQ(Tables(&half).size(), 1u);
    EXPECT_EQ(Tables(&half).front()->format().width().type(), QTextLength::PercentageLength);
    EXPECT_NEAR(Tables(&half).front()->format().width().rawValue(), percent, 0.1) << edges.toStdString();
  }

  EXPECT_EQ(properties.page.pageSize.id(), QPageSize::Letter);
  EXPECT_EQ(properties.page.orientation, QPageLayout::Portrait);
  EXPECT_NEAR(properties.page.margins.left(), 31.75, 0.01);
  EXPECT_NEAR(properties.page.margins.top(), 25.4, 0.01);

  // A table within the paper keeps its size; a file that names its paper keeps it.
  SafeTextDocument fixed;
  ReadRtf(
      "{\\rtf1\\ansi\\paperw11906\\paperh16838\\margl1134\\margr1134 \\trowd\\cellx3000\\cellx6000"
      "\\pard\\intbl a\\cell b\\cell\\row\\pard\\par}",
      &fixed, &properties);
  EXPECT_EQ(Tables(&fixed).front()->format().width().type(), QTextLength::FixedLength);
  EXPECT_NEAR(Tables(&fixed).front()->format().width().rawValue(), Px(6000, &fixed), 0.5);
  EXPECT_EQ(properties.page.pageSize.id(), QPageSize::A4);
  EXPECT_NEAR(properties.page.margins.left(), 20, 0.01);
}
