// The read-only rich-text view: shows a document, reports hyperlink clicks, copies through the
// program's clipboard door.
#include "RichView.h"

#include <QTextCursor>

#include <QAction>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QScrollBar>
#include <QTextBlock>
#include <QUrl>

#include "ClipboardHook.h"
#include "Guard.h"
#include "RichFormats.h"

RichView::RichView(QWidget* parent)
    : QTextBrowser(parent), styles_(StyleSheet::Standard()), doc_(document(), &styles_) {
  // Links only report their number; the view never navigates or opens anything.
  setOpenLinks(false);
  setOpenExternalLinks(false);
  setUndoRedoEnabled(false);
  document()->setDefaultFont(styles_.Text(0).CharFormat().font());
  connect(this, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) {
    const int id = JumpIdFromHref(url.toString());
    // Whatever the receiver does, no exception may unwind through Qt's event handling.
    if (id >= 0) Guard(this, [&] { emit jump(id); });
  });
}

void RichView::Format() {
  doc_.Format();
  // Appending drags the view's own caret to the end; a shown view would scroll back to it.
  QTextCursor top(document());
  setTextCursor(top);
  verticalScrollBar()->setValue(0);
  horizontalScrollBar()->setValue(0);
}

void RichView::CopySelection() {
  if (!textCursor().hasSelection()) return;
  WriteClipboard(createMimeDataFromSelection());
}

QRect RichView::JumpRect(int id) const {
  for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextCharFormat format = it.fragment().charFormat();
      if (!format.hasProperty(RichProperty::JumpId) || format.intProperty(RichProperty::JumpId) != id)
        continue;
      QTextCursor cursor(document());
      cursor.setPosition(it.fragment().position());
      const QRect start = cursorRect(cursor);
      cursor.setPosition(it.fragment().position() + 1);
      const QRect next = cursorRect(cursor);
      return QRect(start.left(), start.top(), std::max(1, next.left() - start.left()), start.height());
    }
  }
  return QRect();
}

void RichView::keyPressEvent(QKeyEvent* event) {
  if (event->matches(QKeySequence::Copy)) {
    CopySelection();
    event->accept();
    return;
  }
  QTextBrowser::keyPressEvent(event);
}

void RichView::contextMenuEvent(QContextMenuEvent* event) {
  // Qt wants the point in document coordinates (to find a link under it).
  const QPoint scrolled(horizontalScrollBar()->value(), verticalScrollBar()->value());
  QMenu* menu = createStandardContextMenu(event->pos() + scrolled);
  for (QAction* action : menu->actions()) {
    if (action->objectName() == QLatin1String("edit-copy")) {
      // Qt's own copy would bypass the program's clipboard.
      disconnect(action, &QAction::triggered, nullptr, nullptr);
      connect(action, &QAction::triggered, this, &RichView::CopySelection);
    } else if (action->objectName() == QLatin1String("link-copy")) {
      // A link's address here is only an internal number, nothing a user can paste anywhere.
      menu->removeAction(action);
    }
  }
  menu->exec(event->globalPos());
  delete menu;
}
