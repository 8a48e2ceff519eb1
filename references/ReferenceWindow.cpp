// TSpravki_frm, the window "Печать справочного материала", and the commands that show the
// reference documents in the editor.
#include "ReferenceWindow.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <stdexcept>

#include "Guard.h"
#include "PlatformIcons.h"
#include "Redact.h"
#include "ReferenceDocuments.h"

namespace {

// Every report command: a new report document, written, laid out and shown until closed.
void RunReport(TRedact& editor, const TRedact::ReportWriter& write) { editor.ShowReport(write); }

}  // namespace

void RunKrugoletReport(TRedact& editor, bool withSummerNumbers) {
  // The writer runs inside ShowReport. It turns the report editor's current page to the krugolet
  // landscape page before writing, so the 19 columns are laid out for that page.
  RunReport(editor, [&](RichDocument& d) {
    PagedEditor* report = editor.ReportEditor();
    report->SetPageSetup(KrugoletPage(report->Page()));
    // true (the "с сл. датами" button) writes YearsAndSummers, false writes Years; the EditorMenu
    // variant is not used here.
    WriteKrugoletTable(d, withSummerNumbers ? KrugoletVariant::YearsAndSummers : KrugoletVariant::Years);
  });
}

void RunKolyadaDarReport(TRedact& editor, const TSlavDateTime& moment) {
  // A copy: the calendar is built from the moment as it was when the command started.
  const TSlavDateTime shown = moment;
  // The lambda captures `shown` by reference, which stays valid only while this function is
  // running.
  RunReport(editor, [&](RichDocument& d) { WriteKolyadaDarCalendar(d, shown); });
}

// These writers match TRedact::ReportWriter directly, so they are passed without a lambda.
void RunSummerEssencesReport(TRedact& editor) { RunReport(editor, WriteSummerEssences); }
void RunLifeDigitsReport(TRedact& editor) { RunReport(editor, WriteLifeDigitsReference); }
void RunPriestSquareReport(TRedact& editor) { RunReport(editor, WritePriestSquareReference); }
void RunLifeChartsReport(TRedact& editor) { RunReport(editor, WriteLifeChartsReference); }
void RunCoupleCompatibilityReport(TRedact& editor) { RunReport(editor, WriteCoupleCompatibility); }

// ---- TSpravki_frm ---------------------------------------------------------------------------

TSpravki_frm::TSpravki_frm(EditorSource editor, MomentSource moment, QWidget* parent)
    : QDialog(parent), editor_(std::move(editor)), moment_(std::move(moment)) {
  setObjectName(QStringLiteral("Spravki_frm"));
  setWindowTitle(QStringLiteral("Печать справочного материала"));
  // Only title, system menu and close hints are given besides the fixed-size hint. Together with
  // SetFixedSize below, the window takes the size of its contents.
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

  auto* layout = new QVBoxLayout(this);
  auto* intro = new QLabel(QStringLiteral("Документ откроется в текстовом редакторе, откуда его можно "
                                          "сохранить или напечатать."));
  intro->setWordWrap(true);
  layout->addWidget(intro);

  // Each call adds a titled box to the main layout, so boxes appear in the order `group` is
  // called. `place` adds a button to a box's own vertical layout.
  auto group = [&](const QString& title) {
    auto* box = new QGroupBox(title);
    box->setLayout(new QVBoxLayout);
    layout->addWidget(box);
    return box;
  };
  auto place = [](QGroupBox* box, QPushButton* button) { box->layout()->addWidget(button); };

  QGroupBox* circle = group(QStringLiteral("Круголет и календарь"));
  // Each member pointer is assigned inside the call, so it is set before the icons are given
  // below. Button 8 sits in the first group, with the calendar.
  place(circle, SRVButton1 = AddCommand(QStringLiteral("Печать круголета"), &TSpravki_frm::SRVButton1Click));
  place(circle, SRVButton2 = AddCommand(QStringLiteral("Печать круголета с сл. датами"), &TSpravki_frm::SRVButton2Click));
  place(circle, SRVButton8 = AddCommand(QStringLiteral("Коляды дар на текущее лето"), &TSpravki_frm::SRVButton8Click));
  QGroupBox* lectures = group(QStringLiteral("Толкования"));
  place(lectures, SRVButton3 = AddCommand(QStringLiteral("Сущность годов"), &TSpravki_frm::SRVButton3Click));
  place(lectures, SRVButton4 = AddCommand(QStringLiteral("ЦИФРЫ  ЖИЗНИ."), &TSpravki_frm::SRVButton4Click));
  place(lectures, SRVButton5 = AddCommand(QStringLiteral("Жреческий квадрат"), &TSpravki_frm::SRVButton5Click));
  place(lectures, SRVButton6 = AddCommand(QStringLiteral("Графики жизненной активности"), &TSpravki_frm::SRVButton6Click));
  place(lectures, SRVButton9 = AddCommand(QStringLiteral("Совместимость пар"), &TSpravki_frm::SRVButton9Click));

  SRVButton1->setIcon(AppIcon(QStringLiteral("krugolet-table")));
  SRVButton2->setIcon(AppIcon(QStringLiteral("krugolet-table")));
  SRVButton8->setIcon(AppIcon(QStringLiteral("calendar")));
  SRVButton3->setIcon(AppIcon(QStringLiteral("essences")));
  SRVButton4->setIcon(AppIcon(QStringLiteral("numbers-of-life")));
  SRVButton5->setIcon(AppIcon(QStringLiteral("square-reference")));
  SRVButton6->setIcon(AppIcon(QStringLiteral("life-charts-reference")));
  SRVButton9->setIcon(AppIcon(QStringLiteral("compatibility")));

  // Close bypasses AddCommand, so it is not wrapped in Guarded and simply closes the dialog.
  CloseButton = new QPushButton(QStringLiteral("Закрыть"));
  CloseButton->setObjectName(QStringLiteral("CloseButton"));
  connect(CloseButton, &QPushButton::clicked, this, &QDialog::close);
  auto* closeRow = new QHBoxLayout;
  closeRow->addStretch();
  closeRow->addWidget(CloseButton);
  layout->addLayout(closeRow);
  // The dialog takes its layout's size hint and cannot be resized.
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

QPushButton* TSpravki_frm::AddCommand(const QString& caption, void (TSpravki_frm::*handler)()) {
  auto* button = new QPushButton(caption);
  // With auto-default off, a command button does not become the default when it has focus, so
  // Enter does not start a report.
  button->setAutoDefault(false);
  button->setStyleSheet(QStringLiteral("text-align: left; padding: 4px 10px;"));
  button->setIconSize(QSize(22, 22));
  // The handler is called through the member pointer inside Guarded, so an exception from Editor()
  // or a report reaches Guarded's wrapper rather than Qt's event loop.
  connect(button, &QPushButton::clicked, this, Guarded(this, [this, handler] { (this->*handler)(); }));
  return button;
}

TRedact& TSpravki_frm::Editor() const {
  // An empty source and a source that returns null both mean the editor does not exist yet, and
  // both throw.
  TRedact* editor = editor_ ? editor_() : nullptr;
  if (!editor) throw std::runtime_error("Текстовый редактор ещё не создан: документ показать негде");
  return *editor;
}

void TSpravki_frm::SRVButton1Click() { RunKrugoletReport(Editor(), false); }
void TSpravki_frm::SRVButton2Click() { RunKrugoletReport(Editor(), true); }
void TSpravki_frm::SRVButton3Click() { RunSummerEssencesReport(Editor()); }
void TSpravki_frm::SRVButton4Click() { RunLifeDigitsReport(Editor()); }
void TSpravki_frm::SRVButton5Click() { RunPriestSquareReport(Editor()); }
void TSpravki_frm::SRVButton6Click() { RunLifeChartsReport(Editor()); }
// The moment is asked for at click time, so the calendar follows the main window's moment as it is
// then; an empty source throws before any report starts.
void TSpravki_frm::SRVButton8Click() {
  if (!moment_) throw std::runtime_error("Момент не задан: календарь составить не из чего");
  RunKolyadaDarReport(Editor(), moment_());
}
void TSpravki_frm::SRVButton9Click() { RunCoupleCompatibilityReport(Editor()); }
