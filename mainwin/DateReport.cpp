// The date report.
#include "DateReport.h"

#include <QComboBox>
#include <QStringDecoder>

#include "DocumentFormats.h"
#include "Redact.h"
#include "RichDocument.h"
#include "MainWindow.h"
#include "SectionWriters.h"
#include "TextViews.h"
#include "RichStyles.h"

namespace {

// The header lines pass through the 8-bit code page, as the report has always done: a character
// the code page cannot hold comes back as "?".
QString Through1251(const QString& line) {
    QStringDecoder decode("windows-1251");
    return decode(EncodeCp1251(line));
}
}  // namespace

void WriteDateReport(const TForm1& form, RichDocument& document) {
    WriteDateReport(form.ComboBox1->currentText() + u' ' + form.ComboBox2->currentText() + u' ' +
                        form.ComboBox3->currentText(),
                    form.PickerTime(), form.Moment(), document);
}

QString DateReportDateText(QDate date) {
    return QStringLiteral("%1 %2 %3").arg(date.day()).arg(FromUtf8(GregMonthNames[date.month()])).arg(date.year());
}

void WriteDateReport(const QString& dateText, QTime time, const TSlavDateTime& m, RichDocument& document) {
    const QString lines[] = {
        QStringLiteral("Дата события: ") + dateText + QStringLiteral(" года "),
        QStringLiteral("Время события: ") + time.toString(kLongTimeFormat),
        QStringLiteral("Вычисленная славянская дата: %1 %2(%3) %4")
            .arg(m.SlavDen)
            .arg(FromUtf8(SlavMonthNames[m.SlavMes]))
            .arg(m.SlavMes)
            .arg(m.SlavYear),
        QStringLiteral("Вычисленное славянское время: %1 %2 %3").arg(m.SlavChas).arg(m.Chast).arg(m.Dolya),
    };
    for (const QString& line : lines) document.AddNL(Through1251(line), TextStyleNo::Heading, ParaStyleNo::Normal);
    // The hour's name joins the last header line; then the sections in their fixed order.
    WriteHourName(document, m);
    WriteBirthTime(document, m);
    WriteSummerEssence(document, m);
    WriteWeekdayPatron(document, m);
    WriteEmotionalBasis(document, m);
    WriteSpiritualBasis(document, m);
    WriteChertogProperties(document, m);
    WriteHallProperties(document, m);
}

void Action20Execute(const TForm1& form, TRedact& editor) {
    editor.ShowReport([&form](RichDocument& d) { WriteDateReport(form, d); });
}
