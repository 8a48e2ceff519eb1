// TForm5, the life activity window.
#include "LifeActivityChart.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>

#include "Guard.h"
#include "NumerologyMath.h"
#include "ToolPictures.h"
#include "ToolWindow.h"
#include "WindowPlacement.h"
#include "work.h"

namespace {

// The colour comes from the curve and is set once at creation, so the legend matches the drawn
// curves without being touched on later shows.
QLabel* LegendLabel(QWidget* parent, const QString& name, const QString& text, ActivityCurve curve,
                    QPoint at) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(name);
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, ActivityCurveColor(curve));
  label->setPalette(palette);
  label->move(at);
  label->adjustSize();
  return label;
}

}  // namespace

// No widget here changes the picture: it depends only on the moment, so drawing waits until show.
TForm5::TForm5(QWidget* parent) : MomentDialog(parent) {
  setObjectName(QStringLiteral("Form5"));
  setWindowTitle(QStringLiteral("График жизненной активности"));
  SetDialogFrame(this, QSize(691, 350));

  Image1 = new CanvasImage(LifeActivityPictureSize, this);
  Image1->setObjectName(QStringLiteral("Image1"));
  Image1->move(8, 8);

  // The four legend labels follow the order of ActivityCurves: Life, Energy, Soul, Spirit.
  Label1 = LegendLabel(this, QStringLiteral("Label1"), QStringLiteral("Жизненная активность"),
                       ActivityCurve::Life, QPoint(528, 8));
  Label2 = LegendLabel(this, QStringLiteral("Label2"), QStringLiteral("Энергетическая активность"),
                       ActivityCurve::Energy, QPoint(528, 24));
  Label3 = LegendLabel(this, QStringLiteral("Label3"), QStringLiteral("Душевная активность"),
                       ActivityCurve::Soul, QPoint(526, 40));
  Label4 = LegendLabel(this, QStringLiteral("Label4"), QStringLiteral("Духовная активность"),
                       ActivityCurve::Spirit, QPoint(526, 56));

  Label5 = new QLabel(QStringLiteral("Судьбоносные годы:"), this);
  Label5->setObjectName(QStringLiteral("Label5"));
  Label5->move(526, 85);
  Label5->adjustSize();

  ListBox1 = new QListWidget(this);
  ListBox1->setObjectName(QStringLiteral("ListBox1"));
  ListBox1->setGeometry(528, 104, 121, 201);

  SRVButton1 = new QPushButton(QStringLiteral("Закрыть"), this);
  SRVButton1->setObjectName(QStringLiteral("SRVButton1"));
  SRVButton1->setGeometry(528, 311, 121, 25);
  connect(SRVButton1, &QPushButton::clicked, this, Guarded(this, [this] { SRVButton1Click(); }));
  AddPictureCommands(Image1, [this] { return Picture(); });
}

// The birth moment is copied into the lambda when Picture() is called, so the returned picture
// keeps that moment.
ToolPicture TForm5::Picture() const {
  return {LifeActivityPictureSize,
          [birth = Moment()](QPainter& p) { DrawLifeActivity(p, LifeActivityPictureSize, birth); },
          windowTitle()};
}

void TForm5::FormShow() {
  // The moment is read once, so the chart and the list always come from the same birth data.
  const TSlavDateTime birth = Moment();
  DrawLifeActivity(Image1->Canvas(), birth);
  Image1->update();
  // Clearing first keeps repeated shows from piling up duplicate years. FatefulYears may throw
  // std::overflow_error for a birth year close to the int32 limit.
  ListBox1->clear();
  for (std::int32_t year : FatefulYears(birth.Year)) ListBox1->addItem(QString::number(year));
}

void TForm5::SRVButton1Click() { close(); }

void TForm5::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  OnToolWindowShown(this, event, [this] { FormShow(); });
}
