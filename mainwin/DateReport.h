// The printable date report of the entered moment: four header lines and every interpretation
// section, written into the editor's report document.
#pragma once

class RichDocument;
class TForm1;
class TRedact;

// Appends the report of CurrentMoment to `document`, taking the date and time as the main window
// shows them. Appends only: the caller clears and formats.
void WriteDateReport(const TForm1& form, RichDocument& document);

// "Печать": replaces the editor's report document with the date report and shows the editor
// modally; returns when the user closes it.
void Action20Execute(const TForm1& form, TRedact& editor);
