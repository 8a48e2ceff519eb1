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

QTextFormat::Property BorderProperty(Edge edge) {
  switch (edge) {
    case Edge::Top: return QTextFormat::TableCellTopBorder;
    case Edge::Right: return QTextFormat::TableCellRightBorder;
    case Edge::Bottom: return QTextFormat::TableCellBottomBorder;
    case Edge::Left: break;
  }
  return QTextFormat::TableCellLeftBorder;
}

QTextFormat::Property BorderStyleProperty(Edge edge) {
  switch (edge) {
    case Edge::Top: return QTextFormat::TableCellTopBorderStyle;
    case Edge::Right: return QTextFormat::TableCellRightBorderStyle;
    case Edge::Bottom: return QTextFormat::TableCellBottomBorderStyle;
    case Edge::Left: break;
  }
  return QTextFormat::TableCellLeftBorderStyle;
}

Edge Opposite(Edge edge) {
  switch (edge) {
    case Edge::Top: return Edge::Bottom;
    case Edge::Right: return Edge::Left;
    case Edge::Bottom: return Edge::Top;
    case Edge::Left: break;
  }
  return Edge::Right;
}

QTextTableCell Neighbour(QTextTable* table, const QTextTableCell& cell, Edge edge) {
  if (!cell.isValid()) return {};
  int row = cell.row(), column = cell.column();
  switch (edge) {
    case Edge::Left: --column; break;
    case Edge::Right: column += cell.columnSpan(); break;
    case Edge::Top: --row; break;
    case Edge::Bottom: row += cell.rowSpan(); break;
  }
  if (row < 0 || column < 0 || row >= table->rows() || column >= table->columns()) return {};
  return table->cellAt(row, column);
}

EdgeData CellEdge(QTextTable* table, const TableBox* box, const QTextTableCell& cell, Edge edge) {
  EdgeData data;
  if (!cell.isValid()) return data;
  data.edge = edge;
  data.row = cell.row();
  data.column = cell.column();
  const QTextTableCellFormat format = cell.format().toTableCellFormat();
  if (format.hasProperty(BorderStyleProperty(edge))) {
    data.width = format.hasProperty(BorderProperty(edge)) ? format.property(BorderProperty(edge)).toDouble() : 3;
    data.kind = EdgeClass::Explicit;
  } else if (box->grid) {
    const bool outermost = (edge == Edge::Left && cell.column() == 0) || (edge == Edge::Top && cell.row() == 0) ||
                           (edge == Edge::Right && cell.column() + cell.columnSpan() >= table->columns()) ||
                           (edge == Edge::Bottom && cell.row() + cell.rowSpan() >= table->rows());
    const double border = table->format().border();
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

const EdgeData& Wider(const EdgeData& a, const EdgeData& b) { return a < b ? b : a; }

Fx Padding(const TableBox* box, const QTextFormat& format, QTextFormat::Property property) {
  const QVariant value = format.property(property);
  if (value.isNull()) return box->cellPadding;
  return Fx::Real(value.toReal() * box->scale);
}

Fx BorderShare(QTextTable* table, const TableBox* box, const QTextTableCell& cell, Edge edge) {
  double width = AxisEdge(table, box, cell, edge).width;
  if (box->collapse) width /= 2;  // each cell takes half of the shared edge into its padding
  return Fx::Real(width * box->scale);
}

// Where the first line (or frame) of a flow starts, relative to the flow's origin.
Fx FirstLineY(const QTextFrame::iterator& it) {
  if (it.atEnd()) return Fx{};
  if (QTextFrame* frame = it.currentFrame()) return BoxOf(frame)->y;
  const QTextLayout* layout = it.currentBlock().layout();
  if (layout->lineCount() == 0) return Fx::Real(layout->position().y());
  return Fx::Real(layout->position().y() + layout->lineAt(0).y());
}

}  // namespace

bool operator<(const EdgeData& a, const EdgeData& b) {
  if (a.width != b.width) return a.width < b.width;
  if (a.kind != b.kind) return a.kind < b.kind;
  if (a.edge == Edge::Top && b.edge == Edge::Bottom) return true;
  if (a.edge == Edge::Bottom && b.edge == Edge::Top) return false;
  return a.edge == Edge::Left && b.edge == Edge::Right;
}

EdgeData AxisEdge(QTextTable* table, const TableBox* box, const QTextTableCell& cell, Edge edge) {
  EdgeData result = CellEdge(table, box, cell, edge);
  if (!box->collapse || !cell.isValid()) return result;
  const QTextTableCell next = Neighbour(table, cell, edge);
  result = Wider(result, CellEdge(table, box, next, Opposite(edge)));
  if (next.isValid()) {
    // A neighbour that spans past this cell's axis: the cell beside it on the axis counts too.
    const bool horizontal = edge == Edge::Top || edge == Edge::Bottom;
    const bool sharesAxis = horizontal ? cell.column() == next.column() : cell.row() == next.row();
    if (!sharesAxis) result = Wider(result, CellEdge(table, box, Neighbour(table, next, Opposite(edge)), edge));
  }
  return result;
}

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

QPointF CellFlowOffset(QTextTable* table, const TableBox* box, const QTextTableCell& cell) {
  const int place = cell.row() * box->columns + cell.column();
  const Fx x = box->columnX[cell.column()] + CellPaddingLeft(table, box, cell);
  const Fx y = box->rowY[cell.row()] + box->verticalOffsets[place] + CellPaddingTop(table, box, cell);
  return QPointF(x.Real(), y.Real());
}

Flow PageEngine::LayoutCell(QTextTable* table, const QTextTableCell& cell, Fx width, TableBox* box, Fx tableY,
                            bool withPageBreaks) {
  Flow flow;
  flow.frame = table;
  const Fx topPadding = CellPaddingTop(table, box, cell);
  if (withPageBreaks) flow.frameY = tableY + box->rowY[cell.row()] + topPadding;
  flow.left = Fx{};
  flow.right = width;
  flow.pageHeight = Fx::Real(document()->pageSize().height());
  if (flow.pageHeight < Fx{} || !withPageBreaks) flow.pageHeight = kUnlimited;
  const int page = flow.CurrentPage();
  // A cell continued on the next page starts below the table's top margin (and its repeated
  // header rows), without the cell's top border.
  flow.pageTopMargin = box->effectiveTop + box->cellSpacing + box->border +
                       Padding(box, cell.format(), QTextFormat::TableCellTopPadding);
  const int headerRows = table->format().headerRowCount();
  if (box->collapse && headerRows > 0) {
    const double headerEdge = AxisEdge(table, box, table->cellAt(headerRows - 1, cell.column()), Edge::Bottom).width;
    flow.pageTopMargin += Fx::Real(headerEdge * box->scale / 2);
  }
  flow.pageBottomMargin =
      box->effectiveBottom + box->cellSpacing + box->outerBottom + CellPaddingBottom(table, box, cell);
  flow.pageBottom = flow.pageHeight * (page + 1) - flow.pageBottomMargin;
  const Fx pageTop = flow.pageHeight * page + flow.pageTopMargin - flow.frameY;
  flow.y = Max(flow.y, pageTop);
  LayoutFlow(cell.begin(), &flow, width);
  return flow;
}

void PageEngine::LayoutTable(QTextTable* table, Fx parentY) {
  TableBox* box = TableBoxOf(table);
  const int rows = table->rows();
  const int columns = table->columns();
  box->rows = rows;
  box->columns = columns;
  const QTextTableFormat format = table->format();
  box->scale = Scale();
  if (rows <= 0 || columns <= 0) {
    box->width = box->contentsWidth;
    box->height = Fx{};
    box->rowY.assign(1, Fx{});
    return;
  }
  QList<QTextLength> constraints = format.columnWidthConstraints();
  constraints.resize(columns);

  box->collapse = format.borderCollapse();
  box->cellBorder = box->collapse ? Fx{} : box->border;
  box->cellSpacing = Fx::Real(box->scale * (box->collapse ? 0.0 : format.cellSpacing())).Round();
  const Fx cellSpacing = box->cellSpacing;
  box->grid = box->collapse && format.border() >= 1;
  box->outerTop = box->outerBottom = box->outerLeft = box->outerRight = box->border;
  if (box->collapse) {
    EdgeData widest[4];
    const auto widen = [&](int row, int column, Edge edge) {
      const EdgeData edgeData = CellEdge(table, box, table->cellAt(row, column), edge);
      if (edgeData.width > widest[int(edge)].width) widest[int(edge)] = edgeData;
    };
    for (int r = 0; r < rows; ++r) {
      for (int c = 0; r == 0 && c < columns; ++c) widen(r, c, Edge::Top);
      for (int c = 0; r == rows - 1 && c < columns; ++c) widen(r, c, Edge::Bottom);
      widen(r, 0, Edge::Left);
      widen(r, columns - 1, Edge::Right);
    }
    box->outerTop = Fx::Real(box->scale * widest[int(Edge::Top)].width / 2).Round();
    box->outerBottom = Fx::Real(box->scale * widest[int(Edge::Bottom)].width / 2).Round();
    box->outerLeft = Fx::Real(box->scale * widest[int(Edge::Left)].width / 2).Round();
    box->outerRight = Fx::Real(box->scale * widest[int(Edge::Right)].width / 2).Round();
  }
  box->cellPadding = Fx::Real(box->scale * format.cellPadding());
  const Fx leftMargin = box->leftMargin + box->padding + box->outerLeft;
  const Fx rightMargin = box->rightMargin + box->padding + box->outerRight;
  const Fx topMargin = box->topMargin + box->padding + box->outerTop;
  const Fx tableY = parentY + box->y;
  const QTextOption::WrapMode outerWrap = wrapOverride_;

  Fx contentsWidth;
  for (;;) {
    Fx remaining = box->contentsWidth - box->cellBorder * (columns * 2) - cellSpacing * (columns - 1) - cellSpacing * 2;
    if (box->collapse) remaining -= box->outerLeft + box->outerRight;
    const Fx initialTotal = remaining;
    box->widths.assign(columns, Fx{});
    box->minWidths.assign(columns, FxInt(1));
    box->maxWidths.assign(columns, kUnlimited);

    // Every cell laid out on unbounded lines gives its columns their narrowest and natural widths.
    for (int i = 0; i < columns; ++i) {
      for (int row = 0; row < rows; ++row) {
        const QTextTableCell cell = table->cellAt(row, i);
        const int span = cell.columnSpan();
        if (span > 1 && i != cell.column()) continue;
        const Fx widthPadding = CellPaddingLeft(table, box, cell) + CellPaddingRight(table, box, cell);
        const Flow flow = LayoutCell(table, cell, kUnlimited, box, tableY, false);
        Fx toShare = flow.minimumWidth + widthPadding;
        for (int n = 0; n < span; ++n) {
          const int column = i + n;
          const Fx share = toShare / (span - n);
          box->minWidths[column] = Max(box->minWidths[column], share).Ceil();
          toShare -= box->minWidths[column];
          if (toShare <= Fx{}) break;
        }
        Fx widest = box->maxWidths[i];
        if (flow.maximumWidth != kUnlimited)
          widest =
              widest == kUnlimited ? flow.maximumWidth + widthPadding : Max(widest, flow.maximumWidth + widthPadding);
        if (widest == kUnlimited) continue;
        widest = widest.Ceil();
        toShare = widest;
        for (int n = 0; n < span; ++n) {
          const int column = i + n;
          const Fx share = toShare / (span - n);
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
        box->minWidths[i] = box->widths[i] = Max(ScaleFx(Fx::Real(length.rawValue())), box->minWidths[i]);
        remaining -= box->widths[i];
      } else if (length.type() == QTextLength::PercentageLength) {
        totalPercent += Fx::Real(length.rawValue());
      } else {
        ++variable;
        box->widths[i] = box->minWidths[i];
        remaining -= box->minWidths[i];
      }
      totalMinimum += box->minWidths[i];
    }
    {
      const Fx percentWidth = initialTotal * totalPercent / FxInt(100);
      Fx minimumsLeft = totalMinimum;
      for (int i = 0; i < columns; ++i) {
        minimumsLeft -= box->minWidths[i];
        if (constraints[i].type() != QTextLength::PercentageLength) continue;
        const Fx share = percentWidth * Fx::Real(constraints[i].rawValue()) / totalPercent;
        box->widths[i] = share >= box->minWidths[i]
                             ? std::clamp(share, box->minWidths[i], Max(box->minWidths[i], remaining - minimumsLeft))
                             : box->minWidths[i];
        // Qt bounds by the lower limit first: a room smaller than the minimum gives the minimum.
        remaining -= box->widths[i];
      }
    }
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
          const Fx grow = Min(box->maxWidths[column] - box->widths[column], remaining / left);
          box->widths[column] += grow;
          remaining -= grow;
        }
        if (remaining == lastRemaining) break;
        lastRemaining = remaining;
      }
      if (remaining > Fx{} && format.width().type() != QTextLength::VariableLength) {
        const Fx each = remaining / variable;
        for (int i = 0; i < columns; ++i)
          if (constraints[i].type() == QTextLength::VariableLength) box->widths[i] += each;
      }
    }
    // Whole units, the rounding error carried to the next column.
    Fx error;
    for (int i = 0; i < columns; ++i) {
      const Fx original = box->widths[i];
      box->widths[i] = (box->widths[i] - error).Round();
      error = box->widths[i] - original;
    }
    box->columnX.assign(columns, Fx{});
    box->columnX[0] = leftMargin + cellSpacing + box->border;
    for (int i = 1; i < columns; ++i)
      box->columnX[i] = box->columnX[i - 1] + box->widths[i - 1] + box->cellBorder * 2 + cellSpacing;
    contentsWidth = box->columnX.back() + box->widths.back() + box->padding + box->border + cellSpacing - leftMargin;
    // Too wide for its room: once more with words broken anywhere.
    const QTextOption::WrapMode wrap =
        wrapOverride_ != QTextOption::WrapMode(-1) ? wrapOverride_ : document()->defaultTextOption().wrapMode();
    if (wrap == QTextOption::WrapAtWordBoundaryOrAnywhere && contentsWidth > box->contentsWidth) {
      wrapOverride_ = QTextOption::WrapAnywhere;
      continue;
    }
    break;
  }
  box->contentsWidth = contentsWidth;
  wrapOverride_ = outerWrap;

  box->heights.assign(rows, Fx{});
  box->rowY.assign(rows, Fx{});
  box->rowY[0] = topMargin + cellSpacing + box->border;
  bool rowSpans = false;
  std::vector<Fx> cellHeights;
  cellHeights.reserve(size_t(rows) * columns);
  Fx pageHeight = Fx::Real(document()->pageSize().height());
  if (pageHeight <= Fx{}) pageHeight = kUnlimited;
  std::vector<Fx> toDistribute(columns);
  box->headerHeight = Fx{};
  const int headerRows = std::min(format.headerRowCount(), rows - 1);
  const Fx originalTop = box->effectiveTop;
  bool droppedTable = false;

  for (int r = 0; r < rows; ++r) {
    if (r > 0) box->rowY[r] = box->rowY[r - 1] + box->heights[r - 1] + box->cellBorder * 2 + cellSpacing;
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
    const size_t cellsBefore = cellHeights.size();
    Fx dropDistance;
    bool restart = false;
    for (;;) {
      const int rowStartPage = ((box->rowY[r] + tableY) / pageHeight).Truncate();
      // A header row or the first body row that would start on a later page takes the whole
      // table there.
      if (r <= headerRows && rowStartPage > tableStartPage && !droppedTable) {
        box->rowY[0] = nextPageTop;
        cellHeights.clear();
        box->effectiveTop = originalTop;
        droppedTable = true;
        restart = true;
        break;
      }
      int rowCells = 0;
      for (int c = 0; c < columns; ++c) {
        const QTextTableCell cell = table->cellAt(r, c);
        const int rowSpan = cell.rowSpan();
        const int columnSpan = cell.columnSpan();
        if (columnSpan > 1 && cell.column() != c) continue;
        if (rowSpan > 1) {
          rowSpans = true;
          if (cell.row() != r) {
            // The last row a cell spans gets what the cell still needs.
            if (cell.row() + rowSpan - 1 == r)
              box->heights[r] = Max(box->heights[r], toDistribute[c] - dropDistance).Round();
            continue;
          }
        }
        const Fx topPadding = CellPaddingTop(table, box, cell);
        const Fx bottomPadding = CellPaddingBottom(table, box, cell);
        const Fx widthPadding = CellPaddingLeft(table, box, cell) + CellPaddingRight(table, box, cell);
        ++rowCells;
        const Fx width = box->CellWidth(c, columnSpan) - widthPadding;
        const Flow flow = LayoutCell(table, cell, width, box, tableY, true);
        const Fx height = (flow.y + bottomPadding + topPadding).Round();
        if (rowSpan > 1)
          toDistribute[c] = height + dropDistance;
        else
          box->heights[r] = Max(box->heights[r], height);
        cellHeights.push_back(flow.y);
        const Fx firstLine = box->rowY[r] + topPadding + FirstLineY(cell.begin());
        if (firstLine < pageBottom) dropRow = false;
      }
      if (rowCells > 0 && dropRow) {
        // No cell's first line fits above the page's foot: the row starts on the next page and
        // the row above reaches down to the foot.
        dropDistance = nextPageTop - box->rowY[r];
        box->rowY[r] = nextPageTop;
        box->heights[r] = Fx{};
        dropRow = false;
        cellHeights.resize(cellsBefore);
        if (r > headerRows) box->heights[r - 1] = pageBottom - box->rowY[r - 1];
        continue;
      }
      break;
    }
    if (restart) {
      r = -1;
      continue;
    }
    if (rowSpans) {
      const Fx taken = box->heights[r] + box->cellBorder + cellSpacing + box->cellBorder;
      for (int c = 0; c < columns; ++c) toDistribute[c] = Max(toDistribute[c] - taken - dropDistance, Fx{});
    }
    if (r == headerRows - 1) {
      box->headerHeight = box->rowY[r] + box->heights[r] - box->rowY[0] + box->cellSpacing + box->cellBorder * 2;
      box->headerHeight -= box->headerHeight * (box->headerHeight / pageHeight).Truncate();
      box->effectiveTop += box->headerHeight;
    }
  }
  box->effectiveTop = originalTop;

  box->verticalOffsets.assign(size_t(rows) * columns, Fx{});
  size_t cellIndex = 0;
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      const QTextTableCell cell = table->cellAt(r, c);
      if (cell.row() != r || cell.column() != c) continue;
      const int rowSpan = cell.rowSpan();
      const Fx available = box->rowY[r + rowSpan - 1] + box->heights[r + rowSpan - 1] - box->rowY[r];
      const Fx cellHeight = (cellIndex < cellHeights.size() ? cellHeights[cellIndex] : Fx{}) +
                            CellPaddingTop(table, box, cell) + CellPaddingBottom(table, box, cell);
      ++cellIndex;
      Fx offset;
      switch (cell.format().verticalAlignment()) {
        case QTextCharFormat::AlignMiddle: offset = (available - cellHeight) / 2; break;
        case QTextCharFormat::AlignBottom: offset = available - cellHeight; break;
        default: break;
      }
      for (int rd = 0; rd < rowSpan; ++rd)
        for (int cd = 0; cd < cell.columnSpan(); ++cd) box->verticalOffsets[size_t(r + rd) * columns + c + cd] = offset;
    }
  }

  box->minimumWidth = box->columnX[0];
  for (int i = 0; i < columns; ++i) box->minimumWidth += box->minWidths[i] + box->cellBorder * 2 + cellSpacing;
  box->minimumWidth += rightMargin - box->border;
  box->maximumWidth = box->columnX[0];
  for (int i = 0; i < columns; ++i)
    if (box->maxWidths[i] != kUnlimited) box->maximumWidth += box->maxWidths[i] + box->cellBorder * 2 + cellSpacing;
  box->maximumWidth += rightMargin - box->border;

  const Fx effectiveTop = box->topMargin + box->outerTop + box->padding;
  const Fx effectiveBottom = box->bottomMargin + box->outerBottom + box->padding;
  const Fx effectiveLeft = box->leftMargin + box->outerLeft + box->padding;
  const Fx effectiveRight = box->rightMargin + box->outerRight + box->padding;
  box->height = box->contentsHeight == FxInt(-1) ? box->rowY.back() + box->heights.back() + box->padding + box->border +
                                                       cellSpacing + effectiveBottom
                                                 : effectiveTop + box->contentsHeight + effectiveBottom;
  box->width = effectiveLeft + box->contentsWidth + effectiveRight;
}

}  // namespace engine
