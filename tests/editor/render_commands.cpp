// Renders the editor window with its command menus and tool bars, a formatted paragraph, a typed
// link, the krugolet table appended by "Круголёт", the open "&Таблица" menu and the find and
// replace dialogs, for looking at them: render_commands <folder>.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QMenu>
#include <QTest>
#include <QTextBlock>

#include "CommandDialogs.h"
#include "DialogAnswers.h"
#include "DocumentStatistics.h"
#include "EditorActions.h"
#include "EditorFiles.h"
#include "EditorOperations.h"
#include "FindDialog.h"
#include "Redact.h"
#include "RenderTool.h"

namespace {

// Makes from..to the editor's selection, with the anchor at from and the caret at to. Passing the
// same position twice gives a bare caret, which the paragraph commands below use to act on a
// single paragraph.
void Select(PagedEditor* editor, int from, int to) {
  QTextCursor cursor(editor->Document());
  cursor.setPosition(from);
  cursor.setPosition(to, QTextCursor::KeepAnchor);
  editor->SetTextCursor(cursor);
}

// Paragraphs that show every character and paragraph format the commands set.
void WriteFormattedSample(TRedact& window, PagedEditor* editor) {
  QTextCursor cursor(editor->Document());
  const QStringList lines = {
      QStringLiteral("Полужирный, курсив, подчёркнутый, зачёркнутый и надчёркнутый текст"),
      QStringLiteral("Вода H2O и степень x2; все прописные буквы"),
      QStringLiteral("Цветной текст на жёлтом фоне"),
      QStringLiteral("Первый пункт списка"),
      QStringLiteral("Второй пункт списка"),
      QStringLiteral("Первый шаг"),
      QStringLiteral("Второй шаг"),
      QStringLiteral("Абзац с отступом, полуторным интервалом и своим фоном: строки его длинны "
                     "настолько, что переносятся, и видно расстояние между ними."),
      QStringLiteral("Абзац по центру после разрыва страницы"),
  };
  for (int i = 0; i < lines.size(); ++i) {
    // The document already holds one empty block, so the first line goes into it and each later
    // line opens a new block. Block n then holds lines[n], which the offsets below rely on.
    if (i) cursor.insertBlock();
    cursor.insertText(lines[i]);
  }
  editor->Format();
  TdmActions& c = *window.Commands;
  auto block = [editor](int n) { return editor->Document()->findBlockByNumber(n); };
  // Selects length characters from offset from in block n and fires the command on them. For
  // example, word(0, 20, 12, …) starts after "Полужирный, курсив, " (10 + 2 + 6 + 2 characters)
  // and covers "подчёркнутый".
  auto word = [&](int n, int from, int length, QAction* action) {
    Select(editor, block(n).position() + from, block(n).position() + from + length);
    action->trigger();
  };
  word(0, 0, 10, c.Font.Bold);
  word(0, 12, 6, c.Font.Italic);
  word(0, 20, 12, c.Font.Underline);
  word(0, 34, 11, c.Font.StrikeOut);
  word(0, 48, 12, c.Font.Overline);
  // In "Вода H2O и степень x2; все прописные буквы", offset 6 is the digit of H2O and offset 20 is
  // the digit after x. Offset 22 is the space after the semicolon, and 22 + 20 reaches the end of
  // the 42-character line.
  word(1, 6, 1, c.Font.Subscript);
  word(1, 20, 1, c.Font.Superscript);
  word(1, 22, 20, c.Font.AllCapitals);
  // Offsets 0 to 7 are "Цветной"; offsets 8 to 28 are the remaining 20 characters, "текст на
  // жёлтом фоне".
  Select(editor, block(2).position(), block(2).position() + 7);
  editor->Operations().SetTextColor(QColor(190, 20, 40));
  Select(editor, block(2).position() + 8, block(2).position() + 28);
  editor->Operations().SetTextBackground(QColor(255, 240, 120));
  // Ending the selection two characters into the next block makes it touch both paragraphs, so
  // both become items of one list. The numbered pair below is made the same way.
  Select(editor, block(3).position(), block(4).position() + 2);
  c.Paragraph.Bullets->trigger();
  Select(editor, block(5).position(), block(6).position() + 2);
  c.Paragraph.Numbering->trigger();
  // A collapsed caret at the start of block 7 is not moved again before the next three calls, so
  // the indent, the 1.5 spacing and the paragraph background all go to that paragraph.
  Select(editor, block(7).position(), block(7).position());
  c.Paragraph.IncreaseIndent->trigger();
  c.Paragraph.Spacing150->trigger();
  editor->Operations().SetParagraphBackground(QColor(220, 235, 250));
  Select(editor, block(8).position(), block(8).position());
  c.Edit.InsertPageBreak->trigger();
  c.Paragraph.AlignCenter->trigger();
  c.Font.Grow->trigger();
  editor->Operations().ChangePaperColor(QColor(255, 253, 240));
  editor->SetZoomPercent(75);
}

}  // namespace

int main(int argc, char** argv) {
  const RenderTool tool(argc, argv);
  const QDir& out = tool.out;
  TRedact window;
  window.resize(1000, 700);
  window.ClearReport();
  window.Report().AddNL(QStringLiteral("Круголёт Числобога"), 1, 1);
  window.Report().AddNL(QStringLiteral("Таблица четырёх кругов по 144 лета."), 0, 0);
  window.FormatReport();
  window.show();
  QApplication::processEvents();
  PagedEditor* editor = window.ReportEditor();
  editor->SetZoomPercent(100);
  // Bold, centred title; a typed address that becomes a link.
  QTextCursor cursor(editor->Document());
  // Extending a cursor at position 0 to the end of its block selects the whole first paragraph, so
  // the underline applies to the title line.
  cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
  editor->SetTextCursor(cursor);
  window.Commands->Font.Underline->trigger();
  // Moving to End collapses the selection, so the Return and typed keys below add a new paragraph
  // at the end instead of replacing the selected title.
  cursor.movePosition(QTextCursor::End);
  editor->SetTextCursor(cursor);
  editor->setFocus();
  QTest::keyClick(editor, Qt::Key_Return);
  QTest::keyClicks(editor, QStringLiteral("see www.example.org and more"));
  window.AppendToReport([](RichDocument& d) {
    RichTable table = d.AddTable(3, 4);
    table.Cell(1, 1).Add(QStringLiteral("1580-81"), 0);
  });
  QApplication::processEvents();
  QTextCursor title(editor->Document());
  // The caret goes to position 3, inside the underlined title, and the commands are synced to it
  // before the window is grabbed.
  title.setPosition(3);
  editor->SetTextCursor(title);
  window.Commands->SyncToCaret();
  QApplication::processEvents();
  window.grab().save(out.filePath(QStringLiteral("commands-window.png")));

  // A second document that uses the formatting commands, on screen and as PDF.
  PagedEditor* styled = window.OpenNewTab();
  WriteFormattedSample(window, styled);
  QApplication::processEvents();
  window.grab().save(out.filePath(QStringLiteral("formatted-window.png")));
  SaveFromEditor(styled, out.filePath(QStringLiteral("formatted.pdf")), DocumentFormat::Pdf);
  window.SwitchToTab(0);

  // Every command dialog, grabbed as it opens and then cancelled.
  Answers().commandDialog = [&out](QDialog* dialog) {
    dialog->show();
    QApplication::processEvents();
    dialog->grab().save(out.filePath(QStringLiteral("dialog-%1.png").arg(dialog->objectName())));
    dialog->hide();
    return int(QDialog::Rejected);
  };
  QApplication::clipboard()->setText(QStringLiteral("вставка"));
  Select(editor, 0, 5);
  for (QAction* action : {window.Commands->Edit.CharacterCase, window.Commands->Edit.PasteSpecial,
                          window.Commands->Font.TextColor, window.Commands->Browse.Kinds.back()})
    action->trigger();
  Answers().commandDialog = {};
  // The object browser, with "Corrections" greyed.
  window.srvtlwndw1->popup(window.mapToGlobal(QPoint(300, 100)));
  QApplication::processEvents();
  window.srvtlwndw1->grab().save(out.filePath(QStringLiteral("object-browser.png")));
  window.srvtlwndw1->hide();

  for (const char* name : {"mitFile", "mitTable", "mitEdit", "mitFont", "mitFontStyle", "mitFontSize", "mitPara",
                           "mitFormat", "mitView", "mitTools"}) {
    auto* menu = window.findChild<QMenu*>(QString::fromLatin1(name));
    menu->popup(window.mapToGlobal(QPoint(100, 30)));
    QApplication::processEvents();
    menu->grab().save(out.filePath(QStringLiteral("menu-%1.png").arg(QString::fromLatin1(name))));
    menu->hide();
  }
  // Replace and find use the same FindDialog(), so the replace form is grabbed first, then the
  // dialog is switched to find, grabbed and hidden once.
  window.Commands->ShowReplace();
  QApplication::processEvents();
  window.Commands->FindDialog()->grab().save(out.filePath(QStringLiteral("replace-dialog.png")));
  window.Commands->ShowFind();
  QApplication::processEvents();
  window.Commands->FindDialog()->grab().save(out.filePath(QStringLiteral("find-dialog.png")));
  window.Commands->FindDialog()->hide();

  // The counts of a selection in the status bar and in the "Статистика" dialog.
  Select(editor, 0, 18);
  window.Counts->Refresh();
  QApplication::processEvents();
  window.grab().save(out.filePath(QStringLiteral("counts-window.png")));
  window.Statistics->trigger();
  // The statistics dialog is looked up among the window's children and is grabbed and closed only
  // if one was found.
  if (auto* statistics = window.findChild<StatisticsDialog*>()) {
    QApplication::processEvents();
    statistics->grab().save(out.filePath(QStringLiteral("dialog-statistics.png")));
    statistics->close();
  }
  return 0;
}
