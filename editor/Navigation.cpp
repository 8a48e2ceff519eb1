// Object starts for the editor's object browser.
#include "Navigation.h"

#include <QTextBlock>
#include <QTextFrame>
#include <QTextTable>
#include <algorithm>

#include "RichFormats.h"

namespace {

// Depth-first over the frame tree, so a table nested in a cell of another table is found too; each
// table's first inner position is collected.
void CollectTables(QTextFrame* frame, std::vector<int>& starts) {
  for (QTextFrame* child : frame->childFrames()) {
    if (qobject_cast<QTextTable*>(child)) starts.push_back(child->firstPosition());
    CollectTables(child, starts);
  }
}

// Calls `take(fragment, previousFragmentFormat)` for every text fragment in document order,
// table cells included.
template <typename Take>
void ForEachFragment(QTextDocument* document, Take take) {
  QTextCharFormat previous;
  for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      // Invalid fragments are skipped and do not become the previous format.
      if (!fragment.isValid()) continue;
      take(fragment, previous);
      previous = fragment.charFormat();
    }
    previous = QTextCharFormat();  // a run never continues into the next paragraph
  }
}

}  // namespace

// A null document gives no starts.
std::vector<int> ObjectStarts(QTextDocument* document, BrowseKind kind) {
  std::vector<int> starts;
  if (!document) return starts;
  switch (kind) {
    case BrowseKind::Tables:
      CollectTables(document->rootFrame(), starts);
      break;
    case BrowseKind::Pictures:
      ForEachFragment(document, [&](const QTextFragment& fragment, const QTextCharFormat&) {
        // Each image character is one picture, and adjacent images with one format share a
        // fragment, so every position of the fragment is a start.
        if (fragment.charFormat().isImageFormat())
          for (int i = 0; i < fragment.length(); ++i) starts.push_back(fragment.position() + i);
      });
      break;
    case BrowseKind::Headlines:
      ForEachFragment(document, [&](const QTextFragment& fragment, const QTextCharFormat& previous) {
        // A headline starts at a style-1 fragment whose predecessor in the paragraph is not style
        // 1, so a headline split into runs of different formatting counts once.
        const bool headline = fragment.charFormat().intProperty(RichProperty::TextStyleNo) == 1 &&
                              fragment.charFormat().hasProperty(RichProperty::TextStyleNo);
        const bool continues = previous.hasProperty(RichProperty::TextStyleNo) &&
                               previous.intProperty(RichProperty::TextStyleNo) == 1;
        if (headline && !continues) starts.push_back(fragment.position());
      });
      break;
    case BrowseKind::Hyperlinks:
      ForEachFragment(document, [&](const QTextFragment& fragment, const QTextCharFormat& previous) {
        const QTextCharFormat format = fragment.charFormat();
        if (!format.isAnchor()) return;
        // Two adjacent runs of one link (same target and, for numbered links, same jump) are
        // one hyperlink.
        const bool continues = previous.isAnchor() && previous.anchorHref() == format.anchorHref() &&
                               previous.property(RichProperty::JumpSerial) ==
                                   format.property(RichProperty::JumpSerial);
        // When neither format has JumpSerial, both properties are invalid and compare equal, so
        // only the target decides.
        if (!continues) starts.push_back(fragment.position());
      });
      break;
    default:
      break;
  }
  // Sorted so that the binary searches in NextObjectPosition hold, whatever order the starts were
  // collected in.
  std::sort(starts.begin(), starts.end());
  return starts;
}

// Recomputes the starts on every call, walking the whole document.
int NextObjectPosition(QTextDocument* document, int position, BrowseKind kind, bool forward) {
  const std::vector<int> starts = ObjectStarts(document, kind);
  if (forward) {
    // Strictly after `position`: with starts {5, 20, 40} and position 20, forward gives 40, and
    // lower_bound finds 20, so backward gives 5; an object starting exactly at the position is
    // skipped both ways.
    const auto it = std::upper_bound(starts.begin(), starts.end(), position);
    return it == starts.end() ? -1 : *it;
  }
  const auto it = std::lower_bound(starts.begin(), starts.end(), position);
  return it == starts.begin() ? -1 : *(it - 1);
}
