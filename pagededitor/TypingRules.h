// How typed text joins the document as a word processor does it: undo steps that end at word
// boundaries, and hyperlinks that do not grow when typing at their start or end.
#pragma once

#include <QTextCharFormat>
#include <QTextCursor>
#include <optional>

// True when typing `text` at `cursor` starts a new word after spaces or punctuation, where an
// undo step of typing ends ("два слова": Ctrl+Z takes back "слова", then "два ").
bool BeginsNewWord(const QTextCursor& cursor, const QString& text);

// Types `text` at `cursor` through `type` (which inserts it, as the editor's key handling does);
// when a new word begins there, the text starts a new undo step, into which the rest of the word
// typed afterwards is merged.
template <typename TypeFn>
void TypeAsUndoStep(QTextCursor cursor, const QString& text, TypeFn&& type) {
  if (!BeginsNewWord(cursor, text)) {
    type();
    return;
  }
  cursor.beginEditBlock();
  type();
  cursor.endEditBlock();
}

// When the caret of `cursor` (without a selection) is at the start of a hyperlink at the start of
// its paragraph, or at the end of a hyperlink, the character format typed text should take so it
// stays outside the link: that of the nearest text beside the link in the paragraph, or `plain`.
// Nothing elsewhere (inside a link, typing extends it as usual).
std::optional<QTextCharFormat> FormatBesideLink(const QTextCursor& cursor,
                                                const QTextCharFormat& plain);
