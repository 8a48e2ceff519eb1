// Types random keys into documents and compares the editor's layout with a fresh layout of the
// same document after every key. The documents: for each seed, a report-like document whose
// tables have every kind of column, and a generated one (everything the editor's commands make).
// A difference that shows with the in-place shortcut on and not (or later) with it off is the
// shortcut's fault: those are listed, and counted in the exit status. Qt's own differences (its
// incremental layout against a fresh one) are only counted.
//   layout_soak [first seed (1)] [seeds (20)] [keys per document (150)]
#include <QApplication>
#include <QTextStream>
#include <random>

#include "DocumentGenerator.h"
#include "LayoutCheck.h"
#include "PagedEditor.h"
#include "PagedLayout.h"
#include "ReportSample.h"

namespace {

struct Run {
  int key = -1;  // the key after which the layout first differed; -1: none
  QString what;
};

// Builds document `kind` (0: report, 1: generated) of `seed` and types `keys` keys into it.
Run TypeInto(int kind, unsigned seed, int keys, bool inPlace) {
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
  SetLayoutInPlace(document, inPlace);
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
  int ours = 0, qts = 0, skipped = 0;
  for (int seed = first; seed < first + seeds; ++seed) {
    for (int kind = 0; kind < 2; ++kind) {
      const Run shortcut = TypeInto(kind, unsigned(seed), keys, true);
      if (shortcut.key < 0) continue;
      if (shortcut.key == 0) {
        ++skipped;
        continue;
      }
      const Run qt = TypeInto(kind, unsigned(seed), shortcut.key, false);
      const QString document = kind == 0 ? QStringLiteral("report") : QStringLiteral("generated");
      if (qt.key < 0 || qt.key > shortcut.key) {
        ++ours;
        out << "SHORTCUT seed " << seed << ' ' << document << " key " << shortcut.key << ": " << shortcut.what << '\n';
      } else {
        ++qts;
      }
      out.flush();
    }
  }
  out << seeds * 2 << " documents, " << keys << " keys each: " << ours << " differences of the shortcut, " << qts
      << " of Qt's own layout, " << skipped << " documents left out\n";
  return ours;
}
