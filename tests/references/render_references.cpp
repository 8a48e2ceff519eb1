// Writes every reference document to a PDF laid out on the report's pages, and the window
// "Печать справочного материала" to a PNG, for a look by eye: render_references <folder>.
#include <QApplication>
#include <QDir>
#include <QPdfWriter>
#include <QPixmap>
#include <cstdio>
#include <functional>

#include "PagedEditor.h"
#include "ReferenceWindow.h"
#include "ReferenceDocuments.h"

// The documents are written once each into a fresh editor, printed to PDF and counted by page,
// then the window is shown and grabbed to a PNG; nothing here waits for user input.
int main(int argc, char** argv) {
  // The offscreen platform is set only when the caller has not chosen one, so the program also
  // runs without a display.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
  const QDir folder(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath());
  // A fixed moment makes the calendar PDF come out the same on every run.
  const TSlavDateTime moment = ComputeMoment(2024, 3, 8, 12, 0, 0, true, u"");

  const std::pair<const char*, std::function<void(RichDocument&)>> documents[] = {
      {"krugolet", [](RichDocument& d) { WriteKrugoletTable(d, KrugoletVariant::Years); }},
      {"krugolet_summers", [](RichDocument& d) { WriteKrugoletTable(d, KrugoletVariant::YearsAndSummers); }},
      {"kolyada_dar", [&moment](RichDocument& d) { WriteKolyadaDarCalendar(d, moment); }},
      {"essences", WriteSummerEssences},
      {"life_digits", WriteLifeDigitsReference},
      {"priest_square", WritePriestSquareReference},
      {"life_charts", WriteLifeChartsReference},
      {"compatibility", WriteCoupleCompatibility},
  };
  for (const auto& [name, write] : documents) {
    // A new editor per document keeps the page setup given to the krugolet documents from carrying
    // over to the others.
    PagedEditor editor;
    editor.resize(900, 1200);
    editor.Clear();
    // Only names starting with "krugolet" get a page setup, derived by KrugoletPage from the
    // editor's current page; the other documents keep the default page.
    if (QByteArray(name).startsWith("krugolet")) editor.SetPageSetup(KrugoletPage(editor.Page()));
    write(editor.Doc());
    editor.Format();
    const QString path = folder.filePath(QString::fromLatin1(name) + QStringLiteral(".pdf"));
    QPdfWriter pdf(path);
    pdf.setResolution(150);
    // A failed print ends the program with exit code 1, leaving any PDFs already written in the
    // folder.
    if (!editor.Print(&pdf)) {
      std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
      return 1;
    }
    std::printf("%s: %d pages\n", qPrintable(path), editor.PageCount());
  }
  // The editor factory returns null, but no button is clicked here, so the window is only shown
  // and grabbed.
  TSpravki_frm window{[] { return static_cast<TRedact*>(nullptr); }, [moment] { return moment; }};
  window.show();
  window.grab().save(folder.filePath(QStringLiteral("spravki_window.png")));
  return 0;
}
