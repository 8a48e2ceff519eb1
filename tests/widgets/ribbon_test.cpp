// The ribbon: tabs, buttons following their actions, the split button and its drop-down.
#include <gtest/gtest.h>

#include <QAction>
#include <QCursor>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QFile>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QRegularExpression>

#include "PlatformIcons.h"
#include "RibbonBar.h"

namespace {

class RibbonTest : public ::testing::Test {
 protected:
  // Builds one tab whose group holds a split button with 11 items (only the first three visible)
  // and a large remove button, plus a second tab with a print button.
  void SetUp() override {
    RibbonTab* calc = bar.addTab("Вычисления");
    RibbonGroup* dates = calc->addGroup("Даты");
    for (int i = 0; i < 11; ++i) {
      items << new QAction(QString("Дата %1").arg(i), &bar);
      items.back()->setVisible(i < 3);
    }
    split = dates->addSplitButton(&choose, items);
    remove = dates->addLargeButton(&removeAction);
    bar.addTab("Справочная информация")->addGroup("Основная справка")->addLargeButton(&print);
    // The width is fixed and the height taken from the size hint. The test then waits until the
    // bar is exposed, so clicks and grabs reach a painted widget.
    bar.resize(576, bar.sizeHint().height());
    bar.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
  }
  void TearDown() override {
    // A drop-down left open by a test is closed before the fixture is destroyed.
    if (split->dropDown()->isVisible()) split->dropDown()->close();
  }

  // Upper picks a point 12 pixels from the top, horizontally centred, in the button's upper part.
  // Lower picks the centre of the split button's drop-down part.
  static QPoint Upper(QWidget* w) { return QPoint(w->width() / 2, 12); }
  QPoint Lower() const { return split->dropDownRect().center(); }

  RibbonBar bar;
  // The actions are fixture members, while the items are parented to the bar and go with it.
  QAction choose{QIcon(AppIconPath("choose-date")), "Выбрать"};
  QAction removeAction{QIcon(AppIconPath("edit-delete")), "Удалить"};
  QAction print{QIcon(AppIconPath("document-print")), "Печать круголета"};
  QList<QAction*> items;
  RibbonSplitButton* split = nullptr;
  RibbonButton* remove = nullptr;
};

TEST_F(RibbonTest, BarIsARibbonOfTheUsualHeight) {
  // Two tabs, with the first current, and its only group named as added.
  EXPECT_EQ(bar.height(), 143);
  EXPECT_EQ(bar.tabCount(), 2);
  EXPECT_EQ(bar.currentTab(), 0);
  EXPECT_EQ(bar.tab(0)->Groups().size(), 1);
  EXPECT_EQ(bar.tab(0)->Groups()[0]->Caption(), "Даты");
}

TEST_F(RibbonTest, ClickingATabHeaderShowsItsPage) {
  QSignalSpy spy(&bar, &RibbonBar::currentTabChanged);
  // A click on a tab header switches pages and emits currentTabChanged once, with the new index.
  QTest::mouseClick(&bar, Qt::LeftButton, {}, bar.tabRect(1).center());
  EXPECT_EQ(bar.currentTab(), 1);
  ASSERT_EQ(spy.count(), 1);
  EXPECT_EQ(spy.at(0).at(0).toInt(), 1);
  EXPECT_TRUE(bar.tab(1)->isVisible());
  EXPECT_FALSE(bar.tab(0)->isVisible());
  // Clicking the selected tab again changes nothing.
  QTest::mouseClick(&bar, Qt::LeftButton, {}, bar.tabRect(1).center());
  EXPECT_EQ(spy.count(), 1);
  // An index that names no tab is ignored and leaves the current tab as it was.
  bar.setCurrentTab(7);
  EXPECT_EQ(bar.currentTab(), 1);
}

TEST_F(RibbonTest, UpperPartTriggersTheMainActionLowerPartOpensTheDropDown) {
  QSignalSpy mainSpy(&choose, &QAction::triggered);
  QSignalSpy aboutToShow(split, &RibbonSplitButton::aboutToShowDropDown);
  // A click in the upper part fires the main action only and leaves the drop-down closed.
  QTest::mouseClick(split, Qt::LeftButton, {}, Upper(split));
  EXPECT_EQ(mainSpy.count(), 1);
  EXPECT_FALSE(split->dropDown()->isVisible());

  // A click in the lower part opens the drop-down, announces it once and does not fire the main
  // action again.
  QTest::mouseClick(split, Qt::LeftButton, {}, Lower());
  EXPECT_EQ(mainSpy.count(), 1);
  EXPECT_TRUE(split->dropDown()->isVisible());
  EXPECT_EQ(aboutToShow.count(), 1);
}

TEST_F(RibbonTest, ChoosingAnItemTriggersThatItem) {
  QSignalSpy second(items[1], &QAction::triggered);
  QSignalSpy mainSpy(&choose, &QAction::triggered);
  split->showDropDown();
  QMenu* menu = split->dropDown();
  ASSERT_TRUE(menu->isVisible());
  // Picking an item fires that item, not the main action, and closes the menu.
  QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(items[1]).center());
  EXPECT_EQ(second.count(), 1);
  EXPECT_EQ(mainSpy.count(), 0);
  EXPECT_FALSE(menu->isVisible());
}

// After an item of the drop-down is chosen, the pointer rests on the menu's place, away from the
// button, and the button must look exactly as it did before it was touched. While the menu is
// open it holds the pointer, so the button receives no leave event (as on X11): the events go to
// the button and the menu directly, not through the window system.
TEST_F(RibbonTest, SplitButtonReturnsToNormalAfterAnItemIsChosen) {
  const QImage untouched = split->grab().toImage();
  // Events are sent straight to the button. The QEnterEvent carries the same point in widget,
  // window and global coordinates.
  QEnterEvent enter(Lower(), split->mapTo(split->window(), Lower()), split->mapToGlobal(Lower()));
  QCoreApplication::sendEvent(split, &enter);
  ASSERT_NE(split->grab().toImage(), untouched);  // hovered
  QMouseEvent press(QEvent::MouseButtonPress, Lower(), split->mapToGlobal(Lower()), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(split, &press);
  QMenu* menu = split->dropDown();
  ASSERT_TRUE(menu->isVisible());
  ASSERT_NE(split->grab().toImage(), untouched);  // open
  const QPoint item = menu->mapToGlobal(menu->actionGeometry(items[1]).center());
  // The pointer is moved onto the item, as it rests after a real choice.
  QCursor::setPos(item);
  QSignalSpy chosen(items[1], &QAction::triggered);
  menu->setActiveAction(items[1]);
  // Return fires the active action, choosing the item without a mouse release over the button.
  QTest::keyClick(menu, Qt::Key_Return);
  ASSERT_EQ(chosen.count(), 1);
  ASSERT_FALSE(menu->isVisible());
  // Lets queued updates run before the button is grabbed.
  QCoreApplication::processEvents();
  EXPECT_FALSE(split->isDown());
  // The button must be neither down nor drawn differently from before it was hovered.
  EXPECT_EQ(split->grab().toImage(), untouched);
}

TEST_F(RibbonTest, DefaultItemMarkIsAtMostOneItem) {
  EXPECT_EQ(split->defaultItem(), nullptr);
  split->setDefaultItem(items[2]);
  EXPECT_EQ(split->defaultItem(), items[2]);
  // The mark is mirrored as the menu's default action.
  EXPECT_EQ(split->dropDown()->defaultAction(), items[2]);
  split->setDefaultItem(items[0]);
  EXPECT_EQ(split->defaultItem(), items[0]);
  split->setDefaultItem(nullptr);
  EXPECT_EQ(split->defaultItem(), nullptr);
  // An action that is not one of the items cannot carry the mark.
  split->setDefaultItem(&print);
  EXPECT_EQ(split->defaultItem(), nullptr);
}

TEST_F(RibbonTest, DefaultItemIsDrawnBold) {
  split->showDropDown();
  QMenu* menu = split->dropDown();
  const QRect row = menu->actionGeometry(items[1]);
  // Sums the darkness (255 minus grey) of every pixel in item 1's row of the menu.
  const auto inkOf = [&] {
    const QImage image = menu->grab(row).toImage();
    int ink = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) ink += 255 - qGray(image.pixel(x, y));
    return ink;
  };
  const int plain = inkOf();
  split->setDefaultItem(items[1]);
  menu->update();
  const int bold = inkOf();
  // Bold text must add more than 5% (plain / 20) ink to the same row.
  EXPECT_GT(bold, plain + plain / 20);
}

TEST_F(RibbonTest, HiddenItemsAreLeftOutAndCaptionsFollowTheActions) {
  split->showDropDown();
  QMenu* menu = split->dropDown();
  // A visible item has a row in the menu, while a hidden one gets an empty rectangle.
  EXPECT_FALSE(menu->actionGeometry(items[2]).isEmpty());
  EXPECT_TRUE(menu->actionGeometry(items[3]).isEmpty());
  menu->close();

  // Changes made while the menu is closed show up on its next opening. actions() keeps the items'
  // order, hidden ones included, so entry 3 is items[3].
  items[3]->setText("Новая");
  items[3]->setVisible(true);
  items[0]->setVisible(false);
  split->showDropDown();
  EXPECT_TRUE(menu->actionGeometry(items[0]).isEmpty());
  EXPECT_FALSE(menu->actionGeometry(items[3]).isEmpty());
  EXPECT_EQ(menu->actions().at(3)->text(), "Новая");
}

TEST_F(RibbonTest, DisabledActionsDoNotTrigger) {
  QSignalSpy removeSpy(&removeAction, &QAction::triggered);
  removeAction.setEnabled(false);
  // The button's enabled state follows its action's, and a disabled button ignores clicks.
  EXPECT_FALSE(remove->isEnabled());
  QTest::mouseClick(remove, Qt::LeftButton, {}, Upper(remove));
  EXPECT_EQ(removeSpy.count(), 0);
  removeAction.setEnabled(true);
  QTest::mouseClick(remove, Qt::LeftButton, {}, Upper(remove));
  EXPECT_EQ(removeSpy.count(), 1);

  // A split button whose main action is disabled still opens its drop-down.
  QSignalSpy mainSpy(&choose, &QAction::triggered);
  // With the main action disabled, a click in the upper part fires nothing, but a click in the
  // lower part still opens the drop-down.
  choose.setEnabled(false);
  QTest::mouseClick(split, Qt::LeftButton, {}, Upper(split));
  EXPECT_EQ(mainSpy.count(), 0);
  QTest::mouseClick(split, Qt::LeftButton, {}, Lower());
  EXPECT_TRUE(split->dropDown()->isVisible());
}

TEST_F(RibbonTest, ButtonsFollowTheirActions) {
  QAction action("&Биоритмы");
  RibbonButton* button = bar.tab(0)->Groups()[0]->addLargeButton(&action);
  // The ampersand is dropped from the caption, both on creation and when the text changes.
  EXPECT_EQ(button->text(), "Биоритмы");  // no mnemonic mark in a ribbon caption
  action.setText("&График ЖА");
  EXPECT_EQ(button->text(), "График ЖА");
  action.setVisible(false);
  EXPECT_TRUE(button->isHidden());
  action.setVisible(true);
  EXPECT_FALSE(button->isHidden());
  // A long caption is broken into two lines, so the button stays narrow.
  action.setText("Печать круголета с сл. датами");
  // A two-line caption keeps the width under two thirds of the one-line text width, while the
  // height stays the fixed large height.
  EXPECT_LT(button->sizeHint().width(),
            button->fontMetrics().horizontalAdvance(action.text()) * 2 / 3);
  EXPECT_EQ(button->sizeHint().height(), RibbonButton::kLargeHeight);
}

TEST_F(RibbonTest, SmallButtonsStackThreeToAColumn) {
  // Four small buttons: the first three stack in one column, and the fourth starts a new column at
  // the top.
  RibbonGroup* group = bar.tab(1)->addGroup("Ещё");
  QList<QAction*> actions;
  QList<RibbonButton*> buttons;
  for (int i = 0; i < 4; ++i) {
    actions << new QAction(QString("Команда %1").arg(i), &bar);
    buttons << group->addSmallButton(actions.back());
  }
  // Switching to the tab and processing events lets the group lay out its buttons before positions
  // are read.
  bar.setCurrentTab(1);
  QApplication::processEvents();
  EXPECT_EQ(buttons[0]->x(), buttons[2]->x());
  EXPECT_LT(buttons[0]->y(), buttons[1]->y());
  EXPECT_LT(buttons[1]->y(), buttons[2]->y());
  EXPECT_GT(buttons[3]->x(), buttons[0]->x());
  EXPECT_EQ(buttons[3]->y(), buttons[0]->y());
  QSignalSpy spy(actions[3], &QAction::triggered);
  QTest::mouseClick(buttons[3], Qt::LeftButton, {}, QPoint(8, 8));
  EXPECT_EQ(spy.count(), 1);
}

// Every icon the resource file lists is compiled in and renders to something visible.
TEST(PlatformIcons, EveryBundledIconLoads) {
  QFile qrc(":/icons/rovalesh.svg");
  ASSERT_TRUE(qrc.exists()) << "the icon resource is not linked in";
  QFile list(QStringLiteral(ROVALESH_ICONS_QRC));
  ASSERT_TRUE(list.open(QIODevice::ReadOnly));
  const QString qrcText = QString::fromUtf8(list.readAll());
  int count = 0;
  for (const auto& match : QRegularExpression("<file>([^<]+)\\.svg</file>").globalMatch(qrcText)) {
    const QString name = match.captured(1);
    SCOPED_TRACE(name.toStdString());
    const QIcon icon = AppIcon(name);
    ASSERT_FALSE(icon.isNull());
    // Each icon is rendered at 32 by 32, and more than 20 pixels with non-zero alpha count as
    // visible.
    const QImage image = icon.pixmap(32, 32).toImage();
    int opaque = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) opaque += qAlpha(image.pixel(x, y)) > 0 ? 1 : 0;
    EXPECT_GT(opaque, 20);
    ++count;
  }
  // At least 30 icons must be listed, and an unknown name must give a null icon.
  EXPECT_GE(count, 30);
  EXPECT_TRUE(AppIcon("no-such-icon").isNull());
}

}  // namespace
