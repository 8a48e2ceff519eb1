// The editor window: the report interface, tabs, opening, closing and the save prompt.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include "DialogAnswers.h"
#include "EditorFiles.h"
#include "Guard.h"
#include "Redact.h"
#include "ReportSample.h"

namespace {

QString WriteTemp(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
  const QString path = dir.filePath(name);
  SaveFileAtomically(path, bytes);
  return path;
}

// Answers the window's dialogs and collects its messages for one test.
class RedactFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    Answers().chooseFile = [this](TRedact*, FileDialogKind kind, const QString&, QString* filter) {
      dialogs.push_back(kind);
      if (filter && !nextFilter.isEmpty()) *filter = nextFilter;
      return nextPath;
    };
    Answers().saveChanges = [this](TRedact*, PagedEditor* editor) {
      asked.push_back(editor);
      return answer;
    };
    Answers().saveAsPlainText = [this](TRedact*, PagedEditor* editor) {
      askedAboutText.push_back(editor);
      return agreeToText;
    };
    previousReporter = SetErrorReporter(
        [this](QWidget*, const QString&, const QString& message) { messages.push_back(message); });
  }
  void TearDown() override {
    Answers() = DialogAnswers();
    SetErrorReporter(previousReporter);
  }

  // Tab texts of the window, in order.
  static QStringList Tabs(const TRedact& window) {
    QStringList texts;
    for (int i = 0; i < window.SRVTabSet1->count(); ++i) texts << window.SRVTabSet1->tabText(i);
    return texts;
  }

  QString nextPath;
  QString nextFilter;
  QMessageBox::StandardButton answer = QMessageBox::Discard;
  std::vector<FileDialogKind> dialogs;
  std::vector<PagedEditor*> asked;
  bool agreeToText = true;
  std::vector<PagedEditor*> askedAboutText;
  std::vector<QString> messages;
  ErrorReporter previousReporter;
  QTemporaryDir dir;
};

}  // namespace

TEST_F(RedactFixture, StartsWithTheReportTab) {
  TRedact window;
  EXPECT_EQ(window.windowTitle(), QStringLiteral("Текстовый редактор"));
  ASSERT_EQ(window.Editors.size(), 1u);
  EXPECT_EQ(window.Editors[0], window.SRichViewEdit1.data());
  EXPECT_EQ(window.ActiveEditor, window.SRichViewEdit1.data());
  EXPECT_EQ(Tabs(window), QStringList{QStringLiteral("Новый")});
  EXPECT_EQ(window.TabImageOf(0), 0);
  EXPECT_DOUBLE_EQ(window.SRichViewEdit1->ZoomPercent(), 49);
  EXPECT_EQ(window.SRichViewEdit1->Styles().Text(1).name, QStringLiteral("Heading"));
  EXPECT_EQ(window.SRichViewEdit1->Page(), PageSetup());
  EXPECT_EQ(window.ilDocTypes().size(), 8u);
  EXPECT_FALSE(window.isVisible());
}

TEST_F(RedactFixture, TabImageIndexCoversEveryCase) {
  struct Case {
    bool noFile;
    DocumentFormat format;
    bool modified;
    int image;
  };
  const Case cases[] = {
      {true, DocumentFormat::Native, false, 0},     {true, DocumentFormat::TextAnsi, true, 4},
      {false, DocumentFormat::Native, false, 1},    {false, DocumentFormat::Rtf, false, 2},
      {false, DocumentFormat::TextAnsi, false, 3},  {false, DocumentFormat::TextUnicode, true, 7},
      {false, DocumentFormat::Native, true, 5},     {false, DocumentFormat::Html, false, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TRedact::TabImageIndex(c.noFile, c.format, c.modified), c.image)
        << c.noFile << int(c.format) << c.modified;
}

TEST_F(RedactFixture, ReportsGoToTheFirstDocumentWhicheverTabIsSelected) {
  TRedact window;
  window.NewDocumentExecute();
  PagedEditor* second = window.ActiveEditor;
  second->AddNL(QStringLiteral("чужой текст"), 0, 0);
  ASSERT_EQ(window.SRVTabSet1->currentIndex(), 1);

  for (int run = 0; run < 2; ++run) {
    window.ClearReport();
    window.Report().AddNL(QStringLiteral("Отчёт %1").arg(run), 1, 1);
    window.Report().AddNL(QStringLiteral("строка"), 0, 0);
    window.FormatReport();
    const auto paragraphs = window.SRichViewEdit1->Doc().Paragraphs();
    ASSERT_EQ(paragraphs.size(), 2u);
    EXPECT_EQ(paragraphs[0].text, QStringLiteral("Отчёт %1").arg(run));
    EXPECT_EQ(paragraphs[0].textStyle, 1);
  }
  EXPECT_EQ(second->Doc().PlainText(), QStringLiteral("чужой текст"));
  EXPECT_EQ(window.SRVTabSet1->currentIndex(), 1);
  EXPECT_EQ(window.ActiveEditor, second);
  // A report is no user edit: closing the window asks nothing about it.
  EXPECT_FALSE(window.SRichViewEdit1->IsModified());
}

TEST_F(RedactFixture, ClosingTheReportTabNeverLeavesReportsWithoutADocument) {
  TRedact window;
  window.NewDocumentExecute();
  window.NewDocumentExecute();
  QPointer<PagedEditor> oldReport = window.SRichViewEdit1;
  ASSERT_TRUE(window.SRVTabSet1CloseTab(0));
  EXPECT_EQ(window.SRVTabSet1->count(), 2);
  EXPECT_TRUE(window.SRichViewEdit1.isNull());

  window.ClearReport();
  window.Report().AddNL(QStringLiteral("новый отчёт"), 0, 0);
  window.FormatReport();
  ASSERT_EQ(window.SRVTabSet1->count(), 3);
  EXPECT_EQ(window.Editors[0], window.SRichViewEdit1.data());
  EXPECT_NE(window.SRichViewEdit1.data(), oldReport.data());
  EXPECT_EQ(window.SRVTabSet1->tabText(0), QStringLiteral("Новый"));
  EXPECT_EQ(window.Editors[0]->Doc().PlainText(), QStringLiteral("новый отчёт"));
  EXPECT_DOUBLE_EQ(window.Editors[0]->ZoomPercent(), 49);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);  // really gone
  EXPECT_TRUE(oldReport.isNull());
}

TEST_F(RedactFixture, NewAndCancelledOpen) {
  TRedact window;
  window.NewDocumentExecute();
  window.NewDocumentExecute();
  EXPECT_EQ(Tabs(window), (QStringList{QStringLiteral("Новый"), QStringLiteral("Новый"),
                                       QStringLiteral("Новый")}));
  EXPECT_EQ(window.SRVTabSet1->currentIndex(), 2);
  EXPECT_EQ(window.ActiveEditor, window.Editors[2]);
  EXPECT_EQ(window.TabImageOf(2), 0);
  EXPECT_FALSE(window.ActiveEditor->IsModified());

  const std::vector<PagedEditor*> before = window.Editors;
  nextPath.clear();  // the dialog is cancelled
  window.OpenDocumentExecute();
  EXPECT_EQ(dialogs, std::vector<FileDialogKind>{FileDialogKind::Open});
  EXPECT_EQ(window.Editors, before);
  EXPECT_EQ(window.SRVTabSet1->count(), 3);
  // The tab left of the removed one is selected.
  EXPECT_EQ(window.SRVTabSet1->currentIndex(), 2);
  EXPECT_EQ(window.ActiveEditor, before[2]);

  window.SwitchToTab(0);
  window.OpenDocumentExecute();
  EXPECT_EQ(window.SRVTabSet1->currentIndex(), 2);
  EXPECT_TRUE(messages.empty());
}

TEST_F(RedactFixture, OpeningFilesAndDamagedFiles) {
  // A native file and a text file open in new tabs with their names and images.
  PagedEditor source;
  WriteSampleReport(source.Doc(), 1);
  source.Format();
  const QString native = dir.filePath(QStringLiteral("отчёт.rvd"));
  SaveFromEditor(&source, native, DocumentFormat::Native);
  const QString text = dir.filePath(QStringLiteral("заметка.txt"));
  SaveFileAtomically(text, QStringLiteral("строка").toUtf8());

  TRedact window;
  nextPath = native;
  window.OpenDocumentExecute();
  nextPath = text;
  nextFilter = InfoOf(DocumentFormat::TextAnsi).filter;
  window.OpenDocumentExecute();
  EXPECT_EQ(Tabs(window), (QStringList{QStringLiteral("Новый"), QStringLiteral("отчёт.rvd"),
                                       QStringLiteral("заметка.txt")}));
  EXPECT_EQ(window.TabImageOf(1), 1);
  EXPECT_EQ(window.TabImageOf(2), 3);
  EXPECT_EQ(window.Editors[1]->Doc().Paragraphs().front().text,
            source.Doc().Paragraphs().front().text);
  window.ActiveEditor->Document()->setModified(true);
  EXPECT_EQ(window.TabImageOf(2), 7);

  // Damaged files: a message, and the tabs stay as they were.
  const std::vector<PagedEditor*> before = window.Editors;
  QByteArray damaged = ReadFileBytes(native);
  damaged.truncate(damaged.size() / 3);
  const QString paths[] = {
      WriteTemp(dir, QStringLiteral("обрезан.rvd"), damaged),
      WriteTemp(dir, QStringLiteral("картинка.txt"), QByteArray("\x89PNG\r\n\x1a\n\0\0\0\x0d", 12)),
      dir.filePath(QStringLiteral("нет такого.rvd")),
  };
  for (const QString& path : paths) {
    messages.clear();
    nextPath = path;
    window.SwitchToTab(2);
    window.OpenDocumentExecute();
    ASSERT_EQ(messages.size(), 1u) << path.toStdString();
    EXPECT_TRUE(messages[0].contains(QStringLiteral("файл"), Qt::CaseInsensitive) ||
                messages[0].contains(QStringLiteral("Файл")))
        << messages[0].toStdString();
    EXPECT_EQ(window.Editors, before);
    EXPECT_EQ(window.SRVTabSet1->count(), 3);
    EXPECT_EQ(window.SRVTabSet1->currentIndex(), 2);
  }
}

TEST_F(RedactFixture, TheLastTabCannotBeClosed) {
  TRedact window;
  auto closeButton = [&](int tab) {
    return qobject_cast<QToolButton*>(window.SRVTabSet1->tabButton(tab, QTabBar::RightSide));
  };
  ASSERT_NE(closeButton(0), nullptr);
  EXPECT_FALSE(closeButton(0)->isEnabled());
  EXPECT_FALSE(window.SRVTabSet1CloseTab(0));
  EXPECT_EQ(window.SRVTabSet1->count(), 1);

  window.NewDocumentExecute();
  EXPECT_TRUE(closeButton(0)->isEnabled());
  closeButton(1)->click();
  EXPECT_EQ(window.SRVTabSet1->count(), 1);
  EXPECT_FALSE(closeButton(0)->isEnabled());
  EXPECT_EQ(window.ActiveEditor, window.Editors[0]);

  // A modified document asks first; Cancel keeps it.
  window.NewDocumentExecute();
  window.ActiveEditor->AddNL(QStringLiteral("правка"), 0, 0);
  window.ActiveEditor->Document()->setModified(true);
  answer = QMessageBox::Cancel;
  EXPECT_FALSE(window.SRVTabSet1CloseTab(1));
  EXPECT_EQ(asked, std::vector<PagedEditor*>{window.Editors[1]});
  EXPECT_EQ(window.SRVTabSet1->count(), 2);
}

TEST_F(RedactFixture, ClosingTheWindowAsksTheTabsFromTheLastOne) {
  TRedact window;
  window.NewDocumentExecute();
  window.NewDocumentExecute();
  const std::vector<PagedEditor*> editors = window.Editors;
  for (PagedEditor* editor : editors) {
    editor->AddNL(QStringLiteral("изменения"), 0, 0);
    editor->Document()->setModified(true);
  }
  ASSERT_EQ(window.SRVTabSet1->currentIndex(), 2);

  answer = QMessageBox::Cancel;
  EXPECT_FALSE(window.FormCloseQuery());
  EXPECT_EQ(asked, std::vector<PagedEditor*>{editors[2]});
  EXPECT_EQ(window.SRVTabSet1->count(), 3);

  asked.clear();
  answer = QMessageBox::Discard;
  EXPECT_TRUE(window.FormCloseQuery());
  EXPECT_EQ(asked, (std::vector<PagedEditor*>{editors[2], editors[1], editors[0]}));
  ASSERT_EQ(window.SRVTabSet1->count(), 1);
  EXPECT_EQ(window.Editors, std::vector<PagedEditor*>{editors[0]});
  EXPECT_EQ(window.SRichViewEdit1.data(), editors[0]);
}

TEST_F(RedactFixture, SavingFromThePromptAndSaveAs) {
  TRedact window;
  window.NewDocumentExecute();
  PagedEditor* editor = window.ActiveEditor;
  editor->AddNL(QStringLiteral("Сохраняемый текст"), 1, 0);
  editor->Document()->setModified(true);
  answer = QMessageBox::Save;
  nextPath = dir.filePath(QStringLiteral("сохранён"));  // the extension comes from the format
  nextFilter = InfoOf(DocumentFormat::Native).filter;
  EXPECT_TRUE(window.MayCloseDocument(editor));
  const QString saved = dir.filePath(QStringLiteral("сохранён.rvd"));
  ASSERT_TRUE(QFile::exists(saved));
  EXPECT_EQ(window.SRVTabSet1->tabText(1), QStringLiteral("сохранён.rvd"));
  EXPECT_EQ(window.TabImageOf(1), 1);
  EXPECT_FALSE(editor->IsModified());

  // Save writes to the same file without a dialog.
  dialogs.clear();
  editor->AddNL(QStringLiteral("ещё"), 0, 0);
  EXPECT_TRUE(window.SaveDocument(editor));
  EXPECT_TRUE(dialogs.empty());
  PagedEditor check;
  LoadIntoEditor(&check, saved, DocumentFormat::Native);
  EXPECT_EQ(check.Doc().PlainText(), QStringLiteral("Сохраняемый текст\nещё"));

  // Save As Windows-1251 text with a letter it cannot hold: saved, and the user is told.
  editor->AddNL(QStringLiteral("中"), 0, 0);
  nextPath = dir.filePath(QStringLiteral("текст.txt"));
  nextFilter = InfoOf(DocumentFormat::TextAnsi).filter;
  EXPECT_TRUE(window.SaveDocumentAs(editor));
  EXPECT_EQ(window.TabImageOf(1), 3);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_TRUE(messages[0].contains(QStringLiteral("Windows-1251")));

  // A save that fails says so and leaves the document modified.
  messages.clear();
  editor->AddNL(QStringLiteral("x"), 0, 0);
  nextPath = dir.filePath(QStringLiteral("текст.txt/нельзя.rvd"));
  nextFilter = InfoOf(DocumentFormat::Native).filter;
  EXPECT_FALSE(window.SaveDocumentAs(editor));
  EXPECT_EQ(messages.size(), 1u);
  EXPECT_TRUE(editor->IsModified());

  // Export leaves the tab as it was.
  nextPath = dir.filePath(QStringLiteral("вывод.pdf"));
  nextFilter = InfoOf(DocumentFormat::Pdf).filter;
  EXPECT_TRUE(window.ExportDocument(editor));
  EXPECT_TRUE(ReadFileBytes(nextPath).startsWith("%PDF"));
  EXPECT_EQ(window.SRVTabSet1->tabText(1), QStringLiteral("текст.txt"));
}

TEST_F(RedactFixture, ShowModalReturnsWhenTheWindowCloses) {
  TRedact window;
  window.ClearReport();
  WriteSampleReport(window.Report(), 3);
  window.FormatReport();
  bool sawStatus = false;
  QTimer::singleShot(50, &window, [&] {
    sawStatus =
        window.isVisible() &&
        window.StatusPanel(1)->text() == QStringLiteral("Страница 1 из %1").arg(window.SRichViewEdit1->PageCount()) &&
        window.StatusPanel(2)->text() == QStringLiteral("Строка 1") &&
        window.StatusPanel(3)->text() == QStringLiteral("Столбец 1") &&
        window.StatusPanel(0)->text().startsWith(QStringLiteral("На экране стр. "));
    window.close();
  });
  window.ShowModal();
  EXPECT_TRUE(sawStatus);
  EXPECT_FALSE(window.isVisible());
  EXPECT_TRUE(asked.empty());  // an unedited report asks nothing
}

TEST_F(RedactFixture, AFileOpenedTwiceSwitchesToItsTab) {
  const QString text = dir.filePath(QStringLiteral("заметка.txt"));
  SaveFileAtomically(text, QStringLiteral("строка").toUtf8());
  TRedact window;
  nextPath = text;
  nextFilter = InfoOf(DocumentFormat::TextUnicode).filter;
  window.OpenDocumentExecute();
  ASSERT_EQ(window.Editors.size(), 2u);
  PagedEditor* opened = window.Editors[1];
  window.SwitchToTab(0);
  // Through the dialog, by another spelling of the same path, and from code.
  const QString paths[] = {text, dir.path() + QStringLiteral("/./заметка.txt")};
  for (const QString& path : paths) {
    SCOPED_TRACE(path.toStdString());
    nextPath = path;
    window.OpenDocumentExecute();
    EXPECT_EQ(window.Editors.size(), 2u);
    EXPECT_EQ(window.ActiveEditor, opened);
    window.SwitchToTab(0);
    EXPECT_TRUE(window.OpenFile(path, DocumentFormat::TextUnicode));
    EXPECT_EQ(window.Editors.size(), 2u);
    EXPECT_EQ(window.ActiveEditor, opened);
    window.SwitchToTab(0);
  }
  EXPECT_EQ(Tabs(window), (QStringList{QStringLiteral("Новый"), QStringLiteral("заметка.txt")}));
}

TEST_F(RedactFixture, SavingAFormattedDocumentAsTextAsksOnce) {
  TRedact window;
  PagedEditor* formatted = window.OpenNewTab();
  formatted->AddNL(QStringLiteral("Заголовок"), 1, 1);
  formatted->AddNL(QStringLiteral("Обычный текст"), 0, 0);
  formatted->Format();
  const QString path = dir.filePath(QStringLiteral("формат.txt"));
  nextPath = path;
  nextFilter = InfoOf(DocumentFormat::TextUnicode).filter;

  // Refused: nothing written, asked again next time.
  agreeToText = false;
  EXPECT_FALSE(window.SaveDocumentAs(formatted));
  EXPECT_FALSE(QFile::exists(path));
  agreeToText = true;
  EXPECT_TRUE(window.SaveDocumentAs(formatted));
  EXPECT_TRUE(QFile::exists(path));
  EXPECT_EQ(askedAboutText.size(), 2u);
  // Agreed once: later saves, as well as Save As text again, go ahead without a question.
  formatted->AddNL(QStringLiteral("ещё"), 0, 0);
  EXPECT_TRUE(window.SaveDocument(formatted));
  EXPECT_TRUE(window.SaveDocumentAs(formatted));
  EXPECT_EQ(askedAboutText.size(), 2u);

  // Plain text, or the native format, is saved without a question.
  PagedEditor* plain = window.OpenNewTab();
  plain->AddNL(QStringLiteral("просто строка"), 0, 0);
  plain->Format();
  nextPath = dir.filePath(QStringLiteral("просто.txt"));
  EXPECT_TRUE(window.SaveDocumentAs(plain));
  PagedEditor* native = window.OpenNewTab();
  native->AddNL(QStringLiteral("Заголовок"), 1, 1);
  native->Format();
  nextPath = dir.filePath(QStringLiteral("родной.rvd"));
  nextFilter = InfoOf(DocumentFormat::Native).filter;
  EXPECT_TRUE(window.SaveDocumentAs(native));
  EXPECT_EQ(askedAboutText.size(), 2u);
}
