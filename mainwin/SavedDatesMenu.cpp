// The saved dates behind the ribbon's group "Даты": the drop-down list, loading, adding and removing
// an entry, and writing the file.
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

namespace {
// A hand-edited file may hold very long lines; the drop-down shows the beginning of them.
QString ItemCaption(const QString& entry) {
  constexpr int kLongest = 60;
  return entry.size() > kLongest ? entry.left(kLongest) + QStringLiteral("…") : entry;
}
}  // namespace

QString TForm1::CurrentEntryString() const {
  return MakeEntryString(pickerDate_, DateTimePicker3->time(), CheckBox1->isChecked(), Edit1->text());
}

int TForm1::SelectedSavedDate() const {
  QAction* marked = DatesButton->defaultItem();
  for (int i = 0; i < kMaxSavedDates; ++i)
    if (DateItems[static_cast<std::size_t>(i)] == marked) return i;
  return -1;
}

void TForm1::FillResentList() {
  DatesButton->setDefaultItem(nullptr);
  for (QAction* item : DateItems) item->setVisible(false);
  while (savedDates_.size() > kMaxSavedDates) savedDates_.removeLast();
  for (int i = 0; i < savedDates_.size(); ++i) {
    QAction* item = DateItems[static_cast<std::size_t>(i)];
    item->setText(ItemCaption(savedDates_[i]));
    item->setToolTip(savedDates_[i].left(200));
    item->setVisible(true);
  }
  if (savedDates_.size() < kMaxSavedDates) {
    QAction* item = DateItems[static_cast<std::size_t>(savedDates_.size())];
    item->setText(QStringLiteral("Новая"));
    item->setToolTip(QStringLiteral("Запомнить введённый момент"));
    item->setVisible(true);
  }
}

void TForm1::LoadDateByNO(int n) {
  if (n < savedDates_.size()) {
    const QString entry = savedDates_[n];
    // The name field's filter leaves exactly the name of an entry written in our formats.
    Edit1->setText(entry);
    bool winter = false;
    EntryMoment moment;
    try {
      moment = ParseEntryString(entry, &winter);
    } catch (...) {
      CheckBox1->setChecked(winter);  // the box is set before the date is read
      throw;
    }
    CheckBox1->setChecked(moment.winter);
    if (!InDateRange(moment.date.year(), moment.date.month(), moment.date.day())) {
      ReportError(this, DateRangeRefusal(moment.date));  // only a hand-edited file holds such a date
      return;
    }
    SetPickerDateTime(moment.date, moment.time);
    DateTimePicker1Change();
    ShowPickerDateInLists();
    ComboBox2Change();
    DatesButton->setDefaultItem(DateItems[static_cast<std::size_t>(n)]);
    return;
  }
  savedDates_.append(CurrentEntryString());
  FillResentList();
  DatesButton->setDefaultItem(DateItems[static_cast<std::size_t>(savedDates_.size() - 1)]);
  SaveDatesNow();
}

void TForm1::Action11Execute() {
  const int i = SelectedSavedDate();
  if (i < 0) {
    ReportError(this, QStringLiteral("Сначала надо выбрать дату."));
    return;
  }
  savedDates_[i] = CurrentEntryString();
  FillResentList();
  SaveDatesNow();
}

void TForm1::Action12Execute() {
  const int i = SelectedSavedDate();
  if (i < 0) {
    ReportError(this, QStringLiteral("Сначала надо выбрать дату."));
    return;
  }
  savedDates_.removeAt(i);
  FillResentList();
  SaveDatesNow();
}

void TForm1::SaveDatesNow() {
  // Written after every change, so a crash or a kill loses nothing; at close only when a
  // previous write failed.
  QString error;
  datesDirty_ = !datesFile_.Write(savedDates_, &error);
  if (datesDirty_)
    ReportError(this, QStringLiteral("Не удалось записать сохранённые даты в «%1»: %2").arg(datesFile_.Path(), error));
}
