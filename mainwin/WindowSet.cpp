// Creation of the window set and the wiring of the main window's commands to the other windows.
#include "WindowSet.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>

#include <QApplication>
#include <QCheckBox>
#include <QSettings>
#include <QDialog>
#include <QString>
#include <QTimer>
#include <memory>

#include "DateReport.h"
#include "DocumentFormats.h"
#include "DocumentRecovery.h"
#include "LifeActivityChart.h"
#include "PagedEditor.h"
#include "AboutWindow.h"
#include "SummerIcs.h"
#include "Redact.h"
#include "PriestSquare.h"
#include "RichView.h"
#include "ReferenceWindow.h"
#include "ReferenceDocuments.h"
#include "MainWindow.h"
#include "EditorOperations.h"
#include "Biorhythms.h"
#include "InfoWindow.h"
#include "SectionWriters.h"
#include "TitloForm.h"

// Built on first call; every pointer stays null until CreateWindowSet fills it.
WindowSet& Windows() {
    static WindowSet set;
    return set;
}

void ShowPanelSection(int id, const TSlavDateTime& moment) {
    // Each link of the result panel opens one interpretation section of the shown moment.
    using Writer = void (*)(RichDocument&, const TSlavDateTime&);
    // The result panel's link id is the index: 0 runs WriteBirthTime, 6 runs WriteHallProperties.
    // CoreAssert limits id to these seven.
    static constexpr Writer kWriters[] = {WriteBirthTime,      WriteSummerEssence,     WriteWeekdayPatron,
                                          WriteEmotionalBasis, WriteSpiritualBasis,    WriteChertogProperties,
                                          WriteHallProperties};
    CoreAssert(id >= 0 && id < static_cast<int>(std::size(kWriters)));
    TForm4* info = Windows().Form4;
    // The view is cleared before the section is written and formatted after it, so the window
    // shows only this section.
    info->RichView1->Clear();
    kWriters[id](info->RichView1->Doc(), moment);
    info->RichView1->Format();
    info->exec();
}

void CreateWindowSet(const QString& savedDatesPath) {
    WindowSet& w = Windows();
    // The main window is made first because every other window takes it as an argument.
    w.Form1 = new TForm1(savedDatesPath);
    w.Form2 = new TForm2(w.Form1);
    w.Form22 = new TForm22(w.Form1);
    w.Form4 = new TForm4(w.Form1);
    w.Form5 = new TForm5(w.Form1);
    // Both lambdas read their values when they are called: Redact is created only on the next
    // lines, so looking it up now would give null.
    w.Spravki = new TSpravki_frm([] { return Windows().Redact; }, [main = w.Form1] { return main->Moment(); }, w.Form1);
    w.TitloFrm = new TTitloFrm(w.Form1);
    w.Redact = new TRedact(w.Form1);
    // The editor's "Круголёт" command appends the table to the report document, on landscape
    // pages: the table needs their width.
    w.Redact->SetKrugoletWriter([redact = w.Redact](RichDocument& d) {
      PagedEditor* report = redact->ReportEditor();
      report->Operations().ChangePageSetup(KrugoletPage(report->Page()));
      WriteKrugoletTable(d, KrugoletVariant::EditorMenu);
    });
    // Sections that carry a heading give it to the information window as its caption.
    SetSectionCaptionSink([info = w.Form4](const QString& heading) { info->setWindowTitle(heading); });

    TForm1* main = w.Form1;
    // The biorhythms window's "Точный алгоритм" is remembered with the main window's state.
    {
        const QSettings settings(main->SettingsPath(), QSettings::IniFormat);
        const QVariant exact = settings.value(QStringLiteral("biorhythms/exact"));
        // Only the exact texts "true" and "false" are accepted; any other stored value leaves the
        // check box at its default.
        if (exact.isValid() && (exact.toString() == u"true" || exact.toString() == u"false"))
            w.Form2->CheckBox1->setChecked(exact.toBool());
        // Connected after the stored value has been applied, so restoring it does not write it
        // back at once. Each toggle then writes the key straight away.
        QObject::connect(w.Form2->CheckBox1, &QCheckBox::toggled, w.Form2, [main](bool checked) {
            QSettings settings(main->SettingsPath(), QSettings::IniFormat);
            settings.setValue(QStringLiteral("biorhythms/exact"), checked);
        });
    }
    // Action1 first passes the calendar date to the biorhythms window; Action10 opens it with the
    // moment alone.
    main->ConnectCommand(main->Action1, [main] {
        Windows().Form2->SetDate(main->CalendarDate());
        Windows().Form2->ShowModal(main->Moment());
    });
    main->ConnectCommand(main->Action10, [main] { Windows().Form2->ShowModal(main->Moment()); });
    main->ConnectCommand(main->Action2, [main] { Windows().Form5->ShowModal(main->Moment()); });
    main->ConnectCommand(main->Action3, [main] { Windows().Form22->ShowModal(main->Moment()); });
    main->ConnectCommand(main->Action20, [main] { Action20Execute(*main, *Windows().Redact); });
    // Ties a command whose report needs only the editor; the editor is looked up each time the
    // command runs.
    const auto report = [main](QAction* action, void (*run)(TRedact&)) {
        main->ConnectCommand(action, [run] { run(*Windows().Redact); });
    };
    main->ConnectCommand(main->Action14, [] { RunKrugoletReport(*Windows().Redact, false); });
    main->ConnectCommand(main->Action15, [] { RunKrugoletReport(*Windows().Redact, true); });
    main->ConnectCommand(main->Action13, [main] { RunKolyadaDarReport(*Windows().Redact, main->Moment()); });
    report(main->Action16, RunSummerEssencesReport);
    report(main->Action17, RunLifeDigitsReport);
    report(main->Action18, RunPriestSquareReport);
    report(main->Action19, RunLifeChartsReport);
    report(main->Action33, RunCoupleCompatibilityReport);
    main->ConnectCommand(main->ActionTitlo, [] { Windows().TitloFrm->Open(); });
    main->ConnectCommand(main->ActionIcs, [main] { ExportSummerIcs(main, main->Moment()); });
    main->ConnectCommand(main->ActionEditor, [] { Windows().Redact->ShowModal(); });
    main->ConnectCommand(main->ActionAbout, [main] {
        // A new dialog is made for each request and deleted when exec returns.
        std::unique_ptr<QDialog> about(MakeAboutWindow(main));
        about->exec();
    });
    main->SetJumpHandler([main](int id) { ShowPanelSection(id, main->Moment()); });
}

void ExportSummerIcs(QWidget* parent, const TSlavDateTime& moment) {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // For SlavYear 7530 the suggested name is "Лето 7530.ics" in the documents folder.
    const QString suggested = QStringLiteral("%1/Лето %2.ics").arg(folder).arg(moment.SlavYear);
    QString path = QFileDialog::getSaveFileName(parent, QStringLiteral("Экспорт в календарь"), suggested,
                                                QStringLiteral("Календарь iCalendar (*.ics)"));
    if (path.isEmpty()) return;
    // ".ics" is added only when the chosen name has no suffix, so "лето.txt" is kept as typed.
    if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".ics");
    SaveFileAtomically(path, WriteSummerIcs(moment, QDateTime::currentDateTimeUtc()));
}

void StartDocumentRecovery() {
    TRedact* editor = Windows().Redact;
    const QSettings settings(Windows().Form1->SettingsPath(), QSettings::IniFormat);
    auto* recovery = new DocumentRecovery(editor, DocumentRecovery::DefaultFolder(),
                                          DocumentRecovery::IntervalMinutes(settings));
    // Offered once the main window is on screen.
    QTimer::singleShot(0, editor, [editor, recovery] {
        if (!recovery->OfferRestore()) return;
        editor->show();
        editor->raise();
        editor->activateWindow();
    });
}

int OpenDocumentsInEditor(const QStringList& paths) {
    TRedact* editor = Windows().Redact;
    int opened = 0;
    for (const QString& path : paths) {
        // The suffix "rvd" is matched without regard to case; each path is made absolute before
        // the editor opens it.
        const bool native = QFileInfo(path).suffix().compare(QStringLiteral("rvd"), Qt::CaseInsensitive) == 0;
        // Native files are recognised by their first bytes; any other file is read as text.
        if (editor->OpenFile(QFileInfo(path).absoluteFilePath(),
                             native ? DocumentFormat::Native : DocumentFormat::TextUnicode))
            ++opened;
    }
    // The editor comes forward only when at least one file opened; main ignores the returned
    // count.
    if (opened > 0) {
        editor->show();
        editor->raise();
        editor->activateWindow();
    }
    return opened;
}
