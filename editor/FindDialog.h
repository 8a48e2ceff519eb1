// The editor's find and replace dialog: one modeless window in two shapes ("Найти" and
// "Заменить") that asks for the text, the case, whole words and the direction.
#pragma once

#include <QDialog>

#include "TextCommands.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

class TFindDialog : public QDialog {
  Q_OBJECT
 public:
  explicit TFindDialog(QWidget* parent);

  // Shows the dialog as a find dialog or with the replacement field.
  void OpenFind();
  void OpenReplace();
  bool IsReplace() const { return replace_; }

  SearchRequest Request() const;
  void SetSearchText(const QString& text);
  QString ReplaceText() const;
  void SetBackward(bool backward);

  QLineEdit* findEdit = nullptr;
  QLineEdit* replaceEdit = nullptr;
  QCheckBox* matchCase = nullptr;
  QCheckBox* wholeWord = nullptr;
  QRadioButton* up = nullptr;
  QRadioButton* down = nullptr;
  QPushButton* findNext = nullptr;
  QPushButton* replaceOne = nullptr;
  QPushButton* replaceAll = nullptr;

 signals:
  void findNextClicked();
  void replaceClicked();
  void replaceAllClicked();

 private:
  void Shape(bool replace);
  QWidget* replaceRow_ = nullptr;
  bool replace_ = false;
};
