// The paged editor against its goals: building and laying out a 380 x 8 report table (250 ms),
// opening and laying out a 100-page document (400 ms), typing one character at its start (16 ms)
// and exporting it to PDF (1 s).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QTemporaryDir>

#include "EditorFiles.h"
#include "DocumentFormats.h"
#include "PagedEditor.h"
#include "ReportSample.h"

namespace {

// Native files of at least 100 pages, written once: report-like (prose with a small table in
// every second section) and plain prose.
QString HundredPageFile(bool tables) {
  static QTemporaryDir dir;
  const QString file = dir.filePath(tables ? QStringLiteral("report.rvd") : QStringLiteral("prose.rvd"));
  if (QFile::exists(file)) return file;
  PagedEditor editor;
  int sections = 30;
  for (;;) {
    editor.Clear();
    if (tables) {
      WriteSampleReport(editor.Doc(), sections);
    } else {
      for (int s = 0; s < sections; ++s) {
        editor.AddNL(QStringLiteral("Раздел %1").arg(s + 1), 1, 0);
        for (int k = 0; k < 3; ++k)
          editor.AddNL(QStringLiteral("Рождённый в этот час наделён спокойной силой и умением "
                                      "доводить начатое до конца. Ему легко даются ремёсла, "
                                      "требующие терпения и точной руки."), 0, 0);
      }
    }
    editor.Format();
    if (editor.PageCount() >= 100) break;
    sections = sections * 100 / editor.PageCount() + 2;
  }
  SaveFromEditor(&editor, file, DocumentFormat::Native);
  return file;
}

void BM_ReportTable380x8(benchmark::State& state) {
  for (auto _ : state) {
    PagedEditor editor;
    editor.AddNL(QStringLiteral("Круголёт"), 1, 1);
    RichTable table = editor.AddTable(380, 8);
    for (int r = 0; r < 380; ++r)
      for (int c = 0; c < 8; ++c)
        table.Cell(r, c).Add(QString::number(7521 + r * 8 + c), c == 0 ? 1 : 0);
    editor.Format();
    benchmark::DoNotOptimize(editor.PageCount());
  }
}
BENCHMARK(BM_ReportTable380x8)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Open100Pages(benchmark::State& state) {
  const QString path = HundredPageFile(true);
  int pages = 0;
  for (auto _ : state) {
    PagedEditor editor;
    LoadIntoEditor(&editor, path, DocumentFormat::Native);
    pages = editor.PageCount();
  }
  state.counters["pages"] = pages;
}
BENCHMARK(BM_Open100Pages)->Unit(benchmark::kMillisecond)->Iterations(5);

// Qt lays out every table after a change anew when the document is paginated, so the cost of a
// keystroke grows with the tables below the caret; prose alone is only moved down.
void BM_TypeAtStartOf100Pages(benchmark::State& state) {
  PagedEditor editor;
  LoadIntoEditor(&editor, HundredPageFile(state.range(0) != 0), DocumentFormat::Native);
  editor.resize(800, 600);
  editor.show();
  editor.setFocus();
  QApplication::processEvents();
  for (auto _ : state) {
    // A key press on the view, and everything it causes up to the repaint.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("а"));
    QApplication::sendEvent(editor.viewport(), &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, QStringLiteral("а"));
    QApplication::sendEvent(editor.viewport(), &release);
    QApplication::processEvents();
    editor.viewport()->repaint();
  }
  state.counters["pages"] = editor.PageCount();
  state.counters["tables"] = double(editor.Doc().Tables().size());
}
BENCHMARK(BM_TypeAtStartOf100Pages)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(40);

void BM_ExportPdf100Pages(benchmark::State& state) {
  PagedEditor editor;
  LoadIntoEditor(&editor, HundredPageFile(true), DocumentFormat::Native);
  qint64 bytes = 0;
  for (auto _ : state) {
    const QByteArray pdf = WritePdf(editor.Document(), editor.Geometry(), PropertiesOf(editor),
                                    QStringLiteral("bench"));
    bytes = pdf.size();
  }
  state.counters["kB"] = double(bytes) / 1024;
}
BENCHMARK(BM_ExportPdf100Pages)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
