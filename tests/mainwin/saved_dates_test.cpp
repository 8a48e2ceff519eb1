// Saved dates: the drop-down of "Выбрать", loading, changing and deleting, and the file data.dats.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QStandardPaths>
#include <QStringEncoder>
#include <QTemporaryDir>

#include "RibbonButtons.h"
#include "SavedDates.h"
#include "fixture.h"

namespace {

using SavedDates = MainWindowTest;

QStringList VisibleItems(const TForm1& f) {
    QStringList captions;
    for (QAction* a : f.DateItems)
        if (a->isVisible()) captions.append(a->text());
    return captions;
}

QByteArray Cp1251(const QString& text) {
    QStringEncoder encoder("windows-1251");
    return encoder(text);
}

TEST_F(SavedDates, NoFileOffersOnlyNewAndSavesTheFirstEntry) {
    TForm1& f = Open();
    EXPECT_EQ(VisibleItems(f), QStringList{QStringLiteral("Новая")});
    ChooseDate(2000, 1, 1);
    f.SetPickerDateTime(QDate(2000, 1, 1), QTime(12, 0, 0));
    f.Edit1->setText(QStringLiteral("ИВАН"));
    f.DateItems[0]->trigger();
    EXPECT_EQ(f.SavedDates(), QStringList{QStringLiteral("01.01.2000\\12:00:00|ИВАН")});
    EXPECT_EQ(f.SelectedSavedDate(), 0);
    EXPECT_EQ(VisibleItems(f), (QStringList{QStringLiteral("01.01.2000\\12:00:00|ИВАН"), QStringLiteral("Новая")}));
    // Written at once, in Windows-1251 with CR LF.
    EXPECT_EQ(ReadDates(), Cp1251(QStringLiteral("01.01.2000\\12:00:00|ИВАН\r\n")));
}

TEST_F(SavedDates, LoadingAnEntrySetsEveryInputAndMarksIt) {
    WriteDates(Cp1251(QStringLiteral("01.01.2000\\12:00:00|ИВАН\r\n07.05.1985/14:30:15|АННА\r\n")));
    TForm1& f = Open();
    EXPECT_EQ(VisibleItems(f).size(), 3);
    f.DateItems[1]->trigger();
    EXPECT_TRUE(f.CheckBox1->isChecked());
    EXPECT_EQ(f.PickerDate(), QDate(1985, 5, 7));
    EXPECT_EQ(f.PickerTime(), QTime(14, 30, 15));
    EXPECT_EQ(f.Edit1->text(), QStringLiteral("АННА"));
    EXPECT_EQ(f.ComboBox3->currentText(), QStringLiteral("1985"));
    EXPECT_EQ(f.ComboBox2->currentIndex(), 4);
    EXPECT_EQ(f.ComboBox1->currentText(), QStringLiteral("7"));
    EXPECT_EQ(f.SelectedSavedDate(), 1);
    EXPECT_EQ(f.Moment(), ComputeMoment(1985, 5, 7, 14, 30, 15, true, u"АННА"));
}

// A saved date is loaded exactly, whatever month the lists show at that time, and "Изменить" right
// after loading writes the entry back unchanged.
TEST_F(SavedDates, LoadingKeepsTheDayAndChangeWritesItBackUnchanged) {
    struct Case {
        const char* entry;
        QDate onScreen;  // the date in the lists before loading
        QDate date;
        QTime time;
        bool winter;
        const char16_t* name;
    } cases[] = {
        {"31.01.2000\\12:00:00|ИВАН", {2000, 2, 10}, {2000, 1, 31}, {12, 0, 0}, false, u"ИВАН"},
        {"31.12.2049/23:59:59|МАРИЯ", {2049, 6, 15}, {2049, 12, 31}, {23, 59, 59}, true, u"МАРИЯ"},
        {"29.02.2024\\0:00:00|", {2023, 2, 28}, {2024, 2, 29}, {0, 0, 0}, false, u""},
        {"30.04.1999/7:05:00|ОЛЕГ", {2001, 2, 1}, {1999, 4, 30}, {7, 5, 0}, true, u"ОЛЕГ"},
        {"31.03.2024\\18:30:00|ЕЛЕНА", {2024, 9, 30}, {2024, 3, 31}, {18, 30, 0}, false, u"ЕЛЕНА"},
        {"01.01.1920\\0:00:01|", {2050, 12, 31}, {1920, 1, 1}, {0, 0, 1}, false, u""},
    };
    for (const Case& c : cases) {
        const QString entry = QString::fromUtf8(c.entry);
        WriteDates(Cp1251(entry + QStringLiteral("\r\n")));
        TForm1& f = Open();
        ChooseDate(c.onScreen.year(), c.onScreen.month(), c.onScreen.day());
        ASSERT_EQ(f.PickerDate(), c.onScreen);
        f.DateItems[0]->trigger();
        const std::string what = entry.toStdString();
        EXPECT_EQ(f.PickerDate(), c.date) << what;
        EXPECT_EQ(f.PickerTime(), c.time) << what;
        EXPECT_EQ(f.ComboBox1->count(), c.date.daysInMonth()) << what;
        EXPECT_EQ(f.ComboBox1->currentText(), QString::number(c.date.day())) << what;
        EXPECT_EQ(f.ComboBox2->currentIndex(), c.date.month() - 1) << what;
        EXPECT_EQ(f.ComboBox3->currentText(), QString::number(c.date.year())) << what;
        const std::u16string_view name(c.name);
        EXPECT_EQ(f.Moment(), ComputeMoment(c.date.year(), c.date.month(), c.date.day(), c.time.hour(),
                                               c.time.minute(), c.time.second(), c.winter, name))
            << what;
        f.Action11->trigger();
        EXPECT_EQ(f.SavedDates(), QStringList{entry});
        EXPECT_EQ(ReadDates(), Cp1251(entry + QStringLiteral("\r\n"))) << what;
        EXPECT_TRUE(messages.isEmpty()) << messages.join(u'\n').toStdString();
    }
}

TEST_F(SavedDates, EntriesWithoutNameOrSeparator) {
    WriteDates(Cp1251(QStringLiteral("01.01.2000\\12:00:00\r\n01.01.2000 12:00:00|ОЛЕГ\r\n")));
    TForm1& f = Open();
    f.DateItems[0]->trigger();
    EXPECT_TRUE(f.Edit1->text().isEmpty());
    EXPECT_EQ(f.PickerDate(), QDate(2000, 1, 1));
    EXPECT_TRUE(messages.isEmpty());

    f.DateItems[1]->trigger();  // neither "/" nor "\": the date cannot be read
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(QStringLiteral("не является правильной датой"))) << messages[0].toStdString();
    EXPECT_EQ(f.PickerDate(), QDate(2000, 1, 1));  // the moment stays as it was
    EXPECT_EQ(f.SelectedSavedDate(), 0);
}

TEST_F(SavedDates, ChangeAndDeleteNeedASelection) {
    WriteDates(Cp1251(QStringLiteral("01.01.2000\\12:00:00|А\r\n02.01.2000\\12:00:00|Б\r\n03.01.2000\\12:00:00|В\r\n")));
    TForm1& f = Open();
    f.Action11->trigger();
    ASSERT_EQ(messages, QStringList{QStringLiteral("Сначала надо выбрать дату.")});

    f.DateItems[1]->trigger();
    f.Edit1->setText(QStringLiteral("ГЛЕБ"));
    f.Action11->trigger();
    EXPECT_EQ(f.SavedDates()[1], QStringLiteral("02.01.2000\\12:00:00|ГЛЕБ"));
    EXPECT_EQ(f.SelectedSavedDate(), -1);
    f.Action11->trigger();
    EXPECT_EQ(messages.size(), 2);

    f.DateItems[0]->trigger();
    f.Action12->trigger();
    EXPECT_EQ(f.SavedDates(), (QStringList{QStringLiteral("02.01.2000\\12:00:00|ГЛЕБ"), QStringLiteral("03.01.2000\\12:00:00|В")}));
    EXPECT_EQ(VisibleItems(f).last(), QStringLiteral("Новая"));
    EXPECT_EQ(VisibleItems(f).size(), 3);
    EXPECT_TRUE(ReadDates().startsWith(Cp1251(QStringLiteral("02.01.2000\\12:00:00|ГЛЕБ\r\n"))));
    f.Action12->trigger();
    EXPECT_EQ(messages.size(), 3);
}

TEST_F(SavedDates, ElevenEntriesLeaveNoRoomAndLongerFilesLoseNothing) {
    QString text;
    for (int i = 1; i <= 13; ++i) text += QStringLiteral("%1.01.2000\\12:00:00|Н\r\n").arg(i, 2, 10, QChar(u'0'));
    WriteDates(Cp1251(text));
    TForm1& f = Open();
    EXPECT_EQ(f.SavedDates().size(), 11);
    EXPECT_FALSE(VisibleItems(f).contains(QStringLiteral("Новая")));
    f.DateItems[3]->trigger();
    f.Action11->trigger();
    // The two lines past the eleventh are written back where they were.
    EXPECT_TRUE(ReadDates().endsWith(Cp1251(QStringLiteral("12.01.2000\\12:00:00|Н\r\n13.01.2000\\12:00:00|Н\r\n"))));
}

TEST_F(SavedDates, UnusualFilesStartAndKeepTheirContent) {
    const QByteArray megabyteLine = "01.01.2000\\12:00:00|" + QByteArray(1 << 20, 'X') + "\r\n";
    struct Case { const char* what; QByteArray bytes; int entries; } cases[] = {
        {"empty", QByteArray(), 0},
        {"garbage", QByteArray("\x00\x01\xff\xfe\x80\x98garbage\x00\r\n\x01", 17), 2},
        {"utf-8 bom", QByteArray("\xEF\xBB\xBF") + QStringLiteral("07.05.1985/14:30:15|АННА\r\n").toUtf8(), 1},
        {"utf-16 bom", QByteArray("\xFF\xFE") + QByteArray(reinterpret_cast<const char*>(QStringLiteral("07.05.1985/14:30:15|АННА\n").utf16()), 50), 1},
        {"megabyte line", megabyteLine, 1},
        {"far years", Cp1251(QStringLiteral("01.01.1066\\12:00:00|\r\n01.01.9999/23:59:59|Я\r\n")), 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteDates(c.bytes);
        TForm1& f = Open();
        EXPECT_EQ(f.SavedDates().size(), c.entries);
        form.reset();  // closing without a change leaves the file alone
        EXPECT_EQ(ReadDates(), c.bytes);
    }
    WriteDates(QByteArray("\xEF\xBB\xBF") + QStringLiteral("07.05.1985/14:30:15|АННА\r\n").toUtf8());
    TForm1& f = Open();
    f.DateItems[0]->trigger();
    EXPECT_EQ(f.Edit1->text(), QStringLiteral("АННА"));
    EXPECT_EQ(f.PickerDate(), QDate(1985, 5, 7));
}

// Only a hand-edited file holds a date outside the range of dates: loading it is refused with a
// message and the window keeps its moment.
TEST_F(SavedDates, ADateOutsideTheRangeIsRefused) {
    SetNow(QDateTime(QDate(2026, 3, 1), QTime(10, 0)));
    WriteDates(Cp1251(QStringLiteral("01.01.1066\\12:00:00|ГАРОЛЬД\r\n28.02.1900\\12:00:00|\r\n")));
    TForm1& f = Open();
    const TSlavDateTime before = f.Moment();
    for (int item : {0, 1}) {
        messages.clear();
        f.DateItems[static_cast<std::size_t>(item)]->trigger();
        ASSERT_EQ(messages.size(), 1);
        EXPECT_TRUE(messages[0].startsWith(QStringLiteral("Дата вне промежутка с 1 марта 1900 по 28 февраля 2100 года: ")))
            << messages[0].toStdString();
        EXPECT_EQ(f.PickerDate(), QDate(2026, 3, 1));
        EXPECT_EQ(f.Moment().Year, before.Year);
        EXPECT_EQ(f.SelectedSavedDate(), -1);
    }
}

TEST_F(SavedDates, AFailedWriteIsReportedAndTheEntryStaysInTheList) {
    TForm1& f = Open();
    QDir(dir_.path()).mkdir(QStringLiteral("data.dats"));  // a folder where the file should be
    f.DateItems[0]->trigger();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith(QStringLiteral("Не удалось записать сохранённые даты")));
    EXPECT_EQ(f.SavedDates().size(), 1);
}

// A write killed half-way leaves "data.dats.rovalesh-XXXXXX.tmp" behind; start-up removes those
// of earlier runs that no write holds, and nothing else: not the user's "data.dats.backup".
TEST_F(SavedDates, StartUpRemovesOnlyStaleTemporaryFilesOfOurs) {
    const QDateTime longAgo(QDate(2020, 3, 1), QTime(10, 0));
    const QDateTime future = QDateTime::currentDateTime().addSecs(3600);
    struct Case {
        const char* name;
        bool old;
        bool removed;
    } cases[] = {
        {"data.dats.rovalesh-Ab12Cd.tmp", true, true},
        {"data.dats.rovalesh-zzzzzz.tmp", true, true},
        {"data.dats.rovalesh-Ab12Cd.tmp", false, false},  // written after the program started
        {"data.dats.backup", true, false},
        {"data.dats.201512", true, false},
        {"data.dats.Ab12Cd", true, false},
        {"data.dats.rovalesh-Ab12C.tmp", true, false},
        {"data.dats.rovalesh-Ab-2Cd.tmp", true, false},
        {"data.dats.rovalesh-Ab12Cd.tmp.bak", true, false},
        {"other.dats.rovalesh-Ab12Cd.tmp", true, false},
        {"data.datsXrovalesh-Ab12Cd.tmp", true, false},
    };
    const QDir folder(dir_.path());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = folder.filePath(QString::fromLatin1(c.name));
        {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("01.01.2000\\12:00:00|\r\n");
            f.flush();  // a later flush would stamp the file with the present time
            ASSERT_TRUE(f.setFileTime(c.old ? longAgo : future, QFileDevice::FileModificationTime));
        }
        Open();
        form.reset();
        EXPECT_EQ(!QFile::exists(path), c.removed);
        QFile::remove(path);
    }
    // One that a write in another copy of the program holds stays.
    {
        const QString held = folder.filePath(QStringLiteral("data.dats.rovalesh-Held01.tmp"));
        QFile f(held);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.setFileTime(longAgo, QFileDevice::FileModificationTime));
        ASSERT_EQ(flock(f.handle(), LOCK_EX), 0);
        SavedDatesFile file(DatesPath());
        EXPECT_EQ(file.RemoveStaleTemporaries(future), 0);
        EXPECT_TRUE(QFile::exists(held));
        f.close();
        EXPECT_EQ(file.RemoveStaleTemporaries(future), 1);
    }
    // A write leaves no temporary file behind, and keeps the file's permissions.
    {
        SavedDatesFile file(DatesPath());
        ASSERT_TRUE(file.Write({QStringLiteral("01.01.2000\\12:00:00|")}));
        ASSERT_TRUE(QFile::setPermissions(DatesPath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        ASSERT_TRUE(file.Write({QStringLiteral("02.01.2000\\12:00:00|")}));
        EXPECT_EQ(QFileInfo(DatesPath()).permissions() & 0x7077, QFileDevice::ReadOwner | QFileDevice::WriteOwner);  // owner, group, others
        EXPECT_EQ(folder.entryList({QStringLiteral("*.tmp")}, QDir::Files), QStringList());
    }
    // A folder or a link of that name is left alone, and so is what a link points to.
    ASSERT_TRUE(folder.mkdir(QStringLiteral("data.dats.rovalesh-Folder.tmp")));
    const QString outside = folder.filePath(QStringLiteral("keep.txt"));
    {
        QFile f(outside);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(QFile::link(outside, folder.filePath(QStringLiteral("data.dats.rovalesh-Link01.tmp"))));
    SavedDatesFile file(DatesPath());
    EXPECT_EQ(file.RemoveStaleTemporaries(future), 0);
    EXPECT_TRUE(folder.exists(QStringLiteral("data.dats.rovalesh-Folder.tmp")));
    EXPECT_TRUE(QFileInfo(folder.filePath(QStringLiteral("data.dats.rovalesh-Link01.tmp"))).isSymLink());
    EXPECT_TRUE(QFile::exists(outside));
}

TEST(SavedDatesFormat, EntryStringsAndTheirMistakes) {
    EXPECT_EQ(MakeEntryString(QDate(2000, 1, 1), QTime(9, 5, 0), false, QStringLiteral("ИВАН")),
              QStringLiteral("01.01.2000\\9:05:00|ИВАН"));
    EXPECT_EQ(MakeEntryString(QDate(1985, 5, 7), QTime(14, 30, 15), true, QString()),
              QStringLiteral("07.05.1985/14:30:15|"));
    const EntryMoment m = ParseEntryString(QStringLiteral("07.05.1985/14:30:15|А/Б\\В"));
    EXPECT_TRUE(m.winter);
    EXPECT_EQ(m.date, QDate(1985, 5, 7));
    EXPECT_EQ(m.time, QTime(14, 30, 15));
    for (const char* bad : {"", "31.02.2000\\12:00:00", "01.01.2000\\25:00:00", "01.01.2000\\", "x"})
        EXPECT_THROW(ParseEntryString(QString::fromUtf8(bad)), std::runtime_error) << bad;
    EXPECT_EQ(DecodeSavedDates("a\r\nb\nc"), (QStringList{"a", "b", "c"}));
    EXPECT_EQ(DecodeSavedDates("a\r\n\r\nb\r\n"), (QStringList{"a", "", "b"}));
}


// The saved dates live in the user's data folder, whatever folder the program was started from;
// a data.dats left in the start folder by an earlier version is carried over once.
TEST(SavedDatesLocation, TheDataFolderAndTheOneCarryOver) {
    QTemporaryDir home, started;
    const QByteArray previous = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", home.path().toUtf8());
    const QString expected = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + "/data.dats";
    ASSERT_TRUE(expected.startsWith(home.path()));
    auto write = [](const QString& path, const QByteArray& bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    auto read = [](const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
    };

    // Nothing anywhere: the folder is made, the file is not.
    EXPECT_EQ(SavedDatesLocation(started.path()), expected);
    EXPECT_TRUE(QFileInfo(expected).absoluteDir().exists());
    EXPECT_FALSE(QFile::exists(expected));
    // An old file in the start folder comes over, and the entries are kept there after a save.
    write(started.filePath("data.dats"), "01.01.2000\\12:00:00|ИВАН\r\n");
    ASSERT_EQ(SavedDatesLocation(started.path()), expected);
    EXPECT_EQ(read(expected), "01.01.2000\\12:00:00|ИВАН\r\n");
    // Only once: a later start in a folder with another old file keeps the data folder's own.
    write(started.filePath("data.dats"), "07.05.1985/14:30:15|АННА\r\n");
    SavedDatesLocation(started.path());
    EXPECT_EQ(read(expected), "01.01.2000\\12:00:00|ИВАН\r\n");
    // Started from a folder it may not write to ("/"), it still reads and writes its own file.
    EXPECT_EQ(SavedDatesLocation(QStringLiteral("/")), expected);
    SavedDatesFile file(expected);
    EXPECT_TRUE(file.Write({QStringLiteral("01.01.2000\\12:00:00|")}));

    if (previous.isNull())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", previous);
}

}  // namespace
