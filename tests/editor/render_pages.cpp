// Renders the page side of the editor window for looking at it: the three layouts, the zoom fits,
// preview, the page thumbnails, the page setup dialog, and the krugolet table on portrait and
// landscape sheets (PNG and PDF): render_pages <folder>.
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QRadioButton>

#include "DialogAnswers.h"
#include "DocumentFormats.h"
#include "EditorFiles.h"
#include "Redact.h"
#include "RedactPages.h"
#include "ReferenceDocuments.h"
#include "RenderTool.h"
#include "ReportSample.h"
#include "PagePropertiesDialog.h"

namespace {

void Choose(QComboBox* list, const QString& text) {
  const int index = list->findText(text);
  list->setCurrentIndex(index);
  emit list->activated(index);
}

}  // namespace

int main(int argc, char** argv) {
  const RenderTool tool(argc, argv);
  const QDir& out = tool.out;
  auto save = [&](QWidget* widget, const QString& name) {
    QApplication::processEvents();
    widget->grab().save(out.filePath(name + QStringLiteral(".png")));
  };

  TRedact window;
  window.ClearReport();
  WriteSampleReport(window.Report(), 6);
  window.FormatReport();
  window.resize(900, 640);
  window.show();
  TRedactPages* pages = window.Pages;
  save(&window, QStringLiteral("pages-break"));
  Choose(pages->ListZoom, TRedactPages::FullPageText());
  save(&window, QStringLiteral("pages-fullpage"));
  Choose(pages->ListZoom, TRedactPages::PageWidthText());
  save(&window, QStringLiteral("pages-width"));
  pages->LayoutButton(0)->trigger();
  save(&window, QStringLiteral("pages-normal"));
  Choose(pages->ListZoom, QStringLiteral("100"));
  pages->LayoutButton(1)->trigger();
  save(&window, QStringLiteral("pages-web"));
  pages->LayoutButton(2)->trigger();
  pages->btnPreview->trigger();
  Choose(pages->ListZoom, QStringLiteral("50"));
  save(&window, QStringLiteral("pages-preview"));
  pages->btnPreview->trigger();
  pages->ShowThumbnails(true);
  save(&window, QStringLiteral("pages-thumbnails"));
  pages->ShowThumbnails(false);

  // The dialog as page setup fills it.
  Answers().pageSetup = [&](TFPageProperty* dialog) {
    dialog->show();
    save(dialog, QStringLiteral("page-setup"));
    dialog->Landscape->setChecked(true);
    return int(QDialog::Accepted);
  };
  // The krugolet table, first on the portrait sheet, then landscape through the dialog.
  window.ClearReport();
  WriteKrugoletTable(window.Report(), KrugoletVariant::Years);
  window.FormatReport();
  Choose(pages->ListZoom, TRedactPages::PageWidthText());
  save(&window, QStringLiteral("krugolet-portrait"));
  SaveFromEditor(window.ReportEditor(), out.filePath(QStringLiteral("krugolet-portrait.pdf")),
                 DocumentFormat::Pdf);
  pages->mitPageSetup->trigger();
  save(&window, QStringLiteral("krugolet-landscape"));
  SaveFromEditor(window.ReportEditor(), out.filePath(QStringLiteral("krugolet-landscape.pdf")),
                 DocumentFormat::Pdf);
  return 0;
}
