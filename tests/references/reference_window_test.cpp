// The window "Печать справочного материала" (TSpravki_frm) and the report commands, driven
// through the real editor: each command replaces the report document and shows the editor
// modally; the calendar is of the moment the window is given when the command runs.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPushButton>
#include <QTimer>

#include "Guard.h"
#include "InterpretationTables.h"
#include "read_back.h"
#include "Redact.h"
#include "ReferenceDocuments.h"
#include "ReferenceWindow.h"

namespace {

class ReferenceWindow : public testing::Test {
 protected:
  void SetUp() override {
    previousReporter_ =
        SetErrorReporter([this](QWidget*, const QString&, const QString& message) { errors_ << message; });
  }
  void TearDown() override { SetErrorReporter(previousReporter_); }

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
  TSlavDateTime moment_ = ComputeMoment(2000, 1, 1, 12, 0, 0, false, u"ИВАН");
  TSpravki_frm window_{[this] { return &editor_; }, [this] { return moment_; }};
  QStringList errors_;

 private:
  ErrorReporter previousReporter_;
};

TEST_F(ReferenceWindow, MadeHiddenWithItsCommands) {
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
TEST_F(ReferenceWindow, EveryButtonShowsItsDocument) {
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
  }
  EXPECT_TRUE(errors_.isEmpty()) << errors_.join(u'\n').toStdString();
}

TEST_F(ReferenceWindow, KrugoletVariantsInTheEditor) {
  RunShown([&] { RunKrugoletReport(editor_, false); });
  RichTable table = editor_.Report().Tables().at(0);
  EXPECT_EQ(table.CellText(1, 1), QStringLiteral("1\n1580-81"));
  RunShown([&] { RunKrugoletReport(editor_, true); });
  table = editor_.Report().Tables().at(0);
  EXPECT_EQ(table.CellText(1, 1), QStringLiteral("1\n7089\n1580-81"));
}

// The calendar is of the summer of the given moment, the evening shift included; the command and
// the window's button give the same document, and the button asks for the moment each time.
TEST_F(ReferenceWindow, CalendarIsOfTheMomentTheWindowIsGiven) {
  moment_ = ComputeMoment(2012, 9, 22, 19, 0, 0, false, u"");
  RunShown([&] { RunKolyadaDarReport(editor_, moment_); });
  const QStringList first = Snapshot(editor_.Report());
  RunShown([&] { window_.SRVButton8->click(); });
  EXPECT_EQ(Snapshot(editor_.Report()), first);
  EXPECT_TRUE(first.contains(QStringLiteral("Лето 7521 от Сотворения Мира в Звёздном Храме|1|0|0")));
  const RichTable table = editor_.Report().Tables().at(0);
  EXPECT_EQ(table.Rows(), 374);
  EXPECT_EQ(table.CellText(1, 6), QLocale().toString(QDate(2012, 9, 23), QLocale::ShortFormat));

  moment_ = ComputeMoment(2024, 3, 8, 12, 0, 0, true, u"");
  RunShown([&] { window_.SRVButton8->click(); });
  EXPECT_TRUE(
      Snapshot(editor_.Report()).contains(QStringLiteral("Лето 7532 от Сотворения Мира в Звёздном Храме|1|0|0")));
  EXPECT_TRUE(errors_.isEmpty()) << errors_.join(u'\n').toStdString();
}

TEST_F(ReferenceWindow, EssencesRunFromTheFirstSummerToTheLast) {
  RunShown([&] { window_.SRVButton3->click(); });
  const std::vector<RichParagraph> p = editor_.Report().Paragraphs();
  ASSERT_EQ(p.size(), 288u);
  EXPECT_EQ(p[1].text, SummerEssenceText(1));
  EXPECT_EQ(p.back().text, SummerEssenceText(144));
}

TEST_F(ReferenceWindow, WithoutAnEditorTheUserIsTold) {
  TSpravki_frm orphan{[] { return static_cast<TRedact*>(nullptr); }, [this] { return moment_; }};
  orphan.SRVButton9->click();
  ASSERT_EQ(errors_.size(), 1);
  EXPECT_TRUE(errors_[0].contains(QStringLiteral("редактор"))) << errors_[0].toStdString();
  // Without a moment there is no calendar to write, and the editor is left alone.
  TSpravki_frm momentless{[this] { return &editor_; }, nullptr};
  momentless.SRVButton8->click();
  ASSERT_EQ(errors_.size(), 2);
  EXPECT_TRUE(errors_[1].contains(QStringLiteral("Момент"))) << errors_[1].toStdString();
  EXPECT_FALSE(editor_.isVisible());
}

}  // namespace
