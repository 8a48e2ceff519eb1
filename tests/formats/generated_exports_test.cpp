// Generated documents exported: a text file reads back with the document's text; the HTML page,
// read by Qt's HTML reader, and the ODT package's content, read as XML, hold the document's
// paragraphs with their text, in order.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QTextBlock>
#include <QXmlStreamReader>

#include "DocumentFormats.h"
#include "DocumentGenerator.h"
#include "SafeDocument.h"

namespace {

// The text of every paragraph in document order (cells too), pictures and list markers left out.
// Empty paragraphs are left out too: the exports leave out the empty ones Qt keeps next to tables,
// and HTML gives the others a no-break space to keep their height.
QStringList ParagraphTexts(const QTextDocument* document) {
  QStringList texts;
  for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
    QString text = block.text();
    text.remove(QChar::ObjectReplacementCharacter);
    if (!text.isEmpty() && text != QString(QChar::Nbsp)) texts << text;
  }
  return texts;
}

// The texts with every run of white space one space, and none at the ends. The page keeps its
// white space (white-space: pre-wrap), as browsers show it; the HTML readers of Qt and of
// LibreOffice collapse it all the same.
QStringList Collapsed(const QStringList& texts) {
  QStringList collapsed;
  for (const QString& text : texts)
    if (!text.simplified().isEmpty()) collapsed << text.simplified();
  return collapsed;
}

// The text of the paragraphs and headings of an ODT content.xml that have text, in order.
QStringList OdtParagraphTexts(const QByteArray& xml, QString* error) {
  QStringList texts;
  QXmlStreamReader reader(xml);
  int depth = 0;  // inside a paragraph: its nesting of elements
  QString text;
  while (!reader.atEnd()) {
    reader.readNext();
    const QStringView name = reader.qualifiedName();
    if (reader.isStartElement()) {
      if (depth > 0) ++depth;
      if (depth == 0 && (name == u"text:p" || name == u"text:h")) depth = 1, text.clear();
      if (depth > 0 && name == u"text:tab") text += u'\t';
      if (depth > 0 && name == u"text:line-break") text += QChar(QChar::LineSeparator);
      if (depth > 0 && name == u"text:s") text += QString(qMax(1, reader.attributes().value(QStringLiteral("text:c")).toInt()), u' ');
    } else if (reader.isEndElement() && depth > 0) {
      if (--depth == 0 && !text.isEmpty()) texts << text;
    } else if (reader.isCharacters() && depth > 0) {
      text += reader.text();
    }
  }
  if (reader.hasError()) *error = reader.errorString();
  return texts;
}

std::string FirstDifference(const QStringList& expected, const QStringList& actual) {
  for (qsizetype i = 0; i < std::max(expected.size(), actual.size()); ++i)
    if (expected.value(i, "(end)") != actual.value(i, "(end)"))
      return QStringLiteral("paragraph %1\n  expected: '%2'\n  actual:   '%3'")
          .arg(i + 1)
          .arg(expected.value(i, "(end)"), actual.value(i, "(end)"))
          .toStdString();
  return {};
}

}  // namespace

TEST(GeneratedExportsTest, TextFilesReadBackWithTheDocumentsText) {
  for (unsigned seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    SafeTextDocument document;
    DocumentGenerator(seed).Fill(&document);
    const QString text = DocumentPlainText(&document);
    // Read back with the CR LF line ends the files have.
    const auto readBack = [&](DocumentFormat format) {
      return DecodeText(EncodeText(text, format, nullptr), format, nullptr).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    };
    EXPECT_EQ(readBack(DocumentFormat::TextUnicode).toStdString(), text.toStdString());
    QString expected = text;
    expected.replace(QRegularExpression(QStringLiteral("[^\\x{0000}-\\x{007F}\\x{0400}-\\x{045F}«»—–№€…„“”•]")), QStringLiteral("?"));
    EXPECT_EQ(readBack(DocumentFormat::TextAnsi).toStdString(), expected.toStdString());
  }
}

TEST(GeneratedExportsTest, HtmlAndOdtHoldEveryParagraph) {
  for (unsigned seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    SafeTextDocument document;
    DocumentGenerator(seed).Fill(&document);
    const QStringList paragraphs = ParagraphTexts(&document);

    SafeTextDocument html;
    html.setHtml(QString::fromUtf8(WriteHtml(&document, DocumentProperties(), QStringLiteral("x"))));
    EXPECT_EQ(FirstDifference(Collapsed(paragraphs), Collapsed(ParagraphTexts(&html))), "") << "HTML";

    for (const auto& [name, bytes] : OdtPackageFiles(&document, DocumentProperties(), QStringLiteral("x"))) {
      if (!name.endsWith(QStringLiteral(".xml"))) continue;
      QString error;
      const QStringList odt = OdtParagraphTexts(bytes, &error);
      EXPECT_EQ(error, QString()) << name.toStdString();
      if (name == QStringLiteral("content.xml")) {
        EXPECT_EQ(FirstDifference(paragraphs, odt), "") << "ODT";
      }
    }
  }
}
