// The ribbon bar, its tab pages and its groups.
#include "RibbonBar.h"

#include <QAction>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "RibbonButtons.h"
#include "RibbonPaint.h"

using namespace ribbonpaint;

namespace {
// The application button spans x 6 to 43, so tab headers starting at 50 clear it.
constexpr int kTabsLeft = 50;      // tab headers start right of the application button
constexpr int kTabPadding = 11;    // on each side of a tab title
constexpr int kTabGap = 2;
constexpr int kAppButtonSize = 38;
// A fourth small button in a row opens a new column to the right of the first three.
constexpr int kSmallPerColumn = 3;
}  // namespace

// ---- Group ----

RibbonGroup::RibbonGroup(const QString& caption, QWidget* parent)
    : QWidget(parent), row_(new QHBoxLayout(this)), caption_(caption) {
  // The bottom margin keeps buttons out of the caption band (17 pixels plus 2) that paintEvent
  // draws the caption into.
  row_->setContentsMargins(3, 3, 3, kCaptionHeight + 2);
  row_->setSpacing(1);
  row_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  setFixedHeight(kHeight);
  setFont(RibbonFont());
  // A group keeps its width; when a window is too narrow the last groups are cut at its edge
  // instead of every button being squeezed over its neighbour.
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

RibbonButton* RibbonGroup::addLargeButton(QAction* action) {
  auto* button = new RibbonButton(action, RibbonButton::Size::Large, this);
  row_->addWidget(button, 0, Qt::AlignTop);
  // A large button closes the current small column, so the next small button starts a fresh column
  // after it.
  smallColumn_ = nullptr;
  updateGeometry();
  return button;
}

RibbonSplitButton* RibbonGroup::addSplitButton(QAction* main, const QList<QAction*>& items) {
  auto* button = new RibbonSplitButton(main, items, this);
  row_->addWidget(button, 0, Qt::AlignTop);
  smallColumn_ = nullptr;
  updateGeometry();
  return button;
}

RibbonButton* RibbonGroup::addSmallButton(QAction* action) {
  // A new column is opened when there is none yet or the current one already holds three buttons.
  if (!smallColumn_ || smallInColumn_ == kSmallPerColumn) {
    smallColumn_ = new QVBoxLayout;
    smallColumn_->setContentsMargins(0, 0, 0, 0);
    smallColumn_->setSpacing(0);
    // The stretch stays last because buttons are inserted at smallInColumn_, before it, so a
    // column of one or two buttons sits at the top.
    smallColumn_->addStretch(1);  // keeps a short column at the top
    row_->addLayout(smallColumn_);
    smallInColumn_ = 0;
  }
  auto* button = new RibbonButton(action, RibbonButton::Size::Small, this);
  smallColumn_->insertWidget(smallInColumn_++, button);
  updateGeometry();
  return button;
}

QSize RibbonGroup::sizeHint() const {
  // The group is at least as wide as its caption plus 16 pixels, so a narrow row of buttons does
  // not force the caption to be elided.
  const int captionWidth = fontMetrics().horizontalAdvance(caption_) + 16;
  return QSize(std::max(row_->sizeHint().width(), captionWidth), kHeight);
}

void RibbonGroup::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  PaintGroup(p, QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kCaptionHeight);
  p.setPen(GroupCaptionColor());
  p.drawText(QRect(2, height() - kCaptionHeight - 1, width() - 4, kCaptionHeight),
             Qt::AlignCenter, fontMetrics().elidedText(caption_, Qt::ElideRight, width() - 6));
}

// ---- Tab page ----

RibbonTab::RibbonTab(const QString& title, QWidget* parent)
    : QWidget(parent), title_(title), row_(new QHBoxLayout(this)) {
  row_->setContentsMargins(4, 4, 4, 4);
  row_->setSpacing(3);
  // The trailing stretch packs groups to the left; addGroup inserts each group just before it, at
  // count() - 1.
  row_->addStretch(1);
}

RibbonGroup* RibbonTab::addGroup(const QString& caption) {
  auto* group = new RibbonGroup(caption, this);
  row_->insertWidget(row_->count() - 1, group, 0, Qt::AlignTop);
  groups_ << group;
  return group;
}

// ---- Bar ----

RibbonBar::RibbonBar(QWidget* parent) : QWidget(parent), pages_(new QStackedWidget(this)) {
  auto* layout = new QVBoxLayout(this);
  // The top margin leaves 24 + 23 = 47 pixels for the caption and tab rows, which paintEvent
  // draws; the pages sit below.
  layout->setContentsMargins(0, kCaptionHeight + kTabRowHeight, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(pages_);
  // 24 + 23 + 96 = 143 pixels.
  setFixedHeight(kCaptionHeight + kTabRowHeight + kPageHeight);
  setMouseTracking(true);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  setFont(RibbonFont());
  // The tab row takes the focus from Tab; Left and Right then change the tab.
  setFocusPolicy(Qt::TabFocus);
}

void RibbonBar::registerShortcuts() {
  // findChildren searches recursively, so this reaches the buttons on every tab page (they live
  // under pages_), split buttons included.
  for (RibbonButton* button : findChildren<RibbonButton*>()) {
    QAction* action = button->action();
    if (!action) continue;
    const QKeySequence mnemonic = QKeySequence::mnemonic(action->text());
    QList<QKeySequence> keys = action->shortcuts();
    // The mnemonic is appended only when missing, so a second call adds no duplicate and existing
    // shortcuts are kept.
    if (!mnemonic.isEmpty() && !keys.contains(mnemonic)) {
      keys.append(mnemonic);
      action->setShortcuts(keys);
    }
    // Holding the action on the bar, which stays visible, keeps its shortcut live while the
    // button's own page is hidden.
    if (!actions().contains(action)) addAction(action);
  }
}

void RibbonBar::keyPressEvent(QKeyEvent* event) {
  const int step = event->key() == Qt::Key_Right ? 1 : event->key() == Qt::Key_Left ? -1 : 0;
  if (step != 0 && tabCount() > 0) {
    // Adding tabCount() before the modulo wraps both ways: with 3 tabs, Left on tab 0 gives (0 - 1
    // + 3) % 3 = 2 and Right on tab 2 gives 0.
    setCurrentTab((currentTab() + step + tabCount()) % tabCount());
    return;
  }
  QWidget::keyPressEvent(event);
}

void RibbonBar::focusInEvent(QFocusEvent* event) {
  // Repaints so the dotted focus frame on the selected tab appears or disappears.
  QWidget::focusInEvent(event);
  update();
}

void RibbonBar::focusOutEvent(QFocusEvent* event) {
  QWidget::focusOutEvent(event);
  update();
}

RibbonTab* RibbonBar::addTab(const QString& title) {
  // tabs_ and pages_ are appended together, so an index means the same tab in both; currentTab()
  // reads pages_ and tabRect() reads tabs_.
  auto* tab = new RibbonTab(title, pages_);
  pages_->addWidget(tab);
  tabs_.push_back(tab);
  updateGeometry();
  update();
  return tab;
}

int RibbonBar::tabCount() const { return static_cast<int>(tabs_.size()); }

RibbonTab* RibbonBar::tab(int index) const {
  return index >= 0 && index < tabCount() ? tabs_[static_cast<size_t>(index)] : nullptr;
}

int RibbonBar::currentTab() const { return pages_->currentIndex(); }

void RibbonBar::setCurrentTab(int index) {
  // An out-of-range index or the current one changes nothing and emits no signal.
  if (index < 0 || index >= tabCount() || index == currentTab()) return;
  pages_->setCurrentIndex(index);
  update();
  emit currentTabChanged(index);
}

void RibbonBar::setCaption(const QString& caption) {
  caption_ = caption;
  update();
}

void RibbonBar::setApplicationIcon(const QIcon& icon) {
  appIcon_ = icon;
  update();
}

void RibbonBar::setApplicationMenu(QMenu* menu) {
  appMenu_ = menu;
  update();
}

QRect RibbonBar::applicationButtonRect() const {
  // Centred over the caption and tab rows together: (47 - 38) / 2 = 4.
  const int top = (kCaptionHeight + kTabRowHeight - kAppButtonSize) / 2;
  return QRect(6, top, kAppButtonSize, kAppButtonSize);
}

QRect RibbonBar::tabRect(int index) const {
  if (index < 0 || index >= tabCount()) return QRect();
  const QFontMetrics fm = fontMetrics();
  int x = kTabsLeft;
  // Each earlier tab adds its title width, 22 pixels of padding and a 2-pixel gap; tab 1 starts at
  // 50 + width(title 0) + 24.
  for (int i = 0; i < index; ++i)
    x += fm.horizontalAdvance(tabs_[static_cast<size_t>(i)]->Title()) + 2 * kTabPadding + kTabGap;
  const int width = fm.horizontalAdvance(tabs_[static_cast<size_t>(index)]->Title()) + 2 * kTabPadding;
  // Two pixels below the caption row, reaching down to the page top.
  return QRect(x, kCaptionHeight + 2, width, kTabRowHeight - 2);
}

int RibbonBar::TabAt(QPoint pos) const {
  for (int i = 0; i < tabCount(); ++i)
    if (tabRect(i).contains(pos)) return i;
  return -1;
}

QSize RibbonBar::minimumSizeHint() const {
  // With no tabs tabRect(-1) is invalid, so the minimum width falls back to 50; otherwise it is
  // the last tab's right edge plus 8.
  const QRect last = tabRect(tabCount() - 1);
  return QSize(last.isValid() ? last.right() + 8 : kTabsLeft, height());
}

QSize RibbonBar::sizeHint() const {
  // Wide enough for both the tab headers and the current contents of the pages.
  return QSize(std::max(minimumSizeHint().width(), pages_->sizeHint().width()), height());
}

void RibbonBar::mousePressEvent(QMouseEvent* event) {
  const QPoint pos = event->position().toPoint();
  // Only the left button opens the menu or picks a tab; other buttons go to QWidget.
  if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
  if (appMenu_ && applicationButtonRect().contains(pos)) {
    // The menu opens at the button's left edge, just below the tab row (y = 47), converted to
    // screen coordinates.
    appMenu_->popup(mapToGlobal(QPoint(applicationButtonRect().left(), kCaptionHeight + kTabRowHeight)));
    return;
  }
  // A click outside the application button and every tab header does nothing.
  if (const int index = TabAt(pos); index >= 0) setCurrentTab(index);
}

void RibbonBar::mouseMoveEvent(QMouseEvent* event) {
  const QPoint pos = event->position().toPoint();
  const int hover = TabAt(pos);
  const bool overApp = appMenu_ && applicationButtonRect().contains(pos);
  // Repaints only when the hovered tab or the orb hover changes; mouse tracking set in the
  // constructor delivers moves without a pressed button.
  if (hover != hoverTab_ || overApp != hoverAppButton_) {
    hoverTab_ = hover;
    hoverAppButton_ = overApp;
    update();
  }
  QWidget::mouseMoveEvent(event);
}

void RibbonBar::leaveEvent(QEvent* event) {
  // The cursor has left, so no tab and no orb stays highlighted.
  hoverTab_ = -1;
  hoverAppButton_ = false;
  update();
  QWidget::leaveEvent(event);
}

namespace {
// The round application button of the Office ribbon: a glossy blue orb around the picture.
void PaintApplicationOrb(QPainter& p, const QRectF& rect, bool hovered) {
  // The gradient centre sits a quarter of the height below the middle, making the orb lighter near
  // its lower part, with a radius of 0.62 of its width.
  QRadialGradient body(rect.center() + QPointF(0, rect.height() * 0.25), rect.width() * 0.62);
  body.setColorAt(0, hovered ? QColor(0x8F, 0xD0, 0xFF) : QColor(0x6C, 0xB4, 0xF2));
  body.setColorAt(0.7, hovered ? QColor(0x2F, 0x7B, 0xD6) : QColor(0x1E, 0x5F, 0xB8));
  body.setColorAt(1, QColor(0x17, 0x47, 0x8F));
  p.setPen(QPen(QColor(0x4A, 0x6F, 0xA6), 1));
  p.setBrush(body);
  p.drawEllipse(rect);
  // The gloss of the upper half.
  QLinearGradient gloss(rect.topLeft(), QPointF(rect.left(), rect.center().y()));
  gloss.setColorAt(0, QColor(255, 255, 255, 190));
  gloss.setColorAt(1, QColor(255, 255, 255, 30));
  p.setPen(Qt::NoPen);
  p.setBrush(gloss);
  // The gloss covers the upper 52 percent, inset 3 pixels at the sides and 1.5 at the top so the
  // outline stays visible.
  p.drawEllipse(QRectF(rect.left() + 3, rect.top() + 1.5, rect.width() - 6, rect.height() * 0.52));
}
}  // namespace

void RibbonBar::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const int w = width();
  PaintCaptionRow(p, QRectF(0, 0, w, kCaptionHeight));
  PaintTabRow(p, QRectF(0, kCaptionHeight, w, kTabRowHeight));
  // Half a pixel up puts the page's outline on a pixel row that the selected tab can cover.
  const qreal pageTop = kCaptionHeight + kTabRowHeight - 0.5;
  PaintPage(p, QRectF(1.5, pageTop, w - 3, kPageHeight - 2));

  const QFontMetrics fm = fontMetrics();
  for (int i = 0; i < tabCount(); ++i) {
    const QRectF r = QRectF(tabRect(i)).adjusted(0.5, 0.5, -0.5, 0);
    const bool selected = i == currentTab();
    // The selected tab reaches 1.5 pixels past the page top so it overlaps the page outline; other
    // tabs stop at it.
    PaintTab(p, QRectF(r.left(), r.top(), r.width(), pageTop - r.top() + (selected ? 1.5 : 0)),
             selected, i == hoverTab_);
    if (selected) {
      // Open the page's outline under the selected tab so the two read as one sheet.
      p.fillRect(QRectF(r.left() + 1, pageTop - 0.5, r.width() - 1.5, 2), QColor(0xE7, 0xEF, 0xF9));
    }
    p.setPen(TextColor());
    p.drawText(tabRect(i).adjusted(0, 1, 0, 0), Qt::AlignCenter,
               tabs_[static_cast<size_t>(i)]->Title());
    // The dotted frame shows only while the bar has focus and the focus came from the keyboard.
    if (selected && hasFocus() && window()->testAttribute(Qt::WA_KeyboardFocusChange)) {
      p.save();
      p.setRenderHint(QPainter::Antialiasing, false);
      p.setPen(QPen(TextColor(), 1, Qt::DotLine));
      p.drawRect(tabRect(i).adjusted(3, 3, -4, -3));
      p.restore();
    }
  }

  const QRect app = applicationButtonRect();
  if (!caption_.isEmpty()) {
    // The caption keeps the same margin on both sides: app.right() is 43, so side is 51 and the
    // text spans 51 to w - 51.
    const int side = app.right() + 8;
    p.setPen(GroupCaptionColor());
    p.drawText(QRect(side, 0, w - 2 * side, kCaptionHeight), Qt::AlignCenter,
               fm.elidedText(caption_, Qt::ElideRight, w - 2 * side));
  }
  // The orb is drawn only with a menu; without one the icon stands alone.
  if (appMenu_) PaintApplicationOrb(p, QRectF(app).adjusted(0.5, 0.5, -0.5, -0.5), hoverAppButton_);
  if (!appIcon_.isNull()) {
    // The icon is 24 pixels inside the orb and 32 without it, centred one pixel right of and below
    // the button's centre.
    const int size = appMenu_ ? 24 : 32;
    appIcon_.paint(&p, QRect(app.center().x() - size / 2 + 1, app.center().y() - size / 2 + 1, size, size));
  }
}
