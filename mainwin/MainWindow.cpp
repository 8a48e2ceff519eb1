// TForm1, the main window: its controls, the recalculation of the moment and the date lists.
#include "MainWindow.h"

#include <QAction>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCursor>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QMimeData>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QTimeEdit>
#include <QResizeEvent>
#include <QWindowStateChangeEvent>

#include "Clipboard.h"
#include "TimeField.h"
#include "Clock.h"
#include "Guard.h"
#include "PlatformIcons.h"
#include "RibbonBar.h"
#include "RichView.h"
#include "WindowPlacement.h"
#include "result_panel.h"
#include "TextViews.h"
#include "RichStyles.h"

namespace {
const QColor kSkyBlue(0xA6, 0xCA, 0xF0);  // clSkyBlue
// The year list offers the years of the range of dates; its first and last year hold dates the
// window refuses (before 1 March 1900, after 28 February 2100).
constexpr int kFirstYear = kFirstRangeYear;
constexpr int kLastYear = kLastRangeYear;


void PaintSky(QWidget* w) {
    QPalette p = w->palette();
    p.setColor(QPalette::Window, kSkyBlue);
    p.setColor(QPalette::Base, kSkyBlue);
    p.setColor(QPalette::Button, kSkyBlue);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}
}  // namespace

TForm1::TForm1(const QString& savedDatesPath, QWidget* parent)
    : QMainWindow(parent), datesFile_(savedDatesPath) {
    setWindowTitle(QStringLiteral("Ровалеш. Программа основных расчётов."));
    setWindowIcon(AppIcon(QStringLiteral("rovalesh")));
    BuildControls();
    BuildRibbon();
    SetUpStyles();
    StartUp();
    RestoreState();
}

TForm1::~TForm1() = default;

// ---- building the window ----------------------------------------------------------------------

void TForm1::BuildControls() {
    auto* client = new QWidget(this);
    client_ = client;
    setCentralWidget(client);
    PaintSky(client);
    PaintSky(this);

    Ribbon1 = new RibbonBar(client);
    Ribbon1->setGeometry(0, 0, 576, 143);
    Ribbon1->setCaption(windowTitle());

    QFont controlFont(QStringLiteral("Arial"));
    controlFont.setPixelSize(16);
    QFont labelFont(QStringLiteral("Arial"));
    labelFont.setPixelSize(13);

    auto label = [&](const QString& text, int x, int y) {
        auto* l = new QLabel(text, client);
        l->setFont(labelFont);
        l->move(x, y);
        l->adjustSize();
        return l;
    };
    Label1 = label(QStringLiteral("Дата события"), 8, 146);
    Label11 = label(QStringLiteral("Число"), 100, 146);
    Label12 = label(QStringLiteral("Месяц"), 160, 146);
    Label13 = label(QStringLiteral("Год"), 268, 146);
    Label14 = label(QStringLiteral("Время"), 338, 146);
    Label2 = label(QStringLiteral("Имя"), 8, 200);

    auto combo = [&](int x, int width, int rows) {
        auto* c = new QComboBox(client);
        c->setFont(controlFont);
        c->setGeometry(x, 162, width, 26);
        c->setMaxVisibleItems(rows);
        PaintSky(c);
        return c;
    };
    ComboBox1 = combo(100, 54, 20);
    ComboBox2 = combo(160, 102, 12);
    ComboBox3 = combo(268, 64, 20);

    DateEdit = new QLineEdit(client);
    QFont dateFont(QStringLiteral("Arial"));
    dateFont.setPixelSize(14);
    DateEdit->setFont(dateFont);
    DateEdit->setGeometry(8, 162, 88, 26);
    DateEdit->setPlaceholderText(QStringLiteral("дд.мм.гггг"));
    DateEdit->setMaxLength(32);
    DateEdit->setToolTip(QStringLiteral("Дата числом, например 15.03.1985; Enter — принять"));
    PaintSky(DateEdit);
    Label1->setBuddy(DateEdit);
    Label1->setText(QStringLiteral("&Дата события"));

    DateTimePicker3 = new TimeField(client);
    DateTimePicker3->setFont(controlFont);
    DateTimePicker3->setDisplayFormat(kLongTimeFormat);
    DateTimePicker3->setGeometry(338, 162, 90, 26);
    PaintSky(DateTimePicker3);

    CheckBox1 = new QCheckBox(QStringLiteral("Зимнее время"), client);
    CheckBox1->setFont(controlFont);
    CheckBox1->setGeometry(436, 164, 138, 22);
    PaintSky(CheckBox1);

    Edit1 = new QLineEdit(client);
    QFont nameFont(QStringLiteral("Slav47"));
    nameFont.setPixelSize(16);
    Edit1->setFont(nameFont);
    Edit1->setGeometry(100, 194, 468, 24);
    Edit1->setPlaceholderText(QStringLiteral("имя, если нужно число имени"));

    RichView1 = new RichView(client);
    RichView1->setGeometry(0, 223, 576, 256);
    RichView1->setFrameShape(QFrame::NoFrame);
    QPalette paper = RichView1->palette();
    paper.setColor(QPalette::Base, Qt::white);
    RichView1->setPalette(paper);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setSizeGripEnabled(false);
    setStatusBar(StatusBar1);
    const int widths[3] = {250, 120, 250};
    for (int i = 0; i < 3; ++i) {
        StatusPanels[i] = new QLabel(StatusBar1);
        StatusPanels[i]->setFixedWidth(widths[i]);
        StatusPanels[i]->setFrameShape(QFrame::StyledPanel);
        StatusPanels[i]->setFrameShadow(QFrame::Sunken);
        StatusPanels[i]->setMouseTracking(true);
        StatusBar1->addWidget(StatusPanels[i], i == 2 ? 1 : 0);
    }
    StatusPanels[1]->setText(QStringLiteral("© Ровалеш, 2026"));
    StatusPanels[1]->setToolTip(QStringLiteral("Ровалеш: расчёты по календарю «Коляды дар»"));
    StatusPanels[2]->setToolTip(QStringLiteral("Лето от Сотворения Мира в Звёздном Храме"));
    StatusPanels[0]->setToolTip(QStringLiteral("Щёлкните, чтобы выбрать день, принятый за сегодняшний"));
    StatusPanels[0]->setCursor(Qt::PointingHandCursor);

    MonthCalendar1 = new QCalendarWidget(client);
    MonthCalendar1->setGridVisible(false);
    MonthCalendar1->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    MonthCalendar1->setLocale(QLocale(QLocale::Russian, QLocale::Russia));
    MonthCalendar1->setFirstDayOfWeek(Qt::Monday);
    MonthCalendar1->setGeometry(0, 479 - 190, 250, 190);
    QPalette cal = MonthCalendar1->palette();
    cal.setColor(QPalette::Base, QColor(0xE6, 0xF1, 0xFC));
    cal.setColor(QPalette::AlternateBase, kSkyBlue);
    cal.setColor(QPalette::Window, kSkyBlue);
    cal.setColor(QPalette::Button, kSkyBlue);
    MonthCalendar1->setPalette(cal);
    MonthCalendar1->setAutoFillBackground(true);
    MonthCalendar1->hide();
    // Watched only once every control the filter looks at exists.
    for (QObject* watched : {static_cast<QObject*>(StatusBar1), static_cast<QObject*>(StatusPanels[0]),
                             static_cast<QObject*>(StatusPanels[1]), static_cast<QObject*>(StatusPanels[2]),
                             static_cast<QObject*>(MonthCalendar1)})
        watched->installEventFilter(this);

    Timer1.setInterval(700);
    connect(&Timer1, &QTimer::timeout, this, Guarded(this, [this] { MonthCalendar1->hide(); }));

    // The client area is 576 x 499 with the status bar inside it; the window can grow, and the
    // result panel takes what it gains (all seventeen lines show from about 640 pixels high).
    setMinimumSize(576, 499);
    resize(576, 499);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);

    connect(ComboBox1, &QComboBox::activated, this, Guarded(this, [this] { ApplyComboDate(); }));
    connect(ComboBox3, &QComboBox::activated, this, Guarded(this, [this] { ApplyComboDate(); }));
    connect(ComboBox2, &QComboBox::activated, this, Guarded(this, [this] { ComboBox2Change(); }));
    connect(DateEdit, &QLineEdit::returnPressed, this, Guarded(this, [this] { DateEditAccept(); }));
    connect(DateTimePicker3, &QTimeEdit::timeChanged, this, Guarded(this, [this] { DateTimePicker1Change(); }));
    connect(CheckBox1, &QCheckBox::toggled, this, Guarded(this, [this] { DateTimePicker1Change(); }));
    connect(Edit1, &QLineEdit::textChanged, this, Guarded(this, [this] { Edit1Change(); }));
    connect(MonthCalendar1, &QCalendarWidget::clicked, this,
            Guarded(this, [this](const QDate& date) { MonthCalendar1Click(date); }));
    connect(RichView1, &RichView::jump, this, Guarded(this, [this](int id) {
                if (jumpHandler_) jumpHandler_(id);
            }));
    // Tab goes along the rows as they are read: the ribbon, the date, the lists, the time, the
    // flag, the name, the panel.
    QWidget* order[] = {Ribbon1, DateEdit, ComboBox1, ComboBox2, ComboBox3, DateTimePicker3, CheckBox1, Edit1, RichView1};
    for (std::size_t i = 0; i + 1 < std::size(order); ++i) setTabOrder(order[i], order[i + 1]);
}

void TForm1::LayOut() {
    if (!client_) return;
    const int w = client_->width(), h = client_->height();
    Ribbon1->setGeometry(0, 0, w, 143);
    Edit1->setGeometry(100, 194, w - 108, 24);
    RichView1->setGeometry(0, 223, w, std::max(0, h - 223));
    MonthCalendar1->move(0, h - MonthCalendar1->height());
}

void TForm1::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    LayOut();
}

static_assert(kPanelValueStyle == TextStyleNo::Heading && kPanelLinkStyle == TextStyleNo::Jump1,
              "the panel's values use the standard heading and hyperlink styles");

void TForm1::SetUpStyles() {
    // RVStyle1: Arial 10 throughout unless a style says otherwise.
    StyleSheet& s = RichView1->Styles();
    s.Text(TextStyleNo::Heading).pointSize = 12;
    s.Text(TextStyleNo::Heading).bold = true;
    s.Text(TextStyleNo::Heading).color = QColor(0, 68, 147);
    s.Text(TextStyleNo::Subheading).bold = true;
    s.Text(TextStyleNo::Subheading).color = QColor(0, 0, 128);
    s.Text(TextStyleNo::Keywords).italic = true;
    s.Text(TextStyleNo::Keywords).color = QColor(128, 0, 0);
    s.Text(TextStyleNo::Jump1).pointSize = 12;
    s.Text(TextStyleNo::Jump1).bold = true;
    s.Text(TextStyleNo::Jump1).underline = true;
    s.Text(TextStyleNo::Jump1).color = QColor(80, 0, 143);
    s.Text(TextStyleNo::Jump2).underline = true;
    s.Text(TextStyleNo::Jump2).color = QColor(0, 128, 0);
    s.Para(ParaStyleNo::Normal).spaceBefore = 3;
    s.Para(ParaStyleNo::Normal).spaceAfter = 3;
    s.Para(ParaStyleNo::Centred).alignment = Qt::AlignHCenter;
}

void TForm1::ConnectCommand(QAction* action, std::function<void()> handler) {
    action->setEnabled(true);
    action->setToolTip(CommandToolTip(action));
    connect(action, &QAction::triggered, this, Guarded(this, [handler = std::move(handler)] { handler(); }));
}

QDate TForm1::CalendarDate() const { return MonthCalendar1->selectedDate(); }

// ---- start-up ---------------------------------------------------------------------------------

void TForm1::StartUp() {
    // A write killed half-way leaves its temporary file behind; ours from earlier runs go.
    datesFile_.RemoveStaleTemporaries(ProcessStartTime());
    savedDates_ = datesFile_.Read();
    FillResentList();

    const QDateTime now = ProgramNow();
    pickerDate_ = now.date();
    {
        const QSignalBlocker quiet(DateTimePicker3);
        DateTimePicker3->setTime(now.time());
    }
    DateTimePicker1Change();

    for (int y = kFirstYear; y <= kLastYear; ++y) ComboBox3->addItem(QString::number(y));
    for (int m = 1; m <= 12; ++m) ComboBox2->addItem(FromUtf8(GregMonthNames[m]));
    ComboBox2->setCurrentIndex(-1);
    ComboBox3->setCurrentIndex(-1);
    ComboBox2Change();
    SyncCombos();

    pickerDate_ = now.date();
    MonthCalendar1->setSelectedDate(pickerDate_);
    ShowPickerDateInLists();
    ComboBox2Change();

    today_ = ReferenceDay(now.date().year(), now.date().month(), now.date().day(), now.time().hour(),
                               now.time().minute(), now.time().second());
    ShowTodayInStatus(pickerDate_);
    DateTimePicker1Change();
    Timer1.start();
}

void TForm1::ShowTodayInStatus(const QDate& date) {
    StatusPanels[0]->setText(QStringLiteral("Сегодня: ") + date.toString(kShortDateFormat));
    // The summer of the day taken as today.
    StatusPanels[2]->setText(QStringLiteral("Лето %1 от СМЗХ").arg(today_.SlavYear));
}

// ---- the recalculation ------------------------------------------------------------------------

QTime TForm1::PickerTime() const { return DateTimePicker3->time(); }

void TForm1::SetPickerDateTime(const QDate& date, const QTime& time) {
    pickerDate_ = date;
    const QSignalBlocker quiet(DateTimePicker3);
    DateTimePicker3->setTime(time);
}

void TForm1::DateTimePicker1Change() {
    // The typed date shows the date of the moment, unless the user is typing in it.
    if (!DateEdit->hasFocus()) {
        DateEdit->setText(pickerDate_.toString(kShortDateFormat));
        DateEdit->setPalette(ComboBox1->palette());
    }
    const QTime t = DateTimePicker3->time();
    const QString name = Edit1->text();
    const TSlavDateTime m =
        ComputeMoment(pickerDate_.year(), pickerDate_.month(), pickerDate_.day(), t.hour(), t.minute(), t.second(),
                      CheckBox1->isChecked(), Utf16View(name));
    std::int32_t chertog = 0;
    long double hall = -1;
    FindChertog(m, chertog, hall);
    WritePanel(m, chertog, hall);
}

void TForm1::WritePanel(const TSlavDateTime& m, std::int32_t chertog, long double hall) {
    RichView1->Clear();
    // A failing line (a position outside a table) aborts here and leaves the lines before it.
    struct FormatOnExit {
        RichView* view;
        ~FormatOnExit() { view->Format(); }
    } formatOnExit{RichView1};
    for (int i = 1; i <= PanelLineCount; ++i) {
        // The moment is taken once the time lines are written, so the reports show it even when a
        // later line fails; the lines themselves, the day structure among them, read `m`.
        if (i == 3) moment_ = m;
        const PanelLine line = ResultPanelLine(i, m, chertog, hall, today_);
        RichView1->Add(FromUtf8(line.label), TextStyleNo::Heading);
        RichView1->Add(FromUtf8(line.value), line.valueStyle);
        RichView1->AddNL(QString(), TextStyleNo::Keywords, ParaStyleNo::Normal);
    }
    moment_ = m;
}

void TForm1::DateEditAccept() {
    const QString text = DateEdit->text().trimmed();
    QDate date = QDate::fromString(text, QStringLiteral("d.M.yyyy"));
    if (!date.isValid()) date = QDate::fromString(text, kShortDateFormat);
    QPalette palette = ComboBox1->palette();
    const bool taken = date.isValid() && InDateRange(date.year(), date.month(), date.day());
    if (taken) {
        pickerDate_ = date;
        ShowPickerDateInLists();
        StatusBar1->clearMessage();
        DateTimePicker1Change();
    } else {
        StatusBar1->showMessage(date.isValid() ? DateRangeRefusal(date)
                                               : QStringLiteral("«%1» — не дата: нужно число.месяц.год, например 15.03.1985.")
                                                     .arg(text.left(32)),
                                10000);
    }
    if (!taken) palette.setColor(QPalette::Text, Qt::red);
    DateEdit->setPalette(palette);
}

void TForm1::ShowNow() {
    const QDateTime now = ProgramNow();
    SetPickerDateTime(now.date(), now.time());
    ShowPickerDateInLists();
    StatusBar1->clearMessage();
    DateTimePicker1Change();
}

void TForm1::CopyResult() {
    auto* data = new QMimeData;
    data->setText(RichView1->document()->toPlainText());
    data->setHtml(RichView1->document()->toHtml());
    TLangClipboard::Write(data);
}

// ---- the date lists ---------------------------------------------------------------------------

QString DateRangeRefusal(const QDate& date) {
    QString text = QStringLiteral("%1: %2. Расчёт остался прежним.")
                       .arg(QString::fromUtf8(kDateRangeMessage.data(), static_cast<qsizetype>(kDateRangeMessage.size())),
                            date.toString(kShortDateFormat));
    text[0] = text.at(0).toUpper();
    return text;
}

void TForm1::ApplyComboDate() {
    const QDate date(kFirstYear + ComboBox3->currentIndex(), 1 + ComboBox2->currentIndex(),
                     1 + ComboBox1->currentIndex());
    // An impossible date (31 February, a list without a choice) leaves the picker's date alone;
    // so does a date outside the range of dates, which the status bar says for a while (the
    // lists stay as chosen: the next choice, of a month or a day, may bring the date back in).
    if (ComboBox1->currentIndex() >= 0 && ComboBox2->currentIndex() >= 0 && ComboBox3->currentIndex() >= 0 &&
        date.isValid()) {
        if (InDateRange(date.year(), date.month(), date.day())) {
            pickerDate_ = date;
            StatusBar1->clearMessage();
        } else {
            StatusBar1->showMessage(DateRangeRefusal(date), 10000);
        }
    }
    DateTimePicker1Change();
}

void TForm1::SyncCombos() {
    const int yearIndex = pickerDate_.year() - kFirstYear;
    // A year outside the list (only a hand-edited saved date can bring one) shows no year.
    ComboBox3->setCurrentIndex(yearIndex >= 0 && yearIndex < ComboBox3->count() ? yearIndex : -1);
    ComboBox2->setCurrentIndex(pickerDate_.month() - 1);
    const int day = pickerDate_.day();
    ComboBox1->setCurrentIndex(day > ComboBox1->count() ? ComboBox1->count() - 1 : day - 1);
}

void TForm1::ShowPickerDateInLists() {
    // The day list must hold the picker's month before its day is chosen: a list left with the
    // 28 days of another month would cut the 29th, 30th and 31st to the 28th, and the month
    // change that follows would then move the picker there.
    FillDayList(pickerDate_.month(), pickerDate_.year());
    SyncCombos();
}

void TForm1::FillDayList(int month, int year) {
    ComboBox1->clear();
    const int days = GregMonthDays(month, year);
    for (int d = 1; d <= days; ++d) ComboBox1->addItem(QString::number(d));
}

void TForm1::ComboBox2Change() {
    if (ComboBox2->currentIndex() >= 0) ApplyComboDate();
    const int remembered = ComboBox2->currentIndex();
    FillDayList(1 + ComboBox2->currentIndex(), kFirstYear + ComboBox3->currentIndex());
    SyncCombos();
    if (remembered >= 0) ComboBox2->setCurrentIndex(remembered);
    ApplyComboDate();
}

void TForm1::Edit1Change() {
    if (editFilterBusy_) return;
    const QString text = Edit1->text();
    const QString upper = QLocale().toUpper(text);
    const std::u16string kept = FilterNameLetters(
        Utf16View(upper));
    const QString filtered = QString::fromUtf16(kept.data(), static_cast<qsizetype>(kept.size()));
    if (filtered != text) {
        const int caret = Edit1->cursorPosition();
        {
            // The second pass of the change event would find nothing to change.
            editFilterBusy_ = true;
            Edit1->setText(filtered);
            editFilterBusy_ = false;
        }
        Edit1->setCursorPosition(std::min<int>(caret, static_cast<int>(filtered.size())));
    }
    ApplyComboDate();
}

// ---- the month calendar -----------------------------------------------------------------------

void TForm1::MonthCalendar1Click(const QDate& date) {
    // The reference day is the chosen day at the time of now, as at start-up and on the command
    // line (the entered time, flag and name take no part in it).
    if (!InDateRange(date.year(), date.month(), date.day())) {
        StatusBar1->showMessage(DateRangeRefusal(date), 10000);
        MonthCalendar1->hide();
        return;
    }
    const QTime now = ProgramNow().time();
    today_ = ReferenceDay(date.year(), date.month(), date.day(), now.hour(), now.minute(), now.second());
    ShowTodayInStatus(date);
    DateTimePicker1Change();
    MonthCalendar1->hide();
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    if (!MonthCalendar1) return QMainWindow::eventFilter(watched, event);
    const bool onStatus = watched == StatusBar1 || watched == StatusPanels[0] || watched == StatusPanels[1] ||
                          watched == StatusPanels[2];
    const bool onCalendar = watched == MonthCalendar1;
    if (onStatus || onCalendar) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            if (onStatus) {
                Guard(this, [this] {
                    MonthCalendar1->setSelectedDate(MonthCalendar1->selectedDate());
                    MonthCalendar1->show();
                    MonthCalendar1->raise();
                });
            }
            break;
        case QEvent::Enter: Timer1.stop(); break;
        case QEvent::Leave: UpdateTimerForLeave(onStatus); break;
        default: break;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void TForm1::UpdateTimerForLeave(bool fromStatusBar) {
    bool run = MonthCalendar1->isVisible();
    if (fromStatusBar && run) {
        // Moving from the status bar straight into the calendar must not start the countdown.
        const QRect calendar(MonthCalendar1->mapToGlobal(QPoint(0, 0)), MonthCalendar1->size());
        run = !calendar.adjusted(0, 0, 1, 1).contains(QCursor::pos());
    }
    if (run)
        Timer1.start();
    else
        Timer1.stop();
}

// ---- window events ----------------------------------------------------------------------------

void TForm1::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (!placed_) {
        placed_ = true;
        // Where the user left it, else centred on the desktop (once per run).
        if (savedGeometry_.isEmpty() || !restoreGeometry(savedGeometry_)) CentreWindow(this, nullptr);
    }
    Guard(this, [this] { DateTimePicker1Change(); });
}

void TForm1::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // Full screen would hide the window's frame and title; maximised is a size like any other.
    if (event->type() == QEvent::WindowStateChange && (windowState() & Qt::WindowFullScreen))
        setWindowState(windowState() & ~Qt::WindowFullScreen);
}

void TForm1::closeEvent(QCloseEvent* event) {
    if (datesDirty_) SaveDatesNow();
    SaveState();
    QMainWindow::closeEvent(event);
}
