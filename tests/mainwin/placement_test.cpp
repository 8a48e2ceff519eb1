// Where the windows open: the main window centred on the desktop, every other window centred on
// the main window and kept wholly on the screen's available area, wherever the main window stands.
#include <gtest/gtest.h>

#include <QApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>

#include "LifeActivityChart.h"
#include "PriestSquare.h"
#include "Redact.h"
#include "MainWindow.h"
#include "Biorhythms.h"
#include "WindowPlacement.h"
#include "WindowSet.h"
#include "PagePropertiesDialog.h"
#include "InfoWindow.h"
#include "TitloForm.h"

namespace {

// Every placement check measures against the primary screen's available geometry, the area left
// once the desktop's own panels are taken out.
QRect Available() { return QGuiApplication::primaryScreen()->availableGeometry(); }

// Shows a window through `open` (which may block in a modal loop) and returns its frame as shown.
QRect FrameWhenShown(QWidget* window, const std::function<void()>& open) {
    QRect seen;
    // For a modal window this timer fires only inside open()'s event loop; it records the frame as
    // actually shown, then closes the window so open() can return.
    QTimer::singleShot(0, window, [window, &seen] {
        seen = window->frameGeometry();
        window->close();
    });
    open();
    // A window that open() shows without blocking has not yet run the timer, so events are
    // processed here to record and close it.
    QApplication::processEvents();
    // Hiding afterwards leaves no window visible into the next case, whichever path closed it.
    window->hide();
    return seen;
}

TEST(WindowPlacement, MainWindowOpensCentredOnTheDesktop) {
    QTemporaryDir dir;
    TForm1 main(dir.filePath(QStringLiteral("data.dats")));
    main.show();
    // PlaceFrame with the area as both reference and screen gives the centred frame; the centres
    // may still differ by one pixel because halving an odd leftover rounds, e.g. 101 spare pixels
    // leave 50 on one side and 51 on the other.
    EXPECT_EQ(main.frameGeometry(), PlaceFrame(main.frameGeometry(), Available(), Available()));
    EXPECT_LE(std::abs(main.frameGeometry().center().x() - Available().center().x()), 1);
    EXPECT_LE(std::abs(main.frameGeometry().center().y() - Available().center().y()), 1);
}

TEST(WindowPlacement, EveryWindowIsCentredOnTheMainWindowAndStaysOnTheScreen) {
    QTemporaryDir dir;
    CreateWindowSet(dir.filePath(QStringLiteral("data.dats")));
    WindowSet& w = Windows();
    w.Form1->show();
    // The page setup dialog takes the editor as its parent, yet its case expects placement against
    // the screen area rather than the main window.
    TFPageProperty pageSetup(w.Redact);

    const QRect area = Available();
    const QSize mainSize = w.Form1->frameGeometry().size();
    const struct {
        const char* where;
        QPoint mainAt;
    } places[] = {
        {"top left corner", area.topLeft()},
        {"bottom right corner", area.bottomRight() - QPoint(mainSize.width(), mainSize.height()) + QPoint(1, 1)},
        {"centre", area.center() - QPoint(mainSize.width() / 2, mainSize.height() / 2)},
    };
    const struct {
        const char* name;
        QWidget* window;
        std::function<void()> open;
        bool onMainWindow;
        bool everyShow;  // the editor is placed once and then stays where the user leaves it
    } windows[] = {
        {"biorhythms", w.Form2, [&] { w.Form2->ShowModal(w.Form1->Moment()); }, true, true},
        {"life activity", w.Form5, [&] { w.Form5->ShowModal(w.Form1->Moment()); }, true, true},
        {"priest's square", w.Form22, [&] { w.Form22->ShowModal(w.Form1->Moment()); }, true, true},
        {"information", w.Form4, [&] { w.Form4->exec(); }, true, true},
        {"numerals", w.TitloFrm, [&] { w.TitloFrm->Open(); }, true, true},
        {"editor", w.Redact, [&] { w.Redact->ShowModal(); }, true, false},
        {"page setup", &pageSetup, [&] { pageSetup.exec(); }, false, true},
    };
    // The editor is compared with PlaceFrame only on the first pass, because after its first
    // placement it stays where it was last left.
    bool first = true;
    for (const auto& place : places) {
        // Processing events lets the move settle before the main window's frame is read as the
        // reference for every other window.
        w.Form1->move(place.mainAt);
        QApplication::processEvents();
        const QRect mainFrame = w.Form1->frameGeometry();
        for (const auto& win : windows) {
            SCOPED_TRACE(std::string(win.name) + " with the main window at the " + place.where);
            const QRect frame = FrameWhenShown(win.window, win.open);
            ASSERT_TRUE(frame.isValid());
            // A window that fits must lie wholly inside the area, while one wider or taller than
            // the area must start at the area's top left corner.
            if (frame.width() <= area.width() && frame.height() <= area.height()) {
                EXPECT_TRUE(area.contains(frame)) << frame.x() << "," << frame.y();
            } else {
                EXPECT_EQ(frame.topLeft(), area.topLeft());
            }
            if (win.everyShow || first) {
                // The expected frame comes from the window's own shown size, so only its position
                // is under test, not its size.
                EXPECT_EQ(frame, PlaceFrame(frame, win.onMainWindow ? mainFrame : area, area));
            }
        }
        first = false;
    }
    w.Form1->hide();
}

}  // namespace

namespace {

// The desktop adds a fixed application display name to every caption ("… — Ровалеш"); the
// program sets none, so the captions read exactly as given.
TEST(WindowCaptions, ReadExactlyAsGiven) {
    // The name is kept and restored so that renaming it here cannot change the captions or names
    // that later tests see.
    const QString name = QCoreApplication::applicationName();
    EXPECT_EQ(name, QStringLiteral("Ровалеш"));
    QCoreApplication::setApplicationName(QStringLiteral("проверка"));
    // With no display name of its own set, the display name follows the application name, which is
    // what keeps the desktop from adding anything to the captions.
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), QStringLiteral("проверка"));
    QCoreApplication::setApplicationName(name);

    QTemporaryDir dir;
    CreateWindowSet(dir.filePath(QStringLiteral("data.dats")));
    const WindowSet& w = Windows();
    const struct {
        QWidget* window;
        const char* caption;
    } windows[] = {
        {w.Form1, "Ровалеш. Программа основных расчётов."}, {w.Form2, "Биоритмы"},
        {w.Form22, "Жреческий квадрат"},                     {w.Form4, "О..."},
        {w.Form5, "График жизненной активности"},             {w.TitloFrm, "Титло. Перевод из цифирь в числа."},
        {w.Redact, "Текстовый редактор"},
    };
    // The captions are compared byte for byte, so any prefix or suffix added to a caption fails
    // the test.
    for (const auto& c : windows) EXPECT_EQ(c.window->windowTitle(), QString::fromUtf8(c.caption));
}

}  // namespace
