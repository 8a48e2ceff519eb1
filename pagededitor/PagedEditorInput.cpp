// The paged editor's caret and scrolling as in a word processor: a screenful per PageUp/PageDown,
// the page margin shown at the document's ends, scrolling while a selection is dragged past the
// view's edge, and typing that ends undo steps at words and keeps hyperlinks their length.
#include <QAbstractTextDocumentLayout>
#include <QGraphicsScene>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>
#include <algorithm>

#include "EditorOperations.h"
#include "PagedEditor.h"
#include "RichDocumentPrivate.h"
#include "TypingRules.h"

namespace {

// Scroll steps while dragging a selection past the view: a few pixels at the edge, more the
// farther the pointer is, never more than a screenful a second.
constexpr int kDragScrollInterval = 30;  // ms
constexpr int kDragScrollMaxStep = 60;   // pixels per tick

}  // namespace

QRectF PagedEditor::CaretRect(const QTextCursor& cursor) const {
  const QTextBlock block = cursor.block();
  QRectF rect = document_->documentLayout()->blockBoundingRect(block);
  const QTextLayout* layout = block.layout();
  const QTextLine line = layout ? layout->lineForTextPosition(cursor.positionInBlock()) : QTextLine();
  if (!line.isValid()) return QRectF(rect.topLeft(), QSizeF(1, std::max(1.0, rect.height())));
  const double x = rect.left() + line.cursorToX(cursor.positionInBlock());
  return QRectF(x, rect.top() + line.y(), 1, line.height());
}

void PagedEditor::ScrollSceneYTo(double sceneY, double viewportY) {
  const double now = mapToScene(QPoint(0, int(viewportY))).y();
  const double scale = zoom_ / 100.0;
  verticalScrollBar()->setValue(verticalScrollBar()->value() + int(std::lround((sceneY - now) * scale)));
}

void PagedEditor::MoveByScreen(int direction, bool select) {
  // The view moves by a screenful and the caret keeps its place on the screen: it goes to the
  // text nearest that place (across a page gap, the nearest line of either sheet).
  QTextCursor cursor = TextCursor();
  const QPoint onScreen = mapFromScene(CaretRect(cursor).center());
  QScrollBar* bar = verticalScrollBar();
  bar->setValue(bar->value() + direction * viewport()->height());
  const double height = document_->documentLayout()->documentSize().height();
  QPointF target = mapToScene(onScreen);
  target.setY(std::clamp(target.y(), 0.0, std::max(0.0, height - 1)));
  const int position = document_->documentLayout()->hitTest(target, Qt::FuzzyHit);
  if (position < 0) return;
  cursor.setPosition(position, select ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor);
  SetTextCursor(cursor);
  ensureVisible(CaretRect(cursor), 0, 0);
}

void PagedEditor::ShowDocumentEdge(bool start) {
  const QRectF caret = CaretRect(TextCursor());
  const QRectF sheet = geometry_.PaperRect(geometry_.PageAt(caret.center().y()));
  const double scale = zoom_ / 100.0;
  if (start) {
    // The top of the sheet with its margin, and a little desk above it.
    ScrollSceneYTo(sheet.top() - geometry_.gap / 2, 0);
  } else {
    // The sheet's bottom margin below the last line, as long as the caret stays in view.
    const double screen = viewport()->height() / scale;
    const double bottom = std::min(sheet.bottom() + geometry_.gap / 2, caret.top() + screen - 1);
    ScrollSceneYTo(bottom, viewport()->height());
  }
  ensureVisible(caret, 0, 0);
}

bool PagedEditor::HandleCaretKey(QKeyEvent* event) {
  const bool select = event->modifiers() & Qt::ShiftModifier;
  if (event->matches(QKeySequence::MoveToNextPage) || event->matches(QKeySequence::SelectNextPage)) {
    MoveByScreen(+1, select);
    return true;
  }
  if (event->matches(QKeySequence::MoveToPreviousPage) ||
      event->matches(QKeySequence::SelectPreviousPage)) {
    MoveByScreen(-1, select);
    return true;
  }
  if (event->key() == Qt::Key_Y && event->modifiers() == Qt::ControlModifier) {
    Redo();
    return true;
  }
  const bool tab = event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab;
  if (tab && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
    return MoveToNeighbourCell(event->key() == Qt::Key_Backtab || select);
  return false;
}

bool PagedEditor::MoveToNeighbourCell(bool back) {
  QTextCursor cursor = TextCursor();
  QTextTable* table = cursor.currentTable();
  if (!table) return false;
  cursor.clearSelection();
  if (!cursor.movePosition(back ? QTextCursor::PreviousCell : QTextCursor::NextCell)) {
    // Shift+Tab in the first cell stays; Tab in the last one starts a new row.
    if (back || readOnly_) return true;
    const QTextTableCell last = table->cellAt(cursor);
    SetTextCursor(table->cellAt(last.row() + last.rowSpan() - 1, 0).firstCursorPosition());
    if (!operations_->InsertTableRows(true).isEmpty()) {
      SetTextCursor(cursor);
      return true;
    }
    SetTextCursor(table->cellAt(table->rows() - 1, 0).firstCursorPosition());
    return true;
  }
  const QTextTableCell cell = table->cellAt(cursor);
  cursor.setPosition(cell.firstPosition());
  cursor.setPosition(cell.lastPosition(), QTextCursor::KeepAnchor);
  SetTextCursor(cursor);
  ensureVisible(CaretRect(cursor), 0, 0);
  return true;
}

void PagedEditor::AfterCaretKey(QKeyEvent* event) {
  if (event->matches(QKeySequence::MoveToStartOfDocument) ||
      event->matches(QKeySequence::SelectStartOfDocument))
    ShowDocumentEdge(true);
  else if (event->matches(QKeySequence::MoveToEndOfDocument) ||
           event->matches(QKeySequence::SelectEndOfDocument))
    ShowDocumentEdge(false);
}

void PagedEditor::TypeWithRules(const QString& text, const std::function<void()>& type) {
  if (text.isEmpty() || !text.front().isPrint()) {
    type();
    return;
  }
  QTextCursor cursor = TextCursor();
  if (const auto format = FormatBesideLink(cursor, richdetail::StyledCharFormat(styles_, 0))) {
    cursor.setCharFormat(*format);
    SetTextCursor(cursor);
  }
  TypeAsUndoStep(TextCursor(), text, type);
}

// ---- Scrolling while a selection is dragged past the edge of the view ----

void PagedEditor::UpdateDragScroll(const QPoint& pos, Qt::MouseButtons buttons,
                                   Qt::KeyboardModifiers modifiers) {
  const QRect area = viewport()->rect();
  int beyond = 0;
  if (pos.y() < area.top()) beyond = pos.y() - area.top();
  else if (pos.y() > area.bottom()) beyond = pos.y() - area.bottom();
  if (!(buttons & Qt::LeftButton) || beyond == 0 || !scene_->mouseGrabberItem()) {
    StopDragScroll();
    return;
  }
  dragPos_ = pos;
  dragBeyond_ = beyond;
  dragModifiers_ = modifiers;
  if (!dragTimer_) {
    dragTimer_ = new QTimer(this);
    dragTimer_->setInterval(kDragScrollInterval);
    connect(dragTimer_, &QTimer::timeout, this, &PagedEditor::DragScrollTick);
  }
  if (!dragTimer_->isActive()) dragTimer_->start();
}

void PagedEditor::StopDragScroll() {
  if (dragTimer_) dragTimer_->stop();
  dragBeyond_ = 0;
}

int PagedEditor::DragScrollStep(int beyond) {
  const int step = 2 + std::abs(beyond) / 2;
  return (beyond < 0 ? -1 : 1) * std::min(step, kDragScrollMaxStep);
}

void PagedEditor::DragScrollTick() {
  if (dragBeyond_ == 0) {
    StopDragScroll();
    return;
  }
  QScrollBar* bar = verticalScrollBar();
  const int before = bar->value();
  bar->setValue(before + DragScrollStep(dragBeyond_));
  if (bar->value() == before) return;
  // The selection follows the pointer over the text that scrolled under it.
  QMouseEvent move(QEvent::MouseMove, QPointF(dragPos_), mapToGlobal(QPointF(dragPos_)),
                   Qt::NoButton, Qt::LeftButton, dragModifiers_);
  QGraphicsView::mouseMoveEvent(&move);
}
