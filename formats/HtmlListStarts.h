// The start numbers of numbered lists in HTML that comes in (a paste, an inserted file).
//
// Qt's HTML reader counts every numbered list from 1: it reads neither <ol start> nor
// <li value>. The numbers are therefore read from the HTML source by a small scan of its list
// tags and given to the lists Qt has built of it, in the same order, but only where the lists the
// scan found and the lists Qt built pair up one to one; otherwise Qt's lists stay as they are.
#pragma once

#include <QString>
#include <QStringView>
#include <optional>
#include <vector>

class QTextCursor;
class QTextDocument;

// More lists than this in one piece of HTML and the scan gives up (the lists count from 1).
inline constexpr int kMaxHtmlLists = 100000;

// One list of the HTML source: <ol> (numbered) or <ul>, with its start number.
struct HtmlList {
  bool numbered = false;
  int start = 1;
  friend bool operator==(const HtmlList&, const HtmlList&) = default;
};

// The lists of `html` that hold items, in the order of their first items (the order of Qt's lists):
// each <ol> with its start (the "start" attribute, or the "value" of its first <li>), brought
// within kMinListStart…kMaxListStart; 1 where none can be read. Comments and the contents of
// script, style, title and textarea are skipped; of a source with a browser's fragment marks only
// the marked part is read, as Qt does. Nothing when the source holds more than kMaxHtmlLists lists.
std::optional<std::vector<HtmlList>> ScanHtmlLists(QStringView html);

// Gives the lists of `document`, which Qt's setHtml has just built of `html`, their start numbers.
void GiveHtmlListStarts(QTextDocument* document, QStringView html);

// `html` with the tables that lie deeper than `depth` tables in one another taken apart: their
// table, row and cell tags are left out, their contents stay in the cell that holds them. Qt's
// reader and layout take time that grows tenfold with every few levels of nesting (20 levels: a
// minute), and a document keeps no more than native::kMaxNesting levels anyway.
QString WithTablesNestedAtMost(const QString& html, int depth);

// Inserts `html` at `cursor` as QTextCursor::insertHtml does, its numbered lists keeping their
// start numbers, its tables nested no deeper than a document keeps them; one undo step.
void InsertHtmlKeepingListStarts(QTextCursor* cursor, const QString& html);
