// Keys in every report the program writes, opened in the editor window, against the same keys in
// plain prose of the same length, in the same run: a letter, Enter, Backspace and a pasted word at
// the start, in the first table cell and in the middle. Prints milliseconds per key (the median of
// several, the key and the repaint it causes) and the ratio; the goal is at most 2, never above 4.
// Arguments narrow the run, for a profiler: a report's name, a place and a key (each a part of the
// names printed), e.g. `bench_reports Круголёт "first table" letter`.
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextFrame>
#include <QTextTable>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "PagedEditor.h"
#include "documents.h"
#include "moment_options.h"

namespace {

enum class Key { Letter, Enter, Backspace, Paste };
const char* const kKeyNames[] = {"letter", "Enter", "Backspace", "pasted word"};
enum class Place { Start, FirstCell, Middle };
const char* const kPlaceNames[] = {"start", "first table cell", "middle"};

// Where the caret goes for `place`: the start of the text, inside the first table's first cell, or
// the paragraph in the middle of the text. In prose a table cell means the same share of the text.
int PositionFor(QTextDocument* document, Place place, double* share) {
  const int length = document->characterCount();
  if (place == Place::Start) return 0;
  if (place == Place::FirstCell) {
    if (share && *share >= 0) return int(*share * length);
    for (QTextFrame* frame : document->rootFrame()->childFrames())
      if (auto* table = qobject_cast<QTextTable*>(frame)) {
        const int at = table->cellAt(0, 0).firstPosition();
        if (share) *share = double(at) / length;
        return at;
      }
    return -1;
  }
  return document->findBlock(length / 2).position();
}

[[gnu::noinline]] void Press(PagedEditor* editor, int key, Qt::KeyboardModifiers modifiers, const QString& text) {
  QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
  QApplication::sendEvent(editor->viewport(), &press);
  QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
  QApplication::sendEvent(editor->viewport(), &release);
  QApplication::processEvents();
  editor->viewport()->repaint();
}

// The median time of one key at `position`, in milliseconds.
double TimeKey(PagedEditor* editor, int position, Key key) {
  constexpr int kRuns = 9;
  std::vector<double> times;
  for (int run = 0; run < kRuns; ++run) {
    QTextCursor cursor(editor->Document());
    cursor.setPosition(std::min(position + (key == Key::Backspace ? 1 : 0), editor->Document()->characterCount() - 1));
    editor->SetTextCursor(cursor);
    QApplication::processEvents();
    QElapsedTimer timer;
    timer.start();
    switch (key) {
      case Key::Letter: Press(editor, Qt::Key_A, Qt::NoModifier, QStringLiteral("ж")); break;
      case Key::Enter: Press(editor, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r")); break;
      case Key::Backspace: Press(editor, Qt::Key_Backspace, Qt::NoModifier, QString()); break;
      case Key::Paste: Press(editor, Qt::Key_V, Qt::ControlModifier, QString()); break;
    }
    times.push_back(timer.nsecsElapsed() / 1e6);
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

// Plain prose of `length` characters, in the editor's standard styles.
void WriteProse(PagedEditor* editor, int length) {
  editor->Clear();
  int written = 0;
  for (int s = 0; written < length; ++s) {
    const QString title = QStringLiteral("Раздел %1").arg(s + 1);
    editor->AddNL(title, 1, 0);
    const QString text = QStringLiteral(
        "Рождённый в этот час наделён спокойной силой и умением доводить начатое до "
        "конца. Ему легко даются ремёсла, требующие терпения и точной руки.");
    editor->AddNL(text, 0, 0);
    written += int(title.size() + text.size()) + 2;
  }
  editor->Format();
}

// Whether `name` is among those the arguments ask for (the `index`th argument, when given).
bool Wanted(int argc, char** argv, int index, const QString& name) {
  return index >= argc || name.contains(QString::fromLocal8Bit(argv[index]), Qt::CaseInsensitive);
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QGuiApplication::clipboard()->setText(QStringLiteral("Круголёт "));
  MomentInput input;
  input.date = {2021, 9, 25};
  input.time = {12, 0, 0};
  input.today = CliDate{2021, 9, 25};
  std::printf("%-18s %-17s %-12s %9s %9s %6s\n", "report", "place", "key", "ms", "prose ms", "ratio");
  double worst = 0;
  for (const ReportKindInfo& kind : ReportKinds()) {
    if (!Wanted(argc, argv, 1, QString::fromUtf8(std::string(kind.name).c_str()))) continue;
    PagedEditor report, prose;
    for (PagedEditor* editor : {&report, &prose}) {
      editor->resize(900, 700);
      editor->show();
    }
    WriteReportInto(report, kind.kind, input);
    WriteProse(&prose, report.Document()->characterCount());
    for (const Place place : {Place::Start, Place::FirstCell, Place::Middle}) {
      double share = -1;
      const int at = PositionFor(report.Document(), place, &share);
      if (at < 0 || !Wanted(argc, argv, 2, QString::fromLatin1(kPlaceNames[int(place)]))) continue;
      for (const Key key : {Key::Letter, Key::Enter, Key::Backspace, Key::Paste}) {
        if (!Wanted(argc, argv, 3, QString::fromLatin1(kKeyNames[int(key)]))) continue;
        const double ours = TimeKey(&report, PositionFor(report.Document(), place, nullptr), key);
        const double plain = TimeKey(&prose, PositionFor(prose.Document(), place, &share), key);
        const double ratio = plain > 0 ? ours / plain : 0;
        worst = std::max(worst, ratio);
        std::printf("%-18s %-17s %-12s %9.2f %9.2f %6.1f\n", std::string(kind.name).c_str(), kPlaceNames[int(place)],
                    kKeyNames[int(key)], ours, plain, ratio);
        std::fflush(stdout);
      }
    }
  }
  std::printf("worst ratio %.1f (goal 2, at most 4)\n", worst);
  return 0;
}
