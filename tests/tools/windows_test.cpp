// The three tool windows driven offscreen: what each show builds from the moment the window is
// given, the controls that redraw, the close buttons and errors at the GUI boundary.
#include <gtest/gtest.h>

#include <QAbstractTextDocumentLayout>
#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextTable>
#include <algorithm>
#include <set>
#include <vector>

#include "Biorhythms.h"
#include "Clock.h"
#include "Guard.h"
#include "LifeActivityChart.h"
#include "NumerologyMath.h"
#include "PriestSquare.h"
#include "QtPrinters.h"
#include "RichDocument.h"
#include "RichTable.h"
#include "RichView.h"
#include "ToolPictures.h"
#include "ToolWindow.h"
#include "work.h"

namespace {

// Shared moments: kBirth1985 is the one whose digits are worked out by hand in the square test,
// and kBirth2000 is the second moment used to show that a new moment changes what a show builds.
const TSlavDateTime kBirth1985 = ComputeMoment(1985, 3, 15, 14, 30, 0, false, u"");
const TSlavDateTime kBirth2000 = ComputeMoment(2000, 1, 1, 12, 0, 0, false, u"");

// Collects what the error guard would show in a message box.
class ToolWindowsTest : public ::testing::Test {
 protected:
  // Replaces the global reporter, so that anything Guard would put in a message box is appended to
  // errors_ instead. The old reporter is kept so TearDown can put it back.
  void SetUp() override {
    previous_ =
        SetErrorReporter([this](QWidget*, const QString&, const QString& message) { errors_.push_back(message); });
  }
  // Restores the reporter and drops any clock a test installed with SetNowSource, so a fixed today
  // does not reach later tests.
  void TearDown() override {
    SetErrorReporter(previous_);
    SetNowSource(nullptr);
  }
  // One entry per reported error, in order. Tests check that it is empty or check its size and
  // text.
  std::vector<QString> errors_;

 private:
  ErrorReporter previous_;
};

// A document as plain data: every paragraph (text, text style, paragraph style) and every cell.
struct DocumentDump {
  // Paragraphs are stored as (text, text style, paragraph style). Each table is one flat vector of
  // cell texts, row after row.
  std::vector<std::tuple<QString, int, int>> paragraphs;
  std::vector<std::vector<QString>> tables;
  // The defaulted comparison checks every paragraph and every cell in order, so two dumps are
  // equal only if the documents match entry for entry.
  bool operator==(const DocumentDump&) const = default;
};

// Cells are visited row-major, so cell (r, c) lands at index r * Columns() + c of its table's
// vector.
DocumentDump Dump(RichDocument& doc) {
  DocumentDump dump;
  for (const RichParagraph& p : doc.Paragraphs()) dump.paragraphs.emplace_back(p.text, p.textStyle, p.paraStyle);
  for (const RichTable& table : doc.Tables()) {
    std::vector<QString> cells;
    for (int r = 0; r < table.Rows(); ++r)
      for (int c = 0; c < table.Columns(); ++c) cells.push_back(table.CellText(r, c));
    dump.tables.push_back(cells);
  }
  return dump;
}

// Only the paragraph texts, in document order, for comparing with a literal list.
QStringList Texts(RichDocument& doc) {
  QStringList texts;
  for (const RichParagraph& p : doc.Paragraphs()) texts << p.text;
  return texts;
}

// The digits of `text` in ascending order ("492" -> "249").
QString SortedDigits(QString text) {
  // Sorts by UTF-16 code unit. For the digits 0 to 9 that is numeric order, so any two orderings
  // of the same three digits compare equal.
  std::sort(text.begin(), text.end());
  return text;
}

// A key of triads: eight lines, each naming one line of the 3 x 3 square (a row, a column or a
// diagonal, every one of them once, the digits in any order) and its meaning, then a closing line
// for a square with no triad.
void ExpectKeyOfTriads(const QStringList& key) {
  // An ASSERT inside a void helper only leaves the helper. The calling test goes on, but the
  // failure is still recorded.
  ASSERT_EQ(key.size(), 9);
  std::set<QString> squareLines;
  // Walks three cells from (r0, c0) in steps of (dr, dc). For example (0, 2, 1, -1) visits (0,2),
  // (1,1), (2,0): the anti-diagonal.
  const auto line = [](int r0, int c0, int dr, int dc) {
    QString digits;
    for (int i = 0; i < 3; ++i) digits += QString::number(SquareLayout[r0 + i * dr][c0 + i * dc]);
    return SortedDigits(digits);
  };
  // Rows use the step (0, 1) and columns the step (1, 0). The two diagonals are added after the
  // loop, for eight lines in all.
  for (int i = 0; i < 3; ++i) {
    squareLines.insert(line(i, 0, 0, 1));
    squareLines.insert(line(0, i, 1, 0));
  }
  squareLines.insert(line(0, 0, 1, 1));
  squareLines.insert(line(0, 2, 1, -1));
  // The set would merge two lines with the same digits, so a size of 8 confirms that the eight
  // lines of SquareLayout are distinct as digit sets.
  ASSERT_EQ(squareLines.size(), 8u);

  std::set<QString> named;
  for (int i = 0; i < 8; ++i) {
    SCOPED_TRACE(key[i].toStdString());
    // The first three characters of a key line are its triad, in whatever order the key writes
    // them.
    const QString digits = key[i].left(3);
    EXPECT_TRUE(squareLines.count(SortedDigits(digits))) << "not a line of the square";
    named.insert(SortedDigits(digits));
    // The meaning follows the digits after a separator.
    EXPECT_TRUE(key[i].mid(3).startsWith(QStringLiteral(" - ")) || key[i].mid(3).startsWith(QStringLiteral(": ")));
    // Three digits plus a three-character separator is six characters, so more than 8 demands at
    // least three characters of meaning.
    EXPECT_GT(key[i].size(), 8);
  }
  // Eight entries that all name square lines and together cover all eight lines means no line is
  // named twice.
  EXPECT_EQ(named, squareLines);
  // The ninth, closing line must be non-empty and contain no digit at all.
  EXPECT_FALSE(key[8].contains(QRegularExpression(QStringLiteral("[0-9]")))) << key[8].toStdString();
  EXPECT_FALSE(key[8].isEmpty());
}

// ---- priest's square ------------------------------------------------------------------------

TEST_F(ToolWindowsTest, SquareWritesBothSquaresKeysAndChannels) {
  TForm22 form;
  form.SetMoment(kBirth1985);
  form.show();
  RichDocument& doc = form.RichView1->Doc();

  // Physical: 1985, 3, 15, sum 32, root 5, 14, 30, root 8 = 198531532514308
  //   -> 1:3 2:1 3:3 4:1 5:3 6:0 7:0 8:2 9:1.
  // Soul: 7493, 5, 13, sum 32, root 5, hour 13, part 1, root 5 = 74935133251315
  //   -> 1:3 2:1 3:4 4:1 5:3 6:0 7:1 8:0 9:1.
  ASSERT_EQ(kBirth1985.SlavYear, 7493);
  // These asserts pin the calendar fields that the soul digit string is built from, so a calendar
  // change fails here rather than in the long text comparison below.
  ASSERT_EQ(kBirth1985.SlavMes, 5);
  ASSERT_EQ(kBirth1985.SlavDen, 13);
  ASSERT_EQ(kBirth1985.SlavChas, 13);
  ASSERT_EQ(kBirth1985.Chast, 1);
  // The keys of triads are the same for every moment; what they name is checked on its own.
  QStringList texts = Texts(doc);
  // 48 paragraphs are the 30 in the expected list plus two keys of 9 lines each.
  ASSERT_EQ(texts.size(), 48);
  {
    SCOPED_TRACE("physical key");
    // The physical key takes paragraphs 3 to 11, right after the first "Триады." line.
    ExpectKeyOfTriads(texts.mid(3, 9));
  }
  {
    SCOPED_TRACE("soul key");
    // The soul key takes paragraphs 28 to 36: the expected list's soul "Триады." is its entry 18,
    // which sits at 27 once the 9 physical key lines come before it.
    ExpectKeyOfTriads(texts.mid(28, 9));
  }
  // The later range is removed first. Removing 3..11 first would shift the soul key to index 19
  // and make the second remove cut the wrong lines.
  texts.remove(28, 9);
  texts.remove(3, 9);
  // Physical channel lines read "digit: count - meaning" and soul lines read "(digit)count -
  // meaning"; the counts are the tallies worked out above.
  const QStringList expected{
      "Жреческий квадрат для физического развития",
      "",
      "Триады.",
      "",
      "Каналы для физического развития",
      "1: 3 - энергий жизни.",
      "2: 1 - энергий других жизн. сущностей.",
      "3: 3 - Вселенская энергия жизни.",
      "4: 1 - Творческая энергия.",
      "5: 3 - энергия любви.",
      "6: 0 - интуиция.",
      "7: 0 - энергия чувств.",
      "8: 2 - энергия судьбы (карма).",
      "9: 1 - энергия разума (интеллекта).",
      "",
      "",
      "Жреческий квадрат для душевно-духовного развития",
      "",
      "Триады.",
      "",
      "Каналы для душевно-духовного развития",
      "(1)3 - энергий жизни.",
      "(2)1 - энергий других жизн. сущностей.",
      "(3)4 - Вселенская энергия жизни.",
      "(4)1 - Творческая энергия.",
      "(5)3 - энергия любви.",
      "(6)0 - интуиция.",
      "(7)1 - энергия чувств.",
      "(8)0 - энергия судьбы (карма).",
      "(9)1 - энергия разума (интеллекта).",
  };
  EXPECT_EQ(texts, expected);

  // Headings in text style 2, everything else plain; all left-aligned.
  for (const RichParagraph& p : doc.Paragraphs()) {
    // Headings are found by their text prefix. Both square headings and both channel headings must
    // carry text style 2.
    const bool heading =
        p.text.startsWith(QStringLiteral("Жреческий квадрат")) || p.text.startsWith(QStringLiteral("Каналы"));
    EXPECT_EQ(p.textStyle, heading ? 2 : 0) << p.text.toStdString();
    EXPECT_EQ(p.paraStyle, 0) << p.text.toStdString();
  }

  // Each table follows its heading.
  const std::vector<RichParagraph> paragraphs = doc.Paragraphs();
  // tablesBefore counts the tables placed before a paragraph. The first table sits between the
  // physical heading (0) and paragraph 1, the second between the soul heading (25) and paragraph
  // 26.
  EXPECT_EQ(paragraphs[0].tablesBefore, 0);
  EXPECT_EQ(paragraphs[1].tablesBefore, 1);
  EXPECT_EQ(paragraphs[25].tablesBefore, 1);
  EXPECT_EQ(paragraphs[26].tablesBefore, 2);
}

TEST_F(ToolWindowsTest, SquareCellsHoldEachPresentDigitOnceOnTheSecondLine) {
  TForm22 form;
  form.SetMoment(kBirth1985);
  form.show();
  const std::vector<RichTable> tables = form.RichView1->Doc().Tables();
  ASSERT_EQ(tables.size(), 2u);
  // The digit counts worked out in SquareWritesBothSquaresKeysAndChannels (index 0 unused).
  const DigitCounts counts[] = {{0, 3, 1, 3, 1, 3, 0, 0, 2, 1}, {0, 3, 1, 4, 1, 3, 0, 1, 0, 1}};
  for (int t = 0; t < 2; ++t) {
    ASSERT_EQ(tables[t].Rows(), 3);
    ASSERT_EQ(tables[t].Columns(), 3);
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 3; ++c) {
        const int digit = SquareLayout[r][c];
        // A present digit gives its cell "\n" plus the digit once, however often it occurs; an
        // absent digit leaves the cell empty.
        const QString expected = counts[t][std::size_t(digit)] > 0 ? "\n" + QString::number(digit) : "";
        EXPECT_EQ(tables[t].CellText(r, c), expected) << "table " << t << " digit " << digit;
      }
  }
  // The physical square of 15.03.1985 14:30 holds 1 three times: one "1" in its cell.
  EXPECT_EQ(tables[0].CellText(2, 1), "\n1");
  EXPECT_EQ(tables[0].CellText(2, 2), "");  // 6 never occurs

  // The digit is centred, in the heading style.
  RichDocument cell = tables[0].Cell(2, 1);
  // The cell's two paragraphs are an empty first line and the digit, which uses text style 1 and
  // paragraph style 1 ("Centered" in the style sheet test).
  const std::vector<RichParagraph> lines = cell.Paragraphs();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1].textStyle, 1);
  EXPECT_EQ(lines[1].paraStyle, 1);

  const TableLook look = tables[0].Look();
  EXPECT_EQ(look.color, QColor(Qt::white));
  EXPECT_EQ(look.borderStyle, BorderKind::Raised);
  EXPECT_EQ(look.cellBorderStyle, BorderKind::Lowered);
  EXPECT_EQ(look.borderColor, QColor(Qt::black));
  EXPECT_EQ(look.cellBorderLightColor, QColor(Qt::white));
  EXPECT_EQ(look.cellPadding, 3);
  EXPECT_EQ(look.cellSpacing, 0);
  EXPECT_EQ(look.borderSpacing, 0);
}

// 18.03.1985 13:54:09 has none of 2, 7 and 6, the digits of the third column: the column keeps
// the width of the others (from its contents it shrank to a sliver).
TEST_F(ToolWindowsTest, SquareColumnsKeepOneWidthWhenAColumnHasNoDigit) {
  TForm22 form;
  form.SetMoment(ComputeMoment(1985, 3, 18, 13, 54, 9, false, u""));
  form.show();
  const std::vector<RichTable> tables = form.RichView1->Doc().Tables();
  ASSERT_EQ(tables.size(), 2u);
  for (int c = 0; c < 3; ++c)
    ASSERT_EQ(tables[0].CellText(0, c) + tables[0].CellText(1, c) + tables[0].CellText(2, c) == "", c == 2);
  QTextTable* table = tables[0].Table();
  QAbstractTextDocumentLayout* layout = table->document()->documentLayout();
  std::vector<double> lefts;
  // The left edge of the first block in each cell of row 0 gives where each column starts.
  for (int c = 0; c < 3; ++c)
    lefts.push_back(layout->blockBoundingRect(table->cellAt(0, c).firstCursorPosition().block()).left());
  // Equal steps between the column starts, within a pixel, means columns 0 and 1 have the same
  // width.
  EXPECT_NEAR(lefts[1] - lefts[0], lefts[2] - lefts[1], 1.0);
  const double right = layout->frameBoundingRect(table).right();
  // The empty last column must stretch from its start to the table frame's right edge for more
  // than three quarters of a full column's width.
  EXPECT_GT(right - lefts[2], 0.75 * (lefts[1] - lefts[0]));
}

TEST_F(ToolWindowsTest, SquareIsRebuiltOnEveryShow) {
  TForm22 form;
  form.SetMoment(kBirth1985);
  form.show();
  // Showing twice must give the same document, so each show rebuilds it instead of appending a
  // second copy.
  const DocumentDump first = Dump(form.RichView1->Doc());
  form.hide();
  form.show();
  EXPECT_EQ(Dump(form.RichView1->Doc()), first);

  form.hide();
  form.SetMoment(kBirth2000);
  form.show();
  const DocumentDump other = Dump(form.RichView1->Doc());
  EXPECT_NE(other, first);
  // 1.1.2000 12:00 -> 20001141203: 1 three times, 2 twice, 3 and 4 once.
  EXPECT_EQ(std::get<0>(other.paragraphs[15]), "2: 2 - энергий других жизн. сущностей.");
  EXPECT_EQ(std::get<0>(other.paragraphs[18]), "5: 0 - энергия любви.");
  EXPECT_TRUE(errors_.empty());
}

TEST_F(ToolWindowsTest, SquareStyleSheetLooks) {
  TForm22 form;
  const StyleSheet& styles = form.RichView1->Styles();
  // At least six text styles, because indices 0 to 5 are read below.
  ASSERT_GE(styles.textStyles.size(), 6u);
  for (const TextStyle& s : styles.textStyles) EXPECT_EQ(s.fontFamily, "Arial");
  EXPECT_EQ(styles.Text(0).name, "Normal text");
  EXPECT_TRUE(styles.Text(1).bold);
  EXPECT_EQ(styles.Text(1).color, QColor(0, 0, 255));
  EXPECT_TRUE(styles.Text(2).bold);
  EXPECT_EQ(styles.Text(2).color, QColor(0, 0, 128));
  EXPECT_TRUE(styles.Text(3).italic);
  EXPECT_EQ(styles.Text(3).color, QColor(128, 0, 0));
  // Styles 4 and 5 are the two link styles and must look the same.
  for (int jump : {4, 5}) {
    EXPECT_TRUE(styles.Text(jump).hyperlink);
    EXPECT_TRUE(styles.Text(jump).underline);
    EXPECT_EQ(styles.Text(jump).color, QColor(0, 128, 0));
  }
  EXPECT_EQ(styles.Para(0).name, "Paragraph Style");
  EXPECT_EQ(styles.Para(1).name, "Centered");
  // alignment is a set of flags, so the test checks that the horizontal-centre bit is set.
  EXPECT_TRUE(styles.Para(1).alignment & Qt::AlignHCenter);
}

TEST_F(ToolWindowsTest, SquareOfABrokenMomentIsReportedNotThrown) {
  TSlavDateTime broken = kBirth1985;
  // A negative year must reach the reporter with the year in the message. Exactly one error proves
  // that show caught it instead of letting it escape.
  broken.Year = -5;
  TForm22 form;
  form.SetMoment(broken);
  form.show();
  ASSERT_EQ(errors_.size(), 1u);
  EXPECT_TRUE(errors_[0].contains("-5"));
}

// ---- life activity --------------------------------------------------------------------------

TEST_F(ToolWindowsTest, LifeActivityShowsTheChartAndTheFatefulYears) {
  TForm5 form;
  form.SetMoment(kBirth1985);
  form.show();
  // The expected picture is drawn on its own, at the same size and with the same drawing function,
  // so any difference comes from the window.
  QImage expected = NewPicture(LifeActivityPictureSize);
  DrawLifeActivity(expected, kBirth1985);
  EXPECT_EQ(form.Image1->Canvas(), expected);
  // Comparing the grabbed widget as well proves the canvas is what the screen shows, not just an
  // image the window keeps.
  EXPECT_EQ(form.Image1->grab().toImage().convertToFormat(QImage::Format_RGB32), expected);

  QStringList years;
  for (int i = 0; i < form.ListBox1->count(); ++i) years << form.ListBox1->item(i)->text();
  // 1985, the year of birth, heads the list of fateful years.
  EXPECT_EQ(years, QStringList({"1985", "1990", "1991", "1993", "1997", "2005", "2012", "2017", "2018", "2020", "2024",
                                "2032", "2039", "2044", "2045", "2047", "2051", "2059", "2066"}));

  form.hide();
  form.SetMoment(kBirth2000);
  form.show();
  EXPECT_EQ(form.ListBox1->item(0)->text(), "2000");
  // The list is refilled on each show: its first entry becomes 2000, and its length equals
  // FatefulYears(2000).
  EXPECT_EQ(form.ListBox1->count(), int(FatefulYears(2000).size()));
  DrawLifeActivity(expected, kBirth2000);
  EXPECT_EQ(form.Image1->Canvas(), expected);
}

TEST_F(ToolWindowsTest, LifeActivityLegendTakesTheCurveColours) {
  TForm5 form;
  const std::pair<QLabel*, ActivityCurve> legend[] = {{form.Label1, ActivityCurve::Life},
                                                      {form.Label2, ActivityCurve::Energy},
                                                      {form.Label3, ActivityCurve::Soul},
                                                      {form.Label4, ActivityCurve::Spirit}};
  const char* captions[] = {"Жизненная активность", "Энергетическая активность", "Душевная активность",
                            "Духовная активность"};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(legend[i].first->text(), QString::fromUtf8(captions[i]));
    // Each legend label's text colour must be the colour of the curve it names.
    EXPECT_EQ(legend[i].first->palette().color(QPalette::WindowText), ActivityCurveColor(legend[i].second));
  }
  EXPECT_EQ(form.Label5->text(), "Судьбоносные годы:");
}

// ---- biorhythms -----------------------------------------------------------------------------

TEST_F(ToolWindowsTest, BiorhythmsStartAtTodayAndRedrawOnShowDateAndCheckBox) {
  // The picker starts at the program's today, here the last minute of a leap day.
  SetNowSource([] { return QDateTime(QDate(2024, 2, 29), QTime(23, 59, 59)); });
  TForm2 form;
  form.SetMoment(kBirth1985);
  // The picker takes the date part of the injected now even before the first show; the time
  // 23:59:59 is dropped.
  EXPECT_EQ(form.Date(), QDate(2024, 2, 29));
  EXPECT_TRUE(form.CheckBox1->isChecked());

  // Redraws the expected chart for kBirth1985 on a fresh picture, for a given target date and
  // algorithm flag.
  auto expected = [](QDate target, bool exact) {
    QImage image = NewPicture(BiorhythmPictureSize);
    DrawBiorhythms(image, kBirth1985, target, exact);
    return image;
  };

  // A date set before show is the one the first show draws, with the box checked, so the exact
  // algorithm is used.
  form.SetDate(QDate(2024, 5, 20));
  form.show();
  EXPECT_EQ(form.Image1->Canvas(), expected(QDate(2024, 5, 20), true));

  // Changing the picker while the window is shown redraws at once, with no new show.
  form.DateTimePicker1->setDate(QDate(2024, 6, 1));
  EXPECT_EQ(form.Image1->Canvas(), expected(QDate(2024, 6, 1), true));

  // click() toggles the box, and the redraw then uses the other algorithm (false).
  form.CheckBox1->click();
  EXPECT_FALSE(form.CheckBox1->isChecked());
  EXPECT_EQ(form.Image1->Canvas(), expected(QDate(2024, 6, 1), false));

  // The box keeps its state across shows; a show draws the moment given since.
  form.hide();
  form.SetMoment(kBirth2000);
  form.show();
  // The unchecked state survives hide and show, and the redraw uses the new moment with the date
  // last picked.
  EXPECT_FALSE(form.CheckBox1->isChecked());
  QImage of2000 = NewPicture(BiorhythmPictureSize);
  DrawBiorhythms(of2000, kBirth2000, QDate(2024, 6, 1), false);
  EXPECT_EQ(form.Image1->Canvas(), of2000);

  // An invalid QDate is ignored and leaves the picker on 1 June.
  form.SetDate(QDate());  // ignored
  EXPECT_EQ(form.Date(), QDate(2024, 6, 1));
  EXPECT_TRUE(errors_.empty());
}

TEST_F(ToolWindowsTest, BiorhythmLabelsTakeTheCurveColoursWhenDrawn) {
  TForm2 form;
  form.SetMoment(kBirth1985);
  // The labels are checked after show, since they take the curve colours when the chart is drawn.
  form.show();
  const std::pair<QLabel*, Biorhythm> legend[] = {{form.Label2, Biorhythm::Physical},
                                                  {form.Label3, Biorhythm::Emotional},
                                                  {form.Label4, Biorhythm::Intellectual},
                                                  {form.Label5, Biorhythm::Psychokinetic},
                                                  {form.Label6, Biorhythm::Astramental}};
  const char* captions[] = {"Физический", "Эмоциональный", "Интеллектуальный", "Психокинетический",
                            "Астраментальный"};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(legend[i].first->text(), QString::fromUtf8(captions[i]));
    EXPECT_EQ(legend[i].first->palette().color(QPalette::WindowText), BiorhythmColor(legend[i].second));
  }
  EXPECT_EQ(form.Label1->text(), "На дату:");
  EXPECT_EQ(form.CheckBox1->text(), "Точный алгоритм");
}

// ---- all three ------------------------------------------------------------------------------

TEST_F(ToolWindowsTest, CaptionsSizesAndCloseButtons) {
  TForm22 square;
  TForm5 life;
  TForm2 rhythms;
  square.SetMoment(kBirth1985);
  life.SetMoment(kBirth1985);
  rhythms.SetMoment(kBirth1985);
  struct Expect {
    QDialog* form;
    QPushButton* close;
    const char* caption;
    // client is the expected size of the window, and closeAt the close button's geometry inside
    // it.
    QSize client;
    QRect closeAt;
  } cases[] = {
      {&square, square.SRVButton1, "Жреческий квадрат", {387, 352}, {302, 320, 75, 25}},
      {&life, life.SRVButton1, "График жизненной активности", {691, 350}, {528, 311, 121, 25}},
      {&rhythms, rhythms.SRVButton1, "Биоритмы", {660, 403}, {568, 366, 75, 25}},
  };
  for (const Expect& e : cases) {
    EXPECT_EQ(e.form->windowTitle(), QString::fromUtf8(e.caption));
    EXPECT_EQ(e.form->size(), e.client);
    // Equal minimum and maximum sizes mean the window cannot be resized.
    EXPECT_EQ(e.form->minimumSize(), e.form->maximumSize());
    EXPECT_EQ(e.close->text(), "Закрыть");
    EXPECT_EQ(e.close->geometry(), e.closeAt);
    EXPECT_TRUE(e.form->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(e.form->windowFlags() & Qt::WindowMaximizeButtonHint);
    e.form->show();
    ASSERT_TRUE(e.form->isVisible());
    // Each close button must hide its own window.
    e.close->click();
    EXPECT_FALSE(e.form->isVisible()) << e.caption;
  }
  // The inner widgets' geometries are checked once all three windows have been closed.
  EXPECT_EQ(square.RichView1->geometry(), QRect(8, 8, 369, 305));
  EXPECT_EQ(life.Image1->geometry(), QRect(8, 8, 512, 329));
  EXPECT_EQ(life.ListBox1->geometry(), QRect(528, 104, 121, 201));
  EXPECT_EQ(rhythms.Image1->geometry(), QRect(8, 8, 512, 384));
  EXPECT_EQ(rhythms.DateTimePicker1->pos(), QPoint(536, 48));
  EXPECT_EQ(rhythms.CheckBox1->pos(), QPoint(536, 248));
}

}  // namespace
