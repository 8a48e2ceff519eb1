// The editor's document layout: whatever path an edit takes (lines broken again in place or Qt's
// own pass), the pages afterwards are exactly those of a fresh layout of the same document.
#include <gtest/gtest.h>

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextTable>
#include <functional>
#include <memory>

#include "PagedEditor.h"
#include "PagedLayout.h"
#include "ReportSample.h"

namespace {

// Lays out a copy of `document` from scratch with Qt's own layout and the same page settings.
std::unique_ptr<QTextDocument> FreshLayoutOf(const QTextDocument* document) {
  std::unique_ptr<QTextDocument> fresh(document->clone());
  fresh->setUseDesignMetrics(document->useDesignMetrics());
  fresh->setDefaultFont(document->defaultFont());
  fresh->setDocumentMargin(document->documentMargin());
  fresh->rootFrame()->setFrameFormat(document->rootFrame()->frameFormat());
  fresh->setPageSize(document->pageSize());
  fresh->documentLayout()->documentSize();
  return fresh;
}

// Every paragraph (cells included) and every table where a fresh layout puts it, line by line.
void ExpectSameLayoutAsFresh(const QTextDocument* document) {
  const auto fresh = FreshLayoutOf(document);
  QAbstractTextDocumentLayout* ours = document->documentLayout();
  QAbstractTextDocumentLayout* theirs = fresh->documentLayout();
  ASSERT_EQ(ours->pageCount(), theirs->pageCount());
  ASSERT_EQ(ours->documentSize().height(), theirs->documentSize().height());
  ASSERT_EQ(document->blockCount(), fresh->blockCount());
  for (QTextBlock a = document->begin(), b = fresh->begin(); a.isValid(); a = a.next(), b = b.next()) {
    SCOPED_TRACE(a.text().left(30).toStdString());
    ASSERT_EQ(ours->blockBoundingRect(a), theirs->blockBoundingRect(b));
    ASSERT_EQ(a.layout()->lineCount(), b.layout()->lineCount());
    for (int i = 0; i < a.layout()->lineCount(); ++i) {
      const QTextLine la = a.layout()->lineAt(i), lb = b.layout()->lineAt(i);
      EXPECT_EQ(la.position(), lb.position());
      EXPECT_EQ(la.textStart(), lb.textStart());
      EXPECT_EQ(la.textLength(), lb.textLength());
    }
  }
  const QList<QTextFrame*> ourFrames = document->rootFrame()->childFrames();
  const QList<QTextFrame*> theirFrames = fresh->rootFrame()->childFrames();
  ASSERT_EQ(ourFrames.size(), theirFrames.size());
  for (qsizetype i = 0; i < ourFrames.size(); ++i)
    EXPECT_EQ(ours->frameBoundingRect(ourFrames[i]), theirs->frameBoundingRect(theirFrames[i]));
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

struct EditCase {
  const char* name;
  std::function<void(QTextDocument*)> edit;
  bool inPlace;  // the edit is expected to leave everything after the paragraph alone
};

}  // namespace

TEST(PagedLayoutTest, EveryEditLeavesTheLayoutOfAFreshLayout) {
  const EditCase cases[] = {
      {"a letter typed in prose above tables",
       [](QTextDocument* d) { ProseCursor(d, 0).insertText(QStringLiteral("ж")); }, true},
      {"a letter typed on a later page",
       [](QTextDocument* d) { ProseCursor(d, 9).insertText(QStringLiteral("ж")); }, true},
      {"a letter deleted",
       [](QTextDocument* d) { ProseCursor(d, 1).deletePreviousChar(); }, true},
      {"typing undone",
       [](QTextDocument* d) {
         ProseCursor(d, 2).insertText(QStringLiteral("ё"));
         d->undo();
       },
       true},
      {"a long word that adds a line",
       [](QTextDocument* d) { ProseCursor(d, 0).insertText(QString(90, QChar(u'ш'))); }, false},
      {"a large letter that makes its line taller",
       [](QTextDocument* d) {
         QTextCharFormat big;
         big.setFontPointSize(28);
         ProseCursor(d, 0).insertText(QStringLiteral("Я"), big);
       },
       false},
      {"a new paragraph",
       [](QTextDocument* d) { ProseCursor(d, 0).insertBlock(); }, false},
      {"a selection across paragraphs deleted",
       [](QTextDocument* d) {
         QTextCursor c = ProseCursor(d, 0);
         c.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor);
         c.removeSelectedText();
       },
       false},
      {"a letter typed in a table cell",
       [](QTextDocument* d) {
         QTextTable* table = qobject_cast<QTextTable*>(d->rootFrame()->childFrames().first());
         table->cellAt(1, 1).firstCursorPosition().insertText(QStringLiteral("ж"));
       },
       false},
      {"a paragraph turned centred",
       [](QTextDocument* d) {
         QTextBlockFormat centred;
         centred.setAlignment(Qt::AlignHCenter);
         ProseCursor(d, 0).mergeBlockFormat(centred);
       },
       false},
  };
  for (const EditCase& c : cases) {
    SCOPED_TRACE(c.name);
    PagedEditor editor;
    editor.BeginWriting();
    WriteSampleReport(editor.Doc(), 16);
    editor.Format();
    ASSERT_GE(editor.PageCount(), 4);
    const PagedLayoutCounts before = LayoutCounts(editor.Document());
    c.edit(editor.Document());
    const PagedLayoutCounts after = LayoutCounts(editor.Document());
    EXPECT_EQ(after.inPlace > before.inPlace, c.inPlace);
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
  EXPECT_GT(LayoutCounts(editor.Document()).inPlace, 100);
  ExpectSameLayoutAsFresh(editor.Document());
}

// A change of the whole document (the first layout, the page setup, the default font) is laid
// out in one pass; the pages are those Qt's own layout makes in its timed steps.
TEST(PagedLayoutTest, WholeDocumentChangesLayOutAsQtDoes) {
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
