// The documents and pictures of the command line: each kind in each format opens in a reader of
// its own, the documents and pictures equal those of the windows, and the iCalendar file of a
// summer reads back through libical.
#include <gtest/gtest.h>
#include <libical/ical.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTimeEdit>
#include <QXmlStreamReader>

#include "DateReport.h"
#include "LifeActivityChart.h"
#include "PriestSquare.h"
#include "PagedEditor.h"
#include "RichView.h"
#include "Redact.h"
#include "RtfFormat.h"
#include "ReferenceDocuments.h"
#include "ToolWindow.h"
#include "Guard.h"
#include "WindowSet.h"
#include "MainWindow.h"
#include "Biorhythms.h"
#include "documents.h"
#include "SummerIcs.h"
#include "pictures.h"
#include "TitloForm.h"

namespace {

// Every MomentInput built here shares one fixed "today", 25 September 2021 at noon, so reports
// that read the reference day come out the same on every run. The person's name defaults to empty
// and the season to summer.
MomentInput Moment(CliDate date, CliTime time, bool winter = false, std::u16string name = u"") {
    MomentInput in;
    in.date = date;
    in.time = time;
    in.winter = winter;
    in.name = std::move(name);
    in.today = CliDate{2021, 9, 25};
    in.todayTime = CliTime{12, 0, 0};
    return in;
}

// Waits at most 60000 ms, one minute, for the tool. Failures are EXPECTs rather than ASSERTs, so
// the caller still gets whatever standard output was read, possibly empty. Standard error goes
// into the failure message, and standard output is decoded as UTF-8.
QString RunTool(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    EXPECT_TRUE(p.waitForFinished(60000)) << program.toStdString();
    EXPECT_EQ(p.exitCode(), 0) << program.toStdString() << ": " << p.readAllStandardError().toStdString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Writes the bytes under the test's temporary directory and returns the full path, so an outside
// tool can open the file by name. QTemporaryDir removes the file when the test ends.
QString Save(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
    const QString path = dir.filePath(name);
    SaveFileAtomically(path, bytes);
    return path;
}

// Each check reads the bytes with a reader that is not ours, where there is one.
void CheckPdf(const QTemporaryDir& dir, const QString& name, const QByteArray& pdf) {
    // pdfinfo prints one "Key: value" line per field, and the page count is taken from the
    // "Pages:" line.
    const QString info = RunTool(QStringLiteral("pdfinfo"), {Save(dir, name + QStringLiteral(".pdf"), pdf)});
    const int at = info.indexOf(QStringLiteral("Pages:"));
    ASSERT_GE(at, 0) << info.toStdString();
    // Skips the 6 characters of "Pages:" and keeps the rest of that line. For example, "Pages:
    // 3" gives 3. toInt returns 0 when it cannot parse, so an unreadable count also fails the
    // check of at least one page.
    EXPECT_GE(info.mid(at + 6).section(u'\n', 0, 0).trimmed().toInt(), 1) << name.toStdString();
}

void CheckOdt(const QTemporaryDir& dir, const QString& name, const QByteArray& odt) {
    const QString path = Save(dir, name + QStringLiteral(".odt"), odt);
    // unzip -p writes a member's bytes to standard output. The exact comparison means the mimetype
    // member must hold that string with no trailing newline.
    EXPECT_EQ(RunTool(QStringLiteral("unzip"), {QStringLiteral("-p"), path, QStringLiteral("mimetype")}),
              QStringLiteral("application/vnd.oasis.opendocument.text"));
    for (const QString& part : {QStringLiteral("content.xml"), QStringLiteral("styles.xml"), QStringLiteral("META-INF/manifest.xml")}) {
        // QXmlStreamReader reports malformed XML only as it reads, so each part is read to its end
        // before hasError is checked.
        QXmlStreamReader xml(RunTool(QStringLiteral("unzip"), {QStringLiteral("-p"), path, part}));
        while (!xml.atEnd()) xml.readNext();
        EXPECT_FALSE(xml.hasError()) << name.toStdString() << " " << part.toStdString() << ": " << xml.errorString().toStdString();
    }
}

// Collapses runs of whitespace and trims the ends, so the HTML and RTF round trips are compared on
// their words, not on how paragraphs are broken or spaced.
QString Words(const QString& text) { return text.simplified(); }

// Each test gets a fresh temporary directory for the files it writes.
class Documents : public testing::Test {
protected:
    QTemporaryDir dir;
};

TEST_F(Documents, EveryKindInEveryFormatOpens) {
    PagedEditor editor;
    const MomentInput in = Moment({2021, 9, 25}, {9, 5, 0}, true, u"ИВАН");
    // One editor is reused for every kind. PDF and ODT are checked by outside readers, HTML and
    // RTF by their words, TXT exactly, and the native format exactly along with its page setup.
    for (const ReportKindInfo& kind : ReportKinds()) {
        SCOPED_TRACE(std::string(kind.name));
        const QString name = QString::fromUtf8(kind.name.data(), static_cast<qsizetype>(kind.name.size()));
        WriteReportInto(editor, kind.kind, in);
        const QString text = editor.Document()->toPlainText();
        // A report shorter than 100 characters counts as written wrongly, and the ASSERT skips its
        // format checks.
        ASSERT_GT(text.size(), 100);

        CheckPdf(dir, name, EncodeFromEditor(&editor, EditorFormatOf(OutputFormat::Pdf), name));
        CheckOdt(dir, name, EncodeFromEditor(&editor, EditorFormatOf(OutputFormat::Odt), name));

        QTextDocument html;
        html.setHtml(QString::fromUtf8(EncodeFromEditor(&editor, EditorFormatOf(OutputFormat::Html), name)));
        EXPECT_EQ(Words(html.toPlainText()), Words(text));

        const QString txt = QString::fromUtf8(EncodeFromEditor(&editor, EditorFormatOf(OutputFormat::Txt), name));
        // txt is copied before replace because replace changes the string in place and txt is
        // const. Turning CRLF into LF lets the text compare exactly with DocumentPlainText.
        EXPECT_EQ(QString(txt).replace(QStringLiteral("\r\n"), QStringLiteral("\n")), DocumentPlainText(editor.Document()));

        QTextDocument rtf;
        ReadRtf(EncodeFromEditor(&editor, EditorFormatOf(OutputFormat::Rtf), name), &rtf, nullptr);
        EXPECT_EQ(Words(rtf.toPlainText()), Words(text));

        QTextDocument native;
        DocumentProperties properties;
        // The native format is the only one compared without Words, and the only one whose page
        // settings are read back.
        ReadNative(EncodeFromEditor(&editor, EditorFormatOf(OutputFormat::Rvd), name), &native, &properties);
        EXPECT_EQ(native.toPlainText(), text);
        EXPECT_EQ(properties.page, editor.Page());
    }
}

// The krugolet table needs the width of a landscape page, from the command line as in the editor.
TEST_F(Documents, KrugoletIsPrintedOnLandscapePages) {
    const MomentInput in = Moment({2021, 9, 25}, {9, 5, 0});
    for (const ReportKind kind : {ReportKind::Krugolet, ReportKind::KrugoletSlav}) {
        PagedEditor editor;
        // The page is read before the report is written, so it is the portrait page that
        // KrugoletPage derives the landscape page from.
        const PageSetup portrait = editor.Page();
        WriteReportInto(editor, kind, in);
        EXPECT_EQ(editor.Page(), KrugoletPage(portrait));
        const QString pdf = Save(dir, QStringLiteral("krugolet.pdf"),
                                 EncodeFromEditor(&editor, EditorFormatOf(OutputFormat::Pdf), QStringLiteral("krugolet")));
        const QString info = RunTool(QStringLiteral("pdfinfo"), {pdf});
        // pdfinfo's "Page size:" line gives width then height. Landscape means the first captured
        // number is larger than the second.
        const QRegularExpression size(QStringLiteral("Page size:\\s+([0-9.]+) x ([0-9.]+)"));
        const QRegularExpressionMatch m = size.match(info);
        ASSERT_TRUE(m.hasMatch()) << info.toStdString();
        EXPECT_GT(m.captured(1).toDouble(), m.captured(2).toDouble()) << info.toStdString();
    }
}

// The main window at a moment, as the user enters it.
struct Window {
    // dir is declared before form, so it is built first. form's initializer calls dir.filePath,
    // which would fail if the order were swapped.
    QTemporaryDir dir;
    TForm1 form{dir.filePath(QStringLiteral("data.dats"))};
    explicit Window(const MomentInput& in) {
        form.Edit1->setText(QString::fromStdU16String(in.name));
        form.CheckBox1->setChecked(in.winter);
        // The user picks the year, the month and the day from the lists, then the time.
        const std::pair<QComboBox*, int> picks[] = {{form.ComboBox3, form.ComboBox3->findText(QString::number(in.date.year))},
                                                    {form.ComboBox2, in.date.month - 1},
                                                    {form.ComboBox1, in.date.day - 1}};
        // setCurrentIndex does not emit QComboBox::activated, which Qt emits only on user
        // interaction. Emitting it by hand runs the window's handlers as a real pick would. Month
        // and day become zero-based indices, so September gives index 8. The year's index comes
        // from findText, which gives -1 when that year is not listed.
        for (const auto& [box, index] : picks) {
            box->setCurrentIndex(index);
            emit box->activated(index);
        }
        // As with the lists, setting the picker alone does not run the window's handler, so
        // DateTimePicker1Change is called right after.
        form.SetPickerDateTime(QDate(in.date.year, in.date.month, in.date.day),
                               QTime(in.time.hour, in.time.minute, in.time.second));
        form.DateTimePicker1Change();
    }
};

// The share of pixels that are not white.
double InkShare(const QImage& image) {
    // The count is kept in qint64, so even large print-scale images do not overflow it. For
    // example, 250 non-white pixels in a 100 by 100 image give 0.025.
    qint64 ink = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) ink += image.pixel(x, y) != qRgb(255, 255, 255);
    return static_cast<double>(ink) / (static_cast<double>(image.width()) * image.height());
}

std::vector<RichParagraph> Paragraphs(PagedEditor& editor) { return editor.Doc().Paragraphs(); }

TEST_F(Documents, DateReportAndSquareEqualTheWindows) {
    // The three moments cover a winter moment with a name, a leap day one second before midnight,
    // and midnight of 31 December.
    const MomentInput moments[] = {
        Moment({2021, 9, 25}, {9, 5, 0}, true, u"ИВАН"),
        Moment({2000, 2, 29}, {23, 59, 59}),       // a leap day late in the evening
        Moment({1999, 12, 31}, {0, 0, 0}, false, u"МАРЬЯ"),  // the last day of a year
    };
    for (const MomentInput& in : moments) {
        SCOPED_TRACE(testing::Message() << in.date.year << "-" << in.date.month << "-" << in.date.day);
        Window window(in);
        const TSlavDateTime windowMoment = window.form.Moment();
        PagedEditor windows;
        // BeginWriting, WriteDateReport and Format are called in this order to build the window's
        // date report the way the window writes it.
        windows.BeginWriting();
        WriteDateReport(window.form, windows.Doc());
        windows.Format();

        PagedEditor cli;
        // The command line must reach the same moment as the window before their reports are worth
        // comparing.
        EXPECT_EQ(MomentOf(in), windowMoment);
        WriteReportInto(cli, ReportKind::Date, in);
        const auto a = Paragraphs(windows), b = Paragraphs(cli);
        ASSERT_EQ(a.size(), b.size());
        // Text and both styles are compared paragraph by paragraph, and the index goes into the
        // message so a mismatch can be located.
        for (std::size_t i = 0; i < a.size(); ++i) {
            EXPECT_EQ(a[i].text, b[i].text) << i;
            EXPECT_EQ(a[i].textStyle, b[i].textStyle) << i;
            EXPECT_EQ(a[i].paraStyle, b[i].paraStyle) << i;
        }

        TForm22 square;
        square.SetMoment(windowMoment);
        square.FormShow();
        // The cli editor is reused here. Only the plain text of the square is compared with the
        // window's view, not its styles.
        WriteReportInto(cli, ReportKind::Square, in);
        EXPECT_EQ(cli.Document()->toPlainText(), square.RichView1->document()->toPlainText());
    }
}

TEST_F(Documents, PicturesEqualTheWindows) {
    const TSlavDateTime moment = MomentOf(Moment({1985, 6, 14}, {7, 30, 0}));
    TForm5 life;
    life.SetMoment(moment);
    life.FormShow();
    // Both images are compared in RGB32, so QImage equality checks pixels rather than failing on a
    // different pixel format.
    EXPECT_EQ(RenderPicture({PictureKind::Life, {}, 1, moment}, 1),
              life.Image1->Canvas().convertToFormat(QImage::Format_RGB32));

    TForm2 bio;
    bio.SetMoment(moment);
    bio.SetDate(QDate(2021, 9, 25));
    bio.DateTimePicker1Change();
    // The biorhythm picture also depends on a chosen date, so the request carries the same date
    // the window was given.
    PictureRequest request{PictureKind::Bio, QDate(2021, 9, 25), 1, moment};
    EXPECT_EQ(RenderPicture(request, 1), bio.Image1->Canvas().convertToFormat(QImage::Format_RGB32));

    // The numbers run from one digit to twelve, which needs a 64-bit integer.
    for (std::int64_t number : {1LL, 1992LL, 987654321012LL}) {
        TTitloFrm titlo;
        titlo.Edit1->setText(QString::number(number));
        const QImage picture = RenderPicture({PictureKind::Titlo, {}, number}, 1);
        EXPECT_EQ(picture, titlo.Canvas().Image().convertToFormat(QImage::Format_RGB32)) << number;
        // At print scale the picture is the same drawing, only finer: as much of it is ink.
        const QImage big = RenderPicture({PictureKind::Titlo, {}, number}, 4);
        EXPECT_EQ(big.size(), picture.size() * 4);
        const double small = InkShare(picture), fine = InkShare(big);
        // More than 1% ink proves something was drawn. The finer picture's share must lie within
        // 35% of it: a share of 0.10 allows 0.065 to 0.135.
        EXPECT_GT(small, 0.01);
        EXPECT_NEAR(fine, small, small * 0.35) << number;
    }
}

TEST_F(Documents, CalendarOfASummerReadsBackThroughLibical) {
    const MomentInput in = Moment({2021, 9, 25}, {12, 0, 0});
    const TSlavDateTime moment = MomentOf(in);
    const std::vector<MarkedDay> days = MarkedDaysOfSummer(moment);
    // The file is written with a fixed UTC stamp, so the output does not depend on the clock.
    const QByteArray ics = WriteSummerIcs(moment, QDateTime(QDate(2021, 9, 25), QTime(12, 0), Qt::UTC));

    // icalparser_parse_string returns null when it cannot parse, which the ASSERT catches.
    icalcomponent* calendar = icalparser_parse_string(ics.constData());
    ASSERT_NE(calendar, nullptr);
    std::vector<std::pair<QDate, QString>> events;
    for (icalcomponent* e = icalcomponent_get_first_component(calendar, ICAL_VEVENT_COMPONENT); e;
         e = icalcomponent_get_next_component(calendar, ICAL_VEVENT_COMPONENT)) {
        const icaltimetype start = icalcomponent_get_dtstart(e), end = icalcomponent_get_dtend(e);
        EXPECT_TRUE(start.is_date);
        // Each event covers one whole day: its start plus 86400 seconds must fall on the same date
        // as its end.
        EXPECT_EQ(icaltime_compare_date_only(icaltime_add(start, icaldurationtype_from_int(24 * 3600)), end), 0);
        // libical records parse problems as error properties on the component, so a count of zero
        // means the event read back without complaint.
        EXPECT_EQ(icalcomponent_count_errors(e), 0);
        events.emplace_back(QDate(start.year, start.month, start.day), QString::fromUtf8(icalcomponent_get_summary(e)));
    }
    // The calendar is freed before the ASSERTs below, which return from the test early and would
    // otherwise leak it.
    icalcomponent_free(calendar);

    ASSERT_EQ(events.size(), days.size());
    ASSERT_GT(days.size(), 50u);
    for (std::size_t i = 0; i < days.size(); ++i) {
        EXPECT_EQ(events[i].first, days[i].date);
        // Events must appear in the same order as the marked days, each summary ending with that
        // day's Slavic date.
        EXPECT_TRUE(events[i].second.endsWith(SlavDateText(days[i]))) << events[i].second.toStdString();
    }
    // The new summer 7530 began on 21 September 2021 with Новолетие.
    EXPECT_EQ(events.front().first, QDate(2021, 9, 21));
    EXPECT_EQ(events.front().second, QStringLiteral("Новолетие — 1 Рамхатъ лета 7530"));
    // Every marked day of the summer lies within it, in order.
    for (std::size_t i = 1; i < days.size(); ++i) EXPECT_LT(days[i - 1].date, days[i].date);
    // The last marked day must fall before 22 September 2022.
    EXPECT_LT(days.back().date, QDate(2022, 9, 22));
}

// `rovalesh FILE...`: every readable file gets a tab of the editor, which is shown; a file that
// cannot be read is reported and leaves no tab behind.
TEST_F(Documents, FilesOnTheCommandLineOpenInTheEditor) {
    QStringList messages;
    // Error messages are collected instead of shown, and the previous reporter is put back at the
    // end.
    const ErrorReporter previous = SetErrorReporter(
        [&messages](QWidget*, const QString&, const QString& message) { messages.append(message); });
    CreateWindowSet(dir.filePath(QStringLiteral("data.dats")));
    TRedact& editor = *Windows().Redact;
    // Tabs are counted first because the editor may already hold some. Only the new ones are
    // checked.
    const std::size_t tabsBefore = editor.Editors.size();

    PagedEditor report;
    WriteReportInto(report, ReportKind::Compatibility, Moment({2021, 9, 25}, {12, 0, 0}));
    const QString native = Save(dir, QStringLiteral("пары.rvd"), EncodeFromEditor(&report, DocumentFormat::Native, {}));
    const QString text = Save(dir, QStringLiteral("заметка.txt"), QByteArrayLiteral("\xEB\xE5\xF2\xEE"));  // "лето", 1251

    // Of the three paths the middle one does not exist. The return value counts the files that
    // opened, and their tabs follow the order the paths were given.
    EXPECT_EQ(OpenDocumentsInEditor({native, dir.filePath(QStringLiteral("нет.rvd")), text}), 2);
    EXPECT_TRUE(editor.isVisible());
    ASSERT_EQ(editor.Editors.size(), tabsBefore + 2);
    EXPECT_EQ(editor.Editors[tabsBefore]->Document()->toPlainText(), report.Document()->toPlainText());
    EXPECT_EQ(editor.Editors[tabsBefore + 1]->Document()->toPlainText(), QStringLiteral("лето"));
    // The missing file gives exactly one message and no tab.
    EXPECT_EQ(messages.size(), 1);
    SetErrorReporter(previous);
}

}  // namespace
