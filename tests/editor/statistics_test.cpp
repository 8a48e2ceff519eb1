// Counts of words and characters: the rules of counting, the status bar and the "Статистика" dialog.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QTextCursor>
#include <QTextDocument>

#include "DocumentStatistics.h"
#include "Redact.h"

namespace {

TEST(CountTextTest, WordsCharactersAndParagraphs) {
  struct Case {
    const char* text;
    TextCounts expected;  // words, characters, without spaces, paragraphs
  };
  const Case cases[] = {
      {"", {0, 0, 0, 0}},
      {"   ", {0, 3, 0, 0}},
      {"Коляды дар", {2, 10, 9, 1}},
      {"что-то — и всё", {3, 14, 11, 1}},                  // a dash alone is no word
      {"Первый абзац.\n\nВторой\tабзац", {4, 25, 23, 2}},  // the empty paragraph is not counted
      {"2026 год\u2029«Слово»", {3, 15, 14, 2}},
      {"знак\uFFFCкартинки", {1, 12, 12, 1}},  // a picture is no character
      {"a\u00A0b\u2028c", {3, 5, 3, 1}},       // no-break space and line break part words
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CountText(QString::fromUtf8(c.text)), c.expected) << c.text;
  }
  EXPECT_EQ(FormatCount(7), QStringLiteral("7"));
  EXPECT_EQ(FormatCount(1234567), QStringLiteral("1\u00A0234\u00A0567"));
}

TEST(CountTextTest, TheWindowCountsTheDocumentAndItsSelection) {
  TRedact window;
  PagedEditor* editor = window.Editors.front();
  QTextCursor cursor(editor->Document());
  cursor.insertText(QStringLiteral("Первый абзац из четырёх слов"));
  cursor.insertBlock();
  cursor.insertText(QStringLiteral("Второй абзац"));
  cursor.setPosition(0);
  cursor.setPosition(12, QTextCursor::KeepAnchor);  // "Первый абзац"
  editor->SetTextCursor(cursor);
  window.Counts->Refresh();
  EXPECT_EQ(window.Counts->text(), QStringLiteral("Слов: 2 из 7, знаков: 12 из 40"));

  window.Statistics->trigger();
  auto* dialog = window.findChild<StatisticsDialog*>();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Статистика"));
  const QStringList document = {QStringLiteral("1"), QStringLiteral("7"), QStringLiteral("35"), QStringLiteral("40"),
                                QStringLiteral("2")};
  const QStringList selection = {QStringLiteral("—"), QStringLiteral("2"), QStringLiteral("11"), QStringLiteral("12"),
                                 QStringLiteral("1")};
  for (int row = 0; row < 5; ++row) {
    EXPECT_EQ(dialog->Value(row, false), document[row]) << row;
    EXPECT_EQ(dialog->Value(row, true), selection[row]) << row;
  }
  dialog->close();

  // Without a selection the panel shows the document alone, once the pause after an edit is over.
  cursor.clearSelection();
  editor->SetTextCursor(cursor);
  QTextCursor end(editor->Document());
  end.movePosition(QTextCursor::End);
  end.insertText(QStringLiteral(" ещё"));
  window.Counts->Refresh();
  EXPECT_EQ(window.Counts->text(), QStringLiteral("Слов: 8, знаков: 44"));
}

}  // namespace
