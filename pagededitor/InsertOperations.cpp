// The paged editor's insert commands: pictures of a chosen size, horizontal lines, hyperlinks
// and symbols.
#include <QTextBlock>
#include <QUuid>
#include <vector>

#include "EditorOperations.h"
#include "PagedEditor.h"

namespace {

// The hyperlink run around `position`: the neighbouring fragments of its block that link to the
// same address. A null cursor when the text there is no hyperlink.
QTextCursor LinkRunAt(QTextDocument* document, int position) {
  // Only the block at `position` is searched, so a link run never spans paragraphs.
  const QTextBlock block = document->findBlock(position);
  std::vector<QTextFragment> fragments;
  for (auto it = block.begin(); !it.atEnd(); ++it) fragments.push_back(it.fragment());
  // A fragment that is not an anchor has an empty href and is never part of a run.
  auto href = [&](size_t i) {
    const QTextCharFormat f = fragments[i].charFormat();
    return f.isAnchor() ? f.anchorHref() : QString();
  };
  for (size_t i = 0; i < fragments.size(); ++i) {
    const int start = fragments[i].position();
    const int end = start + fragments[i].length();
    // A position equal to a fragment's end counts as inside it, so a caret just after a link still
    // finds it. Where two fragments meet, the earlier one is taken.
    if (position < start || position > end || href(i).isEmpty()) continue;
    size_t first = i, last = i;
    while (first > 0 && href(first - 1) == href(i)) --first;
    while (last + 1 < fragments.size() && href(last + 1) == href(i)) ++last;
    QTextCursor run(document);
    run.setPosition(fragments[first].position());
    run.setPosition(fragments[last].position() + fragments[last].length(), QTextCursor::KeepAnchor);
    return run;
  }
  return {};
}

}  // namespace

void EditorOperations::InsertPictureSized(const QImage& image, const QSizeF& size) {
  if (editor_.IsReadOnly() || image.isNull()) return;
  // A fresh unique name per insertion keeps a new picture from replacing the resource of another.
  const QString name = QStringLiteral("picture-%1.png").arg(QUuid::createUuid().toString(QUuid::WithoutBraces));
  document_->addResource(QTextDocument::ImageResource, QUrl(name), image);
  QTextImageFormat format;
  format.setName(name);
  // With an empty size, the image's pixel size is used as its size in layout units.
  format.setWidth(size.isEmpty() ? image.width() : size.width());
  format.setHeight(size.isEmpty() ? image.height() : size.height());
  QTextCursor cursor = TextCursor();
  cursor.insertImage(format);
  SetTextCursor(cursor);
}

void EditorOperations::InsertHorizontalLine() {
  if (editor_.IsReadOnly()) return;
  QTextCursor cursor = TextCursor();
  cursor.beginEditBlock();
  cursor.removeSelectedText();
  // The line is an empty paragraph of its own between the text before and after the caret.
  if (!cursor.atBlockStart()) cursor.insertBlock();
  cursor.insertBlock();
  QTextBlockFormat after = cursor.blockFormat();
  // The new paragraph inherits its format, so a line taken over from the paragraph before would
  // show again under the text.
  after.clearProperty(QTextFormat::BlockTrailingHorizontalRulerWidth);
  cursor.setBlockFormat(after);
  QTextBlockFormat line = after;
  line.setProperty(QTextFormat::BlockTrailingHorizontalRulerWidth, QTextLength(QTextLength::PercentageLength, 100));
  // The empty paragraph before the caret becomes the line.
  QTextCursor(cursor.block().previous()).setBlockFormat(line);
  cursor.endEditBlock();
  SetTextCursor(cursor);
}

bool EditorOperations::LinkAtCaret(QString* text, QString* address) const {
  const QTextCursor caret = TextCursor();
  // A cursor's char format is that of the character before its position, so one past the
  // selection's start reads the first selected character.
  const QTextCursor run = LinkRunAt(document_, caret.hasSelection() ? caret.selectionStart() + 1 : caret.position());
  if (run.isNull()) return false;
  if (text) *text = run.selectedText();
  if (address) {
    QTextCursor probe(document_);
    // One past the run's start reads its first character, which carries the link's address.
    probe.setPosition(run.selectionStart() + 1);
    *address = probe.charFormat().anchorHref();
  }
  return true;
}

void EditorOperations::InsertHyperlink(const QString& text, const QString& address) {
  if (editor_.IsReadOnly() || text.isEmpty() || address.trimmed().isEmpty()) return;
  QTextCursor cursor = TextCursor();
  const QTextCursor run = LinkRunAt(document_, cursor.hasSelection() ? cursor.selectionStart() + 1 : cursor.position());
  // A new link starts from the caret's format, while replacing a link keeps that link's own
  // format.
  QTextCharFormat format = cursor.charFormat();
  if (!run.isNull()) {
    cursor = run;
    QTextCursor probe(document_);
    probe.setPosition(run.selectionStart() + 1);
    format = probe.charFormat();
  }
  format.setAnchor(true);
  format.setAnchorHref(address.trimmed());
  format.setFontUnderline(true);
  format.setForeground(QColor(0, 128, 0));  // the look of typed links
  cursor.beginEditBlock();
  cursor.insertText(text, format);
  // What is typed after the link is plain text again.
  QTextCharFormat plain = format;
  plain.setAnchor(false);
  plain.clearProperty(QTextFormat::AnchorHref);
  plain.setFontUnderline(false);
  plain.clearForeground();
  // On a cursor without a selection, setCharFormat sets the format of what is typed next.
  cursor.setCharFormat(plain);
  cursor.endEditBlock();
  SetTextCursor(cursor);
}

void EditorOperations::InsertSymbol(const QString& text, const QString& family) {
  if (editor_.IsReadOnly() || text.isEmpty()) return;
  QTextCursor cursor = TextCursor();
  QTextCharFormat format = cursor.charFormat();
  // A symbol inserted inside a link does not become part of it.
  format.setAnchor(false);
  format.clearProperty(QTextFormat::AnchorHref);
  if (!family.isEmpty()) format.setFontFamilies({family});
  cursor.insertText(text, format);
  SetTextCursor(cursor);
}
