/*
 * Counts words, characters with and without spaces, and paragraphs in text. CountText scans one
 * string character by character, CountDocument sums it over the document's blocks and
 * CountSelection applies it to the selected text. StatusCounts shows the counts of the current
 * editor in a status bar label, recounting 250 ms after the last change; StatisticsDialog lays
 * them out in a table with a document column and, when text is selected, a selection column.
 */
#include "DocumentStatistics.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QPushButton>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QVBoxLayout>

#include "PagedEditor.h"

namespace {

constexpr int kCountPause = 250;  // ms after the last edit or caret move

// A selection's text separates paragraphs with U+2029; a block's text has none, so a block is
// closed only by the final endParagraph.
bool IsParagraphEnd(QChar c) { return c == QLatin1Char('\n') || c == QChar::ParagraphSeparator; }

// Skipping low surrogates makes a surrogate pair count as one character; its high half is counted.
bool IsSkipped(QChar c) {
  // Pictures and other objects stand in the text as U+FFFC; table cell ends as U+FDD0/U+FDD1.
  return c == QChar::ObjectReplacementCharacter || c == QChar(0xFDD0) || c == QChar(0xFDD1) || c.isLowSurrogate();
}

// Blanks, the line separator and the no-break space included, end a word but still count as
// characters with spaces.
bool IsBlank(QChar c) { return c.isSpace() || c == QChar::LineSeparator || c == QChar::Nbsp; }

}  // namespace

// A word is a run of non-blank characters holding at least one letter or digit: "a - b" gives 2
// words, 5 characters, 3 without spaces and 1 paragraph.
TextCounts CountText(const QString& text) {
  TextCounts counts;
  bool inWord = false;
  bool wordHasLetter = false;
  bool paragraphHasText = false;
  auto endWord = [&] {
    if (inWord && wordHasLetter) ++counts.words;
    inWord = wordHasLetter = false;
  };
  auto endParagraph = [&] {
    endWord();
    // A paragraph with only blanks or skipped characters, such as a lone picture, is not counted.
    if (paragraphHasText) ++counts.paragraphs;
    paragraphHasText = false;
  };
  for (const QChar c : text) {
    if (IsParagraphEnd(c)) {
      endParagraph();
      continue;
    }
    if (IsSkipped(c)) continue;
    ++counts.characters;
    if (IsBlank(c)) {
      endWord();
      continue;
    }
    ++counts.charactersNoSpaces;
    paragraphHasText = true;
    inWord = true;
    // A high surrogate counts as a letter, so words made of characters outside the basic plane
    // still count.
    if (c.isLetterOrNumber() || c.isHighSurrogate()) wordHasLetter = true;
  }
  // Closes the last word and paragraph when the text does not end with a paragraph end.
  endParagraph();
  return counts;
}

TextCounts CountDocument(const QTextDocument& document) {
  TextCounts total;
  // Each block's text is counted alone, so every block with text adds one paragraph.
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    const TextCounts counts = CountText(block.text());
    total.words += counts.words;
    total.characters += counts.characters;
    total.charactersNoSpaces += counts.charactersNoSpaces;
    total.paragraphs += counts.paragraphs;
  }
  return total;
}

TextCounts CountSelection(const QTextCursor& cursor) {
  if (!cursor.hasSelection()) return {};
  return CountText(cursor.selectedText());
}

QString FormatCount(int value) {
  // Negative values show as 0; digits are grouped in threes from the right with no-break spaces:
  // 1234567 gives "1 234 567".
  QString digits = QString::number(value < 0 ? 0 : value);
  for (int i = digits.size() - 3; i > 0; i -= 3) digits.insert(i, QChar::Nbsp);
  return digits;
}

// ---------------------------------------------------------------------------------------------

StatusCounts::StatusCounts(QWidget* parent) : QLabel(parent) {
  setObjectName(QStringLiteral("statusCounts"));
  setFrameShape(QFrame::StyledPanel);
  setFrameShadow(QFrame::Sunken);
  setMinimumWidth(150);
  // Restarted on every change, the single-shot timer recounts once, 250 ms after the last one.
  pause_.setSingleShot(true);
  pause_.setInterval(kCountPause);
  connect(&pause_, &QTimer::timeout, this, &StatusCounts::Refresh);
}

void StatusCounts::Show(PagedEditor* editor) {
  // Counts at once; a null editor clears the label.
  editor_ = editor;
  Refresh();
}

void StatusCounts::Changed(PagedEditor* editor) {
  // Changes in editors other than the one shown are ignored.
  if (editor && editor == editor_) pause_.start();
}

void StatusCounts::Refresh() {
  // Stops a pending timer so that a direct call is not followed by a second count.
  pause_.stop();
  if (!editor_) {
    clear();
    return;
  }
  // The whole document is recounted on every refresh.
  const TextCounts all = CountDocument(*editor_->Document());
  const QTextCursor cursor = editor_->TextCursor();
  QString text;
  if (cursor.hasSelection()) {
    const TextCounts selected = CountSelection(cursor);
    text = QStringLiteral("Слов: %1 из %2, знаков: %3 из %4")
               .arg(FormatCount(selected.words), FormatCount(all.words), FormatCount(selected.characters),
                    FormatCount(all.characters));
  } else {
    text = QStringLiteral("Слов: %1, знаков: %2").arg(FormatCount(all.words), FormatCount(all.characters));
  }
  setText(text);
}

// ---------------------------------------------------------------------------------------------

StatisticsDialog::StatisticsDialog(PagedEditor* editor, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("StatisticsDialog"));
  setWindowTitle(QStringLiteral("Статистика"));
  const TextCounts all = CountDocument(*editor->Document());
  const QTextCursor cursor = editor->TextCursor();
  const bool hasSelection = cursor.hasSelection();
  const TextCounts selected = CountSelection(cursor);

  auto* grid = new QGridLayout;
  grid->setHorizontalSpacing(18);
  auto header = [](const QString& text) {
    auto* label = new QLabel(text);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
  };
  grid->addWidget(header(QStringLiteral("Документ")), 0, 1);
  // Without a selection there is no selection column, selection_ stays empty and Value(row, true)
  // returns an empty string.
  if (hasSelection) grid->addWidget(header(QStringLiteral("Выделение")), 0, 2);
  const QString rows[] = {QStringLiteral("Страниц:"), QStringLiteral("Слов:"), QStringLiteral("Знаков без пробелов:"),
                          QStringLiteral("Знаков с пробелами:"), QStringLiteral("Абзацев:")};
  const QString documentValues[] = {FormatCount(editor->PageCount()), FormatCount(all.words),
                                    FormatCount(all.charactersNoSpaces), FormatCount(all.characters),
                                    FormatCount(all.paragraphs)};
  // The pages a selection spans are not counted: a part of a page is no page.
  const QString selectionValues[] = {QStringLiteral("—"), FormatCount(selected.words),
                                     FormatCount(selected.charactersNoSpaces), FormatCount(selected.characters),
                                     FormatCount(selected.paragraphs)};
  // Row 0 is pages, then words, characters without and with spaces, and paragraphs, in the order
  // of the three arrays.
  for (int row = 0; row < 5; ++row) {
    grid->addWidget(new QLabel(rows[row]), row + 1, 0);
    auto* value = new QLabel(documentValues[row]);
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    grid->addWidget(value, row + 1, 1);
    // document_ and selection_ hold the value labels in row order, which Value indexes.
    document_.push_back(value);
    if (hasSelection) {
      auto* part = new QLabel(selectionValues[row]);
      part->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
      part->setTextInteractionFlags(Qt::TextSelectableByMouse);
      grid->addWidget(part, row + 1, 2);
      selection_.push_back(part);
    }
  }
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close);
  buttons->button(QDialogButtonBox::Close)->setText(QStringLiteral("Закрыть"));
  // The Close button reports rejected, so closing the dialog returns Rejected.
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addSpacing(8);
  layout->addWidget(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

QString StatisticsDialog::Value(int row, bool selection) const {
  const std::vector<QLabel*>& column = selection ? selection_ : document_;
  // A row outside the column gives an empty string.
  if (row < 0 || row >= int(column.size())) return {};
  return column[row]->text();
}
