// Large, small and split buttons of the ribbon.
#include "RibbonButtons.h"

#include <QAction>
#include <QCursor>
#include <QKeyEvent>
#include <QMenu>
#include <QStyle>
#include <QMouseEvent>
#include <QPainter>

#include "RibbonPaint.h"

using namespace ribbonpaint;

namespace {
constexpr int kLargeIcon = 32;
constexpr int kSmallIcon = 16;
constexpr int kIconTop = 3;
// Where the lower (drop-down) part of a split button begins.
constexpr int kSplitLine = kIconTop + kLargeIcon + 2;
// A caption wider than this is broken into two lines.
constexpr int kOneLineWidth = 62;
}  // namespace

RibbonButton::RibbonButton(QAction* action, Size size, QWidget* parent)
    : QAbstractButton(parent), action_(action), size_(size) {
  setFocusPolicy(Qt::TabFocus);
  setAttribute(Qt::WA_Hover);
  setFont(RibbonFont());
  if (action) {
    // Through a lambda so that the derived class's SyncFromAction runs.
    connect(action, &QAction::changed, this, [this] { SyncFromAction(); });
    connect(this, &QAbstractButton::clicked, this, [this] {
      if (action_ && action_->isEnabled()) action_->trigger();
    });
  }
  RibbonButton::SyncFromAction();
}

void RibbonButton::SyncFromAction() {
  if (!action_) return;
  // The caption without its mark (a button's own text would make a shortcut of it, which works
  // only while the button's tab is shown; the ribbon gives the action the shortcut instead).
  const QString marked = action_->text().simplified();
  QString caption;
  mnemonicIndex_ = -1;
  for (qsizetype i = 0; i < marked.size(); ++i) {
    if (marked.at(i) == u'&' && i + 1 < marked.size()) {
      ++i;  // "&&" is a plain "&"
      if (marked.at(i) != u'&' && mnemonicIndex_ < 0) mnemonicIndex_ = static_cast<int>(caption.size());
    }
    caption += marked.at(i);
  }
  setText(caption);
  setIcon(action_->icon());
  setToolTip(action_->toolTip());
  setEnabled(action_->isEnabled());
  setHidden(!action_->isVisible());
  updateGeometry();
  update();
}

QStringList RibbonButton::CaptionLines() const {
  const QString caption = text().simplified();
  const QFontMetrics fm = fontMetrics();
  if (size_ == Size::Small || fm.horizontalAdvance(caption) <= kOneLineWidth ||
      !caption.contains(u' '))
    return {caption};
  // Break at the space that gives the narrowest button.
  int bestWidth = INT_MAX;
  QStringList best{caption};
  for (int at = caption.indexOf(u' '); at >= 0; at = caption.indexOf(u' ', at + 1)) {
    const QString first = caption.left(at), second = caption.mid(at + 1);
    const int width = std::max(fm.horizontalAdvance(first), fm.horizontalAdvance(second));
    if (width < bestWidth) {
      bestWidth = width;
      best = {first, second};
    }
  }
  return best;
}

QSize RibbonButton::sizeHint() const {
  const QFontMetrics fm = fontMetrics();
  if (size_ == Size::Small)
    return QSize(3 + kSmallIcon + 5 + fm.horizontalAdvance(text()) + 6, kSmallHeight);
  int textWidth = 0;
  for (const QString& line : CaptionLines()) textWidth = std::max(textWidth, fm.horizontalAdvance(line));
  return QSize(std::max(kLargeIcon + 12, textWidth + 10), kLargeHeight);
}

void RibbonButton::enterEvent(QEnterEvent* event) {
  hovered_ = true;
  update();
  QAbstractButton::enterEvent(event);
}

void RibbonButton::leaveEvent(QEvent* event) {
  hovered_ = false;
  update();
  QAbstractButton::leaveEvent(event);
}

void RibbonButton::keyPressEvent(QKeyEvent* event) {
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && event->modifiers() == Qt::NoModifier) {
    animateClick();
    return;
  }
  QAbstractButton::keyPressEvent(event);
}

void RibbonButton::focusInEvent(QFocusEvent* event) {
  QAbstractButton::focusInEvent(event);
  update();
}

void RibbonButton::focusOutEvent(QFocusEvent* event) {
  QAbstractButton::focusOutEvent(event);
  update();
}

void RibbonButton::DrawCaptionLine(QPainter& p, const QRect& box, int flags, const QString& line, int offset) {
  const int at = mnemonicIndex_ - offset;
  const bool underline = style()->styleHint(QStyle::SH_UnderlineShortcut, nullptr, this);
  if (!underline || at < 0 || at >= line.size() || line != text().mid(offset, line.size())) {
    p.drawText(box, flags, line);
    return;
  }
  QString marked = line;
  marked.replace(u'&', QStringLiteral("&&"));
  // The letter's position moved by the ampersands doubled before it.
  const int shifted = at + static_cast<int>(line.left(at).count(u'&'));
  marked.insert(shifted, u'&');
  p.drawText(box, flags | Qt::TextShowMnemonic, marked);
}

void RibbonButton::RefreshHover() {
  hovered_ = isVisible() && rect().contains(mapFromGlobal(QCursor::pos()));
  update();
}

void RibbonButton::PaintIconAndCaption(QPainter& p, bool iconEnabled, bool withArrow) {
  const QIcon::Mode mode = iconEnabled ? QIcon::Normal : QIcon::Disabled;
  const QColor textColor = isEnabled() ? TextColor() : DisabledTextColor();
  const QFontMetrics fm = fontMetrics();
  p.setPen(textColor);
  if (size_ == Size::Small) {
    icon().paint(&p, QRect(3, (height() - kSmallIcon) / 2, kSmallIcon, kSmallIcon),
                 Qt::AlignCenter, mode);
    // Elided rather than cut when a narrow window squeezes the group; the tool tip has it all.
    const int textLeft = 3 + kSmallIcon + 5;
    DrawCaptionLine(p, QRect(textLeft, 0, width() - textLeft, height()), Qt::AlignVCenter | Qt::AlignLeft,
                    fm.elidedText(text(), Qt::ElideRight, width() - textLeft - 2), 0);
    PaintFocus(p);
    return;
  }
  icon().paint(&p, QRect((width() - kLargeIcon) / 2, kIconTop, kLargeIcon, kLargeIcon),
               Qt::AlignCenter, mode);
  QStringList lines = CaptionLines();
  // Tight lines, as Office sets them; some fallback faces report a generous line height.
  const int lineHeight = std::min(fm.height(), QFontInfo(font()).pixelSize() + 3);
  int y = kSplitLine;
  int offset = 0;  // where the line starts in text()
  for (int i = 0; i < lines.size(); offset += static_cast<int>(lines[i].size()) + 1, ++i, y += lineHeight) {
    const bool arrowHere = withArrow && i == lines.size() - 1 && lines.size() == 2;
    const int arrowSpace = arrowHere ? 10 : 0;
    const QString line = fm.elidedText(lines[i], Qt::ElideRight, width() - 4 - arrowSpace);
    const int w = fm.horizontalAdvance(line) + arrowSpace;
    const int x = (width() - w) / 2;
    DrawCaptionLine(p, QRect(x, y, w - arrowSpace, lineHeight), Qt::AlignLeft | Qt::AlignVCenter, line, offset);
    if (arrowHere) PaintDropArrow(p, QPointF(x + w - 3.5, y + lineHeight / 2.0 + 0.5), textColor);
  }
  // A one-line caption leaves the second line to the arrow, as the Office ribbon does.
  if (withArrow && lines.size() == 1)
    PaintDropArrow(p, QPointF(width() / 2.0, y + lineHeight / 2.0 - 1), textColor);
  PaintFocus(p);
}

void RibbonButton::PaintFocus(QPainter& p) {
  // Only a focus the keyboard moved is shown (as Qt's own buttons do), not one the window gave
  // back on its own.
  if (!hasFocus() || !window()->testAttribute(Qt::WA_KeyboardFocusChange)) return;
  p.save();
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(TextColor(), 1, Qt::DotLine));
  p.drawRect(rect().adjusted(2, 2, -3, -3));
  p.restore();
}

void RibbonButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  Highlight highlight = Highlight::None;
  if (isEnabled() && isDown())
    highlight = Highlight::Pressed;
  else if (isEnabled() && hovered_)
    highlight = Highlight::Hover;
  PaintButtonHighlight(p, QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), highlight);
  PaintIconAndCaption(p, isEnabled(), false);
}

// ---- Split button ----

RibbonSplitButton::RibbonSplitButton(QAction* main, const QList<QAction*>& items, QWidget* parent)
    : RibbonButton(main, Size::Large, parent), menu_(new QMenu(this)) {
  setMouseTracking(true);
  // The drop-down in the ribbon's colours: white, a grey frame, the warm highlight.
  menu_->setFont(RibbonFont());
  menu_->setStyleSheet(QStringLiteral(
      "QMenu { background: #FAFAFA; border: 1px solid #868686; padding: 2px; }"
      "QMenu::item { padding: 4px 22px 4px 22px; color: #000000; border: 1px solid transparent; }"
      "QMenu::item:selected { border: 1px solid #DBCE99; border-radius: 2px;"
      "  background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #FFFCE4, stop:1 #FFE795); }"
      "QMenu::item:disabled { color: #8D8D8D; }"));
  menu_->addActions(items);
  connect(menu_, &QMenu::aboutToHide, this, [this] {
    menuOpen_ = false;
    setDown(false);
    RefreshHover();
    hoverLower_ = Hovered() && dropDownRect().contains(mapFromGlobal(QCursor::pos()));
  });
  SyncFromAction();
}

void RibbonSplitButton::SyncFromAction() {
  RibbonButton::SyncFromAction();
  // Only the upper part follows the main action's enabled state (see hitButton).
  setEnabled(true);
}

QList<QAction*> RibbonSplitButton::items() const { return menu_->actions(); }

void RibbonSplitButton::setDefaultItem(QAction* item) {
  QAction* marked = item && menu_->actions().contains(item) ? item : nullptr;
  menu_->setDefaultAction(marked);
  // Style sheets draw a menu's default item like any other, so the bold face goes onto the
  // item itself.
  for (QAction* action : menu_->actions()) {
    QFont face = action->font();
    face.setBold(action == marked);
    action->setFont(face);
  }
  update();
}

QAction* RibbonSplitButton::defaultItem() const { return menu_->defaultAction(); }

QRect RibbonSplitButton::dropDownRect() const {
  return QRect(0, kSplitLine, width(), height() - kSplitLine);
}

void RibbonSplitButton::showDropDown() {
  emit aboutToShowDropDown();
  menuOpen_ = true;
  update();
  menu_->popup(mapToGlobal(QPoint(0, height())));
}

bool RibbonSplitButton::hitButton(const QPoint& pos) const {
  return action_ && action_->isEnabled() && pos.y() < kSplitLine && rect().contains(pos);
}

void RibbonSplitButton::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && dropDownRect().contains(event->position().toPoint())) {
    showDropDown();
    event->accept();
    return;
  }
  RibbonButton::mousePressEvent(event);
}

void RibbonSplitButton::keyPressEvent(QKeyEvent* event) {
  const int key = event->key();
  const bool open = key == Qt::Key_F4 || (key == Qt::Key_Down && !(event->modifiers() & ~Qt::AltModifier));
  const bool press = (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) &&
                     event->modifiers() == Qt::NoModifier;
  if (open || (press && !(action_ && action_->isEnabled()))) {
    showDropDown();
    menu_->setActiveAction(menu_->defaultAction());
    return;
  }
  RibbonButton::keyPressEvent(event);
}

void RibbonSplitButton::mouseMoveEvent(QMouseEvent* event) {
  const bool lower = dropDownRect().contains(event->position().toPoint());
  if (lower != hoverLower_) {
    hoverLower_ = lower;
    update();
  }
  RibbonButton::mouseMoveEvent(event);
}

void RibbonSplitButton::leaveEvent(QEvent* event) {
  hoverLower_ = false;
  RibbonButton::leaveEvent(event);
}

void RibbonSplitButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const bool mainEnabled = action_ && action_->isEnabled();
  const QRectF whole = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  const QRectF upper(whole.left(), whole.top(), whole.width(), kSplitLine - 0.5);
  const QRectF lower(whole.left(), kSplitLine, whole.width(), whole.bottom() - kSplitLine);
  Highlight top = Highlight::None, bottom = Highlight::None;
  if (menuOpen_) {
    bottom = Highlight::Pressed;
    top = mainEnabled ? Highlight::Soft : Highlight::None;
  } else if (isDown()) {
    top = Highlight::Pressed;
    bottom = Highlight::Soft;
  } else if (Hovered()) {
    bottom = hoverLower_ ? Highlight::Hover : Highlight::Soft;
    top = !mainEnabled ? Highlight::None : hoverLower_ ? Highlight::Soft : Highlight::Hover;
  }
  PaintButtonHighlight(p, upper, top);
  PaintButtonHighlight(p, lower, bottom);
  PaintIconAndCaption(p, mainEnabled, true);
}
