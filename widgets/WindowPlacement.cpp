// Placement of top-level windows on the screen.
#include "WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace {
QMargins FrameMargins(const QWidget* window) {
  const QRect frame = window->frameGeometry();
  const QRect inner = window->geometry();
  return {inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
          frame.bottom() - inner.bottom()};
}

// Places the interval [start, start + length) into [low, high) as far as it fits.
int Fit(int start, int length, int low, int high) {
  return std::max(low, std::min(start, high - length));
}

const QScreen* ScreenOf(const QWidget* window, const QWidget* owner) {
  if (owner && owner->window()->screen()) return owner->window()->screen();
  if (window->screen()) return window->screen();
  return QGuiApplication::primaryScreen();
}
}  // namespace

QRect PlaceFrame(const QRect& frame, const QRect& over, const QRect& available) {
  QRect placed = frame;
  placed.moveCenter(over.center());
  if (!available.isValid()) return placed;
  placed.moveTo(Fit(placed.left(), placed.width(), available.left(), available.left() + available.width()),
                Fit(placed.top(), placed.height(), available.top(), available.top() + available.height()));
  return placed;
}

void CentreWindow(QWidget* window, const QWidget* owner) {
  if (!window) return;
  const QScreen* screen = ScreenOf(window, owner);
  const QRect available = screen ? screen->availableGeometry() : QRect();
  const QRect over = owner ? owner->window()->frameGeometry() : available;
  if (!over.isValid()) return;
  // Before a window is first shown its frame is not known yet; the owner's frame is the best
  // guess of what the window manager will add.
  QMargins margins = FrameMargins(window);
  if (margins.isNull() && owner) margins = FrameMargins(owner->window());
  const QRect frame = window->geometry().marginsAdded(margins);
  const QRect placed = PlaceFrame(frame, over, available);
  window->move(placed.topLeft());
}
