// Start numbers of the numbered lists of HTML coming in: a bounded scan of the list tags, and the
// numbers given to the lists Qt's reader built.
#include "HtmlListStarts.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextList>
#include <algorithm>

#include "ListMarkers.h"
#include "NativeLimits.h"
#include "SafeDocument.h"

namespace {

// A number attribute as browsers read one: blanks, a sign, digits, anything after them ignored.
// Negative numbers and numbers past the limit are brought within them; no digits: nothing.
std::optional<int> ListNumber(QStringView value) {
  value = value.trimmed();
  const bool negative = value.startsWith(u'-');
  if (negative || value.startsWith(u'+')) value = value.mid(1);
  qint64 number = 0;
  qsizetype digits = 0;
  for (; digits < value.size() && value[digits].isDigit() && value[digits].unicode() < 128; ++digits)
    number = std::min<qint64>(number * 10 + (value[digits].unicode() - u'0'), kMaxListStart + 1);
  if (digits == 0) return std::nullopt;
  return negative ? kMinListStart : std::clamp(int(number), kMinListStart, kMaxListStart);
}

struct ScannedList {
  bool numbered = false;
  std::optional<int> start;   // the "start" attribute
  qsizetype firstItem = -1;   // which <li> of the source is its first item
};

// One tag of the source: its name (empty for comments and closing tags) and the attributes read.
struct Tag {
  QStringView name;
  bool closing = false;
  std::optional<int> start, value;
};

class ListScanner {
 public:
  explicit ListScanner(QStringView html) : html_(html) {}

  std::optional<std::vector<HtmlList>> Scan() {
    while ((at_ = html_.indexOf(u'<', at_)) >= 0) {
      const Tag tag = ReadTag();
      if (!Take(tag)) return std::nullopt;
    }
    std::vector<ScannedList> withItems;
    std::copy_if(lists_.begin(), lists_.end(), std::back_inserter(withItems),
                 [](const ScannedList& list) { return list.firstItem >= 0; });
    std::stable_sort(withItems.begin(), withItems.end(),
                     [](const ScannedList& a, const ScannedList& b) { return a.firstItem < b.firstItem; });
    std::vector<HtmlList> result;
    for (const ScannedList& list : withItems)
      result.push_back({list.numbered, list.numbered ? list.start.value_or(kMinListStart) : kMinListStart});
    return result;
  }

  // `html_` without the table tags (table, rows, cells and their parts) of the tables that lie
  // deeper than `depth` tables in one another: their contents go into the cell that holds them.
  QString WithTablesAtMost(int depth) {
    QString kept;
    qsizetype copied = 0;
    int open = 0;
    while ((at_ = html_.indexOf(u'<', at_)) >= 0) {
      const qsizetype from = at_;
      const Tag tag = ReadTag();
      const bool table = Is(tag.name, "table");
      if (table && !tag.closing) ++open;
      if (open > depth && IsTablePart(tag.name)) {
        kept += html_.mid(copied, from - copied);
        copied = std::min(at_, html_.size());
      }
      if (table && tag.closing && open > 0) --open;
    }
    kept += html_.mid(copied);
    return kept;
  }

  static bool IsTablePart(QStringView name) {
    for (const char* part : {"table", "tr", "td", "th", "thead", "tbody", "tfoot", "caption", "col", "colgroup"})
      if (Is(name, part)) return true;
    return false;
  }

 private:
  static bool Is(QStringView name, const char* what) {
    return name.compare(QLatin1String(what), Qt::CaseInsensitive) == 0;
  }

  // Reads the tag at at_ (a '<') and moves past it.
  Tag ReadTag() {
    Tag tag;
    ++at_;
    if (html_.mid(at_).startsWith(u"!--")) {
      SkipPast(u"-->");
      return tag;
    }
    tag.closing = at_ < html_.size() && html_[at_] == u'/';
    if (tag.closing) ++at_;
    tag.name = ReadName();
    if (tag.name.isEmpty()) return tag;  // a lone '<' is text
    while (at_ < html_.size() && html_[at_] != u'>') ReadAttribute(&tag);
    ++at_;
    if (!tag.closing && (Is(tag.name, "script") || Is(tag.name, "style") || Is(tag.name, "title") ||
                         Is(tag.name, "textarea"))) {
      SkipPast(QStringLiteral("</") + tag.name.toString());
    }
    return tag;
  }

  QStringView ReadName() {
    const qsizetype from = at_;
    while (at_ < html_.size() && html_[at_].unicode() < 128 && html_[at_].isLetterOrNumber()) ++at_;
    return html_.mid(from, at_ - from);
  }

  void ReadAttribute(Tag* tag) {
    while (at_ < html_.size() && (html_[at_].isSpace() || html_[at_] == u'/')) ++at_;
    const qsizetype from = at_;
    while (at_ < html_.size() && !html_[at_].isSpace() && html_[at_] != u'=' && html_[at_] != u'>') ++at_;
    const QStringView name = html_.mid(from, at_ - from);
    while (at_ < html_.size() && html_[at_].isSpace()) ++at_;
    if (at_ >= html_.size() || html_[at_] != u'=') return;
    ++at_;
    while (at_ < html_.size() && html_[at_].isSpace()) ++at_;
    const QStringView value = ReadValue();
    if (Is(name, "start")) tag->start = ListNumber(value);
    if (Is(name, "value")) tag->value = ListNumber(value);
  }

  QStringView ReadValue() {
    if (at_ < html_.size() && (html_[at_] == u'"' || html_[at_] == u'\'')) {
      const QChar quote = html_[at_++];
      qsizetype end = html_.indexOf(quote, at_);
      if (end < 0) end = html_.size();
      const QStringView value = html_.mid(at_, end - at_);
      at_ = std::min(end + 1, html_.size());
      return value;
    }
    const qsizetype from = at_;
    while (at_ < html_.size() && !html_[at_].isSpace() && html_[at_] != u'>') ++at_;
    return html_.mid(from, at_ - from);
  }

  void SkipPast(QStringView end) {
    const qsizetype found = html_.indexOf(end, at_, Qt::CaseInsensitive);
    at_ = found < 0 ? html_.size() : found + end.size();
  }

  // Follows the lists' nesting; false when there are too many lists.
  bool Take(const Tag& tag) {
    const bool ordered = Is(tag.name, "ol");
    if (ordered || Is(tag.name, "ul")) {
      if (tag.closing) {
        Close(ordered);
        return true;
      }
      if (lists_.size() >= size_t(kMaxHtmlLists)) return false;
      open_.push_back(lists_.size());
      lists_.push_back({ordered, tag.start});
    } else if (!tag.closing && Is(tag.name, "li") && !open_.empty()) {
      ScannedList& list = lists_[open_.back()];
      if (list.firstItem < 0) {
        list.firstItem = items_;
        if (tag.value) list.start = tag.value;  // the first item's number is the list's start
      }
      ++items_;
    }
    return true;
  }

  // Closes the innermost open list of the kind, and the lists opened inside it.
  void Close(bool ordered) {
    for (size_t i = open_.size(); i-- > 0;) {
      if (lists_[open_[i]].numbered != ordered) continue;
      open_.resize(i);
      return;
    }
  }

  QStringView html_;
  qsizetype at_ = 0;
  std::vector<ScannedList> lists_;
  std::vector<size_t> open_;  // indexes into lists_, outermost first
  qsizetype items_ = 0;
};

bool HasStarts(const std::vector<HtmlList>& lists) {
  return std::any_of(lists.begin(), lists.end(), [](const HtmlList& list) { return list.start != kMinListStart; });
}

void SetStart(QTextList* list, int start) {
  QTextListFormat format = list->format();
  SetListStart(&format, start);
  list->setFormat(format);
}

// Gives `lists` the starts of `scanned` if they pair up: as many, numbered where numbered.
void GiveStarts(const std::vector<QTextList*>& lists, const std::vector<HtmlList>& scanned) {
  if (lists.size() != scanned.size()) return;
  for (size_t i = 0; i < lists.size(); ++i) {
    if (IsNumberedStyle(lists[i]->format().style()) != scanned[i].numbered) return;
  }
  for (size_t i = 0; i < lists.size(); ++i) {
    if (scanned[i].start != kMinListStart) SetStart(lists[i], scanned[i].start);
  }
}

}  // namespace

std::optional<std::vector<HtmlList>> ScanHtmlLists(QStringView html) {
  // Browsers mark the part of the page that was copied; Qt reads only that part.
  const QLatin1String start("<!--StartFragment-->"), end("<!--EndFragment-->");
  if (const qsizetype from = html.indexOf(start); from >= 0) {
    html = html.mid(from + start.size());
    if (const qsizetype to = html.indexOf(end); to >= 0) html = html.left(to);
  }
  return ListScanner(html).Scan();
}

void GiveHtmlListStarts(QTextDocument* document, QStringView html) {
  const auto scanned = ScanHtmlLists(html);
  if (scanned && HasStarts(*scanned)) GiveStarts(ListsOf(*document), *scanned);
}

QString WithTablesNestedAtMost(const QString& html, int depth) {
  return ListScanner(html).WithTablesAtMost(depth);
}

void InsertHtmlKeepingListStarts(QTextCursor* cursor, const QString& given) {
  const QString html = WithTablesNestedAtMost(given, native::kMaxNesting);
  const auto scanned = ScanHtmlLists(html);
  const QTextDocumentFragment fragment = QTextDocumentFragment::fromHtml(html, cursor->document());
  if (!scanned || !HasStarts(*scanned)) {
    cursor->insertFragment(fragment);
    return;
  }
  // The fragment's lists on their own, numbered.
  SafeTextDocument alone;
  QTextCursor(&alone).insertFragment(fragment);
  GiveStarts(ListsOf(alone), *scanned);
  InsertFragmentKeepingListStarts(cursor, fragment, alone);
}
