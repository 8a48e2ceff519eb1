// The main window's ribbon: its tabs, groups and buttons, the group "Даты" among them.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QTimeEdit>

#include "Guard.h"
#include "PlatformIcons.h"
#include "RibbonBar.h"
#include "RibbonButtons.h"
#include "MainWindow.h"

// Builds the tip from the caption with every ampersand removed, so "&Биоритмы" becomes "Биоритмы".
// When the action has a shortcut, it is added in parentheses in the platform's own spelling. An
// action with no shortcut gets the bare caption.
QString CommandToolTip(const QAction* action) {
  QString tip = action->text().remove(u'&');
  if (!action->shortcut().isEmpty())
    tip += QStringLiteral(" (%1)").arg(action->shortcut().toString(QKeySequence::NativeText));
  return tip;
}

void TForm1::BuildRibbon() {
  // Each command is parented to the window, which then owns and deletes it. The object name, not
  // the caption, identifies the action.
  auto action = [this](const QString& text, const QString& icon, const QString& objectName) {
    auto* a = new QAction(AppIcon(icon), text, this);
    a->setObjectName(objectName);
    return a;
  };
  // Commands whose windows are connected later by the main program start disabled.
  auto later = [](QAction* a) {
    // ConnectCommand enables the action again and attaches its handler. An action it never
    // receives stays greyed out.
    a->setEnabled(false);
    return a;
  };

  Action1 = later(action(QStringLiteral("&Биоритмы"), QStringLiteral("biorhythms"), QStringLiteral("Action1")));
  Action2 = later(action(QStringLiteral("&График ЖА"), QStringLiteral("life-chart"), QStringLiteral("Action2")));
  Action3 =
      later(action(QStringLiteral("&Жреческий квадрат"), QStringLiteral("priest-square"), QStringLiteral("Action3")));
  Action20 = later(action(QStringLiteral("Печать"), QStringLiteral("document-print"), QStringLiteral("Action20")));
  ActionTitlo = later(action(QStringLiteral("Титло"), QStringLiteral("titlo"), QStringLiteral("ActionTitlo")));
  Action10 = later(action(QStringLiteral("Выбрать"), QStringLiteral("choose-date"), QStringLiteral("Action10")));
  // "Изменить" and "Удалить" skip `later`: their handlers, Action11Execute and Action12Execute,
  // are connected further down in this method.
  Action11 = action(QStringLiteral("Изменить"), QStringLiteral("document-edit"), QStringLiteral("Action11"));
  Action12 = action(QStringLiteral("Удалить"), QStringLiteral("edit-delete"), QStringLiteral("Action12"));
  Action14 =
      later(action(QStringLiteral("Печать круголета"), QStringLiteral("krugolet-table"), QStringLiteral("Action14")));
  Action18 = later(
      action(QStringLiteral("Жреческий квадрат"), QStringLiteral("square-reference"), QStringLiteral("Action18")));
  Action16 = later(action(QStringLiteral("Сущность годов"), QStringLiteral("essences"), QStringLiteral("Action16")));
  Action13 = later(
      action(QStringLiteral("Коляды дар на текущее лето"), QStringLiteral("calendar"), QStringLiteral("Action13")));
  Action15 = later(action(QStringLiteral("Печать круголета с сл. датами"), QStringLiteral("krugolet-table"),
                          QStringLiteral("Action15")));
  Action19 = later(action(QStringLiteral("Графики жизненной активности"), QStringLiteral("life-charts-reference"),
                          QStringLiteral("Action19")));
  Action17 =
      later(action(QStringLiteral("ЦИФРЫ  ЖИЗНИ."), QStringLiteral("numbers-of-life"), QStringLiteral("Action17")));
  Action33 =
      later(action(QStringLiteral("Совместимость пар"), QStringLiteral("compatibility"), QStringLiteral("Action33")));

  // "Сейчас" and "Копировать результат" are live from the start, with handlers connected right
  // here through Guarded.
  ActionNow = action(QStringLiteral("Сейчас"), QStringLiteral("calendar"), QStringLiteral("ActionNow"));
  ActionNow->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_T));
  connect(ActionNow, &QAction::triggered, this, Guarded(this, [this] { ShowNow(); }));
  ActionCopy =
      action(QStringLiteral("Копировать результат"), QStringLiteral("edit-copy"), QStringLiteral("ActionCopy"));
  ActionCopy->setShortcut(QKeySequence::Copy);
  connect(ActionCopy, &QAction::triggered, this, Guarded(this, [this] { CopyResult(); }));
  ActionEditor = later(action(QStringLiteral("Текстовый редактор"), QStringLiteral("document-edit"),
                              QStringLiteral("ActionEditor")));
  ActionEditor->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
  ActionAbout = later(action(QStringLiteral("О программе"), QStringLiteral("square-reference"),
                             QStringLiteral("ActionAbout")));
  ActionAbout->setShortcut(QKeySequence::HelpContents);
  // Every shortcut has to be set before the tool-tip loop at the end of this method, which writes
  // it into the tip.
  Action20->setShortcut(QKeySequence::Print);
  ActionIcs = later(action(QStringLiteral("Экспорт в календарь (.ics)…"), QStringLiteral("calendar"),
                           QStringLiteral("ActionIcs")));

  // One drop-down item per saved-date slot, named Action21 upward. Each item captures its own
  // index, so item n loads saved date n. The items get no text here.
  for (int n = 0; n < kMaxSavedDates; ++n) {
    auto* item = new QAction(this);
    item->setObjectName(QStringLiteral("Action%1").arg(21 + n));
    connect(item, &QAction::triggered, this, Guarded(this, [this, n] { LoadDateByNO(n); }));
    DateItems.push_back(item);
  }
  connect(Action11, &QAction::triggered, this, Guarded(this, [this] { Action11Execute(); }));
  connect(Action12, &QAction::triggered, this, Guarded(this, [this] { Action12Execute(); }));

  RibbonTab* calc = Ribbon1->addTab(QStringLiteral("Вычисления"));
  RibbonGroup* dats = calc->addGroup(QStringLiteral("Даты"));
  dats->setObjectName(QStringLiteral("Dats"));
  // "Выбрать" is the split button's main part and the saved-date items are its drop-down. The
  // returned button is kept in DatesButton.
  DatesButton = dats->addSplitButton(Action10, {DateItems.begin(), DateItems.end()});
  dats->addLargeButton(Action12);
  dats->addLargeButton(Action11);
  dats->addLargeButton(ActionNow);
  RibbonGroup* calcGroup = calc->addGroup(QStringLiteral("Расчёты"));
  calcGroup->setObjectName(QStringLiteral("CalcGroup"));
  // The calculation commands become large buttons in the order listed.
  for (QAction* a : {Action1, Action2, Action3, Action20, ActionTitlo}) calcGroup->addLargeButton(a);

  RibbonTab* reference = Ribbon1->addTab(QStringLiteral("Справочная информация"));
  RibbonGroup* basics = reference->addGroup(QStringLiteral("Основная справка"));
  for (QAction* a : {Action14, Action18, Action16, Action13}) basics->addLargeButton(a);
  // These three are small buttons placed between the large ones. They follow "Коляды дар" and come
  // before "Совместимость пар".
  for (QAction* a : {Action15, Action19, Action17}) basics->addSmallButton(a);
  basics->addLargeButton(Action33);
  // Selects the tab at index 1 of the two added above, rather than the tab added first.
  Ribbon1->setCurrentTab(1);

  // The round application button: the commands of the program as a whole.
  auto* programMenu = new QMenu(this);
  // The application menu lists copy, editor and export, then About after a separator.
  programMenu->addActions({ActionCopy, ActionEditor, ActionIcs});
  programMenu->addSeparator();
  programMenu->addAction(ActionAbout);
  Ribbon1->setApplicationMenu(programMenu);
  Ribbon1->setApplicationIcon(AppIcon(QStringLiteral("rovalesh")));
  // Adding them to the ribbon puts them in Ribbon1->actions(). That list is what registerShortcuts
  // and the tool-tip loop below walk.
  for (QAction* a : {ActionCopy, ActionEditor, ActionIcs, ActionAbout}) Ribbon1->addAction(a);
  // Every command's shortcut and Alt+letter work whichever tab is shown; the shortcut is named
  // in the tool tip.
  Ribbon1->registerShortcuts();
  // This loop runs last so that every shortcut set above appears in its tip. ConnectCommand
  // rebuilds a command's tip when it enables it later.
  for (QAction* a : Ribbon1->actions()) a->setToolTip(CommandToolTip(a));
}
