// A document built by the table commands (merged and split cells, lines on some sides only,
// fills, vertical alignment, column widths, tables nested three deep) keeps its tables through
// the native format and RTF, written and read back, and exports every table, nested where it was,
// to HTML and ODT.
#include <gtest/gtest.h>

#include <QAbstractTextDocumentLayout>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextFrame>
#include <QTextTable>
#include <functional>

#include "EditorFiles.h"
#include "EditorOperations.h"
#include "PagedEditor.h"
#include "RtfFormat.h"
#include "table_cells.h"
#include "TableDialogs.h"

namespace {

QString Name(int row, int column) { return QString(QChar(u'a' + row)) + QString::number(column + 1); }

// A table of `rows` x `columns` named cells at the caret.
QTextTable* NamedTable(PagedEditor* editor, int rows, int columns, const QString& prefix) {
  EXPECT_EQ(editor->Operations().InsertTable(rows, columns, InsertedTableLook(columns, true, true)), QString());
  QTextTable* table = editor->Operations().CaretTable();
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) table->cellAt(r, c).firstCursorPosition().insertText(prefix + Name(r, c));
  return table;
}

void BuildTables(PagedEditor* editor) {
  editor->Clear();
  editor->Format();
  QTextCursor cursor(editor->Document());
  cursor.insertText(QStringLiteral("Таблицы из команд"));
  editor->SetTextCursor(cursor);
  QTextTable* outer = NamedTable(editor, 4, 4, QString());
  SelectCells(editor, outer, 0, 0, 0, 3);
  ASSERT_EQ(editor->Operations().MergeTableCells(), QString());
  editor->Operations().SetFillColor(QColor(200, 220, 245));
  SelectCells(editor, outer, 1, 0, 3, 0);
  ASSERT_EQ(editor->Operations().MergeTableCells(), QString());
  editor->Operations().SetCellContentAlignment(Qt::AlignVCenter);
  Caret(editor, outer, 2, 2);
  ASSERT_EQ(editor->Operations().SplitTableCells(1, 2), QString());
  Caret(editor, outer, 3, 4);
  editor->Operations().SetCellSideShown(EditorOperations::CellSide::Right, false);
  editor->Operations().SetCellContentAlignment(Qt::AlignBottom);
  Caret(editor, outer, 3, 1);
  editor->Operations().SetCellSideShown(EditorOperations::CellSide::Bottom, false);
  EditorOperations::TableProperties before = editor->Operations().CaretTableProperties();
  EditorOperations::TableProperties after = before;
  after.cellWidth = 30;
  ASSERT_EQ(editor->Operations().SetTableProperties(before, after), QString());

  editor->SetTextCursor(outer->cellAt(1, 1).lastCursorPosition());
  QTextTable* inner = NamedTable(editor, 2, 3, QStringLiteral("в"));
  SelectCells(editor, inner, 0, 0, 0, 1);
  ASSERT_EQ(editor->Operations().MergeTableCells(), QString());
  editor->Operations().SetFillColor(QColor(255, 240, 200));
  Caret(editor, inner, 1, 0);
  editor->Operations().SetCellSidesShown(false);
  editor->SetTextCursor(inner->cellAt(1, 2).lastCursorPosition());
  NamedTable(editor, 1, 2, QStringLiteral("г"));
}

// The cell's own paragraphs (not those of tables inside it), joined by '|'.
QString OwnText(const QTextTableCell& cell) {
  QStringList blocks;
  for (auto it = cell.begin(); !it.atEnd(); ++it)
    if (!it.currentFrame()) blocks << it.currentBlock().text();
  while (!blocks.isEmpty() && blocks.back().isEmpty()) blocks.removeLast();
  return blocks.join('|');
}

QString Sides(const QTextTableCellFormat& f) {
  QString sides;
  const std::pair<QTextFormat::Property, QTextFormat::Property> props[] = {
      {QTextFormat::TableCellLeftBorder, QTextFormat::TableCellLeftBorderStyle},
      {QTextFormat::TableCellTopBorder, QTextFormat::TableCellTopBorderStyle},
      {QTextFormat::TableCellRightBorder, QTextFormat::TableCellRightBorderStyle},
      {QTextFormat::TableCellBottomBorder, QTextFormat::TableCellBottomBorderStyle}};
  for (const auto& [width, style] : props) {
    const bool drawn = f.doubleProperty(width) > 0 &&
                       (!f.hasProperty(style) || f.intProperty(style) != QTextFrameFormat::BorderStyle_None);
    sides += drawn ? '1' : '0';
  }
  return sides;
}

// One line per table and per cell, tables inside cells after their cell, indented by depth;
// column widths to the nearest half percent, the default vertical alignment as top.
void Describe(QTextTable* table, int depth, QStringList* out) {
  const QString indent(depth * 2, ' ');
  QStringList widths;
  for (const QTextLength& w : table->format().columnWidthConstraints())
    widths << (w.type() == QTextLength::PercentageLength ? QString::number(qRound(w.rawValue() * 2) / 2.0) + "%"
                                                         : w.type() == QTextLength::FixedLength ? "fixed" : "auto");
  *out << indent + QStringLiteral("table %1x%2 widths %3").arg(table->rows()).arg(table->columns()).arg(widths.join(','));
  for (int r = 0; r < table->rows(); ++r)
    for (int c = 0; c < table->columns(); ++c) {
      const QTextTableCell cell = table->cellAt(r, c);
      if (cell.row() != r || cell.column() != c) continue;
      const QTextTableCellFormat f = cell.format().toTableCellFormat();
      *out << indent + QStringLiteral("%1,%2 span %3x%4 '%5' fill %6 valign %7 sides %8")
                           .arg(r).arg(c).arg(cell.rowSpan()).arg(cell.columnSpan()).arg(OwnText(cell))
                           .arg(f.background().style() == Qt::NoBrush ? QStringLiteral("none") : f.background().color().name())
                           .arg(f.verticalAlignment() == QTextCharFormat::AlignNormal ? int(QTextCharFormat::AlignTop)
                                                                                      : int(f.verticalAlignment()))
                           .arg(Sides(f));
      for (auto it = cell.begin(); !it.atEnd(); ++it)
        if (auto* inner = qobject_cast<QTextTable*>(it.currentFrame())) Describe(inner, depth + 1, out);
    }
}

QStringList Describe(const QTextDocument* document) {
  QStringList out;
  for (QTextFrame* frame : document->rootFrame()->childFrames())
    if (auto* table = qobject_cast<QTextTable*>(frame)) Describe(table, 0, &out);
  return out;
}

// The number of tables in `markup` and how deep they nest, counting the tags named `table`.
std::pair<int, int> TableNesting(const QByteArray& markup, const QString& table) {
  const QRegularExpression tag(QStringLiteral("<(/?)%1[\\s>]").arg(QRegularExpression::escape(table)));
  int tables = 0, depth = 0, deepest = 0;
  for (const QRegularExpressionMatch& m : tag.globalMatch(QString::fromUtf8(markup))) {
    if (m.captured(1).isEmpty()) {
      ++tables;
      deepest = std::max(deepest, ++depth);
    } else {
      --depth;
    }
  }
  return {tables, deepest};
}

}  // namespace

TEST(TableRoundTrip, TablesBuiltByTheCommandsKeepTheirStructureInEveryFormat) {
  PagedEditor editor;
  BuildTables(&editor);
  const QStringList built = Describe(editor.Document());
  ASSERT_EQ(built.filter(QRegularExpression("^ *table")).size(), 3) << built.join('\n').toStdString();
  // The column asked to be 30 % wide is; the others share the rest.
  EXPECT_EQ(built.front(), "table 4x5 widths 17.5%,30%,17.5%,17.5%,17.5%");

  QTemporaryDir dir;
  for (DocumentFormat format : {DocumentFormat::Native, DocumentFormat::Rtf}) {
    SCOPED_TRACE(InfoOf(format).extension.toStdString());
    const QString path = dir.filePath("tables." + InfoOf(format).extension);
    SaveFromEditor(&editor, path, format);
    PagedEditor loaded;
    LoadIntoEditor(&loaded, path, DocumentFormat::TextAnsi);
    EXPECT_EQ(Describe(loaded.Document()).join('\n').toStdString(), built.join('\n').toStdString());
  }

  // The rows of a table in a cell are measured from that cell, as other programs read them: the
  // tables nested in the outer table's 30 % column fit in its width.
  const QString rtf = QString::fromLatin1(EncodeFromEditor(&editor, DocumentFormat::Rtf, "x"));
  const QRegularExpression nestedRow(QStringLiteral(R"(\\nesttableprops\\trowd[^}]*)"));
  const PageSetup page = PropertiesOf(editor).page;
  const double column = (page.PaperMm().width() - page.margins.left() - page.margins.right()) * 1440 / 25.4 * 0.30;
  int nestedRows = 0;
  for (const QRegularExpressionMatch& row : nestedRow.globalMatch(rtf)) {
    ++nestedRows;
    EXPECT_TRUE(row.captured().contains("\\trleft0\\")) << row.captured().toStdString();
    for (const QRegularExpressionMatch& edge : QRegularExpression(R"(\\cellx(\d+))").globalMatch(row.captured()))
      EXPECT_LE(edge.captured(1).toInt(), column + 1);
  }
  EXPECT_EQ(nestedRows, 3);

  const QByteArray html = EncodeFromEditor(&editor, DocumentFormat::Html, "x");
  EXPECT_EQ(TableNesting(html, "table"), std::pair(3, 3));
  for (const auto& [name, bytes] : OdtPackageFiles(editor.Document(), PropertiesOf(editor), "x"))
    if (name == "content.xml") {
      EXPECT_EQ(TableNesting(bytes, "table:table"), std::pair(3, 3));
    }
}

// A narrow percentage column whose text may not break is widened by the layout; RTF gets the
// columns as laid out, with a little room for the unbreakable ones, so that other programs do
// not break "31" into "3" over "1". Columns the layout kept are written as asked.
TEST(TableRoundTrip, RtfColumnsFollowALayoutThatWidenedThem) {
  for (const bool unbreakable : {true, false}) {
    SCOPED_TRACE(unbreakable ? "dates kept on one line" : "text that may wrap");
    PagedEditor editor;
    TableLook look = TableLook::Report();
    look.columnWidths = {QTextLength(QTextLength::PercentageLength, 2), QTextLength(QTextLength::PercentageLength, 49),
                         QTextLength(QTextLength::PercentageLength, 49)};
    RichTable table = editor.Doc().AddTable(3, 3, look);
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 3; ++c) {
        table.Cell(r, c).Clear();
        table.Cell(r, c).Add(c == 0 ? QStringLiteral("31.12.2021") : QStringLiteral("Праздник урожая и день памяти"), 0);
        if (unbreakable && c != 2) {
          QTextCursor cursor = table.Table()->cellAt(r, c).firstCursorPosition();
          QTextBlockFormat whole;
          whole.setNonBreakableLines(true);
          cursor.mergeBlockFormat(whole);
        }
      }
    editor.Format();
    QTextTable* laidOut = table.Table();
    QAbstractTextDocumentLayout* layout = editor.Document()->documentLayout();
    const double first = layout->blockBoundingRect(laidOut->cellAt(0, 0).firstCursorPosition().block()).left();
    const double second = layout->blockBoundingRect(laidOut->cellAt(0, 1).firstCursorPosition().block()).left();
    const double whole = layout->frameBoundingRect(laidOut).width();

    const QString rtf = QString::fromLatin1(EncodeFromEditor(&editor, DocumentFormat::Rtf, "x"));
    const QRegularExpressionMatch row = QRegularExpression(QStringLiteral(R"(\\trowd[^}]*?\\pard)")).match(rtf);
    ASSERT_TRUE(row.hasMatch());
    std::vector<int> edges;
    for (const QRegularExpressionMatch& edge : QRegularExpression(R"(\\cellx(\d+))").globalMatch(row.captured()))
      edges.push_back(edge.captured(1).toInt());
    ASSERT_EQ(edges.size(), 3u);
    const double share = double(edges[0]) / edges[2];
    if (unbreakable) {
      EXPECT_GT(second - first, whole * 0.04);  // the layout widened the date column
      EXPECT_GT(share, (second - first) / whole);
    } else {
      EXPECT_NEAR(share, 0.02, 0.001);
    }
  }
}
