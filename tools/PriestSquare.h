// The priest's square window (TForm22): two 3 x 3 squares of the digits of the moment last
// computed by the main window, one from the Gregorian and one from the Slavic date and time,
// each followed by its key of triads and its nine channels.
#pragma once

#include "PictureCommands.h"

#include <QDialog>

#include "work.h"

class QPushButton;
class QShowEvent;
class RichDocument;
class RichView;
class StyleSheet;

// Created once at start-up; the main window opens it with ShowModal(). Every show rebuilds the
// whole document from CurrentMoment.
class TForm22 : public QDialog {
  Q_OBJECT
 public:
  explicit TForm22(QWidget* parent = nullptr);

  // Shows the window modally; returns when the user closes it.
  int ShowModal() { return exec(); }
  // The picture as the window shows it, for saving, printing and copying.
  ToolPicture Picture() const;

  // Rebuilds the view from CurrentMoment.
  void FormShow();
  // "Закрыть".
  void SRVButton1Click();

  RichView* RichView1 = nullptr;
  QPushButton* SRVButton1 = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
};

// The looks of the window's style sheet (RVStyle1): Arial; heading bold blue, subheading bold
// navy, keywords italic maroon, the two jump styles underlined green.
void SetKvadratStyles(StyleSheet& styles);

// Appends both squares of `moment` with their keys and channels to `doc`; the caller clears the
// document before and formats it after.
void WriteKvadrat(RichDocument& doc, const TSlavDateTime& moment);
