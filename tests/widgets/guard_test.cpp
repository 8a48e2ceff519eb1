// Errors at the GUI boundary: Guard reports an escaping exception and carries on.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <stdexcept>

#include "Guard.h"

namespace {

// Keeps the arguments of the last report and how many reports there were.
struct Report {
  int count = 0;
  QWidget* parent = nullptr;
  QString title;
  QString message;
};

class GuardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A known display name lets the tests check the title the reporter receives. TearDown clears
    // it and the reporter again, so later tests start from neither.
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Ровалеш"));
    SetErrorReporter([this](QWidget* parent, const QString& title, const QString& message) {
      ++report.count;
      report.parent = parent;
      report.title = title;
      report.message = message;
    });
  }
  void TearDown() override {
    SetErrorReporter(nullptr);
    QGuiApplication::setApplicationDisplayName(QString());
  }
  Report report;
};

TEST_F(GuardTest, ExceptionsBecomeMessages) {
  struct Case {
    const char* name;
    std::function<void()> body;
    QString message;
  };
  const Case cases[] = {
      {"runtime_error", [] { throw std::runtime_error("Assertion failure"); }, "Assertion failure"},
      {"out_of_range", [] { throw std::out_of_range("Индекс вне таблицы"); }, "Индекс вне таблицы"},
      {"overflow", [] { throw std::overflow_error("Переполнение"); }, "Переполнение"},
      {"not a std::exception", [] { throw 42; }, UnknownErrorText()},
  };
  QWidget parent;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    report = Report{};
    bool after = false;
    // Guard returns false when the body throws. The throw skips the rest of the body, so after
    // stays false.
    EXPECT_FALSE(Guard(&parent, [&] {
      c.body();
      after = true;
    }));
    EXPECT_FALSE(after);
    EXPECT_EQ(report.count, 1);
    EXPECT_EQ(report.message, c.message);
    EXPECT_EQ(report.title, "Ровалеш");
    EXPECT_EQ(report.parent, &parent);
  }
}

TEST_F(GuardTest, ABodyThatFinishesIsNotReported) {
  int runs = 0;
  // A body that finishes runs once, makes Guard return true and is not reported.
  EXPECT_TRUE(Guard(nullptr, [&] { ++runs; }));
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(report.count, 0);
}

TEST_F(GuardTest, TitleFallsBackToTheApplicationName) {
  QGuiApplication::setApplicationDisplayName(QString());
  Guard(nullptr, [] { throw std::runtime_error("x"); });
  // With no display name, the title falls back to the application name.
  EXPECT_EQ(report.title, QCoreApplication::applicationName());
}

TEST_F(GuardTest, GuardedSlotsTakeOrDropTheSignalsArguments) {
  QTimer timer;  // any object with a signal: objectNameChanged(QString)
  QString seen;
  int plain = 0;
  // Guarded wraps a callable into a slot. One wrapper takes the signal's QString; the other takes
  // nothing, and Qt drops the unused argument.
  QObject::connect(&timer, &QObject::objectNameChanged, Guarded(nullptr, [&](const QString& name) { seen = name; }));
  QObject::connect(&timer, &QObject::objectNameChanged, Guarded(nullptr, [&] { ++plain; }));
  // This slot's throw is reported through the fixture's reporter instead of escaping from
  // setObjectName.
  QObject::connect(&timer, &QObject::objectNameChanged,
                   Guarded(nullptr, [] { throw std::runtime_error("в обработчике"); }));
  timer.setObjectName("имя");
  EXPECT_EQ(seen, "имя");
  EXPECT_EQ(plain, 1);
  EXPECT_EQ(report.message, "в обработчике");
}

TEST_F(GuardTest, SetErrorReporterHandsBackThePreviousOne) {
  int other = 0;
  // SetErrorReporter returns the reporter it replaced. Putting that one back sends "b" to the
  // fixture's capture, not to the counter.
  ErrorReporter previous = SetErrorReporter([&](QWidget*, const QString&, const QString&) { ++other; });
  ReportError(nullptr, "a");
  EXPECT_EQ(other, 1);
  SetErrorReporter(previous);
  ReportError(nullptr, "b");
  EXPECT_EQ(other, 1);
  EXPECT_EQ(report.message, "b");
}

// The message box itself: over the window it is for when that window is shown, else over the
// window the user sees (a file named on the command line fails before the editor is shown).
TEST(GuardMessageBox, OpensOverAShownWindow) {
  // With an empty reporter, ReportError opens a real QMessageBox; the previous reporter is put
  // back at the end.
  const ErrorReporter previous = SetErrorReporter({});
  QWidget shown, hidden;
  shown.show();
  QApplication::setActiveWindow(&shown);
  for (QWidget* parent : {&shown, &hidden}) {
    QWidget* owner = nullptr;
    // A zero-delay timer runs inside the modal box's event loop. It records the box's parent and
    // closes the box so ReportError can return; owner stays null if no box appears.
    QTimer::singleShot(0, [&owner] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        owner = box->parentWidget();
        box->close();
      }
    });
    ReportError(parent, "файл не найден");
    // Both the shown window and the hidden one must end up with the box over the shown window.
    EXPECT_EQ(owner, &shown) << (parent == &shown ? "shown" : "hidden");
  }
  SetErrorReporter(previous);
}

}  // namespace
