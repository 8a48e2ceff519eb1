// The date report: header lines as the window shows the moment, the hour's name on the fourth
// line, every section in its order, and the report replaced on every run.
#include <QComboBox>
#include <QRegularExpression>
#include <QTextDocument>
#include <QTimer>

#include "DateReport.h"
#include "Redact.h"
#include "RichDocument.h"
#include "fixture.h"

namespace {

using DateReport = MainWindowTest;

std::vector<RichParagraph> Report(const TForm1& f) {
  static QTextDocument document;
  static const StyleSheet styles = StyleSheet::Standard();
  RichDocument doc(&document, &styles);
  doc.Clear();
  WriteDateReport(f, doc);
  doc.Format();
  return doc.Paragraphs();
}

TEST_F(DateReport, HeaderLinesAndSectionOrder) {
  TForm1& f = Open();
  ChooseDate(2021, 9, 25);  // day 5 of Рамхатъ, summer 7530
  f.SetPickerDateTime(QDate(2021, 9, 25), QTime(9, 5, 0));
  f.CheckBox1->setChecked(true);
  ASSERT_EQ(f.Moment().SlavDen, 5);
  ASSERT_EQ(f.Moment().SlavMes, 1);
  ASSERT_EQ(f.Moment().SlavYear, 7530);

  const auto p = Report(f);
  EXPECT_EQ(p[0].text, QStringLiteral("Дата события: 25 Сентябрь 2021 года "));
  EXPECT_EQ(p[1].text, QStringLiteral("Время события: 9:05:00"));
  EXPECT_EQ(p[2].text, QStringLiteral("Вычисленная славянская дата: 5 Рамхатъ(1) 7530"));
  const QString time = QStringLiteral("Вычисленное славянское время: %1 %2 %3")
                           .arg(f.Moment().SlavChas)
                           .arg(f.Moment().Chast)
                           .arg(f.Moment().Dolya);
  EXPECT_TRUE(p[3].text.startsWith(time + QStringLiteral("Час: "))) << p[3].text.toStdString();
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(p[static_cast<std::size_t>(i)].textStyle, 1) << i;
    EXPECT_EQ(p[static_cast<std::size_t>(i)].paraStyle, 0) << i;
  }
  EXPECT_TRUE(p[4].text.isEmpty());
  EXPECT_EQ(p[5].text, QStringLiteral("Четверть:"));

  // The titled sections follow in their fixed order.
  QStringList headings;
  for (const RichParagraph& para : p)
    if (para.textStyle == 2 && para.paraStyle == 1) headings.append(para.text);
  ASSERT_GE(headings.size(), 10);
  const QStringList tail = headings.mid(headings.size() - 5);
  EXPECT_TRUE(tail[0].startsWith(QStringLiteral("Бог-покровитель дня недели ")));
  EXPECT_TRUE(tail[1].startsWith(QStringLiteral("Эмоциональная основа. Цифра ")));
  EXPECT_TRUE(tail[2].startsWith(QStringLiteral("Духовная основа. Цифра ")));
  EXPECT_TRUE(tail[3].startsWith(QStringLiteral("Свойства чертога.")));
  EXPECT_TRUE(tail[4].endsWith(QStringLiteral(". Свойства зала.")));
}

TEST_F(DateReport, RunsInTheEditorAndReplacesTheReport) {
  TForm1& f = Open();
  ChooseDate(2000, 1, 1);
  TRedact editor(&f);
  const auto runOnce = [&] {
    QTimer::singleShot(0, &editor, [&editor] { editor.close(); });
    Action20Execute(f, editor);
    return editor.Report().Paragraphs();
  };
  const auto first = runOnce();
  const auto second = runOnce();
  ASSERT_EQ(first.size(), second.size());
  for (std::size_t i = 0; i < first.size(); ++i) EXPECT_EQ(first[i].text, second[i].text) << i;
  EXPECT_TRUE(first[0].text.startsWith(QStringLiteral("Дата события: 1 Январь 2000 года")));
}

// The hour's text gives its span twice, "10:30–12:00 по зимнему времени" and "11:30–13:00 по
// летнему"; the time in the report's header, read in the clock the user chose, must lie in the span
// of that clock. Every half hour of a day, with the winter box on and off, including the edges.
TEST_F(DateReport, HourTextSpanHoldsTheHeaderTimeInTheEnteredClock) {
  TForm1& f = Open();
  ChooseDate(2024, 2, 29);
  const QRegularExpression span(QStringLiteral("(\\d\\d):(\\d\\d)–(\\d\\d):(\\d\\d) по (зимнему|летнему)"));
  for (const bool winter : {true, false}) {
    f.CheckBox1->setChecked(winter);
    for (int minutes = 0; minutes < 24 * 60; minutes += 30) {
      const QTime entered(minutes / 60, minutes % 60);
      f.SetPickerDateTime(QDate(2024, 2, 29), entered);
      f.DateTimePicker1Change();
      const auto p = Report(f);
      SCOPED_TRACE(testing::Message() << (winter ? "winter " : "summer ") << p[1].text.toStdString());
      ASSERT_EQ(p[1].text, QStringLiteral("Время события: ") + entered.toString(QStringLiteral("H:mm:ss")));
      const auto caption = std::find_if(p.begin(), p.end(),
                                        [](const RichParagraph& para) { return para.text == QStringLiteral("Час:"); });
      ASSERT_TRUE(caption != p.end() && caption + 1 != p.end());
      const QString hourText = (caption + 1)->text;
      int found = 0;
      for (const QRegularExpressionMatch& m : span.globalMatch(hourText)) {
        if ((m.captured(5) == QStringLiteral("зимнему")) != winter) continue;
        ++found;
        const int from = m.captured(1).toInt() * 60 + m.captured(2).toInt();
        const int length = (m.captured(3).toInt() * 60 + m.captured(4).toInt() - from + 24 * 60) % (24 * 60);
        EXPECT_EQ(length, 90) << hourText.toStdString();
        EXPECT_LT((minutes - from + 24 * 60) % (24 * 60), 90) << hourText.toStdString();
      }
      EXPECT_EQ(found, 1) << hourText.toStdString();
    }
  }
}

}  // namespace
