// TForm22, the priest's square window: two 3 x 3 squares of the digits of the moment it is given,
// one from the Gregorian and one from the Slavic date and time, each followed by its key of triads
// and its nine channels; and the writer of that document.
#pragma once

#include "PictureCommands.h"
#include "ToolWindow.h"

#include "work.h"

class QPushButton;
class QShowEvent;
class RichDocument;
class RichView;
class StyleSheet;

// Created once at start-up; the main window opens it for its moment with ShowModal(). Every show
// rebuilds the whole document from that moment.
class TForm22 : public MomentDialog {
  Q_OBJECT
 public:
  explicit TForm22(QWidget* parent = nullptr);

  // The picture as the window shows it, for saving, printing and copying.
  ToolPicture Picture() const;

  // Rebuilds the view from the moment.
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
