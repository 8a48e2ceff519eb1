// The paged editor's formatting operations: character and paragraph formats of the selection.
#include <QTextBlock>
#include <algorithm>

#include "PagedEditor.h"

namespace {

// The size a run of text shows in: its own, or the document's.
double SizeOf(const QTextCharFormat& format, double base) {
  // A size of zero or less counts as unset: a run with no size of its own in a 12 pt document
  // gives 12.
  return format.fontPointSize() > 0 ? format.fontPointSize() : base;
}

// Calls `apply(run, format)` for every run of one character format inside the selection of
// `cursor`, the cursor of a text edit block.
template <class Apply>
void ForEachRun(QTextDocument* document, const QTextCursor& cursor, Apply apply) {
  // Walks the blocks from the one holding the selection start and clips each fragment to the
  // selection. With a selection from 5 to 12, a fragment from 3 to 8 gives the run 5 to 8, and a
  // fragment ending at 5 is skipped. Each run gets a fresh cursor, so merges in `apply` leave the
  // caller's cursor where it was.
  const int start = cursor.selectionStart();
  const int end = cursor.selectionEnd();
  for (QTextBlock block = document->findBlock(start); block.isValid() && block.position() <= end;
       block = block.next()) {
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      const int from = std::max(start, fragment.position());
      const int to = std::min(end, fragment.position() + fragment.length());
      if (from >= to) continue;
      QTextCursor run(document);
      run.setPosition(from);
      run.setPosition(to, QTextCursor::KeepAnchor);
      apply(run, fragment.charFormat());
    }
  }
}

}  // namespace

void PagedEditor::MergeCharFormat(const QTextCharFormat& format) {
  // A read-only editor ignores the command without an error.
  if (readOnly_) return;
  QTextCursor cursor = TextCursor();
  QTextCursor target = cursor;
  // Without a selection the command acts on the word under the caret, as word processors do,
  // and on what is typed next.
  if (!target.hasSelection()) target.select(QTextCursor::WordUnderCursor);
  cursor.beginEditBlock();
  // When the caret touches no word, the word selection stays empty and only the caret's format
  // changes.
  if (target.hasSelection()) target.mergeCharFormat(format);
  // Merging into the caret cursor as well sets the format that typing picks up next. Both merges
  // share one edit block, so a single undo reverts them.
  cursor.mergeCharFormat(format);
  cursor.endEditBlock();
  SetTextCursor(cursor);
}

void PagedEditor::SetBold(bool on) {
  QTextCharFormat format;
  format.setFontWeight(on ? QFont::Bold : QFont::Normal);
  MergeCharFormat(format);
}

void PagedEditor::SetItalic(bool on) {
  QTextCharFormat format;
  format.setFontItalic(on);
  MergeCharFormat(format);
}

void PagedEditor::SetUnderline(bool on) {
  QTextCharFormat format;
  format.setFontUnderline(on);
  MergeCharFormat(format);
}

void PagedEditor::SetStrikeOut(bool on) {
  QTextCharFormat format;
  format.setFontStrikeOut(on);
  MergeCharFormat(format);
}

void PagedEditor::SetVerticalAlignment(QTextCharFormat::VerticalAlignment alignment) {
  QTextCharFormat format;
  format.setVerticalAlignment(alignment);
  MergeCharFormat(format);
}

void PagedEditor::SetFontFamily(const QString& family) {
  QTextCharFormat format;
  format.setFontFamilies({family});
  MergeCharFormat(format);
}

void PagedEditor::SetFontSize(double points) {
  QTextCharFormat format;
  // Out-of-range sizes are clamped rather than rejected.
  format.setFontPointSize(std::clamp(points, kMinFontSize, kMaxFontSize));
  MergeCharFormat(format);
}

// Each run grows from its own size, so runs of 10 and 14 pt with +2 become 12 and 16, until the
// clamp evens them out. Negative points shrink. Without a selection the caret's size is grown and
// goes through SetFontSize, which also covers the word under the caret.
void PagedEditor::GrowFont(double points) {
  if (readOnly_) return;
  QTextCursor cursor = TextCursor();
  const double base = document_->defaultFont().pointSizeF();
  auto grown = [points](double size) { return std::clamp(size + points, kMinFontSize, kMaxFontSize); };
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

// Applies to every paragraph the selection touches, as one undo step.
void PagedEditor::MergeBlockFormat(const QTextBlockFormat& format) {
  if (readOnly_) return;
  QTextCursor cursor = TextCursor();
  cursor.beginEditBlock();
  cursor.mergeBlockFormat(format);
  cursor.endEditBlock();
  SetTextCursor(cursor);
}

void PagedEditor::SetAlignment(Qt::Alignment alignment) {
  QTextBlockFormat format;
  format.setAlignment(alignment);
  MergeBlockFormat(format);
}

// Fills in the default font's family and size where the caret's format leaves them unset. Callers
// therefore always see a family and a positive size. Both the newer family list property and the
// single family property count as set.
QTextCharFormat PagedEditor::CaretCharFormat() const {
  QTextCharFormat format = TextCursor().charFormat();
  const QFont base = document_->defaultFont();
  if (!format.hasProperty(QTextFormat::FontFamilies) && !format.hasProperty(QTextFormat::FontFamily))
    format.setFontFamilies({base.family()});
  if (format.fontPointSize() <= 0) format.setFontPointSize(base.pointSizeF());
  return format;
}
