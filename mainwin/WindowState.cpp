// What the main window remembers between runs, kept in rovalesh.ini beside the saved dates.
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QSettings>
#include <QSignalBlocker>
#include <QStatusBar>

#include "MainWindow.h"
#include "RibbonBar.h"
#include "work.h"

namespace {
const QString kDate = QStringLiteral("moment/date");
const QString kTime = QStringLiteral("moment/time");
const QString kWinter = QStringLiteral("moment/winter");
const QString kName = QStringLiteral("moment/name");
const QString kTab = QStringLiteral("main/tab");
const QString kGeometry = QStringLiteral("main/geometry");
constexpr int kMaxNameLength = 200;
}  // namespace

QString TForm1::SettingsPath() const {
  return QFileInfo(datesFile_.Path()).absoluteDir().filePath(QStringLiteral("rovalesh.ini"));
}

void TForm1::SaveState() {
  QSettings settings(SettingsPath(), QSettings::IniFormat);
  settings.setValue(kDate, pickerDate_.toString(Qt::ISODate));
  settings.setValue(kTime, PickerTime().toString(QStringLiteral("HH:mm:ss")));
  settings.setValue(kWinter, CheckBox1->isChecked());
  settings.setValue(kName, Edit1->text());
  settings.setValue(kTab, Ribbon1->currentTab());
  settings.setValue(kGeometry, saveGeometry());
  settings.sync();
}

void TForm1::RestoreState() {
  const QSettings settings(SettingsPath(), QSettings::IniFormat);
  // Whatever the file holds is checked: a moment outside the range of dates or a value of the
  // wrong kind is left out, and the window keeps what start-up gave it.
  const QDate date = QDate::fromString(settings.value(kDate).toString(), Qt::ISODate);
  const QTime time = QTime::fromString(settings.value(kTime).toString(), QStringLiteral("HH:mm:ss"));
  if (date.isValid() && time.isValid() && InDateRange(date.year(), date.month(), date.day())) {
    const QVariant winter = settings.value(kWinter);
    if (winter.isValid()) CheckBox1->setChecked(winter.toBool());
    Edit1->setText(settings.value(kName).toString().left(kMaxNameLength));  // filtered as typed
    SetPickerDateTime(date, time);
    ShowPickerDateInLists();
    DateTimePicker1Change();
  }
  bool tabRead = false;
  const int tab = settings.value(kTab).toInt(&tabRead);
  if (tabRead && tab >= 0 && tab < Ribbon1->tabCount()) Ribbon1->setCurrentTab(tab);
  savedGeometry_ = settings.value(kGeometry).toByteArray().left(4096);
}
