// The paragraph borders dialog.
#include "BordersDialog.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "CommandDialogs.h"

// A few grey lines of "text" with the box the dialog describes around them.
class BordersSample : public QWidget {
 public:
  // The 170 by 130 minimum leaves room for the 34 and 38 pixel margins that paintEvent keeps
  // around the text area.
  explicit BordersSample(QWidget* parent) : QWidget(parent) { setMinimumSize(170, 130); }
  // Stores copies of the settings and schedules a repaint; UpdateControls calls this after every
  // change in the dialog.
  void Show(const ParagraphBorders& borders, const QColor& background) {
    borders_ = borders;
    background_ = background;
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.setPen(QColor(160, 160, 160));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    // Points are shown one and a half times larger, so that thin lines can still be told apart.
    constexpr double kScale = 1.5;
    // The bars of text sit inside these fixed margins, so the box can grow outward into them by
    // padding plus line width.
    const QRectF text = QRectF(rect()).adjusted(34, 38, -34, -38);
    const double pad = borders_.padding * kScale;
    const double line = borders_.width * kScale;
    // With no side checked the box hugs the text and padding is ignored. Otherwise padding applies
    // on every side, and line width only on checked sides. Example: padding 2 pt, width 1 pt, only
    // the top checked: the top reaches 3 + 1.5 = 4.5 px and the other sides reach 3 px.
    auto reach = [&](int side) { return borders_.sides ? pad + (borders_.sides & side ? line : 0) : 0; };
    const QRectF box(QPointF(text.left() - reach(kBorderLeft), text.top() - reach(kBorderTop)),
                     QPointF(text.right() + reach(kBorderRight), text.bottom() + reach(kBorderBottom)));
    // The background is filled before the lines so the lines stay on top; an invalid colour means
    // no fill.
    if (background_.isValid()) painter.fillRect(box, background_);
    const QColor c = borders_.color;
    // Each line lies inside the box edge, so the outer side of the line marks the box edge.
    if (borders_.sides & kBorderTop) painter.fillRect(QRectF(box.left(), box.top(), box.width(), line), c);
    if (borders_.sides & kBorderBottom) painter.fillRect(QRectF(box.left(), box.bottom() - line, box.width(), line), c);
    if (borders_.sides & kBorderLeft) painter.fillRect(QRectF(box.left(), box.top(), line, box.height()), c);
    if (borders_.sides & kBorderRight) painter.fillRect(QRectF(box.right() - line, box.top(), line, box.height()), c);
    // There are five bars, each covering the middle 40% of its step. The last bar is 60% wide,
    // like the short last line of a paragraph.
    const int lines = 5;
    const double step = text.height() / lines;
    for (int i = 0; i < lines; ++i) {
      const double width = i == lines - 1 ? text.width() * 0.6 : text.width();
      painter.fillRect(QRectF(text.left(), text.top() + i * step + step * 0.3, width, step * 0.4),
                       QColor(150, 150, 150));
    }
  }

 private:
  ParagraphBorders borders_;
  QColor background_;
};

namespace {

// The range is set before the value, so the value is clamped into the range.
QDoubleSpinBox* PointsBox(QWidget* parent, double low, double high, double step, double value) {
  auto* box = new QDoubleSpinBox(parent);
  box->setRange(low, high);
  box->setDecimals(2);
  box->setSingleStep(step);
  box->setValue(value);
  return box;
}

// The button carries no colour yet; SetLineColor and SetBackground give it a swatch icon.
QToolButton* ColorButton(QWidget* parent, const char* name) {
  auto* button = new QToolButton(parent);
  button->setObjectName(QString::fromUtf8(name));
  button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  button->setText(QStringLiteral("Выбрать..."));
  return button;
}

// Opens a colour picker on `color`; an invalid colour when it was cancelled.
QColor PickColor(QWidget* parent, const QColor& color, const QString& title) {
  // An invalid starting colour opens the picker on black.
  QColorDialog dialog(color.isValid() ? color : QColor(Qt::black), parent);
  dialog.setWindowTitle(title);
  dialog.setOption(QColorDialog::DontUseNativeDialog);
  return RunCommandDialog(&dialog) == QDialog::Accepted ? dialog.currentColor() : QColor();
}

}  // namespace

TBordersDialog::TBordersDialog(QWidget* parent, const ParagraphBorders& borders, const QColor& background)
    : QDialog(parent) {
  setObjectName(QStringLiteral("BordersDialog"));
  setWindowTitle(QStringLiteral("Рамка абзаца"));
  auto* layout = new QVBoxLayout(this);

  auto* sides = new QGroupBox(QStringLiteral("Линии"), this);
  auto* sidesRow = new QHBoxLayout(sides);
  auto* checks = new QVBoxLayout;
  Left = new QCheckBox(QStringLiteral("С&лева"), sides);
  Top = new QCheckBox(QStringLiteral("С&верху"), sides);
  Right = new QCheckBox(QStringLiteral("С&права"), sides);
  Bottom = new QCheckBox(QStringLiteral("С&низу"), sides);
  for (QCheckBox* box : {Left, Top, Right, Bottom}) checks->addWidget(box);
  auto* all = new QPushButton(QStringLiteral("&Рамка"), sides);
  auto* none = new QPushButton(QStringLiteral("&Без рамки"), sides);
  all->setObjectName(QStringLiteral("AllSides"));
  none->setObjectName(QStringLiteral("NoSides"));
  checks->addSpacing(6);
  checks->addWidget(all);
  checks->addWidget(none);
  checks->addStretch();
  sidesRow->addLayout(checks);
  sample_ = new BordersSample(sides);
  sidesRow->addWidget(sample_, 1);
  layout->addWidget(sides);

  auto* form = new QFormLayout;
  // A paragraph with no sides starts from ParagraphBorders defaults for width, colour and padding
  // instead of its stored values.
  const bool had = borders.sides != 0;
  const ParagraphBorders start = had ? borders : ParagraphBorders();
  Width = PointsBox(this, ParagraphBorders::kMinWidth, ParagraphBorders::kMaxWidth, 0.25, start.width);
  LineColor = ColorButton(this, "LineColor");
  Padding = PointsBox(this, 0, ParagraphBorders::kMaxPadding, 0.5, start.padding);
  form->addRow(QStringLiteral("&Ширина линии, пт:"), Width);
  form->addRow(QStringLiteral("&Цвет линии:"), LineColor);
  form->addRow(QStringLiteral("&Отступ от текста, пт:"), Padding);
  layout->addLayout(form);

  auto* fill = new QGroupBox(QStringLiteral("Фон"), this);
  auto* fillRow = new QHBoxLayout(fill);
  Fill = new QCheckBox(QStringLiteral("&Заливка"), fill);
  FillColor = ColorButton(fill, "FillColor");
  fillRow->addWidget(Fill);
  fillRow->addWidget(FillColor);
  fillRow->addStretch();
  layout->addWidget(fill);
  AddOkCancel(this, layout);

  // The boxes are set before any toggled connection exists, so no handler runs here.
  // UpdateControls at the end brings everything in line.
  Left->setChecked(start.sides & kBorderLeft);
  Top->setChecked(start.sides & kBorderTop);
  Right->setChecked(start.sides & kBorderRight);
  Bottom->setChecked(start.sides & kBorderBottom);
  SetLineColor(start.color);
  Fill->setChecked(background.isValid());
  // Pale yellow is preset as the fill colour, so ticking Fill without picking still shows a
  // colour; the tick itself follows whether a background was given.
  SetBackground(background.isValid() ? background : QColor(255, 255, 224));

  for (QCheckBox* box : {Left, Top, Right, Bottom, Fill})
    connect(box, &QCheckBox::toggled, this, [this] { UpdateControls(); });
  for (QDoubleSpinBox* box : {Width, Padding})
    connect(box, &QDoubleSpinBox::valueChanged, this, [this] { UpdateControls(); });
  connect(all, &QPushButton::clicked, this, [this] {
    for (QCheckBox* box : {Left, Top, Right, Bottom}) box->setChecked(true);
  });
  connect(none, &QPushButton::clicked, this, [this] {
    for (QCheckBox* box : {Left, Top, Right, Bottom}) box->setChecked(false);
  });
  connect(LineColor, &QToolButton::clicked, this, [this] {
    const QColor color = PickColor(this, lineColor_, QStringLiteral("Цвет линии"));
    // A cancelled picker returns an invalid colour, which leaves the line colour unchanged.
    if (color.isValid()) SetLineColor(color);
  });
  connect(FillColor, &QToolButton::clicked, this, [this] {
    const QColor color = PickColor(this, background_, QStringLiteral("Цвет фона"));
    if (!color.isValid()) return;
    SetBackground(color);
    // Picking a fill colour also ticks Fill, so the choice takes effect at once.
    Fill->setChecked(true);
  });
  UpdateControls();
}

// The borders are rebuilt from the controls on each call; width and padding are read even when no
// side is checked.
ParagraphBorders TBordersDialog::Borders() const {
  ParagraphBorders b;
  b.sides = (Left->isChecked() ? kBorderLeft : 0) | (Top->isChecked() ? kBorderTop : 0) |
            (Right->isChecked() ? kBorderRight : 0) | (Bottom->isChecked() ? kBorderBottom : 0);
  b.width = Width->value();
  b.color = lineColor_;
  b.padding = Padding->value();
  return b;
}

// While Fill is unticked the result is invalid, but background_ keeps the last colour for a later
// tick.
QColor TBordersDialog::Background() const { return Fill->isChecked() ? background_ : QColor(); }

void TBordersDialog::SetLineColor(const QColor& color) {
  // An invalid colour is replaced by black, so the line always has a colour.
  lineColor_ = color.isValid() ? color : QColor(Qt::black);
  LineColor->setIcon(Swatch(lineColor_));
  UpdateControls();
}

void TBordersDialog::SetBackground(const QColor& color) {
  background_ = color;
  FillColor->setIcon(Swatch(color));
  UpdateControls();
}

void TBordersDialog::UpdateControls() {
  // SetLineColor and SetBackground call this during construction, so it returns until the sample
  // and Fill exist.
  if (!sample_ || !Fill) return;
  const ParagraphBorders borders = Borders();
  // Width, colour and padding have no effect without a side, so they are disabled until one is
  // checked.
  for (QWidget* w : std::initializer_list<QWidget*>{Width, LineColor, Padding}) w->setEnabled(borders.sides != 0);
  sample_->Show(borders, Background());
}
