// Copies of the editor's unsaved documents, kept so that a crash or a power cut loses at most a
// few minutes of work: every modified document is written in the native format to a folder of
// this session under the user's data folder (never over the document's own file). A clean close
// removes the session's copies; at the next start the copies of a session that did not close are
// offered for restoring.
#pragma once

#include <QLockFile>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class PagedEditor;
class QSettings;
class TRedact;

class DocumentRecovery : public QObject {
  Q_OBJECT
 public:
  // One copy left by a session that did not close.
  struct Copy {
    QString path;      // the copy, in the native format
    QString fileName;  // the document's own file; empty for a document never saved
    QString title;     // the tab's text
    int format = 0;    // DocumentFormat of the document's own file
  };

  // `folder` holds the sessions' folders; `window` is the editor window whose documents are kept,
  // every `minutes` minutes.
  DocumentRecovery(TRedact* window, const QString& folder, int minutes = 3);
  // A clean close: the session's copies go (also when the application quits).
  ~DocumentRecovery() override;
  void Finish();

  // The user's data folder for the copies.
  static QString DefaultFolder();
  // Minutes between copies: the setting "editor/recoveryMinutes", 3 unless set to 1..60.
  static int IntervalMinutes(const QSettings& settings);

  // Writes a copy of every modified document and removes those of documents saved since.
  void SaveNow();
  // The copies of sessions in `folder` that are no longer running.
  static std::vector<Copy> Leftovers(const QString& folder);
  // Offers the leftover copies; those the user takes open in the window, modified, under their
  // own names. The leftovers are removed either way. True when documents were restored.
  bool OfferRestore();

  // Asks whether to restore the documents named; tests answer it.
  static std::function<bool(QWidget*, const QStringList&)>& Ask();

 private:
  QWidget* Owner() const;
  QString CopyPath(PagedEditor* editor, const char* suffix);
  static void RemoveSession(const QString& sessionFolder);

  TRedact* window_;
  QString folder_;
  QString session_;  // this session's folder
  std::unique_ptr<QLockFile> lock_;
  std::map<PagedEditor*, int> numbers_;  // each editor's copy number in this session
  int nextNumber_ = 1;
  QTimer timer_;
};
