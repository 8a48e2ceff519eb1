// TForm2, the biorhythms window: five sine curves of the person born at the moment it is given,
// centred on a target date the user picks.
#pragma once

#include "PictureCommands.h"
#include "ToolWindow.h"

#include <QDate>

#include "work.h"

class CanvasImage;
class QCheckBox;
class QDateEdit;
class QLabel;
class QPushButton;
class QShowEvent;

// Created once at start-up with today's date in the picker. The main window sets the date with
// SetDate() (or leaves it as it is) and opens the window for its moment with ShowModal(). Every
// show, date change and click of "Точный алгоритм" redraws the whole picture.
class TForm2 : public MomentDialog {
  Q_OBJECT
 public:
  explicit TForm2(QWidget* parent = nullptr);

  // Puts `date` into the date picker (an invalid date is ignored); a new date redraws the picture.
  void SetDate(QDate date);
  QDate Date() const;

  // The picture as the window shows it, for saving, printing and copying.
  ToolPicture Picture() const;

  // The program's today (ProgramNow) into the picker.
  void FormCreate();
  // Redraws the picture for the picker's date; runs on show and on a change of the date.
  void DateTimePicker1Change();
  // "Точный алгоритм" switched: redraws the picture.
  void CheckBox1Click();
  // "Закрыть".
  void SRVButton1Click();

  CanvasImage* Image1 = nullptr;
  QLabel* Label1 = nullptr;  // "На дату:"
  QDateEdit* DateTimePicker1 = nullptr;
  QLabel* Label2 = nullptr;  // the rhythms' legend: a label takes its curve's colour when drawn
  QLabel* Label3 = nullptr;
  QLabel* Label4 = nullptr;
  QLabel* Label5 = nullptr;
  QLabel* Label6 = nullptr;
  QCheckBox* CheckBox1 = nullptr;
  QPushButton* SRVButton1 = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
};
