// Renders the editor window with its command menus and tool bars, a formatted paragraph, a typed
// link, the krugolet table appended by "Круголёт", the open "&Таблица" menu and the find and
// replace dialogs, for looking at them: render_commands <folder>.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QTest>

#include "FindDialog.h"
#include "Redact.h"
#include "dmActions.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const QDir out(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath());
  TRedact window;
  window.resize(1000, 700);
  window.ClearReport();
  window.Report().AddNL(QStringLiteral("Круголёт Числобога"), 1, 1);
  window.Report().AddNL(QStringLiteral("Таблица четырёх кругов по 144 лета."), 0, 0);
  window.FormatReport();
  window.show();
  app.processEvents();
  PagedEditor* editor = window.ReportEditor();
  editor->SetZoomPercent(100);
  // Bold, centred title; a typed address that becomes a link.
  QTextCursor cursor(editor->Document());
  cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
  editor->SetTextCursor(cursor);
  window.Commands->Font.Underline->trigger();
  cursor.movePosition(QTextCursor::End);
  editor->SetTextCursor(cursor);
  editor->setFocus();
  QTest::keyClick(editor, Qt::Key_Return);
  QTest::keyClicks(editor, QStringLiteral("see www.example.org and more"));
  window.AppendToReport([](RichDocument& d) {
    RichTable table = d.AddTable(3, 4);
    table.Cell(1, 1).Add(QStringLiteral("1580-81"), 0);
  });
  app.processEvents();
  QTextCursor title(editor->Document());
  title.setPosition(3);
  editor->SetTextCursor(title);
  window.Commands->SyncToCaret();
  app.processEvents();
  window.grab().save(out.filePath(QStringLiteral("commands-window.png")));

  for (const char* name : {"mitTable", "mitEdit", "mitFont", "mitPara"}) {
    auto* menu = window.findChild<QMenu*>(QString::fromLatin1(name));
    menu->popup(window.mapToGlobal(QPoint(100, 30)));
    app.processEvents();
    menu->grab().save(out.filePath(QStringLiteral("menu-%1.png").arg(QString::fromLatin1(name))));
    menu->hide();
  }
  window.Commands->ShowReplace();
  app.processEvents();
  window.Commands->FindDialog()->grab().save(out.filePath(QStringLiteral("replace-dialog.png")));
  window.Commands->ShowFind();
  app.processEvents();
  window.Commands->FindDialog()->grab().save(out.filePath(QStringLiteral("find-dialog.png")));
  return 0;
}
