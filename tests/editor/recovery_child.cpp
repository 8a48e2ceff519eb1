// A session of the editor window that keeps copies of its documents and never closes cleanly:
// recovery_child <recovery folder> <document>. It opens the document, changes it, writes the
// copies, says "ready" and waits to be killed.
#include <QApplication>
#include <QTextCursor>
#include <cstdio>

#include "DocumentRecovery.h"
#include "Redact.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc != 3) return 2;
  auto* window = new TRedact;
  auto* recovery = new DocumentRecovery(window, QString::fromLocal8Bit(argv[1]));
  if (!window->OpenFile(QString::fromLocal8Bit(argv[2]), DocumentFormat::TextUnicode)) return 3;
  QTextCursor cursor(window->ActiveEditor->Document());
  cursor.movePosition(QTextCursor::End);
  cursor.insertText(QStringLiteral(" и несохранённая правка"));
  recovery->SaveNow();
  std::puts("ready");
  std::fflush(stdout);
  return app.exec();
}
