// Reading a document back (paragraphs, tables, hyperlinks), numbering its hyperlinks and
// re-applying a style sheet to what is written.
#include <QTextCursor>
#include <QTextFrame>
#include <QTextTable>
#include <utility>
#include <vector>

#include "ParagraphBorders.h"
#include "RichDocument.h"
#include "RichDocumentPrivate.h"

using namespace richdetail;

namespace {

// Readers use -1 as the fallback meaning "no number recorded".
int IntOr(const QTextFormat& format, int property, int fallback) {
  return format.hasProperty(property) ? format.intProperty(property) : fallback;
}

// Makes one RichRun per fragment. An image fragment adds its length to pictures, since each
// picture is one character. With no fragments the paragraph's style comes from the block's own
// char format, which AddNL and Clear set.
RichParagraph ReadParagraph(const QTextBlock& block) {
  RichParagraph paragraph;
  paragraph.text = block.text();
  paragraph.paraStyle = IntOr(block.blockFormat(), RichProperty::ParaStyleNo, -1);
  for (auto it = block.begin(); !it.atEnd(); ++it) {
    const QTextFragment fragment = it.fragment();
    const QTextCharFormat format = fragment.charFormat();
    if (format.isImageFormat()) paragraph.pictures += fragment.length();
    paragraph.runs.push_back(RichRun{fragment.text(), IntOr(format, RichProperty::TextStyleNo, -1),
                                     IntOr(format, RichProperty::JumpId, -1)});
  }
  paragraph.textStyle = paragraph.runs.empty()
                            ? IntOr(block.charFormat(), RichProperty::TextStyleNo, -1)
                            : paragraph.runs.front().textStyle;
  return paragraph;
}

// A document nobody has written to has one empty block that is no paragraph either.
bool UntouchedDocument(const QTextDocument* document) {
  const QTextBlock first = document->begin();
  return document->blockCount() == 1 && first.length() == 1 &&
         !first.blockFormat().hasProperty(RichProperty::ParaStyleNo) &&
         document->rootFrame()->childFrames().isEmpty();
}

// One hyperlink run found while walking the document in order.
struct JumpRun {
  int start;
  int end;
  int id;      // the number it carries now
  int serial;  // which Add call wrote it
  int textStyle;
  QString text;
};

// Walks every block of the document, including those inside table cells, in position order. A
// fragment counts only if it has a JumpId property, which includes the -1 that ApplyStyleSheet
// writes for a run that has just become a link.
std::vector<JumpRun> CollectJumpRuns(const QTextDocument* document) {
  std::vector<JumpRun> runs;
  for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      const QTextCharFormat format = fragment.charFormat();
      if (!format.hasProperty(RichProperty::JumpId)) continue;
      runs.push_back(JumpRun{fragment.position(), fragment.position() + fragment.length(),
                             format.intProperty(RichProperty::JumpId),
                             IntOr(format, RichProperty::JumpSerial, -1),
                             IntOr(format, RichProperty::TextStyleNo, -1), fragment.text()});
    }
  }
  return runs;
}

// Document-order numbers of the runs: runs of one Add call that follow each other (a link can
// only be split by a paragraph break inside its text) share a number.
std::vector<int> OrderNumbers(const std::vector<JumpRun>& runs) {
  std::vector<int> numbers;
  int next = 0;
  for (size_t i = 0; i < runs.size(); ++i) {
    // A run without a serial (-1) never continues the one before it.
    const bool continues = i > 0 && runs[i].serial >= 0 && runs[i].serial == runs[i - 1].serial &&
                           runs[i].start <= runs[i - 1].end + 1;
    numbers.push_back(continues ? numbers.back() : next++);
  }
  return numbers;
}

}  // namespace

namespace richdetail {

// Only runs whose number differs are touched. The merge changes just the number and the href, so
// the run keeps the rest of its format.
void RenumberJumps(QTextDocument* document) {
  const std::vector<JumpRun> runs = CollectJumpRuns(document);
  const std::vector<int> numbers = OrderNumbers(runs);
  QTextCursor cursor(document);
  for (size_t i = 0; i < runs.size(); ++i) {
    if (runs[i].id == numbers[i]) continue;
    cursor.setPosition(runs[i].start);
    cursor.setPosition(runs[i].end, QTextCursor::KeepAnchor);
    QTextCharFormat change;
    change.setProperty(RichProperty::JumpId, numbers[i]);
    change.setAnchorHref(JumpHref(numbers[i]));
    cursor.mergeCharFormat(change);
  }
  // The counter is set one past the last number, so links added after Format continue the
  // sequence. This name must match kNextJump.
  document->setProperty("rovalesh_nextJump", numbers.empty() ? 0 : numbers.back() + 1);
}

}  // namespace richdetail

std::vector<RichParagraph> RichDocument::Paragraphs() const {
  CheckAlive();
  std::vector<RichParagraph> paragraphs;
  // A document nobody has written to reads as having no paragraphs, not one empty paragraph.
  if (!IsCell() && UntouchedDocument(document_)) return paragraphs;
  QTextFrame::iterator it = IsCell() ? cellTable_->cellAt(cellRow_, cellColumn_).begin()
                                     : document_->rootFrame()->begin();
  int tables = 0;
  for (; !it.atEnd(); ++it) {
    // A non-null frame means the iterator stands on a child frame, such as a table. Its blocks are
    // skipped as a whole and only the table is counted.
    if (QTextFrame* frame = it.currentFrame()) {
      if (qobject_cast<QTextTable*>(frame)) ++tables;
      continue;
    }
    // Vacant blocks, such as the one after a table or a cleared scope, are not paragraphs.
    if (IsVacant(it.currentBlock())) continue;
    paragraphs.push_back(ReadParagraph(it.currentBlock()));
    paragraphs.back().tablesBefore = tables;
  }
  return paragraphs;
}

std::vector<RichTable> RichDocument::Tables() const {
  CheckAlive();
  std::vector<RichTable> tables;
  QTextFrame::iterator it = IsCell() ? cellTable_->cellAt(cellRow_, cellColumn_).begin()
                                     : document_->rootFrame()->begin();
  for (; !it.atEnd(); ++it)
    if (auto* table = qobject_cast<QTextTable*>(it.currentFrame()))
      tables.emplace_back(table, styles_);
  return tables;
}

// Reports each run's current number, so before Format the ids may not be in document order. Parts
// of one link are joined with '\n'.
std::vector<RichJump> RichDocument::Jumps() const {
  CheckAlive();
  const std::vector<JumpRun> runs = CollectJumpRuns(document_);
  const std::vector<int> numbers = OrderNumbers(runs);
  std::vector<RichJump> jumps;
  for (size_t i = 0; i < runs.size(); ++i) {
    if (i > 0 && numbers[i] == numbers[i - 1]) {
      jumps.back().text += QChar(u'\n') + runs[i].text;
      continue;
    }
    jumps.push_back(RichJump{runs[i].id, runs[i].text, runs[i].textStyle});
  }
  return jumps;
}

// For an empty scope the result is "". Paragraphs does the alive check.
QString RichDocument::PlainText() const {
  QStringList lines;
  for (const RichParagraph& paragraph : Paragraphs()) lines << paragraph.text;
  return lines.join(QChar(u'\n'));
}

void RichDocument::ApplyStyleSheet() {
  CheckAlive();
  // A number outside the current sheet gives -1, and such runs and paragraphs keep their format
  // unchanged.
  const auto textKnown = [&](const QTextFormat& f) {
    const int n = IntOr(f, RichProperty::TextStyleNo, -1);
    return n >= 0 && n < static_cast<int>(styles_->textStyles.size()) ? n : -1;
  };
  const auto paraKnown = [&](const QTextFormat& f) {
    const int n = IntOr(f, RichProperty::ParaStyleNo, -1);
    return n >= 0 && n < static_cast<int>(styles_->paraStyles.size()) ? n : -1;
  };
  // Ranges are collected first: changing formats while walking fragments would merge them.
  std::vector<std::pair<int, int>> fragments;  // start, end
  std::vector<int> blocks;
  for (QTextBlock block = document_->begin(); block.isValid(); block = block.next()) {
    blocks.push_back(block.position());
    for (auto it = block.begin(); !it.atEnd(); ++it)
      fragments.emplace_back(it.fragment().position(),
                             it.fragment().position() + it.fragment().length());
  }
  QTextCursor cursor(document_);
  cursor.beginEditBlock();
  // The cursor is placed again by the position recorded earlier, and each block is read fresh
  // after the formats before it have changed.
  for (int position : blocks) {
    cursor.setPosition(position);
    const QTextBlock block = cursor.block();
    if (const int n = paraKnown(block.blockFormat()); n >= 0) {
      // The style's spacing is the space the user sees; a boxed paragraph keeps its box's room.
      const QTextBlockFormat style = styles_->Para(n).BlockFormat();
      QTextBlockFormat format = block.blockFormat();
      format.merge(style);
      SetSpaceBefore(&format, style.topMargin());
      SetSpaceAfter(&format, style.bottomMargin());
      cursor.setBlockFormat(format);
    }
    // Merged: a cell's first block shares this format with the cell (borders, background).
    if (const int n = textKnown(block.charFormat()); n >= 0)
      cursor.mergeBlockCharFormat(styles_->Text(n).CharFormat());
  }
  for (const auto& [start, end] : fragments) {
    // A cursor's charFormat is that of the character before it.
    cursor.setPosition(start + 1);  // the format of the fragment's first character
    QTextCharFormat format = cursor.charFormat();
    const int n = textKnown(format);
    if (n < 0 || format.isImageFormat()) continue;
    const TextStyle& style = styles_->Text(n);
    format.merge(style.CharFormat());
    // A run whose style has just become a link gets JumpId -1 and a fresh serial. The
    // RenumberJumps call below gives it its number and href.
    if (style.hyperlink && !format.hasProperty(RichProperty::JumpId)) {
      format.setAnchor(true);
      format.setProperty(RichProperty::JumpId, -1);  // numbered below
      format.setProperty(RichProperty::JumpSerial, TakeNextSerial(document_));
    } else if (!style.hyperlink && format.hasProperty(RichProperty::JumpId)) {
      format.setAnchor(false);
      format.clearProperty(QTextFormat::AnchorHref);
      format.clearProperty(RichProperty::JumpId);
      format.clearProperty(RichProperty::JumpSerial);
    }
    cursor.setPosition(start);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    // Set, not merged: the format already holds the run's own properties combined with the style's
    // look, and setting it is what drops the cleared link properties.
    cursor.setCharFormat(format);
  }
  cursor.endEditBlock();
  // Links that were added or removed shift the order, so all links are numbered again.
  RenumberJumps(document_);
}
