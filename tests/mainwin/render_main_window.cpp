// Not a test: writes pictures of the main window (both ribbon tabs, the month calendar, the
// saved-dates drop-down) into a folder, for looking at the window without a display.
#include <QApplication>
#include <QCalendarWidget>
#include <QDir>
#include <QFontDatabase>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>

#include <QDialog>
#include <memory>

#include "AboutWindow.h"
#include "Clock.h"
#include "RibbonBar.h"
#include "RibbonButtons.h"
#include "MainWindow.h"
#include "Redact.h"
#include "RichView.h"
#include "WindowSet.h"
#include "InfoWindow.h"
#include "SectionWriters.h"
#include "TitloForm.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    QDir().mkpath(out);
    for (const char* font : {"slav47.ttf", "slav49.ttf"})
        QFontDatabase::addApplicationFont(QStringLiteral(ROVALESH_FONTS_DIR "/") + QString::fromLatin1(font));
    QDir::setCurrent(out);
    // A fixed now, so that two renders of the same program look the same.
    SetNowSource([] { return QDateTime(QDate(2024, 3, 8), QTime(14, 30, 0)); });
    CreateWindowSet(QStringLiteral("data.dats"));
    TForm1& f = *Windows().Form1;
    f.show();
    f.Edit1->setText(QStringLiteral("иван"));
    f.grab().save(out + QStringLiteral("/main_reference_tab.png"));
    f.Ribbon1->setCurrentTab(0);
    f.grab().save(out + QStringLiteral("/main_calc_tab.png"));
    f.MonthCalendar1->show();
    f.MonthCalendar1->raise();
    f.grab().save(out + QStringLiteral("/main_calendar.png"));
    f.MonthCalendar1->hide();
    // The keyboard: the focus on a ribbon button; the window "О программе".
    f.ActionNow->setEnabled(true);
    for (RibbonButton* b : f.Ribbon1->findChildren<RibbonButton*>())
        if (b->action() == f.ActionNow) b->setFocus();
    f.setAttribute(Qt::WA_KeyboardFocusChange);  // as after a Tab
    f.grab().save(out + QStringLiteral("/main_focus.png"));
    {
        std::unique_ptr<QDialog> about(MakeAboutWindow(&f));
        about->show();
        about->grab().save(out + QStringLiteral("/about.png"));
    }
    // The information window with the birth-time section, and the numeral window.
    TForm4& info = *Windows().Form4;
    info.RichView1->Clear();
    WriteBirthTime(info.RichView1->Doc(), f.Moment());
    info.RichView1->Format();
    info.show();
    info.grab().save(out + QStringLiteral("/info_birth_time.png"));
    info.hide();
    TTitloFrm& titlo = *Windows().TitloFrm;
    titlo.show();
    for (const char* number : {"11", "15000", "101000000000"}) {
        titlo.Edit1->setText(QString::fromLatin1(number));
        titlo.grab().save(out + QStringLiteral("/titlo_%1.png").arg(QString::fromLatin1(number)));
    }
    titlo.hide();
    // The date report in the editor.
    TRedact& editor = *Windows().Redact;
    QTimer::singleShot(300, &editor, [&editor, out] {
        editor.grab().save(out + QStringLiteral("/date_report_editor.png"));
        editor.close();
    });
    f.Action20->trigger();
    f.DateItems[0]->trigger();
    f.DatesButton->showDropDown();
    QTimer::singleShot(200, [&] {
        QMenu* menu = f.DatesButton->dropDown();
        menu->grab().save(out + QStringLiteral("/main_dates_dropdown.png"));
        menu->close();
        app.quit();
    });
    return app.exec();
}
