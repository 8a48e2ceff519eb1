// TForm22, the priest's square window, and the writer of its document.
#include "PriestSquare.h"

#include <QPushButton>
#include <QShowEvent>
#include <array>

#include "Guard.h"
#include "NumerologyMath.h"
#include "RichDocument.h"
#include "RichStyles.h"
#include "RichTable.h"
#include "RichView.h"
#include "ToolWindow.h"
#include "WindowPlacement.h"

namespace {

// The nine lines are written in this order whatever the digit counts are.
const std::array<const char*, 9> kPhysicalTriads{
    "492 - Сила воли.",
    "357 - семейный уклад.",
    "816 - Реализация общественных нагрузок.",
    "438 - твердый жизненный стержень (стойкость).",
    "951 - Благосостояние.",
    "276 - Талант.",
    "456 - Любовь к ближнему.",
    "852 - Жизнь, отмеченная Богом.",
    "Нет триад - свобод выбора",
};

const std::array<const char*, 9> kSoulTriads{
    "492: духовное наставничество.",
    "357: родовой устой.",
    "168: Общинное развитие.",
    "348: Душевная забота и теплота.",
    "159: Сила Духовного творчество.",
    "267: Духовная миссия.",
    "456: Чистокровное потомство.",
    "258: Божье покровительство.",
    "Если не совпало ни одной триады - духовный поиск.",
};

// The channel of digit d is entry d; the soul square spells the ninth one differently.
const std::array<const char*, 9> kChannels{
    " - энергий жизни.",
    " - энергий других жизн. сущностей.",
    " - Вселенская энергия жизни.",
    " - Творческая энергия.",
    " - энергия любви.",
    " - интуиция.",
    " - энергия чувств.",
    " - энергия судьбы (карма).",
    " - энергия разума (интеллекта).",
};
const char* const kSoulNinthChannel = " - энергия разума (интеллекта).";

// Appends one paragraph in the normal text and paragraph styles.
void Line(RichDocument& doc, const QString& text) { doc.AddNL(text, TextStyleNo::Normal, ParaStyleNo::Normal); }

// The report look with three columns of one width: a column whose digits are all absent keeps
// its place (with widths from the contents it shrank to a sliver).
TableLook SquareLook() {
  TableLook look = TableLook::Report();
  // Gives each of the three columns a fixed 24-pixel width.
  look.columnWidths.assign(3, QTextLength(QTextLength::FixedLength, 24));
  return look;
}

// Every digit present is written once, centred on the second line of its cell; absent digits
// leave their cells empty.
void FillSquare(const RichTable& table, const DigitCounts& counts) {
  // `counts` is indexed by the digit itself, so entries 1 to 9 are read. A digit present any
  // number of times is written once; its count appears only in the channel lines.
  for (std::int32_t digit = 1; digit <= 9; ++digit) {
    if (counts[static_cast<std::size_t>(digit)] < 1) continue;
    const SquareCell cell = SquareCellOf(digit);
    table.Cell(cell.row, cell.column).AddNL(QString::number(digit), TextStyleNo::Heading, ParaStyleNo::Centred);
  }
}

// Writes a blank line, the heading, then every entry of `triads`.
void WriteTriads(RichDocument& doc, const std::array<const char*, 9>& triads) {
  Line(doc, QString());
  Line(doc, QStringLiteral("Триады."));
  for (const char* triad : triads) Line(doc, QString::fromUtf8(triad));
}

}  // namespace

void SetKvadratStyles(StyleSheet& styles) {
  // Starts over from the standard sheet, so nothing from an earlier sheet survives. Text styles 1
  // to 5 and paragraph styles 0 and 1 are then changed.
  styles = StyleSheet::Standard();
  for (TextStyle& style : styles.textStyles) style.fontFamily = QStringLiteral("Arial");
  styles.Text(1).bold = true;
  styles.Text(1).color = QColor(0, 0, 255);
  styles.Text(2).bold = true;
  styles.Text(2).color = QColor(0, 0, 128);
  styles.Text(3).italic = true;
  styles.Text(3).color = QColor(128, 0, 0);
  // Styles 4 and 5 both become green underlined hyperlinks.
  for (int jump : {4, 5}) {
    styles.Text(jump).underline = true;
    styles.Text(jump).color = QColor(0, 128, 0);
    styles.Text(jump).hyperlink = true;
  }
  styles.Para(0).alignment = Qt::AlignLeft;
  styles.Para(1).alignment = Qt::AlignHCenter;
}

void WriteKvadrat(RichDocument& doc, const TSlavDateTime& moment) {
  doc.AddNL(QStringLiteral("Жреческий квадрат для физического развития"), TextStyleNo::Subheading, ParaStyleNo::Normal);
  const DigitCounts physical = CountDigits(PhysicalDigitString(moment));
  FillSquare(doc.AddTable(3, 3, SquareLook()), physical);
  WriteTriads(doc, kPhysicalTriads);

  Line(doc, QString());
  doc.AddNL(QStringLiteral("Каналы для физического развития"), TextStyleNo::Subheading, ParaStyleNo::Normal);
  // Each line reads digit, count, channel. For example, digit 4 counted twice gives "4: 2 -
  // Творческая энергия.".
  for (std::int32_t digit = 1; digit <= 9; ++digit)
    Line(doc, QStringLiteral("%1: %2%3")
                  .arg(digit)
                  .arg(physical[static_cast<std::size_t>(digit)])
                  .arg(QString::fromUtf8(kChannels[static_cast<std::size_t>(digit - 1)])));

  // The soul square is counted from its own digit string and does not reuse `physical`.
  const DigitCounts soul = CountDigits(SoulDigitString(moment));
  Line(doc, QString());
  Line(doc, QString());
  doc.AddNL(QStringLiteral("Жреческий квадрат для душевно-духовного развития"), TextStyleNo::Subheading,
            ParaStyleNo::Normal);
  FillSquare(doc.AddTable(3, 3, SquareLook()), soul);
  WriteTriads(doc, kSoulTriads);

  Line(doc, QString());
  doc.AddNL(QStringLiteral("Каналы для душевно-духовного развития"), TextStyleNo::Subheading, ParaStyleNo::Normal);
  for (std::int32_t digit = 1; digit <= 9; ++digit) {
    // Digit 9 takes its text from kSoulNinthChannel, and the other digits use kChannels. Lines
    // read like "(4)2 - Творческая энергия.".
    const char* name = digit == 9 ? kSoulNinthChannel : kChannels[static_cast<std::size_t>(digit - 1)];
    Line(doc,
         QStringLiteral("(%1)%2%3").arg(digit).arg(soul[static_cast<std::size_t>(digit)]).arg(QString::fromUtf8(name)));
  }
}

TForm22::TForm22(QWidget* parent) : MomentDialog(parent) {
  setObjectName(QStringLiteral("Form22"));
  setWindowTitle(QStringLiteral("Жреческий квадрат"));
  SetDialogFrame(this, QSize(387, 352));

  RichView1 = new RichView(this);
  RichView1->setObjectName(QStringLiteral("RichView1"));
  RichView1->setGeometry(8, 8, 369, 305);
  // The styles are set before any document is written, so every show writes with them.
  SetKvadratStyles(RichView1->Styles());

  SRVButton1 = new QPushButton(QStringLiteral("Закрыть"), this);
  SRVButton1->setObjectName(QStringLiteral("SRVButton1"));
  SRVButton1->setGeometry(302, 320, 75, 25);
  connect(SRVButton1, &QPushButton::clicked, this, Guarded(this, [this] { SRVButton1Click(); }));
  // The picture is built when a command runs, so it matches the document as it is shown at that
  // moment.
  AddPictureCommands(RichView1, [this] { return Picture(); });
}

ToolPicture TForm22::Picture() const {
  // The whole square, as wide as the view shows it.
  QTextDocument* document = RichView1->document();
  // The size is the laid-out document's size. The painter draws through the view's live document,
  // and the window title names the file and the print job.
  return {document->size().toSize(), [document](QPainter& p) { document->drawContents(&p); }, windowTitle()};
}

void TForm22::FormShow() {
  // Clearing first keeps a second show from appending a second copy. Format runs last, after the
  // whole document is written.
  RichView1->Clear();
  WriteKvadrat(RichView1->Doc(), Moment());
  RichView1->Format();
}

void TForm22::SRVButton1Click() { close(); }

void TForm22::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Shows raised by the window manager are ignored there, so restoring the window does not rebuild
  // or re-centre it.
  OnToolWindowShown(this, event, [this] { FormShow(); });
}
