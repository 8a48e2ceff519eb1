// Writes the seed documents of the native reader's fuzz target into a folder: a few small
// documents that between them hold every kind of content the reader builds, and documents from
// the round-trip tests' generator. Given a second folder, writes the generated documents there as
// RTF too, for the RTF reader's target.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTextCursor>
#include <QTextList>
#include <QTextTable>
#include <cstdio>
#include <functional>

#include "DocumentFormats.h"
#include "DocumentGenerator.h"
#include "fuzz_support.h"
#include "RtfFormat.h"
#include "SafeDocument.h"

namespace {

// Seed with character formats (bold, size, colour), a justified block with margins in a second
// block, and a hyperlink run.
void Styled(QTextCursor& cursor) {
  QTextCharFormat bold;
  bold.setFontWeight(QFont::Bold);
  bold.setFontPointSize(14);
  bold.setForeground(QColor(120, 20, 20));
  cursor.insertText(QStringLiteral("Коло года"), bold);
  QTextBlockFormat indented;
  indented.setLeftMargin(24);
  indented.setTopMargin(6);
  indented.setAlignment(Qt::AlignJustify);
  cursor.insertBlock(indented);
  QTextCharFormat link;
  link.setAnchor(true);
  link.setAnchorHref(QStringLiteral("https://example.org/"));
  cursor.insertText(QStringLiteral("ссылка"), link);
}

// A 3×3 table that uses all three column width kinds (percentage, fixed, variable), with the
// top-left 2×2 merged. Text goes into the merged cell and into the untouched corner cell (2,2).
void Merged(QTextCursor& cursor) {
  QTextTableFormat format;
  format.setCellPadding(3);
  format.setCellSpacing(1);
  format.setColumnWidthConstraints({QTextLength(QTextLength::PercentageLength, 40),
                                    QTextLength(QTextLength::FixedLength, 80),
                                    QTextLength(QTextLength::VariableLength, 0)});
  QTextTable* table = cursor.insertTable(3, 3, format);
  table->mergeCells(0, 0, 2, 2);
  table->cellAt(0, 0).firstCursorPosition().insertText(QStringLiteral("объединённая"));
  table->cellAt(2, 2).firstCursorPosition().insertText(QStringLiteral("угол"));
}

void Nested(QTextCursor& cursor) {
  QTextCursor at = cursor;
  // Each pass puts a 1×2 table into the first cell of the previous one, which gives three levels.
  // The second cell of each table holds its level, 0, 1 or 2.
  for (int level = 0; level < 3; ++level) {
    QTextTable* table = at.insertTable(1, 2);
    table->cellAt(0, 1).firstCursorPosition().insertText(QString::number(level));
    at = table->cellAt(0, 0).firstCursorPosition();
  }
}

void Listed(QTextCursor& cursor) {
  QTextListFormat numbers;
  numbers.setStyle(QTextListFormat::ListDecimal);
  numbers.setNumberSuffix(QStringLiteral(")"));
  // The list takes the cursor's current block. The next insertBlock continues the list, which
  // gives items "1)" and "2)".
  cursor.createList(numbers);
  cursor.insertText(QStringLiteral("первый"));
  cursor.insertBlock();
  cursor.insertText(QStringLiteral("второй"));
}

void Framed(QTextCursor& cursor) {
  QTextFrameFormat format;
  format.setBorder(2);
  format.setPadding(4);
  format.setWidth(QTextLength(QTextLength::FixedLength, 200));
  // Text goes through a cursor at the frame's own first position, so it ends up inside the frame
  // and not after it.
  QTextFrame* frame = cursor.insertFrame(format);
  QTextCursor inside = frame->firstCursorPosition();
  inside.insertText(QStringLiteral("в рамке"));
}

void Pictured(QTextCursor& cursor) {
  QImage picture(6, 4, QImage::Format_RGB32);
  picture.fill(QColor(30, 90, 160));
  // The image is registered as a document resource under the same name the image format refers to,
  // so the document holds the picture itself and not a dangling name. The 6-pixel-wide picture is
  // shown 12 wide.
  cursor.document()->addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("p.png")),
                                 picture);
  QTextImageFormat image;
  image.setName(QStringLiteral("p.png"));
  image.setWidth(12);
  cursor.insertImage(image);
}

bool WriteFile(const QDir& folder, const QString& name, const QByteArray& bytes) {
  QFile file(folder.filePath(name));
  // Success needs the file to open, every byte to be written and the flush to succeed. Any failure
  // prints the path and returns false.
  if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush()) return true;
  std::fprintf(stderr, "native_seeds: cannot write %s\n", qPrintable(file.fileName()));
  return false;
}

// Generated documents small enough for the fuzzers' length limit (16 KB), natively and as RTF.
bool WriteGenerated(const QDir& native, const QDir* rtf) {
  int written = 0;
  // Seeds 1 to 200 are tried until 24 documents are written. Seeds whose output is too long are
  // skipped, so fewer than 24 come out if too many are oversized.
  for (unsigned seed = 1; seed <= 200 && written < 24; ++seed) {
    SafeTextDocument document;
    DocumentGenerator(seed).Fill(&document);
    const QByteArray bytes = WriteNative(&document, DocumentProperties());
    const QByteArray text = WriteRtf(&document, DocumentProperties());
    // RTF length only disqualifies a seed when an RTF folder was given.
    if (bytes.size() > 16384 || (rtf && text.size() > 16384)) continue;
    const QString name = QStringLiteral("generated-%1").arg(seed);
    if (!WriteFile(native, name + QStringLiteral(".rvd"), bytes)) return false;
    if (rtf && !WriteFile(*rtf, name + QStringLiteral(".rtf"), text)) return false;
    ++written;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  // A wrong argument count exits with 2. A failed file write exits with 1.
  if (argc != 2 && argc != 3) {
    std::fprintf(stderr, "usage: native_seeds FOLDER [RTF_FOLDER]\n");
    return 2;
  }
  // The same offscreen application the fuzz targets use, so the seeds are built under the
  // conditions they will be read in.
  StartFuzzApplication();
  const QDir folder(QString::fromLocal8Bit(argv[1]));
  const std::pair<const char*, std::function<void(QTextCursor&)>> seeds[] = {
      {"styled", Styled}, {"merged", Merged}, {"nested", Nested},
      {"list", Listed},   {"frame", Framed},  {"picture", Pictured},
  };
  for (const auto& [name, build] : seeds) {
    SafeTextDocument document;
    QTextCursor cursor(&document);
    build(cursor);
    if (!WriteFile(folder, QString::fromLatin1(name) + QStringLiteral(".rvd"), WriteNative(&document, DocumentProperties())))
      return 1;
  }
  // Without a second argument this QDir stays unused, because a null pointer goes to
  // WriteGenerated.
  const QDir rtf(argc == 3 ? QString::fromLocal8Bit(argv[2]) : QString());
  return WriteGenerated(folder, argc == 3 ? &rtf : nullptr) ? 0 : 1;
}
