// Writing into a document or a table cell: paragraphs, runs, tables and pictures.
#include "RichDocument.h"

#include <QAbstractTextDocumentLayout>
#include <QTextCursor>
#include <QTextFrame>
#include <QTextImageFormat>
#include <QTextTable>
#include <QUrl>
#include <QUuid>
#include <algorithm>
#include <stdexcept>

#include "RichDocumentPrivate.h"

using namespace richdetail;

namespace richdetail {

namespace {
// Names of the two dynamic properties that hold the per-document counters; RenumberJumps writes
// the jump counter under the same literal name, so the two strings must stay equal.
const char* const kNextJump = "rovalesh_nextJump";
const char* const kNextSerial = "rovalesh_nextSerial";

// Returns the stored value and stores value + 1. A document without the property reads as 0 (an
// invalid QVariant converts to 0), so a fresh document hands out 0, 1, 2...
int TakeCounter(QTextDocument* document, const char* name) {
  const int value = document->property(name).toInt();
  document->setProperty(name, value + 1);
  return value;
}
}  // namespace

// Jump numbers taken while writing are provisional: RenumberJumps, called by Format, replaces them
// with document order. The serial only keeps links from different calls apart, and nothing here
// resets it.
int TakeNextJump(QTextDocument* document) { return TakeCounter(document, kNextJump); }
int TakeNextSerial(QTextDocument* document) { return TakeCounter(document, kNextSerial); }
// Only the jump counter restarts. Clear of the whole document calls this, so the next link written
// after clearing takes number 0 again.
void ResetJumps(QTextDocument* document) { document->setProperty(kNextJump, 0); }

// The run carries both the style's look and its number, so ApplyStyleSheet and the readers can
// find the style again. An unknown number throws std::out_of_range through StyleSheet::Text.
QTextCharFormat StyledCharFormat(const StyleSheet& styles, int textStyle) {
  QTextCharFormat format = styles.Text(textStyle).CharFormat();
  format.setProperty(RichProperty::TextStyleNo, textStyle);
  return format;
}

QTextBlockFormat StyledBlockFormat(const StyleSheet& styles, int paraStyle) {
  QTextBlockFormat format = styles.Para(paraStyle).BlockFormat();
  format.setProperty(RichProperty::ParaStyleNo, paraStyle);
  return format;
}

// With no paragraph styles the block gets a plain format; otherwise it takes style 0's look and
// number. Either way the Vacant flag is added, which IsVacant checks together with an empty block.
QTextBlockFormat VacantBlockFormat(const StyleSheet& styles) {
  QTextBlockFormat format =
      styles.paraStyles.empty() ? QTextBlockFormat() : StyledBlockFormat(styles, 0);
  format.setProperty(RichProperty::Vacant, true);
  return format;
}

}  // namespace richdetail

// For example, id 3 gives "jump:3".
QString JumpHref(int id) { return QStringLiteral("jump:%1").arg(id); }

// The inverse of JumpHref. "jump:3" gives 3, while "jump:-3", "jump:x", "jump:" and any href
// without the prefix give -1. mid(5) skips the five characters of "jump:".
int JumpIdFromHref(const QString& href) {
  if (!href.startsWith(QLatin1String("jump:"))) return -1;
  bool ok = false;
  const int id = href.mid(5).toInt(&ok);
  return ok && id >= 0 ? id : -1;
}

RichDocument::RichDocument(QTextDocument* document, const StyleSheet* styles)
    : document_(document), styles_(styles) {}

// A null table leaves document_ null, which CheckAlive then reports. Row and column are not
// checked here; RichTable::Cell checks them first through CheckCell.
RichDocument::RichDocument(QTextTable* table, int row, int column, const StyleSheet* styles)
    : document_(table ? table->document() : nullptr),
      styles_(styles),
      cellTable_(table),
      cellRow_(row),
      cellColumn_(column) {}

// Each public writer and reader starts here. The QPointer members become null once their object is
// deleted, so a RichDocument that outlived its document or table throws std::logic_error.
void RichDocument::CheckAlive() const {
  if (document_.isNull()) throw std::logic_error("the rich-text document no longer exists");
  if (IsCell() && cellTable_.isNull())
    throw std::logic_error("the table of this cell is no longer in the document");
  if (!styles_) throw std::logic_error("the rich-text document has no style sheet");
}

// The whole-document range comes from the root frame, so it also spans the positions inside
// tables.
int RichDocument::ScopeStart() const {
  if (IsCell()) return cellTable_->cellAt(cellRow_, cellColumn_).firstPosition();
  return document_->rootFrame()->firstPosition();
}

// Every append goes to this position: the end of the scope's last block.
int RichDocument::ScopeEnd() const {
  if (IsCell()) return cellTable_->cellAt(cellRow_, cellColumn_).lastPosition();
  return document_->rootFrame()->lastPosition();
}

namespace richdetail {

// Classifies the block that holds scopeEnd. A vacant block counts as AfterTable when the position
// just before it lies in a table ending right there, otherwise as Reusable. A non-vacant block is
// Reusable only for a whole document that is one empty block with no paragraph style and no child
// frames; for a cell that case is None.
Vacancy LastBlockVacancy(QTextDocument* document, bool isCell, int scopeEnd) {
  const QTextBlock last = document->findBlock(scopeEnd);
  if (IsVacant(last)) {
    QTextCursor before(document);
    // Clamped to 0 so that a vacant first block does not ask for position -1. The position > 0
    // test then skips the table lookup for that block.
    before.setPosition(std::max(0, last.position() - 1));
    const QTextTable* table = last.position() > 0 ? before.currentTable() : nullptr;
    const bool afterTable = table && (table->lastPosition() == last.position() - 1 ||
                                      table->lastPosition() + 1 == last.position());
    return afterTable ? Vacancy::AfterTable : Vacancy::Reusable;
  }
  // A document that holds nothing at all has no paragraph either, whoever emptied it.
  const bool untouched = !isCell && document->blockCount() == 1 && last.length() == 1 &&
                         !last.blockFormat().hasProperty(RichProperty::ParaStyleNo) &&
                         document->rootFrame()->childFrames().isEmpty();
  return untouched ? Vacancy::Reusable : Vacancy::None;
}

}  // namespace richdetail

void RichDocument::Clear() {
  CheckAlive();
  QTextCursor cursor(document_);
  if (IsCell()) {
    cursor.setPosition(ScopeStart());
    cursor.setPosition(ScopeEnd(), QTextCursor::KeepAnchor);
    // Removing the cell's range leaves the cell's single block, which the lines below turn vacant.
    cursor.removeSelectedText();
  } else {
    document_->clear();
    ResetJumps(document_);
  }
  // The remaining block becomes vacant, so the first Add or AddNL writes into it instead of
  // leaving an empty paragraph above.
  cursor.setBlockFormat(VacantBlockFormat(*styles_));
  // Merged, not set: the first block of a cell shares its char format with the cell's own
  // format (borders, background), which must survive.
  if (!styles_->textStyles.empty()) cursor.mergeBlockCharFormat(StyledCharFormat(*styles_, 0));
}

void RichDocument::Add(const QString& text, int textStyle) {
  CheckAlive();
  // The style is looked up before anything is written, so an unknown number throws
  // std::out_of_range while the document is still unchanged.
  const TextStyle& style = styles_->Text(textStyle);
  // Both Reusable and AfterTable mean there is no paragraph to append to, so a new one is made in
  // paragraph style 0.
  if (LastBlockVacancy(document_, IsCell(), ScopeEnd()) != Vacancy::None) {
    AddNL(text, textStyle, 0);
    return;
  }
  InsertRun(text, textStyle, style.hyperlink);
}

void RichDocument::InsertRun(const QString& text, int textStyle, bool hyperlink) {
  // Empty text writes nothing and takes no jump number.
  if (text.isEmpty()) return;
  QTextCharFormat format = StyledCharFormat(*styles_, textStyle);
  if (hyperlink) {
    // A link takes the next jump number and a fresh serial. Two adjacent links of the same style
    // therefore keep different formats and stay two runs.
    const int id = TakeNextJump(document_);
    format.setAnchor(true);
    format.setAnchorHref(JumpHref(id));
    format.setProperty(RichProperty::JumpId, id);
    format.setProperty(RichProperty::JumpSerial, TakeNextSerial(document_));
  }
  QTextCursor cursor(document_);
  cursor.setPosition(ScopeEnd());
  cursor.insertText(text, format);
}

void RichDocument::AddNL(const QString& text, int textStyle, int paraStyle) {
  CheckAlive();
  // Both formats are built before the cursor moves, so an unknown style number throws before the
  // document changes.
  const QTextBlockFormat blockFormat = StyledBlockFormat(*styles_, paraStyle);
  // The block's own char format has no anchor: it only gives an empty paragraph its height.
  const QTextCharFormat blockCharFormat = StyledCharFormat(*styles_, textStyle);
  QTextCursor cursor(document_);
  cursor.setPosition(ScopeEnd());
  // On a Reusable block the formats are set in place, which turns that block into the paragraph.
  // For None and AfterTable a block is inserted after it, so the vacant block after a table stays
  // vacant.
  if (LastBlockVacancy(document_, IsCell(), ScopeEnd()) == Vacancy::Reusable) {
    cursor.setBlockFormat(blockFormat);
    cursor.mergeBlockCharFormat(blockCharFormat);
  } else {
    cursor.insertBlock(blockFormat, blockCharFormat);
  }
  InsertRun(text, textStyle, styles_->Text(textStyle).hyperlink);
}

void RichDocument::AddPicture(const QImage& image, int paraStyle) {
  CheckAlive();
  // An empty AddNL gives the picture its own paragraph in paraStyle, with text style 0.
  AddNL(QString(), 0, paraStyle);
  // A unique name per picture: the document may hold pictures of several reports at once.
  const QUrl name(QStringLiteral("rich-image:") + QUuid::createUuid().toString(QUuid::WithoutBraces));
  document_->addResource(QTextDocument::ImageResource, name, image);
  QTextImageFormat format;
  format.setName(name.toString());
  // deviceIndependentSize divides the pixel size by the device pixel ratio. For example, 200x100
  // pixels at ratio 2 show as 100x50.
  const QSizeF size = image.deviceIndependentSize();
  format.setWidth(size.width());
  format.setHeight(size.height());
  // The picture gets a text style number like any run, and ApplyStyleSheet skips image formats.
  format.setProperty(RichProperty::TextStyleNo, 0);
  QTextCursor cursor(document_);
  cursor.setPosition(ScopeEnd());
  cursor.insertImage(format);
}

void RichDocument::Format() {
  CheckAlive();
  // Renumbering comes first, so the layout sees the final hrefs.
  RenumberJumps(document_);
  // Asking for the size lays out the whole document now rather than piece by piece on paint.
  document_->documentLayout()->documentSize();
}

// ---- tables ----------------------------------------------------------------------------------

RichTable RichDocument::AddTable(int rows, int columns, const TableLook& look) {
  CheckAlive();
  if (rows < 1 || columns < 1) throw std::invalid_argument("a table needs at least one row and column");
  QTextCursor cursor(document_);
  cursor.setPosition(ScopeEnd());
  // The edit block makes the whole table insertion one undo step.
  cursor.beginEditBlock();
  switch (LastBlockVacancy(document_, IsCell(), ScopeEnd())) {
    case Vacancy::None:
      // An empty paragraph right before a table is drawn without height; one the caller
      // wrote must stay visible, so the table gets an empty block of its own to stand after.
      if (cursor.block().length() == 1) cursor.insertBlock(VacantBlockFormat(*styles_));
      break;
    case Vacancy::Reusable:
      // A cleared, untouched or vacant block stays vacant and becomes the block the table stands
      // after.
      cursor.setBlockFormat(VacantBlockFormat(*styles_));
      break;
    // The vacant block kept after the previous table already separates the two tables.
    case Vacancy::AfterTable:
      break;
  }
  QTextTable* table = InsertTableWithLook(&cursor, rows, columns, look, *styles_);
  // The block Qt keeps after every table is where the next paragraph goes.
  QTextCursor after(document_);
  // The first position after the table is the start of the block Qt keeps there. Making it vacant
  // means LastBlockVacancy reports AfterTable, and the next AddNL adds a block after it.
  after.setPosition(table->lastPosition() + 1);
  after.setBlockFormat(VacantBlockFormat(*styles_));
  after.mergeBlockCharFormat(StyledCharFormat(*styles_, 0));
  cursor.endEditBlock();
  return RichTable(table, styles_);
}

RichDocument RichTable::Cell(int row, int column) const {
  // Throws before a writer is made for a cell that does not exist.
  CheckCell(table_, row, column);
  return RichDocument(table_, row, column, styles_);
}

QString RichTable::CellText(int row, int column) const {
  CheckCell(table_, row, column);
  return RichDocument(table_, row, column, styles_).PlainText();
}
