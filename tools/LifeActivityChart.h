// TForm5, the life activity window: four activity curves over the years of a life drawn from the
// birth date of the moment it is given, and the list of the fateful years.
#pragma once

#include "PictureCommands.h"
#include "ToolWindow.h"

#include "work.h"

class CanvasImage;
class QLabel;
class QListWidget;
class QPushButton;
class QShowEvent;

// Created once at start-up; the main window opens it for its moment with ShowModal(). Every show
// repaints the picture and refills the list from that moment.
class TForm5 : public MomentDialog {
  Q_OBJECT
 public:
  explicit TForm5(QWidget* parent = nullptr);

  // The picture as the window shows it, for saving, printing and copying.
  ToolPicture Picture() const;

  // Repaints the chart and refills the fateful years from the moment.
  void FormShow();
  // "Закрыть".
  void SRVButton1Click();

  CanvasImage* Image1 = nullptr;
  QLabel* Label1 = nullptr;  // legend of the four curves, each in its curve's colour
  QLabel* Label2 = nullptr;
  QLabel* Label3 = nullptr;
  QLabel* Label4 = nullptr;
  QLabel* Label5 = nullptr;  // caption of the list
  QListWidget* ListBox1 = nullptr;
  QPushButton* SRVButton1 = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
};
