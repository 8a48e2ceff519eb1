// Not a test: writes the date report, the calendar of the current summer and a document with
// every formatting feature as RTF into a folder, for checking them in another word processor;
// every further argument is an RTF file that is read and written back as PDF (our own rendering
// of it) and as RTF again: render_rtf <folder> [file.rtf...].
#include <QApplication>
#include <QDir>
#include <QFileInfo>

#include "DateReport.h"
#include "DocumentFormats.h"
#include "EditorFiles.h"
#include "PagedEditor.h"
#include "ReferenceDocuments.h"
#include "RenderTool.h"
#include "rtf_sample.h"
#include "MainWindow.h"
#include "WindowSet.h"

namespace {

void Save(PagedEditor& editor, const QDir& out, const QString& name) {
  editor.Format();
  SaveFromEditor(&editor, out.filePath(name + QStringLiteral(".rtf")), DocumentFormat::Rtf);
  SaveFromEditor(&editor, out.filePath(name + QStringLiteral("-ours.pdf")), DocumentFormat::Pdf);
}

}  // namespace

int main(int argc, char** argv) {
  const RenderTool tool(argc, argv);
  const QDir& out = tool.out;
  const QString home = QDir::currentPath();
  QDir::setCurrent(out.path());
  CreateWindowSet(QStringLiteral("data.dats"));
  TForm1& form = *Windows().Form1;
  form.SetPickerDateTime(QDate(2021, 9, 25), QTime(9, 5, 0));

  PagedEditor report;
  report.Clear();
  WriteDateReport(form, report.Doc());
  Save(report, out, QStringLiteral("date-report"));

  PagedEditor calendar;
  calendar.Clear();
  WriteKolyadaDarCalendar(calendar.Doc(), form.Moment());
  Save(calendar, out, QStringLiteral("summer-calendar"));

  PagedEditor every;
  BuildEveryFeature(every);
  Save(every, out, QStringLiteral("every-feature"));

  QDir::setCurrent(home);
  for (int i = 2; i < argc; ++i) {
    const QString path = QString::fromLocal8Bit(argv[i]);
    PagedEditor read;
    try {
      LoadIntoEditor(&read, path, DocumentFormat::Rtf);
      const QString base = QFileInfo(path).completeBaseName() + QStringLiteral("-read");
      SaveFromEditor(&read, out.filePath(base + QStringLiteral(".pdf")), DocumentFormat::Pdf);
      SaveFromEditor(&read, out.filePath(base + QStringLiteral(".rtf")), DocumentFormat::Rtf);
    } catch (const DocumentError& error) {
      qWarning("%s: %s", argv[i], error.what());
      return 1;
    }
  }
  return 0;
}
