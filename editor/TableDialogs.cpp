// The insert-table and split-cells dialogs and the insert-table size grid.
#include "TableDialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QSpinBox>
#include <QVBoxLayout>

#include "CommandDialogs.h"

namespace {

// A spin box that takes any count, so that a count too large reaches the command's own message
// instead of being cut down without a word.
QSpinBox* CountBox(QWidget* parent, int value, const char* name) {
  auto* box = new QSpinBox(parent);
  box->setObjectName(QString::fromLatin1(name));
  box->setRange(0, 1000000);
  box->setValue(value);
  box->setAccelerated(true);
  return box;
}

}  // namespace

TableLook InsertedTableLook(int columns, bool borders, bool fullWidth) {
  TableLook look;
  look.color = QColor();  // the paper shows through
  const BorderKind line = borders ? BorderKind::Flat : BorderKind::None;
  look.borderStyle = look.cellBorderStyle = line;
  look.borderWidth = look.cellBorderWidth = 1;
  look.borderColor = look.cellBorderColor = Qt::black;
  look.cellPadding = 4;
  if (fullWidth) {
    look.width = QTextLength(QTextLength::PercentageLength, 100);
    if (columns > 0)
      look.columnWidths.assign(static_cast<size_t>(columns),
                               QTextLength(QTextLength::PercentageLength, 100.0 / columns));
  }
  return look;
}

TInsertTableDialog::TInsertTableDialog(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("InsertTableDialog"));
  setWindowTitle(QStringLiteral("Вставить таблицу"));
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  columns_ = CountBox(this, 3, "columns");
  rows_ = CountBox(this, 2, "rows");
  width_ = new QComboBox(this);
  width_->setObjectName(QStringLiteral("width"));
  width_->addItems({QStringLiteral("во всю ширину текста"), QStringLiteral("по содержимому")});
  borders_ = new QCheckBox(QStringLiteral("&Границы ячеек"), this);
  borders_->setObjectName(QStringLiteral("borders"));
  borders_->setChecked(true);
  form->addRow(QStringLiteral("Число &столбцов:"), columns_);
  form->addRow(QStringLiteral("Число &строк:"), rows_);
  form->addRow(QStringLiteral("&Ширина таблицы:"), width_);
  form->addRow(QString(), borders_);
  layout->addLayout(form);
  AddOkCancel(this, layout);
}

TableLook TInsertTableDialog::Look() const {
  return InsertedTableLook(columns_->value(), borders_->isChecked(), width_->currentIndex() == 0);
}

TSplitCellsDialog::TSplitCellsDialog(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("SplitCellsDialog"));
  setWindowTitle(QStringLiteral("Разбить ячейки"));
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  columns_ = CountBox(this, 2, "columns");
  rows_ = CountBox(this, 1, "rows");
  form->addRow(QStringLiteral("Число &столбцов:"), columns_);
  form->addRow(QStringLiteral("Число &строк:"), rows_);
  layout->addLayout(form);
  AddOkCancel(this, layout);
}

// ---------------------------------------------------------------------------------------------
// The size grid

namespace {
constexpr int kSquare = 18;
constexpr int kGap = 2;
constexpr int kMargin = 4;
constexpr int kCaption = 20;
}  // namespace

TTableSizeGrid::TTableSizeGrid(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("TableSizeGrid"));
  setMouseTracking(true);
}

QSize TTableSizeGrid::sizeHint() const {
  return {2 * kMargin + kColumns * (kSquare + kGap) - kGap,
          2 * kMargin + kRows * (kSquare + kGap) - kGap + kCaption};
}

QRect TTableSizeGrid::Square(int row, int column) const {
  return {kMargin + column * (kSquare + kGap), kMargin + row * (kSquare + kGap), kSquare, kSquare};
}

void TTableSizeGrid::Mark(int rows, int columns) {
  rows = std::clamp(rows, 0, kRows);
  columns = std::clamp(columns, 0, kColumns);
  if (rows == 0 || columns == 0) rows = columns = 0;
  if (rows == rows_ && columns == columns_) return;
  rows_ = rows;
  columns_ = columns;
  update();
}

void TTableSizeGrid::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().base());
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kColumns; ++c) {
      const bool marked = r < rows_ && c < columns_;
      painter.fillRect(Square(r, c), marked ? palette().highlight() : palette().base());
      painter.setPen(marked ? palette().highlight().color().darker(130) : QColor(160, 160, 160));
      painter.drawRect(Square(r, c).adjusted(0, 0, -1, -1));
    }
  painter.setPen(palette().text().color());
  const QRect caption(kMargin, height() - kCaption, width() - 2 * kMargin, kCaption);
  painter.drawText(caption, Qt::AlignCenter,
                   rows_ > 0 ? QStringLiteral("Таблица %1 × %2").arg(columns_).arg(rows_)
                             : QStringLiteral("Отмена"));
}

void TTableSizeGrid::mouseMoveEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint() - QPoint(kMargin, kMargin);
  if (p.x() < 0 || p.y() < 0 || p.y() >= kRows * (kSquare + kGap)) {
    Mark(0, 0);
    return;
  }
  Mark(p.y() / (kSquare + kGap) + 1, p.x() / (kSquare + kGap) + 1);
}

void TTableSizeGrid::mouseReleaseEvent(QMouseEvent* event) {
  mouseMoveEvent(event);
  if (rows_ > 0) emit chosen(rows_, columns_);
}

void TTableSizeGrid::leaveEvent(QEvent*) { Mark(0, 0); }
