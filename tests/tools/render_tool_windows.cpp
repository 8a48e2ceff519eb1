// Renders the three tool windows for a few moments into PNG files, to look at them:
//   render_tool_windows <folder>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QPixmap>
#include <QScrollBar>
#include <cstdio>

#include "LifeActivityChart.h"
#include "PriestSquare.h"
#include "RichView.h"
#include "Biorhythms.h"
#include "work.h"

int main(int argc, char** argv) {
  // Without a display the widgets still need a platform.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  // The output folder is the first argument, else the current directory; every picture name is
  // joined to it with filePath.
  const QDir out(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("."));
  // Each case holds a tag (used in the file names and printed when the case is done), the moment
  // given to all three windows, and the date the biorhythm window is set to before it is shown.
  struct Case {
    const char* tag;
    TSlavDateTime moment;
    QDate target;
  } cases[] = {
      {"1985-03-15", ComputeMoment(1985, 3, 15, 14, 30, 0, false, u""), QDate(2024, 5, 20)},
      {"2000-01-01", ComputeMoment(2000, 1, 1, 12, 0, 0, false, u"ИВАН"), QDate(2000, 1, 1)},
      {"1947-11-29", ComputeMoment(1947, 11, 29, 0, 0, 0, true, u""), QDate(1946, 6, 1)},
  };
  // The three windows are built once and reused for every case; each case gives them its moment
  // before showing them.
  TForm22 square;
  TForm5 life;
  TForm2 rhythms;
  for (const Case& c : cases) {
    square.SetMoment(c.moment);
    life.SetMoment(c.moment);
    rhythms.SetMoment(c.moment);
    const QString tag = QString::fromLatin1(c.tag);
    square.show();
    square.grab().save(out.filePath("kvadrat-" + tag + ".png"));
    // The square is grabbed three times: at the top, at half of the vertical scroll range and at
    // its end. With no scroll range, maximum() is 0 and all three pictures match.
    QScrollBar* scroll = square.RichView1->verticalScrollBar();
    scroll->setValue(scroll->maximum() / 2);
    square.grab().save(out.filePath("kvadrat-middle-" + tag + ".png"));
    scroll->setValue(scroll->maximum());
    square.grab().save(out.filePath("kvadrat-end-" + tag + ".png"));
    square.hide();
    life.show();
    life.grab().save(out.filePath("krityear-" + tag + ".png"));
    life.hide();
    // The date is set before show, so the first biorhythm picture is drawn for this case's target
    // date.
    rhythms.SetDate(c.target);
    rhythms.show();
    rhythms.grab().save(out.filePath("biorhythms-" + tag + ".png"));
    // Unchecking the box redraws the chart the other way, giving the "whole" picture. It is
    // checked again afterwards because the box keeps its state across shows, so the next case
    // starts checked.
    rhythms.CheckBox1->setChecked(false);
    rhythms.grab().save(out.filePath("biorhythms-whole-" + tag + ".png"));
    rhythms.CheckBox1->setChecked(true);
    rhythms.hide();
    // The tag is printed after all five pictures of the case are saved, so each printed line marks
    // one finished case.
    std::printf("%s\n", c.tag);
  }
  return 0;
}
