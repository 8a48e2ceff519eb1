// Renders the small widgets to PNG files so their look can be checked by eye:
//   widgets_demo <folder>
// Writes ribbon-*.png (both tabs, a hovered button, the open drop-down), view.png (a result
// panel) and table.png (a report table).
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QEnterEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include "PlatformIcons.h"
#include "RibbonBar.h"
#include "RichView.h"

namespace {

// The action is parented to `owner` and is deleted with it; an empty icon name is passed for the
// drop-down items, which have no icon of their own.
QAction* Act(QObject* owner, const char* icon, const char* text, bool enabled = true) {
  auto* action = new QAction(AppIcon(icon), QString::fromUtf8(text), owner);
  action->setEnabled(enabled);
  return action;
}

// Sends an enter event and then a button-less move at the same widget-local point, with the global
// position taken from mapToGlobal, so the widget shows its hover look with no real pointer on the
// offscreen platform.
void Hover(QWidget* widget, QPoint at) {
  QEnterEvent enter(at, at, widget->mapToGlobal(at));
  QApplication::sendEvent(widget, &enter);
  QMouseEvent move(QEvent::MouseMove, at, widget->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                   Qt::NoModifier);
  QApplication::sendEvent(widget, &move);
}

// grab renders the widget into a pixmap, which is saved under `name` inside `dir`; a failed save
// is not reported.
void Save(QWidget* widget, const QDir& dir, const char* name) {
  widget->grab().save(dir.filePath(name));
}

}  // namespace

// The platform is forced to offscreen only when the caller has not chosen one, and it is set
// before QApplication is built, which is when Qt picks it. The first argument is the output
// folder, the current folder by default.
int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const QDir dir(argc > 1 ? argv[1] : ".");

  QWidget window;
  // The selector matches only the widget named "window", so the child widgets keep their own
  // backgrounds.
  window.setStyleSheet("QWidget#window { background: rgb(166, 202, 240); }");
  window.setObjectName("window");
  auto* layout = new QVBoxLayout(&window);
  // Zero margins put the bar against the window's edges, and the stretch below keeps it at the
  // top.
  layout->setContentsMargins(0, 0, 0, 0);
  auto* bar = new RibbonBar;
  layout->addWidget(bar);
  layout->addStretch(1);
  window.resize(576, 200);

  bar->setCaption(QString::fromUtf8("Ровалеш. Программа основных расчётов."));
  bar->setApplicationIcon(AppIcon("rovalesh"));
  auto* appMenu = new QMenu(&window);
  appMenu->addAction(QString::fromUtf8("Выход"), &window, &QWidget::close);
  bar->setApplicationMenu(appMenu);

  RibbonTab* calc = bar->addTab(QString::fromUtf8("Вычисления"));
  RibbonGroup* dates = calc->addGroup(QString::fromUtf8("Даты"));
  QList<QAction*> items;
  // The three strings are only item texts for the split button's drop-down; the second is made its
  // default item.
  const char* saved[] = {"01.01.2000\\12:00:00|ИВАН", "07.05.1985/14:30:15|АННА", "Новая"};
  for (const char* text : saved) items << Act(&window, "", text);
  auto* choose = dates->addSplitButton(Act(&window, "choose-date", "Выбрать"), items);
  choose->setDefaultItem(items[1]);
  dates->addLargeButton(Act(&window, "edit-delete", "Удалить"));
  dates->addLargeButton(Act(&window, "document-edit", "Изменить"));
  RibbonGroup* calcGroup = calc->addGroup(QString::fromUtf8("Расчёты"));
  // "&" marks the mnemonic letter. The second button is created disabled so that the picture shows
  // the disabled look.
  auto* bio = calcGroup->addLargeButton(Act(&window, "biorhythms", "&Биоритмы"));
  calcGroup->addLargeButton(Act(&window, "life-chart", "&График ЖА", false));
  calcGroup->addLargeButton(Act(&window, "priest-square", "&Жреческий квадрат"));
  calcGroup->addLargeButton(Act(&window, "document-print", "Печать"));

  RibbonTab* refs = bar->addTab(QString::fromUtf8("Справочная информация"));
  RibbonGroup* basic = refs->addGroup(QString::fromUtf8("Основная справка"));
  basic->addLargeButton(Act(&window, "krugolet-table", "Печать круголета"));
  basic->addLargeButton(Act(&window, "krugolet-table", "Печать круголета с сл. датами"));
  basic->addLargeButton(Act(&window, "calendar", "Коляды дар на текущее лето"));
  basic->addLargeButton(Act(&window, "essences", "Сущность годов"));
  basic->addSmallButton(Act(&window, "square-reference", "Жреческий квадрат"));
  basic->addSmallButton(Act(&window, "life-charts-reference", "Графики жизненной активности"));
  basic->addSmallButton(Act(&window, "numbers-of-life", "ЦИФРЫ  ЖИЗНИ."));
  basic->addSmallButton(Act(&window, "compatibility", "Совместимость пар"));

  // Events are processed after show so the layout is finished before the first grab.
  window.show();
  QApplication::processEvents();
  Save(&window, dir, "ribbon-tab0.png");
  // Each hover is followed by its own grab: first inside the Биоритмы button, then over the
  // drop-down part of the split button.
  Hover(bio, QPoint(20, 20));
  Save(&window, dir, "ribbon-hover.png");
  Hover(choose, choose->dropDownRect().center());
  Save(&window, dir, "ribbon-hover-split.png");
  // The drop-down is its own popup window, so it is grabbed on its own and closed before the tab
  // is switched.
  choose->showDropDown();
  QApplication::processEvents();
  Save(choose->dropDown(), dir, "ribbon-dropdown.png");
  choose->dropDown()->close();
  bar->setCurrentTab(1);
  QApplication::processEvents();
  Save(&window, dir, "ribbon-tab1.png");

  // A result panel written the way the main window writes it.
  RichView view;
  view.resize(576, 256);
  view.setFrameShape(QFrame::NoFrame);
  // Text styles 1, 2 and 4 and paragraph style 0 get a size, colour or weight here; the lines
  // below only pass 1, 3 and 4 as text numbers.
  StyleSheet& s = view.Styles();
  s.Text(1).pointSize = 12;
  s.Text(1).color = QColor(0, 68, 147);
  s.Text(2).color = QColor(0, 0, 128);
  s.Text(4).pointSize = 12;
  s.Text(4).bold = true;
  s.Text(4).color = QColor(80, 0, 143);
  s.Para(0).spaceBefore = s.Para(0).spaceAfter = 3;
  // The third column is a number passed to Add for the value, each 4 or 1; each line ends with an
  // empty AddNL.
  const char* lines[][3] = {{"Славянская дата: ", "20 Бейлетъ(3) 7508", "4"},
                            {"Славянское время: ", "11 49 1", "1"},
                            {"Лето в круге: ", "4", "1"},
                            {"Лето в круголете: ", "132", "4"},
                            {"Название лета: ", "Мир (Явь)", "1"},
                            {"Покровитель дня: ", "Индра", "4"}};
  for (const auto& line : lines) {
    view.Add(QString::fromUtf8(line[0]), 1);
    view.Add(QString::fromUtf8(line[1]), QString(line[2]).toInt());
    view.AddNL("", 3, 0);
  }
  view.Format();
  view.show();
  QApplication::processEvents();
  Save(&view, dir, "view.png");

  // A report table, a square as the priest's square window draws it.
  RichView report;
  report.resize(380, 300);
  report.AddNL(QString::fromUtf8("Жреческий квадрат для физического развития"), 2, 0);
  RichTable table = report.AddTable(3, 3);
  // Every row, column and diagonal of this square adds up to 15. Only the odd numbers (9, 3, 5, 7,
  // 1) are written, so the centre cross is filled and the four corner cells with even numbers stay
  // empty.
  const int layout3x3[3][3] = {{4, 9, 2}, {3, 5, 7}, {8, 1, 6}};
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c)
      if (layout3x3[r][c] % 2) table.Cell(r, c).AddNL(QString::number(layout3x3[r][c]), 1, 1);
  report.AddNL("", 0, 0);
  report.AddNL(QString::fromUtf8("Триады."), 0, 0);
  report.AddNL(QString::fromUtf8("492 - Сила воли."), 0, 0);
  // In the second table every cell is cleared before its one Add: row 0 gets the numbers 1 to 4
  // and row 1 the same text in every cell.
  RichTable wide = report.AddTable(2, 4);
  for (int c = 0; c < 4; ++c) {
    wide.Cell(0, c).Clear();
    wide.Cell(0, c).Add(QString::number(c + 1), 0);
    wide.Cell(1, c).Clear();
    wide.Cell(1, c).Add(QString::fromUtf8("1580-81"), 0);
  }
  report.Format();
  report.show();
  QApplication::processEvents();
  Save(&report, dir, "table.png");
  // The images are written by now, so main returns without running the event loop.
  return 0;
}
