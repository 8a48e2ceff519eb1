// The program-wide set of windows, created once at start-up in a fixed order and kept until the
// end of the run. Windows reach each other only through it.
#pragma once

#include <QStringList>

#include "work.h"

class TForm1;
class TForm2;
class TForm22;
class TForm4;
class TForm5;
class TTitloFrm;
class TRedact;
class TSpravki_frm;
class QString;
class QWidget;
struct TSlavDateTime;


struct WindowSet {
    TForm1* Form1 = nullptr;     // main window
    TForm2* Form2 = nullptr;     // "Биоритмы"
    TForm22* Form22 = nullptr;   // "Жреческий квадрат"
    TForm4* Form4 = nullptr;     // "О..."
    TForm5* Form5 = nullptr;     // "График жизненной активности"
    TSpravki_frm* Spravki = nullptr;  // "Печать справочного материала"
    TTitloFrm* TitloFrm = nullptr;  // "Титло. Перевод из цифирь в числа."
    TRedact* Redact = nullptr;      // "Текстовый редактор"
};

// The one set of the running program.
WindowSet& Windows();

// Creates every window in order, main window first, and connects the main window's commands and
// hyperlinks to the windows that serve them.
void CreateWindowSet(const QString& savedDatesPath);

// Keeps copies of the editor's unsaved documents from now on and, once the event loop runs,
// offers those a previous run left behind when it did not close cleanly.
void StartDocumentRecovery();

// `rovalesh FILE...`: opens each file in a tab of the editor window (a file that cannot be read
// is reported and skipped) and shows the editor when one was opened. Returns how many were.
int OpenDocumentsInEditor(const QStringList& paths);

// "Экспорт в календарь (.ics)": asks where, then writes the holidays and marked days of the
// summer of `moment` as an iCalendar file.
void ExportSummerIcs(QWidget* parent, const TSlavDateTime& moment);

// Shows hyperlink `id` of the result panel, the section of `moment`, in the information window.
void ShowPanelSection(int id, const TSlavDateTime& moment);
