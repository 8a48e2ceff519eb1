// The buttons of a ribbon group, drawn in the ribbon's own style (flat until hovered, the
// warm Office highlight under the mouse, greyed when the action is disabled).
#pragma once

#include <QList>
#include <QToolButton>

class QMenu;

// A button that mirrors one QAction (text, icon, enabled, visible) and triggers it.
// Large: 32x32 icon over a caption of up to two lines; small: 16x16 icon left of the caption.
class RibbonButton : public QToolButton {
  Q_OBJECT
 public:
  enum class Size { Large, Small };
  RibbonButton(QAction* action, Size size, QWidget* parent = nullptr);

  QAction* action() const { return defaultAction(); }
  Size buttonSize() const { return size_; }

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent* event) override;
  // The caption without mnemonic ampersands, split into at most two lines.
  QStringList CaptionLines() const;
  bool Hovered() const { return underMouse(); }

 private:
  Size size_;
};

// A large split button: the upper part (the icon) triggers the main action; the lower part
// (caption and a small arrow) opens a drop-down menu of item actions. One item may carry the
// default-item mark (drawn bold, as Windows menus draw their default item).
class RibbonSplitButton : public RibbonButton {
  Q_OBJECT
 public:
  RibbonSplitButton(QAction* main, const QList<QAction*>& items, QWidget* parent = nullptr);

  // The drop-down; its actions are the items (hide an item with QAction::setVisible(false),
  // re-caption it with QAction::setText).
  QMenu* dropDown() const { return menu_; }
  QList<QAction*> items() const;

  // Marks `item` as the default item (nullptr: no item is marked). At most one is marked.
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

 private:
  QMenu* menu_;
  bool hoverLower_ = false;
  bool menuOpen_ = false;
};
