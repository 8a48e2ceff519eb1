// The buttons of a ribbon group, drawn in the ribbon's own style (flat until hovered, the warm
// Office highlight under the mouse, greyed when the action is disabled).
#pragma once

#include <QAbstractButton>
#include <QList>
#include <QPointer>

class QAction;
class QMenu;

// A button that mirrors one QAction (text, icon, enabled, visible, tool tip) and triggers it.
// Large: 32x32 icon over a caption of up to two lines; small: 16x16 icon left of the caption.
// The caption is the action's text without its '&' mnemonic mark; the marked letter is underlined
// where the style underlines mnemonics (RibbonBar::registerShortcuts makes Alt+letter work).
// Tab reaches the button; Space or Enter presses it.
class RibbonButton : public QAbstractButton {
  Q_OBJECT
 public:
  enum class Size { Large, Small };
  RibbonButton(QAction* action, Size size, QWidget* parent = nullptr);

  QAction* action() const { return action_; }
  Size buttonSize() const { return size_; }

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

  // Index of the mnemonic letter in text(), or -1.
  int mnemonicIndex() const { return mnemonicIndex_; }

  // Height of a large button and of a small one, in pixels.
  static constexpr int kLargeHeight = 66;
  static constexpr int kSmallHeight = 22;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  // Copies the action's state onto the button; called whenever the action changes.
  virtual void SyncFromAction();
  // The caption split into at most two lines of roughly equal width.
  QStringList CaptionLines() const;
  void PaintIconAndCaption(QPainter& p, bool enabled, bool withArrow);
  // The dotted frame of the button that has the keyboard focus.
  void PaintFocus(QPainter& p);
  bool Hovered() const { return hovered_; }
  // Takes the hover state from where the pointer is now. A popup that held the pointer leaves
  // the button without the leave event that would have cleared it.
  void RefreshHover();

  QPointer<QAction> action_;

 private:
  // Draws one caption line that starts at `offset` in text(), underlining the mnemonic letter.
  void DrawCaptionLine(QPainter& p, const QRect& box, int flags, const QString& line, int offset);

  Size size_;
  bool hovered_ = false;
  int mnemonicIndex_ = -1;
};

// A large split button: the upper part (the icon) triggers the main action; the lower part
// (caption and a small arrow) opens a drop-down menu of item actions. One item may carry the
// default-item mark (drawn bold, as Windows menus draw their default item).
// The drop-down stays usable while the main action is disabled: only the upper part greys.
class RibbonSplitButton : public RibbonButton {
  Q_OBJECT
 public:
  RibbonSplitButton(QAction* main, const QList<QAction*>& items, QWidget* parent = nullptr);

  // The drop-down; its actions are the items (hide an item with QAction::setVisible(false),
  // re-caption it with QAction::setText).
  QMenu* dropDown() const { return menu_; }
  QList<QAction*> items() const;

  // Marks `item` as the default item (nullptr: no item is marked). At most one is marked; the
  // mark is the menu's default action and a bold font on the item's action.
  void setDefaultItem(QAction* item);
  QAction* defaultItem() const;

  // The part of the button that opens the drop-down, in the button's coordinates.
  QRect dropDownRect() const;
  // Opens the drop-down under the button (what a click on the lower part does).
  void showDropDown();

 signals:
  // The drop-down is about to open (a chance to refresh the items).
  void aboutToShowDropDown();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;
  // Space or Enter: the main action when it is enabled, else the drop-down; Down, Alt+Down or F4
  // open the drop-down.
  void keyPressEvent(QKeyEvent* event) override;
  bool hitButton(const QPoint& pos) const override;
  void SyncFromAction() override;

 private:
  QMenu* menu_;
  bool hoverLower_ = false;
  bool menuOpen_ = false;
};
