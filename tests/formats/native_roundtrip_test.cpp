// Whatever the program saves in its native format opens again as the same document: documents
// generated from a seed with merged cells, nested tables, lists, frames, pictures and formats
// with every kind of property, and the documents that once could not be reopened.
#include <gtest/gtest.h>

#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>

#include "DocumentFormats.h"
#include "DocumentGenerator.h"
#include "NativeLimits.h"
#include "SafeDocument.h"

namespace {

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
    ReadNative(saved, &reopened, &properties);
  } catch (const DocumentError& error) {
    ADD_FAILURE() << what << ": refused: " << error.what();
    return;
  }
  EXPECT_EQ(WriteNative(&reopened, properties), saved) << what;
  EXPECT_EQ(reopened.toPlainText(), original.toPlainText()) << what;
  EXPECT_EQ(properties.page, SomeProperties().page) << what;
  EXPECT_EQ(reopened.toHtml().toStdString(), original.toHtml().toStdString()) << what;
}

}  // namespace

TEST(NativeRoundTripTest, GeneratedDocumentsReadBackEqual) {
  for (const auto reach : {DocumentGenerator::Reach::Everything, DocumentGenerator::Reach::Editor})
    for (unsigned seed = 1; seed <= 40; ++seed) {
      SafeTextDocument document;
      DocumentGenerator(seed, reach).Fill(&document);
      ExpectReadsBackEqual(document, "seed " + std::to_string(seed));
    }
}

TEST(NativeRoundTripTest, MergedAndPastedTablesReadBackEqual) {
  SafeTextDocument allMerged;
  QTextTable* table = QTextCursor(&allMerged).insertTable(20, 20);
  table->mergeCells(0, 0, 20, 20);
  table->cellAt(0, 0).firstCursorPosition().insertText(QStringLiteral("одна на всех"));
  ExpectReadsBackEqual(allMerged, "20 x 20, all merged");

  SafeTextDocument stripes;
  table = QTextCursor(&stripes).insertTable(6, 6);
  for (int r = 0; r < 6; r += 2) table->mergeCells(r, 0, 2, 6);
  ExpectReadsBackEqual(stripes, "rows merged in pairs");

  SafeTextDocument wide;
  QTextCursor(&wide).insertHtml(QStringLiteral(
      "<table border=1><tr><td colspan=611>шапка</td></tr><tr><td>а</td><td colspan=610>б</td></tr>"
      "</table>"));
  ExpectReadsBackEqual(wide, "pasted colspan=611");

  // Qt keeps two pasted pictures of one address as two runs of one format; read back they are one.
  SafeTextDocument pictures;
  const QString dot = QStringLiteral(
      "<img src=\"data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8"
      "z8DwHwAFBQIAX8jx0gAAAABJRU5ErkJggg==\">");
  QTextCursor(&pictures).insertHtml(QStringLiteral("<p>") + dot + dot + QStringLiteral("</p>"));
  ExpectReadsBackEqual(pictures, "two pasted pictures of one address");

  SafeTextDocument fragment;
  const QByteArray copied = WriteNativeFragment(&wide, [&] {
    QTextCursor all(&wide);
    all.select(QTextCursor::Document);
    return all;
  }(), StyleSheet::Standard());
  SafeTextDocument destination;
  ASSERT_TRUE(ReadNativeFragment(copied, &fragment, &destination));
  EXPECT_EQ(fragment.toPlainText(), wide.toPlainText());
}
