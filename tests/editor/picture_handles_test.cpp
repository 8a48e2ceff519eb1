// Objects in the text driven by the mouse as a user drives them: a click selects a picture and
// shows its handles, a drag on a handle resizes it in one undo step (corners keep its proportions
// unless Shift is held, sizes stay within bounds), Escape or a click elsewhere lets it go, a
// double click opens its size dialog, and the new size is kept by every format; the icon at a
// table's corner selects that table, the inner one of nested tables too.
#include <gtest/gtest.h>

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QApplication>
#include <QGraphicsScene>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTextBlock>
#include <QTextTable>

#include "CommandDialogs.h"
#include "DialogAnswers.h"
#include "DocumentFormats.h"
#include "EditorActions.h"
#include "EditorOperations.h"
#include "InsertDialogs.h"
#include "PagedEditor.h"
#include "Redact.h"
#include "RtfFormat.h"

namespace {

constexpr double kZoom = 200;
const QString kText = QStringLiteral("Перед рисунком ");

class PictureHandles : public ::testing::Test {
 public:
  void SetUp() override {
    window.resize(1000, 760);
    window.show();
    editor = window.ActiveEditor;
    editor->Clear();
    editor->Format();
    QTextCursor cursor(editor->Document());
    cursor.insertText(kText);
    editor->SetTextCursor(cursor);
    QImage image(80, 40, QImage::Format_RGB32);
    image.fill(QColor(60, 140, 90));
    editor->Operations().InsertPictureSized(image, QSizeF(80, 40));
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(QStringLiteral(" и после него."));
    editor->Document()->clearUndoRedoStacks();
    editor->SetZoomPercent(kZoom);
    editor->ShowPage(0);
    QApplication::processEvents();
  }
  void TearDown() override { Answers().commandDialog = {}; }

  QPoint OnScreen(const QPointF& layoutPoint) const { return editor->mapFromScene(layoutPoint); }
  void Mouse(QEvent::Type type, const QPoint& at, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
             Qt::MouseButton button = Qt::LeftButton) {
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent event(type, QPointF(at), editor->viewport()->mapToGlobal(QPointF(at)),
                      type == QEvent::MouseMove ? Qt::NoButton : button, held, modifiers);
    QApplication::sendEvent(editor->viewport(), &event);
    QApplication::processEvents();
  }
  void Click(const QPointF& layoutPoint) {
    Mouse(QEvent::MouseButtonPress, OnScreen(layoutPoint));
    Mouse(QEvent::MouseButtonRelease, OnScreen(layoutPoint));
  }
  QSizeF PictureSize() const {
    QTextCursor probe(editor->Document());
    probe.setPosition(kPicture + 1);
    const QTextImageFormat format = probe.charFormat().toImageFormat();
    return {format.width(), format.height()};
  }
  QAction* Act(const char* name) { return window.Commands->findChild<QAction*>(QString::fromLatin1(name)); }

  static constexpr int kPicture = 15;  // after kText
  TRedact window;
  PagedEditor* editor = nullptr;
};

// Where each handle sits on the picture: fractions of its width and height, clockwise from the
// top-left corner.
constexpr QPointF kHandleSpots[] = {{0, 0}, {0.5, 0}, {1, 0}, {1, 0.5}, {1, 1}, {0.5, 1}, {0, 1}, {0, 0.5}};
enum Handle { TopLeft, Top, TopRight, Right, BottomRight, Bottom, BottomLeft, Left };

}  // namespace

TEST_F(PictureHandles, AClickSelectsAPictureAndEscapeOrAClickElsewhereLetsItGo) {
  ASSERT_EQ(kText.size(), kPicture);
  const QRectF picture = editor->PictureRect(kPicture);
  ASSERT_EQ(picture.size(), QSizeF(80, 40));
  EXPECT_EQ(editor->PictureAt(picture.center()), kPicture);
  EXPECT_EQ(editor->PictureAt(picture.topLeft() - QPointF(30, 0)), -1);
  EXPECT_FALSE(Act("picture_properties")->isEnabled());

  Click(picture.center());
  EXPECT_EQ(editor->Operations().SelectedPicture(), kPicture);
  EXPECT_TRUE(Act("picture_properties")->isEnabled());
  // The frame and its handles are drawn on screen round the picture, in the frame's colour.
  const QImage shot = editor->viewport()->grab().toImage();
  const QPoint corner = OnScreen(picture.bottomRight());
  EXPECT_GT(shot.pixelColor(corner + QPoint(-1, -1)).blue(), 150);

  QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(editor->viewport(), &escape);
  QApplication::processEvents();
  EXPECT_EQ(editor->Operations().SelectedPicture(), -1);
  EXPECT_EQ(editor->TextCursor().position(), kPicture + 1);
  EXPECT_FALSE(Act("picture_properties")->isEnabled());

  // A right click selects the picture too, for the context menu's picture properties.
  Mouse(QEvent::MouseButtonPress, OnScreen(picture.center()), Qt::NoModifier, Qt::RightButton);
  Mouse(QEvent::MouseButtonRelease, OnScreen(picture.center()), Qt::NoModifier, Qt::RightButton);
  ASSERT_EQ(editor->Operations().SelectedPicture(), kPicture);
  EXPECT_TRUE(Act("picture_properties")->isEnabled());
  Click(picture.topLeft() - QPointF(60, -20));
  EXPECT_EQ(editor->Operations().SelectedPicture(), -1);
  EXPECT_FALSE(editor->TextCursor().hasSelection());
}

TEST_F(PictureHandles, DraggingAHandleResizesThePictureInOneUndoStep) {
  const QSizeF limit = editor->Operations().PictureSizeLimit();
  const double least = EditorOperations::kMinPictureSide;
  const struct {
    const char* name;
    Handle handle;
    QPointF by;  // layout units
    Qt::KeyboardModifiers modifiers;
    QSizeF expected;
  } cases[] = {
      {"a corner keeps the proportions", BottomRight, {40, 0}, Qt::NoModifier, {120, 60}},
      {"the top-left corner too", TopLeft, {20, 10}, Qt::NoModifier, {60, 30}},
      {"Shift frees the corner", BottomRight, {40, 10}, Qt::ShiftModifier, {120, 50}},
      {"a side changes its width", Right, {20, 30}, Qt::NoModifier, {100, 40}},
      {"a side changes its height", Bottom, {10, 20}, Qt::NoModifier, {80, 60}},
      {"the left side widens leftwards", Left, {-30, 0}, Qt::NoModifier, {110, 40}},
      {"too small: a few units at least", Bottom, {0, -100}, Qt::NoModifier, {80, least}},
      {"too small by a corner keeps proportions", BottomRight, {-200, -200}, Qt::NoModifier, {2 * least, least}},
      {"too wide: the text's width", Right, {5000, 0}, Qt::NoModifier, {limit.width(), 40}},
      {"too large by a corner", BottomRight, {5000, 0}, Qt::NoModifier, {limit.width(), limit.width() / 2}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(editor->Operations().SelectPicture(kPicture));
    QApplication::processEvents();
    const QRectF picture = editor->PictureRect(kPicture);
    const QPointF spot = kHandleSpots[c.handle];
    const QPointF handle(picture.left() + spot.x() * picture.width(), picture.top() + spot.y() * picture.height());
    Mouse(QEvent::MouseButtonPress, OnScreen(handle), c.modifiers);
    Mouse(QEvent::MouseMove, OnScreen(handle + c.by / 2), c.modifiers);
    Mouse(QEvent::MouseMove, OnScreen(handle + c.by), c.modifiers);
    Mouse(QEvent::MouseButtonRelease, OnScreen(handle + c.by), c.modifiers);
    // A screen pixel is half a layout unit at this zoom; sizes are rounded to whole units.
    EXPECT_NEAR(PictureSize().width(), c.expected.width(), 1.01);
    EXPECT_NEAR(PictureSize().height(), c.expected.height(), 1.01);
    EXPECT_EQ(editor->Operations().SelectedPicture(), kPicture);
    EXPECT_EQ(editor->PictureRect(kPicture).size(), PictureSize());
    editor->Undo();
    EXPECT_EQ(PictureSize(), QSizeF(80, 40));
    EXPECT_FALSE(editor->Document()->isUndoAvailable());
  }
}

TEST_F(PictureHandles, ADoubleClickOpensTheSizeDialogOnThePicture) {
  QSize shown, natural;
  Answers().commandDialog = [&](QDialog* dialog) {
    auto* size = static_cast<TPictureSizeDialog*>(dialog);
    shown = size->Size();
    size->Width()->setValue(160);  // proportions kept: 160 x 80
    return int(QDialog::Accepted);
  };
  const QPoint centre = OnScreen(editor->PictureRect(kPicture).center());
  Mouse(QEvent::MouseButtonPress, centre);
  Mouse(QEvent::MouseButtonRelease, centre);
  Mouse(QEvent::MouseButtonDblClick, centre);
  Mouse(QEvent::MouseButtonRelease, centre);
  EXPECT_EQ(shown, QSize(80, 40));
  EXPECT_EQ(PictureSize(), QSizeF(160, 80));
  editor->Undo();
  EXPECT_EQ(PictureSize(), QSizeF(80, 40));
  EXPECT_FALSE(editor->Document()->isUndoAvailable());

  // The same dialog from the menu item; a size beyond the text is brought within it.
  Answers().commandDialog = [](QDialog* dialog) {
    static_cast<TPictureSizeDialog*>(dialog)->Width()->setValue(9000);
    return int(QDialog::Accepted);
  };
  ASSERT_TRUE(editor->Operations().SelectPicture(kPicture));
  QApplication::processEvents();
  Act("picture_properties")->trigger();
  EXPECT_NEAR(PictureSize().width(), editor->Operations().PictureSizeLimit().width(), 1);
  EXPECT_NEAR(PictureSize().height(), PictureSize().width() / 2, 1);
}

TEST_F(PictureHandles, TheNewSizeIsKeptByEveryFormat) {
  ASSERT_TRUE(editor->Operations().ResizePicture(kPicture, QSizeF(130, 52)));
  DocumentProperties properties;
  const auto sizeIn = [](const QTextDocument& document) {
    for (QTextBlock b = document.begin(); b.isValid(); b = b.next())
      for (auto it = b.begin(); !it.atEnd(); ++it)
        if (it.fragment().charFormat().isImageFormat()) {
          const QTextImageFormat f = it.fragment().charFormat().toImageFormat();
          return QSizeF(f.width(), f.height());
        }
    return QSizeF();
  };
  QTextDocument native, rtf;
  ReadNative(WriteNative(editor->Document(), properties), &native, &properties);
  EXPECT_EQ(sizeIn(native), QSizeF(130, 52));
  ReadRtf(WriteRtf(editor->Document(), properties), &rtf, &properties);
  EXPECT_NEAR(sizeIn(rtf).width(), 130, 0.5);
  EXPECT_NEAR(sizeIn(rtf).height(), 52, 0.5);
  EXPECT_TRUE(WriteHtml(editor->Document(), properties, "x").contains("width=\"130\""));
  QByteArray content;
  for (const auto& [name, bytes] : OdtPackageFiles(editor->Document(), properties, "x"))
    if (name == "content.xml") content = bytes;
  const QRegularExpressionMatch frame = QRegularExpression(
      R"re(<draw:frame[^>]*svg:width="([0-9.]+)mm"[^>]*svg:height="([0-9.]+)mm")re").match(QString::fromUtf8(content));
  ASSERT_TRUE(frame.hasMatch());
  EXPECT_NEAR(frame.captured(1).toDouble() / frame.captured(2).toDouble(), 130.0 / 52, 0.02);
}

TEST_F(PictureHandles, TheTableIconSelectsItsTableTheInnerOneToo) {
  QTextCursor cursor(editor->Document());
  cursor.movePosition(QTextCursor::End);
  editor->SetTextCursor(cursor);
  ASSERT_EQ(editor->Operations().InsertTable(3, 3, TableLook::Report()), QString());
  QTextTable* outer = editor->Operations().CaretTable();
  ASSERT_TRUE(outer);
  cursor = outer->cellAt(1, 1).firstCursorPosition();
  editor->SetTextCursor(cursor);
  ASSERT_EQ(editor->Operations().InsertTable(2, 2, TableLook::Report()), QString());
  QTextTable* inner = editor->Operations().CaretTable();
  ASSERT_NE(inner, outer);
  QApplication::processEvents();

  const struct {
    const char* name;
    QTextTable* table;
    int rows, columns;
  } cases[] = {{"the outer table", outer, 3, 3}, {"the inner table", inner, 2, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QRectF icon = editor->TableIconRect(c.table);
    const QRectF frame = editor->Document()->documentLayout()->frameBoundingRect(c.table);
    EXPECT_LT(icon.right(), frame.left());
    // The pointer goes from the table to its icon, over the cell round an inner table.
    Mouse(QEvent::MouseMove, OnScreen(frame.topLeft() + QPointF(10, 10)), Qt::NoModifier, Qt::NoButton);
    Mouse(QEvent::MouseMove, OnScreen(icon.bottomRight() + QPointF(3, 3)), Qt::NoModifier, Qt::NoButton);
    ASSERT_EQ(editor->IconTable(), c.table);
    Click(icon.center());
    int firstRow = -1, rows = 0, firstColumn = -1, columns = 0;
    const QTextCursor selection = editor->TextCursor();
    selection.selectedTableCells(&firstRow, &rows, &firstColumn, &columns);
    EXPECT_EQ(selection.currentTable(), c.table);
    EXPECT_EQ(std::tuple(firstRow, rows, firstColumn, columns), std::tuple(0, c.rows, 0, c.columns));
  }
  // With the pointer outside any table, the icon is the caret's table's; outside both, none.
  Mouse(QEvent::MouseMove, OnScreen(editor->PictureRect(kPicture).center()), Qt::NoModifier, Qt::NoButton);
  editor->SetTextCursor(inner->cellAt(1, 1).firstCursorPosition());
  QApplication::processEvents();
  EXPECT_EQ(editor->IconTable(), inner);
  cursor.setPosition(0);
  editor->SetTextCursor(cursor);
  QApplication::processEvents();
  EXPECT_EQ(editor->IconTable(), nullptr);
}
