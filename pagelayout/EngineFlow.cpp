// The page engine's flows: frames, paragraphs and the page breaks between their lines.
#include <QFontMetricsF>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextList>
#include <QTextTable>
#include <cmath>

#include "EngineTypes.h"

namespace engine {

namespace {

bool IsInlineObjectFrame(const QTextFrame* frame) { return frame->firstPosition() > frame->lastPosition(); }

// An empty paragraph right before a table is tucked into the table's top border, unless it shows
// something of its own (a rule, a background).
bool EmptyBeforeTable(const QTextBlock& block, const QTextBlockFormat& format, const QTextFrame* next) {
  // All four tests must hold: the next item is a table, the block holds only its paragraph
  // separator (length 1), it has no trailing rule and no background, and the table begins at the
  // very next position, so nothing stands between them.
  return qobject_cast<const QTextTable*>(next) && block.isValid() && block.length() == 1 &&
         !format.hasProperty(QTextFormat::BlockTrailingHorizontalRulerWidth) &&
         !format.hasProperty(QTextFormat::BackgroundBrush) && next->firstPosition() == block.position() + 1;
}

// An empty paragraph (length 1) directly after a table, with the table's last position just before
// the block's start. PlaceBlock puts it beside the table's bottom right corner, taking no height
// of its own.
bool EmptyAfterTable(const QTextBlock& block, const QTextFrame* previous) {
  return qobject_cast<const QTextTable*>(previous) && block.isValid() && block.length() == 1 &&
         previous->lastPosition() == block.position() - 1;
}

// A paragraph right after a table whose text opens with a line separator. PlaceBlock moves its
// first line up beside the table's bottom row, and the text after the separator continues below.
bool LineSeparatorAfterTable(const QTextBlock& block, const QTextFrame* previous) {
  return qobject_cast<const QTextTable*>(previous) && block.isValid() && block.length() > 1 &&
         block.text().at(0) == QChar::LineSeparator && previous->lastPosition() == block.position() - 1;
}

// How a line of a paragraph with this format advances the flow: the height it takes, the height
// that must fit above a page break, how far it is drawn above its place, and where its bottom is.
struct LineHeights {
  // Fixed-point values. Adjustment is subtracted from the line's y when it is placed, so a
  // negative value draws the line lower than the flow's y.
  Fx advance, breakHeight, adjustment, bottom;
};

// Fixed and minimum heights break on the format's height, taken from the line's full height. Other
// types break on the natural height and keep adjustment at zero. Example for a fixed 20 at scaling
// 1, ascent 12, leading 2: advance 20, and adjustment is 14 - 16 = -2, so the line is drawn 2
// lower.
LineHeights HeightsOf(const QTextBlockFormat& format, const QTextLine& line, double scaling) {
  LineHeights h;
  // Rounded up so that fractional metrics still advance whole units: 11.2 + 3.1 + 0 gives 15.
  const double raw = std::ceil(line.ascent() + line.descent() + line.leading());
  h.advance = Fx::Real(format.lineHeight(raw, scaling));
  h.bottom = Fx::Real(format.lineHeight(line.height(), scaling));
  const int type = format.lineHeightType();
  if (type == QTextBlockFormat::FixedHeight || type == QTextBlockFormat::MinimumHeight) {
    h.breakHeight = h.bottom;
    if (type == QTextBlockFormat::FixedHeight)
      h.adjustment = Fx::Real(line.ascent() + std::max(line.leading(), 0.0)) - (h.advance * 4) / 5;
    else
      h.adjustment = Fx::Real(line.height()) - h.advance;
  } else {
    h.breakHeight = Fx::Real(line.height());
  }
  return h;
}

}  // namespace

// Turns direction-relative left and right into absolute sides, and marks them with AlignAbsolute
// so they are not flipped again. With no horizontal flag the text is left-aligned. Example:
// AlignLeft in right-to-left text becomes AlignRight | AlignAbsolute. Centred and justified text
// passes through unchanged.
Qt::Alignment VisualAlignment(Qt::LayoutDirection direction, Qt::Alignment alignment) {
  if (!(alignment & Qt::AlignHorizontal_Mask)) alignment |= Qt::AlignLeft;
  if (!(alignment & Qt::AlignAbsolute) && (alignment & (Qt::AlignLeft | Qt::AlignRight))) {
    if (direction == Qt::RightToLeft) alignment ^= (Qt::AlignLeft | Qt::AlignRight);
    alignment |= Qt::AlignAbsolute;
  }
  return alignment;
}

namespace {
// The engine of every document laid out by one.
QHash<const QTextDocument*, PageEngine*>& Engines() {
  // A function-local static, built on first use and shared by every engine. Keying it by document
  // lets BoxOf find the right engine from nothing but a frame.
  static QHash<const QTextDocument*, PageEngine*> engines;
  return engines;
}
}  // namespace

// Registered first, so BoxOf calls made while the engine sets up already reach this engine's
// boxes.
PageEngine::PageEngine(QTextDocument* document) : QAbstractTextDocumentLayout(document) {
  Engines().insert(document, this);
  RegisterPictures();
}

// Erases each entry that points at this engine. After destruction BoxOf no longer hands out its
// boxes and falls back to the shared empty box.
PageEngine::~PageEngine() {
  for (auto it = Engines().begin(); it != Engines().end();) {
    if (it.value() == this)
      it = Engines().erase(it);
    else
      ++it;
  }
}

// `boxes_[frame]` creates an empty slot for a frame seen for the first time. If a table's slot
// holds a plain FrameBox, it is replaced by a fresh TableBox and the old measures are lost.
FrameBox* PageEngine::Box(QTextFrame* frame) {
  std::unique_ptr<FrameBox>& box = boxes_[frame];
  const bool table = qobject_cast<QTextTable*>(frame) != nullptr;
  if (!box || (table && !dynamic_cast<TableBox*>(box.get()))) {
    if (table)
      box = std::make_unique<TableBox>();
    else
      box = std::make_unique<FrameBox>();
  }
  return box.get();
}

// For a frame whose document has no engine, it returns one shared static box. That box is reset to
// defaults on every such call, so nothing written into it lasts.
FrameBox* BoxOf(QTextFrame* frame) {
  static FrameBox none;
  PageEngine* engine = Engines().value(frame->document());
  if (!engine) {
    none = FrameBox();
    return &none;
  }
  return engine->Box(frame);
}

// The same fallback for tables: the shared static TableBox is reset whenever the frame's box is
// not a TableBox, including when the document has no engine.
TableBox* TableBoxOf(QTextTable* table) {
  static TableBox none;
  if (auto* box = dynamic_cast<TableBox*>(BoxOf(table))) return box;
  none = TableBox();
  return &none;
}

// Scale against 96 logical dpi: a 192 dpi device gives 2.0, and no paint device gives 1.0.
double PageEngine::Scale() const {
  const QPaintDevice* device = paintDevice();
  return device ? device->logicalDpiY() / 96.0 : 1.0;
}

// Fixed-point twin of Scale. It multiplies before dividing to keep precision: 10 at 144 dpi gives
// 10 * 144 / 96 = 15.
Fx PageEngine::ScaleFx(Fx value) const {
  const QPaintDevice* device = paintDevice();
  if (!device) return value;
  return value * FxInt(device->logicalDpiY()) / FxInt(96);
}

// The paragraph's indent levels plus those of the list that objectForFormat finds for the format,
// in units of the document's indentWidth and then Scale. Example: indent 1, list indent 2,
// indentWidth 40, scale 1 gives 120.
Fx PageEngine::BlockIndent(const QTextBlockFormat& format) const {
  double indent = format.indent();
  if (QTextObject* object = document()->objectForFormat(format)) indent += object->format().toListFormat().indent();
  if (indent == 0) return Fx{};
  return Fx::Real(indent * Scale() * document()->indentWidth());
}

// Works out the frame's size from its format. A percentage width is taken of the parent's contents
// width, or of the page width for the root, and a fixed width is scaled to the device. Height -1
// means unbounded; a percentage height inside an unbounded parent also stays -1.
void PageEngine::LayoutFrame(QTextFrame* frame, Fx parentY) {
  const QTextFrameFormat format = frame->frameFormat();
  QTextFrame* parent = frame->parentFrame();
  const FrameBox* parentBox = parent ? BoxOf(parent) : nullptr;
  // Clamped at zero because the page width is negative when the document does not wrap.
  const double room = std::max(0.0, parentBox ? parentBox->contentsWidth.Real() : document()->pageSize().width());
  Fx width = Fx::Real(format.width().value(room));
  if (format.width().type() == QTextLength::FixedLength) width = ScaleFx(width);
  const Fx maximumHeight = parentBox ? parentBox->contentsHeight : FxInt(-1);
  const Fx height = (maximumHeight != FxInt(-1) || format.height().type() != QTextLength::PercentageLength)
                        ? Fx::Real(format.height().value(maximumHeight.Real()))
                        : FxInt(-1);
  LayoutFrame(frame, width, height, parentY);
}

// Margins, border and padding are scaled and rounded to whole units. effectiveTop and
// effectiveBottom add up through the nesting (and a parent table's spacing, border and padding) to
// the room a page break leaves above and below this frame's content. Returns the width left for
// contents.
Fx PageEngine::FrameHead(QTextFrame* frame, Fx width, Fx height) {
  FrameBox* box = BoxOf(frame);
  const QTextFrameFormat format = frame->frameFormat();
  const double scale = Scale();
  box->topMargin = Fx::Real(format.topMargin() * scale).Round();
  box->bottomMargin = Fx::Real(format.bottomMargin() * scale).Round();
  box->leftMargin = Fx::Real(format.leftMargin() * scale).Round();
  box->rightMargin = Fx::Real(format.rightMargin() * scale).Round();
  box->border = Fx::Real(format.border() * scale).Round();
  box->padding = Fx::Real(format.padding() * scale).Round();

  QTextFrame* parent = frame->parentFrame();
  if (parent) {
    const FrameBox* parentBox = BoxOf(parent);
    // Qt adds the frame's top margin at the bottom too; kept so that pages break alike.
    box->effectiveTop = parentBox->effectiveTop + box->topMargin + box->border + box->padding;
    box->effectiveBottom = parentBox->effectiveBottom + box->topMargin + box->border + box->padding;
    if (auto* table = qobject_cast<QTextTable*>(parent)) {
      const TableBox* tableBox = TableBoxOf(table);
      box->effectiveTop += tableBox->cellSpacing + tableBox->border + tableBox->cellPadding;
      box->effectiveBottom += tableBox->cellSpacing + tableBox->border + tableBox->cellPadding;
    }
  } else {
    box->effectiveTop = box->topMargin + box->border + box->padding;
    box->effectiveBottom = box->bottomMargin + box->border + box->padding;
  }
  // Example: width 600, border 1, padding 4, margins 10 and 10 gives 600 - 10 - 20 = 570.
  const Fx contentsWidth = width - (box->border + box->padding) * 2 - box->leftMargin - box->rightMargin;
  box->contentsHeight =
      height != FxInt(-1) ? height - (box->border + box->padding) * 2 - box->topMargin - box->bottomMargin : height;
  // Draw and hit testing skip any frame whose box is not marked laid out.
  box->laidOut = true;
  return contentsWidth;
}

void PageEngine::LayoutFrame(QTextFrame* frame, Fx width, Fx height, Fx parentY) {
  FrameBox* box = BoxOf(frame);
  const Fx contentsWidth = FrameHead(frame, width, height);
  // An inline-object frame gets its margins and nothing else: no contents width, no flow.
  if (IsInlineObjectFrame(frame)) return;
  box->contentsWidth = contentsWidth;
  if (auto* table = qobject_cast<QTextTable*>(frame)) {
    LayoutTable(table, parentY);
    return;
  }

  // A fresh flow for the frame's own items. Its y runs from the frame's top inside margin, border
  // and padding. frameY is the frame's absolute top, so page breaks are decided in document
  // coordinates.
  Flow flow;
  flow.frame = frame;
  flow.left = box->leftMargin + box->border + box->padding;
  flow.right = flow.left + contentsWidth;
  flow.y = box->topMargin + box->border + box->padding;
  flow.frameY = parentY + box->y;
  flow.pageHeight = Fx::Real(document()->pageSize().height());
  if (flow.pageHeight < Fx{}) flow.pageHeight = kUnlimited;
  // Page of the frame's top. Example: frameY 2500 with page height 1000 is page 2, so pageBottom
  // is 3000 minus the bottom margin.
  const int page = flow.pageHeight.v == 0 ? 0 : (flow.frameY / flow.pageHeight).Truncate();
  flow.pageTopMargin = box->effectiveTop;
  flow.pageBottomMargin = box->effectiveBottom;
  flow.pageBottom = flow.pageHeight * (page + 1) - flow.pageBottomMargin;

  LayoutFlow(frame->begin(), &flow);

  Fx widestChild;
  // The frame grows to its widest child frame or line. A set width of zero or less is kept as it
  // is.
  for (QTextFrame* child : frame->childFrames()) widestChild = Max(widestChild, BoxOf(child)->width);
  const Fx marginWidth = (box->border + box->padding) * 2 + box->leftMargin + box->rightMargin;
  const Fx actualWidth = Max(contentsWidth, Max(widestChild, flow.contentsWidth));
  box->contentsWidth = contentsWidth <= Fx{} ? contentsWidth : actualWidth;
  box->minimumWidth = flow.minimumWidth;
  box->maximumWidth = flow.maximumWidth;
  // An unbounded height ends where the flow ended, plus bottom border, padding and margin. A fixed
  // height uses the contents height plus all four sides.
  box->height = box->contentsHeight == FxInt(-1)
                    ? flow.y + box->border + box->padding + box->bottomMargin
                    : box->contentsHeight + (box->border + box->padding) * 2 + box->topMargin + box->bottomMargin;
  box->width = actualWidth + marginWidth;
}

// Places a child frame at the flow's y and lays it out. If its first line or row would start below
// the page's foot, the frame moves to the next page. Narrow tables are then aligned, and the flow
// advances past the frame's height, with breaks after it honoured.
void PageEngine::PlaceFrame(QTextFrame* child, Flow* flow, Fx width) {
  FrameBox* box = BoxOf(child);
  const QTextFrameFormat format = child->frameFormat();
  // Floating frames are laid out where they stand, in the flow.
  if (format.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore) flow->NewPage();
  // `left` and `right` are read after any forced break.
  const Fx left = flow->left;
  const Fx right = flow->right;
  auto* table = qobject_cast<QTextTable*>(child);
  const Qt::Alignment align = table ? (table->format().alignment() & Qt::AlignHorizontal_Mask) : Qt::AlignLeft;
  box->x = left;
  box->y = flow->y;
  // A lambda because the frame may need laying out twice: its inner page breaks depend on its
  // absolute top, derived from box->y, which changes when it moves to a new page.
  const auto layOut = [&] {
    if (width != Fx{})
      LayoutFrame(child, width, FxInt(-1), flow->frameY);
    else
      LayoutFrame(child, flow->frameY);
  };
  layOut();
  // The whole frame goes to the next page when its first line or row would start below the
  // page's foot.
  Fx first = box->y;
  // For a table, the first line is its first row's top; for another frame, its first child frame's
  // top or its first line's. An empty frame uses its own top.
  if (table) {
    first += TableBoxOf(table)->rowY.empty() ? Fx{} : TableBoxOf(table)->rowY[0];
  } else {
    const QTextFrame::iterator inside = child->begin();
    if (!inside.atEnd()) {
      if (inside.currentFrame()) {
        first += BoxOf(inside.currentFrame())->y;
      } else {
        const QTextLayout* layout = inside.currentBlock().layout();
        first += Fx::Real(layout->position().y() + (layout->lineCount() ? layout->lineAt(0).y() : 0.0));
      }
    }
  }
  // `first` is relative to the flow's frame, so frameY is added to compare it with the absolute
  // page bottom.
  if (first + flow->frameY > flow->pageBottom) {
    flow->NewPage();
    box->y = flow->y;
    layOut();
  }
  // A table narrower than the text stands at the text's right edge or in its middle (Qt's layout
  // counted the left margin twice, putting it that far too right, past the right margin).
  if (right - left > box->width) {
    // Only a table narrower than the room is moved; a table at least as wide stays at the left
    // edge.
    if (align & Qt::AlignRight)
      box->x = right - box->width;
    else if (align & Qt::AlignHCenter)
      box->x = left + (right - left - box->width) / 2;
  }
  // The frame's height can carry the flow across pages, so the page bottom is worked out again
  // from the page the flow now ends on.
  flow->y += box->height;
  flow->pageBottom = flow->pageHeight * (flow->CurrentPage() + 1) - flow->pageBottomMargin;
  if (format.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysAfter) flow->NewPage();
  // Minimum widths take the larger value. Maximum widths take the smaller, starting from
  // kUnlimited when the caller resets them.
  flow->minimumWidth = Max(flow->minimumWidth, box->minimumWidth);
  flow->maximumWidth = Min(flow->maximumWidth, box->maximumWidth);
}

// Lays out one paragraph and then applies the three table-neighbour cases. It returns only this
// paragraph's widest line width, because the flow's maximum width is swapped out for the call and
// restored afterwards.
Fx PageEngine::PlaceBlock(const QTextBlock& block, Flow* flow, const Neighbours& around) {
  const QTextBlockFormat format = block.blockFormat();
  if (format.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore) flow->NewPage();
  const Fx startY = flow->y;
  const Fx startBottom = flow->pageBottom;
  const Fx outerMaximum = flow->maximumWidth;
  // Zeroed so that LayoutBlock's maximum afterwards reflects this paragraph alone.
  flow->maximumWidth = Fx{};
  const QTextBlockFormat previousFormat =
      around.lastBlock.isValid() ? around.lastBlock.blockFormat() : QTextBlockFormat();
  const QTextBlockFormat* previous = around.lastBlock.isValid() ? &previousFormat : nullptr;
  LayoutBlock(block, format, flow, previous);

  // The empty paragraph before a table keeps its laid-out line but advances the flow only by the
  // larger of the two margins. Any page break it took is undone. Example: previous bottom margin
  // 6, top margin 10 gives y = startY + 10.
  if (EmptyBeforeTable(block, format, around.nextFrame)) {
    const double lastBottom = around.lastBlock.isValid() ? previousFormat.bottomMargin() : 0.0;
    flow->y = startY + Fx::Real(std::max(lastBottom, format.topMargin()));
    flow->pageBottom = startBottom;
  } else {
    QTextFrame* lastFrame = around.lastFrame;
    // Placed at the table's bottom right corner with its own height above that point. The flow's y
    // and page bottom go back to where they were, so it takes no room.
    if (EmptyAfterTable(block, lastFrame)) {
      const FrameBox* tableBox = BoxOf(lastFrame);
      QTextLayout* layout = block.layout();
      layout->setPosition(QPointF((tableBox->x + tableBox->width).Real(),
                                  (tableBox->y + tableBox->height).Real() - layout->boundingRect().height()));
      flow->y = startY;
      flow->pageBottom = startBottom;
    }
    // The flow is pulled back by the first line's height. If the layout broke a page, the
    // paragraph is laid out again from startY - height with the old page bottom, so the break is
    // decided afresh. The first line is then set beside the table's last row.
    if (LineSeparatorAfterTable(block, lastFrame)) {
      const FrameBox* tableBox = BoxOf(lastFrame);
      QTextLayout* layout = block.layout();
      const Fx height = layout->lineCount() > 0 ? Fx::Real(layout->lineAt(0).height()) : Fx{};
      if (flow->pageBottom == startBottom) {
        flow->y -= height;
        layout->setPosition(layout->position() - QPointF(0, height.Real()));
      } else {
        flow->y = startY - height;
        flow->pageBottom = startBottom;
        LayoutBlock(block, format, flow, previous);
      }
      if (layout->lineCount() > 0) {
        const QPointF linePosition((tableBox->x + tableBox->width).Real(),
                                   (tableBox->y + tableBox->height - height).Real());
        layout->lineAt(0).setPosition(linePosition - layout->position());
      }
    }
    if (format.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysAfter) flow->NewPage();
  }
  const Fx widest = flow->maximumWidth;
  flow->maximumWidth = outerMaximum;
  return widest;
}

// Walks a frame's items in order. `around` carries the block or frame just passed and the frame
// that follows, which PlaceBlock needs for its table cases. At the end, the maximum width becomes
// the widest paragraph when no frame limited it, and otherwise the larger of the two.
void PageEngine::LayoutFlow(QTextFrame::iterator it, Flow* flow, Fx width) {
  Neighbours around;
  Fx widestBlock;
  while (!it.atEnd()) {
    if (QTextFrame* child = it.currentFrame()) {
      PlaceFrame(child, flow, width);
      around = {QTextBlock(), child, nullptr};
      ++it;
      continue;
    }
    const QTextBlock block = it.currentBlock();
    // Advanced before placing the block, so that the following frame can be seen.
    ++it;
    around.nextFrame = it.atEnd() ? nullptr : it.currentFrame();
    widestBlock = Max(widestBlock, PlaceBlock(block, flow, around));
    around = {block, nullptr, nullptr};
  }
  if (flow->maximumWidth == kUnlimited && widestBlock > Fx{})
    flow->maximumWidth = widestBlock;
  else
    flow->maximumWidth = Max(flow->maximumWidth, widestBlock);
}

// Lays a paragraph's lines out at the flow's y and moves pages for lines that cross a page foot.
// It also widens the flow's contents, minimum and maximum widths. Hidden paragraphs leave the flow
// untouched.
void PageEngine::LayoutBlock(const QTextBlock& block, const QTextBlockFormat& format, Flow* flow,
                             const QTextBlockFormat* previousFormat) {
  if (!block.isVisible()) return;
  QTextLayout* layout = block.layout();
  const double scale = Scale();
  if (previousFormat) {
    // Margins between paragraphs collapse to the larger one, scaled only when positive: 12 and 8
    // give 12 * scale. The first item of a flow gets no top margin.
    double margin = std::max(format.topMargin(), previousFormat->bottomMargin());
    if (margin > 0) margin *= scale;
    flow->y += Fx::Real(margin);
  }
  const Qt::LayoutDirection direction = block.textDirection();
  const QTextOption& defaults = document()->defaultTextOption();
  Fx extraMargin;
  // Room for the separator glyph drawn at line ends, on the end side of the text. The indent goes
  // on the start side.
  if (defaults.flags() & QTextOption::AddSpaceForLineAndParagraphSeparators) {
    const QFontMetricsF metrics(block.charFormat().font());
    extraMargin = Fx::Real(metrics.horizontalAdvance(QChar(0x21B5)));
  }
  const Fx indent = BlockIndent(format);
  const bool rtl = direction == Qt::RightToLeft;
  const Fx totalLeft = Fx::Real(format.leftMargin()) + (rtl ? extraMargin : indent);
  const Fx totalRight = Fx::Real(format.rightMargin()) + (rtl ? indent : extraMargin);

  layout->setPosition(QPointF(flow->left.Real(), flow->y.Real()));

  QTextOption option = defaults;
  // A wrap mode of -1 means no override is set.
  if (wrapOverride_ != QTextOption::WrapMode(-1)) option.setWrapMode(wrapOverride_);
  option.setTextDirection(direction);
  option.setTabs(format.tabPositions());
  Qt::Alignment align = defaults.alignment();
  if (format.hasProperty(QTextFormat::BlockAlignment)) align = format.alignment();
  option.setAlignment(VisualAlignment(direction, align));
  // A negative page width means no width to wrap to, so lines break only where the text breaks
  // them.
  if (format.nonBreakableLines() || document()->pageSize().width() < 0) option.setWrapMode(QTextOption::ManualWrap);
  layout->setTextOption(option);
  const bool wordOrAnywhere = option.wrapMode() == QTextOption::WrapAtWordBoundaryOrAnywhere;

  const Fx top = flow->y;
  const Fx lineLeft = flow->left + totalLeft;
  const Fx lineRight = flow->right - totalRight;
  Fx bottom;
  // The scaling given to QTextBlockFormat::lineHeight, which only fixed and minimum heights use; 1
  // at 96 dpi.
  const double scaling = (paintDevice() && paintDevice()->logicalDpiY() != 96) ? scale : 1.0;
  // The shaped glyphs stay with the lines: without them every repaint shapes each visible
  // paragraph again, and a page of many small table cells repaints on every key.
  layout->setCacheEnabled(true);
  // Every line includes its leading. The first line alone takes the text indent, on the left in
  // left-to-right text and on the right otherwise.
  layout->beginLayout();
  bool firstLine = true;
  for (;;) {
    QTextLine line = layout->createLine();
    if (!line.isValid()) break;
    line.setLeadingIncluded(true);
    Fx left = Max(flow->left, lineLeft);
    Fx right = Min(flow->right, lineRight);
    Fx textIndent;
    if (firstLine) {
      textIndent = Fx::Real(format.textIndent());
      if (rtl)
        right -= textIndent;
      else
        left += textIndent;
      firstLine = false;
    }
    line.setLineWidth((right - left).Real());
    left = Max(flow->left, lineLeft);
    right = Min(flow->right, lineRight);
    if (rtl)
      right -= textIndent;
    else
      left += textIndent;
    // The room is set again when the shaped text is wider. If it still overflows, a word is wider
    // than the line.
    if (Fx::Real(line.naturalTextWidth()) > right - left) {
      line.setLineWidth((right - left).Real());
      if (Fx::Real(line.naturalTextWidth()) > right - left) {
        // A word wider than the line: broken anywhere when the wrap mode allows it, else the
        // line grows to hold it.
        if (wordOrAnywhere) {
          // WrapAnywhere is only set while the line's width is set, and the mode goes back to
          // WordWrap right after.
          option.setWrapMode(QTextOption::WrapAnywhere);
          layout->setTextOption(option);
        }
        line.setLineWidth(std::max(line.naturalTextWidth(), (right - left).Real()));
        if (wordOrAnywhere) {
          option.setWrapMode(QTextOption::WordWrap);
          layout->setTextOption(option);
        }
      }
    }
    const LineHeights h = HeightsOf(format, line, scaling);
    // Moves to new pages while the line would cross the page's foot, but only while a page's
    // content area could hold it. A line taller than a page stays where it is. A page height of
    // zero or less never breaks.
    while (flow->pageHeight > Fx{} && flow->AbsoluteY() + h.breakHeight > flow->pageBottom &&
           flow->ContentHeight() >= h.breakHeight)
      flow->NewPage();
    // Positions are relative to the layout's origin: x from the flow's left, y from the
    // paragraph's top, minus the adjustment.
    line.setPosition(QPointF((left - flow->left).Real(), (flow->y - top - h.adjustment).Real()));
    bottom = flow->y + h.bottom;
    flow->y += h.advance;
    flow->contentsWidth = Max(flow->contentsWidth, Fx::Real(line.x() + line.naturalTextWidth()) + totalRight);
  }
  // The flow ends at the larger of the last advance and the last line's bottom. With no lines,
  // bottom stays zero and y is kept.
  flow->y = Max(flow->y, bottom);
  layout->endLayout();

  const Fx margins = totalLeft + totalRight;
  // Widths include the paragraph's side margins and extra space. The maximum is recorded only when
  // the layout reports a positive width.
  flow->minimumWidth = Max(flow->minimumWidth, Fx::Real(layout->minimumWidth()) + margins);
  const Fx widest = Fx::Real(layout->maximumWidth()) + margins;
  if (widest > Fx{}) flow->maximumWidth = flow->maximumWidth == kUnlimited ? widest : Max(flow->maximumWidth, widest);
}

// ---------------------------------------------------------------------------------------------
// The root frame

bool PageEngine::PrepareRoot() {
  // Sizes the root frame and records its setup. It returns true only when the layout is valid, the
  // setup is the same as last time and the height is unbounded; LayoutChange then reuses item
  // positions, and on false the whole document is laid out again.
  QTextFrame* root = document()->rootFrame();
  FrameBox* box = BoxOf(root);
  box->x = box->y = Fx{};
  const QTextFrameFormat format = root->frameFormat();
  const double room = std::max(0.0, document()->pageSize().width());
  Fx width = Fx::Real(format.width().value(room));
  if (format.width().type() == QTextLength::FixedLength) width = ScaleFx(width);
  const Fx height =
      format.height().type() != QTextLength::PercentageLength ? Fx::Real(format.height().value(-1)) : FxInt(-1);
  const Fx contentsWidth = FrameHead(root, width, height);
  box->contentsWidth = contentsWidth;
  const RootSetup setup{box->topMargin, box->bottomMargin, box->leftMargin, box->rightMargin,
                        box->border,    box->padding,      contentsWidth,   Fx::Real(document()->pageSize().height())};
  // Compared before rootSetup_ is overwritten, so the next call compares against this one.
  const bool same = rootValid_ && setup == rootSetup_ && box->contentsHeight == FxInt(-1);
  rootSetup_ = setup;
  return same;
}

// A flow for the root frame starting at the top of the first page, with page margins from the
// root's effective top and bottom.
Flow PageEngine::RootFlow() const {
  QTextFrame* root = document()->rootFrame();
  const FrameBox* box = BoxOf(root);
  Flow flow;
  flow.frame = root;
  flow.left = box->leftMargin + box->border + box->padding;
  flow.right = flow.left + box->contentsWidth;
  flow.y = box->topMargin + box->border + box->padding;
  flow.pageHeight = Fx::Real(document()->pageSize().height());
  if (flow.pageHeight < Fx{}) flow.pageHeight = kUnlimited;
  flow.pageTopMargin = box->effectiveTop;
  flow.pageBottomMargin = box->effectiveBottom;
  flow.pageBottom = flow.pageHeight - flow.pageBottomMargin;
  return flow;
}

// One item per top-level block or frame, with its character range. A frame spans from its opening
// boundary character to its closing one; a block's end leaves out its separator. Example: a block
// at 10 of length 5 spans 10 to 14.
std::vector<RootItem> PageEngine::RootItems() const {
  std::vector<RootItem> items;
  for (QTextFrame::iterator it = document()->rootFrame()->begin(); !it.atEnd(); ++it) {
    RootItem item;
    if (QTextFrame* frame = it.currentFrame()) {
      item.frame = frame;
      item.start = frame->firstPosition() - 1;
      item.end = frame->lastPosition() + 1;
    } else {
      item.block = it.currentBlock();
      item.start = item.block.position();
      item.end = item.start + item.block.length() - 1;
    }
    items.push_back(item);
  }
  return items;
}

namespace {
// An item laid out as before a change: where it began and what it gave the frame's widths.
void KeepLaidOut(RootItem* item, const RootItem& before) {
  // Copies only layout results. The item's frame, block and range stay those of the new document.
  item->inY = before.inY;
  item->inBottom = before.inBottom;
  item->outY = before.outY;
  item->outBottom = before.outBottom;
  item->contentsWidth = before.contentsWidth;
  item->minimumWidth = before.minimumWidth;
  item->maximumWidth = before.maximumWidth;
  item->width = before.width;
}
}  // namespace

// Lays out the root items from `first` on. With `old` (the items of the layout before a change,
// `shift` places off after the change), it stops at the first item from `stopFrom` on that begins
// where it began before: everything from there on is laid out as it was.
void PageEngine::RunRoot(Flow* flow, size_t first, const std::vector<RootItem>* old, size_t stopFrom, ptrdiff_t shift) {
  // Each laid-out item records where it began (y and page bottom) and where it ended, which later
  // runs compare against.
  for (size_t i = first; i < items_.size(); ++i) {
    if (old && i >= stopFrom) {
      const ptrdiff_t j = ptrdiff_t(i) - shift;
      // Both y and page bottom must match. Every later item would then land exactly as before, so
      // the rest is copied and the flow jumps to the previous run's end.
      if (j >= 0 && size_t(j) < old->size() && (*old)[size_t(j)].inY == flow->y &&
          (*old)[size_t(j)].inBottom == flow->pageBottom) {
        for (size_t k = i; k < items_.size(); ++k) KeepLaidOut(&items_[k], (*old)[size_t(ptrdiff_t(k) - shift)]);
        flow->y = rootEndY_;
        flow->pageBottom = rootEndBottom_;
        return;
      }
    }
    // Otherwise an unchanged item may just slide by the difference, as long as no page break is
    // involved.
    if (old && i >= stopFrom) {
      const ptrdiff_t j = ptrdiff_t(i) - shift;
      if (j >= 0 && size_t(j) < old->size() && MoveItem(i, (*old)[size_t(j)], flow)) continue;
    }
    RootItem& item = items_[i];
    item.inY = flow->y;
    item.inBottom = flow->pageBottom;
    // Widths are reset for each item, so the item's own values can be stored and combined in
    // FinishRoot. kUnlimited lets PlaceFrame's minimum produce the frame's own maximum.
    flow->contentsWidth = Fx{};
    flow->minimumWidth = Fx{};
    flow->maximumWidth = kUnlimited;
    ++itemsLaidOut_;
    if (item.frame) {
      PlaceFrame(item.frame, flow, Fx{});
      item.maximumWidth = flow->maximumWidth;
      item.width = BoxOf(item.frame)->width;
    } else {
      Neighbours around;
      if (i > 0) {
        around.lastBlock = items_[i - 1].block;
        around.lastFrame = items_[i - 1].frame;
      }
      if (i + 1 < items_.size()) around.nextFrame = items_[i + 1].frame;
      item.maximumWidth = PlaceBlock(item.block, flow, around);
    }
    item.contentsWidth = flow->contentsWidth;
    item.minimumWidth = flow->minimumWidth;
    item.outY = flow->y;
    item.outBottom = flow->pageBottom;
  }
  // Kept for the shortcut above in the next run.
  rootEndY_ = flow->y;
  rootEndBottom_ = flow->pageBottom;
}

// Moves an item that did not change to where the flow now is, without laying it out again, when
// no page break falls inside it before or after the move: a paragraph of plain line heights
// between paragraphs, or a table, that lies wholly between one page's margins both times.
bool PageEngine::MoveItem(size_t i, const RootItem& before, Flow* flow) {
  // Both tests are needed: the item did not cross a page before (its end's page bottom equals its
  // start's), and the flow is still on that same page now.
  RootItem& item = items_[i];
  const Fx delta = flow->y - before.inY;
  if (before.outBottom != before.inBottom || flow->pageBottom != before.inBottom) return false;
  // Top of the current page's content. Example: page height 1000, margins 50 and 50, pageBottom
  // 1950 gives 1950 + 50 - 1000 + 50 = 1050.
  const Fx pageTop = flow->pageBottom + flow->pageBottomMargin - flow->pageHeight + flow->pageTopMargin;
  if (flow->pageHeight == kUnlimited || flow->y < pageTop || before.inY < pageTop) return false;
  if (item.frame) {
    auto* table = qobject_cast<QTextTable*>(item.frame);
    FrameBox* box = BoxOf(item.frame);
    // Only laid-out tables that follow automatic page breaks move. Other frames are laid out
    // again.
    if (!table || !box->laidOut || item.frame->frameFormat().pageBreakPolicy() != QTextFormat::PageBreak_Auto)
      return false;
    // How far the table reaches below its top: its height plus whatever of its effective bottom
    // exceeds the page's bottom margin. It must end above the page foot both before and after the
    // move.
    const Fx reach = box->height + box->effectiveBottom - flow->pageBottomMargin;
    if (before.inY + reach > flow->pageBottom || flow->y + reach > flow->pageBottom) return false;
    // Only the table's top moves; its rows and cells are placed relative to it.
    box->y += delta;
  } else {
    const QTextBlock& block = item.block;
    // Paragraphs next to a frame are refused, because PlaceBlock treats them specially depending
    // on the table's position.
    if (!block.isVisible() || (i > 0 && items_[i - 1].frame) || (i + 1 < items_.size() && items_[i + 1].frame))
      return false;
    const QTextBlockFormat format = block.blockFormat();
    const int type = format.lineHeightType();
    // Only single and proportional heights, whose lines carry no adjustment, and no forced page
    // breaks.
    if (format.pageBreakPolicy() != QTextFormat::PageBreak_Auto ||
        (type != QTextBlockFormat::SingleHeight && type != QTextBlockFormat::ProportionalHeight))
      return false;
    QTextLayout* layout = block.layout();
    if (layout->lineCount() == 0) return false;
    const QTextLine last = layout->lineAt(layout->lineCount() - 1);
    const double bottom = layout->position().y() + last.y() + last.height();
    // The last line's bottom must stay above the page foot both where it was and where it goes.
    if (Fx::Real(bottom) > flow->pageBottom || Fx::Real(bottom) + delta > flow->pageBottom) return false;
    layout->setPosition(layout->position() + QPointF(0, delta.Real()));
  }
  KeepLaidOut(&item, before);
  item.inY = flow->y;
  // The end point moves by the same delta: an item ending at 400 and moved down 30 now ends at
  // 430.
  item.outY = before.outY + delta;
  flow->y = item.outY;
  return true;
}

// Combines the widths stored per item into the root's box, the way LayoutFrame does for other
// frames. Frames limit the maximum width with the smallest of theirs; with no frame, the widest
// paragraph is used.
void PageEngine::FinishRoot(const Flow& flow) {
  FrameBox* box = BoxOf(document()->rootFrame());
  Fx contentsWidth, minimumWidth, frameMaximum = kUnlimited, widestBlock, widestChild;
  for (const RootItem& item : items_) {
    contentsWidth = Max(contentsWidth, item.contentsWidth);
    minimumWidth = Max(minimumWidth, item.minimumWidth);
    if (item.frame) {
      frameMaximum = Min(frameMaximum, item.maximumWidth);
      widestChild = Max(widestChild, item.width);
    } else {
      widestBlock = Max(widestBlock, item.maximumWidth);
    }
  }
  const Fx maximumWidth =
      frameMaximum == kUnlimited && widestBlock > Fx{} ? widestBlock : Max(frameMaximum, widestBlock);
  const Fx set = box->contentsWidth;
  const Fx marginWidth = (box->border + box->padding) * 2 + box->leftMargin + box->rightMargin;
  const Fx actualWidth = Max(set, Max(widestChild, contentsWidth));
  box->contentsWidth = set <= Fx{} ? set : actualWidth;
  box->minimumWidth = minimumWidth;
  box->maximumWidth = maximumWidth;
  box->height = box->contentsHeight == FxInt(-1)
                    ? flow.y + box->border + box->padding + box->bottomMargin
                    : box->contentsHeight + (box->border + box->padding) * 2 + box->topMargin + box->bottomMargin;
  box->width = actualWidth + marginWidth;
  // Allows LayoutChange to reuse this layout next time.
  rootValid_ = true;
}

// Lays the document out again after a change of [from, from + charsAdded): the items the change
// touched, the one before them and the ones after them until an item begins where it began
// before. False when the whole document must be laid out again.
bool PageEngine::LayoutChange(int from, int charsAdded) {
  // Any change to the root's size or page setup forces a full layout.
  if (!rootValid_ || !PrepareRoot()) return false;
  std::vector<RootItem> old = std::move(items_);
  items_ = RootItems();
  if (items_.empty() || old.empty()) return false;
  const int to = from + charsAdded;
  // The first item whose end reaches `from`. Example: items 0–9, 10–19, 20–29 and from 15 give
  // touched = 1; with `to` 22 the loop below stops at last = 2.
  size_t touched = 0;
  while (touched + 1 < items_.size() && items_[touched].end < from) ++touched;
  // The last item starting at or before the change's end.
  size_t last = touched;
  while (last + 1 < items_.size() && items_[last + 1].start <= to) ++last;
  // Items gained minus items lost. After the change, new item i matches old item i - shift.
  const ptrdiff_t shift = ptrdiff_t(items_.size()) - ptrdiff_t(old.size());
  // The item before the first touched one is laid out again too, since its neighbour, margins or
  // table case may depend on what changed.
  const size_t first = touched > 0 ? touched - 1 : 0;
  if (first >= old.size()) return false;
  // Items before `first` sit where the change cannot reach, so their old results are copied and
  // the flow restarts where `first` began before.
  for (size_t k = 0; k < first; ++k) KeepLaidOut(&items_[k], old[k]);
  Flow flow = RootFlow();
  if (first > 0) {
    flow.y = old[first].inY;
    flow.pageBottom = old[first].inBottom;
  }
  changeFrom_ = from;
  changeTo_ = to;
  // The shortcut that stops early is tried only from the second item after the last touched one.
  RunRoot(&flow, first, &old, last + 2, shift);
  changeFrom_ = changeTo_ = -1;
  FinishRoot(flow);
  return true;
}

}  // namespace engine
