// The editor's document layout (the page engine): after every kind of edit the pages are exactly
// those of a fresh layout of the same document.
#include <gtest/gtest.h>

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextTable>
#include <functional>
#include <iterator>
#include <memory>
#include <random>

#include "DocumentGenerator.h"
#include "layout_check.h"
#include "PageEngine.h"
#include "PagedEditor.h"
#include "ReportSample.h"
#include "TablePagination.h"

namespace {

// Every paragraph (cells included) and every table and cell where a fresh layout puts it, line
// by line.
void ExpectSameLayoutAsFresh(const QTextDocument* document) {
  EXPECT_EQ(DifferenceFromFreshLayout(document).toStdString(), "");
}

// A caret inside the first prose paragraph of section `section` (from 0).
QTextCursor ProseCursor(QTextDocument* document, int section) {
  QTextCursor cursor(document);
  int seen = 0;
  for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
    if (block.text().startsWith(QStringLiteral("Рождённый")) && seen++ == section) {
      cursor.setPosition(block.position() + 10);
      return cursor;
    }
  }
  ADD_FAILURE() << "no prose paragraph";
  return cursor;
}

// Table `n` (from 0) of the root frame.
QTextTable* NthTable(QTextDocument* document, int n) {
  return qobject_cast<QTextTable*>(document->rootFrame()->childFrames().at(n));
}

// A caret `offset` characters into the first paragraph of a cell of table `n`.
QTextCursor CellCursor(QTextDocument* document, int n, int row, int column, int offset) {
  QTextCursor cursor(document);
  cursor.setPosition(NthTable(document, n)->cellAt(row, column).firstPosition() + offset);
  return cursor;
}

// Types `text` at the caret one letter at a time, as keys do.
void TypeAt(QTextCursor cursor, const QString& text) {
  for (const QChar letter : text) cursor.insertText(QString(letter));
}

void SetWidths(QTextTable* table, const QTextLength& width, const QVector<QTextLength>& columns) {
  QTextTableFormat format = table->format();
  format.setWidth(width);
  format.setColumnWidthConstraints(columns);
  table->setFormat(format);
}

// Table 0 with columns 40 pixels wide and, in its first column, a paragraph of many words that no
// other paragraph there outgrows in natural width; returns a caret `offset` into cell (1, 0).
QTextCursor NarrowFixedColumns(QTextDocument* document, int offset) {
  const QTextLength narrow(QTextLength::FixedLength, 40);
  SetWidths(NthTable(document, 0), QTextLength(), {narrow, narrow, narrow});
  CellCursor(document, 0, 2, 0, 0).insertText(QStringLiteral("строка из многих слов, длиннее всех "));
  return CellCursor(document, 0, 1, 0, offset);
}

struct EditCase {
  const char* name;
  std::function<void(QTextDocument*)> edit;
};

// Runs every case on a fresh report of 16 sections (8 tables) and compares the pages with a
// fresh layout.
template <size_t N>
void ExpectEveryCase(const EditCase (&cases)[N]) {
  for (const EditCase& c : cases) {
    SCOPED_TRACE(c.name);
    PagedEditor editor;
    editor.BeginWriting();
    WriteSampleReport(editor.Doc(), 16);
    editor.Format();
    ASSERT_GE(editor.PageCount(), 4);
    c.edit(editor.Document());
    ExpectSameLayoutAsFresh(editor.Document());
  }
}

TEST(PagedLayoutTest, HeaderRowsLongerThanAPageStandOnceAndTheTableFollowsThem) {
  // A header row of 120 lines above 300 rows: repeated on every page it would leave the body no
  // room, and the table (as Qt lays it out) went nowhere, so a PDF came out empty. It stands once,
  // from the first page on, and the rows follow right below it.
  QTextDocument document;
  InstallPageEngine(&document);
  document.setPageSize(QSizeF(600, 800));
  document.setDocumentMargin(72);
  QTextCursor cursor(&document);
  QTextTableFormat format;
  format.setHeaderRowCount(1);
  QTextTable* table = cursor.insertTable(301, 1, format);
  QStringList header;
  for (int i = 0; i < 120; ++i) header << QString("Заголовок %1").arg(i);
  table->cellAt(0, 0).firstCursorPosition().insertText(header.join(QChar(0x2028)));
  for (int r = 1; r <= 300; ++r) table->cellAt(r, 0).firstCursorPosition().insertText(QString("строка %1").arg(r));

  const double page = document.pageSize().height();
  const QRectF headerRect = EngineCellRect(&document, table, table->cellAt(0, 0));
  const QRectF firstRow = EngineCellRect(&document, table, table->cellAt(1, 0));
  const QRectF lastRow = EngineCellRect(&document, table, table->cellAt(300, 0));
  EXPECT_LT(headerRect.top(), page);
  EXPECT_NEAR(firstRow.top(), headerRect.bottom(), 4);
  // 120 header lines and 300 rows of one line each: a dozen pages or so, every one of them used.
  EXPECT_LT(document.pageCount(), 20);
  EXPECT_EQ(static_cast<int>(lastRow.bottom() / page) + 1, document.pageCount());
  ExpectSameLayoutAsFresh(&document);
}

}  // namespace

TEST(PagedLayoutTest, EveryEditLeavesTheLayoutOfAFreshLayout) {
  const EditCase cases[] = {
      {"a letter typed in prose above tables",
       [](QTextDocument* d) { ProseCursor(d, 0).insertText(QStringLiteral("ж")); }},
      {"a letter typed on a later page", [](QTextDocument* d) { ProseCursor(d, 9).insertText(QStringLiteral("ж")); }},
      {"a letter deleted", [](QTextDocument* d) { ProseCursor(d, 1).deletePreviousChar(); }},
      {"typing undone",
       [](QTextDocument* d) {
         ProseCursor(d, 2).insertText(QStringLiteral("ё"));
         d->undo();
       }},
      {"the first letter typed into a new paragraph",
       [](QTextDocument* d) {
         QTextCursor c = ProseCursor(d, 0);
         c.movePosition(QTextCursor::EndOfBlock);
         c.insertBlock();
         c.insertText(QStringLiteral("ж"));
       }},
      {"the first letter typed into a new paragraph right before a table",
       [](QTextDocument* d) {
         const QTextBlock before = NthTable(d, 1)->firstCursorPosition().block().previous();
         QTextCursor c(d);
         c.setPosition(before.position() + before.length() - 1);
         c.insertBlock();
         c.insertText(QStringLiteral("ж"));
       }},
      {"a paragraph emptied letter by letter",
       [](QTextDocument* d) {
         QTextCursor c = ProseCursor(d, 1);
         c.movePosition(QTextCursor::EndOfBlock);
         c.insertBlock();
         TypeAt(c, QStringLiteral("жжж"));
         for (int i = 0; i < 3; ++i) c.deletePreviousChar();
       }},
      {"a letter typed in place, then a new paragraph pages further on",
       [](QTextDocument* d) {
         ProseCursor(d, 0).insertText(QStringLiteral("ж"));
         ProseCursor(d, 12).insertBlock();
       }},
      {"a letter deleted from a line wider than the page",
       [](QTextDocument* d) {
         QTextCursor c = ProseCursor(d, 0);
         QTextBlockFormat whole;
         whole.setNonBreakableLines(true);
         c.mergeBlockFormat(whole);
         c.insertText(QString(40, QChar(u'ш')));
         c.deletePreviousChar();
       }},
      {"a long word that adds a line",
       [](QTextDocument* d) { ProseCursor(d, 0).insertText(QString(90, QChar(u'ш'))); }},
      {"a large letter that makes its line taller",
       [](QTextDocument* d) {
         QTextCharFormat big;
         big.setFontPointSize(28);
         ProseCursor(d, 0).insertText(QStringLiteral("Я"), big);
       }},
      {"a new paragraph", [](QTextDocument* d) { ProseCursor(d, 0).insertBlock(); }},
      {"a selection across paragraphs deleted",
       [](QTextDocument* d) {
         QTextCursor c = ProseCursor(d, 0);
         c.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor);
         c.removeSelectedText();
       }},
      {"a letter turning a right-to-left paragraph left-to-right",
       [](QTextDocument* d) {
         QTextCursor c = ProseCursor(d, 0);
         c.movePosition(QTextCursor::EndOfBlock);
         c.insertBlock();
         c.insertText(QString(QChar(0x200F)) + QStringLiteral("7528"));
         c.movePosition(QTextCursor::StartOfBlock);
         c.insertText(QStringLiteral("Л"));
       }},
      {"a paragraph turned centred",
       [](QTextDocument* d) {
         QTextBlockFormat centred;
         centred.setAlignment(Qt::AlignHCenter);
         ProseCursor(d, 0).mergeBlockFormat(centred);
       }},
  };
  ExpectEveryCase(cases);
}

// Edits in table cells: a cell's paragraphs decide its column's widths.
TEST(PagedLayoutTest, EveryEditInACellLeavesTheLayoutOfAFreshLayout) {
  const EditCase cases[] = {
      {"letters typed in a report table cell",
       [](QTextDocument* d) { TypeAt(CellCursor(d, 0, 1, 1, 7), QStringLiteral("жж")); }},
      {"the first key in a cell, the layout readied for the caret there",
       [](QTextDocument* d) {
         QTextCursor c = CellCursor(d, 3, 1, 1, 7);
         ExpectSameLayoutAsFresh(d);
         c.insertText(QStringLiteral("ж"));
       }},
      {"letters deleted in a report table cell",
       [](QTextDocument* d) {
         QTextCursor c = CellCursor(d, 2, 1, 1, 7);
         c.insertText(QStringLiteral("ж"));
         c.deletePreviousChar();
         c.deletePreviousChar();
       }},
      {"typing in a cell undone",
       [](QTextDocument* d) {
         TypeAt(CellCursor(d, 1, 3, 1, 7), QStringLiteral("жжж"));
         d->undo();
       }},
      {"the widest paragraph of a variable column shortened",
       [](QTextDocument* d) {
         QTextCursor c(d);
         c.setPosition(NthTable(d, 0)->cellAt(2, 1).lastPosition());
         c.deletePreviousChar();
         c.deletePreviousChar();
       }},
      {"the widest paragraph of a variable column lengthened",
       [](QTextDocument* d) {
         QTextCursor c(d);
         c.setPosition(NthTable(d, 0)->cellAt(2, 1).lastPosition());
         TypeAt(c, QStringLiteral("жж"));
       }},
      {"a wrapping paragraph of a variable column short of its natural width lengthened",
       [](QTextDocument* d) {
         CellCursor(d, 0, 1, 1, 0).insertText(LongCellText());
         TypeAt(CellCursor(d, 0, 1, 1, 12), QStringLiteral("жж"));
       }},
      {"the same paragraph shortened",
       [](QTextDocument* d) {
         CellCursor(d, 0, 1, 1, 0).insertText(LongCellText());
         QTextCursor c = CellCursor(d, 0, 1, 1, 12);
         c.deletePreviousChar();
         c.deletePreviousChar();
       }},
      {"the same paragraph cut back to its column's width",
       [](QTextDocument* d) {
         CellCursor(d, 0, 1, 1, 0).insertText(LongCellText());
         QTextCursor c = CellCursor(d, 0, 1, 1, 0);
         c.setPosition(c.position() + LongCellText().size(), QTextCursor::KeepAnchor);
         c.removeSelectedText();
       }},
      {"fixed column widths",
       [](QTextDocument* d) {
         const QTextLength fixed(QTextLength::FixedLength, 140);
         SetWidths(NthTable(d, 0), QTextLength(), {fixed, fixed, fixed});
         TypeAt(CellCursor(d, 0, 1, 1, 7), QStringLiteral("жж"));
       }},
      {"percentage column widths",
       [](QTextDocument* d) {
         SetWidths(NthTable(d, 0), QTextLength(QTextLength::PercentageLength, 100),
                   {QTextLength(QTextLength::PercentageLength, 30), QTextLength(QTextLength::PercentageLength, 30),
                    QTextLength(QTextLength::PercentageLength, 40)});
         TypeAt(CellCursor(d, 0, 1, 1, 7), QStringLiteral("жж"));
       }},
      {"the widest paragraph of a percentage column lengthened",
       [](QTextDocument* d) {
         SetWidths(NthTable(d, 0), QTextLength(QTextLength::PercentageLength, 100),
                   {QTextLength(QTextLength::PercentageLength, 30), QTextLength(QTextLength::PercentageLength, 30),
                    QTextLength(QTextLength::PercentageLength, 40)});
         QTextCursor c(d);
         c.setPosition(NthTable(d, 0)->cellAt(2, 1).lastPosition());
         TypeAt(c, QStringLiteral("жж"));
       }},
      {"a word wider than its percentage column shortened",
       [](QTextDocument* d) {
         const QTextLength tenth(QTextLength::PercentageLength, 10);
         SetWidths(NthTable(d, 0), QTextLength(QTextLength::PercentageLength, 30), {tenth, tenth, tenth});
         QTextCursor c = CellCursor(d, 0, 1, 0, 0);
         c.insertText(QStringLiteral("Переосвидетельствование "));
         c.setPosition(c.position() - 2);
         c.deletePreviousChar();
         c.deletePreviousChar();
       }},
      {"a word broken in a narrow fixed column shortened",
       [](QTextDocument* d) {
         QTextCursor c = NarrowFixedColumns(d, 0);
         c.insertText(QStringLiteral("Переосвидетельствование "));
         c.setPosition(c.position() - 2);
         c.deletePreviousChar();
         c.deletePreviousChar();
       }},
      {"an unbreakable line wider than its fixed column shortened",
       [](QTextDocument* d) {
         QTextCursor c = NarrowFixedColumns(d, 7);
         QTextBlockFormat whole;
         whole.setNonBreakableLines(true);
         c.mergeBlockFormat(whole);
         c.deletePreviousChar();
         c.deletePreviousChar();
       }},
      {"the table's grid changed between keys: cells merged, split, a row in and out",
       [](QTextDocument* d) {
         TypeAt(CellCursor(d, 0, 1, 1, 7), QStringLiteral("жж"));
         NthTable(d, 0)->mergeCells(1, 0, 2, 2);
         TypeAt(CellCursor(d, 0, 1, 0, 3), QStringLiteral("жж"));
         ExpectSameLayoutAsFresh(d);
         NthTable(d, 0)->splitCell(1, 0, 1, 1);
         TypeAt(CellCursor(d, 0, 2, 1, 0), QStringLiteral("жж"));
         ExpectSameLayoutAsFresh(d);
         NthTable(d, 0)->insertRows(2, 1);
         TypeAt(CellCursor(d, 0, 2, 2, 0), QStringLiteral("жж"));
         ExpectSameLayoutAsFresh(d);
         NthTable(d, 0)->removeRows(1, 1);
         TypeAt(CellCursor(d, 0, 1, 2, 0), QStringLiteral("жж"));
       }},
      {"a cell spanning two columns above",
       [](QTextDocument* d) {
         NthTable(d, 0)->mergeCells(0, 0, 1, 2);
         TypeAt(CellCursor(d, 0, 1, 1, 7), QStringLiteral("жж"));
       }},
      {"a nested table and its outer table",
       [](QTextDocument* d) {
         QTextCursor c = CellCursor(d, 0, 1, 1, 0);
         QTextTable* nested = c.insertTable(2, 2);
         c.insertText(QStringLiteral("Вложенная"));
         TypeAt(nested->cellAt(0, 0).lastCursorPosition(), QStringLiteral("жж"));
         TypeAt(CellCursor(d, 0, 1, 0, 7), QStringLiteral("жж"));
       }},
      {"a cell of a row broken across pages",
       [](QTextDocument* d) {
         QTextCursor c(d);
         c.setPosition(NthTable(d, 0)->cellAt(1, 0).lastPosition());
         c.insertBlock();
         c.insertText(QStringLiteral("самая длинная строка этого столбца"));
         for (int k = 1; k <= 80; ++k) {
           c.insertBlock();
           c.insertText(QStringLiteral("строка %1").arg(k));
         }
         QTextBlock block = NthTable(d, 0)->cellAt(1, 0).firstCursorPosition().block();
         const double page = d->pageSize().height();
         const int firstPage = int(d->documentLayout()->blockBoundingRect(block).top() / page);
         for (int k = 0; k < 72; ++k) block = block.next();
         ASSERT_GT(int(d->documentLayout()->blockBoundingRect(block).top() / page), firstPage);
         c.setPosition(block.position() + 7);
         TypeAt(c, QStringLiteral("жж"));
       }},
  };
  ExpectEveryCase(cases);
}

// A letter that leaves its paragraph as tall as it was lays out again the paragraph or table it is
// typed in and the items beside it, not the document; a new paragraph lays out what follows until
// the pages fall back into step.
TEST(PagedLayoutTest, AKeyLaysOutOnlyTheItemsAroundIt) {
  PagedEditor editor;
  editor.BeginWriting();
  WriteSampleReport(editor.Doc(), 16);
  editor.Format();
  QTextDocument* document = editor.Document();
  const int full = EngineFullLayouts(document);
  const struct {
    const char* name;
    std::function<QTextCursor()> caret;
  } places[] = {
      {"prose above the tables", [&] { return ProseCursor(document, 0); }},
      {"a cell of the fourth table", [&] { return CellCursor(document, 3, 1, 1, 2); }},
      {"prose at the end", [&] { return ProseCursor(document, 15); }},
  };
  for (const auto& place : places) {
    SCOPED_TRACE(place.name);
    for (const QString& key : {QStringLiteral("ж"), QStringLiteral("\n")}) {
      SCOPED_TRACE(key.toStdString());
      const int before = EngineItemsLaidOut(document);
      QTextCursor caret = place.caret();
      if (key == QStringLiteral("\n"))
        caret.insertBlock();
      else
        caret.insertText(key);
      if (key != QStringLiteral("\n")) {
        EXPECT_LE(EngineItemsLaidOut(document) - before, 4);
      }
      ExpectSameLayoutAsFresh(document);
    }
  }
  EXPECT_EQ(EngineFullLayouts(document), full);
}

TEST(PagedLayoutTest, KeptWholeRowsStayExact) {
  // A table whose rows are moved whole to the next page: typing in the row lengthened to the
  // page foot and in the row moved on.
  PagedEditor editor;
  editor.BeginWriting();
  editor.AddNL(QStringLiteral("Таблица"), 1, 0);
  TableLook look = TableLook::Report();
  look.keepRowsWhole = true;
  RichTable table = editor.AddTable(60, 2, look);
  for (int r = 0; r < 60; ++r)
    for (int c = 0; c < 2; ++c) {
      RichDocument cell = table.Cell(r, c);
      cell.Clear();
      cell.AddNL(QStringLiteral("Лето %1").arg(7500 + r), 0, 0);
      cell.AddNL(QStringLiteral("месяц Рамхатъ"), 0, 0);
    }
  editor.Format();
  QTextTable* qtable = table.Table();
  int lengthened = -1;
  for (int r = 0; r < 59 && lengthened < 0; ++r)
    if (PageFillOf(qtable->cellAt(r, 0).format()) > 0) lengthened = r;
  ASSERT_GE(lengthened, 0);
  for (int r : {lengthened, lengthened + 1}) {
    SCOPED_TRACE(r);
    QTextCursor c(editor.Document());
    c.setPosition(qtable->cellAt(r, 0).firstPosition() + 2);
    TypeAt(c, QStringLiteral("жжж"));
    ExpectSameLayoutAsFresh(editor.Document());
  }
}

TEST(PagedLayoutTest, ManyKeysInARowStayExact) {
  // A run of typing with wraps and deletions in between, checked once at the end.
  PagedEditor editor;
  editor.BeginWriting();
  WriteSampleReport(editor.Doc(), 12);
  editor.Format();
  QTextCursor cursor = ProseCursor(editor.Document(), 0);
  for (int k = 0; k < 150; ++k) {
    if (k % 7 == 6)
      cursor.deletePreviousChar();
    else
      cursor.insertText(k % 5 == 4 ? QStringLiteral(" ") : QStringLiteral("к"));
  }
  ExpectSameLayoutAsFresh(editor.Document());
}

// A change of the whole document (the first layout, the page setup, the default font) is laid
// out afresh.
TEST(PagedLayoutTest, WholeDocumentChangesLayOutAfresh) {
  PagedEditor editor;
  editor.BeginWriting();
  WriteSampleReport(editor.Doc(), 16);
  editor.Format();
  ASSERT_GE(editor.PageCount(), 4);
  {
    SCOPED_TRACE("first layout");
    ExpectSameLayoutAsFresh(editor.Document());
  }
  {
    SCOPED_TRACE("landscape pages");
    PageSetup landscape = editor.Page();
    landscape.orientation = QPageLayout::Landscape;
    editor.SetPageSetup(landscape);
    ExpectSameLayoutAsFresh(editor.Document());
  }
  {
    SCOPED_TRACE("a larger default font");
    QFont font = editor.Document()->defaultFont();
    font.setPointSizeF(font.pointSizeF() + 3);
    editor.Document()->setDefaultFont(font);
    ExpectSameLayoutAsFresh(editor.Document());
  }
}

TEST(PagedLayoutTest, ManyKeysInACellStayExact) {
  // A run of typing in a report table cell, with deletions in between, checked once at the end:
  // a short paragraph grows past its column's natural width and wraps; a long one, which its
  // column already wraps, grows by more lines.
  for (const bool longParagraph : {false, true}) {
    SCOPED_TRACE(longParagraph ? "a long paragraph" : "a short paragraph");
    PagedEditor editor;
    editor.BeginWriting();
    WriteSampleReport(editor.Doc(), 12);
    editor.Format();
    if (longParagraph) CellCursor(editor.Document(), 1, 1, 1, 0).insertText(LongCellText());
    QTextCursor cursor = CellCursor(editor.Document(), 1, 1, 1, 4);
    for (int k = 0; k < 80; ++k) {
      if (k % 7 == 6)
        cursor.deletePreviousChar();
      else
        cursor.insertText(k % 5 == 4 ? QStringLiteral(" ") : QStringLiteral("к"));
    }
    ExpectSameLayoutAsFresh(editor.Document());
  }
}

TEST(PagedLayoutTest, RandomEditsStayExact) {
  // Keys at random places of a report whose tables have columns that follow their text, given
  // percentages, fixed widths or a long paragraph to wrap: letters, a long word, spaces, tabs,
  // a bold letter, a right-to-left letter, line and paragraph breaks, deletions, in prose and in
  // cells. After every key the pages are compared with a fresh layout.
  PagedEditor editor;
  editor.BeginWriting();
  WriteSampleReport(editor.Doc(), 10);
  editor.Format();
  QTextDocument* document = editor.Document();
  GiveTablesEveryKindOfColumn(document);
  std::mt19937 random(7);
  for (int k = 0; k < 120; ++k) {
    const QString key = TypeRandomKey(document, random);
    SCOPED_TRACE(QStringLiteral("key %1: %2").arg(k).arg(key).toStdString());
    ExpectSameLayoutAsFresh(document);
    if (::testing::Test::HasFailure()) return;
  }
}

TEST(PagedLayoutTest, ADocumentOfManyFontsLaysOut) {
  // A generated document with tens of font variants, super- and subscripts and emoji: laying it
  // out fills Qt's font cache past the point where Qt empties it in the middle of a line, which
  // freed the font of the line's previous piece while the line still read it.
  for (const unsigned seed : {137u, 26u}) {
    SCOPED_TRACE(seed);
    PagedEditor editor;
    DocumentGenerator(seed, DocumentGenerator::Reach::Everything).Fill(editor.Document());
    editor.Format();
    EXPECT_GT(editor.PageCount(), 0);
  }
}
