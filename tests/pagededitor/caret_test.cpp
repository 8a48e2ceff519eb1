// The paged editor's caret and scrolling, driven by keys and the mouse as a user drives them:
// PageUp/PageDown by a screenful, the document's ends with their margins, word-sized undo,
// typing beside hyperlinks, and scrolling while a selection is dragged past the view.
#include <gtest/gtest.h>

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QTextTable>

#include "EditorOperations.h"
#include "PagedEditor.h"
#include "RichFormats.h"

namespace {

// Types `text` as key presses with their characters (QTest only types ASCII).
void Type(QWidget* widget, const QString& text) {
  for (const QChar c : text) {
    const int key = c == u' ' ? Qt::Key_Space : Qt::Key_unknown;
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
    QApplication::sendEvent(widget, &release);
  }
}

// A shown editor of `paragraphs` numbered paragraphs of prose, focused, caret at the start.
void ShowProse(PagedEditor& editor, int paragraphs) {
  editor.Clear();
  for (int i = 0; i < paragraphs; ++i)
    editor.AddNL(QStringLiteral("Абзац %1: тихая вода берега точит.").arg(i + 1), 0, 0);
  editor.Format();
  editor.resize(700, 500);
  editor.show();
  editor.setFocus();
  QApplication::processEvents();
}

double SceneTopOfView(const PagedEditor& editor) { return editor.mapToScene(QPoint(0, 0)).y(); }

double CaretY(const PagedEditor& editor) {
  const QTextCursor cursor = editor.TextCursor();
  const QTextBlock block = cursor.block();
  const QRectF rect = editor.Document()->documentLayout()->blockBoundingRect(block);
  return rect.top() + block.layout()->lineForTextPosition(cursor.positionInBlock()).y();
}

bool CaretInView(const PagedEditor& editor) {
  const QPointF top = editor.mapFromScene(QPointF(0, CaretY(editor)));
  return top.y() >= 0 && top.y() < editor.viewport()->height();
}

}  // namespace

TEST(CaretTest, PageDownMovesTheCaretAScreenfulAndTheNextKeyTypesThere) {
  PagedEditor editor;
  ShowProse(editor, 300);
  QScrollBar* bar = editor.verticalScrollBar();
  const int screen = editor.viewport()->height();
  const double startY = CaretY(editor);
  const int top = bar->value();
  QTest::keyClick(editor.viewport(), Qt::Key_PageDown);
  EXPECT_EQ(bar->value() - top, screen);
  const double downY = CaretY(editor);
  EXPECT_GT(downY - startY, screen / 2);
  EXPECT_TRUE(CaretInView(editor));
  const int position = editor.TextCursor().position();
  Type(editor.viewport(), QStringLiteral("ж"));
  EXPECT_EQ(editor.Document()->characterAt(position), QChar(u'ж'));

  // Shift extends the selection by the next screenful; PageUp comes back without it.
  QTest::keyClick(editor.viewport(), Qt::Key_PageDown, Qt::ShiftModifier);
  EXPECT_EQ(bar->value() - top, 2 * screen);
  EXPECT_EQ(editor.TextCursor().anchor(), position + 1);
  EXPECT_GT(CaretY(editor) - downY, screen / 2);
  EXPECT_TRUE(CaretInView(editor));
  const int selectedTo = editor.TextCursor().position();
  QTest::keyClick(editor.viewport(), Qt::Key_PageUp);
  EXPECT_EQ(bar->value() - top, screen);
  EXPECT_FALSE(editor.TextCursor().hasSelection());
  EXPECT_TRUE(CaretInView(editor));
  EXPECT_LT(editor.TextCursor().position(), selectedTo);
}

TEST(CaretTest, CtrlHomeAndCtrlEndShowThePageMargins) {
  PagedEditor editor;
  ShowProse(editor, 300);
  QTest::keyClick(editor.viewport(), Qt::Key_End, Qt::ControlModifier);
  EXPECT_EQ(editor.TextCursor().position(), editor.Document()->characterCount() - 1);
  EXPECT_TRUE(CaretInView(editor));
  // Below the last line: the bottom margin of its sheet down to the sheet's edge, where the
  // view is tall enough for it.
  const int lastPage = editor.PageCount() - 1;
  const double sheetBottom = editor.PageRect(lastPage).bottom();
  const double viewBottom = editor.mapToScene(QPoint(0, editor.viewport()->height())).y();
  const double screen = editor.viewport()->height() * 100.0 / editor.ZoomPercent();
  EXPECT_GE(viewBottom, std::min(sheetBottom, CaretY(editor) + screen - 2) - 2);

  QTest::keyClick(editor.viewport(), Qt::Key_Home, Qt::ControlModifier);
  EXPECT_EQ(editor.TextCursor().position(), 0);
  EXPECT_LE(SceneTopOfView(editor), editor.PageRect(0).top());
}

TEST(CaretTest, UndoTakesBackTypingAWordAtATimeAndCtrlYRedoes) {
  PagedEditor editor;
  editor.resize(600, 400);
  editor.show();
  editor.setFocus();
  QApplication::processEvents();
  Type(editor.viewport(), QStringLiteral("два слова, три"));
  QTest::keyClick(editor.viewport(), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(editor.Document()->toPlainText(), QStringLiteral("два слова, "));
  QTest::keyClick(editor.viewport(), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(editor.Document()->toPlainText(), QStringLiteral("два "));
  QTest::keyClick(editor.viewport(), Qt::Key_Y, Qt::ControlModifier);
  EXPECT_EQ(editor.Document()->toPlainText(), QStringLiteral("два слова, "));
  QTest::keyClick(editor.viewport(), Qt::Key_Z, Qt::ControlModifier);
  QTest::keyClick(editor.viewport(), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(editor.Document()->toPlainText(), QString());
}

TEST(CaretTest, TabStepsThroughTableCellsAndAddsARowAfterTheLast) {
  PagedEditor editor;
  ShowProse(editor, 1);
  ASSERT_TRUE(editor.Operations().InsertTable(2, 2, TableLook::Report()).isEmpty());
  QTextTable* table = editor.Operations().CaretTable();
  ASSERT_NE(table, nullptr);
  QTextCursor(table->cellAt(0, 1).firstCursorPosition()).insertText(QStringLiteral("было"));
  editor.SetTextCursor(table->cellAt(0, 0).firstCursorPosition());
  const auto cellOfCaret = [&] {
    const QTextTableCell cell = table->cellAt(editor.TextCursor());
    return std::pair(cell.row(), cell.column());
  };
  const auto cellText = [&](int row, int column) {
    const QTextTableCell cell = table->cellAt(row, column);
    QTextCursor cursor = cell.firstCursorPosition();
    cursor.setPosition(cell.lastPosition(), QTextCursor::KeepAnchor);
    return cursor.selectedText();
  };
  Type(editor.viewport(), QStringLiteral("а"));
  // Tab goes to the next cell and selects what it holds, so typing replaces it.
  QTest::keyClick(&editor, Qt::Key_Tab);
  EXPECT_EQ(cellOfCaret(), std::pair(0, 1));
  EXPECT_EQ(editor.TextCursor().selectedText(), QStringLiteral("было"));
  Type(editor.viewport(), QStringLiteral("б"));
  EXPECT_EQ(cellText(0, 1), QStringLiteral("б"));
  QTest::keyClick(&editor, Qt::Key_Tab);
  EXPECT_EQ(cellOfCaret(), std::pair(1, 0));
  QTest::keyClick(&editor, Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_EQ(cellOfCaret(), std::pair(0, 1));
  QTest::keyClick(&editor, Qt::Key_Tab);
  QTest::keyClick(&editor, Qt::Key_Tab);
  EXPECT_EQ(cellOfCaret(), std::pair(1, 1));
  // Tab in the last cell adds a row and goes to its first cell, as one undo step.
  QTest::keyClick(&editor, Qt::Key_Tab);
  EXPECT_EQ(table->rows(), 3);
  EXPECT_EQ(cellOfCaret(), std::pair(2, 0));
  Type(editor.viewport(), QStringLiteral("в"));
  EXPECT_EQ(cellText(2, 0), QStringLiteral("в"));
  EXPECT_FALSE(editor.Document()->toPlainText().contains(u'\t'));
  editor.Undo();
  editor.Undo();
  EXPECT_EQ(table->rows(), 2);
  // Shift+Tab in the first cell stays there.
  editor.SetTextCursor(table->cellAt(0, 0).firstCursorPosition());
  QTest::keyClick(&editor, Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_EQ(cellOfCaret(), std::pair(0, 0));
  // Outside a table Tab still types a tab.
  editor.SetTextCursor(QTextCursor(editor.Document()));
  QTest::keyClick(&editor, Qt::Key_Tab);
  EXPECT_EQ(editor.Document()->characterAt(0), QChar(u'\t'));
}

TEST(CaretTest, TypingAtTheStartOrEndOfAHyperlinkDoesNotExtendIt) {
  struct Case {
    const char* name;
    bool linkFirst;  // the paragraph starts with the link
    bool textAfter;  // plain text follows the link
    int caret;       // where to type, from the paragraph's start
    bool typedIsLink;
  };
  // The paragraph is "Смотри " + link "ссылка" + " дальше", or parts of it.
  const Case cases[] = {
      {"at the end of a link that ends the paragraph", false, false, 13, false},
      {"at the end of a link followed by text", false, true, 13, false},
      {"at the start of a link that starts the paragraph", true, true, 0, false},
      {"at the end of a link that is the whole paragraph", true, false, 6, false},
      {"inside a link", false, true, 9, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PagedEditor editor;
    editor.Clear();
    editor.AddNL(c.linkFirst ? QString() : QStringLiteral("Смотри "), 0, 0);
    editor.Add(QStringLiteral("ссылка"), 4);
    if (c.textAfter) editor.Add(QStringLiteral(" дальше"), 0);
    editor.Format();
    editor.resize(600, 400);
    editor.show();
    editor.setFocus();
    QApplication::processEvents();
    QTextCursor cursor(editor.Document());
    cursor.setPosition(c.caret);
    editor.SetTextCursor(cursor);
    Type(editor.viewport(), QStringLiteral("ж"));
    ASSERT_EQ(editor.Document()->characterAt(c.caret), QChar(u'ж'));
    QTextCursor typed(editor.Document());
    typed.setPosition(c.caret + 1);
    EXPECT_EQ(typed.charFormat().isAnchor(), c.typedIsLink);
    EXPECT_EQ(typed.charFormat().hasProperty(RichProperty::JumpId), c.typedIsLink);
  }
}

TEST(CaretTest, DraggingASelectionPastTheViewScrollsFasterFartherOut) {
  PagedEditor editor;
  ShowProse(editor, 300);
  QWidget* view = editor.viewport();
  const QPoint inside(view->width() / 2, view->height() / 2);
  QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, inside);
  const int start = editor.TextCursor().position();
  // Past the bottom edge: the view scrolls by itself and the selection follows.
  QMouseEvent below(QEvent::MouseMove, QPointF(inside.x(), view->height() + 10),
                    view->mapToGlobal(QPointF(inside.x(), view->height() + 10)), Qt::NoButton,
                    Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(view, &below);
  const int before = editor.verticalScrollBar()->value();
  EXPECT_TRUE(QTest::qWaitFor([&] { return editor.verticalScrollBar()->value() > before; }, 2000));
  EXPECT_TRUE(editor.TextCursor().hasSelection());
  EXPECT_EQ(editor.TextCursor().anchor(), start);
  EXPECT_GT(editor.TextCursor().position(), start);
  // Releasing the button stops it.
  QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, QPoint(inside.x(), view->height() - 1));
  const int stopped = editor.verticalScrollBar()->value();
  QTest::qWait(100);
  EXPECT_EQ(editor.verticalScrollBar()->value(), stopped);

  // One step of the scrolling, with the pointer a little and far below the view.
  const auto firstStep = [&](int beyond) {
    QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, inside);
    const QPointF at(inside.x(), view->height() + beyond);
    QMouseEvent move(QEvent::MouseMove, at, view->mapToGlobal(at), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(view, &move);
    const int from = editor.verticalScrollBar()->value();
    EXPECT_TRUE(QTest::qWaitFor([&] { return editor.verticalScrollBar()->value() != from; }, 2000));
    const int step = editor.verticalScrollBar()->value() - from;
    QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, inside);
    return step;
  };
  const int near = firstStep(4);
  const int far = firstStep(120);
  EXPECT_GT(near, 0);
  EXPECT_GT(far, 2 * near);
}
