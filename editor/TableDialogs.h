// The dialogs of the table commands: inserting a table, splitting cells, the table's properties,
// and the size grid under the insert-table tool button.
#pragma once

#include <QDialog>
#include <QWidget>

#include "EditorOperations.h"
#include "PagedEditor.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QToolButton;

// The look of a table the user inserts: thin black lines round every cell (or none), columns of
// equal width, the table as wide as the text (or as its contents).
TableLook InsertedTableLook(int columns, bool borders, bool fullWidth);

// "Вставить таблицу": rows, columns, width and borders.
class TInsertTableDialog : public QDialog {
  Q_OBJECT
 public:
  explicit TInsertTableDialog(QWidget* parent);
  QSpinBox* Rows() const { return rows_; }
  QSpinBox* Columns() const { return columns_; }
  QComboBox* Width() const { return width_; }  // 0: as wide as the text, 1: as the contents
  QCheckBox* Borders() const { return borders_; }
  TableLook Look() const;

 private:
  QSpinBox* rows_ = nullptr;
  QSpinBox* columns_ = nullptr;
  QComboBox* width_ = nullptr;
  QCheckBox* borders_ = nullptr;
};

// "Разбить ячейки": how many rows and columns the cell becomes.
class TSplitCellsDialog : public QDialog {
  Q_OBJECT
 public:
  explicit TSplitCellsDialog(QWidget* parent);
  QSpinBox* Rows() const { return rows_; }
  QSpinBox* Columns() const { return columns_; }

 private:
  QSpinBox* rows_ = nullptr;
  QSpinBox* columns_ = nullptr;
};

// The drop-down grid of the insert-table tool button: the pointer marks rows x columns from the
// top-left corner, a click inserts a table of that size.
class TTableSizeGrid : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kRows = 8;
  static constexpr int kColumns = 10;
  explicit TTableSizeGrid(QWidget* parent = nullptr);
  // The marked size; 0 x 0 while the pointer is outside the squares.
  int MarkedRows() const { return rows_; }
  int MarkedColumns() const { return columns_; }
  void Mark(int rows, int columns);
  QSize sizeHint() const override;

 signals:
  void chosen(int rows, int columns);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  QRect Square(int row, int column) const;
  int rows_ = 0;
  int columns_ = 0;
};

// "Свойства таблицы": width, alignment, spacing, padding, lines and colour of the table, and the
// width and vertical alignment of the caret's cell.
class TTablePropertiesDialog : public QDialog {
  Q_OBJECT
 public:
  // `mm`: layout units per millimetre, for a width given in millimetres.
  TTablePropertiesDialog(QWidget* parent, const EditorOperations::TableProperties& properties, double unitsPerMm);
  EditorOperations::TableProperties Properties() const;
  QComboBox* WidthKind() const { return widthKind_; }
  QDoubleSpinBox* Width() const { return width_; }
  QComboBox* Alignment() const { return alignment_; }
  QDoubleSpinBox* Spacing() const { return spacing_; }
  QDoubleSpinBox* Padding() const { return padding_; }
  QDoubleSpinBox* BorderWidth() const { return borderWidth_; }
  QCheckBox* Fill() const { return fill_; }
  void SetBackground(const QColor& color);
  void SetBorderColor(const QColor& color);
  QDoubleSpinBox* CellWidth() const { return cellWidth_; }
  QComboBox* CellVertical() const { return cellVertical_; }

 private:
  QPushButton* ColorButton(const char* name);
  void ShowColor(QPushButton* button, const QColor& color);
  EditorOperations::TableProperties shown_;
  double unitsPerMm_ = 1;
  QComboBox* widthKind_ = nullptr;
  QDoubleSpinBox* width_ = nullptr;
  QComboBox* alignment_ = nullptr;
  QDoubleSpinBox* spacing_ = nullptr;
  QDoubleSpinBox* padding_ = nullptr;
  QDoubleSpinBox* borderWidth_ = nullptr;
  QPushButton* borderColor_ = nullptr;
  QCheckBox* fill_ = nullptr;
  QPushButton* background_ = nullptr;
  QDoubleSpinBox* cellWidth_ = nullptr;
  QComboBox* cellVertical_ = nullptr;
  QColor borderColorValue_;
  QColor backgroundValue_;
};
