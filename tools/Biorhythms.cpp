// TForm2, the biorhythms window.
#include "Biorhythms.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <array>

#include "Clock.h"
#include "Guard.h"
#include "NumerologyMath.h"
#include "ToolPictures.h"
#include "ToolWindow.h"
#include "WindowPlacement.h"
#include "work.h"

namespace {

// Creates the label as a child of `parent`, so the window owns and deletes it. No geometry is set,
// so adjustSize() after the move makes the label as large as its text.
QLabel* NewLabel(QWidget* parent, const QString& name, const QString& text, QPoint at) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(name);
  label->move(at);
  label->adjustSize();
  return label;
}

// Works on a copy of the label's palette and changes only the WindowText role, so the label's
// other colours stay as they were.
void SetTextColor(QLabel* label, const QColor& color) {
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, color);
  label->setPalette(palette);
}

}  // namespace

TForm2::TForm2(QWidget* parent) : MomentDialog(parent) {
  setObjectName(QStringLiteral("Form2"));
  setWindowTitle(QStringLiteral("Биоритмы"));
  SetDialogFrame(this, QSize(660, 403));

  Image1 = new CanvasImage(BiorhythmPictureSize, this);
  Image1->setObjectName(QStringLiteral("Image1"));
  Image1->move(8, 8);

  Label1 = NewLabel(this, QStringLiteral("Label1"), QStringLiteral("На дату:"), QPoint(536, 24));

  DateTimePicker1 = new QDateEdit(this);
  DateTimePicker1->setObjectName(QStringLiteral("DateTimePicker1"));
  DateTimePicker1->setCalendarPopup(true);
  DateTimePicker1->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
  DateTimePicker1->setGeometry(536, 48, 116, 23);

  Label2 = NewLabel(this, QStringLiteral("Label2"), QStringLiteral("Физический"), QPoint(536, 96));
  Label3 = NewLabel(this, QStringLiteral("Label3"), QStringLiteral("Эмоциональный"), QPoint(536, 128));
  Label4 = NewLabel(this, QStringLiteral("Label4"), QStringLiteral("Интеллектуальный"), QPoint(536, 160));
  Label5 = NewLabel(this, QStringLiteral("Label5"), QStringLiteral("Психокинетический"), QPoint(536, 192));
  Label6 = NewLabel(this, QStringLiteral("Label6"), QStringLiteral("Астраментальный"), QPoint(536, 224));

  CheckBox1 = new QCheckBox(QStringLiteral("Точный алгоритм"), this);
  CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
  CheckBox1->setChecked(true);
  CheckBox1->move(536, 248);
  CheckBox1->adjustSize();

  SRVButton1 = new QPushButton(QStringLiteral("Закрыть"), this);
  SRVButton1->setObjectName(QStringLiteral("SRVButton1"));
  SRVButton1->setGeometry(568, 366, 75, 25);

  // FormCreate runs before the dateChanged connection exists, so putting today into the picker
  // here draws nothing; the first picture is drawn on show.
  Guard(this, [this] { FormCreate(); });

  // Each of these handlers redraws the whole picture from the current picker date and box state.
  connect(DateTimePicker1, &QDateEdit::dateChanged, this, Guarded(this, [this] { DateTimePicker1Change(); }));
  // toggled, not clicked: a change of the box from code redraws as well.
  connect(CheckBox1, &QCheckBox::toggled, this, Guarded(this, [this] { CheckBox1Click(); }));
  connect(SRVButton1, &QPushButton::clicked, this, Guarded(this, [this] { SRVButton1Click(); }));
  // The picture is built again on each request, so saving, printing or copying always gets the
  // window's current date and algorithm.
  AddPictureCommands(Image1, [this] { return Picture(); });
}

// The lambda copies the moment, the date and the flag when Picture() is called, so a later change
// in the window does not alter a picture already handed out.
ToolPicture TForm2::Picture() const {
  return {BiorhythmPictureSize,
          [birth = Moment(), target = DateTimePicker1->date(), exact = CheckBox1->isChecked()](QPainter& p) {
            DrawBiorhythms(p, BiorhythmPictureSize, birth, target, exact);
          },
          windowTitle()};
}

// QDateEdit emits dateChanged only when the date actually differs, so setting the date already
// shown does not redraw.
void TForm2::SetDate(QDate date) {
  if (date.isValid()) DateTimePicker1->setDate(date);
}

QDate TForm2::Date() const { return DateTimePicker1->date(); }

void TForm2::FormCreate() { DateTimePicker1->setDate(ProgramNow().date()); }

// The legend labels are paired by position with Biorhythms (Physical, Emotional, Intellectual,
// Psychokinetic, Astramental). Label2..Label6 must keep that order and count of five, or a label
// takes another curve's colour.
void TForm2::DateTimePicker1Change() {
  DrawBiorhythms(Image1->Canvas(), Moment(), DateTimePicker1->date(), CheckBox1->isChecked());
  Image1->update();
  const std::array<QLabel*, 5> legend{Label2, Label3, Label4, Label5, Label6};
  for (std::size_t i = 0; i < legend.size(); ++i) SetTextColor(legend[i], BiorhythmColor(Biorhythms[i]));
}

// Runs when the box is turned on and also when it is turned off, so both algorithms redraw.
void TForm2::CheckBox1Click() { DateTimePicker1Change(); }

void TForm2::SRVButton1Click() { close(); }

void TForm2::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // The base class handles the event first; the redraw is passed as a callback rather than run
  // here.
  OnToolWindowShown(this, event, [this] { DateTimePicker1Change(); });
}
