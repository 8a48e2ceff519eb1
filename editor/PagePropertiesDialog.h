// TFPageProperty, the "Page Setup" dialog: margins, orientation and paper of a document. The
// dialog only holds the fields; the editor window fills and reads them.
#pragma once

#include <QDialog>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

class TFPageProperty : public QDialog {
  Q_OBJECT
 public:
  explicit TFPageProperty(QWidget* parent = nullptr);

  QGroupBox* GroupBox1 = nullptr;  // "Margins"
  QLineEdit* PageTop = nullptr;
  QLineEdit* PageLeft = nullptr;
  QLineEdit* PageBottom = nullptr;
  QLineEdit* PageRight = nullptr;
  QGroupBox* RadioGroup1 = nullptr;  // "Orientation"
  QRadioButton* Portrait = nullptr;   // item 0
  QRadioButton* Landscape = nullptr;  // item 1
  QGroupBox* GroupBox2 = nullptr;     // "Paper"
  QComboBox* ListPaper = nullptr;     // "A4", "A5"
  QPushButton* btn1 = nullptr;        // OK
  QPushButton* btn2 = nullptr;        // Cancel

  // The orientation item selected: 0 portrait, 1 landscape.
  int OrientationIndex() const;
  void SetOrientationIndex(int index);

 protected:
  void showEvent(QShowEvent* event) override;
};
