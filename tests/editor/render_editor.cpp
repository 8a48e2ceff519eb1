// Renders the editor window with a report-like document at several zooms, and exports the same
// document to PDF and ODT, for looking at them: render_editor <folder>.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPrintPreviewWidget>
#include <QPrinter>

#include "DocumentFormats.h"
#include "EditorFiles.h"
#include "PagedEditor.h"
#include "Redact.h"
#include "RenderTool.h"
#include "ReportSample.h"

int main(int argc, char** argv) {
  const RenderTool tool(argc, argv);
  const QDir& out = tool.out;
  TRedact window;
  window.ClearReport();
  WriteSampleReport(window.Report(), 6);
  window.FormatReport();
  window.show();
  // Each zoom is saved as editor-<zoom>.png, for example editor-49.png. Only at 200 does
  // ShowPage(1) move the view before the grab.
  for (double zoom : {49.0, 100.0, 200.0}) {
    window.ReportEditor()->SetZoomPercent(zoom);
    if (zoom > 100) window.ReportEditor()->ShowPage(1);
    QApplication::processEvents();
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
    // The second tab is tied to заметка.rvd in the output folder in native format, and the third
    // is marked modified, so the grabbed tab bar shows both cases.
    tabs.DocumentFileChanged(tabs.ActiveEditor, out.filePath(QStringLiteral("заметка.rvd")),
                             DocumentFormat::Native, false);
    tabs.NewDocumentExecute();
    tabs.ActiveEditor->AddNL(QStringLiteral("Черновик"), 0, 0);
    tabs.ActiveEditor->Format();
    tabs.ActiveEditor->SetModified(true);
    tabs.show();
    QApplication::processEvents();
    tabs.grab().save(out.filePath(QStringLiteral("editor-tabs.png")));
  }
  PagedEditor* editor = window.ReportEditor();
  SaveFromEditor(editor, out.filePath(QStringLiteral("report.pdf")), DocumentFormat::Pdf);
  SaveFromEditor(editor, out.filePath(QStringLiteral("report.odt")), DocumentFormat::Odt);
  SaveFromEditor(editor, out.filePath(QStringLiteral("report.html")), DocumentFormat::Html);
  SaveFromEditor(editor, out.filePath(QStringLiteral("report.rvd")), DocumentFormat::Native);
  // The print preview draws the pages the printer gets.
  QPrinter printer(QPrinter::HighResolution);
  // The printer takes the editor's page layout, so the preview pages have the same layout as the
  // editor's pages.
  printer.setPageLayout(editor->Page().PrinterLayout());
  QPrintPreviewWidget preview(&printer);
  // The preview asks for its pages through paintRequested. The editor, as context object, draws
  // them into the preview's printer with Print.
  QObject::connect(&preview, &QPrintPreviewWidget::paintRequested, editor,
                   [editor](QPrinter* target) { editor->Print(target); });
  preview.resize(900, 650);
  preview.setViewMode(QPrintPreviewWidget::FacingPagesView);
  preview.show();
  // fitInView runs after show, so the fit uses the size of the shown widget.
  preview.fitInView();
  QApplication::processEvents();
  preview.grab().save(out.filePath(QStringLiteral("preview.png")));
  return 0;
}
