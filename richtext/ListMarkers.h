// Numbered lists that start at a number other than 1, and the marker text of every list item.
//
// Qt's lists always count from 1. The start number is therefore kept as a property of our own on
// the list's format; the page engine draws every marker with the text given here, and every
// writer takes its marker text and start number from here too, so the page, the print and the
// files agree.
#pragma once

#include <QPointer>
#include <QTextFormat>
#include <QTextList>
#include <vector>

class QTextBlock;
class QTextCursor;
class QTextDocumentFragment;

namespace RichProperty {
// On QTextListFormat: the number of the list's first item (int); absent for lists from 1.
inline constexpr int ListStart = QTextFormat::UserProperty + 0x170;
}  // namespace RichProperty

inline constexpr int kMinListStart = 1;
inline constexpr int kMaxListStart = 32767;
// The longest text after a list's number that a foreign file may give it.
inline constexpr int kMaxListSuffix = 8;

// True for the styles that count (1. a) A. i. I.), false for bullets and no list.
bool IsNumberedStyle(int style);

// The start number of the list format, brought within kMinListStart…kMaxListStart (1 without one).
int ListStartOf(const QTextListFormat& format);
// Gives `format` the start number `start`, brought within the limits (1 leaves no property).
void SetListStart(QTextListFormat* format, int start);

// The number alone as the list style writes it: "12", "l", "L", "xii", "XII". Roman numbers past
// 3999 and alphabetic ones of bullets have no form of their own: they are written in digits.
QString ListNumberText(int style, int number);

// The suffix after the number: the format's own, "." when it names none.
QString ListSuffixOf(const QTextListFormat& format);

// The number of the list item `block` is: the list's start plus the items before it. 0 outside a
// list.
int ListItemNumber(const QTextBlock& block);

// The marker of `block` as the page shows it: prefix, number and suffix ("5.", "e)") for numbered
// lists, "•", "◦" or "▪" for bullets, empty outside a list.
QString ListItemText(const QTextBlock& block);

// `html`, Qt's HTML of `document` (or of a fragment holding what `document` holds), with the start
// numbers of its numbered lists, which Qt's writer leaves out.
QString WithListStarts(const QTextDocument& document, QString html);

// The lists of `document` in the order of their first items.
std::vector<QTextList*> ListsOf(const QTextDocument& document);

// Inserts `fragment` at `cursor`, one undo step. `alone` is the fragment on its own, its lists
// with their start numbers: the inserted lists take them, and a list whose first item joins the
// paragraph the insertion begins in goes on from its second number.
void InsertFragmentKeepingListStarts(QTextCursor* cursor, const QTextDocumentFragment& fragment,
                                     const QTextDocument& alone);
