// Text operations behind the editor's commands that need no window: searching, replacing and
// turning a typed web address into a hyperlink. They work on any QTextDocument.
#pragma once

#include <QString>
#include <QTextCursor>
#include <QTextDocument>

// What the find and replace dialogs ask for.
struct SearchRequest {
  QString text;
  bool matchCase = false;
  bool wholeWord = false;
  bool backward = false;
};

// The next occurrence of `request.text` after (or, backward, before) `from`'s selection; a null
// cursor when there is none. The search does not wrap around the document's end.
QTextCursor FindText(QTextDocument* document, const QTextCursor& from, const SearchRequest& request);

// Replaces every occurrence as one undo step; returns how many were replaced.
int ReplaceAll(QTextDocument* document, const SearchRequest& request, const QString& replacement);

// True when `cursor`'s selection is exactly one occurrence of the request's text (the one the
// Replace button may overwrite).
bool SelectionMatches(const QTextCursor& cursor, const SearchRequest& request);

// The web address ending right before `cursor` ("http://…", "https://…", "ftp://…", "www.…",
// "mailto:…"), without the punctuation that closes a sentence; empty when the word before the
// caret is no address or is a hyperlink already.
QString AddressBeforeCursor(const QTextCursor& cursor);

// Makes the address before `cursor` a hyperlink to its target ("www." gets "http://") and
// resets the cursor's character format so that what is typed next is plain text. Returns
// false, changing nothing, when there is no address there.
bool LinkAddressBeforeCursor(QTextCursor& cursor);
