// The read-only view: hyperlink clicks report their number, copying goes through the hook.
#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMimeData>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <stdexcept>

#include "ClipboardHook.h"
#include "Guard.h"
#include "RichView.h"

namespace {

// Fixture: writes four label-and-value lines into the view and formats it before showing it; the
// tests expect link numbers 0 to 2 to exist and 3 not to.
class RichViewTest : public ::testing::Test {
 protected:
  // Format runs once, after every Add, and before show. Waiting for exposure makes the rectangles
  // from JumpRect match what the clicks below land on.
  void SetUp() override {
    view.resize(420, 260);
    view.AddNL("Славянская дата: ", 1, 0);
    view.Add("20 Бейлетъ(3) 7508", 4);
    view.AddNL("Лето в круге: ", 1, 0);
    view.Add("4", 1);
    view.AddNL("Покровитель дня: ", 1, 0);
    view.Add("Индра", 4);
    view.AddNL("Чертог: ", 1, 0);
    view.Add("Воранъ-Коляда", 5);
    view.Format();
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
  }
  // The hooks are process-wide and the tests' lambdas capture their locals by reference, so they
  // are cleared here before a later test could call into a finished one.
  void TearDown() override {
    SetClipboardWriter(nullptr);
    SetErrorReporter(nullptr);
  }
  RichView view;
};

// The links are clicked out of order (2, 0, 1), so the number must come from the link under the
// pointer and not from the order of clicks; takeFirst empties the spy, so each pass expects
// exactly one signal.
TEST_F(RichViewTest, ClickOnAHyperlinkEmitsItsNumber) {
  QSignalSpy spy(&view, &RichView::jump);
  for (int id : {2, 0, 1}) {
    const QRect rect = view.JumpRect(id);
    ASSERT_TRUE(rect.isValid()) << id;
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, rect.center());
    ASSERT_EQ(spy.count(), 1) << id;
    EXPECT_EQ(spy.takeFirst().at(0).toInt(), id);
  }
  EXPECT_FALSE(view.JumpRect(3).isValid());
}

// The click lands 30 pixels left of link 0, on the same row.
TEST_F(RichViewTest, ClickOnPlainTextEmitsNothing) {
  QSignalSpy spy(&view, &RichView::jump);
  const QRect link = view.JumpRect(0);
  // The label left of the first link is plain text.
  QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, QPoint(link.left() - 30, link.center().y()));
  EXPECT_EQ(spy.count(), 0);
}

TEST_F(RichViewTest, PointerBecomesAHandOverLinks) {
  QTest::mouseMove(view.viewport(), view.JumpRect(1).center());
  EXPECT_EQ(view.viewport()->cursor().shape(), Qt::PointingHandCursor);
}

// The slot throws out of the jump signal; the test passes only if the message reaches the reporter
// and the exception does not escape mouseClick.
TEST_F(RichViewTest, AnErrorInTheJumpHandlerIsReportedNotThrown) {
  QString reported;
  SetErrorReporter([&](QWidget*, const QString&, const QString& message) { reported = message; });
  QObject::connect(&view, &RichView::jump, [](int) { throw std::out_of_range("Номер вне таблицы"); });
  QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.JumpRect(0).center());
  EXPECT_EQ(reported, "Номер вне таблицы");
}

// The hook receives the QMimeData and must delete it; `calls` shows that an empty selection never
// reaches the hook.
TEST_F(RichViewTest, CtrlCCopiesThroughTheClipboardHook) {
  QString copied;
  int calls = 0;
  SetClipboardWriter([&](QMimeData* data) {
    ++calls;
    copied = data->text();
    delete data;
  });
  // Nothing selected: nothing to copy.
  QTest::keyClick(&view, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(calls, 0);

  view.selectAll();
  QTest::keyClick(&view, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(calls, 1);
  // Label and value share one line in the copied text because each Add continues the line that the
  // AddNL before it began.
  EXPECT_TRUE(copied.startsWith("Славянская дата: 20 Бейлетъ(3) 7508"));
  EXPECT_TRUE(copied.contains("Воранъ-Коляда"));
}

// The menu is opened over link 2, so a link-address entry would be offered there if the view
// offered one at all.
TEST_F(RichViewTest, ContextMenuCopiesThroughTheHookAndOffersNoLinkAddress) {
  QString copied;
  SetClipboardWriter([&](QMimeData* data) {
    copied = data->text();
    delete data;
  });
  view.selectAll();
  QStringList offered;
  // The menu runs its own event loop; inspect and use it from inside that loop.
  QTimer::singleShot(0, [&] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu) return;
    for (QAction* action : menu->actions()) {
      offered << action->objectName();
      if (action->objectName() == "edit-copy") action->trigger();
    }
    menu->close();
  });
  const QPoint at = view.JumpRect(2).center();
  QContextMenuEvent event(QContextMenuEvent::Mouse, at, view.viewport()->mapToGlobal(at));
  QApplication::sendEvent(view.viewport(), &event);
  EXPECT_TRUE(offered.contains("edit-copy"));
  EXPECT_FALSE(offered.contains("link-copy"));
  EXPECT_TRUE(copied.contains("Индра"));
}

// Both link-opening switches are off, so clicking a link must leave the written document and an
// empty source in place.
TEST_F(RichViewTest, ViewNeverNavigates) {
  EXPECT_FALSE(view.openLinks());
  EXPECT_FALSE(view.openExternalLinks());
  EXPECT_TRUE(view.isReadOnly());
  QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.JumpRect(1).center());
  // The document is still the one written, not a page loaded from the link.
  EXPECT_TRUE(view.toPlainText().startsWith("Славянская дата"));
  EXPECT_TRUE(view.source().isEmpty());
}

// Sixty lines in a view 120 pixels high must overflow (maximum above 0), and after Format the
// scroll bar must still stand at the top.
TEST(RichViewScroll, ALongDocumentOpensAtItsTop) {
  RichView view;
  view.resize(300, 120);
  for (int i = 0; i < 60; ++i) view.AddNL(QString("Строка %1").arg(i), 0, 0);
  view.Format();
  view.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
  // Pending layout and scroll updates run before the scroll bar is read.
  QApplication::processEvents();
  EXPECT_GT(view.verticalScrollBar()->maximum(), 0);
  EXPECT_EQ(view.verticalScrollBar()->value(), 0);
}

}  // namespace
