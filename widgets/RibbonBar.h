// A ribbon bar in the Office 2007 "Luna" blue look: a caption row, a row of tab headers, and a
// page of groups per tab; groups hold large buttons, split buttons and small buttons made from
// QActions. Buttons follow their action (text, icon, enabled, visible) like tool buttons do.
#pragma once

#include <QIcon>
#include <QList>
#include <QString>
#include <QWidget>
#include <vector>

#include "RibbonButtons.h"

class QAction;
class QHBoxLayout;
class QMenu;
class QStackedWidget;
class QVBoxLayout;
class RibbonTab;

// One group of a tab: its buttons side by side with the caption underneath and a separator.
class RibbonGroup : public QWidget {
  Q_OBJECT
 public:
  RibbonGroup(const QString& caption, QWidget* parent = nullptr);

  QString Caption() const { return caption_; }

  // A large button: 32x32 icon over the caption (one or two lines). The action is not owned.
  RibbonButton* addLargeButton(QAction* action);
  // A large button whose upper part triggers `main` and whose lower part (caption and arrow)
  // opens a drop-down menu of `items`. Actions are not owned.
  RibbonSplitButton* addSplitButton(QAction* main, const QList<QAction*>& items);
  // A small button: 16x16 icon left of the caption; up to three stack in one column.
  RibbonButton* addSmallButton(QAction* action);

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

  // Height of a group and of its caption band, in pixels.
  static constexpr int kHeight = 88;
  static constexpr int kCaptionHeight = 17;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QHBoxLayout* row_;
  QVBoxLayout* smallColumn_ = nullptr;  // the column small buttons are stacking into
  int smallInColumn_ = 0;
  QString caption_;
};

// One tab page: groups from left to right.
class RibbonTab : public QWidget {
  Q_OBJECT
 public:
  RibbonTab(const QString& title, QWidget* parent = nullptr);

  QString Title() const { return title_; }
  RibbonGroup* addGroup(const QString& caption);
  QList<RibbonGroup*> Groups() const { return groups_; }

 private:
  QString title_;
  QHBoxLayout* row_;
  QList<RibbonGroup*> groups_;
};

// The whole bar. About 143 pixels high: caption row, tab header row, tab page.
class RibbonBar : public QWidget {
  Q_OBJECT
 public:
  explicit RibbonBar(QWidget* parent = nullptr);

  RibbonTab* addTab(const QString& title);
  int tabCount() const;
  RibbonTab* tab(int index) const;
  int currentTab() const;
  void setCurrentTab(int index);

  // Text of the caption row (usually the window's caption) and the picture in the round
  // application button at its left. Without an application menu the button is only a picture;
  // with one, a click opens the menu under it.
  void setCaption(const QString& caption);
  QString caption() const { return caption_; }
  void setApplicationIcon(const QIcon& icon);
  void setApplicationMenu(QMenu* menu);
  QRect applicationButtonRect() const;

  // Call once every button is in place: an action whose text marks a letter ("&Биоритмы") gets
  // Alt and that letter as a shortcut, and every button's action is held by the bar, so that its
  // shortcuts work whichever tab is shown.
  void registerShortcuts();

  // Where the header of tab `index` is, in the bar's coordinates (tests click there).
  QRect tabRect(int index) const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

  // Fixed heights of the bar's parts in pixels.
  static constexpr int kCaptionHeight = 24;
  static constexpr int kTabRowHeight = 23;
  static constexpr int kPageHeight = 96;

 signals:
  void currentTabChanged(int index);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  int TabAt(QPoint pos) const;

  QString caption_;
  QIcon appIcon_;
  QMenu* appMenu_ = nullptr;
  bool hoverAppButton_ = false;
  QStackedWidget* pages_;
  std::vector<RibbonTab*> tabs_;
  int hoverTab_ = -1;
};
