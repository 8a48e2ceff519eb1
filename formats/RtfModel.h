// What the RTF reader makes of a file before it becomes a QTextDocument: paragraphs of runs,
// tables of rows of cells (cells hold paragraphs and tables again), pictures, the page and the
// styles. Private to the RTF reader (RtfReader.cpp parses, RtfBuild.cpp builds).
#pragma once

#include <QColor>
#include <QImage>
#include <QString>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextListFormat>
#include <QTextOption>
#include <array>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

#include "PageSetup.h"
#include "RichStyles.h"

namespace rtf {

// Lengths are twips (1/1440 inch) until the builder turns them into layout units.

struct Run {
  QString text;              // one U+FFFC for a picture
  QTextCharFormat format;    // a QTextImageFormat for a picture
};

struct Border {
  int widthTwips = 0;
  QTextFrameFormat::BorderStyle style = QTextFrameFormat::BorderStyle_None;
  QColor color;              // invalid: automatic (black)
  int spaceTwips = 0;        // \brsp: between a paragraph's line and its text
  bool set = false;
};

struct Paragraph {
  QTextBlockFormat block;    // alignment, background, page break, style number
  QTextCharFormat mark;      // the look of the paragraph mark (sizes an empty line)
  int leftTwips = 0, rightTwips = 0, firstTwips = 0, beforeTwips = 0, afterTwips = 0;
  int lineSpacing = 0;       // \sl: 0 none; negative exact; with `lineMultiple` 240 = single
  bool lineMultiple = false;
  int listKey = 0;           // 0: no list; paragraphs of one key and level form one list
  int listLevel = 0;
  QTextListFormat::Style listStyle = QTextListFormat::ListDisc;
  int listStart = 1;         // the number of the list's first item
  std::optional<QString> listSuffix;  // after the number; none: the list's default
  std::vector<Run> runs;
  std::array<Border, 4> borders;  // by Side
  std::vector<QTextOption::Tab> tabs;  // positions in twips
};

struct Table;
using Item = std::variant<Paragraph, std::unique_ptr<Table>>;
using Content = std::vector<Item>;

enum Side { kTop = 0, kLeft = 1, kBottom = 2, kRight = 3 };

struct CellDef {
  int right = 0;                         // \cellx: right edge from the page's left margin
  std::array<Border, 4> borders;
  QColor background;
  QTextCharFormat::VerticalAlignment valign = QTextCharFormat::AlignTop;
  std::array<int, 4> padding = {-1, -1, -1, -1};  // by Side; -1: the row's
  bool mergeFirst = false, mergeNext = false;      // horizontal (\clmgf, \clmrg)
  bool vmergeFirst = false, vmergeNext = false;    // vertical (\clvmgf, \clvmrg)
};

struct RowDef {
  std::vector<CellDef> cells;
  std::array<Border, 6> borders;         // \trbrdrt, l, b, r, then inside h and v
  int left = 0;                          // \trleft
  int gap = -1;                          // \trgaph: half the space between cells
  std::array<int, 4> padding = {-1, -1, -1, -1};
  Qt::Alignment alignment = Qt::AlignLeft;
  bool header = false;
};

struct Cell {
  Content content;
};

struct Row {
  std::vector<Cell> cells;
  RowDef def;
};

struct Table {
  std::vector<Row> rows;
  int cells = 0;
};

struct Picture {
  QString name;
  QImage image;
};

struct Document {
  Content body;
  StyleSheet sheet;          // the sheet given to Parse with the styles the file added
  std::vector<Picture> pictures;
  std::optional<PageSetup> page;
  QString title;
  QString author;
  QString comments;
};

// Parses `bytes`; named styles are mapped onto `sheet` (by name; missing ones are added).
// Picture sizes come out in layout units of `dpi`. Throws DocumentError for what is no RTF or
// goes beyond RtfLimits.
Document Parse(const QByteArray& bytes, const StyleSheet& sheet, double dpi);

// Throws the DocumentError of a file whose tables have more cells than RtfLimits allow.
[[noreturn]] void TooManyCells();

}  // namespace rtf
