// Counts of words, characters and paragraphs: the status bar's counts panel and the
// "Статистика" dialog.
#pragma once

#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QTimer>

class PagedEditor;
class QTextCursor;
class QTextDocument;

struct TextCounts {
  int words = 0;
  int characters = 0;  // with spaces; paragraph ends and pictures are not characters
  int charactersNoSpaces = 0;
  int paragraphs = 0;  // paragraphs holding more than white space
  bool operator==(const TextCounts&) const = default;
};

// Counts plain text whose paragraphs end in '\n' or U+2029. A word is a run of characters
// between white space holding at least one letter or digit, so "что-то" is one word and a
// lone dash none.
TextCounts CountText(const QString& text);
// The whole document, table cells included.
TextCounts CountDocument(const QTextDocument& document);
// The cursor's selection; all zero without one.
TextCounts CountSelection(const QTextCursor& cursor);

// A count written with its thousands apart: "12 345".
QString FormatCount(int value);

// The counts panel of the editor window's status bar: the words and characters of the active
// document, and of its selection while there is one. The counts follow edits and the caret after
// a short pause, so typing in a long document is never held up by them.
class StatusCounts : public QLabel {
  Q_OBJECT
 public:
  explicit StatusCounts(QWidget* parent = nullptr);
  // Counts `editor` from now on (none: the panel is emptied).
  void Show(PagedEditor* editor);
  // Counts again after the pause, when `editor` is the one shown.
  void Changed(PagedEditor* editor);
  // Counts the shown editor now.
  void Refresh();

 private:
  QPointer<PagedEditor> editor_;
  QTimer pause_;
};

// "Статистика": pages, words, characters with and without spaces and paragraphs of the document,
// and of the selection beside them while there is one.
class StatisticsDialog : public QDialog {
  Q_OBJECT
 public:
  StatisticsDialog(PagedEditor* editor, QWidget* parent);
  // The value shown in row `row` ("Страниц", "Слов", ...) of the document's or the selection's column.
  QString Value(int row, bool selection) const;

 private:
  std::vector<QLabel*> document_;
  std::vector<QLabel*> selection_;
};
