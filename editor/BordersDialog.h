// "Рамка абзаца": which sides of the selected paragraphs get a line, the line's width and colour,
// the distance between the lines and the text, and the paragraphs' background.
#pragma once

#include <QDialog>

#include "ParagraphBorders.h"

class QCheckBox;
class QDoubleSpinBox;
class QToolButton;

class TBordersDialog : public QDialog {
  Q_OBJECT
 public:
  // `borders` and `background` (invalid: none): the caret paragraph's.
  TBordersDialog(QWidget* parent, const ParagraphBorders& borders, const QColor& background);

  ParagraphBorders Borders() const;
  QColor Background() const;  // invalid: no background
  void SetLineColor(const QColor& color);
  void SetBackground(const QColor& color);

  QCheckBox* Left = nullptr;
  QCheckBox* Top = nullptr;
  QCheckBox* Right = nullptr;
  QCheckBox* Bottom = nullptr;
  QDoubleSpinBox* Width = nullptr;    // points
  QToolButton* LineColor = nullptr;
  QDoubleSpinBox* Padding = nullptr;  // points
  QCheckBox* Fill = nullptr;          // the paragraphs have a background
  QToolButton* FillColor = nullptr;

 private:
  void UpdateControls();

  QColor lineColor_;
  QColor background_;
  class BordersSample* sample_ = nullptr;
};
