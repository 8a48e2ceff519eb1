// The printable date report of the entered moment: four header lines and every interpretation
// section, written into the editor's report document.
#pragma once

#include <QDate>
#include <QString>
#include <QTime>

#include "work.h"

class RichDocument;
class TForm1;
class TRedact;

// Appends the report of the main window's moment to `document`, taking the date and time as the
// window shows them. Appends only: the caller clears and formats.
void WriteDateReport(const TForm1& form, RichDocument& document);
// The same report without a window: `dateText` is the entered date as the main window's three
// date lists show it ("25 Сентябрь 2021"), `time` the entered time, `moment` the computed moment.
void WriteDateReport(const QString& dateText, QTime time, const TSlavDateTime& moment, RichDocument& document);
// "25 Сентябрь 2021": the date as the three date lists show it.
QString DateReportDateText(QDate date);

// "Печать": replaces the editor's report document with the date report and shows the editor
// modally; returns when the user closes it.
void Action20Execute(const TForm1& form, TRedact& editor);
