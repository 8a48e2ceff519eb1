// The page engine's tables: column widths from the cells' narrowest and natural widths, rows
// placed on pages, and the edges of both border models.
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextTable>
#include <algorithm>

#include "EngineTypes.h"

namespace engine {

namespace {

// Maps an edge to the Qt property holding that edge's border width; Left and any value not matched
// above fall through to the left-border property.
QTextFormat::Property BorderProperty(Edge edge) {
  switch (edge) {
    case Edge::Top: return QTextFormat::TableCellTopBorder;
    case Edge::Right: return QTextFormat::TableCellRightBorder;
    case Edge::Bottom: return QTextFormat::TableCellBottomBorder;
    case Edge::Left: break;
  }
  return QTextFormat::TableCellLeftBorder;
}

// Same mapping as BorderProperty but to the border-style property, whose presence CellEdgeOf uses
// to decide whether a cell set its own border.
QTextFormat::Property BorderStyleProperty(Edge edge) {
  switch (edge) {
    case Edge::Top: return QTextFormat::TableCellTopBorderStyle;
    case Edge::Right: return QTextFormat::TableCellRightBorderStyle;
    case Edge::Bottom: return QTextFormat::TableCellBottomBorderStyle;
    case Edge::Left: break;
  }
  return QTextFormat::TableCellLeftBorderStyle;
}

// Gives the edge a neighbour sees across a shared line: a cell's Top faces the Bottom of the cell
// above, its Right faces the Left of the cell to its right.
Edge Opposite(Edge edge) {
  switch (edge) {
    case Edge::Top: return Edge::Bottom;
    case Edge::Right: return Edge::Left;
    case Edge::Bottom: return Edge::Top;
    case Edge::Left: break;
  }
  return Edge::Right;
}

// Declared ahead because the cached CellEdge below falls back to it before its definition.
EdgeData CellEdgeOf(QTextTable* table, const TableBox* box, const QTextTableCell& cell, Edge edge);

// A cell's own edge, kept per cell while the table keeps its grid: reading it from the cell's
// format is what drawing and laying out a table of many cells costs most.
EdgeData CellEdge(QTextTable* table, const TableBox* box, const CellPlace& place, Edge edge) {
  // An invalid place, such as the neighbour past the table's outer edge, yields a default EdgeData
  // so callers can compare it without a check.
  if (!place.Valid()) return EdgeData();
  // Without a kept grid the cache index would not match the table, so the edge is read straight
  // from the cell's format each time.
  if (!GridKept(table, box)) return CellEdgeOf(table, box, table->cellAt(place.row, place.column), edge);
  // The cache is row-major and keyed by the cell's anchor, so every grid position a span covers
  // shares one entry.
  TableBox::CellLook& look = box->looks[size_t(place.row) * box->columns + place.column];
  // The first request fills all four edges from one cellAt lookup; later requests for any edge of
  // this cell read the cache.
  if (!look.edgesValid) {
    const QTextTableCell cell = table->cellAt(place.row, place.column);
    for (const Edge e : {Edge::Top, Edge::Right, Edge::Bottom, Edge::Left})
      look.edges[int(e)] = CellEdgeOf(table, box, cell, e);
    look.edgesValid = true;
  }
  return look.edges[int(edge)];
}

// Convenience overload that resolves the cell's anchor place first.
EdgeData CellEdge(QTextTable* table, const TableBox* box, const QTextTableCell& cell, Edge edge) {
  return CellEdge(table, box, PlaceOf(table, box, cell), edge);
}

// Reads an edge from the format alone: an explicit style makes it Explicit, otherwise a collapsed
// grid table gives a grid or table-border edge, otherwise None.
EdgeData CellEdgeOf(QTextTable* table, const TableBox* box, const QTextTableCell& cell, Edge edge) {
  EdgeData data;
  // An invalid cell keeps the default EdgeData, with no edge, row or column set.
  if (!cell.isValid()) return data;
  data.edge = edge;
  data.row = cell.row();
  data.column = cell.column();
  const QTextTableCellFormat format = cell.format().toTableCellFormat();
  if (format.hasProperty(BorderStyleProperty(edge))) {
    // A style without a width counts as 3 units wide.
    data.width = format.hasProperty(BorderProperty(edge)) ? format.property(BorderProperty(edge)).toDouble() : 3;
    data.kind = EdgeClass::Explicit;
  } else if (box->grid) {
    // A cell touches the table's outline when its span reaches the last row or column; a cell at
    // column 2 spanning 2 in a 4-column table has 2 + 2 >= 4, so its right edge is outermost.
    const bool outermost = (edge == Edge::Left && cell.column() == 0) || (edge == Edge::Top && cell.row() == 0) ||
                           (edge == Edge::Right && cell.column() + cell.columnSpan() >= table->columns()) ||
                           (edge == Edge::Bottom && cell.row() + cell.rowSpan() >= table->rows());
    const double border = table->format().border();
    // Only a table border wider than 1 replaces the grid line on the outline; a border of exactly
    // 1 gives a 1-wide Grid edge.
    if (outermost && border > 1.0) {
      data.width = border;
      data.kind = EdgeClass::TableBorder;
    } else {
      data.width = 1.0;
      data.kind = EdgeClass::Grid;
    }
  } else {
    data.kind = EdgeClass::None;
  }
  return data;
}

// On a tie neither is less, so the first argument is kept.
const EdgeData& Wider(const EdgeData& a, const EdgeData& b) { return a < b ? b : a; }

// A cell's own padding is scaled here; without one the table's default is used, which LayoutTable
// has already scaled, so it must be set before any padding is asked for.
Fx Padding(const TableBox* box, const QTextFormat& format, QTextFormat::Property property) {
  const QVariant value = format.property(property);
  if (value.isNull()) return box->cellPadding;
  return Fx::Real(value.toReal() * box->scale);
}

// Adds the cell's border to its padding; with a 2-wide collapsed edge at scale 1.5 the share is 2
// / 2 * 1.5 = 1.5.
Fx BorderShare(QTextTable* table, const TableBox* box, const QTextTableCell& cell, Edge edge) {
  double width = AxisEdge(table, box, cell, edge).width;
  if (box->collapse) width /= 2;  // each cell takes half of the shared edge into its padding
  return Fx::Real(width * box->scale);
}

// Where the first line (or frame) of a flow starts, relative to the flow's origin.
Fx FirstLineY(const QTextFrame::iterator& it) {
  if (it.atEnd()) return Fx{};
  // A nested frame starts at its own box's y.
  if (QTextFrame* frame = it.currentFrame()) return BoxOf(frame)->y;
  const QTextLayout* layout = it.currentBlock().layout();
  // A block with no lines yet starts at its layout's position.
  if (layout->lineCount() == 0) return Fx::Real(layout->position().y());
  return Fx::Real(layout->position().y() + layout->lineAt(0).y());
}

}  // namespace

// Orders edges by width, then by kind, then so Top ranks below Bottom and Left below Right; with
// equal width and kind, Wider on a cell's Top and the upper cell's Bottom picks that Bottom from
// either side, so both cells agree on one edge.
bool operator<(const EdgeData& a, const EdgeData& b) {
  if (a.width != b.width) return a.width < b.width;
  if (a.kind != b.kind) return a.kind < b.kind;
  if (a.edge == Edge::Top && b.edge == Edge::Bottom) return true;
  if (a.edge == Edge::Bottom && b.edge == Edge::Top) return false;
  return a.edge == Edge::Left && b.edge == Edge::Right;
}

// The cached grid may be used only while its shape matches the table and both per-cell vectors
// hold rows * columns entries.
bool GridKept(QTextTable* table, const TableBox* box) {
  const size_t places = size_t(box->rows) * box->columns;
  return box->rows == table->rows() && box->columns == table->columns() && box->cells.size() == places &&
         box->looks.size() == places;
}

// Returns the anchor place of the cell covering a grid position, or an invalid place outside the
// table.
CellPlace PlaceAt(QTextTable* table, const TableBox* box, int row, int column) {
  if (row < 0 || column < 0 || row >= table->rows() || column >= table->columns()) return {};
  if (GridKept(table, box)) {
    const TableBox::GridCell& g = box->cells[size_t(row) * box->columns + column];
    // Read from the kept grid, so no document search is needed.
    return {g.row, g.column, g.rowSpan, g.columnSpan};
  }
  const QTextTableCell cell = table->cellAt(row, column);
  if (!cell.isValid()) return {};
  return {cell.row(), cell.column(), cell.rowSpan(), cell.columnSpan()};
}

CellPlace PlaceOf(QTextTable* table, const TableBox* box, const QTextTableCell& cell) {
  if (!cell.isValid()) return {};
  return PlaceAt(table, box, cell.row(), cell.column());
}

// Left and Top step one position; Right and Bottom step past the span, so a cell at (1,2) spanning
// 2 columns looks right at (1,4) and gets that position's anchor, which may lie in an earlier row.
CellPlace NeighbourPlace(QTextTable* table, const TableBox* box, const CellPlace& place, Edge edge) {
  if (!place.Valid()) return {};
  int row = place.row, column = place.column;
  switch (edge) {
    case Edge::Left: --column; break;
    case Edge::Right: column += place.columnSpan; break;
    case Edge::Top: --row; break;
    case Edge::Bottom: row += place.rowSpan; break;
  }
  return PlaceAt(table, box, row, column);
}

// In the separated model a cell's edge is its own; in the collapsed model it is the widest of its
// own edge and its neighbour's facing edge.
EdgeData AxisEdge(QTextTable* table, const TableBox* box, const CellPlace& place, Edge edge) {
  EdgeData result = CellEdge(table, box, place, edge);
  if (!box->collapse || !place.Valid()) return result;
  const CellPlace next = NeighbourPlace(table, box, place, edge);
  result = Wider(result, CellEdge(table, box, next, Opposite(edge)));
  if (next.Valid()) {
    // A neighbour that spans past this cell's axis: the cell beside it on the axis counts too.
    const bool horizontal = edge == Edge::Top || edge == Edge::Bottom;
    // For a Top edge of the cell at (1,1) under a neighbour anchored at (0,0) spanning two
    // columns, the columns differ, so the Top edge of the cell at (1,0), found below the
    // neighbour, is compared as well.
    const bool sharesAxis = horizontal ? place.column == next.column : place.row == next.row;
    if (!sharesAxis)
      result = Wider(result, CellEdge(table, box, NeighbourPlace(table, box, next, Opposite(edge)), edge));
  }
  return result;
}

// Overload taking a cell, resolved to its anchor place.
EdgeData AxisEdge(QTextTable* table, const TableBox* box, const QTextTableCell& cell, Edge edge) {
  return AxisEdge(table, box, PlaceOf(table, box, cell), edge);
}

// Returns the kept paddings only when they are computed; null tells the caller to compute them
// from the formats.
const TableBox::CellLook* KeptLook(QTextTable* table, const TableBox* box, const CellPlace& place) {
  if (!place.Valid() || !GridKept(table, box)) return nullptr;
  const TableBox::CellLook& look = box->looks[size_t(place.row) * box->columns + place.column];
  return look.valid ? &look : nullptr;
}

// Each padding is the cell's padding plus its share of the border on that side; the four functions
// differ only in the edge.
Fx CellPaddingTop(QTextTable* table, const TableBox* box, const QTextTableCell& cell) {
  return Padding(box, cell.format(), QTextFormat::TableCellTopPadding) + BorderShare(table, box, cell, Edge::Top);
}
Fx CellPaddingBottom(QTextTable* table, const TableBox* box, const QTextTableCell& cell) {
  return Padding(box, cell.format(), QTextFormat::TableCellBottomPadding) + BorderShare(table, box, cell, Edge::Bottom);
}
Fx CellPaddingLeft(QTextTable* table, const TableBox* box, const QTextTableCell& cell) {
  return Padding(box, cell.format(), QTextFormat::TableCellLeftPadding) + BorderShare(table, box, cell, Edge::Left);
}
Fx CellPaddingRight(QTextTable* table, const TableBox* box, const QTextTableCell& cell) {
  return Padding(box, cell.format(), QTextFormat::TableCellRightPadding) + BorderShare(table, box, cell, Edge::Right);
}

// Places a cell's text relative to the table from the last LayoutTable: column x plus left
// padding, and row y plus the vertical alignment offset plus top padding.
QPointF CellFlowOffset(QTextTable* table, const TableBox* box, const QTextTableCell& cell) {
  const int place = cell.row() * box->columns + cell.column();
  const Fx x = box->columnX[cell.column()] + CellPaddingLeft(table, box, cell);
  const Fx y = box->rowY[cell.row()] + box->verticalOffsets[place] + CellPaddingTop(table, box, cell);
  return QPointF(x.Real(), y.Real());
}

// Lays out one cell's text at the given width; without page breaks it measures on unbounded pages,
// with them it keeps the lines between each page's margins at the table's absolute position.
Flow PageEngine::LayoutCell(QTextTable* table, const QTextTableCell& cell, Fx width, TableBox* box, Fx tableY,
                            bool withPageBreaks) {
  Flow flow;
  flow.frame = table;
  // The paddings kept from the table's grid, when they are: a cell asked for its row and column
  // searches the document each time.
  const CellPlace place = PlaceOf(table, box, cell);
  const TableBox::CellLook* look = KeptLook(table, box, place);
  const Fx topPadding = look ? look->top : CellPaddingTop(table, box, cell);
  // frameY is the absolute top of the cell's text, needed to tell which page each line falls on;
  // unbounded measuring leaves it at its default.
  if (withPageBreaks) flow.frameY = tableY + box->rowY[cell.row()] + topPadding;
  flow.left = Fx{};
  flow.right = width;
  flow.pageHeight = Fx::Real(document()->pageSize().height());
  // A negative page size, or measuring without breaks, gives unbounded pages.
  if (flow.pageHeight < Fx{} || !withPageBreaks) flow.pageHeight = kUnlimited;
  const int page = flow.CurrentPage();
  // A cell continued on the next page starts below the table's top margin (and its repeated
  // header rows), without the cell's top border.
  flow.pageTopMargin = box->effectiveTop + box->cellSpacing + box->border +
                       Padding(box, cell.format(), QTextFormat::TableCellTopPadding);
  const int headerRows = table->format().headerRowCount();
  // In the collapsed model the repeated header's last row ends in a shared edge, and half of that
  // edge falls below the header, so a continued cell starts that much lower.
  if (box->collapse && headerRows > 0) {
    const double headerEdge =
        AxisEdge(table, box, PlaceAt(table, box, headerRows - 1, place.column), Edge::Bottom).width;
    flow.pageTopMargin += Fx::Real(headerEdge * box->scale / 2);
  }
  // The foot reserves the table's bottom margin, the spacing, the outer bottom border and the
  // cell's bottom padding.
  flow.pageBottomMargin = box->effectiveBottom + box->cellSpacing + box->outerBottom +
                          (look ? look->bottom : CellPaddingBottom(table, box, cell));
  // Absolute foot of the flow's page: with page height 1000, page 1 and a bottom margin of 50 it
  // is 1950.
  flow.pageBottom = flow.pageHeight * (page + 1) - flow.pageBottomMargin;
  // The page's top margin in the flow's own coordinates, found by subtracting frameY.
  const Fx pageTop = flow.pageHeight * page + flow.pageTopMargin - flow.frameY;
  // Text that would start inside the top margin moves down below it.
  flow.y = Max(flow.y, pageTop);
  LayoutFlow(cell.begin(), &flow, width);
  return flow;
}

// Finds column widths from the cells' narrowest and natural widths and the column constraints,
// then places rows on pages and records offsets and extents; caches on the table box let it redo
// only the cells and rows a change touched.
void PageEngine::LayoutTable(QTextTable* table, Fx parentY) {
  TableBox* box = TableBoxOf(table);
  const int rows = table->rows();
  const int columns = table->columns();
  box->rows = rows;
  box->columns = columns;
  const QTextTableFormat format = table->format();
  box->scale = Scale();
  // An empty table takes the full contents width and no height, with one row position so
  // rowY.back() stays readable.
  if (rows <= 0 || columns <= 0) {
    box->width = box->contentsWidth;
    box->height = Fx{};
    box->rowY.assign(1, Fx{});
    return;
  }
  QList<QTextLength> constraints = format.columnWidthConstraints();
  // Columns without a constraint get a default QTextLength, which is variable length.
  constraints.resize(columns);

  box->collapse = format.borderCollapse();
  // In the collapsed model borders are carried in the cells' paddings, so no separate cell border
  // is added.
  box->cellBorder = box->collapse ? Fx{} : box->border;
  box->cellSpacing = Fx::Real(box->scale * (box->collapse ? 0.0 : format.cellSpacing())).Round();
  const Fx cellSpacing = box->cellSpacing;
  // Grid lines are drawn only in the collapsed model with a table border of at least 1.
  box->grid = box->collapse && format.border() >= 1;
  box->cellPadding = Fx::Real(box->scale * format.cellPadding());
  const Fx tableY = parentY + box->y;
  // Kept to restore after the width loop, which may switch on breaking words anywhere.
  const QTextOption::WrapMode outerWrap = wrapOverride_;

  // What the last layout of the table still gives: the unbounded extents of the cells a change
  // did not touch and, when the table stands where it stood, the rows above the first cell laid
  // out again.
  const size_t places = size_t(rows) * columns;
  // Earlier results are usable only after a valid layout of the same size and format, with a known
  // change range, no nested frames and a cached grid of the right size.
  bool sameShape = box->rowsValid && box->laidRows == rows && box->laidColumns == columns &&
                   box->laidFormat == format && changeFrom_ >= 0 && table->childFrames().isEmpty() &&
                   box->cells.size() == places;
  std::vector<char> relay(places, 0);
  // The cells a change touched, in the order of their positions; a changed span changes the grid.
  if (sameShape && changeFrom_ <= table->lastPosition() && changeTo_ >= table->firstPosition()) {
    const QTextTableCell first = table->cellAt(std::max(changeFrom_, table->firstPosition()));
    const QTextTableCell last = table->cellAt(std::min(changeTo_, table->lastPosition()));
    // A range end that finds no cell extends to the table's first or last position.
    const size_t from = first.isValid() ? size_t(first.row()) * columns + first.column() : 0;
    const size_t to = last.isValid() ? size_t(last.row()) * columns + last.column() : places - 1;
    for (size_t place = from; place <= to && place < places; ++place) {
      const TableBox::GridCell& g = box->cells[place];
      // Positions covered by a span are skipped; only anchors are checked and marked.
      if (size_t(g.row) * columns + g.column != place) continue;
      const QTextTableCell cell = table->cellAt(g.row, g.column);
      // A changed span alters the grid, so everything is rebuilt.
      if (cell.rowSpan() != g.rowSpan || cell.columnSpan() != g.columnSpan) {
        sameShape = false;
        break;
      }
      relay[place] = 1;
      // Clearing the extents makes the width pass measure this cell again.
      box->extents[place] = {};
      // Its borders are shared with its neighbours.
      for (int r = std::max(0, g.row - 1); r <= std::min(rows - 1, g.row + g.rowSpan); ++r)
        for (int c = std::max(0, g.column - 1); c <= std::min(columns - 1, g.column + g.columnSpan); ++c) {
          const TableBox::GridCell& n = box->cells[size_t(r) * columns + c];
          TableBox::CellLook& neighbour = box->looks[size_t(n.row) * columns + n.column];
          neighbour.valid = false;
          neighbour.edgesValid = false;
        }
    }
  }
  // Rebuild every cache; a width of -1 marks each cell as never laid out at a width.
  if (!sameShape) {
    box->extents.assign(places, {});
    box->content.assign(places, Fx{});
    box->cellWidths.assign(places, FxInt(-1));
    box->cells.assign(places, {});
    box->looks.assign(places, {});
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < columns; ++c) {
        const QTextTableCell cell = table->cellAt(r, c);
        box->cells[size_t(r) * columns + c] = {cell.row(), cell.column(), cell.rowSpan(), cell.columnSpan()};
      }
  }
  // Any row span turns off both row-reuse paths below, since a spanning cell's height is spread
  // over several rows.
  bool rowSpans = false;
  for (size_t place = 0; place < places; ++place)
    if (box->cells[place].rowSpan > 1) rowSpans = true;
  // Paddings and alignment per anchor, computed once and then read from the cache; any covered
  // position gives the anchor's entry.
  const auto look = [&](int row, int column) -> const TableBox::CellLook& {
    const TableBox::GridCell& g = box->cells[size_t(row) * columns + column];
    TableBox::CellLook& cellLook = box->looks[size_t(g.row) * columns + g.column];
    if (!cellLook.valid) {
      const QTextTableCell cell = table->cellAt(g.row, g.column);
      cellLook.top = CellPaddingTop(table, box, cell);
      cellLook.bottom = CellPaddingBottom(table, box, cell);
      cellLook.left = CellPaddingLeft(table, box, cell);
      cellLook.right = CellPaddingRight(table, box, cell);
      cellLook.align = int(cell.format().verticalAlignment());
      cellLook.valid = true;
    }
    return cellLook;
  };

  // In the separated model each outer side is the table border; the collapsed model replaces it
  // below.
  box->outerTop = box->outerBottom = box->outerLeft = box->outerRight = box->border;
  if (box->collapse) {
    EdgeData widest[4];
    // Only a strictly wider edge replaces the one kept, so the first of equal widths stays.
    const auto widen = [&](int row, int column, Edge edge) {
      const EdgeData edgeData = CellEdge(table, box, table->cellAt(row, column), edge);
      if (edgeData.width > widest[int(edge)].width) widest[int(edge)] = edgeData;
    };
    for (int r = 0; r < rows; ++r) {
      // Top edges are scanned only in the first row, bottom edges only in the last, left and right
      // in every row.
      for (int c = 0; r == 0 && c < columns; ++c) widen(r, c, Edge::Top);
      for (int c = 0; r == rows - 1 && c < columns; ++c) widen(r, c, Edge::Bottom);
      widen(r, 0, Edge::Left);
      widen(r, columns - 1, Edge::Right);
    }
    // Half the widest outline edge lies outside the cells; a widest top edge of 3 at scale 1 gives
    // 1.5 before rounding.
    box->outerTop = Fx::Real(box->scale * widest[int(Edge::Top)].width / 2).Round();
    box->outerBottom = Fx::Real(box->scale * widest[int(Edge::Bottom)].width / 2).Round();
    box->outerLeft = Fx::Real(box->scale * widest[int(Edge::Left)].width / 2).Round();
    box->outerRight = Fx::Real(box->scale * widest[int(Edge::Right)].width / 2).Round();
  }
  const Fx leftMargin = box->leftMargin + box->padding + box->outerLeft;
  const Fx rightMargin = box->rightMargin + box->padding + box->outerRight;
  const Fx topMargin = box->topMargin + box->padding + box->outerTop;
  Fx contentsWidth;
  // Runs at most twice: a second pass happens only after breaking words anywhere was switched on,
  // and that mode ends the loop.
  for (;;) {
    // With 3 columns, cell border 1 and spacing 2, the room loses 3 * 2 * 1 + 2 * 2 + 2 * 2 = 14.
    Fx remaining = box->contentsWidth - box->cellBorder * (columns * 2) - cellSpacing * (columns - 1) - cellSpacing * 2;
    if (box->collapse) remaining -= box->outerLeft + box->outerRight;
    const Fx initialTotal = remaining;
    box->widths.assign(columns, Fx{});
    // Every column is at least 1 unit wide, even if empty.
    box->minWidths.assign(columns, FxInt(1));
    box->maxWidths.assign(columns, kUnlimited);

    // Every cell laid out on unbounded lines gives its columns their narrowest and natural widths.
    for (int i = 0; i < columns; ++i) {
      for (int row = 0; row < rows; ++row) {
        const TableBox::GridCell& g = box->cells[size_t(row) * columns + i];
        const int span = g.columnSpan;
        // A cell spanning columns is measured once, at its first column.
        if (span > 1 && i != g.column) continue;
        const TableBox::CellLook& cellLook = look(row, i);
        const Fx widthPadding = cellLook.left + cellLook.right;
        const size_t place = size_t(g.row) * columns + g.column;
        // Separate cache slots per wrap mode keep the first pass's measures when the second pass
        // breaks words anywhere.
        const int mode = wrapOverride_ == QTextOption::WrapAnywhere ? 1 : 0;
        TableBox::CellExtent& extent = box->extents[place];
        if (!extent.valid[mode]) {
          // Laid out on unbounded lines without page breaks to get its narrowest and natural
          // widths.
          const Flow unbounded = LayoutCell(table, table->cellAt(g.row, g.column), kUnlimited, box, tableY, false);
          extent.minimum[mode] = unbounded.minimumWidth;
          extent.maximum[mode] = unbounded.maximumWidth;
          extent.valid[mode] = true;
          // Measuring replaced its lines with unbounded ones, so it must be laid out again at its
          // real width.
          relay[place] = 1;  // its lines are gone
        }
        struct {
          Fx minimumWidth, maximumWidth;
        } const flow{extent.minimum[mode], extent.maximum[mode]};
        // The narrowest width is spread over the spanned columns: a minimum of 100 over columns
        // with minima 1 and 70 gives the first 50, leaves 50, and the second keeps 70.
        Fx toShare = flow.minimumWidth + widthPadding;
        for (int n = 0; n < span; ++n) {
          const int column = i + n;
          const Fx share = toShare / (span - n);
          box->minWidths[column] = Max(box->minWidths[column], share).Ceil();
          toShare -= box->minWidths[column];
          if (toShare <= Fx{}) break;
        }
        // A spanning cell's natural width is compared with its first column's natural width only.
        Fx widest = box->maxWidths[i];
        if (flow.maximumWidth != kUnlimited)
          widest =
              widest == kUnlimited ? flow.maximumWidth + widthPadding : Max(widest, flow.maximumWidth + widthPadding);
        // An unbounded natural width leaves these columns without a natural limit.
        if (widest == kUnlimited) continue;
        widest = widest.Ceil();
        toShare = widest;
        for (int n = 0; n < span; ++n) {
          const int column = i + n;
          const Fx share = toShare / (span - n);
          // No column's natural width falls below its narrowest.
          box->maxWidths[column] = Max(box->minWidths[column], share);
          toShare -= box->maxWidths[column];
          if (toShare <= Fx{}) break;
        }
      }
    }

    // Fixed columns take their width, percentage columns their share, the rest their narrowest
    // width and then what is left, each up to its natural width.
    Fx totalPercent;
    int variable = 0;
    Fx totalMinimum;
    for (int i = 0; i < columns; ++i) {
      const QTextLength& length = constraints[i];
      if (length.type() == QTextLength::FixedLength) {
        // A fixed width is scaled and raised to the column's narrowest width, and the room shrinks
        // by it.
        box->minWidths[i] = box->widths[i] = Max(ScaleFx(Fx::Real(length.rawValue())), box->minWidths[i]);
        remaining -= box->widths[i];
      } else if (length.type() == QTextLength::PercentageLength) {
        totalPercent += Fx::Real(length.rawValue());
      } else {
        ++variable;
        // Variable columns start at their narrowest width.
        box->widths[i] = box->minWidths[i];
        remaining -= box->minWidths[i];
      }
      totalMinimum += box->minWidths[i];
    }
    {
      // Percentages are of the room before fixed and narrowest widths were taken: with 600 and two
      // 25% columns, each gets 150.
      const Fx percentWidth = initialTotal * totalPercent / FxInt(100);
      Fx minimumsLeft = totalMinimum;
      for (int i = 0; i < columns; ++i) {
        // After subtracting columns up to this one, minimumsLeft holds the narrowest widths of the
        // columns after it.
        minimumsLeft -= box->minWidths[i];
        if (constraints[i].type() != QTextLength::PercentageLength) continue;
        const Fx share = percentWidth * Fx::Real(constraints[i].rawValue()) / totalPercent;
        // The upper bound is raised to the minimum so std::clamp never sees a lower bound above
        // its upper bound.
        box->widths[i] = share >= box->minWidths[i]
                             ? std::clamp(share, box->minWidths[i], Max(box->minWidths[i], remaining - minimumsLeft))
                             : box->minWidths[i];
        // Qt bounds by the lower limit first: a room smaller than the minimum gives the minimum.
        remaining -= box->widths[i];
      }
    }
    // Leftover room goes first to variable columns with a finite natural width, each step giving
    // an equal part of what remains.
    if (variable > 0 && remaining > Fx{}) {
      std::vector<int> growing;
      for (int i = 0; i < columns; ++i)
        if (constraints[i].type() == QTextLength::VariableLength && box->maxWidths[i] != kUnlimited)
          growing.push_back(i);
      Fx lastRemaining = remaining;
      while (remaining > Fx{}) {
        for (size_t k = 0; k < growing.size(); ++k) {
          const int column = growing[k];
          const int left = int(growing.size() - k);
          // With 90 left and two columns short of natural by 10 and 200, the first takes 10 and
          // the second min(200, 80 / 1) = 80.
          const Fx grow = Min(box->maxWidths[column] - box->widths[column], remaining / left);
          box->widths[column] += grow;
          remaining -= grow;
        }
        // Stops once a round grows nothing, when every growing column has reached its natural
        // width.
        if (remaining == lastRemaining) break;
        lastRemaining = remaining;
      }
      // Only a table with a fixed or percentage width spreads what is still left evenly over all
      // variable columns; a variable-width table stays narrower.
      if (remaining > Fx{} && format.width().type() != QTextLength::VariableLength) {
        const Fx each = remaining / variable;
        for (int i = 0; i < columns; ++i)
          if (constraints[i].type() == QTextLength::VariableLength) box->widths[i] += each;
      }
    }
    // Whole units, the rounding error carried to the next column.
    Fx error;
    // With widths 10.4 each, rounding gives 10, then 10.8 to 11, then 9.8 to 10: 31 for 31.2.
    for (int i = 0; i < columns; ++i) {
      const Fx original = box->widths[i];
      box->widths[i] = (box->widths[i] - error).Round();
      error = box->widths[i] - original;
    }
    box->columnX.assign(columns, Fx{});
    // The first column starts after the table's left margin, the spacing and the table border;
    // each later one after the previous width, two cell borders and one spacing.
    box->columnX[0] = leftMargin + cellSpacing + box->border;
    for (int i = 1; i < columns; ++i)
      box->columnX[i] = box->columnX[i - 1] + box->widths[i - 1] + box->cellBorder * 2 + cellSpacing;
    contentsWidth = box->columnX.back() + box->widths.back() + box->padding + box->border + cellSpacing - leftMargin;
    // Too wide for its room: once more with words broken anywhere.
    const QTextOption::WrapMode wrap =
        wrapOverride_ != QTextOption::WrapMode(-1) ? wrapOverride_ : document()->defaultTextOption().wrapMode();
    // Only the mixed wrap mode may retry, and only when the columns overflow the room.
    if (wrap == QTextOption::WrapAtWordBoundaryOrAnywhere && contentsWidth > box->contentsWidth) {
      wrapOverride_ = QTextOption::WrapAnywhere;
      continue;
    }
    break;
  }
  box->contentsWidth = contentsWidth;
  // Restores the caller's wrap mode, whatever the loop set.
  wrapOverride_ = outerWrap;

  // Cells whose text is laid out at another width than before are laid out again.
  int firstRow = rows, lastRow = -1;
  // A cell laid out at a different width than it last was must be laid out again; marked rows
  // bound the range redone.
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) {
      const size_t place = size_t(r) * columns + c;
      const TableBox::GridCell& g = box->cells[place];
      if (g.row != r || g.column != c) continue;
      const TableBox::CellLook& cellLook = look(r, c);
      const Fx width = box->CellWidth(c, g.columnSpan) - cellLook.left - cellLook.right;
      if (width != box->cellWidths[place]) relay[place] = 1;
      if (relay[place]) {
        firstRow = std::min(firstRow, r);
        // A marked spanning cell extends the range to its last row.
        lastRow = std::max(lastRow, r + g.rowSpan - 1);
      }
    }
  // At least one row always stays a body row.
  const int headerRows = std::min(format.headerRowCount(), rows - 1);
  // Rows above the first redone row keep their places only when the table has the same shape, no
  // row spans, the same y, and that row lies below the header.
  const bool keepRows =
      sameShape && !rowSpans && tableY == box->laidAtY && firstRow > headerRows && box->rowY.size() == size_t(rows);
  // Copies, since the box's vectors are rewritten while the old values are still compared.
  const std::vector<Fx> oldRowY = box->rowY, oldHeights = box->heights, oldStart = box->rowStart,
                        oldRaw = box->rawHeights;
  const int startRow = keepRows ? firstRow : 0;
  // Rows whose cells need no new lines move with the table while they stand wholly between one
  // page's margins, before and after: page breaks inside them would be the only change.
  const bool moveRows = sameShape && !rowSpans && oldStart.size() == size_t(rows) && oldRaw.size() == size_t(rows) &&
                        !(box->collapse && headerRows > 0);
  const Fx oldTableY = box->laidAtY;
  std::vector<char> rowRelaid(rows, 0);
  for (size_t place = 0; place < places; ++place)
    if (relay[place]) rowRelaid[place / columns] = 1;
  if (!keepRows) {
    box->heights.assign(rows, Fx{});
    box->rowY.assign(rows, Fx{});
    box->rowStart.assign(rows, Fx{});
    box->rawHeights.assign(rows, Fx{});
    // The first row starts below the top margin, spacing and table border.
    box->rowY[0] = topMargin + cellSpacing + box->border;
    box->headerHeight = Fx{};
  } else {
    for (int r = startRow; r < rows; ++r) box->heights[r] = Fx{};
    // The row above the first redone row gets back its unstretched height, since a dropped row
    // below may have stretched it to the page's foot.
    if (startRow > 0) box->heights[startRow - 1] = oldRaw[startRow - 1];
  }
  Fx pageHeight = Fx::Real(document()->pageSize().height());
  if (pageHeight <= Fx{}) pageHeight = kUnlimited;
  std::vector<Fx> toDistribute(columns);
  const Fx originalTop = box->effectiveTop;
  // A table moved to the next page stays moved while rows are kept.
  bool droppedTable = keepRows && box->dropped;
  // While rows are placed, each page's top also reserves the repeated header; restored after the
  // loop.
  if (keepRows && headerRows > 0) box->effectiveTop += box->headerHeight;

  for (int r = startRow; r < rows; ++r) {
    // Each row starts after the previous row, two cell borders and one spacing.
    if (r > 0) box->rowY[r] = box->rowY[r - 1] + box->heights[r - 1] + box->cellBorder * 2 + cellSpacing;
    box->rowStart[r] = box->rowY[r];
    // A row that was not pushed to a page top, and whose cells need no new lines, may keep its
    // height if it fits on its page both before and after the move.
    if (moveRows && r > headerRows && !rowRelaid[r] && oldRowY[r] == oldStart[r]) {
      const Fx raw = oldRaw[r];
      const Fx border = Max(box->border, box->outerBottom);
      // A row fits when it starts strictly below the page's top margin and ends at or above its
      // foot.
      const auto fits = [&](Fx absoluteStart) {
        const int page = (absoluteStart / pageHeight).Truncate();
        const Fx top = pageHeight * page + box->effectiveTop + cellSpacing + box->border;
        const Fx bottom = pageHeight * (page + 1) - box->effectiveBottom - cellSpacing - border;
        return absoluteStart > top && absoluteStart + raw <= bottom;
      };
      if (pageHeight != kUnlimited && fits(oldTableY + oldStart[r]) && fits(tableY + box->rowY[r])) {
        box->heights[r] = raw;
        box->rawHeights[r] = raw;
        continue;
      }
    }
    // Past the last cell laid out again, a row that begins as it began before, below a row that
    // ends as before, is laid out as before, and so is every row after it.
    if (keepRows && r > lastRow && r > startRow && box->rowY[r] == oldStart[r] &&
        box->heights[r - 1] == oldRaw[r - 1] && box->rowY[r - 1] == oldRowY[r - 1]) {
      for (int k = r; k < rows; ++k) {
        box->rowY[k] = oldRowY[k];
        box->heights[k] = oldHeights[k];
        box->rowStart[k] = oldStart[k];
        box->rawHeights[k] = oldRaw[k];
      }
      box->heights[r - 1] = oldHeights[r - 1];
      break;
    }
    // Page bounds are computed relative to the table's top: a row past this page's foot goes to
    // the next page's top, a row in the top margin moves below it.
    const int tableStartPage = (tableY / pageHeight).Truncate();
    const int currentPage = ((box->rowY[r] + tableY) / pageHeight).Truncate();
    const Fx pageBottom = pageHeight * (currentPage + 1) - box->effectiveBottom - tableY - cellSpacing - box->border;
    const Fx pageTop = pageHeight * currentPage + box->effectiveTop - tableY + cellSpacing + box->border;
    const Fx nextPageTop = pageTop + pageHeight;
    if (box->rowY[r] > pageBottom)
      box->rowY[r] = nextPageTop;
    else if (box->rowY[r] < pageTop)
      box->rowY[r] = pageTop;
    bool dropRow = true;
    Fx dropDistance;
    bool restart = false;
    // Repeats for the same row after it is dropped to the next page.
    for (;;) {
      const int rowStartPage = ((box->rowY[r] + tableY) / pageHeight).Truncate();
      // A header row or the first body row that would start on a later page takes the whole
      // table there.
      // Header rows longer than a page start no later for it, so they stay where they are.
      if (r <= headerRows && rowStartPage > tableStartPage && !droppedTable &&
          (r == 0 || box->rowY[r] - box->rowY[0] < pageHeight - originalTop - box->effectiveBottom)) {
        // The whole table moves to the next page and every row is placed again from row 0, without
        // the header reservation.
        box->rowY[0] = nextPageTop;
        box->effectiveTop = originalTop;
        droppedTable = true;
        restart = true;
        break;
      }
      int rowCells = 0;
      for (int c = 0; c < columns; ++c) {
        const TableBox::GridCell& g = box->cells[size_t(r) * columns + c];
        const int rowSpan = g.rowSpan;
        const int columnSpan = g.columnSpan;
        if (columnSpan > 1 && g.column != c) continue;
        if (rowSpan > 1) {
          // A position covered by a span from an earlier row adds no cell of its own.
          if (g.row != r) {
            // The last row a cell spans gets what the cell still needs.
            if (g.row + rowSpan - 1 == r)
              box->heights[r] = Max(box->heights[r], toDistribute[c] - dropDistance).Round();
            continue;
          }
        }
        const QTextTableCell cell = table->cellAt(r, c);
        const TableBox::CellLook& cellLook = look(r, c);
        const Fx topPadding = cellLook.top;
        const Fx bottomPadding = cellLook.bottom;
        const Fx widthPadding = cellLook.left + cellLook.right;
        ++rowCells;
        const Fx width = box->CellWidth(c, columnSpan) - widthPadding;
        const Flow flow = LayoutCell(table, cell, width, box, tableY, true);
        // The cell's height is its text plus both paddings, rounded.
        const Fx height = (flow.y + bottomPadding + topPadding).Round();
        if (rowSpan > 1)
          toDistribute[c] = height + dropDistance;
        else
          box->heights[r] = Max(box->heights[r], height);
        box->content[size_t(r) * columns + c] = flow.y;
        box->cellWidths[size_t(r) * columns + c] = width;
        const Fx firstLine = box->rowY[r] + topPadding + FirstLineY(cell.begin());
        // One cell whose first line begins above the foot keeps the whole row on this page.
        if (firstLine < pageBottom) dropRow = false;
      }
      // Only a row with at least one cell of its own can be dropped.
      if (rowCells > 0 && dropRow) {
        // No cell's first line fits above the page's foot: the row starts on the next page and
        // the row above reaches down to the foot.
        dropDistance = nextPageTop - box->rowY[r];
        box->rowY[r] = nextPageTop;
        box->heights[r] = Fx{};
        dropRow = false;
        // Header rows and the first body row leave the row above alone.
        if (r > headerRows) box->heights[r - 1] = pageBottom - box->rowY[r - 1];
        continue;
      }
      break;
    }
    if (restart) {
      // Becomes 0 after the loop's increment, placing every row again with row 0 already on the
      // new page.
      r = -1;
      continue;
    }
    if (rowSpans) {
      // Each row takes its height, borders and spacing off what every spanning cell still needs,
      // never below zero.
      const Fx taken = box->heights[r] + box->cellBorder + cellSpacing + box->cellBorder;
      for (int c = 0; c < columns; ++c) toDistribute[c] = Max(toDistribute[c] - taken - dropDistance, Fx{});
    }
    box->rawHeights[r] = box->heights[r];
    // After the last header row, decides whether the header repeats on later pages.
    if (r == headerRows - 1) {
      const Fx height = box->rowY[r] + box->heights[r] - box->rowY[0] + box->cellSpacing + box->cellBorder * 2;
      // Header rows that take more than half of a page's text are not repeated: on every later page
      // they would leave the body no room (Qt's layout then put the rest of the table nowhere and a
      // PDF came out empty). They stand once, at the table's start, like any row.
      if (pageHeight != kUnlimited && height * 2 > pageHeight - originalTop - box->effectiveBottom) {
        box->headerHeight = Fx{};
      } else {
        // Only the part of the header past whole pages is reserved on later pages.
        box->headerHeight = height - height * (height / pageHeight).Truncate();
        box->effectiveTop += box->headerHeight;
      }
    }
  }
  // Records where, at what size and in what format the table was laid out, so the next layout can
  // reuse rows and cells.
  box->effectiveTop = originalTop;
  box->dropped = droppedTable;
  box->laidAtY = tableY;
  box->laidRows = rows;
  box->laidColumns = columns;
  box->laidFormat = format;
  box->rowsValid = true;

  box->verticalOffsets.assign(size_t(rows) * columns, Fx{});
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      const TableBox::GridCell& g = box->cells[size_t(r) * columns + c];
      if (g.row != r || g.column != c) continue;
      const int rowSpan = g.rowSpan;
      const TableBox::CellLook& cellLook = look(r, c);
      // A cell's room runs from its first row's top to its last spanned row's bottom.
      const Fx available = box->rowY[r + rowSpan - 1] + box->heights[r + rowSpan - 1] - box->rowY[r];
      const Fx cellHeight = box->content[size_t(r) * columns + c] + cellLook.top + cellLook.bottom;
      Fx offset;
      switch (cellLook.align) {
        // Middle alignment centres the text in that room; bottom alignment puts the rest above it;
        // any other alignment leaves the offset at zero.
        case QTextCharFormat::AlignMiddle: offset = (available - cellHeight) / 2; break;
        case QTextCharFormat::AlignBottom: offset = available - cellHeight; break;
        default: break;
      }
      // The offset is stored at every position the cell covers.
      for (int rd = 0; rd < rowSpan; ++rd)
        for (int cd = 0; cd < g.columnSpan; ++cd) box->verticalOffsets[size_t(r + rd) * columns + c + cd] = offset;
    }
  }

  // Narrowest table width: the left edge plus each column's narrowest width, borders and spacing,
  // then the right margin without the table border counted twice.
  box->minimumWidth = box->columnX[0];
  for (int i = 0; i < columns; ++i) box->minimumWidth += box->minWidths[i] + box->cellBorder * 2 + cellSpacing;
  box->minimumWidth += rightMargin - box->border;
  box->maximumWidth = box->columnX[0];
  // Columns without a natural limit add nothing to the natural width.
  for (int i = 0; i < columns; ++i)
    if (box->maxWidths[i] != kUnlimited) box->maximumWidth += box->maxWidths[i] + box->cellBorder * 2 + cellSpacing;
  box->maximumWidth += rightMargin - box->border;

  const Fx effectiveTop = box->topMargin + box->outerTop + box->padding;
  const Fx effectiveBottom = box->bottomMargin + box->outerBottom + box->padding;
  const Fx effectiveLeft = box->leftMargin + box->outerLeft + box->padding;
  const Fx effectiveRight = box->rightMargin + box->outerRight + box->padding;
  // A contents height of -1 means none was set, so the height follows the last row; otherwise the
  // set height is used between the margins.
  box->height = box->contentsHeight == FxInt(-1) ? box->rowY.back() + box->heights.back() + box->padding + box->border +
                                                       cellSpacing + effectiveBottom
                                                 : effectiveTop + box->contentsHeight + effectiveBottom;
  box->width = effectiveLeft + box->contentsWidth + effectiveRight;
}

}  // namespace engine
