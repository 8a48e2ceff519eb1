// Searching, replacing and typed web addresses for the editor's commands.
#include "TextCommands.h"

#include <QRegularExpression>
#include <QTextBlock>

namespace {

QTextDocument::FindFlags FlagsOf(const SearchRequest& request) {
  QTextDocument::FindFlags flags;
  if (request.matchCase) flags |= QTextDocument::FindCaseSensitively;
  if (request.wholeWord) flags |= QTextDocument::FindWholeWords;
  if (request.backward) flags |= QTextDocument::FindBackward;
  return flags;
}

// A hyperlink character format: the look of a link in the report style sheet.
QTextCharFormat LinkFormat(const QTextCharFormat& base, const QString& href) {
  QTextCharFormat format = base;
  format.setAnchor(true);
  format.setAnchorHref(href);
  format.setFontUnderline(true);
  format.setForeground(QColor(0, 128, 0));
  return format;
}

}  // namespace

QTextCursor FindText(QTextDocument* document, const QTextCursor& from, const SearchRequest& request) {
  if (!document || request.text.isEmpty()) return {};
  QTextCursor start = from.isNull() ? QTextCursor(document) : from;
  // Searching forward starts after the current hit, backward before it, so repeating the search
  // moves on instead of finding the selection again.
  const int position = request.backward ? start.selectionStart() : start.selectionEnd();
  start.setPosition(position);
  const QTextCursor hit = document->find(request.text, start, FlagsOf(request));
  return hit.isNull() ? QTextCursor() : hit;
}

int ReplaceAll(QTextDocument* document, const SearchRequest& request, const QString& replacement) {
  if (!document || request.text.isEmpty()) return 0;
  SearchRequest forward = request;
  forward.backward = false;
  QTextCursor edit(document);
  int count = 0;
  QTextCursor hit = FindText(document, QTextCursor(document), forward);
  while (!hit.isNull()) {
    if (count == 0) edit.beginEditBlock();
    hit.insertText(replacement);  // keeps the character format of the replaced text
    ++count;
    hit = FindText(document, hit, forward);
  }
  if (count > 0) edit.endEditBlock();
  return count;
}

bool SelectionMatches(const QTextCursor& cursor, const SearchRequest& request) {
  if (!cursor.hasSelection() || request.text.isEmpty()) return false;
  const Qt::CaseSensitivity cs = request.matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
  return cursor.selectedText().compare(request.text, cs) == 0;
}

QString AddressBeforeCursor(const QTextCursor& cursor) {
  if (cursor.isNull() || cursor.hasSelection()) return {};
  const QTextBlock block = cursor.block();
  const int inBlock = cursor.position() - block.position();
  const QString before = block.text().left(inBlock);
  static const QRegularExpression address(
      QStringLiteral(R"((?:^|(?<=[\s(«"']))((?:https?://|ftp://|mailto:|www\.)\S+)$)"),
      QRegularExpression::CaseInsensitiveOption);
  const QRegularExpressionMatch match = address.match(before);
  if (!match.hasMatch()) return {};
  QString text = match.captured(1);
  // A sentence may end right after an address: its closing marks are no part of it.
  static const QString closing = QStringLiteral(".,;:!?)»\"'");
  while (!text.isEmpty() && closing.contains(text.back())) text.chop(1);
  // An address must have something after its scheme.
  static const QRegularExpression bare(QStringLiteral(R"(^(?:https?://|ftp://|mailto:|www\.)$)"),
                                       QRegularExpression::CaseInsensitiveOption);
  if (bare.match(text).hasMatch()) return {};
  // Already a link: nothing to do.
  QTextCursor probe(cursor.document());
  probe.setPosition(block.position() + match.capturedStart(1) + 1);
  if (probe.charFormat().isAnchor()) return {};
  return text;
}

bool LinkAddressBeforeCursor(QTextCursor& cursor) {
  const QString address = AddressBeforeCursor(cursor);
  if (address.isEmpty()) return false;
  const QTextBlock block = cursor.block();
  const QString before = block.text().left(cursor.position() - block.position());
  const int start = block.position() + before.lastIndexOf(address);
  const QString href = address.startsWith(QStringLiteral("www."), Qt::CaseInsensitive)
                           ? QStringLiteral("http://") + address
                           : address;
  QTextCursor link(cursor.document());
  link.setPosition(start);
  link.setPosition(start + address.size(), QTextCursor::KeepAnchor);
  const QTextCharFormat plain = link.charFormat();
  link.beginEditBlock();
  link.mergeCharFormat(LinkFormat(QTextCharFormat(), href));
  link.endEditBlock();
  // Typing goes on in the text's own format, not in the link's.
  QTextCharFormat next = plain;
  next.setAnchor(false);
  next.clearProperty(QTextFormat::AnchorHref);
  cursor.setCharFormat(next);
  return true;
}
