// Word-sized undo steps and hyperlinks that keep their length while typing beside them.
#include "TypingRules.h"

#include <QTextBlock>
#include <QTextDocument>

#include "RichFormats.h"

namespace {

// Decides how typed text should behave: BeginsNewWord reports whether inserted text starts a fresh
// word, and FormatBesideLink picks a non-link character format for typing right after a link or
// before a link that opens a block. FormatBesideLink reads the formats on both sides of the cursor
// through FormatAt and SameLink, then borrows the closest plain fragment's format via
// NearestPlainText, falling back to the caller's format, and strips it with WithoutLink.
bool IsWordCharacter(QChar c) { return c.isLetterOrNumber() || c == u'_'; }

bool SameLink(const QTextCharFormat& a, const QTextCharFormat& b) {
  // Links with equal href but different JumpSerial values count as different links.
  return a.isAnchor() && b.isAnchor() && a.anchorHref() == b.anchorHref() &&
         a.property(RichProperty::JumpSerial) == b.property(RichProperty::JumpSerial);
}

// The format of the character at `position` of `block` (not of the one before it).
QTextCharFormat FormatAt(const QTextBlock& block, int position) {
  for (auto it = block.begin(); !it.atEnd(); ++it) {
    const QTextFragment fragment = it.fragment();
    if (fragment.contains(position)) return fragment.charFormat();
  }
  // Returns an empty, non-anchor format when no fragment holds the position.
  return {};
}

// The format of the text nearest to `position` in `block` that is neither a link nor a picture.
std::optional<QTextCharFormat> NearestPlainText(const QTextBlock& block, int position) {
  std::optional<QTextCharFormat> best;
  int bestDistance = 0;
  for (auto it = block.begin(); !it.atEnd(); ++it) {
    const QTextFragment fragment = it.fragment();
    const QTextCharFormat format = fragment.charFormat();
    if (format.isAnchor() || format.isImageFormat()) continue;
    const int first = fragment.position();
    const int last = first + fragment.length();
    // Distance is zero anywhere from a fragment's start through its end; a fragment spanning 10 to
    // 15 is 3 away from position 18.
    const int distance = position < first ? first - position : position > last ? position - last : 0;
    // The strict comparison keeps the earlier fragment when distances tie.
    if (!best || distance < bestDistance) {
      best = format;
      bestDistance = distance;
    }
  }
  return best;
}

QTextCharFormat WithoutLink(QTextCharFormat format) {
  format.setAnchor(false);
  format.clearProperty(QTextFormat::AnchorHref);
  format.clearProperty(QTextFormat::AnchorName);
  format.clearProperty(RichProperty::JumpId);
  format.clearProperty(RichProperty::JumpSerial);
  return format;
}

}  // namespace

bool BeginsNewWord(const QTextCursor& cursor, const QString& text) {
  if (text.isEmpty() || cursor.hasSelection() || !IsWordCharacter(text.front())) return false;
  const QTextDocument* document = cursor.document();
  // Without a document, or at position 0, any leading word character starts a word.
  if (!document || cursor.position() == 0) return true;
  return !IsWordCharacter(document->characterAt(cursor.position() - 1));
}

std::optional<QTextCharFormat> FormatBesideLink(const QTextCursor& cursor,
                                                const QTextCharFormat& plain) {
  if (cursor.isNull() || cursor.hasSelection()) return std::nullopt;
  const QTextBlock block = cursor.block();
  const int position = cursor.position();
  const int start = block.position();
  // The end excludes the block separator, so at the block's end the after format stays empty.
  const int end = start + block.length() - 1;
  const QTextCharFormat before = position > start ? FormatAt(block, position - 1) : QTextCharFormat();
  const QTextCharFormat after = position < end ? FormatAt(block, position) : QTextCharFormat();
  // Typing inside one link keeps the link; only its final edge, or a different link next, counts.
  const bool atLinkEnd = before.isAnchor() && !SameLink(before, after);
  const bool atLinkStart = position == start && after.isAnchor();
  if (!atLinkEnd && !atLinkStart) return std::nullopt;
  // Link properties are cleared even from the fallback format.
  return WithoutLink(NearestPlainText(block, position).value_or(plain));
}
