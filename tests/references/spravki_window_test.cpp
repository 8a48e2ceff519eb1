// The window "Печать справочного материала" and the report commands, driven through the real
// editor: each command replaces the report document, shows the editor modally and leaves the
// program's moment as it was.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPushButton>
#include <QTimer>

#include "Guard.h"
#include "ReadBack.h"
#include "Redact.h"
#include "ReferenceWindow.h"
#include "ReferenceDocuments.h"
#include "InterpretationTables.h"

namespace {

class SpravkiWindow : public testing::Test {
 protected:
  void SetUp() override {
    saved_ = CurrentMoment;
    CurrentMoment = ComputeMoment(2000, 1, 1, 12, 0, 0, false, u"ИВАН");
    previousReporter_ = SetErrorReporter([this](QWidget*, const QString&, const QString& message) { errors_ << message; });
  }
  void TearDown() override {
    SetErrorReporter(previousReporter_);
    CurrentMoment = saved_;
  }

  // Runs `command`, which shows the editor modally, and closes the editor as soon as it is
  // shown. Returns whether the editor was on screen.
  bool RunShown(const std::function<void()>& command) {
    bool shown = false;
    QTimer::singleShot(0, &editor_, [&] {
      shown = editor_.isVisible();
      editor_.close();
    });
    command();
    QCoreApplication::processEvents();
    return shown;
  }

  TRedact editor_;
  TSpravki_frm window_{[this] { return &editor_; }};
  QStringList errors_;

 private:
  TSlavDateTime saved_;
  ErrorReporter previousReporter_;
};

TEST_F(SpravkiWindow, MadeHiddenWithItsCommands) {
  EXPECT_FALSE(window_.isVisible());
  EXPECT_EQ(window_.windowTitle(), QStringLiteral("Печать справочного материала"));
  const std::pair<QPushButton*, const char*> buttons[] = {
      {window_.SRVButton1, "Печать круголета"},
      {window_.SRVButton2, "Печать круголета с сл. датами"},
      {window_.SRVButton3, "Сущность годов"},
      {window_.SRVButton4, "ЦИФРЫ  ЖИЗНИ."},
      {window_.SRVButton5, "Жреческий квадрат"},
      {window_.SRVButton6, "Графики жизненной активности"},
      {window_.SRVButton8, "Коляды дар на текущее лето"},
      {window_.SRVButton9, "Совместимость пар"},
  };
  for (auto [button, caption] : buttons) {
    EXPECT_EQ(button->text(), QString::fromUtf8(caption));
    EXPECT_TRUE(button->isEnabled());
  }
}

// Each button writes its own document into the report and shows the editor.
TEST_F(SpravkiWindow, EveryButtonShowsItsDocument) {
  struct Case {
    QPushButton* button;
    size_t paragraphs;
    size_t tables;
    const char* first;  // the first paragraph, or "" to skip
  };
  const Case cases[] = {
      {window_.SRVButton1, 0, 1, ""},
      {window_.SRVButton2, 0, 1, ""},
      {window_.SRVButton3, 288, 0, "1 Земной Путь"},
      {window_.SRVButton4, 42, 0, "ЦИФРЫ  ЖИЗНИ."},
      {window_.SRVButton5, 37, 0, "ЖРЕЧЕСКИЙ (МАГИЧЕСКИЙ) КВАДРАТ:"},
      {window_.SRVButton6, 84, 0, "ОПРЕДЕЛЕНИЕ  ГРАФИКОВ  ЖИЗНЕННОЙ  И  ЭНЕРГЕТИЧЕСКОЙ  АКТИВНОСТИ."},
      {window_.SRVButton8, 19, 1, "Коляды Даръ"},
      {window_.SRVButton9, 84, 0, "СОВМЕСТИМОСТЬ ПАР."},
  };
  const TSlavDateTime before = CurrentMoment;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button->text().toStdString());
    editor_.ClearReport();
    editor_.Report().AddNL(QStringLiteral("прежний текст"), 0, 0);
    EXPECT_TRUE(RunShown([&] { c.button->click(); }));
    EXPECT_FALSE(editor_.isVisible());
    const std::vector<RichParagraph> p = editor_.Report().Paragraphs();
    EXPECT_EQ(p.size(), c.paragraphs);
    EXPECT_EQ(editor_.Report().Tables().size(), c.tables);
    if (*c.first) {
      ASSERT_FALSE(p.empty());
      EXPECT_EQ(p.front().text, QString::fromUtf8(c.first));
    }
    EXPECT_FALSE(editor_.ReportEditor()->IsModified());
    EXPECT_EQ(CurrentMoment, before);
  }
  EXPECT_TRUE(errors_.isEmpty()) << errors_.join(u'\n').toStdString();
}

TEST_F(SpravkiWindow, KrugoletVariantsInTheEditor) {
  RunShown([&] { RunKrugoletReport(editor_, false); });
  RichTable table = editor_.Report().Tables().at(0);
  EXPECT_EQ(table.CellText(1, 1), QStringLiteral("1\n1580-81"));
  RunShown([&] { RunKrugoletReport(editor_, true); });
  table = editor_.Report().Tables().at(0);
  EXPECT_EQ(table.CellText(1, 1), QStringLiteral("1\n7089\n1580-81"));
}

// The calendar is of the summer of CurrentMoment; running it twice gives the same document and
// leaves the moment, the evening shift included, as it was.
TEST_F(SpravkiWindow, CalendarTwiceIsTheSameAndTheMomentStays) {
  CurrentMoment = ComputeMoment(2012, 9, 22, 19, 0, 0, false, u"");
  const TSlavDateTime before = CurrentMoment;
  RunShown([&] { RunKolyadaDarReport(editor_); });
  const QStringList first = Snapshot(editor_.Report());
  RunShown([&] { RunKolyadaDarReport(editor_); });
  EXPECT_EQ(Snapshot(editor_.Report()), first);
  EXPECT_EQ(CurrentMoment, before);
  EXPECT_TRUE(first.contains(QStringLiteral("Лето 7521 от Сотворения Мира в Звёздном Храме|1|0|0")));
  const RichTable table = editor_.Report().Tables().at(0);
  EXPECT_EQ(table.Rows(), 374);
  EXPECT_EQ(table.CellText(1, 6), QLocale().toString(QDate(2012, 9, 23), QLocale::ShortFormat));
}

TEST_F(SpravkiWindow, EssencesPutKrugoletBack) {
  CurrentMoment = ComputeMoment(1985, 5, 7, 14, 30, 15, true, u"");
  const TSlavDateTime before = CurrentMoment;
  RunShown([&] { window_.SRVButton3->click(); });
  EXPECT_EQ(CurrentMoment, before);
  EXPECT_EQ(editor_.Report().Paragraphs().back().text, SummerEssenceText(144));
}

TEST_F(SpravkiWindow, WithoutAnEditorTheUserIsTold) {
  TSpravki_frm orphan{[] { return static_cast<TRedact*>(nullptr); }};
  orphan.SRVButton9->click();
  ASSERT_EQ(errors_.size(), 1);
  EXPECT_TRUE(errors_[0].contains(QStringLiteral("редактор"))) << errors_[0].toStdString();
}

}  // namespace
