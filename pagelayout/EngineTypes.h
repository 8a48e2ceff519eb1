// Inside the page engine: the fixed-point unit it measures in, what it keeps per frame and table,
// and the state of the flow it is filling.
#pragma once

#include <QAbstractTextDocumentLayout>
#include <QHash>
#include <QTextBlock>
#include <QTextFrame>
#include <QTextOption>
#include <QTextTable>
#include <climits>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "FontHolder.h"

class QTextBlock;
class QTextTable;
class QTextTableCell;
class QTextLayout;

namespace engine {

// A length in 1/64 of a layout unit. Qt's text layout measures in this unit and rounds at the
// same places; sums done the same way come out the same to the last bit.
struct Fx {
  int v = 0;

  static constexpr Fx Raw(int raw) { return Fx{raw}; }
  static Fx Real(double real) { return Fx{int(real * 64.0)}; }
  double Real() const { return v / 64.0; }
  int Truncate() const { return v >> 6; }
  Fx Round() const { return Fx{(v + 32) & -64}; }
  Fx Ceil() const { return Fx{(v + 63) & -64}; }
  Fx Floor() const { return Fx{v & -64}; }

  Fx operator+(Fx o) const { return Fx{v + o.v}; }
  Fx operator-(Fx o) const { return Fx{v - o.v}; }
  Fx operator-() const { return Fx{-v}; }
  Fx& operator+=(Fx o) {
    v += o.v;
    return *this;
  }
  Fx& operator-=(Fx o) {
    v -= o.v;
    return *this;
  }
  Fx operator*(int i) const { return Fx{v * i}; }
  Fx operator/(int i) const { return Fx{v / i}; }
  // Products and quotients of two lengths round to the nearest 1/64.
  Fx operator*(Fx o) const {
    int64_t a = v, b = o.v;
    const bool negative = (a < 0) != (b < 0);
    a = a < 0 ? -a : a;
    b = b < 0 ? -b : b;
    const int r = int((a * b + 32) >> 6);
    return Fx{negative ? -r : r};
  }
  Fx operator/(Fx o) const {
    if (o.v == 0) return Fx{INT_MAX};
    int64_t a = v, b = o.v;
    const bool negative = (a < 0) != (b < 0);
    a = a < 0 ? -a : a;
    b = b < 0 ? -b : b;
    const int r = int(((a << 6) + (b >> 1)) / b);
    return Fx{negative ? -r : r};
  }
  auto operator<=>(const Fx&) const = default;
};

inline Fx FxInt(int i) { return Fx{i * 64}; }
inline Fx Max(Fx a, Fx b) { return a < b ? b : a; }
inline Fx Min(Fx a, Fx b) { return a < b ? a : b; }
// "No limit": the width of an unbounded line, the height of a page that never ends.
inline constexpr Fx kUnlimited{INT_MAX / 256};

// Edge classes of the collapsed border model, in rising priority.
enum class EdgeClass { Invalid, None, Grid, TableBorder, Explicit };
enum class Edge { Top, Right, Bottom, Left };

struct EdgeData {
  double width = 0;
  EdgeClass kind = EdgeClass::Invalid;
  Edge edge = Edge::Top;
  int row = -1, column = -1;  // the cell the edge belongs to
};
bool operator<(const EdgeData& a, const EdgeData& b);

// What the engine keeps of a frame (the root frame, a frame inside the text, a table).
struct FrameBox {
  virtual ~FrameBox() = default;
  // Top-left corner relative to the origin of the flow the frame sits in.
  Fx x, y;
  Fx width, height;
  Fx topMargin, bottomMargin, leftMargin, rightMargin, border, padding;
  Fx contentsWidth;
  Fx contentsHeight = FxInt(-1);  // -1: as tall as the contents
  // Margins a page break leaves above and below the flow inside the frame, its ancestors' included.
  Fx effectiveTop, effectiveBottom;
  Fx minimumWidth;
  Fx maximumWidth = kUnlimited;
  bool laidOut = false;
};

// What the engine keeps of a table: column and row geometry in the table's own coordinates.
// Column and row positions point at the cell's area inside its borders.
struct TableBox : public FrameBox {
  Fx cellSpacing, cellPadding;
  double scale = 1;  // of the paint device against 96 dpi
  std::vector<Fx> minWidths, maxWidths, widths, heights, columnX, rowY;
  std::vector<Fx> verticalOffsets;  // per grid place (row * columns + column)
  // The outer borders: the table's border, or in the collapsed model half the widest outer edge.
  Fx outerLeft, outerTop, outerRight, outerBottom;
  Fx headerHeight;
  Fx cellBorder;  // border around every cell: the table's border, 0 when collapsed
  bool collapse = false;
  bool grid = false;  // collapsed with a table border: a 1 px grid between cells
  int columns = 0;
  int rows = 0;

  // Kept from the last layout, so that a change lays out again only the cells it touched and the
  // rows from the first of them until the rows fall back into step.
  struct CellExtent {
    bool valid[2] = {false, false};  // laid out on unbounded lines as the document wraps, and anywhere
    Fx minimum[2], maximum[2];
  };
  std::vector<CellExtent> extents;  // per grid place, of the cell that starts there
  // The cell over each grid place, and the paddings (borders included) and vertical alignment of
  // the cell that starts there: reading them from the cells' formats costs more than the rest.
  struct GridCell {
    int row = -1, column = -1, rowSpan = 1, columnSpan = 1;
  };
  struct CellLook {
    bool valid = false;
    Fx top, bottom, left, right;
    int align = 0;
    bool edgesValid = false;  // its own four edges (the border models combine them with the neighbours')
    EdgeData edges[4];
  };
  std::vector<GridCell> cells;
  mutable std::vector<CellLook> looks;
  std::vector<Fx> content;     // per grid place: the height of the cell's text
  std::vector<Fx> cellWidths;  // per grid place: the width the cell's text was laid out at
  std::vector<Fx> rowStart;    // per row: where it began before a page break moved it
  std::vector<Fx> rawHeights;  // per row: its height before the row below changed it
  Fx laidAtY;                  // the table's absolute top then
  bool dropped = false;        // the whole table went to the next page
  bool rowsValid = false;
  int laidRows = 0, laidColumns = 0;
  QTextTableFormat laidFormat;

  Fx CellWidth(int column, int span) const {
    return columnX[column + span - 1] + widths[column + span - 1] - columnX[column];
  }
};

// The flow being filled: a frame's contents or a table cell's.
struct Flow {
  QTextFrame* frame = nullptr;
  Fx left, right;  // the line box of the flow
  Fx frameY;       // absolute y of the flow's origin
  Fx y;            // relative to the flow's origin
  Fx contentsWidth;
  Fx minimumWidth;
  Fx maximumWidth = kUnlimited;
  Fx pageHeight;
  Fx pageBottom;  // absolute
  Fx pageTopMargin;
  Fx pageBottomMargin;

  Fx AbsoluteY() const { return frameY + y; }
  Fx ContentHeight() const { return pageHeight - pageBottomMargin - pageTopMargin; }
  int CurrentPage() const { return pageHeight.v == 0 ? 0 : (AbsoluteY() / pageHeight).Truncate(); }
  void NewPage() {
    if (pageHeight == kUnlimited) return;
    pageBottom += pageHeight;
    y = Max(y, pageBottom - pageHeight + pageBottomMargin + pageTopMargin - frameY);
  }
};

// The items beside a paragraph in its flow that change how it is placed.
struct Neighbours {
  QTextBlock lastBlock;             // the paragraph right before it, if that is one
  QTextFrame* lastFrame = nullptr;  // the frame right before it, if that is one
  QTextFrame* nextFrame = nullptr;  // the frame right after it, if that is one
};

// What the engine keeps of each paragraph and frame of the root frame's flow, so that a change
// lays out again only from the changed item on, and only until the pages fall back into step.
struct RootItem {
  QTextBlock block;             // a paragraph, or
  QTextFrame* frame = nullptr;  // a frame
  int start = 0, end = 0;       // the positions it spans, its frame's markers included
  Fx inY, inBottom;
  Fx outY, outBottom;  // the flow after it             // the flow as the item began: where, and the foot of its page
  // What it gave the frame's widths.
  Fx contentsWidth, minimumWidth, maximumWidth, width;
};

// The layout itself.
class PageEngine : public QAbstractTextDocumentLayout {
  Q_OBJECT
  Q_PROPERTY(int cursorWidth READ CursorWidth WRITE SetCursorWidth)

 public:
  explicit PageEngine(QTextDocument* document);
  ~PageEngine() override;
  // What the engine keeps of `frame` (made when missing).
  FrameBox* Box(QTextFrame* frame);

  void draw(QPainter* painter, const PaintContext& context) override;
  int hitTest(const QPointF& point, Qt::HitTestAccuracy accuracy) const override;
  int pageCount() const override;
  QSizeF documentSize() const override;
  QRectF frameBoundingRect(QTextFrame* frame) const override;
  QRectF blockBoundingRect(const QTextBlock& block) const override;

  int CursorWidth() const { return cursorWidth_; }
  void SetCursorWidth(int width) { cursorWidth_ = width; }
  QRectF CellRect(QTextTable* table, const QTextTableCell& cell) const;
  int FullLayouts() const { return fullLayouts_; }
  int ItemsLaidOut() const { return itemsLaidOut_; }
  void SetIncremental(bool on) { incremental_ = on; }

  // Device-scaled lengths: Qt scales margins, indents, paddings and spacings by the paint
  // device's resolution against 96 dpi.
  double Scale() const;
  Fx ScaleFx(Fx value) const;

 protected:
  void documentChanged(int from, int charsRemoved, int charsAdded) override;
  void resizeInlineObject(QTextInlineObject item, int posInDocument, const QTextFormat& format) override;
  void positionInlineObject(QTextInlineObject item, int posInDocument, const QTextFormat& format) override;
  void drawInlineObject(QPainter* painter, const QRectF& rect, QTextInlineObject object, int posInDocument,
                        const QTextFormat& format) override;

 private:
  friend class EngineDraw;

  void LayoutDocument();
  void RegisterPictures();
  // The root frame (EngineFlow.cpp): all of it, or again from a change on.
  bool PrepareRoot();
  std::vector<RootItem> RootItems() const;
  void RunRoot(Flow* flow, size_t first, const std::vector<RootItem>* old, size_t stopFrom, ptrdiff_t shift);
  void FinishRoot(const Flow& flow);
  bool MoveItem(size_t i, const RootItem& before, Flow* flow);
  bool LayoutChange(int from, int charsAdded);
  Flow RootFlow() const;
  // Frames (EngineFlow.cpp).
  Fx FrameHead(QTextFrame* frame, Fx width, Fx height);  // margins and widths; the contents' width
  void LayoutFrame(QTextFrame* frame, Fx parentY);
  void LayoutFrame(QTextFrame* frame, Fx width, Fx height, Fx parentY);
  void LayoutFlow(QTextFrame::iterator it, Flow* flow, Fx width = Fx{});
  void PlaceFrame(QTextFrame* child, Flow* flow, Fx width);
  Fx PlaceBlock(const QTextBlock& block, Flow* flow, const Neighbours& around);  // returns its widest line
  void LayoutBlock(const QTextBlock& block, const QTextBlockFormat& format, Flow* flow,
                   const QTextBlockFormat* previousFormat);
  Fx BlockIndent(const QTextBlockFormat& format) const;
  // Tables (EngineTables.cpp).
  void LayoutTable(QTextTable* table, Fx parentY);
  Flow LayoutCell(QTextTable* table, const QTextTableCell& cell, Fx width, TableBox* box, Fx tableY,
                  bool withPageBreaks);
  // Geometry.
  QPointF FramePosition(QTextFrame* frame) const;  // absolute top-left of a frame's box

  QTextOption::WrapMode wrapOverride_ = QTextOption::WrapMode(-1);  // set while a table tries again
  int cursorWidth_ = 1;
  int fullLayouts_ = 0;
  int itemsLaidOut_ = 0;  // root items laid out, for tests and benchmarks
  std::vector<RootItem> items_;
  bool rootValid_ = false;
  bool incremental_ = true;      // lay out again only from a change on
  Fx rootEndY_, rootEndBottom_;  // the root flow after its last item
  // The root frame's set-up the items were laid out for.
  struct RootSetup {
    Fx top, bottom, left, right, border, padding, contentsWidth, pageHeight;
    auto operator<=>(const RootSetup&) const = default;
  } rootSetup_;
  int lastPageCount_ = -1;
  QSizeF lastSize_;
  FontHolder fonts_;
  int changeFrom_ = -1, changeTo_ = -1;  // the change being laid out; -1: none (a whole layout)
  // Per frame, kept here rather than on the frames: Qt's own layout, should it take over the
  // document, reads whatever a frame holds as its own data.
  std::unordered_map<const QTextFrame*, std::unique_ptr<FrameBox>> boxes_;
};

FrameBox* BoxOf(QTextFrame* frame);
TableBox* TableBoxOf(QTextTable* table);
// A cell's place in the grid: its first row and column and how many it spans. Taken from the
// grid the table keeps, as asking a cell for them searches the document each time.
struct CellPlace {
  int row = -1, column = -1, rowSpan = 1, columnSpan = 1;
  bool Valid() const { return row >= 0; }
};
// Whether the grid kept from the table's last layout still fits the table.
bool GridKept(QTextTable* table, const TableBox* box);
CellPlace PlaceAt(QTextTable* table, const TableBox* box, int row, int column);  // of the cell over a place
CellPlace PlaceOf(QTextTable* table, const TableBox* box, const QTextTableCell& cell);
CellPlace NeighbourPlace(QTextTable* table, const TableBox* box, const CellPlace& place, Edge edge);
// The paddings and alignment kept for the cell at `place`, if they are.
const TableBox::CellLook* KeptLook(QTextTable* table, const TableBox* box, const CellPlace& place);
// The offset of a cell's flow from the table's origin: its column and row, its padding and its
// vertical alignment.
QPointF CellFlowOffset(QTextTable* table, const TableBox* box, const QTextTableCell& cell);
Fx CellPaddingTop(QTextTable* table, const TableBox* box, const QTextTableCell& cell);
Fx CellPaddingBottom(QTextTable* table, const TableBox* box, const QTextTableCell& cell);
Fx CellPaddingLeft(QTextTable* table, const TableBox* box, const QTextTableCell& cell);
Fx CellPaddingRight(QTextTable* table, const TableBox* box, const QTextTableCell& cell);
// The edge of a cell as the border models draw it: its own, or in the collapsed model the wider of
// it and its neighbour's.
EdgeData AxisEdge(QTextTable* table, const TableBox* box, const QTextTableCell& cell, Edge edge);
EdgeData AxisEdge(QTextTable* table, const TableBox* box, const CellPlace& place, Edge edge);
// Qt's alignment for a paragraph's direction: left and right swap in right-to-left text.
Qt::Alignment VisualAlignment(Qt::LayoutDirection direction, Qt::Alignment alignment);

}  // namespace engine
