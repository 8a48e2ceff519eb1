// Builds a QTextDocument from what the RTF parser read: paragraphs with their formats, lists,
// tables laid on a grid of the cells' edges (spans and merged cells become merged cells), and the
// pictures stored inside the document.
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextList>
#include <QTextTable>
#include <algorithm>
#include <map>

#include "DocumentInfo.h"
#include "ListMarkers.h"
#include "ParagraphBorders.h"
#include "RichFormats.h"
#include "RtfFormat.h"
#include "RtfModel.h"
#include "SafeDocument.h"

namespace {

using namespace rtf;

constexpr int kEdgeTolerance = 15;   // twips: cell edges this close are one edge
constexpr int kDefaultCellWidth = 1440;
// twips: a narrower cell is widened to this, so that its text keeps a column of its own and room
// for a letter (cells 10 twips wide fell together into one column and all but one lost their text)
constexpr int kMinCellWidth = 180;
constexpr int kListHang = 360;

// One cell placed on the table's grid.
struct Placed {
  const Cell* cell = nullptr;
  const CellDef* def = nullptr;
  const RowDef* row = nullptr;
  int top = 0, left = 0, rows = 1, columns = 1;
  int widthTwips = 0;
};

class Builder {
 public:
  Builder(QTextDocument* target, const Document& doc, int paperWidthTwips)
      : target_(target), doc_(doc), dpi_(LayoutDpi(target)), paperWidthTwips_(paperWidthTwips) {}

  void Build(int textWidthTwips) {
    QTextCursor cursor(target_);
    cursor.beginEditBlock();
    BuildContent(&cursor, doc_.body, false, textWidthTwips);
    cursor.endEditBlock();
  }

 private:
  double Px(int twips) const { return qBound(-144000, twips, 144000) * dpi_ / 1440.0; }

  QTextBlockFormat BlockFormat(const Paragraph& p) const {
    QTextBlockFormat f = p.block;
    double left = Px(p.leftTwips);
    double first = Px(p.firstTwips);
    if (p.listKey != 0) {
      left -= (p.listLevel + 1) * target_->indentWidth();
      first = std::max(0.0, Px(p.firstTwips + kListHang));
    }
    f.setLeftMargin(std::max(0.0, left));
    f.setRightMargin(std::max(0.0, Px(p.rightTwips)));
    f.setTextIndent(first);
    f.setTopMargin(std::max(0.0, Px(p.beforeTwips)));
    f.setBottomMargin(std::max(0.0, Px(p.afterTwips)));
    if (p.lineSpacing != 0) {
      if (p.lineMultiple && p.lineSpacing > 0)
        f.setLineHeight(std::clamp(p.lineSpacing / 2.4, 10.0, 1000.0),
                        QTextBlockFormat::ProportionalHeight);
      else if (p.lineSpacing < 0)
        f.setLineHeight(Px(-p.lineSpacing), QTextBlockFormat::FixedHeight);
      else
        f.setLineHeight(Px(p.lineSpacing), QTextBlockFormat::MinimumHeight);
    }
    SetBorders(&f, LinesOf(p), dpi_);
    if (!p.tabs.empty()) {
      QList<QTextOption::Tab> tabs;
      for (const QTextOption::Tab& tab : p.tabs) tabs << QTextOption::Tab(Px(int(tab.position)), tab.type, tab.delimiter);
      f.setTabPositions(tabs);
    }
    return f;
  }

  // The paragraph's lines: the sides that have one; width, colour and padding of the first.
  static ParagraphBorders LinesOf(const Paragraph& p) {
    ParagraphBorders borders;
    const Border* first = nullptr;
    for (const auto& [side, flag] : {std::pair{kLeft, kBorderLeft}, std::pair{kTop, kBorderTop},
                                     std::pair{kRight, kBorderRight}, std::pair{kBottom, kBorderBottom}}) {
      const Border& border = p.borders[size_t(side)];
      if (!border.set || border.style == QTextFrameFormat::BorderStyle_None) continue;
      borders.sides |= flag;
      if (!first) first = &border;
    }
    if (!first) return borders;
    // A line without a width (a hairline) is drawn thin.
    borders.width = first->widthTwips > 0 ? first->widthTwips / 20.0 : 0.5;
    borders.padding = first->spaceTwips / 20.0;
    if (first->color.isValid()) borders.color = first->color;
    return borders;
  }

  // Writes `content` where `cursor` stands: the block there is empty and takes the first
  // paragraph. In a cell that block's character format is the cell's own; it stays.
  void BuildContent(QTextCursor* cursor, const Content& content, bool inCell, int widthTwips) {
    std::map<std::pair<int, int>, QTextList*> lists;
    bool blockReady = true;
    bool cellStart = inCell;
    bool lastWasTable = false;
    for (const Item& item : content) {
      if (const auto* paragraph = std::get_if<Paragraph>(&item)) {
        const QTextBlockFormat format = BlockFormat(*paragraph);
        if (blockReady) {
          cursor->setBlockFormat(format);
          // A cell's first mark is the cell's own format (lines, spans): the look is merged in.
          if (cellStart)
            cursor->mergeBlockCharFormat(paragraph->mark);
          else
            cursor->setBlockCharFormat(paragraph->mark);
        } else {
          cursor->insertBlock(format, paragraph->mark);
        }
        AddToList(cursor, *paragraph, &lists);
        for (const Run& run : paragraph->runs) cursor->insertText(run.text, run.format);
        blockReady = cellStart = lastWasTable = false;
        continue;
      }
      const Table& table = *std::get<std::unique_ptr<Table>>(item);
      if (table.rows.empty()) continue;
      BuildTable(cursor, table, widthTwips);
      blockReady = lastWasTable = true;
      cellStart = false;
    }
    // The block Qt keeps after a closing table is only the place of the next paragraph.
    if (lastWasTable) {
      QTextBlockFormat vacant = cursor->blockFormat();
      vacant.setProperty(RichProperty::Vacant, true);
      cursor->setBlockFormat(vacant);
    }
  }

  void AddToList(QTextCursor* cursor, const Paragraph& p,
                 std::map<std::pair<int, int>, QTextList*>* lists) const {
    if (p.listKey == 0) return;
    QTextList*& list = (*lists)[{p.listKey, p.listLevel}];
    if (list) {
      list->add(cursor->block());
      return;
    }
    QTextListFormat format;
    format.setStyle(p.listStyle);
    format.setIndent(p.listLevel + 1);
    if (p.listSuffix) format.setNumberSuffix(*p.listSuffix);
    SetListStart(&format, IsNumberedStyle(p.listStyle) ? p.listStart : 1);
    list = cursor->createList(format);
  }

  // ---- tables ----

  // The right edge of each cell of `row`, the row's left edge first.
  static std::vector<int> RowEdges(const Row& row) {
    std::vector<int> edges{row.def.left};
    for (size_t i = 0; i < row.cells.size(); ++i) {
      int right = i < row.def.cells.size() ? row.def.cells[i].right
                                           : edges.back() + kDefaultCellWidth;
      edges.push_back(std::max(right, edges.back() + kMinCellWidth));
    }
    return edges;
  }

  // The definition of cell `i` of `row`, or null when the row defines fewer cells.
  static const CellDef* DefAt(const Row& row, size_t i) { return i < row.def.cells.size() ? &row.def.cells[i] : nullptr; }

  // Index of the grid edge nearest to `x`.
  static int EdgeIndex(const std::vector<int>& grid, int x) {
    const auto it = std::lower_bound(grid.begin(), grid.end(), x - kEdgeTolerance);
    if (it == grid.end()) return int(grid.size()) - 1;
    return int(it - grid.begin());
  }

  // Lays the cells on a grid of the distinct cell edges; when that grid would be too wide the
  // cells of each row simply take columns in order.
  std::vector<Placed> Place(const Table& table, std::vector<int>* grid) const {
    std::vector<int> all;
    for (const Row& row : table.rows) {
      const std::vector<int> edges = RowEdges(row);
      all.insert(all.end(), edges.begin(), edges.end());
    }
    std::sort(all.begin(), all.end());
    grid->clear();
    for (int x : all)
      if (grid->empty() || x - grid->back() > kEdgeTolerance) grid->push_back(x);
    const bool byEdges = grid->size() >= 2 && int(grid->size()) - 1 <= RtfLimits::kMaxTableColumns;
    std::vector<Placed> placed;
    std::map<int, size_t> openAbove;  // grid column -> placed cell a vertical merge continues
    for (size_t r = 0; r < table.rows.size(); ++r) {
      const Row& row = table.rows[r];
      const std::vector<int> edges = RowEdges(row);
      std::map<int, size_t> openHere;
      for (size_t first = 0; first < row.cells.size(); ++first) {
        const CellDef* def = DefAt(row, first);
        // A cell and the cells \clmrg merges into it are one cell.
        size_t last = first;
        while (last + 1 < row.cells.size() && DefAt(row, last + 1) && DefAt(row, last + 1)->mergeNext) ++last;
        const size_t i = first;
        first = last;
        int left = byEdges ? EdgeIndex(*grid, edges[i]) : int(i);
        int right = byEdges ? EdgeIndex(*grid, edges[last + 1]) : int(last) + 1;
        right = std::max(right, left + 1);
        if (def && def->vmergeNext) {
          auto above = openAbove.find(left);
          if (above != openAbove.end() && placed[above->second].columns == right - left &&
              placed[above->second].top + placed[above->second].rows == int(r)) {
            placed[above->second].rows += 1;
            openHere[left] = above->second;
            continue;
          }
        }
        Placed cell{&row.cells[i], def, &row.def, int(r), left, 1, right - left, edges[last + 1] - edges[i]};
        placed.push_back(cell);
        openHere[left] = placed.size() - 1;
      }
      openAbove = std::move(openHere);
    }
    if (!byEdges) {
      grid->clear();
      size_t widest = 1;
      for (const Row& row : table.rows) widest = std::max(widest, row.cells.size());
      for (size_t c = 0; c <= widest; ++c) grid->push_back(int(c) * kDefaultCellWidth);
    }
    return placed;
  }

  QTextTableFormat TableFormat(const Table& table, const std::vector<int>& grid,
                               int widthTwips) const {
    const RowDef& first = table.rows.front().def;
    QTextTableFormat f;
    f.setBorderCollapse(true);
    f.setBorder(0);
    f.setCellSpacing(0);
    f.setMargin(0);
    f.setAlignment(first.alignment);
    const int gap = first.padding[kLeft] >= 0 ? first.padding[kLeft] : std::max(0, first.gap);
    f.setCellPadding(Px(gap));
    const int total = std::max(1, grid.back() - grid.front());
    QVector<QTextLength> widths;
    for (size_t c = 1; c < grid.size(); ++c)
      widths.push_back(QTextLength(QTextLength::PercentageLength,
                                   100.0 * (grid[c] - grid[c - 1]) / total));
    f.setColumnWidthConstraints(widths);
    // A table that would reach past the paper's edge is one sized relative to the text: it takes
    // the width there is. Twice as wide as the paper, its edges are on LibreOffice's scale of
    // 65534 for the whole width, and it takes its share of it.
    if (widthTwips > 0 && std::abs(total - widthTwips) * 50 <= widthTwips)
      f.setWidth(QTextLength(QTextLength::PercentageLength, 100));
    else if (paperWidthTwips_ > 0 && grid.back() > paperWidthTwips_)
      f.setWidth(QTextLength(QTextLength::PercentageLength,
                             grid.back() >= 2 * paperWidthTwips_ ? std::clamp(total / 655.34, 10.0, 100.0) : 100));
    else
      f.setWidth(QTextLength(QTextLength::FixedLength, Px(total)));
    int headers = 0;
    while (headers < int(table.rows.size()) && table.rows[size_t(headers)].def.header) ++headers;
    if (headers > 0) f.setHeaderRowCount(headers);
    return f;
  }

  QTextTableCellFormat CellFormat(const Placed& placed) const {
    QTextTableCellFormat f;
    const CellDef def = placed.def ? *placed.def : CellDef();
    const RowDef& row = *placed.row;
    // A side the cell leaves open takes the row's border of that side, then the inside one.
    auto border = [&](int side) {
      if (def.borders[size_t(side)].set) return def.borders[size_t(side)];
      if (row.borders[size_t(side)].set) return row.borders[size_t(side)];
      return row.borders[size_t(side == kTop || side == kBottom ? 4 : 5)];
    };
    const Border top = border(kTop), left = border(kLeft), bottom = border(kBottom),
                 right = border(kRight);
    auto width = [&](const Border& b) {
      return b.style == QTextFrameFormat::BorderStyle_None ? 0.0
                                                           : std::max(1.0, Px(b.widthTwips));
    };
    auto color = [](const Border& b) { return b.color.isValid() ? b.color : QColor(Qt::black); };
    f.setTopBorder(width(top));
    f.setTopBorderStyle(top.style);
    f.setTopBorderBrush(color(top));
    f.setLeftBorder(width(left));
    f.setLeftBorderStyle(left.style);
    f.setLeftBorderBrush(color(left));
    f.setBottomBorder(width(bottom));
    f.setBottomBorderStyle(bottom.style);
    f.setBottomBorderBrush(color(bottom));
    f.setRightBorder(width(right));
    f.setRightBorderStyle(right.style);
    f.setRightBorderBrush(color(right));
    if (def.background.isValid()) f.setBackground(def.background);
    f.setVerticalAlignment(def.valign);
    const int gap = std::max(0, row.gap);
    auto padding = [&](int side) {
      if (def.padding[size_t(side)] >= 0) return Px(def.padding[size_t(side)]);
      if (row.padding[size_t(side)] >= 0) return Px(row.padding[size_t(side)]);
      return side == kLeft || side == kRight ? Px(gap) : 0.0;
    };
    f.setTopPadding(padding(kTop));
    f.setLeftPadding(padding(kLeft));
    f.setBottomPadding(padding(kBottom));
    f.setRightPadding(padding(kRight));
    return f;
  }

  void BuildTable(QTextCursor* cursor, const Table& table, int widthTwips) {
    std::vector<int> grid;
    const std::vector<Placed> placed = Place(table, &grid);
    const int rows = int(table.rows.size());
    const int columns = int(grid.size()) - 1;
    cellsInAll_ += qint64(rows) * columns;
    if (qint64(rows) * columns > RtfLimits::kMaxCellsPerTable ||
        cellsInAll_ > RtfLimits::kMaxCellsInAll)
      TooManyCells();
    QTextTable* qtable = cursor->insertTable(rows, columns, TableFormat(table, grid, widthTwips));
    std::vector<bool> taken(size_t(rows) * size_t(columns), false);
    for (const Placed& cell : placed) {
      if (cell.left >= columns || taken[size_t(cell.top) * columns + cell.left]) continue;
      int spanRows = std::min(cell.rows, rows - cell.top);
      int spanColumns = std::min(cell.columns, columns - cell.left);
      for (int r = cell.top; r < cell.top + spanRows; ++r)
        for (int c = cell.left; c < cell.left + spanColumns; ++c)
          if (taken[size_t(r) * columns + c]) spanRows = spanColumns = 1;
      for (int r = cell.top; r < cell.top + spanRows; ++r)
        for (int c = cell.left; c < cell.left + spanColumns; ++c)
          taken[size_t(r) * columns + c] = true;
      // The look first: setting a cell's format drops its spans, so merge after it.
      qtable->cellAt(cell.top, cell.left).setFormat(CellFormat(cell));
      if (spanRows > 1 || spanColumns > 1)
        qtable->mergeCells(cell.top, cell.left, spanRows, spanColumns);
      QTextCursor inCell = qtable->cellAt(cell.top, cell.left).firstCursorPosition();
      BuildContent(&inCell, cell.cell->content, true, cell.widthTwips);
    }
    cursor->setPosition(qtable->lastPosition() + 1);
  }

  QTextDocument* target_;
  const Document& doc_;
  double dpi_;
  int paperWidthTwips_;
  qint64 cellsInAll_ = 0;  // grid cells of the tables built so far
};

int TextWidthTwips(const PageSetup& page) {
  const double mm = page.PaperMm().width() - page.margins.left() - page.margins.right();
  return int(mm * 1440 / 25.4);
}

int PaperWidthTwips(const PageSetup& page) { return int(page.PaperMm().width() * 1440 / 25.4); }

}  // namespace

bool LooksLikeRtf(const QByteArray& bytes) {
  return bytes.trimmed().startsWith("{\\rtf");
}

void ReadRtf(const QByteArray& bytes, QTextDocument* target, DocumentProperties* properties) {
  const DocumentProperties given = properties ? *properties : DocumentProperties();
  Document doc = Parse(bytes, given.styles, LayoutDpi(target));
  target->clear();
  for (const Picture& picture : doc.pictures)
    target->addResource(QTextDocument::ImageResource, QUrl(picture.name), picture.image);
  const PageSetup page = doc.page.value_or(given.page);
  Builder(target, doc, PaperWidthTwips(page)).Build(TextWidthTwips(page));
  if (!doc.title.isEmpty()) target->setMetaInformation(QTextDocument::DocumentTitle, doc.title);
  QTextFrameFormat root = target->rootFrame()->frameFormat();
  SetAuthorAndComments(&root, {doc.title, doc.author, doc.comments});
  target->rootFrame()->setFrameFormat(root);
  target->clearUndoRedoStacks();
  if (properties) {
    properties->styles = std::move(doc.sheet);
    properties->page = page;
  }
}

void InsertRtf(const QByteArray& bytes, QTextCursor* cursor, StyleSheet* styles) {
  QTextDocument* destination = cursor->document();
  SafeTextDocument fragment;
  fragment.setDefaultFont(destination->defaultFont());
  DocumentProperties properties;
  properties.styles = *styles;
  ReadRtf(bytes, &fragment, &properties);
  *styles = std::move(properties.styles);
  for (QTextBlock block = fragment.begin(); block.isValid(); block = block.next())
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextCharFormat format = it.fragment().charFormat();
      if (!format.isImageFormat()) continue;
      const QString name = format.toImageFormat().name();
      const QImage image = DocumentImage(&fragment, name);
      if (!image.isNull())
        destination->addResource(QTextDocument::ImageResource, QUrl(name), image);
    }
  cursor->insertFragment(QTextDocumentFragment(&fragment));
}
