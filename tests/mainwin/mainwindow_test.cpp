// The main window driven as a user drives it: date lists, time, winter time, name, month calendar.
#include <QApplication>
#include <QCalendarWidget>
#include <cstring>
#include <new>
#include <QLabel>
#include <QStatusBar>
#include <QClipboard>
#include <QScrollBar>
#include <QTest>
#include <set>

#include "Biorhythms.h"
#include "WindowSet.h"
#include "fixture.h"
#include "RibbonBar.h"
#include "RibbonButtons.h"
#include "result_panel.h"

namespace {

using MainWindow = MainWindowTest;

void EnterIvan(TForm1& f) {
    f.SetPickerDateTime(f.PickerDate(), QTime(12, 0, 0));
    f.CheckBox1->setChecked(false);
    f.Edit1->setText(QStringLiteral("ИВАН"));
}

TEST_F(MainWindow, PanelOfTheWorkedExample) {
    TForm1& f = Open();
    ChooseDate(2000, 1, 1);
    EnterIvan(f);
    const QStringList panel = PanelValues();
    ASSERT_EQ(panel.size(), 18);  // seventeen lines and the empty paragraph after the last
    const char* expected[] = {
        "Славянская дата: 20 Бейлетъ(3) 7508", "Славянское время: 11 49 1", "Лето в круге: 4",
        "Лето в круголете: 132", "Название лета: Мир (Явь)", "Дерево: Листвинница", "Стихия/цвет: Огонь/Алый",
        "Название дня: Пятница", "Покровитель дня: Индра", "Число имени: 4", nullptr, "Цифра жизни: 4",
        "Оберег. циф. жиз.: 7", "Обереговая цифра Бога-покровителя: 5", "Оберег. цифра времени: 8",
        "Чертог: Воранъ-Коляда", "Зал: ВРАТ МУДРОСТИ И СМЕРТИ"};
    for (int i = 0; i < 17; ++i) {
        if (expected[i]) {
            EXPECT_EQ(panel[i], QString::fromUtf8(expected[i])) << i + 1;
        }
    }
    EXPECT_TRUE(panel[10].startsWith(QStringLiteral("Структура дня на сегодня: ")));
    EXPECT_TRUE(panel[17].isEmpty());

    // Labels in text style 1, hyperlinks numbered 0..6 on the seven link values.
    const auto paragraphs = f.RichView1->Doc().Paragraphs();
    EXPECT_EQ(paragraphs[0].runs.front().textStyle, 1);
    EXPECT_EQ(paragraphs[0].paraStyle, 0);
    const auto jumps = f.RichView1->Doc().Jumps();
    ASSERT_EQ(jumps.size(), 7u);
    const char* links[] = {"20 Бейлетъ(3) 7508", "132", "Индра", "4", "7", "Воранъ-Коляда", "ВРАТ МУДРОСТИ И СМЕРТИ"};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(jumps[static_cast<std::size_t>(i)].id, i);
        EXPECT_EQ(jumps[static_cast<std::size_t>(i)].text, QString::fromUtf8(links[i]));
    }
    EXPECT_EQ(f.Moment().Krugolet, 132);
    EXPECT_EQ(f.Moment().ChisloImeni, 4);
}

TEST_F(MainWindow, WithoutANameBothNameLinesAskForIt) {
    TForm1& f = Open();
    ChooseDate(2000, 1, 1);
    f.Edit1->clear();
    const QStringList panel = PanelValues();
    EXPECT_EQ(panel[9], QStringLiteral("Число имени:  введите имя "));
    EXPECT_EQ(panel[10], QStringLiteral("Структура дня на сегодня:  введите имя "));
}

TEST_F(MainWindow, NameFilterKeepsCapitalNameLetters) {
    TForm1& f = Open();
    f.Edit1->setText(QStringLiteral("иван 2"));
    EXPECT_EQ(f.Edit1->text(), QStringLiteral("ИВАН "));
    f.Edit1->setText(QStringLiteral("sergej!"));
    EXPECT_EQ(f.Edit1->text(), QStringLiteral("SERGEJ"));  // Latin S, E, R, G, J stand for old letters
}

TEST_F(MainWindow, MonthChangeClampsTheDay) {
    struct Case { int year, day, expectedDay; } cases[] = {{2001, 31, 28}, {2001, 29, 28}, {2000, 31, 29}};
    for (auto c : cases) {
        TForm1& f = Open();
        ChooseDate(c.year, 1, c.day);
        ASSERT_EQ(f.PickerDate(), QDate(c.year, 1, c.day));
        Choose(f.ComboBox2, 1);  // February
        EXPECT_EQ(f.PickerDate(), QDate(c.year, 2, c.expectedDay)) << c.year << " from " << c.day;
        EXPECT_EQ(f.ComboBox1->count(), c.expectedDay);
        EXPECT_EQ(f.ComboBox1->currentIndex(), c.expectedDay - 1);
        EXPECT_EQ(f.ComboBox2->currentIndex(), 1);
        EXPECT_EQ(f.Moment().Day, c.expectedDay);
    }
}

TEST_F(MainWindow, ImpossibleDateIsIgnored) {
    TForm1& f = Open();
    ChooseDate(2000, 2, 29);
    ASSERT_EQ(f.PickerDate(), QDate(2000, 2, 29));
    Choose(f.ComboBox3, f.ComboBox3->findText(QStringLiteral("2001")));
    EXPECT_EQ(f.PickerDate(), QDate(2000, 2, 29));
    EXPECT_EQ(f.ComboBox3->currentText(), QStringLiteral("2001"));
    EXPECT_EQ(f.Moment().Year, 2000);
    EXPECT_TRUE(messages.isEmpty());
}

// The year list runs over the range of dates, 1900 to 2100; a date before 1 March 1900 or after
// 28 February 2100 leaves the moment as it was and the status bar says why, for a while.
TEST_F(MainWindow, TheRangeOfDatesInTheLists) {
    TForm1& f = Open();
    EXPECT_EQ(f.ComboBox3->itemText(0), QStringLiteral("1900"));
    EXPECT_EQ(f.ComboBox3->itemText(f.ComboBox3->count() - 1), QStringLiteral("2100"));
    struct Case {
        int year, month, day;
        bool taken;
    };
    for (const Case& c : {Case{1900, 3, 1, true}, Case{2100, 2, 28, true}, Case{1900, 2, 28, false},
                          Case{2100, 3, 1, false}, Case{2100, 12, 31, false}}) {
        SCOPED_TRACE(testing::Message() << c.year << "-" << c.month << "-" << c.day);
        ChooseDate(2000, 6, 15);
        // The day first, then the month, then the year: only the last choice makes the date.
        Choose(f.ComboBox1, c.day - 1);
        Choose(f.ComboBox2, c.month - 1);
        Choose(f.ComboBox1, c.day - 1);
        Choose(f.ComboBox3, f.ComboBox3->findText(QString::number(c.year)));
        const QDate before(2000, c.month, c.day);
        EXPECT_EQ(f.PickerDate(), c.taken ? QDate(c.year, c.month, c.day) : before);
        EXPECT_EQ(f.Moment().Year, c.taken ? c.year : 2000);
        EXPECT_EQ(f.StatusBar1->currentMessage().startsWith(
                      QStringLiteral("Дата вне промежутка с 1 марта 1900 по 28 февраля 2100 года: ")),
                  !c.taken)
            << f.StatusBar1->currentMessage().toStdString();
    }
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(MainWindow, CalendarClickChangesOnlyTheReferenceDay) {
    SetNow(QDateTime(QDate(2026, 3, 1), QTime(12, 0, 0)));
    TForm1& f = Open();
    ChooseDate(2000, 1, 1);
    EnterIvan(f);
    const QStringList before = PanelValues();
    const TSlavDateTime entered = f.Moment();

    f.MonthCalendar1->show();
    f.MonthCalendar1Click(QDate(2010, 6, 15));
    const QStringList after = PanelValues();
    EXPECT_FALSE(f.MonthCalendar1->isVisible());
    EXPECT_EQ(f.Moment(), entered);
    EXPECT_EQ(f.PickerDate(), QDate(2000, 1, 1));
    EXPECT_EQ(f.StatusPanels[0]->text(), QStringLiteral("Сегодня: 15.06.2010"));
    // The chosen day at the time of now, whatever time, flag and name are entered.
    EXPECT_EQ(f.Today(), ReferenceDay(2010, 6, 15, 12, 0, 0));
    EXPECT_EQ(f.StatusPanels[2]->text(), QStringLiteral("Лето 7518 от СМЗХ"));
    for (int i = 0; i < before.size(); ++i) {
        if (i == 10) continue;
        EXPECT_EQ(after[i], before[i]) << i + 1;
    }
    // 15 June 2010 is 26 Вэйлет (month 7) of summer 7518. ИВАН born on 1 January 2000 has the
    // guardian digit 7 and the name number 4: the digit root of 7, 4, 26, 7 and 7518 is 2.
    EXPECT_EQ(after[10], QStringLiteral("Структура дня на сегодня: 2. Определение духовного назначения и начало созидания"));
}

// One rule for the day structure, the command line's: today at the time of now. An evening entered
// time does not move the reference day; an evening now does.
TEST_F(MainWindow, DayStructureTakesTodayAtTheTimeOfNow) {
    for (const QTime now : {QTime(12, 0, 0), QTime(23, 30, 0)}) {
        SetNow(QDateTime(QDate(2021, 9, 25), now));
        TForm1& f = Open();
        ChooseDate(1985, 5, 7);
        f.Edit1->setText(QStringLiteral("ИВАН"));
        for (const QTime entered : {QTime(12, 0, 0), QTime(23, 30, 0)}) {
            f.SetPickerDateTime(QDate(1985, 5, 7), entered);
            f.DateTimePicker1Change();
            const TSlavDateTime reference = ReferenceDay(2021, 9, 25, now.hour(), now.minute(), now.second());
            EXPECT_EQ(f.Today(), reference);
            EXPECT_EQ(PanelValues()[10], QStringLiteral("Структура дня на сегодня: ") +
                                             QString::fromUtf8(DayStructureText(f.Moment(), reference).data(),
                                                              static_cast<qsizetype>(
                                                                  DayStructureText(f.Moment(), reference).size())))
                << now.toString().toStdString() << " " << entered.toString().toStdString();
        }
        EXPECT_EQ(f.StatusPanels[2]->text(), QStringLiteral("Лето 7530 от СМЗХ"));
    }
}

// "Сейчас" brings back the current date and time; the flag and the name stay as entered.
TEST_F(MainWindow, NowBringsBackTheCurrentDateAndTime) {
    SetNow(QDateTime(QDate(2024, 2, 29), QTime(23, 59, 58)));
    TForm1& f = Open();
    ChooseDate(1985, 5, 7);
    f.CheckBox1->setChecked(true);
    f.Edit1->setText(QStringLiteral("АННА"));
    SetNow(QDateTime(QDate(2024, 12, 31), QTime(8, 5, 30)));
    f.ActionNow->trigger();
    EXPECT_EQ(f.PickerDate(), QDate(2024, 12, 31));
    EXPECT_EQ(f.PickerTime(), QTime(8, 5, 30));
    EXPECT_EQ(f.ComboBox3->currentText(), QStringLiteral("2024"));
    EXPECT_EQ(f.ComboBox2->currentIndex(), 11);
    EXPECT_EQ(f.ComboBox1->currentText(), QStringLiteral("31"));
    EXPECT_TRUE(f.CheckBox1->isChecked());
    EXPECT_EQ(f.Moment(), ComputeMoment(2024, 12, 31, 8, 5, 30, true, u"АННА"));
}

// The keyboard reaches every command: Alt and the marked letter, the usual shortcuts, and Tab
// through every button of the shown tab (Space presses the one that has the focus).
TEST_F(MainWindow, KeyboardReachesTheCommands) {
    TForm1& f = Open();
    int biorhythms = 0, chart = 0, square = 0;
    f.ConnectCommand(f.Action1, [&] { ++biorhythms; });
    f.ConnectCommand(f.Action2, [&] { ++chart; });
    f.ConnectCommand(f.Action3, [&] { ++square; });
    const std::pair<QAction*, QKeySequence> keys[] = {
        {f.Action1, QKeySequence(Qt::ALT | Qt::Key(0x0411))},  // Alt+Б
        {f.Action2, QKeySequence(Qt::ALT | Qt::Key(0x0413))},  // Alt+Г
        {f.Action3, QKeySequence(Qt::ALT | Qt::Key(0x0416))},  // Alt+Ж
        {f.Action20, QKeySequence::Print},
        {f.ActionNow, QKeySequence(Qt::CTRL | Qt::Key_T)},
        {f.ActionCopy, QKeySequence::Copy},
        {f.ActionEditor, QKeySequence(Qt::CTRL | Qt::Key_E)},
        {f.ActionAbout, QKeySequence::HelpContents},
    };
    for (const auto& [action, key] : keys) {
        EXPECT_TRUE(action->shortcuts().contains(key)) << action->text().toStdString();
        EXPECT_TRUE(f.Ribbon1->actions().contains(action)) << action->text().toStdString();
    }
    f.show();
    QApplication::setActiveWindow(&f);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    // The reference tab is shown: the mnemonics of the other tab's buttons work all the same.
    ASSERT_EQ(f.Ribbon1->currentTab(), 1);
    f.ComboBox1->setFocus();
    for (const auto& [code, letter] : {std::pair{0x0411, u"б"}, std::pair{0x0413, u"г"}, std::pair{0x0416, u"ж"}})
        QTest::sendKeyEvent(QTest::Click, f.ComboBox1, Qt::Key(code), QString::fromUtf16(letter), Qt::AltModifier);
    EXPECT_EQ(biorhythms, 1);
    EXPECT_EQ(chart, 1);
    EXPECT_EQ(square, 1);

    f.ConnectCommand(f.Action20, [] {});
    f.ConnectCommand(f.ActionTitlo, [] {});
    f.Ribbon1->setCurrentTab(0);
    std::set<QAction*> reached;
    bool ribbonReached = false;
    f.Edit1->setFocus();
    for (int i = 0; i < 60; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* focus = QApplication::focusWidget();
        if (auto* button = qobject_cast<RibbonButton*>(focus)) reached.insert(button->action());
        ribbonReached = ribbonReached || focus == f.Ribbon1;
    }
    EXPECT_TRUE(ribbonReached);
    for (QAction* a : {f.Action10, f.Action11, f.Action12, f.ActionNow, f.Action1, f.Action2, f.Action3, f.Action20,
                       f.ActionTitlo})
        EXPECT_TRUE(reached.count(a)) << a->text().toStdString();
    // Space on the focused "Сейчас".
    const auto buttons = f.Ribbon1->findChildren<RibbonButton*>();
    const auto now = std::find_if(buttons.begin(), buttons.end(), [&](RibbonButton* b) { return b->action() == f.ActionNow; });
    ASSERT_NE(now, buttons.end());
    ChooseDate(1985, 5, 7);
    SetNow(QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5)));
    (*now)->setFocus();
    QTest::keyClick(*now, Qt::Key_Space);
    EXPECT_EQ(f.PickerDate(), QDate(2024, 1, 2));
    // Left and Right on the tab row change the tab.
    f.Ribbon1->setFocus();
    QTest::keyClick(f.Ribbon1, Qt::Key_Right);
    EXPECT_EQ(f.Ribbon1->currentTab(), 1);
}

// The time field: a click selects the part under it, so typing replaces it; Home selects the
// hours and a whole time typed runs on through the parts; a pasted time replaces the field.
TEST_F(MainWindow, TimeIsTypedAndPastedWhole) {
    TForm1& f = Open();
    f.show();
    QApplication::setActiveWindow(&f);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    TimeField* t = f.DateTimePicker3;
    t->setTime(QTime(5, 15, 4));
    t->setFocus();
    QTest::keyClick(t, Qt::Key_Home);
    QTest::keyClicks(t, "20:30:00");
    EXPECT_EQ(t->time(), QTime(20, 30, 0));
    EXPECT_EQ(f.PickerTime(), QTime(20, 30, 0));
    EXPECT_EQ(f.Moment().Hour, 20);
    // A click on the minutes, then two digits.
    QLineEdit* line = t->findChild<QLineEdit*>();
    ASSERT_NE(line, nullptr);
    line->setCursorPosition(4);
    const QPoint minutes = line->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
    QTest::mouseClick(line, Qt::LeftButton, {}, minutes);
    QApplication::processEvents();
    QTest::keyClicks(t, "45");
    EXPECT_EQ(t->time(), QTime(20, 45, 0));
    // Pasted: a whole time, with or without seconds; anything else leaves the field alone.
    for (const auto& [text, expected] : {std::pair{"7:05", QTime(7, 5, 0)}, std::pair{" 23:59:58 ", QTime(23, 59, 58)},
                                         std::pair{"25:00", QTime(23, 59, 58)}, std::pair{"полдень", QTime(23, 59, 58)}}) {
        QApplication::clipboard()->setText(QString::fromUtf8(text));
        QTest::keyClick(t, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(t->time(), expected) << text;
    }
    EXPECT_FALSE(TimeField::ParseTime(QStringLiteral("12:60")).isValid());
    EXPECT_EQ(TimeField::ParseTime(QStringLiteral("09:05:07")), QTime(9, 5, 7));
}

// The date typed beside the lists: a real date in the range is taken (lists, moment); anything
// else is marked red and the status bar says why.
TEST_F(MainWindow, TypedDateField) {
    TForm1& f = Open();
    ChooseDate(2000, 1, 1);
    EXPECT_EQ(f.DateEdit->text(), QStringLiteral("01.01.2000"));
    struct Case {
        const char* text;
        QDate taken;  // invalid: refused
        const char* message;
    };
    for (const Case& c : {Case{"15.03.1985", QDate(1985, 3, 15), ""}, Case{"1.3.1900", QDate(1900, 3, 1), ""},
                          Case{"29.02.2024", QDate(2024, 2, 29), ""},
                          Case{"31.02.2000", QDate(), "«31.02.2000» — не дата"},
                          Case{"28.02.1900", QDate(), "Дата вне промежутка с 1 марта 1900 по 28 февраля 2100 года: 28.02.1900"},
                          Case{"вчера", QDate(), "«вчера» — не дата"}}) {
        ChooseDate(2000, 1, 1);
        f.DateEdit->setText(QString::fromUtf8(c.text));
        emit f.DateEdit->returnPressed();
        const QDate expected = c.taken.isValid() ? c.taken : QDate(2000, 1, 1);
        EXPECT_EQ(f.PickerDate(), expected) << c.text;
        EXPECT_EQ(f.ComboBox3->currentText(), QString::number(expected.year())) << c.text;
        EXPECT_EQ(f.Moment().Day, expected.day()) << c.text;
        if (*c.message == 0) {
            EXPECT_TRUE(f.StatusBar1->currentMessage().isEmpty()) << c.text;
        } else {
            EXPECT_TRUE(f.StatusBar1->currentMessage().startsWith(QString::fromUtf8(c.message))) << c.text;
        }
        EXPECT_EQ(f.DateEdit->palette().color(QPalette::Text) == Qt::red, !c.taken.isValid()) << c.text;
    }
}

// Closing remembers the moment, the ribbon's tab and the window's size; the next start takes them
// back. A damaged or foreign settings file changes nothing.
TEST_F(MainWindow, RemembersItsStateBetweenRuns) {
    SetNow(QDateTime(QDate(2026, 3, 1), QTime(10, 0, 0)));
    {
        TForm1& f = Open();
        ChooseDate(1985, 5, 7);
        f.SetPickerDateTime(QDate(1985, 5, 7), QTime(14, 30, 15));
        f.CheckBox1->setChecked(true);
        f.Edit1->setText(QStringLiteral("АННА"));
        f.Ribbon1->setCurrentTab(0);
        f.show();
        f.resize(700, 650);
        f.close();
    }
    TForm1& g = Open();
    EXPECT_EQ(g.PickerDate(), QDate(1985, 5, 7));
    EXPECT_EQ(g.PickerTime(), QTime(14, 30, 15));
    EXPECT_TRUE(g.CheckBox1->isChecked());
    EXPECT_EQ(g.Edit1->text(), QStringLiteral("АННА"));
    EXPECT_EQ(g.ComboBox3->currentText(), QStringLiteral("1985"));
    EXPECT_EQ(g.Ribbon1->currentTab(), 0);
    EXPECT_EQ(g.Moment(), ComputeMoment(1985, 5, 7, 14, 30, 15, true, u"АННА"));
    g.show();
    EXPECT_EQ(g.size(), QSize(700, 650));
    form.reset();

    const QString ini = dir_.filePath(QStringLiteral("rovalesh.ini"));
    for (const char* damaged : {"[moment]\ndate=1066-01-01\ntime=12:00:00\n[main]\ntab=7\n",
                                "[moment]\ndate=garbage\ntime=99:99\nname=@Invalid()\n", "\xff\xfe\x00[[[",
                                "[main]\ngeometry=@ByteArray(xyz)\n"}) {
        QFile file(ini);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(damaged);
        file.close();
        TForm1& h = Open();
        EXPECT_EQ(h.PickerDate(), QDate(2026, 3, 1)) << damaged;
        EXPECT_EQ(h.Ribbon1->currentTab(), 1) << damaged;
        h.show();
        EXPECT_EQ(h.size(), QSize(576, 499)) << damaged;
        form.reset();
    }
}

// "Точный алгоритм" of the biorhythms window is remembered too.
TEST(WindowSetState, TheExactAlgorithmSettingIsRemembered) {
    QTemporaryDir dir;
    const QString dates = dir.filePath(QStringLiteral("data.dats"));
    CreateWindowSet(dates);
    ASSERT_TRUE(Windows().Form2->CheckBox1->isChecked());  // on at the first start
    Windows().Form2->CheckBox1->setChecked(false);
    delete Windows().Form1;
    CreateWindowSet(dates);
    EXPECT_FALSE(Windows().Form2->CheckBox1->isChecked());
    Windows().Form2->CheckBox1->setChecked(true);
    delete Windows().Form1;
    CreateWindowSet(dates);
    EXPECT_TRUE(Windows().Form2->CheckBox1->isChecked());
    delete Windows().Form1;
    Windows() = {};
}

// The window grows, and the result panel with it: at 680 pixels high all seventeen lines show.
TEST_F(MainWindow, TheWindowGrowsAndThePanelShowsEveryLine) {
    TForm1& f = Open();
    ChooseDate(2000, 1, 1);
    EnterIvan(f);
    f.show();
    EXPECT_EQ(f.minimumSize(), QSize(576, 499));
    EXPECT_GT(f.RichView1->verticalScrollBar()->maximum(), 0);
    f.resize(640, 680);
    QApplication::processEvents();
    EXPECT_EQ(f.RichView1->width(), 640);
    EXPECT_EQ(f.Edit1->geometry().right(), 640 - 9);
    EXPECT_EQ(f.RichView1->verticalScrollBar()->maximum(), 0);
}

TEST_F(MainWindow, StartsAtTheCurrentMomentWithTheSecondTabSelected) {
    SetNow(QDateTime(QDate(2024, 5, 17), QTime(9, 41, 7)));
    TForm1& f = Open();
    EXPECT_EQ(f.PickerDate(), QDate(2024, 5, 17));
    EXPECT_EQ(f.PickerTime(), QTime(9, 41, 7));
    EXPECT_FALSE(f.CheckBox1->isChecked());
    EXPECT_TRUE(f.Edit1->text().isEmpty());
    EXPECT_EQ(f.Ribbon1->currentTab(), 1);
    EXPECT_FALSE(f.MonthCalendar1->isVisible());
    EXPECT_EQ(f.size(), QSize(576, 499));
}

// Start-up on the last days of months, on 29 February and at the turn of a year: the first panel
// is the moment of that day, and every control that shows the day agrees with it.
TEST_F(MainWindow, StartsOnTheRealDayAtEveryMonthEnd) {
    const QDate days[] = {{2023, 1, 29}, {2023, 1, 30}, {2023, 1, 31}, {2024, 2, 29}, {2000, 2, 29},
                          {2023, 2, 28}, {2024, 3, 31}, {2024, 4, 30}, {2025, 8, 31}, {2025, 10, 31},
                          {2026, 12, 31}, {2049, 12, 31}, {2027, 1, 1},  {2024, 12, 30}};
    for (const QDate& day : days) {
        SetNow(QDateTime(day, QTime(23, 59, 58)));
        TForm1& f = Open();
        const TSlavDateTime expected = ComputeMoment(day.year(), day.month(), day.day(), 23, 59, 58, false, u"");
        EXPECT_EQ(f.PickerDate(), day) << day.toString().toStdString();
        EXPECT_EQ(f.ComboBox1->count(), day.daysInMonth()) << day.toString().toStdString();
        EXPECT_EQ(f.ComboBox1->currentText(), QString::number(day.day())) << day.toString().toStdString();
        EXPECT_EQ(f.ComboBox2->currentIndex(), day.month() - 1);
        EXPECT_EQ(f.ComboBox3->currentText(), QString::number(day.year()));
        EXPECT_EQ(f.CalendarDate(), day);
        EXPECT_EQ(f.Moment(), expected) << day.toString().toStdString();
        EXPECT_EQ(f.Today().SlavDen, expected.SlavDen) << day.toString().toStdString();
        EXPECT_EQ(f.Today().SlavMes, expected.SlavMes);
        EXPECT_EQ(f.Today().SlavYear, expected.SlavYear);
        EXPECT_EQ(f.StatusPanels[0]->text(), QStringLiteral("Сегодня: ") + day.toString(QStringLiteral("dd.MM.yyyy")));
        EXPECT_EQ(PanelValues().front(), QStringLiteral("Славянская дата: %1 %2(%3) %4")
                                             .arg(expected.SlavDen)
                                             .arg(QString::fromUtf8(SlavMonthNames[expected.SlavMes]))
                                             .arg(expected.SlavMes)
                                             .arg(expected.SlavYear));
    }
}

TEST_F(MainWindow, WinterTimeMovesTheSlavicHour) {
    TForm1& f = Open();
    ChooseDate(2000, 1, 1);
    f.SetPickerDateTime(QDate(2000, 1, 1), QTime(19, 30, 0));
    f.CheckBox1->setChecked(true);
    EXPECT_EQ(f.Moment().SlavChas, 1);
    f.CheckBox1->setChecked(false);
    EXPECT_EQ(f.Moment().SlavChas, 16);
}

TEST_F(MainWindow, AFailingRecalculationKeepsThePanelAsFarAsItWasWritten) {
    TForm1& f = Open();
    ChooseDate(2000, 1, 1);
    EnterIvan(f);
    TSlavDateTime m = ComputeMoment(2001, 3, 3, 12, 0, 0, true, u"ИВАН");
    // Chertog 0 has no tree: line 6 fails with the table's range error.
    const bool ran = Guard(&f, [&] { f.WritePanel(m, 0, 5.5L); });
    EXPECT_FALSE(ran);
    ASSERT_EQ(messages.size(), 1);
    const QStringList panel = PanelValues();
    ASSERT_GE(panel.size(), 5);
    EXPECT_TRUE(panel[4].startsWith(QStringLiteral("Название лета: ")));
    EXPECT_FALSE(panel.join(u'\n').contains(QStringLiteral("Дерево: ")));
    EXPECT_EQ(f.Moment(), m);  // published before the failing line
    f.DateTimePicker1Change();  // the next change recalculates normally
    EXPECT_EQ(PanelValues().size(), 18);
}

}  // namespace

namespace {

// Records the month calendar pointer of a window under construction each time one of its
// controls receives an event.
class CalendarPointerWatch : public QObject {
public:
    explicit CalendarPointerWatch(const TForm1* form) : form_(form) {}
    QList<const void*> seen;

protected:
    bool eventFilter(QObject* watched, QEvent*) override {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget && widget != static_cast<const QWidget*>(form_) && widget->window() == form_)
            seen.append(form_->MonthCalendar1);
        return false;
    }

private:
    const TForm1* form_;
};

// The window's event filter runs while the controls are being made; the calendar pointer it
// compares must never hold leftover memory.
TEST_F(MainWindow, ControlsAreNullUntilTheyExist) {
    void* storage = ::operator new(sizeof(TForm1));
    std::memset(storage, 0xA5, sizeof(TForm1));
    auto* f = static_cast<TForm1*>(storage);
    CalendarPointerWatch watch(f);
    qApp->installEventFilter(&watch);
    new (storage) TForm1(DatesPath());
    qApp->removeEventFilter(&watch);
    ASSERT_FALSE(watch.seen.isEmpty());
    for (const void* p : watch.seen) EXPECT_TRUE(p == nullptr || p == f->MonthCalendar1) << p;
    f->~TForm1();
    ::operator delete(storage);
}

}  // namespace
