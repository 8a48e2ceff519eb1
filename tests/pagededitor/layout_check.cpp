/*
 * Checks a laid-out document against a fresh layout of the same content: a clone gets the
 * original's layout settings and the page engine, is laid out in full, and the two are then
 * compared by page count, size, each paragraph and its lines, and each frame and table cell. The
 * first mismatch comes back as a readable line, an empty string meaning none. Coordinates are
 * compared for exact equality, so the document's own layout must match the fresh one to the last
 * fraction. The other helpers make test material: one random edit per call driven by a
 * std::mt19937, a long sentence for cells, and tables given differing column setups by their
 * position.
 */
#include "layout_check.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextTable>
#include <iterator>
#include <memory>

#include "PageEngine.h"

namespace {

// The layout settings are set on the clone explicitly so both sides lay out with the same metrics,
// font, margin, root frame format and page size; InstallPageEngine comes before any layout so the
// clone uses the same engine.
std::unique_ptr<QTextDocument> FreshLayoutOf(const QTextDocument* document) {
  std::unique_ptr<QTextDocument> fresh(document->clone());
  fresh->setUseDesignMetrics(document->useDesignMetrics());
  fresh->setDefaultFont(document->defaultFont());
  fresh->setDocumentMargin(document->documentMargin());
  fresh->rootFrame()->setFrameFormat(document->rootFrame()->frameFormat());
  fresh->setPageSize(document->pageSize());
  InstallPageEngine(fresh.get());
  // Asking for the size lays the whole clone out now; the value itself is dropped.
  fresh->documentLayout()->documentSize();
  return fresh;
}

// Prints the label and both values through QDebug into one string, so any type QDebug can print
// works here, rectangles and sizes included.
template <typename T>
QString Differs(const QString& what, const T& ours, const T& theirs) {
  QString text;
  QDebug(&text) << what << ours << "against" << theirs;
  return text;
}

// Child frames are paired by index; for each pair the bounding rectangle, then whether both are
// tables, then every cell rectangle from the page engine, then the children recursively, stopping
// at the first difference.
QString FrameDifference(QTextFrame* ours, QTextFrame* theirs) {
  QAbstractTextDocumentLayout* ourLayout = ours->document()->documentLayout();
  QAbstractTextDocumentLayout* theirLayout = theirs->document()->documentLayout();
  const QList<QTextFrame*> ourFrames = ours->childFrames();
  const QList<QTextFrame*> theirFrames = theirs->childFrames();
  if (ourFrames.size() != theirFrames.size()) return Differs("frames", ourFrames.size(), theirFrames.size());
  for (qsizetype i = 0; i < ourFrames.size(); ++i) {
    const QString frame = QStringLiteral("frame at %1:").arg(ourFrames[i]->firstPosition());
    const QRectF ourRect = ourLayout->frameBoundingRect(ourFrames[i]);
    const QRectF theirRect = theirLayout->frameBoundingRect(theirFrames[i]);
    if (ourRect != theirRect) return Differs(frame, ourRect, theirRect);
    auto* ourTable = qobject_cast<QTextTable*>(ourFrames[i]);
    auto* theirTable = qobject_cast<QTextTable*>(theirFrames[i]);
    if ((ourTable != nullptr) != (theirTable != nullptr)) return frame + QStringLiteral(" a table on one side only");
    // cellAt returns a merged cell for each position it covers, so such a cell is compared once
    // for each.
    for (int r = 0; ourTable && r < ourTable->rows(); ++r) {
      for (int c = 0; c < ourTable->columns(); ++c) {
        const QRectF ourCell = EngineCellRect(ours->document(), ourTable, ourTable->cellAt(r, c));
        const QRectF theirCell = EngineCellRect(theirs->document(), theirTable, theirTable->cellAt(r, c));
        if (ourCell != theirCell) return Differs(frame + QStringLiteral(" cell %1,%2").arg(r).arg(c), ourCell, theirCell);
      }
    }
    if (QString inner = FrameDifference(ourFrames[i], theirFrames[i]); !inner.isEmpty()) return inner;
  }
  return {};
}

// Compares one pair of paragraphs, from bounding rectangle to line count and text options, then
// each line's position, text range, width and natural width; the label quotes the first 30
// characters.
QString BlockDifference(const QTextBlock& a, const QTextBlock& b, const QAbstractTextDocumentLayout* ours,
                        const QAbstractTextDocumentLayout* theirs) {
  const QString block = QStringLiteral("paragraph %1 \"%2\":").arg(a.blockNumber()).arg(a.text().left(30));
  if (ours->blockBoundingRect(a) != theirs->blockBoundingRect(b))
    return Differs(block, ours->blockBoundingRect(a), theirs->blockBoundingRect(b));
  const QTextLayout* la = a.layout();
  const QTextLayout* lb = b.layout();
  if (la->lineCount() != lb->lineCount()) return Differs(block + QStringLiteral(" lines"), la->lineCount(), lb->lineCount());
  const QTextOption oa = la->textOption(), ob = lb->textOption();
  if (oa.alignment() != ob.alignment() || oa.textDirection() != ob.textDirection() || oa.wrapMode() != ob.wrapMode())
    return block + QStringLiteral(" text options");
  for (int i = 0; i < la->lineCount(); ++i) {
    const QTextLine x = la->lineAt(i), y = lb->lineAt(i);
    const QString line = block + QStringLiteral(" line %1").arg(i);
    if (x.position() != y.position()) return Differs(line, x.position(), y.position());
    // QPoint only carries start and length so both print as one value.
    if (x.textStart() != y.textStart() || x.textLength() != y.textLength())
      return Differs(line + QStringLiteral(" text"), QPoint(x.textStart(), x.textLength()), QPoint(y.textStart(), y.textLength()));
    if (x.width() != y.width()) return Differs(line + QStringLiteral(" width"), x.width(), y.width());
    if (x.naturalTextWidth() != y.naturalTextWidth())
      return Differs(line + QStringLiteral(" natural width"), x.naturalTextWidth(), y.naturalTextWidth());
  }
  return {};
}

}  // namespace

// Order: pages, size, paragraph count, then paragraphs, then frames.
QString DifferenceFromFreshLayout(const QTextDocument* document) {
  const auto fresh = FreshLayoutOf(document);
  QAbstractTextDocumentLayout* ours = document->documentLayout();
  QAbstractTextDocumentLayout* theirs = fresh->documentLayout();
  if (ours->pageCount() != theirs->pageCount()) return Differs("pages", ours->pageCount(), theirs->pageCount());
  if (ours->documentSize() != theirs->documentSize()) return Differs("size", ours->documentSize(), theirs->documentSize());
  // The count is checked first so the parallel walk below never moves the clone's block past its
  // end.
  if (document->blockCount() != fresh->blockCount()) return Differs("paragraphs", document->blockCount(), fresh->blockCount());
  for (QTextBlock a = document->begin(), b = fresh->begin(); a.isValid(); a = a.next(), b = b.next())
    if (QString difference = BlockDifference(a, b, ours, theirs); !difference.isEmpty()) return difference;
  return FrameDifference(document->rootFrame(), fresh->rootFrame());
}

// Makes one random edit and returns its description for the failure message; the same seed gives
// the same edits.
QString TypeRandomKey(QTextDocument* document, std::mt19937& random) {
  // The two empty entries make a deletion twice as likely as any other key, 2 of the 11.
  static const QString keys[] = {QStringLiteral("к"), QStringLiteral("ж"), QStringLiteral(" "),
                                 QStringLiteral("Круголёт"), QStringLiteral("\t"), QString(QChar(0x05D0)),
                                 QString(QChar::LineSeparator), QStringLiteral("B"), QStringLiteral("\n"),
                                 QString(), QString()};  // B: a bold letter; empty: a deletion
  QTextCursor cursor(document);
  const QList<QTextFrame*> frames = document->rootFrame()->childFrames();
  // A random child frame of the root, kept only if it is a table.
  auto* table = frames.isEmpty() ? nullptr : qobject_cast<QTextTable*>(frames[int(random() % frames.size())]);
  // Half the time, when there is a table, the edit goes into one of its cells; the coin is drawn
  // even when there is none.
  if (random() % 2 && table) {
    const QTextTableCell cell = table->cellAt(int(random() % table->rows()), int(random() % table->columns()));
    // Any position from the cell's first to its last inclusive, hence the + 1.
    cursor.setPosition(cell.firstPosition() + int(random() % (cell.lastPosition() - cell.firstPosition() + 1)));
  } else {
    // Any position from 0 to characterCount() - 2 in the whole document.
    cursor.setPosition(int(random() % (document->characterCount() - 1)));
  }
  const QString& key = keys[random() % std::size(keys)];
  const int at = cursor.position();
  if (key.isEmpty()) {
    // At a paragraph start deletePreviousChar would join two paragraphs, so no deletion is made
    // there.
    if (cursor.atBlockStart()) return QStringLiteral("nothing deleted at %1").arg(at);
    cursor.deletePreviousChar();
    return QStringLiteral("a letter deleted at %1").arg(at);
  }
  if (key == QStringLiteral("\n")) {
    cursor.insertBlock();
    return QStringLiteral("a new paragraph at %1").arg(at);
  }
  if (key == QStringLiteral("B")) {
    // Starts from the format at the cursor and adds only bold; the letter inserted is "Ж".
    QTextCharFormat bold = cursor.charFormat();
    bold.setFontWeight(QFont::Bold);
    cursor.insertText(QStringLiteral("Ж"), bold);
    return QStringLiteral("a bold letter at %1").arg(at);
  }
  cursor.insertText(key);
  // A tab is shown as \t so the message stays on one readable line.
  return QStringLiteral("\"%1\" typed at %2").arg(key == QStringLiteral("\t") ? QStringLiteral("\\t") : key).arg(at);
}

// A long sentence ending in a space, typed into cell (1, 1) of every fourth frame position that
// holds a table.
QString LongCellText() {
  return QStringLiteral("Рождённый в этот час наделён спокойной силой и умением доводить начатое "
                        "до конца, ему легко даются ремёсла, требующие терпения и точной руки. ");
}

// The switch goes by the frame's index among all root child frames, non-table frames counted: 0,
// 4, ... keep their format; 1, 5, ... get 100% width with equal percentage columns, 25% each for
// four; 2, 6, ... lose their width and get fixed columns of 90; 3, 7, ... get the long text.
void GiveTablesEveryKindOfColumn(QTextDocument* document) {
  const QList<QTextFrame*> frames = document->rootFrame()->childFrames();
  for (qsizetype t = 0; t < frames.size(); ++t) {
    auto* table = qobject_cast<QTextTable*>(frames[t]);
    if (!table) continue;
    const int columns = table->columns();
    QTextTableFormat format = table->format();
    switch (t % 4) {
      case 1:
        format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
        format.setColumnWidthConstraints(
            QVector<QTextLength>(columns, QTextLength(QTextLength::PercentageLength, 100.0 / columns)));
        table->setFormat(format);
        break;
      case 2:
        // An empty QTextLength leaves the table width unset.
        format.setWidth(QTextLength());
        format.setColumnWidthConstraints(QVector<QTextLength>(columns, QTextLength(QTextLength::FixedLength, 90)));
        table->setFormat(format);
        break;
      case 3:
        // Only tables with at least two rows and two columns have a cell (1, 1).
        if (table->rows() > 1 && columns > 1) QTextCursor(table->cellAt(1, 1).firstCursorPosition()).insertText(LongCellText());
        break;
    }
  }
}
