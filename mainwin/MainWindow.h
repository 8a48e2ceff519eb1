// TForm1, the main window: the date, time, winter-time flag and name of an event; the result
// panel of the Slavic moment, recomputed on every change; the ribbon of commands; the saved dates;
// the month calendar that chooses the reference day of the day structure.
#pragma once

#include <QDate>
#include <QMainWindow>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <vector>

#include "SavedDates.h"
#include "TimeField.h"
#include "work.h"

class QAction;
class QCalendarWidget;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QStatusBar;
class QTimeEdit;

class RibbonBar;
class RibbonSplitButton;
class RichView;

// A command's tool tip: its caption and its first shortcut ("Печать (Ctrl+P)").
QString CommandToolTip(const QAction* action);

// "Дата вне промежутка с 1 марта 1900 по 28 февраля 2100 года: 28.02.1900. Расчёт остался прежним."
QString DateRangeRefusal(const QDate& date);

class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    // `savedDatesPath` is the saved-dates file (the program passes SavedDatesLocation()).
    explicit TForm1(const QString& savedDatesPath = QStringLiteral("data.dats"), QWidget* parent = nullptr);
    ~TForm1() override;

    // ---- operations of the window ----
    void DateTimePicker1Change();  // the recalculation
    void ApplyComboDate();         // picker's date from the three lists, then recalculation
    void SyncCombos();             // the three lists from the picker's date
    void Edit1Change();            // name filter, then ApplyComboDate
    void ComboBox2Change();        // month change
    void MonthCalendar1Click(const QDate& date);  // a new reference day
    // Rewrites the result panel line by line; a line that fails stops the writing there, and
    // `m` becomes the window's moment once the first two lines are written.
    void WritePanel(const TSlavDateTime& m, std::int32_t chertog, long double hall);

    // The typed date ("15.03.1985", also "15.3.1985"): taken when it is a real date in the range
    // of dates, else the field is marked and the status bar says why.
    void DateEditAccept();
    // Where the remembered state lives: rovalesh.ini beside the saved dates.
    QString SettingsPath() const;
    // Remembers the moment, the ribbon's tab and the window's place and size; called at close.
    void SaveState();

    // "Сейчас": the inputs take the current date and time; the flag and the name stay.
    void ShowNow();
    // The result panel's lines on the clipboard, as text and as HTML.
    void CopyResult();

    // The entered moment as last shown in the result panel: the moment every report and tool
    // window is opened for.
    const TSlavDateTime& Moment() const { return moment_; }
    // The moment of the reference day (the day chosen in the month calendar, today at start-up)
    // that the day structure is counted from.
    const TSlavDateTime& Today() const { return today_; }

    // ---- saved dates ----
    void FillResentList();
    void LoadDateByNO(int n);
    void Action11Execute();  // "Изменить"
    void Action12Execute();  // "Удалить"
    QStringList SavedDates() const { return savedDates_; }
    // Index of the marked drop-down item, or -1.
    int SelectedSavedDate() const;

    // The picker's full date and time (the time edit shows only the time of day).
    QDate PickerDate() const { return pickerDate_; }
    QTime PickerTime() const;
    void SetPickerDateTime(const QDate& date, const QTime& time);

    // Commands whose windows belong to other parts of the program: the main program connects them
    // when it has created those windows. An action left unconnected stays disabled.
    void ConnectCommand(QAction* action, std::function<void()> handler);

    // Shows hyperlink `id` of the result panel; the main program installs the section writers.
    using JumpHandler = std::function<void(int id)>;
    void SetJumpHandler(JumpHandler handler) { jumpHandler_ = std::move(handler); }

    // The month calendar's date (the biorhythms window starts from it).
    QDate CalendarDate() const;

    // Controls, named as the window's layout names them. Null until built: events reach the
    // window's event filter while the controls are still being made.
    RibbonBar* Ribbon1 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label11 = nullptr;
    QLabel* Label12 = nullptr;
    QLabel* Label13 = nullptr;
    QLabel* Label14 = nullptr;
    QLabel* Label2 = nullptr;
    QComboBox* ComboBox1 = nullptr;
    QComboBox* ComboBox2 = nullptr;
    QComboBox* ComboBox3 = nullptr;
    TimeField* DateTimePicker3 = nullptr;
    QLineEdit* DateEdit = nullptr;  // the date typed as "15.03.1985", beside the lists
    QCheckBox* CheckBox1 = nullptr;
    QLineEdit* Edit1 = nullptr;
    RichView* RichView1 = nullptr;
    QStatusBar* StatusBar1 = nullptr;
    QLabel* StatusPanels[3] = {};
    QCalendarWidget* MonthCalendar1 = nullptr;
    QTimer Timer1;
    RibbonSplitButton* DatesButton = nullptr;

    // Ribbon actions.
    QAction* Action1 = nullptr;   // "&Биоритмы"
    QAction* Action2 = nullptr;   // "&График ЖА"
    QAction* Action3 = nullptr;   // "&Жреческий квадрат"
    QAction* Action20 = nullptr;  // "Печать"
    QAction* ActionTitlo = nullptr;  // "Титло"
    QAction* Action10 = nullptr;  // "Выбрать"
    QAction* Action11 = nullptr;  // "Изменить"
    QAction* Action12 = nullptr;  // "Удалить"
    QAction* Action13 = nullptr;
    QAction* Action14 = nullptr;
    QAction* Action15 = nullptr;
    QAction* Action16 = nullptr;
    QAction* Action17 = nullptr;
    QAction* Action18 = nullptr;
    QAction* Action19 = nullptr;
    QAction* Action33 = nullptr;
    QAction* ActionNow = nullptr;     // "Сейчас": the current date and time
    QAction* ActionCopy = nullptr;    // "Копировать результат"
    QAction* ActionEditor = nullptr;  // "Текстовый редактор"
    QAction* ActionAbout = nullptr;   // "О программе"
    QAction* ActionIcs = nullptr;     // "Экспорт в календарь (.ics)"
    std::vector<QAction*> DateItems;  // Action21 .. Action31

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void BuildRibbon();
    void SetUpStyles();
    void StartUp();
    void FillDayList(int month, int year);
    // Refills the day list for the picker's month and year, then SyncCombos.
    void ShowPickerDateInLists();
    QString CurrentEntryString() const;
    void SaveDatesNow();
    void UpdateTimerForLeave(bool fromStatusBar);
    void ShowTodayInStatus(const QDate& date);
    // Takes what SaveState kept, when it is sound.
    void RestoreState();
    // Lays the controls out for the window's size: the panel takes the height the window gains.
    void LayOut();

    QDate pickerDate_;
    TSlavDateTime moment_{};
    TSlavDateTime today_{};
    QStringList savedDates_;
    SavedDatesFile datesFile_;
    bool datesDirty_ = false;
    bool editFilterBusy_ = false;
    bool placed_ = false;
    QByteArray savedGeometry_;
    QWidget* client_ = nullptr;
    JumpHandler jumpHandler_;
};
