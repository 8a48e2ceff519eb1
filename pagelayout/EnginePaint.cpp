// The page engine's drawing and hit testing: paragraphs with their list markers, selections and
// caret, frames, and tables with both border models and header rows repeated on every page.
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextList>
#include <QTextTable>
#include <algorithm>
#include <cmath>

#include "EngineTypes.h"
#include "ListMarkers.h"

namespace engine {

namespace {

using Context = QAbstractTextDocumentLayout::PaintContext;

// The painter's own test for the empty paragraph before a table, found through the document: the
// frame at the next position must be a table that starts there and shares the block's parent
// frame.
bool EmptyBeforeTable(const QTextBlock& block) {
  if (!block.isValid() || block.length() != 1) return false;
  const QTextBlockFormat format = block.blockFormat();
  if (format.hasProperty(QTextFormat::BlockTrailingHorizontalRulerWidth) ||
      format.hasProperty(QTextFormat::BackgroundBrush))
    return false;
  const QTextDocument* document = block.document();
  auto* table = qobject_cast<QTextTable*>(document->frameAt(block.position() + 1));
  return table && table->firstPosition() == block.position() + 1 &&
         table->parentFrame() == document->frameAt(block.position());
}

// The painter-side test for the empty paragraph right after a table, which PlaceBlock sets beside
// the table's corner.
bool EmptyAfterTable(const QTextBlock& block, const QTextFrame* previous) {
  return qobject_cast<const QTextTable*>(previous) && block.length() == 1 &&
         previous->lastPosition() == block.position() - 1;
}

// Gradients keep their own coordinates. Other brushes, such as patterns and textures, start at
// `origin` so they line up with the box they fill.
void FillBackground(QPainter* painter, const QRectF& rect, QBrush brush, const QPointF& origin) {
  painter->save();
  if (brush.style() < Qt::LinearGradientPattern || brush.style() > Qt::ConicalGradientPattern)
    painter->setBrushOrigin(origin);
  painter->fillRect(rect, brush);
  painter->restore();
}

// One side of a border, from (x1, y1) to (x2, y2), in a style of QTextFrameFormat.
void DrawEdge(QPainter* painter, QRectF rect, Edge edge, QTextFrameFormat::BorderStyle style, const QBrush& brush) {
  // `rect` is the whole strip of the edge, its thickness across it. Dashed and dotted styles are
  // drawn as a pen of that thickness along the strip's middle. Double needs at least 3 units; a
  // thinner one falls through to a plain fill.
  if (rect.width() <= 0 || rect.height() <= 0) return;
  const QColor color = brush.color();
  const bool vertical = edge == Edge::Left || edge == Edge::Right;
  const double thickness = vertical ? rect.width() : rect.height();
  switch (style) {
    case QTextFrameFormat::BorderStyle_None: return;
    case QTextFrameFormat::BorderStyle_Dotted:
    case QTextFrameFormat::BorderStyle_Dashed:
    case QTextFrameFormat::BorderStyle_DotDash:
    case QTextFrameFormat::BorderStyle_DotDotDash: {
      QPen pen(brush, thickness,
               style == QTextFrameFormat::BorderStyle_Dotted    ? Qt::DotLine
               : style == QTextFrameFormat::BorderStyle_Dashed  ? Qt::DashLine
               : style == QTextFrameFormat::BorderStyle_DotDash ? Qt::DashDotLine
                                                                : Qt::DashDotDotLine);
      pen.setCapStyle(Qt::FlatCap);
      painter->save();
      painter->setPen(pen);
      const QPointF c = rect.center();
      painter->drawLine(vertical ? QLineF(c.x(), rect.top(), c.x(), rect.bottom())
                                 : QLineF(rect.left(), c.y(), rect.right(), c.y()));
      painter->restore();
      return;
    }
    case QTextFrameFormat::BorderStyle_Double: {
      if (thickness < 3) break;
      const double third = thickness / 3;
      if (vertical) {
        painter->fillRect(QRectF(rect.left(), rect.top(), third, rect.height()), brush);
        painter->fillRect(QRectF(rect.right() - third, rect.top(), third, rect.height()), brush);
      } else {
        painter->fillRect(QRectF(rect.left(), rect.top(), rect.width(), third), brush);
        painter->fillRect(QRectF(rect.left(), rect.bottom() - third, rect.width(), third), brush);
      }
      return;
    }
    case QTextFrameFormat::BorderStyle_Inset:
    case QTextFrameFormat::BorderStyle_Outset: {
      // Lit from the top left: a raised border is light there and dark at the bottom right.
      const bool lit = (edge == Edge::Top || edge == Edge::Left) == (style == QTextFrameFormat::BorderStyle_Outset);
      painter->fillRect(rect, lit ? color.lighter(150) : color.darker(150));
      return;
    }
    case QTextFrameFormat::BorderStyle_Groove:
    case QTextFrameFormat::BorderStyle_Ridge: {
      const bool groove = style == QTextFrameFormat::BorderStyle_Groove;
      // Groove is dark on the outer half of the top and left and light on the inner half. Ridge is
      // the reverse.
      const bool outerLit = (edge == Edge::Top || edge == Edge::Left) != groove;
      QRectF outer = rect, inner = rect;
      if (vertical) {
        outer.setWidth(rect.width() / 2);
        inner.setLeft(outer.right());
      } else {
        outer.setHeight(rect.height() / 2);
        inner.setTop(outer.bottom());
      }
      // For right and bottom edges the outer half is the second one, so the halves swap.
      if (edge == Edge::Right || edge == Edge::Bottom) std::swap(outer, inner);
      painter->fillRect(outer, outerLit ? color.lighter(150) : color.darker(150));
      painter->fillRect(inner, outerLit ? color.darker(150) : color.lighter(150));
      return;
    }
    default: break;
  }
  // Solid, and any style not handled above, fills the whole strip.
  painter->fillRect(rect, brush);
}

// The pages a box crosses and the part of it on each: a box split by a page break is drawn
// between the page's top and bottom margins on every page.
struct PageSlices {
  // First and last pages come from the rectangle's top and its bottom plus the border. Example:
  // page height 1000, top 900, bottom 1200, border 2 gives pages 0 and 1.
  PageSlices(const QTextDocument* document, const QRectF& rect, double topAfterBreak, double bottom, double border)
      : pageHeight(document->pageSize().height()),
        first(pageHeight > 0 ? int(rect.top() / pageHeight) : 0),
        last(pageHeight > 0 ? int((rect.bottom() + border) / pageHeight) : 0),
        rect(rect),
        topAfterBreak(topAfterBreak),
        bottom(bottom),
        border(border) {}

  // A box on one page comes back whole, rounded to integers. Otherwise each page gets the part
  // between its top margin (less the border) and its bottom margin. Continuing the example with
  // margins 50 and 50: page 0 gets 900–950 and page 1 gets 1048–1200.
  QRectF On(int page) const {
    QRectF part = rect.toRect();
    if (first != last) {
      part.setTop(std::max(part.top(), page * pageHeight + topAfterBreak - border));
      part.setBottom(std::min(part.bottom(), (page + 1) * pageHeight - bottom));
      if (part.bottom() <= part.top()) return {};
    }
    return part;
  }

  double pageHeight;
  int first, last;
  QRectF rect;
  double topAfterBreak, bottom, border;
};

// Draws four edges on each page's part. Left and right run the part's full height plus the border,
// while top and bottom run between them. Antialiasing is on for the edges and restored afterwards.
void DrawBoxBorder(QPainter* painter, const QTextDocument* document, const QRectF& rect, double topMargin,
                   double bottomMargin, double border, const QBrush& brush, QTextFrameFormat::BorderStyle style) {
  const PageSlices slices(document, rect, topMargin, bottomMargin, border);
  const bool antialiased = painter->renderHints() & QPainter::Antialiasing;
  painter->setRenderHint(QPainter::Antialiasing);
  for (int page = slices.first; page <= slices.last; ++page) {
    const QRectF part = slices.On(page);
    if (!part.isValid()) continue;
    DrawEdge(painter, QRectF(QPointF(part.left(), part.top()), QPointF(part.left() + border, part.bottom() + border)),
             Edge::Left, style, brush);
    DrawEdge(painter,
             QRectF(QPointF(part.left() + border, part.top()), QPointF(part.right() + border, part.top() + border)),
             Edge::Top, style, brush);
    DrawEdge(painter, QRectF(QPointF(part.right(), part.top() + border), QPointF(part.right() + border, part.bottom())),
             Edge::Right, style, brush);
    DrawEdge(
        painter,
        QRectF(QPointF(part.left() + border, part.bottom()), QPointF(part.right() + border, part.bottom() + border)),
        Edge::Bottom, style, brush);
  }
  painter->setRenderHint(QPainter::Antialiasing, antialiased);
}

bool VerticalEdge(Edge edge) { return edge == Edge::Left || edge == Edge::Right; }
bool SameAxis(Edge a, Edge b) { return VerticalEdge(a) == VerticalEdge(b); }

bool SharesAxis(const CellPlace& cell, Edge edge, const CellPlace& other, Edge otherEdge) {
  switch (edge) {
    case Edge::Top: return cell.row == other.row + (otherEdge == Edge::Bottom ? other.rowSpan : 0);
    case Edge::Bottom: return cell.row + cell.rowSpan == other.row + (otherEdge == Edge::Top ? 0 : other.rowSpan);
    case Edge::Left: return cell.column == other.column + (otherEdge == Edge::Right ? other.columnSpan : 0);
    case Edge::Right:
      return cell.column + cell.columnSpan == other.column + (otherEdge == Edge::Left ? 0 : other.columnSpan);
  }
  return false;
}

// The painter of one table: edges where cells meet share their corners by priority (the wider
// edge, then the stronger class), as Qt's layout draws them.
class TableEdges {
 public:
  // Holds the table and its box for drawing edges. `scale` turns edge widths into device units.
  TableEdges(QTextTable* table, const TableBox* box, double scale) : table_(table), box_(box), scale_(scale) {}

  // AxisEdge gives the edge that owns this grid line and the cell whose format styles it. In grid
  // mode, edges without their own style are solid in the table's border brush. Each end is moved
  // by Anchor so meeting edges neither overlap nor leave gaps. For vertical edges, `headerRow`
  // anchors the top against that repeated header row.
  void DrawCell(QPainter* painter, const CellPlace& cell, const QRectF& rect, Edge edge, int headerRow, bool adjustTop,
                bool adjustBottom, bool ignoreAbove) const {
    const EdgeData data = AxisEdge(table_, box_, cell, edge);
    if (data.width == 0) return;
    const QTextTableCellFormat format = table_->cellAt(data.row, data.column).format().toTableCellFormat();
    QTextFrameFormat::BorderStyle style = QTextFrameFormat::BorderStyle_None;
    QBrush brush;
    if (data.kind != EdgeClass::Explicit && box_->grid) {
      style = QTextFrameFormat::BorderStyle_Solid;
      brush = table_->format().borderBrush();
    } else {
      switch (data.edge) {
        case Edge::Top:
          brush = format.topBorderBrush();
          style = format.topBorderStyle();
          break;
        case Edge::Bottom:
          brush = format.bottomBorderBrush();
          style = format.bottomBorderStyle();
          break;
        case Edge::Left:
          brush = format.leftBorderBrush();
          style = format.leftBorderStyle();
          break;
        case Edge::Right:
          brush = format.rightBorderBrush();
          style = format.rightBorderStyle();
          break;
      }
    }
    if (style == QTextFrameFormat::BorderStyle_None) return;
    // A style with no brush is drawn black.
    if (brush.style() == Qt::NoBrush) brush = Qt::black;
    const CellPlace cellOrHeader = headerRow != -1 ? PlaceAt(table_, box_, headerRow, cell.column) : cell;
    QPointF p1, p2;
    double across = 0, down = 0;
    switch (edge) {
      case Edge::Top:
        down = data.width * scale_;
        // Ends are rounded outward to whole units, floor at the start and ceil at the end, so the
        // edges of neighbouring cells meet on the same pixel.
        p1 = rect.topLeft() + QPointF(std::floor(Anchor(cell, data, Edge::Left, false, ignoreAbove)), 0);
        p2 = rect.topRight() + QPointF(-std::ceil(Anchor(cell, data, Edge::Right, true, ignoreAbove)), 0);
        break;
      case Edge::Bottom:
        down = data.width * scale_;
        p1 = rect.bottomLeft() + QPointF(std::floor(Anchor(cell, data, Edge::Left, false, false)), -down);
        p2 = rect.bottomRight() + QPointF(-std::ceil(Anchor(cell, data, Edge::Right, true, false)), -down);
        break;
      case Edge::Left:
      case Edge::Right: {
        across = data.width * scale_;
        const double x = edge == Edge::Left ? 0 : -across;
        const QPointF top = edge == Edge::Left ? rect.topLeft() : rect.topRight();
        const QPointF bottom = edge == Edge::Left ? rect.bottomLeft() : rect.bottomRight();
        p1 = top + QPointF(x, adjustTop
                                  ? std::floor(Anchor(cellOrHeader, data, headerRow != -1 ? Edge::Bottom : Edge::Top,
                                                      false, ignoreAbove))
                                  : 0);
        p2 = bottom + QPointF(x, adjustBottom ? -std::ceil(Anchor(cell, data, Edge::Bottom, true, false)) : 0);
        break;
      }
    }
    // In the collapsed model an edge is centred on its grid line. A width of 3 gives half 1.5: a
    // top edge moves up 2, a bottom edge down 1.
    if (box_->collapse) {
      const double half = data.width * scale_ / 2;
      QPointF offset;
      switch (edge) {
        case Edge::Top: offset = QPointF(0, -std::ceil(half)); break;
        case Edge::Bottom: offset = QPointF(0, std::floor(half)); break;
        case Edge::Left: offset = QPointF(-std::ceil(half), 0); break;
        case Edge::Right: offset = QPointF(std::floor(half), 0); break;
      }
      p1 += offset;
      p2 += offset;
    }
    // The strip runs from p1 to p2, widened by the thickness across it.
    DrawEdge(painter, QRectF(p1, QPointF(p2.x() + across, p2.y() + down)), edge, style, brush);
  }

 private:
  // How far an edge's end moves so that the edges meeting there do not overlap.
  double Anchor(const CellPlace& cell, const EdgeData& data, Edge orthogonal, bool couldContinue,
                bool ignoreAbove) const {
    // Weighs the orthogonal edges at the corner, and in the collapsed model the edges of the
    // neighbouring cells too. In the separate model a winning edge keeps its corner, and a losing
    // one stops short by the widest orthogonal width. In the collapsed model the winner extends
    // past the junction by half that width and the loser stops half short.
    EdgeData competing, widestOrthogonal;
    Check(cell, orthogonal, data, false, &competing, &widestOrthogonal);
    if (box_->collapse) {
      // `ignoreAbove` leaves out cells above when this part of the cell starts a page, since they
      // are not drawn there.
      if (!VerticalEdge(data.edge) || !ignoreAbove) {
        const CellPlace other = NeighbourPlace(table_, box_, cell, orthogonal);
        if (other.Valid()) Check(other, data.edge, data, couldContinue, &competing, nullptr);
      }
      if (data.edge != Edge::Top || !ignoreAbove) {
        const CellPlace other = NeighbourPlace(table_, box_, cell, data.edge);
        if (other.Valid() && SharesAxis(cell, orthogonal, other, orthogonal))
          Check(other, orthogonal, data, false, &competing, &widestOrthogonal);
      }
    }
    // Relies on EdgeData's ordering: the wider edge first, then the stronger class.
    const bool wins = competing < data;
    if (box_->collapse) {
      const double offset = widestOrthogonal.width * scale_ / 2;
      return wins ? -offset : offset;
    }
    return wins ? 0 : widestOrthogonal.width * scale_;
  }

  // `other` competes when it beats `data`. On a tie it also wins when it is on the same axis and
  // the edge could continue through, or when it is vertical against a horizontal edge. The widest
  // orthogonal edge seen is tracked for Anchor's offsets.
  void Check(const CellPlace& cell, Edge competingEdge, const EdgeData& data, bool couldContinue, EdgeData* competing,
             EdgeData* widestOrthogonal) const {
    const EdgeData other = AxisEdge(table_, box_, cell, competingEdge);
    if (data < other) {
      *competing = other;
    } else if (other.width == data.width) {
      if ((SameAxis(data.edge, competingEdge) && couldContinue) ||
          (!VerticalEdge(data.edge) && VerticalEdge(competingEdge)))
        *competing = other;
    }
    if (widestOrthogonal && other.width > widestOrthogonal->width) *widestOrthogonal = other;
  }

  QTextTable* table_;
  const TableBox* box_;
  double scale_;
};

}  // namespace

// Draws the document, one frame at a time.
class EngineDraw {
 public:
  // The context is held by reference, so an EngineDraw must not outlive the context it was given.
  EngineDraw(const PageEngine* engine, QPainter* painter, const Context& context)
      : engine_(engine), document_(engine->document()), painter_(painter), context_(context) {}

  // Text is clipped to the root's width minus its left and right margins, at full height.
  void Root() {
    QTextFrame* root = document_->rootFrame();
    const FrameBox* box = BoxOf(root);
    textClip_ = QRectF(0, 0, box->width.Real(), box->height.Real())
                    .adjusted(box->leftMargin.Real(), 0, -box->rightMargin.Real(), 0);
    Frame(QPointF(), root);
  }

 private:
  // Skips frames not laid out or wholly outside the clip. The frame's origin is rounded to whole
  // units. A caret found by a table or by an empty paragraph before one is drawn last, on top of
  // everything inside the frame.
  void Frame(const QPointF& offset, QTextFrame* frame) {
    const FrameBox* box = BoxOf(frame);
    if (!box->laidOut) return;
    const QPointF at = QPointF((offset + QPointF(box->x.Real(), box->y.Real())).toPoint());
    const QRectF clip = context_.clip;
    if (clip.isValid() && (at.y() > clip.bottom() || at.y() + box->height.Real() < clip.top() ||
                           at.x() > clip.right() || at.x() + box->width.Real() < clip.left()))
      return;
    QTextBlock cursorBlock;
    QPointF cursorOffset = at;
    if (auto* table = qobject_cast<QTextTable*>(frame)) {
      Table(at, table, &cursorBlock, &cursorOffset);
    } else {
      Decoration(frame, box, QRectF(at, QSizeF(box->width.Real(), box->height.Real())));
      FlowItems(at, frame->begin(), &cursorBlock);
    }
    if (cursorBlock.isValid()) {
      painter_->save();
      painter_->setPen(context_.palette.color(QPalette::Text));
      cursorBlock.layout()->drawCursor(painter_, cursorOffset, context_.cursorPosition - cursorBlock.position(),
                                       engine_->CursorWidth());
      painter_->restore();
    }
  }

  // The background fills inside margins and border. For the root it fills the whole clip, while
  // its pattern still starts at the content's top left. The border rectangle starts inside the
  // margins and is sized w + border by h + border, because DrawBoxBorder adds the border on the
  // right and bottom.
  void Decoration(QTextFrame* frame, const FrameBox* box, const QRectF& rect) {
    const QTextFrameFormat format = frame->frameFormat();
    const QBrush background = format.background();
    if (background != Qt::NoBrush) {
      QRectF area = rect.adjusted((box->leftMargin + box->border).Real(), (box->topMargin + box->border).Real(),
                                  -(box->rightMargin + box->border).Real(), -(box->bottomMargin + box->border).Real());
      const QPointF origin = area.topLeft();
      if (!frame->parentFrame()) area = context_.clip;
      FillBackground(painter_, area, background, origin);
    }
    if (box->border != Fx{}) {
      painter_->save();
      const double border = box->border.Real();
      const double w = rect.width() - 2 * border - box->leftMargin.Real() - box->rightMargin.Real();
      const double h = rect.height() - 2 * border - box->topMargin.Real() - box->bottomMargin.Real();
      DrawBoxBorder(
          painter_, document_,
          QRectF(rect.left() + box->leftMargin.Real(), rect.top() + box->topMargin.Real(), w + border, h + border),
          box->effectiveTop.Real(), box->effectiveBottom.Real(), border, format.borderBrush(), format.borderStyle());
      painter_->restore();
    }
  }

  // `inRoot` matters to Block's background width when the page has no width.
  void FlowItems(const QPointF& offset, QTextFrame::iterator it, QTextBlock* cursorBlock) {
    const bool inRoot = !it.atEnd() && it.parentFrame() == document_->rootFrame();
    QTextBlock previousBlock;
    QTextFrame* previousFrame = nullptr;
    for (; !it.atEnd(); ++it) {
      QTextFrame* child = it.currentFrame();
      if (child) {
        // Child frames draw themselves recursively with the same offset, since their boxes are
        // relative to this frame.
        Frame(offset, child);
        // The empty paragraph before a table lies in its border: its caret is drawn after it.
        if (EmptyBeforeTable(previousBlock) && previousBlock.contains(context_.cursorPosition))
          *cursorBlock = previousBlock;
      } else {
        Context context = context_;
        // The empty paragraph after a table sits beside the table's corner, so selections are not
        // drawn on it.
        if (EmptyAfterTable(it.currentBlock(), previousFrame)) context.selections.clear();
        Block(offset, it.currentBlock(), context, inRoot);
      }
      previousBlock = it.currentBlock();
      previousFrame = child;
    }
  }

  // Skips hidden paragraphs and those outside the clip. It then draws the background, the list
  // marker, the text with its selections, the caret and a trailing rule, in that order.
  void Block(const QPointF& offset, const QTextBlock& block, const Context& context, bool inRoot) {
    const QTextLayout* layout = block.layout();
    QRectF rect = layout->boundingRect();
    rect.translate(offset + layout->position());
    if (!block.isVisible() ||
        (context.clip.isValid() && (rect.bottom() < context.clip.y() || rect.top() > context.clip.bottom())))
      return;
    const QTextBlockFormat format = block.blockFormat();
    const QBrush background = format.background();
    if (background != Qt::NoBrush) {
      QRectF area = rect;
      // With no page width, a root paragraph's background runs to the root's right content edge
      // rather than the end of its text.
      if (inRoot && document_->pageSize().width() <= 0) {
        const FrameBox* root = BoxOf(document_->rootFrame());
        area.setRight((root->width - root->rightMargin).Real());
      }
      FillBackground(painter_, area, background, rect.topLeft());
    }
    QList<QTextLayout::FormatRange> selections;
    const int start = block.position();
    const int length = block.length();
    const QTextCharFormat* markerSelection = nullptr;
    for (const QAbstractTextDocumentLayout::Selection& range : context.selections) {
      // Made relative to the block. Example: a block at 100 of length 10 and a selection 95–103
      // give the range (-5, 8), and since it began before the block, the list marker is drawn
      // selected.
      const int from = range.cursor.selectionStart() - start;
      const int to = range.cursor.selectionEnd() - start;
      if (from < length && to > 0 && to > from) {
        selections.append({from, to - from, range.format});
      } else if (!range.cursor.hasSelection() && range.format.hasProperty(QTextFormat::FullWidthSelection) &&
                 block.contains(range.cursor.position())) {
        // A full-width selection with no selected text covers the line holding its cursor. On the
        // last line it also takes the paragraph separator.
        const QTextLine line = layout->lineForTextPosition(range.cursor.position() - start);
        QTextLayout::FormatRange whole{line.textStart(), line.textLength(), range.format};
        if (whole.start + whole.length == length - 1) ++whole.length;
        selections.append(whole);
      }
      if (from < 0 && to >= 1) markerSelection = &range.format;
    }
    if (block.textList()) Marker(offset, block, context, markerSelection);
    painter_->save();
    painter_->setPen(context.palette.color(QPalette::Text));
    layout->draw(painter_, offset, selections, context.clip.isValid() ? (context.clip & textClip_) : textClip_);
    // A position below -1 points into the preedit text: -2 - k means k characters in, so -5 is 3
    // past the preedit area's start.
    const bool caretHere = (context.cursorPosition >= start && context.cursorPosition < start + length) ||
                           (context.cursorPosition < -1 && !layout->preeditAreaText().isEmpty());
    // The empty paragraph before a table does not draw its caret here; FlowItems draws it after
    // the table.
    if (!EmptyBeforeTable(block) && caretHere) {
      int position = context.cursorPosition;
      position = position < -1 ? layout->preeditAreaPosition() - (position + 2) : position - start;
      layout->drawCursor(painter_, offset, position, engine_->CursorWidth());
    }
    if (format.hasProperty(QTextFormat::BlockTrailingHorizontalRulerWidth)) {
      const double width = format.lengthProperty(QTextFormat::BlockTrailingHorizontalRulerWidth).value(rect.width());
      painter_->setPen(context.palette.color(QPalette::Dark));
      // The rule's width is taken from its length property against the paragraph's width and
      // centred. It sits mid-height in an empty paragraph and at the bottom otherwise.
      const double y = block.length() == 1 ? rect.top() + rect.height() / 2 : rect.bottom();
      const double middle = rect.left() + rect.width() / 2;
      painter_->drawLine(QLineF(middle - width / 2, y, middle + width / 2, y));
    }
    painter_->restore();
  }

  // The list marker left of the first line (right of it in right-to-left text): the item's number
  // as the list counts from its start number, or a bullet.
  void Marker(const QPointF& offset, const QTextBlock& block, const Context& context,
              const QTextCharFormat* selection) {
    // A list style set on the block overrides the list's own.
    const QTextList* list = block.textList();
    int style = list->format().style();
    const QTextBlockFormat blockFormat = block.blockFormat();
    if (blockFormat.hasProperty(QTextFormat::ListStyle)) style = blockFormat.intProperty(QTextFormat::ListStyle);
    const QTextLayout* layout = block.layout();
    if (layout->lineCount() == 0 || style == QTextListFormat::ListStyleUndefined) return;
    const QTextCharFormat charFormat = QTextCursor(block).charFormat();
    QFont font = charFormat.font();
    if (engine_->paintDevice()) font = QFont(font, engine_->paintDevice());
    const QFontMetrics metrics(font);
    const Qt::LayoutDirection direction = block.textDirection();
    // Anchored at the first line's text, at its right end in right-to-left text.
    QPointF at = (offset + layout->position()).toPoint();
    const QRectF first = layout->lineAt(0).naturalTextRect();
    at += first.topLeft().toPoint();
    if (direction == Qt::RightToLeft) at.rx() += first.width();
    const bool numbered = IsNumberedStyle(style);
    QString text;
    QSizeF size;
    if (numbered) {
      text = ListItemText(block);
      size = QSizeF(metrics.horizontalAdvance(text), metrics.height());
    } else if (style == QTextListFormat::ListDisc || style == QTextListFormat::ListCircle ||
               style == QTextListFormat::ListSquare) {
      // Bullets are square boxes a third of the line spacing on each side.
      size = QSizeF(metrics.lineSpacing() / 3, metrics.lineSpacing() / 3);
    } else {
      return;
    }
    QRectF rect(at, size);
    // Kept one space away from the text. In left-to-right text the marker moves left by the space
    // plus its own width. It is centred on the font's height.
    double shift = metrics.horizontalAdvance(QLatin1Char(' '));
    if (direction == Qt::LeftToRight) shift = -shift - size.width();
    rect.translate(shift, (metrics.height() / 2) - (size.height() / 2));
    painter_->save();
    painter_->setRenderHint(QPainter::Antialiasing);
    if (selection) {
      painter_->setPen(QPen(selection->foreground(), 0));
      painter_->fillRect(rect, selection->background());
    } else {
      QBrush foreground = charFormat.foreground();
      if (foreground == Qt::NoBrush) foreground = context.palette.text();
      painter_->setPen(QPen(foreground, 0));
    }
    const QBrush brush = context.palette.brush(QPalette::Text);
    // A check box marker draws a frame around the box, crossed when checked, in place of a bullet.
    const bool checkBox = blockFormat.marker() != QTextBlockFormat::MarkerType::NoMarker;
    if (checkBox) {
      const int adjust = metrics.lineSpacing() / 6;
      rect.adjust(-adjust, 0, -adjust, 0);
      if (blockFormat.marker() == QTextBlockFormat::MarkerType::Checked) {
        painter_->setPen(QPen(painter_->pen().color(), 2));
        painter_->drawLine(rect.topLeft(), rect.bottomRight());
        painter_->drawLine(rect.topRight(), rect.bottomLeft());
        painter_->setPen(QPen(painter_->pen().color(), 0));
      }
      painter_->drawRect(rect.adjusted(-adjust, -adjust, adjust, adjust));
    }
    if (numbered) {
      // The number gets its own layout, left-aligned absolutely in the paragraph's direction,
      // drawn at the marker's left on the line's top.
      QTextLayout marker(text, font, engine_->paintDevice());
      marker.setCacheEnabled(true);
      QTextOption option(Qt::AlignLeft | Qt::AlignAbsolute);
      option.setTextDirection(direction);
      marker.setTextOption(option);
      marker.beginLayout();
      QTextLine line = marker.createLine();
      if (line.isValid()) line.setLeadingIncluded(true);
      marker.endLayout();
      marker.draw(painter_, QPointF(rect.left(), at.y()));
    } else if (!checkBox) {
      if (style == QTextListFormat::ListSquare) {
        painter_->fillRect(rect, brush);
      } else if (style == QTextListFormat::ListCircle) {
        painter_->setPen(QPen(brush, 0));
        painter_->drawEllipse(rect.translated(0.5, 0.5));
      } else {
        painter_->setBrush(brush);
        painter_->setPen(Qt::NoPen);
        painter_->drawEllipse(rect);
      }
    }
    painter_->restore();
  }

  void Table(const QPointF& at, QTextTable* table, QTextBlock* cursorBlock, QPointF* cursorOffset) {
    const TableBox* box = TableBoxOf(table);
    const int rows = box->rows, columns = box->columns;
    if (rows <= 0 || columns <= 0) return;
    // Selections that span cells select whole cells, empty ones included.
    std::vector<std::array<int, 4>> selected;
    // selectedTableCells writes first row, row count, first column and column count. The order of
    // the pointers stores them as {row, column, rows, columns}. Entries stay -1 for selections
    // outside this table, so indices still match the context's selections.
    for (const QAbstractTextDocumentLayout::Selection& s : context_.selections) {
      std::array<int, 4> cells{-1, -1, -1, -1};
      if (s.cursor.currentTable() == table) s.cursor.selectedTableCells(&cells[0], &cells[2], &cells[1], &cells[3]);
      selected.push_back(cells);
    }
    double pageHeight = document_->pageSize().height();
    Fx pageFx = pageHeight > 0 ? Fx::Real(pageHeight) : kUnlimited;
    Fx absoluteY = box->y;
    for (QTextFrame* parent = table->parentFrame(); parent; parent = parent->parentFrame())
      absoluteY += BoxOf(parent)->y;
    // Pages of the table's absolute top and bottom; the absolute top adds up the tops of all
    // enclosing frames.
    const int startPage = (absoluteY / pageFx).Truncate();
    const int endPage = ((absoluteY + box->height) / pageFx).Truncate();
    const QRectF frameRect(at, QSizeF(box->width.Real(), box->height.Real()));
    // Only the separate border model draws the table's own border; collapsed edges come from the
    // cells.
    if (!box->collapse) Decoration(table, box, frameRect);

    // Header rows too tall to repeat have no height kept for the pages after the first.
    const int headerRows = box->headerHeight > Fx{} ? std::min(table->format().headerRowCount(), rows - 1) : 0;
    // On each later page, header rows are drawn again and shifted so row 0 lands at that page's
    // top plus the effective margin, spacing and border.
    for (int page = startPage + 1; page <= endPage; ++page) {
      const Fx pageTop = pageFx * page + box->effectiveTop + box->cellSpacing + box->border;
      const double headerShift = (pageTop - box->rowY[0]).Real();
      for (int r = 0; r < headerRows; ++r)
        for (int c = 0; c < columns; ++c)
          CellAt(table, box, r, c, QPointF(at.x(), headerShift), selected, cursorBlock, cursorOffset);
    }
    int firstRow = 0, lastRow = rows;
    if (context_.clip.isValid()) {
      // The first row drawn is the one before the first row starting at or below the clip's top.
      // The last is one past the first row starting below the clip's bottom.
      auto row = std::lower_bound(box->rowY.begin(), box->rowY.end(), Fx::Real(context_.clip.top() - at.y()));
      if (row != box->rowY.end() && row != box->rowY.begin()) firstRow = int(row - box->rowY.begin()) - 1;
      row = std::upper_bound(box->rowY.begin(), box->rowY.end(), Fx::Real(context_.clip.bottom() - at.y()));
      if (row != box->rowY.end()) lastRow = int(row - box->rowY.begin()) + 1;
    }
    // Moves up to the first row of any cell spanning into `firstRow`, so spanning cells are still
    // drawn.
    for (int c = 0; c < columns; ++c) firstRow = std::min(firstRow, PlaceAt(table, box, firstRow, c).row);
    for (int r = firstRow; r < std::min(lastRow, rows); ++r)
      for (int c = 0; c < columns; ++c) CellAt(table, box, r, c, at, selected, cursorBlock, cursorOffset);
  }

  // Only a spanning cell's top left position draws it. Inside a cell-spanning selection, the
  // selection covers the whole cell, at least one character so empty cells show. Outside it the
  // selection is cleared. Full-width selections never apply in cells.
  void CellAt(QTextTable* table, const TableBox* box, int r, int c, const QPointF& shift,
              const std::vector<std::array<int, 4>>& selected, QTextBlock* cursorBlock, QPointF* cursorOffset) {
    const CellPlace place = PlaceAt(table, box, r, c);
    if (place.row != r || place.column != c) return;
    const QTextTableCell cell = table->cellAt(r, c);
    Context context = context_;
    for (size_t i = 0; i < selected.size(); ++i) {
      const auto& [rowStart, columnStart, rowCount, columnCount] = selected[i];
      if (rowStart != -1) {
        if (r >= rowStart && r < rowStart + rowCount && c >= columnStart && c < columnStart + columnCount) {
          const int first = cell.firstPosition();
          const int last = std::max(cell.lastPosition(), first + 1);
          context.selections[int(i)].cursor.setPosition(first);
          context.selections[int(i)].cursor.setPosition(last, QTextCursor::KeepAnchor);
        } else {
          context.selections[int(i)].cursor.clearSelection();
        }
      }
      context.selections[int(i)].format.clearProperty(QTextFormat::FullWidthSelection);
    }
    QRectF rect = Rect(box, place).translated(shift);
    if (context.clip.isValid()) {
      // The test area includes the borders: half of each edge's width when collapsed, the full
      // border otherwise.
      QRectF reach = rect;
      if (box->collapse) {
        reach.adjust(
            -AxisEdge(table, box, place, Edge::Left).width / 2, -AxisEdge(table, box, place, Edge::Top).width / 2,
            AxisEdge(table, box, place, Edge::Right).width / 2, AxisEdge(table, box, place, Edge::Bottom).width / 2);
      } else {
        const double border = box->border.Real();
        reach.adjust(-border, -border, border, border);
      }
      if (!reach.intersects(context.clip)) return;
    }
    DrawCell(table, box, cell, place, rect, context, cursorBlock, cursorOffset);
  }

  // Height runs to the bottom of the last spanned row: rows at 0 and 30 with heights 25 give 0–55
  // for a span of 2.
  static QRectF Rect(const TableBox* box, const CellPlace& cell) {
    const int r = cell.row, c = cell.column;
    const int last = r + cell.rowSpan - 1;
    return QRectF(box->columnX[c].Real(), box->rowY[r].Real(), box->CellWidth(c, cell.columnSpan).Real(),
                  (box->rowY[last] + box->heights[last] - box->rowY[r]).Real());
  }

  // After a page break a body cell starts below the page's top margin, spacing, border and
  // repeated header height.
  void DrawCell(QTextTable* table, const TableBox* box, const QTextTableCell& cell, const CellPlace& place,
                const QRectF& rect, const Context& context, QTextBlock* cursorBlock, QPointF* cursorOffset) {
    const int r = place.row;
    double topMargin = (box->effectiveTop + box->cellSpacing + box->border).Real();
    const double bottomMargin = (box->effectiveBottom + box->cellSpacing + box->border).Real();
    const int headerRows = std::min(table->format().headerRowCount(), table->rows() - 1);
    if (r >= headerRows) topMargin += box->headerHeight.Real();
    if (!box->collapse && box->border != Fx{}) {
      painter_->save();
      const double border = box->border.Real();
      // Reaches one border's width up and left of the cell. DrawBoxBorder adds it again at the
      // right and bottom.
      const QRectF borderRect(rect.left() - border, rect.top() - border, rect.width() + border, rect.height() + border);
      // Cells show the table's border style turned inside out.
      QTextFrameFormat::BorderStyle style = table->format().borderStyle();
      switch (style) {
        case QTextFrameFormat::BorderStyle_Inset: style = QTextFrameFormat::BorderStyle_Outset; break;
        case QTextFrameFormat::BorderStyle_Outset: style = QTextFrameFormat::BorderStyle_Inset; break;
        case QTextFrameFormat::BorderStyle_Groove: style = QTextFrameFormat::BorderStyle_Ridge; break;
        case QTextFrameFormat::BorderStyle_Ridge: style = QTextFrameFormat::BorderStyle_Groove; break;
        default: break;
      }
      DrawBoxBorder(painter_, document_, borderRect, topMargin, bottomMargin, border, table->format().borderBrush(),
                    style);
      painter_->restore();
    }
    const QBrush background = cell.format().background();
    const QPointF brushOrigin = painter_->brushOrigin();
    if (background.style() != Qt::NoBrush) {
      const double pageHeight = document_->pageSize().height();
      // A background crossing pages is filled one page at a time, between that page's margins and
      // within the clip.
      const int top = pageHeight > 0 ? int(rect.top() / pageHeight) : 0;
      const int bottom = pageHeight > 0 ? int(rect.bottom() / pageHeight) : 0;
      if (top == bottom) {
        FillBackground(painter_, rect, background, rect.topLeft());
      } else {
        for (int page = top; page <= bottom; ++page) {
          QRectF part = rect.toRect();
          part.setTop(std::max(part.top(), std::max(page * pageHeight + topMargin, context.clip.top())));
          part.setBottom(
              std::min(part.bottom(), std::min((page + 1) * pageHeight - bottomMargin, context.clip.bottom())));
          if (part.bottom() <= part.top()) continue;
          FillBackground(painter_, part, background, rect.topLeft());
        }
      }
      // Patterned backgrounds start at the cell's corner for its text too; the old origin is put
      // back after the cell.
      if (background.style() > Qt::SolidPattern) painter_->setBrushOrigin(rect.topLeft());
    }
    CellBorders(table, box, place, rect);
    // Padding comes from the cell's kept look when there is one, and is computed otherwise.
    const TableBox::CellLook* look = KeptLook(table, box, place);
    const Fx left = look ? look->left : CellPaddingLeft(table, box, cell);
    const Fx top = look ? look->top : CellPaddingTop(table, box, cell);
    const QPointF origin(rect.left() + left.Real(),
                         rect.top() + (top + box->verticalOffsets[size_t(r) * box->columns + place.column]).Real());
    QTextBlock repaint;
    FlowItems(origin, cell.begin(), &repaint);
    // The caret of an empty paragraph before a nested table is drawn by Frame after the whole
    // table, with this cell's origin.
    if (repaint.isValid()) {
      *cursorBlock = repaint;
      *cursorOffset = origin;
    }
    if (background.style() > Qt::SolidPattern) painter_->setBrushOrigin(brushOrigin);
  }

  // The edges of a cell on every page it reaches; at a page break the row's edges close and open
  // as the border model wants.
  void CellBorders(QTextTable* table, const TableBox* box, const CellPlace& cell, const QRectF& rect) {
    // Repeated header rows push the top of a body cell's later page parts further down.
    double topAfterBreak = (box->effectiveTop + box->cellSpacing + box->border).Real();
    const double bottomMargin = (box->effectiveBottom + box->cellSpacing + box->border).Real();
    const int headerCount = table->format().headerRowCount();
    const int headerRows = std::min(headerCount, table->rows() - 1);
    if (headerRows > 0 && cell.row >= headerRows) topAfterBreak += box->headerHeight.Real();
    const PageSlices slices(document_, rect, topAfterBreak, bottomMargin, 0);
    const bool antialiased = painter_->renderHints() & QPainter::Antialiasing;
    painter_->setRenderHint(QPainter::Antialiasing);
    const TableEdges edges(table, box, engine_->Scale());
    // Non-zero for repeated headers; neighbours are shifted by the same amount so their page tests
    // match.
    const double shift = rect.top() - box->rowY[cell.row].Real();
    const bool hasHeader = headerCount > 0;
    const bool isHeader = cell.row < headerCount;
    const bool firstRow = cell.row == headerCount;
    const bool lastRow = cell.row + cell.rowSpan >= table->rows();
    for (int page = slices.first; page <= slices.last; ++page) {
      const QRectF part = slices.On(page);
      if (!part.isValid()) continue;
      // Whether the row above ends, or the row below begins, on another page decides where this
      // part's edges close.
      const bool previousOnEarlierPage =
          !firstRow && !isHeader &&
          PageSlices(document_, Rect(box, NeighbourPlace(table, box, cell, Edge::Top)).translated(0, shift),
                     topAfterBreak, bottomMargin, 0)
                  .last < page;
      const bool nextOnLaterPage =
          !lastRow &&
          PageSlices(document_, Rect(box, NeighbourPlace(table, box, cell, Edge::Bottom)).translated(0, shift),
                     topAfterBreak, bottomMargin, 0)
                  .first > page;
      const bool startsHere = page == slices.first;
      const bool endsHere = page == slices.last;
      const bool startsAtTop = !hasHeader && startsHere && previousOnEarlierPage;
      const bool startsBelowHeader = hasHeader && startsHere && previousOnEarlierPage;
      // Separate model: top only on the cell's first page and bottom only on its last. Collapsed:
      // header cells always draw both. A body cell omits the top where it continues, or where it
      // starts under a repeated header, whose bottom stands there. It omits the bottom where it
      // continues or where the next row is on a later page.
      const bool noTop = box->collapse ? !isHeader && (!startsHere || startsBelowHeader) : !startsHere;
      const bool noBottom = box->collapse ? !isHeader && (!endsHere || nextOnLaterPage) : !endsHere;
      const bool keepTopAnchor = box->collapse ? !(!hasHeader && !startsHere) : startsHere;
      if (!noTop) edges.DrawCell(painter_, cell, part, Edge::Top, -1, true, true, startsAtTop);
      // Without a top edge, side edges anchor against the last header row's bottom.
      const int header = noTop ? headerCount - 1 : -1;
      edges.DrawCell(painter_, cell, part, Edge::Left, header, keepTopAnchor, !noBottom, startsAtTop);
      edges.DrawCell(painter_, cell, part, Edge::Right, header, keepTopAnchor, !noBottom, startsAtTop);
      if (!noBottom) edges.DrawCell(painter_, cell, part, Edge::Bottom, -1, true, true, false);
    }
    painter_->setRenderHint(QPainter::Antialiasing, antialiased);
  }

  const PageEngine* engine_;
  const QTextDocument* document_;
  QPainter* painter_;
  const Context& context_;
  QRectF textClip_;
};

void PageEngine::draw(QPainter* painter, const PaintContext& context) {
  // Nothing is drawn before the first layout.
  if (!BoxOf(document()->rootFrame())->laidOut) return;
  EngineDraw(this, painter, context).Root();
}

// ---------------------------------------------------------------------------------------------
// Hit testing

namespace {

// The order counts: Before < After < Inside < Exact, and `>= Inside` means the point is in the
// item.
enum class Hit { Before, After, Inside, Exact };

struct HitTester {
  const QTextDocument* document;
  Qt::HitTestAccuracy accuracy;
  QTextLayout* layout = nullptr;

  // Outside a child frame it answers the position just before or just after it; the root is never
  // outside.
  Hit InFrame(QTextFrame* frame, QPointF point, int* position) {
    const FrameBox* box = BoxOf(frame);
    if (!box->laidOut) return Hit::After;
    const QPointF relative = point - QPointF(box->x.Real(), box->y.Real());
    if (frame != document->rootFrame()) {
      if (relative.y() < 0 || relative.x() < 0) {
        *position = frame->firstPosition() - 1;
        return Hit::Before;
      }
      if (relative.y() > box->height.Real() || relative.x() > box->width.Real()) {
        *position = frame->lastPosition() + 1;
        return Hit::After;
      }
    }
    if (auto* table = qobject_cast<QTextTable*>(frame)) return InTable(table, relative, position);
    // Starts at the first item's position, so a point before every item falls there.
    QTextFrame::iterator it = frame->begin();
    *position = it.atEnd()          ? frame->firstPosition()
                : it.currentFrame() ? it.currentFrame()->firstPosition()
                                    : it.currentBlock().position();
    return InFlow(it, Hit::Before, relative, position);
  }

  // The first item containing the point wins, except the empty paragraph before a table, which is
  // skipped so the table takes the point. Otherwise a Before replaces the position only when
  // smaller, and an After only when larger.
  Hit InFlow(QTextFrame::iterator it, Hit hit, QPointF point, int* position) {
    for (; !it.atEnd(); ++it) {
      int at = -1;
      const Hit h = it.currentFrame() ? InFrame(it.currentFrame(), point, &at) : InBlock(it.currentBlock(), point, &at);
      if (h >= Hit::Inside) {
        if (!it.currentFrame() && EmptyBeforeTable(it.currentBlock())) continue;
        *position = at;
        return h;
      }
      if (h == Hit::Before && at < *position) {
        *position = at;
        hit = h;
      } else if (h == Hit::After && at > *position) {
        *position = at;
        hit = h;
      }
    }
    return hit;
  }

  // Finds the row and column whose start is just before the point, or the last one past the end:
  // rowY {0, 30, 60} and y 45 give row 1. It then searches the cell's flow. Any miss inside the
  // table counts as Inside; After means the cell's last position.
  Hit InTable(QTextTable* table, QPointF point, int* position) {
    const TableBox* box = TableBoxOf(table);
    if (box->rows <= 0 || box->columns <= 0) return Hit::Before;
    const Fx y = Fx::Real(point.y()), x = Fx::Real(point.x());
    auto row = std::lower_bound(box->rowY.begin(), box->rowY.end(), y);
    if (row == box->rowY.end())
      --row;
    else if (row != box->rowY.begin())
      --row;
    auto column = std::lower_bound(box->columnX.begin(), box->columnX.end(), x);
    if (column == box->columnX.end())
      --column;
    else if (column != box->columnX.begin())
      --column;
    const QTextTableCell cell = table->cellAt(int(row - box->rowY.begin()), int(column - box->columnX.begin()));
    if (!cell.isValid()) return Hit::Before;
    *position = cell.firstPosition();
    const Hit hit = InFlow(cell.begin(), Hit::Inside, point - CellFlowOffset(table, box, cell), position);
    if (hit == Hit::Exact) return hit;
    if (hit == Hit::After) *position = cell.lastPosition();
    return Hit::Inside;
  }

  // Above the paragraph answers its start; below it, the position past its end. Otherwise it takes
  // the line at the point's height and turns x into a cursor offset. The answer is Exact only when
  // x falls within that line's text. The layout is kept so that hitTest can count its preedit
  // text.
  Hit InBlock(const QTextBlock& block, QPointF point, int* position) {
    QTextLayout* blockLayout = block.layout();
    const QRectF rect = blockLayout->boundingRect().translated(blockLayout->position());
    *position = block.position();
    if (point.y() < rect.top()) return Hit::Before;
    if (point.y() > rect.bottom()) {
      *position += block.length();
      return Hit::After;
    }
    const QPointF inside = point - blockLayout->position();
    Hit hit = Hit::Inside;
    layout = blockLayout;
    int offset = 0;
    for (int i = 0; i < blockLayout->lineCount(); ++i) {
      const QTextLine line = blockLayout->lineAt(i);
      const QRectF lineRect = line.naturalTextRect();
      if (lineRect.top() > inside.y()) {
        offset = std::min(offset, line.textStart());
      } else if (lineRect.bottom() <= inside.y()) {
        offset = std::max(offset, line.textStart() + line.textLength());
      } else {
        if (lineRect.left() <= inside.x() && lineRect.right() >= inside.x()) hit = Hit::Exact;
        offset = line.xToCursor(
            inside.x(), accuracy == Qt::ExactHit ? QTextLine::CursorOnCharacter : QTextLine::CursorBetweenCharacters);
        break;
      }
    }
    *position += offset;
    return hit;
  }
};

}  // namespace

int PageEngine::hitTest(const QPointF& point, Qt::HitTestAccuracy accuracy) const {
  QTextFrame* root = document()->rootFrame();
  HitTester tester{document(), accuracy};
  int position = 0;
  const Hit hit = tester.InFrame(root, point, &position);
  // With ExactHit, only a point on text gives a position; anything else is -1.
  if (accuracy == Qt::ExactHit && hit < Hit::Exact) return -1;
  int last = root->lastPosition();
  if (tester.layout && !tester.layout->preeditAreaText().isEmpty())
    last += int(tester.layout->preeditAreaText().length());
  // Clamped to the document, counting any preedit text in the hit paragraph.
  return std::clamp(position, 0, std::max(0, last));
}

}  // namespace engine
