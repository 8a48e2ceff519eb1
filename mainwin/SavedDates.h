// The saved moments of the main window: the list of up to eleven entry strings, the entry string
// format ("01.01.2000\12:00:00|ИВАН") and the file data.dats they live in between runs.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTime>

// Formats the program uses for dates and times in entry strings and on screen.
inline const QString kShortDateFormat = QStringLiteral("dd.MM.yyyy");
inline const QString kLongTimeFormat = QStringLiteral("H:mm:ss");

constexpr int kMaxSavedDates = 11;

// One entry string made from the window's inputs: date, "/" (winter time) or "\", time, "|", name.
QString MakeEntryString(const QDate& date, const QTime& time, bool winter, const QString& name);

// An entry string read back (without the name, which the name field's filter extracts).
struct EntryMoment {
    bool winter = false;
    QDate date;
    QTime time;
};

// Reads the part of `entry` before the first "|": the flag from the first "/" (else "\"), the date
// before it and the time after it. Throws std::runtime_error with a Russian conversion message
// when the date or the time cannot be read; `winterOut` receives the flag even then, because the
// window sets its check box before it reads the date.
EntryMoment ParseEntryString(const QString& entry, bool* winterOut = nullptr);

// The list as kept in data.dats. Reading never fails: what cannot be read is left out.
class SavedDatesFile {
public:
    explicit SavedDatesFile(QString path) : path_(std::move(path)) {}

    // Reads the file: a UTF-8 or UTF-16 byte-order mark is honoured, anything else is Windows-1251;
    // lines end with CR LF or LF. A missing or unreadable file gives an empty list.
    QStringList Read();

    // Writes `entries` (and the lines beyond the eleventh that Read found, so a hand-made longer
    // file loses nothing) atomically: the old file stays whole until the new one is complete.
    // Windows-1251 with CR LF; when an entry holds a character that code page cannot hold, the
    // file is written as UTF-8 with a byte-order mark instead, which Read recognises.
    // Returns false and sets `error` when the file cannot be written.
    bool Write(const QStringList& entries, QString* error = nullptr);

    // Deletes the temporary files a write interrupted by a kill leaves beside the file
    // ("data.dats.rovalesh-Ab3xZ9.tmp", the name only Write gives them), when they were last
    // written before `olderThan` and no write holds their lock (so never a write still in
    // progress in another copy of the program). Only regular files of exactly that pattern are
    // touched: the user's own "data.dats.backup" stays. Returns how many were deleted.
    int RemoveStaleTemporaries(const QDateTime& olderThan) const;

    const QString& Path() const { return path_; }
    // Lines after the eleventh that the last Read found; kept apart and written back unchanged.
    const QStringList& Overflow() const { return overflow_; }

private:
    QString path_;
    QStringList overflow_;
};

// Where the saved dates live: data.dats in the user's data folder (made when missing). Earlier
// versions kept the file in the folder the program was started from; a data.dats in
// `startFolder` is carried over (copied) once, when the data folder has none yet. Without a
// data folder (no home) the file in `startFolder` is used.
QString SavedDatesLocation(const QString& startFolder);

// Decodes the bytes of a saved-dates file into its lines (exposed for tests).
QStringList DecodeSavedDates(const QByteArray& bytes);
