// Copies of unsaved documents: a session killed with a modified document leaves its copy, the next
// start restores it under its own name, and a clean close leaves nothing.
#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QTabBar>
#include <QTemporaryDir>

#include "DocumentRecovery.h"
#include "EditorFiles.h"
#include "Guard.h"
#include "Redact.h"

#ifndef RECOVERY_CHILD
#error "RECOVERY_CHILD names the helper program"
#endif

namespace {

// Runs the helper program on `document`, which it edits and copies into `folder`, and kills it
// once it says it is ready.
void KillAnEditingSession(const QString& folder, const QString& document) {
  QProcess child;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  child.setProcessEnvironment(environment);
  child.start(QStringLiteral(RECOVERY_CHILD), {folder, document});
  ASSERT_TRUE(child.waitForStarted());
  ASSERT_TRUE(child.waitForReadyRead(60000));
  EXPECT_TRUE(child.readAllStandardOutput().startsWith("ready"));
  child.kill();
  ASSERT_TRUE(child.waitForFinished());
}

TEST(DocumentRecoveryTest, AKilledSessionsDocumentIsRestoredAndACleanCloseLeavesNothing) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString folder = dir.filePath(QStringLiteral("recovery"));
  const QString document = dir.filePath(QStringLiteral("письмо.txt"));
  SaveFileAtomically(document, QStringLiteral("Сохранённый текст").toUtf8());

  KillAnEditingSession(folder, document);
  if (HasFatalFailure()) return;

  // The user's own file is as it was saved; the copy holds the change.
  EXPECT_EQ(QString::fromUtf8(ReadFileBytes(document)), QStringLiteral("Сохранённый текст"));
  const auto leftovers = DocumentRecovery::Leftovers(folder);
  ASSERT_EQ(leftovers.size(), 1u);
  EXPECT_EQ(leftovers[0].fileName, document);

  {
    TRedact window;
    auto* recovery = new DocumentRecovery(&window, folder);
    // Its own running session is no leftover.
    EXPECT_EQ(DocumentRecovery::Leftovers(folder).size(), 1u);
    QStringList offered;
    DocumentRecovery::Ask() = [&offered](QWidget*, const QStringList& names) {
      offered = names;
      return true;
    };
    EXPECT_TRUE(recovery->OfferRestore());
    DocumentRecovery::Ask() = {};
    EXPECT_EQ(offered, QStringList{QDir::toNativeSeparators(document)});
    ASSERT_EQ(window.Editors.size(), 2u);
    PagedEditor* restored = window.Editors.back();
    EXPECT_EQ(restored->Document()->toPlainText(), QStringLiteral("Сохранённый текст и несохранённая правка"));
    EXPECT_TRUE(restored->Document()->isModified());
    EXPECT_EQ(window.SRVTabSet1->tabText(1), QStringLiteral("письмо.txt"));
    EXPECT_EQ(window.DocumentOf(restored->Document())->fileName, document);
    EXPECT_EQ(QString::fromUtf8(ReadFileBytes(document)), QStringLiteral("Сохранённый текст"));
    // The old session is gone; the restored document is copied in this one.
    EXPECT_EQ(QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 1);
  }
  // The window closed cleanly: nothing is left to offer.
  EXPECT_TRUE(DocumentRecovery::Leftovers(folder).empty());
  EXPECT_TRUE(QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty());
}

TEST(DocumentRecoveryTest, ACopyThatCannotBeReadIsNamedInAMessage) {
  // A copy damaged after the crash (a full disk, a hand edit) cannot come back; the user is told
  // which document it was instead of finding an empty tab without a word.
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString folder = dir.filePath(QStringLiteral("recovery"));
  const QString document = dir.filePath(QStringLiteral("отчёт.txt"));
  SaveFileAtomically(document, QStringLiteral("Текст").toUtf8());
  KillAnEditingSession(folder, document);
  if (HasFatalFailure()) return;
  const auto leftovers = DocumentRecovery::Leftovers(folder);
  ASSERT_EQ(leftovers.size(), 1u);
  // Our own document, cut off after its first bytes.
  SaveFileAtomically(leftovers[0].path, ReadFileBytes(leftovers[0].path).left(12));

  QStringList messages;
  const ErrorReporter previous =
      SetErrorReporter([&messages](QWidget*, const QString&, const QString& message) { messages << message; });
  {
    TRedact window;
    auto* recovery = new DocumentRecovery(&window, folder);
    DocumentRecovery::Ask() = [](QWidget*, const QStringList&) { return true; };
    recovery->OfferRestore();
    DocumentRecovery::Ask() = {};
  }
  SetErrorReporter(previous);
  ASSERT_EQ(messages.size(), 1);
  EXPECT_TRUE(messages[0].contains(QDir::toNativeSeparators(document))) << messages[0].toStdString();
}

}  // namespace
