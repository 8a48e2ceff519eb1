// TFPageProperty, the "Page Setup" dialog.
#include "PagePropertiesDialog.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include "WindowPlacement.h"

namespace {

// The caption goes in grid column column*2 and the field beside it, so logical columns 0 and 1 use
// grid columns 0–1 and 2–3. The buddy lets the caption's & key focus the field; the field starts
// at "0" and takes any text.
QLineEdit* MarginField(const QString& name, const QString& label, QGridLayout* grid, int row,
                       int column) {
  auto* field = new QLineEdit(QStringLiteral("0"));
  field->setObjectName(name);
  auto* caption = new QLabel(label);
  caption->setBuddy(field);
  grid->addWidget(caption, row, column * 2);
  grid->addWidget(field, row, column * 2 + 1);
  return field;
}

}  // namespace

TFPageProperty::TFPageProperty(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FPageProperty"));
  setWindowTitle(QStringLiteral("Параметры страницы"));
  // A fixed-size frame with only a title and a close button.
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);

  GroupBox1 = new QGroupBox(QStringLiteral("Поля"), this);
  GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
  auto* margins = new QGridLayout(GroupBox1);
  margins->setHorizontalSpacing(8);
  // Top and left fill the first logical column, bottom and right the second, in rows 0 and 1.
  PageTop = MarginField(QStringLiteral("PageTop"), QStringLiteral("&Верхнее:"), margins, 0, 0);
  PageLeft = MarginField(QStringLiteral("PageLeft"), QStringLiteral("&Левое:"), margins, 1, 0);
  PageBottom = MarginField(QStringLiteral("PageBottom"), QStringLiteral("&Нижнее:"), margins, 0, 1);
  PageRight = MarginField(QStringLiteral("PageRight"), QStringLiteral("&Правое:"), margins, 1, 1);

  RadioGroup1 = new QGroupBox(QStringLiteral("Ориентация"), this);
  RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
  auto* orientation = new QHBoxLayout(RadioGroup1);
  Portrait = new QRadioButton(QStringLiteral("&Книжная"), RadioGroup1);
  Landscape = new QRadioButton(QStringLiteral("&Альбомная"), RadioGroup1);
  orientation->addWidget(Portrait, 1);
  orientation->addWidget(Landscape, 1);
  // Portrait is the default; both buttons share the group box as parent, so checking one clears
  // the other.
  Portrait->setChecked(true);

  GroupBox2 = new QGroupBox(QStringLiteral("Бумага"), this);
  GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
  auto* paper = new QHBoxLayout(GroupBox2);
  ListPaper = new QComboBox(GroupBox2);
  ListPaper->setObjectName(QStringLiteral("ListPaper"));
  // Index 0 is A4, index 1 is A5.
  ListPaper->addItems({QStringLiteral("A4"), QStringLiteral("A5")});
  auto* paperLabel = new QLabel(QStringLiteral("&Размер листа:"), GroupBox2);
  paperLabel->setBuddy(ListPaper);
  paper->addWidget(paperLabel);
  paper->addWidget(ListPaper, 1);

  btn1 = new QPushButton(QStringLiteral("ОК"), this);
  btn1->setObjectName(QStringLiteral("btn1"));
  // Enter in a field triggers OK.
  btn1->setDefault(true);
  btn2 = new QPushButton(QStringLiteral("Отмена"), this);
  btn2->setObjectName(QStringLiteral("btn2"));
  // OK accepts directly; the margin texts are not checked here.
  connect(btn1, &QPushButton::clicked, this, &QDialog::accept);
  connect(btn2, &QPushButton::clicked, this, &QDialog::reject);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(btn1);
  buttons->addWidget(btn2);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(GroupBox1);
  layout->addWidget(RadioGroup1);
  layout->addWidget(GroupBox2);
  layout->addStretch(1);
  layout->addLayout(buttons);
  // A fixed size; the layout has to fit inside 346×292.
  setFixedSize(346, 292);

}

void TFPageProperty::showEvent(QShowEvent* event) {
  // Spontaneous show events come from the window system, such as restoring a minimised window;
  // only a show asked for by the program recentres the dialog.
  QDialog::showEvent(event);
  // Centred on the desktop, whatever window opened it.
  if (!event->spontaneous()) CentreWindow(this, nullptr);
}

// 1 for landscape, 0 for portrait.
int TFPageProperty::OrientationIndex() const { return Landscape->isChecked() ? 1 : 0; }

// Any index other than 1 selects portrait.
void TFPageProperty::SetOrientationIndex(int index) {
  (index == 1 ? Landscape : Portrait)->setChecked(true);
}
