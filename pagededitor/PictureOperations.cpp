// The paged editor's pictures in the text: finding, selecting and resizing them.
#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

#include "EditorOperations.h"
#include "PagedEditor.h"

namespace {

// The format of the picture at `position`; one that is no image format when there is none.
QTextCharFormat ImageFormatAt(const QTextDocument* document, int position) {
  // Only the object replacement character can hold a picture, so any other character, or a
  // negative position (refused before characterAt is reached), gives a default format, which
  // isImageFormat() reports as false.
  if (position < 0 || document->characterAt(position) != QChar::ObjectReplacementCharacter) return {};
  const QTextBlock block = document->findBlock(position);
  // Walks the fragments of the picture's block and returns the format of the one covering
  // `position`; fragment positions are document positions, so no offset into the block is needed.
  for (auto it = block.begin(); !it.atEnd(); ++it) {
    const QTextFragment fragment = it.fragment();
    if (fragment.contains(position)) return fragment.charFormat();
  }
  return {};
}

}  // namespace

int EditorOperations::SelectedPicture() const {
  const QTextCursor cursor = TextCursor();
  // A picture counts as selected only when the selection is exactly one character wide (for
  // example anchor 41, position 42) and is not a selection of table cells.
  if (cursor.hasComplexSelection() || cursor.selectionEnd() - cursor.selectionStart() != 1) return -1;
  return ImageFormatAt(document_, cursor.selectionStart()).isImageFormat() ? cursor.selectionStart() : -1;
}

bool EditorOperations::SelectPicture(int position) {
  if (!ImageFormatAt(document_, position).isImageFormat()) return false;
  // Selects the picture as the one-character span `position`..`position + 1`, which is exactly the
  // shape SelectedPicture recognises.
  QTextCursor cursor(document_);
  cursor.setPosition(position);
  cursor.setPosition(position + 1, QTextCursor::KeepAnchor);
  SetTextCursor(cursor);
  return true;
}

QRectF PagedEditor::PictureRect(int position) const {
  // While writing, the document has no layout, so there is nothing to measure.
  if (writing_) return {};
  const QTextCharFormat found = ImageFormatAt(document_, position);
  if (!found.isImageFormat()) return {};
  const QTextImageFormat format = found.toImageFormat();
  QAbstractTextDocumentLayout* layout = document_->documentLayout();
  const QTextBlock block = document_->findBlock(position);
  const int inBlock = position - block.position();
  const QTextLine line = block.layout() ? block.layout()->lineForTextPosition(inBlock) : QTextLine();
  // The size comes from the layout's handler for the image object type; without a handler or a
  // laid-out line the picture cannot be placed.
  QTextObjectInterface* handler = layout->handlerForObject(format.objectType());
  if (!line.isValid() || !handler) return {};
  const QSizeF size = handler->intrinsicSize(document_, position, format);
  const QRectF blockRect = layout->blockBoundingRect(block);
  // A picture stands on the line's baseline.
  return {blockRect.left() + line.cursorToX(inBlock), blockRect.top() + line.y() + line.ascent() - size.height(),
          size.width(), size.height()};
}

int PagedEditor::PictureAt(const QPointF& point) const {
  if (writing_) return -1;
  // A fuzzy hit gives the caret position nearest the point: a click on the right half of a picture
  // lands after it, so both the character before and the one at the position are tried.
  const int position = document_->documentLayout()->hitTest(point, Qt::FuzzyHit);
  for (int candidate : {position - 1, position})
    if (candidate >= 0 && PictureRect(candidate).contains(point)) return candidate;
  return -1;
}

QSizeF EditorOperations::PictureSizeLimit() const {
  // The text area of the first sheet gives the limit for every picture.
  const QSizeF text = editor_.Geometry().TextRect(0).size();
  // An endless sheet has no page height to go by: a picture as tall as the text is wide.
  return {std::max(text.width(), kMinPictureSide),
          std::max(editor_.Geometry().endless ? text.width() : text.height(), kMinPictureSide)};
}

bool EditorOperations::ResizePicture(int position, QSizeF size) {
  QTextImageFormat format = ImageFormatAt(document_, position).toImageFormat();
  if (editor_.IsReadOnly() || !format.isImageFormat() || !size.isValid() || !std::isfinite(size.width()) ||
      !std::isfinite(size.height()))
    return false;
  // Too large: scaled down in proportion; too small: each side brought up to the least.
  const QSizeF limit = PictureSizeLimit();
  // Scaling keeps the proportions. For example, 800×400 with a limit of 600×900 becomes 600×300.
  if (size.width() > limit.width() || size.height() > limit.height())
    size.scale(limit, Qt::KeepAspectRatio);
  // Each side is raised on its own, so a very thin picture loses its proportions rather than fall
  // below the least side.
  size = size.expandedTo(QSizeF(kMinPictureSide, kMinPictureSide));
  format.setWidth(std::round(size.width()));
  format.setHeight(std::round(size.height()));
  QTextCursor cursor(document_);
  cursor.setPosition(position);
  cursor.setPosition(position + 1, QTextCursor::KeepAnchor);
  // Writing the format over the one-character span resizes the picture as one undo step and leaves
  // it selected.
  cursor.setCharFormat(format);
  SetTextCursor(cursor);
  return true;
}

void EditorOperations::SelectTableRows(QTextTable* table) {
  // Tables of another document and tables without cells are ignored.
  if (!table || table->document() != document_ || table->rows() < 1 || table->columns() < 1) return;
  QTextCursor cursor(document_);
  cursor.setPosition(table->cellAt(0, 0).firstPosition());
  SetTextCursor(cursor);
  SelectTablePart(TablePart::Table);
}
