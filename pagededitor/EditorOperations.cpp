// The paged editor's formatting operations: character and paragraph formats of the selection.
#include <QAbstractUndoItem>
#include <QPointer>
#include <QTextBlock>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>
#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "EditorOperations.h"
#include "RichStyles.h"
#include "SafeDocument.h"

namespace {

// The size a run of text shows in: its own, or the document's.
double SizeOf(const QTextCharFormat& format, double base) {
  // fontPointSize() is 0 for a run that sets no size, so such a run counts at the document's size:
  // an unset run in a 12-point document gives 12.
  return format.fontPointSize() > 0 ? format.fontPointSize() : base;
}

// Calls `apply(run, format)` for every run of one character format inside the selection of
// `cursor`, the cursor of a text edit block. The runs are collected first: `apply` may change
// the fragments.
template <class Apply>
void ForEachRun(QTextDocument* document, const QTextCursor& cursor, Apply apply) {
  // Each fragment is clipped to the selection: a selection 5..12 over fragments 3..8 and 8..20
  // gives runs 5..8 and 8..12. A block that begins exactly at the end is visited but yields
  // nothing, as from equals to.
  const int start = cursor.selectionStart();
  const int end = cursor.selectionEnd();
  struct Run {
    int from, to;
    QTextCharFormat format;
  };
  std::vector<Run> runs;
  for (QTextBlock block = document->findBlock(start); block.isValid() && block.position() <= end;
       block = block.next()) {
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      const int from = std::max(start, fragment.position());
      const int to = std::min(end, fragment.position() + fragment.length());
      if (from < to) runs.push_back({from, to, fragment.charFormat()});
    }
  }
  // Each run gets its own cursor over the collected positions, so apply must keep the text length
  // unchanged for later runs to land right.
  for (const Run& r : runs) {
    QTextCursor run(document);
    run.setPosition(r.from);
    run.setPosition(r.to, QTextCursor::KeepAnchor);
    apply(run, r.format);
  }
}

}  // namespace

EditorOperations::EditorOperations(OperationsHost& editor, SafeTextDocument* document)
    : editor_(editor), document_(document) {}

QTextCursor EditorOperations::TextCursor() const { return editor_.TextCursor(); }
void EditorOperations::SetTextCursor(const QTextCursor& cursor) { editor_.SetTextCursor(cursor); }

void EditorOperations::MergeCharFormat(const QTextCharFormat& format) {
  if (editor_.IsReadOnly()) return;
  QTextCursor cursor = TextCursor();
  QTextCursor target = cursor;
  // Without a selection the command acts on the word under the caret, as word processors do,
  // and on what is typed next.
  if (!target.hasSelection()) target.select(QTextCursor::WordUnderCursor);
  cursor.beginEditBlock();
  if (target.hasSelection()) target.mergeCharFormat(format);
  cursor.mergeCharFormat(format);
  cursor.endEditBlock();
  SetTextCursor(cursor);
}

void EditorOperations::SetBold(bool on) {
  QTextCharFormat format;
  // Off means Normal weight, so switching bold off over semibold text also makes it Normal.
  format.setFontWeight(on ? QFont::Bold : QFont::Normal);
  MergeCharFormat(format);
}

void EditorOperations::SetItalic(bool on) {
  QTextCharFormat format;
  format.setFontItalic(on);
  MergeCharFormat(format);
}

void EditorOperations::SetUnderline(bool on) {
  QTextCharFormat format;
  format.setFontUnderline(on);
  MergeCharFormat(format);
}

void EditorOperations::SetStrikeOut(bool on) {
  QTextCharFormat format;
  format.setFontStrikeOut(on);
  MergeCharFormat(format);
}

void EditorOperations::SetVerticalAlignment(QTextCharFormat::VerticalAlignment alignment) {
  QTextCharFormat format;
  format.setVerticalAlignment(alignment);
  MergeCharFormat(format);
}

void EditorOperations::SetFontFamily(const QString& family) {
  QTextCharFormat format;
  format.setFontFamilies({family});
  MergeCharFormat(format);
}

void EditorOperations::SetFontSize(double points) {
  QTextCharFormat format;
  // Out-of-range sizes are clamped rather than refused, so every path that sets a size through
  // here stays within kMinFontSize..kMaxFontSize.
  format.setFontPointSize(std::clamp(points, kMinFontSize, kMaxFontSize));
  MergeCharFormat(format);
}

void EditorOperations::GrowFont(double points) {
  if (editor_.IsReadOnly()) return;
  QTextCursor cursor = TextCursor();
  // Growth is relative to each run's size, so mixed sizes stay mixed: runs of 10 and 14 points
  // grown by 2 become 12 and 16, and an unsized run starts from the default font's size.
  const double base = document_->defaultFont().pointSizeF();
  auto grown = [points](double size) { return std::clamp(size + points, kMinFontSize, kMaxFontSize); };
  // Without a selection, the size at the caret is grown and applied through SetFontSize, which
  // acts on the word under the caret.
  if (!cursor.hasSelection()) {
    SetFontSize(grown(SizeOf(cursor.charFormat(), base)));
    return;
  }
  cursor.beginEditBlock();
  ForEachRun(document_, cursor, [&](QTextCursor& run, const QTextCharFormat& current) {
    QTextCharFormat format;
    format.setFontPointSize(grown(SizeOf(current, base)));
    run.mergeCharFormat(format);
  });
  cursor.endEditBlock();
  SetTextCursor(cursor);
}

void EditorOperations::MergeBlockFormat(const QTextBlockFormat& format) {
  if (editor_.IsReadOnly()) return;
  // Space before and after are set through SetSpaceBefore and SetSpaceAfter on each selected block
  // after the merge, rather than by a plain cursor merge; every other block property takes the
  // single merge below.
  const bool before = format.hasProperty(QTextFormat::BlockTopMargin);
  const bool after = format.hasProperty(QTextFormat::BlockBottomMargin);
  if (before || after) {
    ChangeSelectedBlocks([&](QTextBlockFormat* block) {
      block->merge(format);
      if (before) SetSpaceBefore(block, format.topMargin());
      if (after) SetSpaceAfter(block, format.bottomMargin());
    });
    return;
  }
  QTextCursor cursor = TextCursor();
  cursor.beginEditBlock();
  cursor.mergeBlockFormat(format);
  cursor.endEditBlock();
  SetTextCursor(cursor);
}

// Visits every block from the one holding the selection start through the one holding its end,
// both included, in one edit block. A selection that ends at a block's very start still includes
// that block. The caret is left where it is.
void EditorOperations::ChangeSelectedBlocks(const std::function<void(QTextBlockFormat*)>& change) {
  if (editor_.IsReadOnly()) return;
  const QTextCursor cursor = TextCursor();
  const QTextBlock last = document_->findBlock(cursor.selectionEnd());
  QTextCursor edit(document_);
  edit.beginEditBlock();
  for (QTextBlock block = document_->findBlock(cursor.selectionStart()); block.isValid();
       block = block.next()) {
    QTextBlockFormat format = block.blockFormat();
    change(&format);
    edit.setPosition(block.position());
    edit.setBlockFormat(format);
    if (block == last) break;
  }
  edit.endEditBlock();
}

void EditorOperations::SetParagraphBorders(const ParagraphBorders& borders, const QColor& background) {
  // The borders are converted at the document's layout resolution.
  const double dpi = LayoutDpi(document_);
  ChangeSelectedBlocks([&](QTextBlockFormat* format) {
    SetBorders(format, borders, dpi);
    // An invalid colour removes the paragraph background instead of setting one.
    if (background.isValid()) format->setBackground(background);
    else format->clearBackground();
  });
}

void EditorOperations::SetAlignment(Qt::Alignment alignment) {
  QTextBlockFormat format;
  format.setAlignment(alignment);
  MergeBlockFormat(format);
}

QTextCharFormat EditorOperations::CaretCharFormat() const {
  QTextCharFormat format = TextCursor().charFormat();
  const QFont base = document_->defaultFont();
  // The caret's format may name no family or size; both are then filled from the document's
  // default font, so callers read a concrete family and size.
  if (!format.hasProperty(QTextFormat::FontFamilies) && !format.hasProperty(QTextFormat::FontFamily))
    format.setFontFamilies({base.family()});
  if (format.fontPointSize() <= 0) format.setFontPointSize(base.pointSizeF());
  return format;
}

// ---------------------------------------------------------------------------------------------
// More character formats

void EditorOperations::SetAllCapitals(bool on) {
  QTextCharFormat format;
  // Off is MixedCase, which shows the text as typed.
  format.setFontCapitalization(on ? QFont::AllUppercase : QFont::MixedCase);
  MergeCharFormat(format);
}

void EditorOperations::SetOverline(bool on) {
  QTextCharFormat format;
  format.setFontOverline(on);
  MergeCharFormat(format);
}

void EditorOperations::SetTextColor(const QColor& color) {
  if (color.isValid()) {
    QTextCharFormat format;
    format.setForeground(color);
    MergeCharFormat(format);
    return;
  }
  // An invalid colour clears the text colour from the runs instead of merging one.
  ClearCharProperty(QTextFormat::ForegroundBrush);
}

void EditorOperations::SetTextBackground(const QColor& color) {
  if (color.isValid()) {
    QTextCharFormat format;
    format.setBackground(color);
    MergeCharFormat(format);
    return;
  }
  // An invalid colour clears the highlight in the same way.
  ClearCharProperty(QTextFormat::BackgroundBrush);
}

// A merge cannot remove a property, so each run's full format is rewritten without it. Like
// MergeCharFormat, this falls back to the word under the caret, and it also strips the property
// from the caret's format for what is typed next.
void EditorOperations::ClearCharProperty(int property) {
  if (editor_.IsReadOnly()) return;
  QTextCursor cursor = TextCursor();
  QTextCursor target = cursor;
  if (!target.hasSelection()) target.select(QTextCursor::WordUnderCursor);
  cursor.beginEditBlock();
  if (target.hasSelection())
    ForEachRun(document_, target, [property](QTextCursor& run, const QTextCharFormat& current) {
      QTextCharFormat format = current;
      format.clearProperty(property);
      run.setCharFormat(format);
    });
  QTextCharFormat next = cursor.charFormat();
  next.clearProperty(property);
  cursor.setCharFormat(next);
  cursor.endEditBlock();
  SetTextCursor(cursor);
}

namespace {

// The next usual size above `size` (grow) or below it; past the ends, 10 points more or less.
double NextSizeStep(double size, bool grow) {
  // The 1e-6 slack keeps a size equal to a step from counting as above or below it. Past the
  // largest step, growing adds 10 points; below the smallest, shrinking takes off 1 point but
  // stops at kMinFontSize.
  const auto& steps = EditorOperations::kFontSizeSteps;
  if (grow) {
    for (int step : steps)
      if (step > size + 1e-6) return step;
    return size + 10;
  }
  for (auto it = std::rbegin(steps); it != std::rend(steps); ++it)
    if (*it < size - 1e-6) return *it;
  return std::max(EditorOperations::kMinFontSize, size - 1);
}

}  // namespace

void EditorOperations::StepFontSize(bool grow) {
  if (editor_.IsReadOnly()) return;
  QTextCursor cursor = TextCursor();
  const double base = document_->defaultFont().pointSizeF();
  if (!cursor.hasSelection()) {
    // Without a selection, the next step is applied through SetFontSize, which clamps it. With
    // one, each run steps from its own size and is clamped here.
    SetFontSize(NextSizeStep(SizeOf(cursor.charFormat(), base), grow));
    return;
  }
  cursor.beginEditBlock();
  ForEachRun(document_, cursor, [&](QTextCursor& run, const QTextCharFormat& current) {
    QTextCharFormat format;
    format.setFontPointSize(std::clamp(NextSizeStep(SizeOf(current, base), grow), kMinFontSize, kMaxFontSize));
    run.mergeCharFormat(format);
  });
  cursor.endEditBlock();
  SetTextCursor(cursor);
}

namespace {

// True when the text before `position` ends a sentence (or there is none in the paragraph).
bool StartsSentence(const QTextDocument* document, int position) {
  // Scans back through this paragraph only, skipping whitespace, and looks at the first other
  // character. A full stop, exclamation mark, question mark or ellipsis character ends a sentence,
  // and reaching the paragraph's start counts as one.
  const QTextBlock block = document->findBlock(position);
  for (int i = position - 1; i >= block.position(); --i) {
    const QChar c = document->characterAt(i);
    if (c.isSpace()) continue;
    return c == QLatin1Char('.') || c == QLatin1Char('!') || c == QLatin1Char('?') ||
           c == QChar(0x2026);
  }
  return true;
}

// `text` (starting at document position `start`) in the case `kind` asks for, letter by letter.
QString Recased(const QTextDocument* document, int start, const QString& text, EditorOperations::TextCase kind) {
  QString result = text;
  bool sentenceStart = StartsSentence(document, start);
  // A word starts at the document's start or after any character that is neither letter nor digit.
  bool wordStart = start == 0 || !document->characterAt(start - 1).isLetterOrNumber();
  for (qsizetype i = 0; i < result.size(); ++i) {
    const QChar c = result[i];
    switch (kind) {
      case EditorOperations::TextCase::Lower: result[i] = c.toLower(); break;
      case EditorOperations::TextCase::Upper: result[i] = c.toUpper(); break;
      case EditorOperations::TextCase::Toggle: result[i] = c.isUpper() ? c.toLower() : c.toUpper(); break;
      case EditorOperations::TextCase::TitleWords: result[i] = wordStart ? c.toUpper() : c.toLower(); break;
      case EditorOperations::TextCase::Sentence:
        result[i] = sentenceStart && c.isLetter() ? c.toUpper() : c.toLower();
        break;
    }
    // An apostrophe does not start a new word, so TitleWords turns "don't" into "Don't", not
    // "Don'T".
    wordStart = !c.isLetterOrNumber() && c != QLatin1Char('\'');
    // Any letter or digit ends the sentence start. A full stop, exclamation mark, question mark,
    // or the paragraph separator that characterAt gives between blocks begins the next one. So
    // Sentence turns "hi. there" into "Hi. There" when the text before it ends a sentence.
    if (c.isLetterOrNumber()) sentenceStart = false;
    if (c == QLatin1Char('.') || c == QLatin1Char('!') || c == QLatin1Char('?') ||
        c == QChar::ParagraphSeparator)
      sentenceStart = true;
  }
  return result;
}

}  // namespace

bool EditorOperations::ChangeCase(TextCase kind) {
  // Returns false only when read-only or nothing is selected; an unchanged result still returns
  // true.
  if (editor_.IsReadOnly()) return false;
  QTextCursor cursor = TextCursor();
  if (!cursor.hasSelection()) return false;
  const int start = cursor.selectionStart();
  QString text;
  // One QChar per document position, so an index into text or recased is an offset from start.
  for (int i = start; i < cursor.selectionEnd(); ++i) text += document_->characterAt(i);
  const QString recased = Recased(document_, start, text, kind);
  if (recased == text) return true;
  cursor.beginEditBlock();
  ForEachRun(document_, cursor, [&](QTextCursor& run, const QTextCharFormat& format) {
    if (format.isImageFormat()) return;  // a picture is no letter
    const int from = run.selectionStart();
    const QString part = recased.mid(from - start, run.selectionEnd() - from);
    // Only runs whose letters actually change are rewritten, each with its own format, so
    // formatting survives. Recasing keeps one character per position, so the collected runs stay
    // in place.
    if (part != text.mid(from - start, part.size())) run.insertText(part, format);
  });
  cursor.endEditBlock();
  // The same characters stay selected.
  QTextCursor selection(document_);
  selection.setPosition(cursor.anchor());
  selection.setPosition(cursor.position(), QTextCursor::KeepAnchor);
  SetTextCursor(selection);
  return true;
}

// ---------------------------------------------------------------------------------------------
// Page breaks

void EditorOperations::InsertPageBreak() {
  if (editor_.IsReadOnly()) return;
  QTextCursor cursor = TextCursor();
  cursor.beginEditBlock();
  // Selected text is replaced by the break.
  cursor.removeSelectedText();
  // At the start of a paragraph other than the first, that paragraph just begins the page.
  if (!cursor.atBlockStart() || cursor.block() == document_->begin()) cursor.insertBlock();
  QTextBlockFormat format;
  format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
  // The break goes on the paragraph now holding the caret. After a split that is the second half;
  // at the start of the first paragraph, an empty paragraph is left before it.
  cursor.mergeBlockFormat(format);
  cursor.endEditBlock();
  SetTextCursor(cursor);
}

bool EditorOperations::RemovePageBreak() {
  // Every selected block with a policy other than Auto, before or after, goes back to Auto; the
  // result tells whether any block changed. The caret is not moved.
  if (editor_.IsReadOnly()) return false;
  QTextCursor cursor = TextCursor();
  const QTextBlock last = document_->findBlock(cursor.selectionEnd());
  bool removed = false;
  QTextCursor edit(document_);
  edit.beginEditBlock();
  for (QTextBlock block = document_->findBlock(cursor.selectionStart()); block.isValid();
       block = block.next()) {
    QTextBlockFormat format = block.blockFormat();
    if (format.pageBreakPolicy() != QTextFormat::PageBreak_Auto) {
      format.setPageBreakPolicy(QTextFormat::PageBreak_Auto);
      edit.setPosition(block.position());
      edit.setBlockFormat(format);
      removed = true;
    }
    if (block == last) break;
  }
  edit.endEditBlock();
  return removed;
}

// ---------------------------------------------------------------------------------------------
// Paragraphs

bool EditorOperations::IndentsFit(double left, double right, double firstLine) const {
  // The text width is the paper width less both margins, in layout units.
  const double textWidth =
      editor_.Geometry().paper.width() - editor_.Geometry().margins.left() - editor_.Geometry().margins.right();
  const double minimum = MmToLayout(10, editor_.Geometry().dpi);
  // A negative first-line value is allowed down to minus left, which gives a hanging indent. Both
  // the first line and the other lines must leave at least 10 mm of text, and any non-finite value
  // fails.
  return std::isfinite(left) && std::isfinite(right) && std::isfinite(firstLine) && left >= 0 &&
         right >= 0 && left + firstLine >= 0 && textWidth - left - right >= minimum &&
         textWidth - left - firstLine - right >= minimum;
}

bool EditorOperations::SetIndents(double left, double right, double firstLine) {
  // Indents that do not fit are refused with false, and nothing changes.
  if (editor_.IsReadOnly() || !IndentsFit(left, right, firstLine)) return false;
  QTextBlockFormat format;
  format.setLeftMargin(left);
  format.setRightMargin(right);
  format.setTextIndent(firstLine);
  MergeBlockFormat(format);
  return true;
}

void EditorOperations::SetTabStops(QList<QTextOption::Tab> tabs) {
  // Tabs at non-finite or negative positions are dropped and the rest sorted by position; the list
  // is a copy, so the caller's stays as given.
  tabs.removeIf([](const QTextOption::Tab& tab) { return !std::isfinite(tab.position) || tab.position < 0; });
  std::sort(tabs.begin(), tabs.end(), [](const auto& a, const auto& b) { return a.position < b.position; });
  QTextBlockFormat format;
  format.setTabPositions(tabs);
  MergeBlockFormat(format);
}

void EditorOperations::ChangeIndent(bool increase) {
  const double step = MmToLayout(kIndentStepMm, editor_.Geometry().dpi);
  const double textWidth =
      editor_.Geometry().paper.width() - editor_.Geometry().margins.left() - editor_.Geometry().margins.right();
  ChangeSelectedBlocks([&](QTextBlockFormat* format) {
    // Steps land on multiples of the step, as a word processor's tab grid does.
    const double current = format->leftMargin();
    // With step s, a margin of 1.5s goes up to 2s or down to s, and one already at 2s goes to 3s
    // or s. The 1e-6 slack lets a margin a hair under 2s count as 2s.
    double left = increase ? (std::floor(current / step + 1e-6) + 1) * step
                           : (std::ceil(current / step - 1e-6) - 1) * step;
    left = std::max(0.0, left);
    // A margin that would leave 10 mm or less of text before the right margin is not applied, so
    // that block keeps its margin; the first-line indent is not considered.
    if (left + format->rightMargin() < textWidth - MmToLayout(10, editor_.Geometry().dpi)) format->setLeftMargin(left);
  });
}

void EditorOperations::SetLineSpacing(LineSpacing kind, double value) {
  MergeBlockFormat(LineSpacingFormat(kind, value));
}

QTextBlockFormat EditorOperations::LineSpacingFormat(LineSpacing kind, double value) const {
  QTextBlockFormat format;
  switch (kind) {
    case LineSpacing::Single: format.setLineHeight(100, QTextBlockFormat::ProportionalHeight); break;
    case LineSpacing::OneAndHalf: format.setLineHeight(150, QTextBlockFormat::ProportionalHeight); break;
    case LineSpacing::Double: format.setLineHeight(200, QTextBlockFormat::ProportionalHeight); break;
    case LineSpacing::Multiple:
      // A multiple becomes a percentage: 1.15 gives 115, clamped to between 25 and 1000.
      format.setLineHeight(std::clamp(value, 0.25, 10.0) * 100, QTextBlockFormat::ProportionalHeight);
      break;
    // Points become layout units of the document's resolution.
    case LineSpacing::AtLeast:
      // At 96 dpi, 12 points gives 16 layout units. AtLeast may be 0 and Exactly is at least 1
      // point; both are at most 1584 points.
      format.setLineHeight(std::clamp(value, 0.0, 1584.0) * editor_.Geometry().dpi / 72,
                           QTextBlockFormat::MinimumHeight);
      break;
    case LineSpacing::Exactly:
      format.setLineHeight(std::clamp(value, 1.0, 1584.0) * editor_.Geometry().dpi / 72, QTextBlockFormat::FixedHeight);
      break;
  }
  return format;
}

void EditorOperations::SetParagraphBackground(const QColor& color) {
  if (color.isValid()) {
    QTextBlockFormat format;
    format.setBackground(color);
    MergeBlockFormat(format);
    return;
  }
  // Clearing goes block by block, since a merge cannot remove the background.
  ChangeSelectedBlocks([](QTextBlockFormat* format) { format->clearBackground(); });
}

void EditorOperations::SetWordWrap(bool on) {
  QTextBlockFormat format;
  // No wrapping is the block's non-breakable-lines property.
  format.setNonBreakableLines(!on);
  MergeBlockFormat(format);
}

void EditorOperations::ToggleList(QTextListFormat::Style style) {
  if (editor_.IsReadOnly()) return;
  QTextCursor cursor = TextCursor();
  const QTextList* list = cursor.currentList();
  QTextListFormat format;
  // Choosing the style the caret's list already has removes the list, and another style restyles
  // it. Outside a list, a new list is made with only the style set.
  format.setStyle(list && list->format().style() == style ? QTextListFormat::ListStyleUndefined
                                                          : style);
  if (list && format.style() != QTextListFormat::ListStyleUndefined) {
    // Keep the list's level, start and marks; only its style changes.
    format = list->format();
    format.setStyle(style);
  }
  SetListFormat(format);
}

void EditorOperations::SetListFormat(const QTextListFormat& format) {
  if (editor_.IsReadOnly()) return;
  QTextCursor cursor = TextCursor();
  cursor.beginEditBlock();
  // Removal takes each selected block out of its list and sets its indent back to 0.
  if (format.style() == QTextListFormat::ListStyleUndefined) {
    const QTextBlock last = document_->findBlock(cursor.selectionEnd());
    for (QTextBlock block = document_->findBlock(cursor.selectionStart()); block.isValid();
         block = block.next()) {
      if (QTextList* list = block.textList()) {
        list->remove(block);
        QTextBlockFormat plain = block.blockFormat();
        plain.setIndent(0);
        QTextCursor edit(block);
        edit.setBlockFormat(plain);
      }
      if (block == last) break;
    }
  } else if (QTextList* list = cursor.currentList()) {
    // setFormat changes the whole list, including items outside the selection.
    list->setFormat(format);
  } else {
    cursor.createList(format);
  }
  cursor.endEditBlock();
  SetTextCursor(TextCursor());
}

void EditorOperations::SetFillColor(const QColor& color) {
  if (editor_.IsReadOnly()) return;
  QTextCursor cursor = TextCursor();
  QTextTable* table = cursor.currentTable();
  // Outside a table, the colour goes to the selected paragraphs instead.
  if (!table) {
    SetParagraphBackground(color);
    return;
  }
  int row = 0, rows = 0, column = 0, columns = 0;
  cursor.selectedTableCells(&row, &rows, &column, &columns);
  // Without a rectangle of selected cells, only the cell holding the caret is filled.
  if (rows <= 0 || columns <= 0) {
    const QTextTableCell cell = table->cellAt(cursor);
    row = cell.row();
    column = cell.column();
    rows = columns = 1;
  }
  cursor.beginEditBlock();
  for (int r = row; r < row + rows; ++r)
    for (int c = column; c < column + columns; ++c) {
      QTextTableCell cell = table->cellAt(r, c);
      QTextCharFormat format = cell.format();
      // The background lives on each cell's format; an invalid colour clears it.
      if (color.isValid())
        format.setBackground(color);
      else
        format.clearBackground();
      cell.setFormat(format);
    }
  cursor.endEditBlock();
}

// ---------------------------------------------------------------------------------------------
// Page settings as undo steps

namespace {

// An undo step of the document that changes a setting kept outside its text.
class SettingChange : public QAbstractUndoItem {
 public:
  // Runs the stored function on undo and on redo; once appended, the document owns the item.
  SettingChange(std::function<void()> undo, std::function<void()> redo)
      : undo_(std::move(undo)), redo_(std::move(redo)) {}
  void undo() override { undo_(); }
  void redo() override { redo_(); }

 private:
  std::function<void()> undo_;
  std::function<void()> redo_;
};

}  // namespace

void EditorOperations::ChangePaperColor(const QColor& color) {
  if (editor_.IsReadOnly() || color == editor_.PaperColor()) return;
  const QColor before = editor_.PaperColor();
  // The undo step lives in the document, which lives no longer than its editor.
  QPointer<QTextDocument> alive(document_);
  OperationsHost* host = &editor_;
  // The colour is applied here, before the step is appended, since appending does not run redo.
  editor_.SetPaperColor(color);
  auto apply = [alive, host](const QColor& value) {
    // After the document is gone, undo and redo do nothing, and the host pointer is not used.
    if (!alive) return;
    host->SetPaperColor(value);
    host->AnnouncePageSetup();
  };
  document_->appendUndoItem(new SettingChange([apply, before] { apply(before); },
                                              [apply, color] { apply(color); }));
  editor_.AnnouncePageSetup();
}

bool EditorOperations::ChangePageSetup(const PageSetup& setup) {
  // An unusable setup is refused with false. Read-only, or a setup equal to the current one,
  // returns true with nothing done.
  if (!setup.IsUsable()) return false;
  if (editor_.IsReadOnly() || setup == editor_.Page()) return true;
  const PageSetup before = editor_.Page();
  QPointer<QTextDocument> alive(document_);
  OperationsHost* host = &editor_;
  // The new margins reach the document's root frame as a change of its own: both are one step.
  QTextCursor step(document_);
  step.beginEditBlock();
  editor_.SetPageSetup(setup);
  auto apply = [alive, host](const PageSetup& value) {
    if (!alive) return;
    host->SetPageSetup(value);
    host->AnnouncePageSetup();
  };
  document_->appendUndoItem(new SettingChange([apply, before] { apply(before); },
                                              [apply, setup] { apply(setup); }));
  step.endEditBlock();
  editor_.AnnouncePageSetup();
  return true;
}

void EditorOperations::ChangeDocumentInfo(const DocumentInfo& info) {
  // Nothing is done when read-only or when the info equals what the document already holds.
  if (editor_.IsReadOnly() || info == DocumentInfoOf(document_)) return;
  QTextCursor step(document_);
  step.beginEditBlock();
  // Author and comments live on the root frame, whose format changes are undo steps already.
  QTextFrameFormat root = document_->rootFrame()->frameFormat();
  SetAuthorAndComments(&root, info);
  document_->rootFrame()->setFrameFormat(root);
  // The title is meta information, which the document does not record for undo. Its old value is
  // kept and restored by a setting step inside the same edit block.
  const QString before = document_->metaInformation(QTextDocument::DocumentTitle);
  QPointer<QTextDocument> document(document_);
  auto title = [document](const QString& text) {
    if (document) document->setMetaInformation(QTextDocument::DocumentTitle, text);
  };
  // Applied now, since appending the step does not apply it.
  title(info.title);
  document_->appendUndoItem(new SettingChange([title, before] { title(before); },
                                              [title, text = info.title] { title(text); }));
  step.endEditBlock();
}
