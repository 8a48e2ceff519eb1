// Entry strings of saved moments and the file data.dats.
#include "SavedDates.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QStringEncoder>
#include <stdexcept>

QString MakeEntryString(const QDate& date, const QTime& time, bool winter, const QString& name) {
    return date.toString(kShortDateFormat) + (winter ? u'/' : u'\\') + time.toString(kLongTimeFormat) + u'|' + name;
}

EntryMoment ParseEntryString(const QString& entry, bool* winterOut) {
    const QString moment = entry.section(u'|', 0, 0);
    EntryMoment result;
    qsizetype sep = moment.indexOf(u'/');
    result.winter = sep >= 0;
    if (winterOut) *winterOut = result.winter;
    if (!result.winter) sep = moment.indexOf(u'\\');
    const QString dateText = sep >= 0 ? moment.left(sep) : moment;
    const QString timeText = sep >= 0 ? moment.mid(sep + 1) : QString();
    result.date = QDate::fromString(dateText, kShortDateFormat);
    if (!result.date.isValid())
        throw std::runtime_error(QStringLiteral("«%1» не является правильной датой.").arg(dateText.left(80)).toStdString());
    result.time = QTime::fromString(timeText, kLongTimeFormat);
    if (!result.time.isValid())
        throw std::runtime_error(QStringLiteral("«%1» не является правильным временем.").arg(timeText.left(80)).toStdString());
    return result;
}

QStringList DecodeSavedDates(const QByteArray& bytes) {
    QString text;
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        text = QString::fromUtf8(bytes.mid(3));
    } else if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        QStringDecoder decoder(bytes.startsWith("\xFF\xFE") ? QStringConverter::Utf16LE : QStringConverter::Utf16BE);
        text = decoder(bytes.mid(2));
    } else {
        QStringDecoder decoder("windows-1251");
        text = decoder(bytes);
    }
    QStringList lines = text.split(u'\n');
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();  // the newline after the last line
    for (QString& line : lines)
        if (line.endsWith(u'\r')) line.chop(1);
    return lines;
}

QStringList SavedDatesFile::Read() {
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

bool SavedDatesFile::Write(const QStringList& entries, QString* error) {
    QString text;
    for (const QString& line : entries + overflow_) text += line + QStringLiteral("\r\n");
    QStringEncoder encoder("windows-1251");
    QByteArray bytes = encoder(text);
    if (encoder.hasError()) bytes = QByteArray("\xEF\xBB\xBF") + text.toUtf8();
    QSaveFile file(path_);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush() || !file.commit()) {
        if (error) *error = file.errorString();
        return false;
    }
    return true;
}

int SavedDatesFile::RemoveStaleTemporaries(const QDateTime& olderThan) const {
    const QFileInfo target(path_);
    const QRegularExpression ours(QStringLiteral("^%1\\.[A-Za-z0-9]{6}$")
                                      .arg(QRegularExpression::escape(target.fileName())));
    const QDir folder = target.absoluteDir();
    int removed = 0;
    const QFileInfoList candidates = folder.entryInfoList({target.fileName() + QStringLiteral(".??????")},
                                                         QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo& file : candidates) {
        if (!ours.match(file.fileName()).hasMatch() || file.isSymLink() || !file.isFile()) continue;
        if (file.lastModified() >= olderThan) continue;
        if (QFile::remove(file.absoluteFilePath())) ++removed;
    }
    return removed;
}

QString SavedDatesLocation(const QString& startFolder) {
    const QString fileName = QStringLiteral("data.dats");
    const QString started = QDir(startFolder).filePath(fileName);
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (folder.isEmpty() || !QDir().mkpath(folder)) return started;
    const QString target = QDir(folder).filePath(fileName);
    const QFileInfo old(started);
    if (!QFileInfo::exists(target) && old.isFile() && old.absoluteFilePath() != QFileInfo(target).absoluteFilePath())
        QFile::copy(started, target);
    return target;
}
