/*
 * Keeps crash-recovery copies for one editor window. Each session gets a folder named by a fresh
 * UUID under the recovery folder, guarded by a sibling ".lock" file held through QLockFile. A
 * timer calls SaveNow, which writes every modified editor as "N.rvl" plus an "N.json" description,
 * and removes the copies of editors closed or no longer modified. At start, OfferRestore gathers
 * Leftovers from sessions whose lock can be taken, asks the user, opens the chosen copies in new
 * tabs and removes those sessions. Finish, run from the destructor or on aboutToQuit, deletes this
 * session's folder and lock.
 */
#include "DocumentRecovery.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageBox>
#include <QPushButton>
#include <QSaveFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTabBar>
#include <QUuid>
#include <algorithm>

#include "EditorFiles.h"
#include "Guard.h"
#include "PagedEditor.h"
#include "Redact.h"

namespace {

// Description files bigger than this are skipped in Leftovers, and reads are capped at this size.
constexpr qint64 kMaxDescriptionBytes = 64 * 1024;

// QSaveFile writes to a temporary file and replaces the target only on commit, so an interrupted
// write leaves the old file or none, never half of one; a short write discards the temporary file.
bool WriteSafely(const QString& path, const QByteArray& bytes) {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return false;
  if (file.write(bytes) != bytes.size()) {
    file.cancelWriting();
    return false;
  }
  return file.commit();
}

}  // namespace

QWidget* DocumentRecovery::Owner() const {
  // At start the editor window is hidden: the question stands over the window the user sees.
  if (window_->isVisible()) return window_;
  QWidget* active = QApplication::activeWindow();
  // With no active window either, the question is put over the hidden editor window.
  return active ? active : window_;
}

std::function<bool(QWidget*, const QStringList&)>& DocumentRecovery::Ask() {
  // An empty function means OfferRestore shows the real message box.
  static std::function<bool(QWidget*, const QStringList&)> ask;
  return ask;
}

QString DocumentRecovery::DefaultFolder() {
  return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).filePath(QStringLiteral("recovery"));
}

int DocumentRecovery::IntervalMinutes(const QSettings& settings) {
  bool ok = false;
  const int minutes = settings.value(QStringLiteral("editor/recoveryMinutes"), 3).toInt(&ok);
  // An unset value gives 3; a non-number or a value outside 1..60 also gives 3, so 0 and 90 both
  // become 3.
  return ok && minutes >= 1 && minutes <= 60 ? minutes : 3;
}

DocumentRecovery::DocumentRecovery(TRedact* window, const QString& folder, int minutes)
    : QObject(window), window_(window), folder_(folder) {
  // A fresh UUID per session keeps instances sharing the recovery folder out of each other's
  // session folders.
  const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
  session_ = QDir(folder_).filePath(id);
  if (QDir().mkpath(session_)) {
    lock_ = std::make_unique<QLockFile>(session_ + QStringLiteral(".lock"));
    // tryLock(0) does not wait; without the lock recovery stays idle: the timer never starts, and
    // SaveNow and Finish return at once.
    if (!lock_->tryLock(0)) lock_.reset();
  }
  // Clamped again for callers that bypass IntervalMinutes: 5 minutes gives 300000 ms.
  timer_.setInterval(std::clamp(minutes, 1, 60) * 60 * 1000);
  connect(&timer_, &QTimer::timeout, this, &DocumentRecovery::SaveNow);
  if (lock_) timer_.start();
  // Quitting is a clean close even when the window outlives the event loop.
  connect(qApp, &QCoreApplication::aboutToQuit, this, &DocumentRecovery::Finish);
}

// Finish can run twice, on aboutToQuit and here; the second call stops at the lock_ check.
DocumentRecovery::~DocumentRecovery() { Finish(); }

void DocumentRecovery::Finish() {
  timer_.stop();
  if (!lock_) return;
  // The folder is removed while the lock is still held, so another instance's Leftovers skips it
  // instead of reading a half-removed folder.
  QDir(session_).removeRecursively();
  lock_->unlock();  // removes the lock file
  lock_.reset();
  numbers_.clear();
}

void DocumentRecovery::RemoveSession(const QString& sessionFolder) {
  // Deletes a finished session's folder and its lock file; called only after that session's lock
  // could be taken.
  QDir(sessionFolder).removeRecursively();
  QFile::remove(sessionFolder + QStringLiteral(".lock"));
}

QString DocumentRecovery::CopyPath(PagedEditor* editor, const char* suffix) {
  // An editor gets a number on its first copy and keeps it, so later rounds overwrite the same
  // files; numbers are never reused in a session, so editor A gets 1, B gets 2, and A after its
  // entry is erased gets 3.
  auto [it, added] = numbers_.try_emplace(editor, nextNumber_);
  if (added) ++nextNumber_;
  return QDir(session_).filePath(QString::number(it->second) + QLatin1String(suffix));
}

void DocumentRecovery::SaveNow() {
  if (!lock_) return;
  // Copies of documents closed or saved since go.
  for (auto it = numbers_.begin(); it != numbers_.end();) {
    PagedEditor* editor = it->first;
    // Whether the editor is still open is checked first, so a closed editor's pointer is never
    // dereferenced; erase returns the next iterator, keeping the loop valid.
    const bool open = std::find(window_->Editors.begin(), window_->Editors.end(), editor) != window_->Editors.end();
    if (open && editor->Document()->isModified()) {
      ++it;
      continue;
    }
    const QString base = QDir(session_).filePath(QString::number(it->second));
    QFile::remove(base + QStringLiteral(".rvl"));
    QFile::remove(base + QStringLiteral(".json"));
    it = numbers_.erase(it);
  }
  for (PagedEditor* editor : window_->Editors) {
    // Unmodified documents are skipped; any earlier copy of theirs was removed by the loop above.
    if (!editor->Document()->isModified()) continue;
    const DocumentRecord* record = window_->DocumentOf(editor->Document());
    QJsonObject description;
    description[QStringLiteral("fileName")] = record ? record->fileName : QString();
    description[QStringLiteral("format")] = record ? int(record->format) : int(DocumentFormat::Native);
    const int tab = window_->EditorIndexOf(editor->Document());
    // An editor with no tab gets an empty title.
    description[QStringLiteral("title")] = tab >= 0 ? window_->SRVTabSet1->tabText(tab) : QString();
    try {
      const QByteArray bytes = EncodeFromEditor(editor, DocumentFormat::Native, QString());
      // The copy first: a description never names a copy that is not whole.
      if (WriteSafely(CopyPath(editor, ".rvl"), bytes))
        WriteSafely(CopyPath(editor, ".json"), QJsonDocument(description).toJson());
    } catch (const std::exception&) {
      // A copy that cannot be written waits for the next round.
    }
  }
}

std::vector<DocumentRecovery::Copy> DocumentRecovery::Leftovers(const QString& folder) {
  std::vector<Copy> copies;
  const QDir root(folder);
  // Each subfolder is one session's folder, taken in name order.
  for (const QString& name : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
    const QString session = root.filePath(name);
    QLockFile lock(session + QStringLiteral(".lock"));
    if (!lock.tryLock(0)) continue;  // a running session's own copies
    // The lock is only a probe: taking it means no running process holds it.
    lock.unlock();
    const QDir dir(session);
    for (const QString& json : dir.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name)) {
      QFile file(dir.filePath(json));
      if (file.size() > kMaxDescriptionBytes || !file.open(QIODevice::ReadOnly)) continue;
      // Invalid JSON gives an empty object, so the fields come out empty and the format -1, which
      // falls back to Native below.
      const QJsonObject description = QJsonDocument::fromJson(file.read(kMaxDescriptionBytes)).object();
      Copy copy;
      // The copy shares the description's base name: "2.json" goes with "2.rvl".
      copy.path = dir.filePath(QFileInfo(json).completeBaseName() + QStringLiteral(".rvl"));
      copy.fileName = description.value(QStringLiteral("fileName")).toString();
      copy.title = description.value(QStringLiteral("title")).toString();
      const int format = description.value(QStringLiteral("format")).toInt(-1);
      // A format outside 0..TextUnicode is replaced by Native.
      copy.format = format >= 0 && format <= int(DocumentFormat::TextUnicode) ? format : int(DocumentFormat::Native);
      // A description whose copy does not exist is not offered.
      if (QFileInfo(copy.path).isFile()) copies.push_back(copy);
    }
  }
  return copies;
}

bool DocumentRecovery::OfferRestore() {
  const std::vector<Copy> copies = Leftovers(folder_);
  bool restored = false;
  QStringList unreadable;
  if (!copies.empty()) {
    QStringList names;
    for (const Copy& copy : copies)
      names << (copy.fileName.isEmpty() ? (copy.title.isEmpty() ? QStringLiteral("Новый") : copy.title)
                                        : QDir::toNativeSeparators(copy.fileName));
    if (Ask()) {
      // A test's answer replaces the message box.
      restored = Ask()(window_, names);
    } else {
      QMessageBox box(QMessageBox::Question, QStringLiteral("Восстановление документов"),
                      QStringLiteral("Прошлая работа программы завершилась, не сохранив эти документы:\n\n%1\n\n"
                                     "Восстановить их?")
                          .arg(names.join(QLatin1Char('\n'))),
                      QMessageBox::Yes | QMessageBox::No, Owner());
      box.button(QMessageBox::Yes)->setText(QStringLiteral("Восстановить"));
      box.button(QMessageBox::No)->setText(QStringLiteral("Не восстанавливать"));
      restored = box.exec() == QMessageBox::Yes;
    }
    if (restored) {
      for (int i = 0; i < int(copies.size()); ++i) {
        const Copy& copy = copies[size_t(i)];
        // The tab opens before loading, and names[i] pairs with copies[i] for the error report.
        PagedEditor* editor = window_->OpenNewTab();
        try {
          LoadIntoEditor(editor, copy.path, DocumentFormat::Native);
        } catch (const std::exception& error) {
          // The tab stays empty; the user is told which document could not be brought back.
          unreadable << QStringLiteral("%1: %2").arg(names[i], QString::fromUtf8(error.what()));
          continue;
        }
        if (!copy.fileName.isEmpty())
          window_->DocumentFileChanged(editor, copy.fileName, DocumentFormat(copy.format), false);
        // Marked modified so that closing asks to save, and SaveNow copies the document into this
        // session.
        editor->SetModified(true);
        window_->RefreshTabImage(editor);
      }
    }
  }
  // Taken or declined, the copies of finished sessions go.
  const QDir root(folder_);
  // This cleanup runs whether copies were found, taken or declined; this session and sessions
  // whose lock is held are skipped.
  for (const QString& name : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    const QString session = root.filePath(name);
    if (session == session_) continue;
    QLockFile lock(session + QStringLiteral(".lock"));
    if (!lock.tryLock(0)) continue;
    lock.unlock();
    RemoveSession(session);
  }
  // Copies are written at once because the old sessions' copies of the restored documents were
  // just removed.
  if (restored) SaveNow();
  if (!unreadable.isEmpty())
    ReportError(Owner(), QStringLiteral("Не удалось восстановить:\n\n%1").arg(unreadable.join(QLatin1Char('\n'))));
  return restored;
}
