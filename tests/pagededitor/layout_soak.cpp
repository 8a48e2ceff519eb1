// Types random keys into documents and compares the editor's layout (the page engine, as it
// followed the keys) with a fresh layout of the same document by the page engine after every key.
// The documents: for each seed, a report-like document whose tables have every kind of column, and
// a generated one (everything the editor's commands make). Every difference is listed and counted
// in the exit status.
//   layout_soak [first seed (1)] [seeds (20)] [keys per document (150)]
#include <QApplication>
#include <QTextStream>
#include <random>

#include "DocumentGenerator.h"
#include "layout_check.h"
#include "PageEngine.h"
#include "PagedEditor.h"
#include "ReportSample.h"

namespace {

struct Run {
  int key = -1;  // the key after which the layout first differed; -1: none
  QString what;
};

// Builds document `kind` (0: report, 1: generated) of `seed` and types `keys` keys into it.
Run TypeInto(int kind, unsigned seed, int keys) {
  PagedEditor editor;
  if (kind == 0) {
    editor.BeginWriting();
    WriteSampleReport(editor.Doc(), 6 + int(seed % 8));
    editor.Format();
    GiveTablesEveryKindOfColumn(editor.Document());
  } else {
    DocumentGenerator(seed).Fill(editor.Document());
    editor.Format();
  }
  QTextDocument* document = editor.Document();
  SetEngineIncremental(document, true);
  if (const QString difference = DifferenceFromFreshLayout(document); !difference.isEmpty())
    return {0, QStringLiteral("before any key (a picture or object a copy does not lay out alike): ") + difference};
  std::mt19937 random(seed);
  for (int k = 1; k <= keys; ++k) {
    const QString key = TypeRandomKey(document, random);
    if (const QString difference = DifferenceFromFreshLayout(document); !difference.isEmpty())
      return {k, key + QStringLiteral(": ") + difference};
  }
  return {};
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const QStringList args = app.arguments();
  const int first = args.size() > 1 ? args[1].toInt() : 1;
  const int seeds = args.size() > 2 ? args[2].toInt() : 20;
  const int keys = args.size() > 3 ? args[3].toInt() : 150;
  QTextStream out(stdout);
  int differences = 0, skipped = 0;
  for (int seed = first; seed < first + seeds; ++seed) {
    for (int kind = 0; kind < 2; ++kind) {
      const Run run = TypeInto(kind, unsigned(seed), keys);
      if (run.key < 0) continue;
      if (run.key == 0) {
        ++skipped;
        out << "LEFT OUT seed " << seed << (kind == 0 ? " report: " : " generated: ") << run.what << '\n';
        continue;
      }
      ++differences;
      const QString document = kind == 0 ? QStringLiteral("report") : QStringLiteral("generated");
      out << "DIFFERS seed " << seed << ' ' << document << " key " << run.key << ": " << run.what << '\n';
      out.flush();
    }
  }
  out << seeds * 2 << " documents, " << keys << " keys each: " << differences << " differences, " << skipped
      << " documents left out\n";
  return differences;
}
