// The paged editor against its goals: building and laying out a 380 x 8 report table (250 ms),
// opening and laying out a 100-page document (400 ms), typing into it (16 ms a key, and above
// tables no more than four times what plain prose costs) and exporting it to PDF (1 s); opening
// the largest table a file may hold (2 s).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QAbstractTextDocumentLayout>
#include <QKeyEvent>
#include <QTextCursor>
#include <QTextTable>
#include <QTemporaryDir>

#include "EditorFiles.h"
#include "DocumentFormats.h"
#include "PagedEditor.h"
#include "PageEngine.h"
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

// Opens the native file `path` into a fresh editor on every run and counts its pages.
void OpenNative(benchmark::State& state, const QString& path) {
  int pages = 0;
  for (auto _ : state) {
    PagedEditor editor;
    LoadIntoEditor(&editor, path, DocumentFormat::Native);
    pages = editor.PageCount();
  }
  state.counters["pages"] = pages;
}

void BM_Open100Pages(benchmark::State& state) { OpenNative(state, HundredPageFile(true)); }
BENCHMARK(BM_Open100Pages)->Unit(benchmark::kMillisecond)->Iterations(5);

// Where the keys of a typing benchmark go.
enum class Target {
  Prose,         // the first paragraph of prose on the page
  ProseEnd,      // the end of that paragraph
  ReportCell,    // a cell of the first report table from the page on (columns as wide as their text)
  PercentCell,   // the same cell, its table given the percentage columns Insert Table makes
  WrappingCell,  // the same cell holding a paragraph longer than its column can show on a line
};

// The first table of the root frame whose top is at or below `y`.
QTextTable* TableBelow(QTextDocument* document, double y) {
  for (QTextFrame* frame : document->rootFrame()->childFrames())
    if (auto* table = qobject_cast<QTextTable*>(frame))
      if (document->documentLayout()->frameBoundingRect(table).top() >= y) return table;
  return nullptr;
}

// A caret for `target` on page `page` (0: the start of the document).
QTextCursor CaretFor(PagedEditor* editor, int page, Target target) {
  QTextCursor cursor(editor->Document());
  const double y = page > 0 ? editor->Geometry().TextRect(page).top() : 0;
  if (target == Target::Prose || target == Target::ProseEnd) {
    if (page > 0) cursor.setPosition(editor->Document()->documentLayout()->hitTest({100, y + 1}, Qt::FuzzyHit));
    while (cursor.currentTable() && cursor.movePosition(QTextCursor::NextBlock)) {
    }
    if (target == Target::ProseEnd) cursor.movePosition(QTextCursor::EndOfBlock);
    return cursor;
  }
  QTextTable* table = TableBelow(editor->Document(), y);
  if (!table) return cursor;
  if (target == Target::PercentCell) {
    QTextTableFormat format = table->format();
    format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
    format.setColumnWidthConstraints(QVector<QTextLength>(
        table->columns(), QTextLength(QTextLength::PercentageLength, 100.0 / table->columns())));
    table->setFormat(format);
  }
  if (target == Target::WrappingCell) {
    cursor.setPosition(table->cellAt(1, 1).firstPosition());
    cursor.insertText(QStringLiteral("Рождённый в этот час наделён спокойной силой и умением "
                                     "доводить начатое до конца, ему легко даются ремёсла. "));
    cursor.setPosition(table->cellAt(1, 1).firstPosition() + 30);
    return cursor;
  }
  cursor.setPosition(table->cellAt(1, 1).firstPosition() + 7);  // inside the year of "Лето 7524"
  return cursor;
}

// Typing into a 100-page document, with 212 report tables (Arg 1) or plain prose of the same
// length (Arg 0), at its start (second Arg 0) or in the middle (second Arg 50, page 50). Each
// iteration is one key of a sentence with spaces, so lines wrap now and then as they do when a
// person types; the time is a key press, everything it causes and the repaint.
void TypeKeys(benchmark::State& state, bool tables, int page, Target target,
              const QString& keys = QStringLiteral("Летний ветер над рекою ")) {
  PagedEditor editor;
  LoadIntoEditor(&editor, HundredPageFile(tables), DocumentFormat::Native);
  editor.resize(800, 600);
  editor.show();
  editor.setFocus();
  editor.SetTextCursor(CaretFor(&editor, page, target));
  editor.ShowPage(editor.CurrentPage() - 1);
  QApplication::processEvents();
  const int before = EngineFullLayouts(editor.Document());
  int k = 0;
  for (auto _ : state) {
    const QString text = keys.mid(k++ % keys.size(), 1);
    const int key = text == QStringLiteral("\r") ? Qt::Key_Return
                    : text == QStringLiteral(" ") ? Qt::Key_Space
                                                  : Qt::Key_A;
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(editor.viewport(), &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(editor.viewport(), &release);
    QApplication::processEvents();
    editor.viewport()->repaint();
  }
  state.counters["pages"] = editor.PageCount();
  state.counters["tables"] = double(editor.Doc().Tables().size());
  // How many keys laid the whole document out again (all of them, until layout is incremental).
  const double typed = double(state.iterations());
  state.counters["full_layouts_%"] = typed > 0 ? 100.0 * (EngineFullLayouts(editor.Document()) - before) / typed : 0;
}

void BM_Type100Pages(benchmark::State& state) {
  TypeKeys(state, state.range(0) != 0, int(state.range(1)), Target::Prose);
}
BENCHMARK(BM_Type100Pages)
    ->Args({0, 0})->Args({1, 0})->Args({0, 50})->Args({1, 50})
    ->Unit(benchmark::kMillisecond)->Iterations(120);

// Typing inside a table cell of the report (Arg 0: a report table, whose columns follow their
// text; Arg 1: the same table with percentage columns, as Insert Table makes them; Arg 2: the
// report table's cell holding a long paragraph that its column wraps) at the start of the
// document or on page 50 (second Arg); compare with typing prose, BM_Type100Pages/0/0 and /0/50.
// A short text outgrows a report table's column after a few keys, and every key after that
// widens the table, which Qt then lays out again with everything after it.
void BM_TypeInCell100Pages(benchmark::State& state) {
  static const Target targets[] = {Target::ReportCell, Target::PercentCell, Target::WrappingCell};
  TypeKeys(state, true, int(state.range(1)), targets[state.range(0)]);
}
BENCHMARK(BM_TypeInCell100Pages)
    ->Args({0, 0})->Args({1, 0})->Args({2, 0})->Args({0, 50})->Args({1, 50})->Args({2, 50})
    ->Unit(benchmark::kMillisecond)->Iterations(60);

// A new paragraph moves everything below it: the layout after the caret is done again.
void BM_Enter100Pages(benchmark::State& state) {
  TypeKeys(state, state.range(0) != 0, int(state.range(1)), Target::Prose, QStringLiteral("\r"));
}
BENCHMARK(BM_Enter100Pages)->Args({0, 0})->Args({1, 0})->Unit(benchmark::kMillisecond)->Iterations(10);

// New paragraphs typed after the first paragraph of the document: a short sentence and Enter,
// again and again; every key counts, Enter included.
void BM_TypeParagraphs100Pages(benchmark::State& state) {
  TypeKeys(state, state.range(0) != 0, 0, Target::ProseEnd, QStringLiteral("\rЛетний ветер над рекою."));
}
BENCHMARK(BM_TypeParagraphs100Pages)->Args({0})->Args({1})->Unit(benchmark::kMillisecond)->Iterations(96);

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

// The largest tables a native file may hold (100 x 100 cells, and the long, narrow shape of
// the same count) open in under 2 s.
QString TableFile(int rows, int columns) {
  static QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("table-%1x%2.rvd").arg(rows).arg(columns));
  if (QFile::exists(file)) return file;
  PagedEditor editor;
  RichTable table = editor.AddTable(rows, columns);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) table.Cell(r, c).Add(QString::number(r * columns + c), 0);
  SaveFromEditor(&editor, file, DocumentFormat::Native);
  return file;
}

void BM_OpenLargestTable(benchmark::State& state) {
  const QString path = TableFile(int(state.range(0)), int(state.range(1)));
  OpenNative(state, path);
  state.counters["kB"] = double(QFileInfo(path).size()) / 1024;
}
BENCHMARK(BM_OpenLargestTable)->Args({100, 100})->Args({3333, 3})
    ->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
