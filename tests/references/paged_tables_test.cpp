// The krugolet table and the calendar of the summer laid out on real pages: no number, year span
// or word broken inside a cell, the table within the page's width, the element row repeated, no
// row split between two pages and the table closed by a rule at every page foot.
#include <gtest/gtest.h>

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QPainter>
#include <QTextBlock>
#include <QTextLayout>
#include <QTextTable>

#include "PagedEditor.h"
#include "read_back.h"
#include "ReferenceDocuments.h"
#include "TablePagination.h"
#include "PagePrinting.h"

namespace {

// Top and bottom of the lines of one table row, in document coordinates.
struct RowLines {
  double top = 1e18;
  double bottom = -1e18;
};

RowLines LinesOfRow(QTextTable* table, int row) {
  QAbstractTextDocumentLayout* layout = table->document()->documentLayout();
  RowLines lines;
  for (int c = 0; c < table->columns(); ++c) {
    const QTextTableCell cell = table->cellAt(row, c);
    for (QTextBlock b = cell.firstCursorPosition().block(); b.isValid() && b.position() <= cell.lastPosition();
         b = b.next()) {
      const double place = layout->blockBoundingRect(b).top();
      for (int i = 0; i < b.layout()->lineCount(); ++i) {
        const QTextLine line = b.layout()->lineAt(i);
        lines.top = std::min(lines.top, place + line.y());
        lines.bottom = std::max(lines.bottom, place + line.y() + line.height());
      }
    }
  }
  return lines;
}

// Rows whose lines do not all lie within the text of one page.
std::vector<int> SplitRows(QTextTable* table, const PageGeometry& geometry) {
  std::vector<int> split;
  for (int r = 0; r < table->rows(); ++r) {
    const RowLines lines = LinesOfRow(table, r);
    const QRectF text = geometry.TextRect(geometry.PageAt(lines.top));
    if (lines.top < text.top() - 0.5 || lines.bottom > text.bottom() + 0.5) split.push_back(r);
  }
  return split;
}

QTextTable* LastTable(PagedEditor& editor) {
  const std::vector<RichTable> tables = editor.Doc().Tables();
  return tables.empty() ? nullptr : tables.back().Table();
}

// The paragraphs of the cells of `row` that Qt laid out on more than one line.
QStringList WrappedParagraphs(QTextTable* table, int row) {
  QStringList wrapped;
  for (int c = 0; c < table->columns(); ++c) {
    const QTextTableCell cell = table->cellAt(row, c);
    for (QTextBlock b = cell.firstCursorPosition().block(); b.isValid() && b.position() <= cell.lastPosition();
         b = b.next())
      if (b.layout()->lineCount() > 1) wrapped << b.text();
  }
  return wrapped;
}

TEST(PagedTables, KrugoletKeepsEveryCellWholeOnLandscapePages) {
  const KrugoletVariant variants[] = {KrugoletVariant::Years, KrugoletVariant::YearsAndSummers,
                                      KrugoletVariant::EditorMenu};
  for (KrugoletVariant variant : variants) {
    SCOPED_TRACE(static_cast<int>(variant));
    PagedEditor editor;
    editor.SetPageSetup(KrugoletPage(editor.Page()));
    editor.Clear();
    if (variant == KrugoletVariant::EditorMenu)  // appended below some text of the user's
      for (int i = 0; i < 20; ++i) editor.Doc().AddNL(QStringLiteral("Строка заметок %1").arg(i), 0, 0);
    WriteKrugoletTable(editor.Doc(), variant);
    editor.Format();
    QTextTable* table = LastTable(editor);
    ASSERT_NE(table, nullptr);
    const PageGeometry& geometry = editor.Geometry();
    ASSERT_GT(editor.PageCount(), 2);

    for (int row = 1; row < table->rows(); ++row)
      EXPECT_EQ(WrappedParagraphs(table, row), QStringList()) << "row " << row;
    // An element name may wrap only after its slash.
    for (int c = 1; c < table->columns(); c += 2) {
      const QTextBlock name = table->cellAt(0, c).lastCursorPosition().block();
      for (int i = 0; i + 1 < name.layout()->lineCount(); ++i) {
        const QTextLine line = name.layout()->lineAt(i);
        EXPECT_TRUE(name.text().mid(line.textStart(), line.textLength()).trimmed().endsWith(u'/')) << name.text();
      }
    }
    // The last column's text ends within the page's text width.
    for (int row = 0; row < table->rows(); ++row) {
      const QTextBlock last = table->cellAt(row, table->columns() - 1).firstCursorPosition().block();
      const double right = editor.Document()->documentLayout()->blockBoundingRect(last).left() +
                           last.layout()->maximumWidth();
      EXPECT_LE(right, geometry.TextRect(0).right()) << "row " << row;
    }
    EXPECT_EQ(table->format().headerRowCount(), 1);
    EXPECT_EQ(SplitRows(table, geometry), std::vector<int>());
  }
}

// A calendar whose table starts part way down the first page, for two summers.
TEST(PagedTables, CalendarRowsNeverSplitAndEveryPageFootHasItsRule) {
  for (const TSlavDateTime& moment : {ComputeMoment(2024, 3, 8, 12, 0, 0, true, u""),
                                      ComputeMoment(2012, 9, 22, 19, 0, 0, true, u"")}) {
    SCOPED_TRACE(moment.SlavYear);
    PagedEditor editor;
    editor.Clear();
    WriteKolyadaDarCalendar(editor.Doc(), moment, QLocale(QLocale::Russian, QLocale::Russia));
    editor.Format();
    QTextTable* table = LastTable(editor);
    ASSERT_NE(table, nullptr);
    const PageGeometry& geometry = editor.Geometry();
    EXPECT_EQ(SplitRows(table, geometry), std::vector<int>());

    const QRectF frame = editor.Document()->documentLayout()->frameBoundingRect(table);
    const int lastTablePage = geometry.PageAt(frame.bottom());
    ASSERT_GT(lastTablePage, 2);
    for (int page = 0; page < lastTablePage; ++page) {
      QImage sheet(geometry.paper.toSize(), QImage::Format_RGB32);
      QPainter painter(&sheet);
      PaintDocumentPage(&painter, editor.Document(), geometry, page, Qt::white, false);
      painter.end();
      // Along the foot of the text, under the middle of every column, the rule is drawn.
      const int y = int(geometry.TextRect(page).bottom() - geometry.Stride() * page - 0.5);
      for (int c = 0; c < table->columns(); ++c) {
        const QTextBlock first = table->cellAt(0, c).firstCursorPosition().block();
        const int x = int(editor.Document()->documentLayout()->blockBoundingRect(first).center().x());
        EXPECT_LT(qGray(sheet.pixel(x, y)), 128) << "page " << page << ", column " << c;
      }
    }
  }
}

}  // namespace
