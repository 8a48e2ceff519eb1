// The editor's document layout: Qt's layout with an in-place shortcut for typing (see the header).
#include "PagedLayout.h"

#include "ListMarkers.h"

#include <QtGui/private/qtextdocumentlayout_p.h>

#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <vector>

namespace {

// What a laid-out line was: where it sat, how wide it was allowed to be and the metrics that
// decide how far the next line (and so everything below) starts.
struct LineShape {
  QPointF position;
  qreal width = 0;
  qreal ascent = 0;
  qreal descent = 0;
  qreal leading = 0;
};

std::vector<LineShape> ShapesOf(const QTextLayout& layout) {
  std::vector<LineShape> shapes;
  shapes.reserve(size_t(layout.lineCount()));
  for (int i = 0; i < layout.lineCount(); ++i) {
    const QTextLine line = layout.lineAt(i);
    shapes.push_back({line.position(), line.width(), line.ascent(), line.descent(), line.leading()});
  }
  return shapes;
}

// Breaks the lines of `layout` again into the widths and places of `shapes`. False when the text
// no longer fits them: another line count, another line height, or a word wider than its line.
bool BreakIntoSameLines(QTextLayout* layout, const std::vector<LineShape>& shapes) {
  bool same = true;
  layout->beginLayout();
  for (const LineShape& shape : shapes) {
    QTextLine line = layout->createLine();
    if (!line.isValid()) {
      same = false;
      break;
    }
    line.setLeadingIncluded(true);
    line.setLineWidth(shape.width);
    line.setPosition(shape.position);
    if (line.ascent() != shape.ascent || line.descent() != shape.descent ||
        line.leading() != shape.leading || line.naturalTextWidth() > shape.width) {
      same = false;
      break;
    }
  }
  if (same && layout->createLine().isValid()) same = false;
  layout->endLayout();
  return same;
}

bool InsideRootFrame(const QTextDocument* document, const QTextBlock& block) {
  return block.isValid() && document->frameAt(block.position()) == document->rootFrame();
}

class PagedLayout : public QTextDocumentLayout {
 public:
  explicit PagedLayout(QTextDocument* document) : QTextDocumentLayout(document) {}
  PagedLayoutCounts Counts() const { return counts_; }

 protected:
  void documentChanged(int from, int oldLength, int length) override;
  void draw(QPainter* painter, const PaintContext& context) override;

 private:
  bool RelayoutInPlace(int from, int oldLength, int length);

  int blockCount_ = -1;  // paragraphs at the end of the last change
  PagedLayoutCounts counts_;
  ListMarkerPainter listMarkers_;  // lists that start elsewhere than 1
};

}  // namespace

void InstallPagedLayout(QTextDocument* document) {
  document->setDocumentLayout(new PagedLayout(document));
}

PagedLayoutCounts LayoutCounts(const QTextDocument* document) {
  const auto* layout = dynamic_cast<const PagedLayout*>(document->documentLayout());
  return layout ? layout->Counts() : PagedLayoutCounts{};
}

void PagedLayout::draw(QPainter* painter, const PaintContext& context) {
  listMarkers_.Draw(this, painter, context, [&] { QTextDocumentLayout::draw(painter, context); });
}

void PagedLayout::documentChanged(int from, int oldLength, int length) {
  listMarkers_.DocumentChanged();
  if (RelayoutInPlace(from, oldLength, length)) {
    ++counts_.inPlace;
  } else {
    ++counts_.full;
    // A change of the whole document (a new layout, the page size, the default font) is laid out
    // in one pass. Qt would lay it out in timed steps instead: the first step stops at the check
    // point after the first long table, and the next one resumes from the check point before that
    // table and lays it out a second time. Told that the whole text was replaced, Qt lays out
    // everything at once, to the same result.
    const bool whole = from == 0 && oldLength == 0 && length == document()->characterCount();
    QTextDocumentLayout::documentChanged(from, whole ? length : oldLength, length);
  }
  blockCount_ = document()->blockCount();
}

bool PagedLayout::RelayoutInPlace(int from, int oldLength, int length) {
  const QTextDocument* doc = document();
  // Only text typed or deleted (a format change may change indents and alignment), only in a
  // finished layout, and only when no paragraph came or went.
  if (oldLength == length || oldLength < 0 || length < 0) return false;
  if (doc->pageSize().isNull() || layoutStatus() != 100) return false;
  if (doc->blockCount() != blockCount_) return false;
  const QTextBlock block = doc->findBlock(from);
  if (!InsideRootFrame(doc, block) || !block.isVisible()) return false;
  const int blockEnd = block.position() + block.length() - 1;  // the paragraph separator
  if (from + length > blockEnd) return false;
  // Qt tucks empty paragraphs beside a table into its border and lifts a line-separator start
  // after a table: such paragraphs are not laid out where their lines say.
  const int oldBlockLength = block.length() - length + oldLength;
  if (block.length() <= 1 || oldBlockLength <= 1) return false;
  if (block.previous().isValid() && !InsideRootFrame(doc, block.previous())) return false;
  if (block.text().startsWith(QChar::LineSeparator)) return false;

  QTextLayout* layout = block.layout();
  if (!layout || layout->lineCount() == 0) return false;
  const std::vector<LineShape> shapes = ShapesOf(*layout);
  if (!BreakIntoSameLines(layout, shapes)) return false;
  emit update(blockBoundingRect(block));
  return true;
}
