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
bool EmptyBeforeTable(const QTextBlock& block, const QTextBlockFormat& format, const QTextFrame::iterator& next) {
  return !next.atEnd() && qobject_cast<QTextTable*>(next.currentFrame()) && block.isValid() && block.length() == 1 &&
         !format.hasProperty(QTextFormat::BlockTrailingHorizontalRulerWidth) &&
         !format.hasProperty(QTextFormat::BackgroundBrush) &&
         next.currentFrame()->firstPosition() == block.position() + 1;
}

bool EmptyAfterTable(const QTextBlock& block, const QTextFrame* previous) {
  return qobject_cast<const QTextTable*>(previous) && block.isValid() && block.length() == 1 &&
         previous->lastPosition() == block.position() - 1;
}

bool LineSeparatorAfterTable(const QTextBlock& block, const QTextFrame* previous) {
  return qobject_cast<const QTextTable*>(previous) && block.isValid() && block.length() > 1 &&
         block.text().at(0) == QChar::LineSeparator && previous->lastPosition() == block.position() - 1;
}

// How a line of a paragraph with this format advances the flow: the height it takes, the height
// that must fit above a page break, how far it is drawn above its place, and where its bottom is.
struct LineHeights {
  Fx advance, breakHeight, adjustment, bottom;
};

LineHeights HeightsOf(const QTextBlockFormat& format, const QTextLine& line, double scaling) {
  LineHeights h;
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

Qt::Alignment VisualAlignment(Qt::LayoutDirection direction, Qt::Alignment alignment) {
  if (!(alignment & Qt::AlignHorizontal_Mask)) alignment |= Qt::AlignLeft;
  if (!(alignment & Qt::AlignAbsolute) && (alignment & (Qt::AlignLeft | Qt::AlignRight))) {
    if (direction == Qt::RightToLeft) alignment ^= (Qt::AlignLeft | Qt::AlignRight);
    alignment |= Qt::AlignAbsolute;
  }
  return alignment;
}

FrameBox* BoxOf(QTextFrame* frame) {
  if (auto* table = qobject_cast<QTextTable*>(frame)) return TableBoxOf(table);
  auto* box = dynamic_cast<FrameBox*>(frame->layoutData());
  if (!box) {
    box = new FrameBox;
    frame->setLayoutData(box);
  }
  return box;
}

TableBox* TableBoxOf(QTextTable* table) {
  auto* box = dynamic_cast<TableBox*>(table->layoutData());
  if (!box) {
    box = new TableBox;
    table->setLayoutData(box);
  }
  return box;
}

double PageEngine::Scale() const {
  const QPaintDevice* device = paintDevice();
  return device ? device->logicalDpiY() / 96.0 : 1.0;
}

Fx PageEngine::ScaleFx(Fx value) const {
  const QPaintDevice* device = paintDevice();
  if (!device) return value;
  return value * FxInt(device->logicalDpiY()) / FxInt(96);
}

Fx PageEngine::BlockIndent(const QTextBlockFormat& format) const {
  double indent = format.indent();
  if (QTextObject* object = document()->objectForFormat(format)) indent += object->format().toListFormat().indent();
  if (indent == 0) return Fx{};
  return Fx::Real(indent * Scale() * document()->indentWidth());
}

void PageEngine::LayoutFrame(QTextFrame* frame, Fx parentY) {
  const QTextFrameFormat format = frame->frameFormat();
  QTextFrame* parent = frame->parentFrame();
  const FrameBox* parentBox = parent ? BoxOf(parent) : nullptr;
  const double room = std::max(0.0, parentBox ? parentBox->contentsWidth.Real() : document()->pageSize().width());
  Fx width = Fx::Real(format.width().value(room));
  if (format.width().type() == QTextLength::FixedLength) width = ScaleFx(width);
  const Fx maximumHeight = parentBox ? parentBox->contentsHeight : FxInt(-1);
  const Fx height = (maximumHeight != FxInt(-1) || format.height().type() != QTextLength::PercentageLength)
                        ? Fx::Real(format.height().value(maximumHeight.Real()))
                        : FxInt(-1);
  LayoutFrame(frame, width, height, parentY);
}

void PageEngine::LayoutFrame(QTextFrame* frame, Fx width, Fx height, Fx parentY) {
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
  const Fx contentsWidth = width - (box->border + box->padding) * 2 - box->leftMargin - box->rightMargin;
  box->contentsHeight = height != FxInt(-1)
                            ? height - (box->border + box->padding) * 2 - box->topMargin - box->bottomMargin
                            : height;
  box->laidOut = true;
  if (IsInlineObjectFrame(frame)) return;
  box->contentsWidth = contentsWidth;
  if (auto* table = qobject_cast<QTextTable*>(frame)) {
    LayoutTable(table, parentY);
    return;
  }

  Flow flow;
  flow.frame = frame;
  flow.left = box->leftMargin + box->border + box->padding;
  flow.right = flow.left + contentsWidth;
  flow.y = box->topMargin + box->border + box->padding;
  flow.frameY = parentY + box->y;
  flow.pageHeight = Fx::Real(document()->pageSize().height());
  if (flow.pageHeight < Fx{}) flow.pageHeight = kUnlimited;
  const int page = flow.pageHeight.v == 0 ? 0 : (flow.frameY / flow.pageHeight).Truncate();
  flow.pageTopMargin = box->effectiveTop;
  flow.pageBottomMargin = box->effectiveBottom;
  flow.pageBottom = flow.pageHeight * (page + 1) - flow.pageBottomMargin;

  LayoutFlow(frame->begin(), &flow);

  Fx widestChild;
  for (QTextFrame* child : frame->childFrames()) widestChild = Max(widestChild, BoxOf(child)->width);
  const Fx marginWidth = (box->border + box->padding) * 2 + box->leftMargin + box->rightMargin;
  const Fx actualWidth = Max(contentsWidth, Max(widestChild, flow.contentsWidth));
  box->contentsWidth = contentsWidth <= Fx{} ? contentsWidth : actualWidth;
  box->minimumWidth = flow.minimumWidth;
  box->maximumWidth = flow.maximumWidth;
  box->height = box->contentsHeight == FxInt(-1)
                    ? flow.y + box->border + box->padding + box->bottomMargin
                    : box->contentsHeight + (box->border + box->padding) * 2 + box->topMargin + box->bottomMargin;
  box->width = actualWidth + marginWidth;
}

void PageEngine::LayoutFlow(QTextFrame::iterator it, Flow* flow, Fx width) {
  QTextFrame::iterator previous;
  QTextBlockFormat previousFormat;
  Fx widestBlock;
  while (!it.atEnd()) {
    if (QTextFrame* child = it.currentFrame()) {
      FrameBox* box = BoxOf(child);
      const QTextFrameFormat format = child->frameFormat();
      // Floating frames are laid out where they stand, in the flow.
      if (format.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore) flow->NewPage();
      const Fx left = flow->left;
      const Fx right = flow->right;
      auto* table = qobject_cast<QTextTable*>(child);
      const Qt::Alignment align = table ? (table->format().alignment() & Qt::AlignHorizontal_Mask) : Qt::AlignLeft;
      box->x = left;
      box->y = flow->y;
      const auto layOut = [&] {
        if (width != Fx{})
          LayoutFrame(child, width, FxInt(-1), flow->frameY);
        else
          LayoutFrame(child, flow->frameY);
      };
      layOut();
      {
        // The whole frame goes to the next page when its first line or row would start below the
        // page's foot.
        Fx first = box->y;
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
        if (first + flow->frameY > flow->pageBottom) {
          flow->NewPage();
          box->y = flow->y;
          layOut();
        }
      }
      if (right - left > box->width) {
        if (align & Qt::AlignRight)
          box->x += flow->right - box->width;
        else if (align & Qt::AlignHCenter)
          box->x += (flow->right - box->width) / 2;
      }
      flow->y += box->height;
      flow->pageBottom = flow->pageHeight * (flow->CurrentPage() + 1) - flow->pageBottomMargin;
      if (format.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysAfter) flow->NewPage();
      flow->minimumWidth = Max(flow->minimumWidth, box->minimumWidth);
      flow->maximumWidth = Min(flow->maximumWidth, box->maximumWidth);
      previous = it;
      ++it;
      continue;
    }

    QTextFrame::iterator last;
    if (!previous.atEnd() && previous != it) last = previous;
    previous = it;
    const QTextBlock block = it.currentBlock();
    ++it;
    const QTextBlockFormat format = block.blockFormat();
    if (format.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore) flow->NewPage();
    const Fx startY = flow->y;
    const Fx startBottom = flow->pageBottom;
    const Fx outerMaximum = flow->maximumWidth;
    flow->maximumWidth = Fx{};
    const bool afterBlock = last.currentBlock().isValid();
    LayoutBlock(block, format, flow, afterBlock ? &previousFormat : nullptr);

    if (EmptyBeforeTable(block, format, it)) {
      const QTextBlock lastBlock = last.currentBlock();
      const double lastBottom = lastBlock.isValid() ? lastBlock.blockFormat().bottomMargin() : 0.0;
      flow->y = startY + Fx::Real(std::max(lastBottom, format.topMargin()));
      flow->pageBottom = startBottom;
    } else {
      QTextFrame* lastFrame = last.currentFrame();
      if (EmptyAfterTable(block, lastFrame)) {
        const FrameBox* tableBox = BoxOf(lastFrame);
        QTextLayout* layout = block.layout();
        layout->setPosition(QPointF((tableBox->x + tableBox->width).Real(),
                                    (tableBox->y + tableBox->height).Real() - layout->boundingRect().height()));
        flow->y = startY;
        flow->pageBottom = startBottom;
      }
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
          LayoutBlock(block, format, flow, afterBlock ? &previousFormat : nullptr);
        }
        if (layout->lineCount() > 0) {
          const QPointF linePosition((tableBox->x + tableBox->width).Real(),
                                     (tableBox->y + tableBox->height - height).Real());
          layout->lineAt(0).setPosition(linePosition - layout->position());
        }
      }
      if (format.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysAfter) flow->NewPage();
    }
    widestBlock = Max(widestBlock, flow->maximumWidth);
    flow->maximumWidth = outerMaximum;
    previousFormat = format;
  }
  if (flow->maximumWidth == kUnlimited && widestBlock > Fx{})
    flow->maximumWidth = widestBlock;
  else
    flow->maximumWidth = Max(flow->maximumWidth, widestBlock);
}

void PageEngine::LayoutBlock(const QTextBlock& block, const QTextBlockFormat& format, Flow* flow,
                             const QTextBlockFormat* previousFormat) {
  if (!block.isVisible()) return;
  QTextLayout* layout = block.layout();
  const double scale = Scale();
  if (previousFormat) {
    double margin = std::max(format.topMargin(), previousFormat->bottomMargin());
    if (margin > 0) margin *= scale;
    flow->y += Fx::Real(margin);
  }
  const Qt::LayoutDirection direction = block.textDirection();
  const QTextOption& defaults = document()->defaultTextOption();
  Fx extraMargin;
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
  if (wrapOverride_ != QTextOption::WrapMode(-1)) option.setWrapMode(wrapOverride_);
  option.setTextDirection(direction);
  option.setTabs(format.tabPositions());
  Qt::Alignment align = defaults.alignment();
  if (format.hasProperty(QTextFormat::BlockAlignment)) align = format.alignment();
  option.setAlignment(VisualAlignment(direction, align));
  if (format.nonBreakableLines() || document()->pageSize().width() < 0) option.setWrapMode(QTextOption::ManualWrap);
  layout->setTextOption(option);
  const bool wordOrAnywhere = option.wrapMode() == QTextOption::WrapAtWordBoundaryOrAnywhere;

  const Fx top = flow->y;
  const Fx lineLeft = flow->left + totalLeft;
  const Fx lineRight = flow->right - totalRight;
  Fx bottom;
  const double scaling = (paintDevice() && paintDevice()->logicalDpiY() != 96) ? scale : 1.0;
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
    if (Fx::Real(line.naturalTextWidth()) > right - left) {
      line.setLineWidth((right - left).Real());
      if (Fx::Real(line.naturalTextWidth()) > right - left) {
        // A word wider than the line: broken anywhere when the wrap mode allows it, else the
        // line grows to hold it.
        if (wordOrAnywhere) {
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
    while (flow->pageHeight > Fx{} && flow->AbsoluteY() + h.breakHeight > flow->pageBottom &&
           flow->ContentHeight() >= h.breakHeight)
      flow->NewPage();
    line.setPosition(QPointF((left - flow->left).Real(), (flow->y - top - h.adjustment).Real()));
    bottom = flow->y + h.bottom;
    flow->y += h.advance;
    flow->contentsWidth = Max(flow->contentsWidth, Fx::Real(line.x() + line.naturalTextWidth()) + totalRight);
  }
  flow->y = Max(flow->y, bottom);
  layout->endLayout();

  const Fx margins = totalLeft + totalRight;
  flow->minimumWidth = Max(flow->minimumWidth, Fx::Real(layout->minimumWidth()) + margins);
  const Fx widest = Fx::Real(layout->maximumWidth()) + margins;
  if (widest > Fx{}) flow->maximumWidth = flow->maximumWidth == kUnlimited ? widest : Max(flow->maximumWidth, widest);
}

}  // namespace engine
