// Tables: cells as small documents, the report look, and how the look is drawn.
#include <gtest/gtest.h>

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QPainter>
#include <QTextDocument>

#include "RichDocument.h"

namespace {

class RichTableTest : public ::testing::Test {
 protected:
  QTextDocument doc;
  StyleSheet sheet = StyleSheet::Standard();
  RichDocument rd{&doc, &sheet};
};

// TableLook::Report gives a white table with a raised outer border, lowered cell borders,
// one-pixel black lines, padding 3, no spacing and no column widths.
TEST_F(RichTableTest, ReportLookIsTheOneEveryReportTableHas) {
  const TableLook look = TableLook::Report();
  EXPECT_EQ(look.color, QColor(Qt::white));
  EXPECT_EQ(look.borderStyle, BorderKind::Raised);
  EXPECT_EQ(look.cellBorderStyle, BorderKind::Lowered);
  EXPECT_EQ(look.borderColor, QColor(Qt::black));
  EXPECT_EQ(look.cellBorderColor, QColor(Qt::black));
  EXPECT_EQ(look.borderLightColor, QColor(Qt::white));
  EXPECT_EQ(look.cellBorderLightColor, QColor(Qt::white));
  EXPECT_EQ(look.borderWidth, 1);
  EXPECT_EQ(look.cellBorderWidth, 1);
  EXPECT_EQ(look.cellPadding, 3);
  EXPECT_EQ(look.cellSpacing, 0);
  EXPECT_EQ(look.borderSpacing, 0);
  EXPECT_TRUE(look.columnWidths.empty());
}

// The look is stored on the table and read back from it, so each value set here must come back
// unchanged.
TEST_F(RichTableTest, LookIsReadBackFromTheTable) {
  TableLook look = TableLook::Report();
  look.cellPadding = 5;
  look.cellBorderStyle = BorderKind::Flat;
  look.borderLightColor = Qt::gray;
  // Two widths are given for three columns; the third is filled in as variable when read back.
  look.columnWidths = {QTextLength(QTextLength::PercentageLength, 2),
                       QTextLength(QTextLength::PercentageLength, 15)};
  const TableLook back = rd.AddTable(2, 3, look).Look();
  EXPECT_EQ(back.cellPadding, 5);
  EXPECT_EQ(back.cellBorderStyle, BorderKind::Flat);
  EXPECT_EQ(back.borderStyle, BorderKind::Raised);
  EXPECT_EQ(back.borderLightColor, QColor(Qt::gray));
  EXPECT_EQ(back.color, QColor(Qt::white));
  // Columns without a given width stay variable.
  ASSERT_EQ(back.columnWidths.size(), 3u);
  EXPECT_EQ(back.columnWidths[1], QTextLength(QTextLength::PercentageLength, 15));
  EXPECT_EQ(back.columnWidths[2].type(), QTextLength::VariableLength);
}

// A new cell holds one empty paragraph already, and AddNL adds after it, so the cell reads "\n5";
// an untouched cell reads "".
TEST_F(RichTableTest, ANewCellKeepsItsEmptyFirstLine) {
  RichTable table = rd.AddTable(3, 3);
  RichDocument cell = table.Cell(1, 1);
  cell.AddNL("5", 1, 1);
  const auto paragraphs = cell.Paragraphs();
  ASSERT_EQ(paragraphs.size(), 2u);
  EXPECT_EQ(paragraphs[0].text, "");
  EXPECT_EQ(paragraphs[0].paraStyle, 0);
  EXPECT_EQ(paragraphs[1].text, "5");
  EXPECT_EQ(paragraphs[1].textStyle, 1);
  EXPECT_EQ(paragraphs[1].paraStyle, 1);
  EXPECT_EQ(table.CellText(1, 1), "\n5");
  EXPECT_EQ(table.CellText(0, 0), "");
}

// Clearing a cell removes that empty first line, so the first write fills it: "1\n1580-81" has no
// leading newline.
TEST_F(RichTableTest, AClearedCellStartsWithItsFirstText) {
  RichTable table = rd.AddTable(2, 2);
  RichDocument cell = table.Cell(1, 0);
  cell.Clear();
  cell.AddNL("1", 0, 0);
  cell.AddNL("1580-81", 0, 0);
  EXPECT_EQ(table.CellText(1, 0), "1\n1580-81");
  RichDocument other = table.Cell(0, 1);
  other.Clear();
  other.Add("Мир", 0);
  // Two Add calls in the same style join into one line without a separator.
  other.Add(" (Явь)", 0);
  EXPECT_EQ(table.CellText(0, 1), "Мир (Явь)");
  // Writing into cells leaves the document's own paragraphs alone.
  EXPECT_TRUE(rd.Paragraphs().empty());
}

TEST_F(RichTableTest, CellsOutsideTheTableThrow) {
  RichTable table = rd.AddTable(2, 3);
  EXPECT_EQ(table.Rows(), 2);
  EXPECT_EQ(table.Columns(), 3);
  EXPECT_THROW(table.Cell(2, 0), std::out_of_range);
  EXPECT_THROW(table.Cell(0, 3), std::out_of_range);
  EXPECT_THROW(table.CellText(-1, 0), std::out_of_range);
  // A table needs at least one row, and a default-constructed RichTable is bound to no table, so
  // Cell on it is a logic error.
  EXPECT_THROW(rd.AddTable(0, 3), std::invalid_argument);
  EXPECT_THROW(RichTable().Cell(0, 0), std::logic_error);
}

TEST_F(RichTableTest, TablesAndParagraphsKeepTheirOrder) {
  rd.AddNL("Жреческий квадрат", 2, 0);
  RichTable first = rd.AddTable(3, 3);
  rd.AddNL("", 0, 0);
  rd.AddNL("Триады.", 0, 0);
  RichTable second = rd.AddTable(1, 2);
  RichTable third = rd.AddTable(1, 1);  // two tables in a row
  rd.AddNL("end", 0, 0);
  first.Cell(0, 0).AddNL("4", 1, 1);
  second.Cell(0, 1).AddNL("x", 0, 0);

  const auto tables = rd.Tables();
  ASSERT_EQ(tables.size(), 3u);
  EXPECT_EQ(tables[0].Table(), first.Table());
  EXPECT_EQ(tables[1].Table(), second.Table());
  EXPECT_EQ(tables[2].Table(), third.Table());
  EXPECT_EQ(tables[0].CellText(0, 0), "\n4");

  const auto paragraphs = rd.Paragraphs();
  ASSERT_EQ(paragraphs.size(), 4u);
  // tablesBefore counts the tables above a paragraph: the empty line after the first table has 1,
  // and "end" follows all three tables.
  const int before[] = {0, 1, 1, 3};
  const char* texts[] = {"Жреческий квадрат", "", "Триады.", "end"};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(paragraphs[i].text, texts[i]);
    EXPECT_EQ(paragraphs[i].tablesBefore, before[i]);
  }
}

TEST_F(RichTableTest, CellColoursAndColumnWidths) {
  RichTable table = rd.AddTable(2, 2);
  // A cell without its own colour reads back the table's colour, white in the report look.
  EXPECT_EQ(table.CellColor(0, 0), QColor(Qt::white));
  table.SetCellColor(0, 0, QColor(255, 255, 200));
  EXPECT_EQ(table.CellColor(0, 0), QColor(255, 255, 200));
  EXPECT_EQ(table.CellColor(0, 1), QColor(Qt::white));
  // An invalid QColor removes the cell's own colour, so it falls back to white.
  table.SetCellColor(0, 0, QColor());
  EXPECT_EQ(table.CellColor(0, 0), QColor(Qt::white));
  table.SetColumnWidths({QTextLength(QTextLength::PercentageLength, 30),
                         QTextLength(QTextLength::PercentageLength, 70)});
  EXPECT_EQ(table.Look().columnWidths.at(1), QTextLength(QTextLength::PercentageLength, 70));
}

// The report look on paper: a white table with a black one-pixel grid (each cell's dark upper
// and left edges and the table's dark lower and right edges) and nothing else.
TEST_F(RichTableTest, ReportTableDrawsABlackGridOnWhite) {
  // The margin keeps the table off the image edges, so the scan below finds its border lines
  // rather than the image border.
  doc.setDocumentMargin(10);
  RichTable table = rd.AddTable(2, 2);
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 2; ++c) {
      table.Cell(r, c).Clear();
      table.Cell(r, c).Add("wide text", 0);
    }
  rd.Format();

  QImage image(400, 200, QImage::Format_RGB32);
  image.fill(QColor(200, 220, 240));  // not white: the table must paint its own background
  {
    QPainter painter(&image);
    doc.drawContents(&painter);
  }
  // "dark" accepts the black grid and text, while "white" demands exact white, the table's painted
  // background.
  const auto dark = [&](int x, int y) { return qGray(image.pixel(x, y)) < 80; };
  const auto white = [&](int x, int y) { return image.pixel(x, y) == qRgb(255, 255, 255); };

  // The table's outer edges: the bounding box of everything dark on the page.
  int left = image.width(), right = -1, top = image.height(), bottom = -1;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (dark(x, y)) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
  // The box must be big enough that the quarter points and the +3 offsets used below stay inside
  // one cell.
  ASSERT_LT(left + 20, right);
  ASSERT_LT(top + 10, bottom);
  // Quarter points fall inside the first row and column, away from the inner grid lines at about
  // the middle.
  const int midY = top + (bottom - top) / 4;  // inside the first row
  const int midX = left + (right - left) / 4;  // inside the first column
  // The edges are drawn lines, not the ends of text.
  for (int y = top; y <= bottom; ++y) {
    EXPECT_TRUE(dark(left, y));
    EXPECT_TRUE(dark(right, y));
  }

  // One pixel wide, with white just inside.
  EXPECT_TRUE(white(left + 1, midY + 3));
  EXPECT_TRUE(white(right - 1, midY + 3));
  EXPECT_TRUE(white(midX + 3, top + 1));
  EXPECT_TRUE(white(midX + 3, bottom - 1));

  // An inner grid line runs between the two columns and between the two rows.
  int darkColumns = 0;
  // bottom - 2 lies in the last row's 3-pixel padding below any text, so the only dark pixel met
  // between the outer edges is the line between the columns.
  for (int x = left + 1; x < right; ++x) darkColumns += dark(x, bottom - 2) ? 1 : 0;
  EXPECT_EQ(darkColumns, 1);
  int darkRows = 0;
  // In the same way, right - 2 lies in the right padding of the last column, so only the line
  // between the rows is crossed.
  for (int y = top + 1; y < bottom; ++y) darkRows += dark(right - 2, y) ? 1 : 0;
  EXPECT_EQ(darkRows, 1);
}

}  // namespace
