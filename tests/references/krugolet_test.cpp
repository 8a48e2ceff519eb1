// The krugolet table: where every summer stands, what its cell reads in each variant, the empty
// cells, the headers, and agreement with the calendar core about which summer a cell names.
#include <gtest/gtest.h>

#include "read_back.h"
#include "ReferenceDocuments.h"

namespace {

QString Name(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

TEST(Krugolet, SummerCellsInEveryVariant) {
  struct Case {
    KrugoletVariant variant;
    int row, column;
    const char* text;
  };
  const Case cases[] = {
      {KrugoletVariant::Years, 1, 1, "1\n1580-81"},
      {KrugoletVariant::Years, 16, 18, "144\n1723-24"},
      {KrugoletVariant::Years, 3, 1, "19\n1598-99"},  // the columns wrap after 18
      {KrugoletVariant::Years, 4, 2, "20\n1599-0"},   // a year ending in 00 keeps one digit
      {KrugoletVariant::Years, 5, 3, "21\n1600-1"},
      {KrugoletVariant::Years, 17, 1, "1\n1724-25"},  // second circle
      {KrugoletVariant::Years, 64, 18, "144\n2155-56"},
      {KrugoletVariant::YearsAndSummers, 1, 1, "1\n7089\n1580-81"},
      {KrugoletVariant::YearsAndSummers, 16, 18, "144\n7232\n1723-24"},
      {KrugoletVariant::YearsAndSummers, 48, 18, "144\n7520\n2011-12"},
      {KrugoletVariant::YearsAndSummers, 49, 1, "1\n7521\n2012-13"},
      {KrugoletVariant::EditorMenu, 1, 1, "\n1\n1580-81"},  // keeps the cell's empty first line
      {KrugoletVariant::EditorMenu, 64, 18, "\n144\n2155-56"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "variant " << static_cast<int>(c.variant) << ", cell " << c.row << "," << c.column);
    PlainReport report;
    RichTable table = WriteKrugoletTable(report.rich, c.variant);
    ASSERT_EQ(table.Rows(), 65);
    ASSERT_EQ(table.Columns(), 19);
    EXPECT_EQ(table.CellText(c.row, c.column), QString::fromUtf8(c.text));
  }
}

TEST(Krugolet, HeadersAndEmptyCells) {
  for (KrugoletVariant variant : {KrugoletVariant::Years, KrugoletVariant::EditorMenu}) {
    SCOPED_TRACE(static_cast<int>(variant));
    const QString lead = variant == KrugoletVariant::EditorMenu ? QStringLiteral("\n") : QString();
    PlainReport report;
    RichTable table = WriteKrugoletTable(report.rich, variant);
    EXPECT_EQ(table.CellText(0, 0), QString());
    for (int column = 1; column <= 18; ++column)
      EXPECT_EQ(table.CellText(0, column), column % 2 ? lead + Name(ElementNames[(column + 1) / 2]) : QString())
          << "column " << column;
    int summerCells = 0;
    for (int row = 1; row <= 64; ++row) {
      const int n = (row - 1) % 16 + 1;
      EXPECT_EQ(table.CellText(row, 0), lead + Name(SummerNames[n])) << "row " << row;
      for (int column = 1; column <= 18; ++column) {
        // Row n of a circle holds the summers i = n mod 16, which fall in columns of n's parity.
        const bool holdsSummer = column % 2 == n % 2;
        EXPECT_EQ(table.CellText(row, column).isEmpty(), !holdsSummer) << "row " << row << ", column " << column;
        summerCells += holdsSummer;
      }
    }
    EXPECT_EQ(summerCells, 4 * 144);
  }
}

// Every cell names the summer the calendar core gives for a date in the autumn of its first year.
TEST(Krugolet, CellsAgreeWithTheCalendarCore) {
  PlainReport report;
  RichTable table = WriteKrugoletTable(report.rich, KrugoletVariant::YearsAndSummers);
  for (int block = 0; block < 4; ++block)
    for (int summer = 1; summer <= 144; ++summer) {
      const KrugoletCell cell = KrugoletCellOf(block, summer);
      const QStringList lines = table.CellText(cell.row, cell.column).split(u'\n');
      ASSERT_EQ(lines.size(), 3);
      const int firstYear = lines[2].left(4).toInt();
      const TSlavDateTime autumn = ComputeMoment(firstYear, 10, 15, 12, 0, 0, true, u"");
      ASSERT_EQ(lines[0].toInt(), autumn.Krugolet) << lines.join(u' ');
      ASSERT_EQ(lines[1].toInt(), autumn.SlavYear) << lines.join(u' ');
      ASSERT_EQ(lines[2].mid(5).toInt(), (firstYear + 1) % 100) << lines.join(u' ');
    }
}

TEST(Krugolet, CellTextsUseTheNormalStyles) {
  PlainReport report;
  RichTable table = WriteKrugoletTable(report.rich, KrugoletVariant::YearsAndSummers);
  for (auto [row, column] : {std::pair{0, 1}, {1, 0}, {1, 1}, {64, 18}})
    for (const RichParagraph& p : table.Cell(row, column).Paragraphs()) {
      EXPECT_EQ(p.textStyle, 0) << p.text.toStdString();
      EXPECT_EQ(p.paraStyle, 0) << p.text.toStdString();
    }
  const TableLook look = table.Look();
  const TableLook report_ = TableLook::Report();
  EXPECT_EQ(look.borderStyle, report_.borderStyle);
  EXPECT_EQ(look.cellBorderStyle, report_.cellBorderStyle);
  EXPECT_EQ(look.cellPadding, 3);
  EXPECT_EQ(look.cellSpacing, 0);
  EXPECT_TRUE(look.columnWidths.empty());
}

// The editor's menu item appends to whatever the document holds.
TEST(Krugolet, EditorMenuVariantAppendsAfterTheText) {
  PlainReport report;
  report.rich.AddNL(QStringLiteral("Мой конспект"), 0, 0);
  WriteKrugoletTable(report.rich, KrugoletVariant::EditorMenu);
  WriteKrugoletTable(report.rich, KrugoletVariant::EditorMenu);
  const std::vector<RichParagraph> paragraphs = report.rich.Paragraphs();
  ASSERT_EQ(paragraphs.size(), 1u);
  EXPECT_EQ(paragraphs[0].text, QStringLiteral("Мой конспект"));
  EXPECT_EQ(report.rich.Tables().size(), 2u);
}

TEST(Krugolet, OutsideTheTableThrows) {
  EXPECT_THROW(KrugoletCellOf(4, 1), std::out_of_range);
  EXPECT_THROW(KrugoletCellOf(0, 0), std::out_of_range);
  EXPECT_THROW(KrugoletCellOf(0, 145), std::out_of_range);
}

}  // namespace
