// Entry strings of saved moments and the file data.dats.
#include "SavedDates.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTemporaryFile>

#include <cerrno>
#include <stdexcept>

#include "system_errors.h"

// The winter flag picks the separator: 1 January 2000, 12:00:00, not winter, name ИВАН gives
// "01.01.2000\12:00:00|ИВАН". The name is appended unchanged, so a "|" inside it stays beyond the
// first "|", which is all ParseEntryString reads.
QString MakeEntryString(const QDate& date, const QTime& time, bool winter, const QString& name) {
    return date.toString(kShortDateFormat) + (winter ? u'/' : u'\\') + time.toString(kLongTimeFormat) + u'|' + name;
}

EntryMoment ParseEntryString(const QString& entry, bool* winterOut) {
    const QString moment = entry.section(u'|', 0, 0);
    EntryMoment result;
    // A "/" anywhere before the first "|" makes the entry winter; "\" is looked for only when
    // there is none. With neither separator the whole text is taken as the date and the time text
    // is empty, so the time check throws.
    qsizetype sep = moment.indexOf(u'/');
    result.winter = sep >= 0;
    if (winterOut) *winterOut = result.winter;
    if (!result.winter) sep = moment.indexOf(u'\\');
    const QString dateText = sep >= 0 ? moment.left(sep) : moment;
    const QString timeText = sep >= 0 ? moment.mid(sep + 1) : QString();
    result.date = QDate::fromString(dateText, kShortDateFormat);
    // The date must match dd.MM.yyyy exactly; the message quotes at most 80 characters of the text
    // that failed.
    if (!result.date.isValid())
        throw std::runtime_error(QStringLiteral("«%1» не является правильной датой.").arg(dateText.left(80)).toStdString());
    result.time = QTime::fromString(timeText, kLongTimeFormat);
    if (!result.time.isValid())
        throw std::runtime_error(QStringLiteral("«%1» не является правильным временем.").arg(timeText.left(80)).toStdString());
    return result;
}

QStringList DecodeSavedDates(const QByteArray& bytes) {
    QString text;
    // Only the three bytes of the UTF-8 byte-order mark are stripped, so the mark never becomes
    // the first character of the first line.
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        text = QString::fromUtf8(bytes.mid(3));
    } else if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        QStringDecoder decoder(bytes.startsWith("\xFF\xFE") ? QStringConverter::Utf16LE : QStringConverter::Utf16BE);
        text = decoder(bytes.mid(2));
    } else {
        QStringDecoder decoder("windows-1251");
        text = decoder(bytes);
    }
    // Splitting on LF and chopping a trailing CR reads both line endings. An empty file splits
    // into one empty string, which the next step drops, giving an empty list.
    QStringList lines = text.split(u'\n');
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();  // the newline after the last line
    for (QString& line : lines)
        if (line.endsWith(u'\r')) line.chop(1);
    return lines;
}

QStringList SavedDatesFile::Read() {
    // Cleared before the open, so after a failed read no lines from an earlier read are written
    // back by Write.
    overflow_.clear();
    QFile file(path_);
    if (!file.open(QIODevice::ReadOnly)) return {};
    QStringList lines = DecodeSavedDates(file.readAll());
    if (lines.size() > kMaxSavedDates) {
        overflow_ = lines.mid(kMaxSavedDates);
        lines = lines.mid(0, kMaxSavedDates);
    }
    return lines;
}

namespace {

// What a write goes through: "data.dats.rovalesh-Ab3xZ9.tmp" beside the file, locked while it is
// written, so that start-up removes only what a killed write of ours left behind.
QString TemporaryTemplate(const QString& fileName) { return fileName + QStringLiteral(".rovalesh-XXXXXX.tmp"); }

QString SystemReason(int code) { return QString::fromStdString(RussianSystemError(code != 0 ? code : EIO)); }

}  // namespace

bool SavedDatesFile::Write(const QStringList& entries, QString* error) {
    QString text;
    // Every line, the last one included, ends with CR LF; overflow lines follow the entries
    // unchanged.
    for (const QString& line : entries + overflow_) text += line + QStringLiteral("\r\n");
    QStringEncoder encoder("windows-1251");
    QByteArray bytes = encoder(text);
    // When Windows-1251 cannot hold some character, the whole file is written as UTF-8 with its
    // mark instead of losing that character.
    if (encoder.hasError()) bytes = QByteArray("\xEF\xBB\xBF") + text.toUtf8();
    // A link is followed: its target is the file that gets replaced.
    const QFileInfo link(path_);
    const QString target = link.isSymLink() ? link.symLinkTarget() : path_;
    // On each failure the QTemporaryFile is still set to remove itself, so only the temporary goes
    // and the old file is untouched.
    const auto fail = [&](int code) {
      if (error) *error = SystemReason(code);
      return false;
    };
    // The temporary is made beside the target, so the rename that replaces the target stays within
    // one folder.
    QTemporaryFile temporary(TemporaryTemplate(target));
    // errno is cleared so that a failure which sets no errno reaches SystemReason as 0, which
    // reports EIO.
    errno = 0;
    if (!temporary.open()) return fail(errno);
    const int fd = temporary.handle();
    // The lock stays until the temporary's handle closes; RemoveStaleTemporaries leaves any file
    // whose lock it cannot take.
    if (::flock(fd, LOCK_EX) != 0) return fail(errno);
    // The old file's permissions, or those a new file of the user gets.
    const QFileInfo old(target);
    const QFileDevice::Permissions permissions = old.exists() ? old.permissions()
                                                              : QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                                    QFileDevice::ReadGroup | QFileDevice::ReadOther;
    // Set before the rename, so the replaced file keeps the old mode; a new file gets read-write
    // for the owner and read for everyone else.
    temporary.setPermissions(permissions);
    errno = 0;
    if (temporary.write(bytes) != bytes.size() || !temporary.flush()) return fail(errno);
    // Synced before the rename, so the name never points at data that has not yet reached the
    // disk.
    if (::fsync(fd) != 0) return fail(errno);
    if (::rename(QFile::encodeName(temporary.fileName()).constData(), QFile::encodeName(target).constData()) != 0)
      return fail(errno);
    temporary.setAutoRemove(false);  // it is the file now
    return true;
}

int SavedDatesFile::RemoveStaleTemporaries(const QDateTime& olderThan) const {
    const QFileInfo target(path_);
    const QRegularExpression ours(
        QStringLiteral("^%1\\.rovalesh-[A-Za-z0-9]{6}\\.tmp$").arg(QRegularExpression::escape(target.fileName())));
    const QDir folder = target.absoluteDir();
    int removed = 0;
    const QFileInfoList candidates = folder.entryInfoList({target.fileName() + QStringLiteral(".rovalesh-??????.tmp")},
                                                          QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo& file : candidates) {
        if (!ours.match(file.fileName()).hasMatch() || file.isSymLink() || !file.isFile()) continue;
        if (file.lastModified() >= olderThan) continue;
        // A write still under way in another copy of the program holds the lock.
        const int fd =
            ::open(QFile::encodeName(file.absoluteFilePath()).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) continue;
        // LOCK_NB makes the lock fail at once while another write holds it, and such a file is
        // kept. A file counts only when its removal succeeds; closing the handle releases our lock
        // either way.
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && QFile::remove(file.absoluteFilePath())) ++removed;
        ::close(fd);
    }
    return removed;
}

QString SavedDatesLocation(const QString& startFolder) {
    const QString fileName = QStringLiteral("data.dats");
    const QString started = QDir(startFolder).filePath(fileName);
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    // Without a writable data folder the file beside the start folder is used as it is.
    if (folder.isEmpty() || !QDir().mkpath(folder)) return started;
    const QString target = QDir(folder).filePath(fileName);
    const QFileInfo old(started);
    // The copy happens only when the data folder has no file yet and the old path is a different
    // regular file. A failed copy is ignored: the target is still returned, and reading the
    // missing file gives an empty list.
    if (!QFileInfo::exists(target) && old.isFile() && old.absoluteFilePath() != QFileInfo(target).absoluteFilePath())
        QFile::copy(started, target);
    return target;
}
