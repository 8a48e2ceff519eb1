// The insert-table and split-cells dialogs and the insert-table size grid.
#include "TableDialogs.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <cmath>
#include <QComboBox>
#include <QFormLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QSpinBox>
#include <QVBoxLayout>

#include "CommandDialogs.h"
#include "EditorOperations.h"

namespace {

// A spin box that takes any count, so that a count too large reaches the command's own message
// instead of being cut down without a word.
QSpinBox* CountBox(QWidget* parent, int value, const char* name) {
  auto* box = new QSpinBox(parent);
  box->setObjectName(QString::fromLatin1(name));
  // Zero is allowed too, so an empty count also reaches the command rather than being blocked by
  // the box.
  box->setRange(0, 1000000);
  box->setValue(value);
  // Holding an arrow key or button steps faster the longer it is held.
  box->setAccelerated(true);
  return box;
}

}  // namespace

// Builds the look of a new table. The outer border and the cell borders share one style, a width
// of 1 and black. Cell padding is 4. With fullWidth the table spans 100% and the columns split it
// evenly: for 3 columns each gets 33.33%. When fullWidth is false, width and columnWidths keep
// TableLook's defaults.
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
    // With zero columns no column widths are set, which also avoids dividing by zero.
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
  // The defaults are 3 columns, 2 rows, borders on and the first width item, which is full width.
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
  // Item 0, "во всю ширину текста", is the full-width choice.
  return InsertedTableLook(columns_->value(), borders_->isChecked(), width_->currentIndex() == 0);
}

TSplitCellsDialog::TSplitCellsDialog(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("SplitCellsDialog"));
  setWindowTitle(QStringLiteral("Разбить ячейки"));
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  // Splitting defaults to 2 columns by 1 row.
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
// Pixel sizes: the square side, the gap between squares, the border around the grid, and the
// height of the caption strip under it.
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
  // Squares take kSquare plus kGap each, minus one trailing gap, because gaps sit only between
  // squares. The height also adds the caption strip.
  return {2 * kMargin + kColumns * (kSquare + kGap) - kGap,
          2 * kMargin + kRows * (kSquare + kGap) - kGap + kCaption};
}

QRect TTableSizeGrid::Square(int row, int column) const {
  // Row sets y and column sets x, both counted from the top-left margin.
  return {kMargin + column * (kSquare + kGap), kMargin + row * (kSquare + kGap), kSquare, kSquare};
}

void TTableSizeGrid::Mark(int rows, int columns) {
  // Out-of-range counts are clamped to the grid, so a pointer to the right of the last column
  // still marks every column.
  rows = std::clamp(rows, 0, kRows);
  columns = std::clamp(columns, 0, kColumns);
  // A mark is either a non-empty rectangle or nothing: for example, Mark(3, 0) becomes (0, 0).
  if (rows == 0 || columns == 0) rows = columns = 0;
  // Repaints only when the mark actually changes, since every mouse move calls this.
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
      // The marked squares are the top-left rows_ by columns_ block.
      const bool marked = r < rows_ && c < columns_;
      painter.fillRect(Square(r, c), marked ? palette().highlight() : palette().base());
      painter.setPen(marked ? palette().highlight().color().darker(130) : QColor(160, 160, 160));
      // Shrinking by one pixel keeps the outline inside the 18-pixel square.
      painter.drawRect(Square(r, c).adjusted(0, 0, -1, -1));
    }
  painter.setPen(palette().text().color());
  const QRect caption(kMargin, height() - kCaption, width() - 2 * kMargin, kCaption);
  // The caption names the columns first and the rows second. With nothing marked it reads
  // "Отмена".
  painter.drawText(caption, Qt::AlignCenter,
                   rows_ > 0 ? QStringLiteral("Таблица %1 × %2").arg(columns_).arg(rows_)
                             : QStringLiteral("Отмена"));
}

void TTableSizeGrid::mouseMoveEvent(QMouseEvent* event) {
  // The point is made relative to the first square's corner.
  const QPoint p = event->position().toPoint() - QPoint(kMargin, kMargin);
  // Left of or above the grid, or below the last row (which includes the caption), the mark is
  // cleared.
  if (p.x() < 0 || p.y() < 0 || p.y() >= kRows * (kSquare + kGap)) {
    Mark(0, 0);
    return;
  }
  // Gap pixels count toward the square before them. For example, a relative y of 45 gives 45/20+1
  // = 3 rows, and an x of 5 gives 1 column.
  Mark(p.y() / (kSquare + kGap) + 1, p.x() / (kSquare + kGap) + 1);
}

void TTableSizeGrid::mouseReleaseEvent(QMouseEvent* event) {
  // The release position is evaluated first, so releasing over the caption clears the mark and
  // nothing is chosen.
  mouseMoveEvent(event);
  if (rows_ > 0) emit chosen(rows_, columns_);
}

// Leaving the widget clears the mark, so the caption returns to "Отмена".
void TTableSizeGrid::leaveEvent(QEvent*) { Mark(0, 0); }

// ---------------------------------------------------------------------------------------------
// Table properties

namespace {

// A box for values from 0 to max with one decimal place.
QDoubleSpinBox* NumberBox(QWidget* parent, const char* name, double max, const QString& suffix) {
  auto* box = new QDoubleSpinBox(parent);
  box->setObjectName(QString::fromLatin1(name));
  box->setRange(0, max);
  box->setDecimals(1);
  box->setSuffix(suffix);
  return box;
}

// These map combo indices to alignments and must follow the order of the items added to alignment_
// and cellVertical_.
const Qt::Alignment kTableAlignments[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
const Qt::Alignment kCellAlignments[] = {Qt::Alignment(), Qt::AlignTop, Qt::AlignVCenter, Qt::AlignBottom};

}  // namespace

TTablePropertiesDialog::TTablePropertiesDialog(QWidget* parent, const EditorOperations::TableProperties& p,
                                               double unitsPerMm)
    : QDialog(parent), shown_(p), unitsPerMm_(unitsPerMm > 0 ? unitsPerMm : 1) {
  using Width = EditorOperations::TableProperties::Width;
  setObjectName(QStringLiteral("TablePropertiesDialog"));
  setWindowTitle(QStringLiteral("Свойства таблицы"));
  auto* layout = new QVBoxLayout(this);
  auto* tableBox = new QGroupBox(QStringLiteral("Таблица"), this);
  auto* form = new QFormLayout(tableBox);
  widthKind_ = new QComboBox(tableBox);
  widthKind_->setObjectName(QStringLiteral("widthKind"));
  widthKind_->addItems({QStringLiteral("по содержимому"), QStringLiteral("в процентах"), QStringLiteral("в миллиметрах")});
  width_ = NumberBox(tableBox, "width", 5000, QString());
  auto* widthRow = new QHBoxLayout;
  widthRow->addWidget(widthKind_);
  widthRow->addWidget(width_);
  form->addRow(QStringLiteral("Ширина:"), widthRow);
  alignment_ = new QComboBox(tableBox);
  alignment_->setObjectName(QStringLiteral("alignment"));
  alignment_->addItems({QStringLiteral("слева"), QStringLiteral("по центру"), QStringLiteral("справа")});
  form->addRow(QStringLiteral("&Положение:"), alignment_);
  spacing_ = NumberBox(tableBox, "spacing", 100, QStringLiteral(" точек"));
  padding_ = NumberBox(tableBox, "padding", 100, QStringLiteral(" точек"));
  borderWidth_ = NumberBox(tableBox, "borderWidth", 20, QStringLiteral(" точек"));
  form->addRow(QStringLiteral("&Интервал между ячейками:"), spacing_);
  form->addRow(QStringLiteral("П&оля в ячейках:"), padding_);
  borderColor_ = ColorButton("borderColor");
  auto* borderRow = new QHBoxLayout;
  borderRow->addWidget(borderWidth_);
  borderRow->addWidget(borderColor_);
  form->addRow(QStringLiteral("Линии (0 — без линий):"), borderRow);
  fill_ = new QCheckBox(QStringLiteral("&Заливка"), tableBox);
  fill_->setObjectName(QStringLiteral("fill"));
  background_ = ColorButton("background");
  auto* fillRow = new QHBoxLayout;
  fillRow->addWidget(fill_);
  fillRow->addWidget(background_);
  form->addRow(QStringLiteral("Цвет:"), fillRow);
  layout->addWidget(tableBox);
  auto* cellBox = new QGroupBox(QStringLiteral("Ячейка под курсором"), this);
  auto* cellForm = new QFormLayout(cellBox);
  cellWidth_ = NumberBox(cellBox, "cellWidth", 100, QStringLiteral(" %"));
  cellWidth_->setSpecialValueText(QStringLiteral("автоматически"));
  cellForm->addRow(QStringLiteral("Ширина с&толбца:"), cellWidth_);
  cellVertical_ = new QComboBox(cellBox);
  cellVertical_->setObjectName(QStringLiteral("cellVertical"));
  cellVertical_->addItems({QStringLiteral("по умолчанию"), QStringLiteral("по верхнему краю"),
                           QStringLiteral("по центру"), QStringLiteral("по нижнему краю")});
  cellForm->addRow(QStringLiteral("&Выравнивание текста:"), cellVertical_);
  layout->addWidget(cellBox);
  AddOkCancel(this, layout);

  // The index is the width kind's value, so the combo items must stay in the same order as the
  // Width enum.
  widthKind_->setCurrentIndex(int(p.widthKind));
  // A fixed width is shown in millimetres. For example, 500 layout units at 10 units per mm shows
  // as 50.
  width_->setValue(p.widthKind == Width::Fixed ? p.width / unitsPerMm_ : p.width);
  width_->setEnabled(p.widthKind != Width::Contents);
  // Connected after the initial values are set, so that setup does not trigger it. Switching kind
  // enables the box unless the kind is contents-sized, and resets the value to 100 for percent and
  // 150 otherwise.
  connect(widthKind_, &QComboBox::currentIndexChanged, this, [this](int index) {
    width_->setEnabled(index != 0);
    width_->setValue(index == 1 ? 100 : 150);
  });
  for (int i = 0; i < 3; ++i)
    if (p.alignment & kTableAlignments[i]) alignment_->setCurrentIndex(i);
  spacing_->setValue(p.cellSpacing);
  padding_->setValue(p.cellPadding);
  borderWidth_->setValue(p.borderWidth);
  SetBorderColor(p.borderColor);
  // An invalid background means no fill. The swatch then shows white, so that ticking the fill box
  // has a colour to use.
  fill_->setChecked(p.background.isValid());
  SetBackground(p.background.isValid() ? p.background : QColor(Qt::white));
  cellWidth_->setValue(p.cellWidth);
  for (int i = 0; i < 4; ++i)
    if (p.cellVertical == kCellAlignments[i]) cellVertical_->setCurrentIndex(i);
  connect(borderColor_, &QPushButton::clicked, this, [this] {
    const QColor c = QColorDialog::getColor(borderColorValue_, this, QStringLiteral("Цвет линий"));
    if (c.isValid()) SetBorderColor(c);
  });
  // Picking a background colour also ticks the fill box.
  connect(background_, &QPushButton::clicked, this, [this] {
    const QColor c = QColorDialog::getColor(backgroundValue_, this, QStringLiteral("Цвет заливки"));
    if (c.isValid()) {
      SetBackground(c);
      fill_->setChecked(true);
    }
  });
}

QPushButton* TTablePropertiesDialog::ColorButton(const char* name) {
  auto* button = new QPushButton(this);
  button->setObjectName(QString::fromLatin1(name));
  button->setFixedWidth(48);
  return button;
}

void TTablePropertiesDialog::ShowColor(QPushButton* button, const QColor& color) {
  // The button's icon is a 28 by 14 swatch filled with the colour.
  QPixmap swatch(28, 14);
  swatch.fill(color);
  button->setIcon(QIcon(swatch));
  button->setIconSize(swatch.size());
}

void TTablePropertiesDialog::SetBackground(const QColor& color) {
  backgroundValue_ = color;
  ShowColor(background_, color);
}

void TTablePropertiesDialog::SetBorderColor(const QColor& color) {
  borderColorValue_ = color;
  ShowColor(borderColor_, color);
}

EditorOperations::TableProperties TTablePropertiesDialog::Properties() const {
  using Width = EditorOperations::TableProperties::Width;
  // Starts from the shown properties, so fields the dialog has no control for pass through
  // unchanged.
  EditorOperations::TableProperties p = shown_;
  p.widthKind = Width(widthKind_->currentIndex());
  // Unchanged numbers go back exactly as they came, not rounded by the spin box.
  if (p.widthKind != shown_.widthKind || std::abs(width_->value() - (p.widthKind == Width::Fixed ? shown_.width / unitsPerMm_ : shown_.width)) > 0.05)
    p.width = p.widthKind == Width::Fixed ? width_->value() * unitsPerMm_ : width_->value();
  // The max guards against an index of -1, which a combo reports when it has no current item.
  p.alignment = kTableAlignments[std::max(0, alignment_->currentIndex())];
  // Uses the same 0.05 tolerance: a number within it keeps the exact shown value.
  auto changed = [](double shown, const QDoubleSpinBox* box) { return std::abs(box->value() - shown) > 0.05 ? box->value() : shown; };
  p.cellSpacing = changed(shown_.cellSpacing, spacing_);
  p.cellPadding = changed(shown_.cellPadding, padding_);
  p.borderWidth = changed(shown_.borderWidth, borderWidth_);
  p.borderColor = borderColorValue_;
  // When fill is unticked, an invalid colour is stored, meaning no background.
  p.background = fill_->isChecked() ? backgroundValue_ : QColor();
  p.cellWidth = changed(shown_.cellWidth, cellWidth_);
  p.cellVertical = kCellAlignments[std::max(0, cellVertical_->currentIndex())];
  return p;
}
