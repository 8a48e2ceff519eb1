// The life activity window (TForm5): four activity curves over the years of a life drawn from the
// birth date in CurrentMoment, and the list of the fateful years.
#pragma once

#include "PictureCommands.h"

#include <QDialog>

class CanvasImage;
class QLabel;
class QListWidget;
class QPushButton;
class QShowEvent;

// Created once at start-up; the main window opens it with ShowModal(). Every show repaints the
// picture and refills the list from CurrentMoment.
class TForm5 : public QDialog {
  Q_OBJECT
 public:
  explicit TForm5(QWidget* parent = nullptr);

  // Shows the window modally; returns when the user closes it.
  int ShowModal() { return exec(); }
  // The picture as the window shows it, for saving, printing and copying.
  ToolPicture Picture() const;

  // Repaints the chart and refills the fateful years from CurrentMoment.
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
