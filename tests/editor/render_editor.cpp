// Renders the editor window with a report-like document at several zooms, and exports the same
// document to PDF and ODT, for looking at them: render_editor <folder>.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPrintPreviewWidget>
#include <QPrinter>

#include "EditorFiles.h"
#include "DocumentFormats.h"
#include "PagedEditor.h"
#include "Redact.h"
#include "ReportSample.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const QDir out(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath());
  TRedact window;
  window.ClearReport();
  WriteSampleReport(window.Report(), 6);
  window.FormatReport();
  window.show();
  for (double zoom : {49.0, 100.0, 200.0}) {
    window.ReportEditor()->SetZoomPercent(zoom);
    if (zoom > 100) window.ReportEditor()->ShowPage(1);
    app.processEvents();
    window.grab().save(out.filePath(QStringLiteral("editor-%1.png").arg(int(zoom))));
  }
  // Three tabs: the report, a saved document and a modified new one.
  {
    TRedact tabs;
    tabs.ClearReport();
    WriteSampleReport(tabs.Report(), 2);
    tabs.FormatReport();
    tabs.NewDocumentExecute();
    tabs.ActiveEditor->AddNL(QStringLiteral("Заметка"), 1, 0);
    tabs.ActiveEditor->Format();
    tabs.DocumentFileChanged(tabs.ActiveEditor, out.filePath(QStringLiteral("заметка.rvd")),
                             DocumentFormat::Native, false);
    tabs.NewDocumentExecute();
    tabs.ActiveEditor->AddNL(QStringLiteral("Черновик"), 0, 0);
    tabs.ActiveEditor->Format();
    tabs.ActiveEditor->SetModified(true);
    tabs.show();
    app.processEvents();
    tabs.grab().save(out.filePath(QStringLiteral("editor-tabs.png")));
  }
  PagedEditor* editor = window.ReportEditor();
  SaveFromEditor(editor, out.filePath(QStringLiteral("report.pdf")), DocumentFormat::Pdf);
  SaveFromEditor(editor, out.filePath(QStringLiteral("report.odt")), DocumentFormat::Odt);
  SaveFromEditor(editor, out.filePath(QStringLiteral("report.html")), DocumentFormat::Html);
  SaveFromEditor(editor, out.filePath(QStringLiteral("report.rvd")), DocumentFormat::Native);
  // The print preview draws the pages the printer gets.
  QPrinter printer(QPrinter::HighResolution);
  printer.setPageLayout(editor->Page().PrinterLayout());
  QPrintPreviewWidget preview(&printer);
  QObject::connect(&preview, &QPrintPreviewWidget::paintRequested, editor,
                   [editor](QPrinter* target) { editor->Print(target); });
  preview.resize(900, 650);
  preview.setViewMode(QPrintPreviewWidget::FacingPagesView);
  preview.show();
  preview.fitInView();
  app.processEvents();
  preview.grab().save(out.filePath(QStringLiteral("preview.png")));
  return 0;
}
