// The page rulers: the scale's numbers stand clear of its ticks at every zoom and unit; margin
// grips change the page setup, indent markers and tab stops the caret paragraph, each drag one
// undo step; drags that leave no room for text change nothing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <functional>

#include "EditorOperations.h"
#include "PageRulers.h"
#include "Redact.h"
#include "RedactPages.h"

namespace {

// Presses at `from`, moves to `to` and releases there, as a user's drag with `modifiers` held.
void Drag(QWidget* widget, QPointF from, QPointF to, Qt::KeyboardModifiers modifiers = Qt::AltModifier) {
  // The widget's origin on screen is added to each local point to give the event's global
  // position.
  const QPointF global = widget->mapToGlobal(QPoint(0, 0));
  auto send = [&](QEvent::Type type, QPointF at, Qt::MouseButtons buttons) {
    // Alt is held by default. The tab test shows that without it a click snaps to the scale's
    // nearest mark, so with it the positions stand as given.
    QMouseEvent event(type, at, at + global, Qt::LeftButton, buttons, modifiers);
    QApplication::sendEvent(widget, &event);
  };
  send(QEvent::MouseButtonPress, from, Qt::LeftButton);
  // The move through the midpoint means the ruler gets more than one move before the release, as
  // it would during a real drag.
  send(QEvent::MouseMove, (from + to) / 2, Qt::LeftButton);
  send(QEvent::MouseMove, to, Qt::LeftButton);
  // The release carries no pressed buttons, since the left button has just been let go.
  send(QEvent::MouseButtonRelease, to, Qt::NoButton);
}

// Each test starts with two paragraphs, the first holding a tab, at 100 % zoom. The undo stacks
// are cleared so each test can count only its own undo steps.
class Rulers : public ::testing::Test {
 public:
  void SetUp() override {
    window.resize(1100, 800);
    window.show();
    editor = window.ActiveEditor;
    editor->Clear();
    QTextCursor cursor(editor->Document());
    cursor.insertText(QStringLiteral("Первый абзац\tс табуляцией."));
    cursor.insertBlock();
    cursor.insertText(QStringLiteral("Второй абзац."));
    editor->Format();
    editor->SetZoomPercent(100);
    editor->Document()->clearUndoRedoStacks();
    // Events are processed so the window is laid out before the rulers are measured.
    QApplication::processEvents();
    horizontal = window.Pages->SclRVRuler1;
    vertical = window.Pages->SclRVRuler2;
  }

  // The format of the first paragraph, where the tests put the caret.
  QTextBlockFormat First() const { return editor->Document()->firstBlock().blockFormat(); }
  // Layout units per pixel of the ruler.
  double Scale() const {
    // Divides the paper's width in layout units by the width it spans on the ruler in pixels. If
    // the paper spans half as many pixels as it has layout units, the result is 2.
    const PageRuler::Span span = horizontal->Measure();
    return editor->Geometry().paper.width() / (span.paperEnd - span.paperStart);
  }

  TRedact window;
  PagedEditor* editor = nullptr;
  PageRuler* horizontal = nullptr;
  PageRuler* vertical = nullptr;
};

}  // namespace

TEST(RulerScale, NumbersStandClearOfTicksAndOfEachOtherAtEveryZoomAndUnit) {
  QFont font;
  font.setPixelSize(9);
  const QFontMetricsF metrics(font);
  // Covers six unit values, eight zooms from 10 % to 500 %, and both ruler directions. The paper
  // is 297 mm long, starts at pixel 20, and has its zero 35 mm in.
  for (int unit = 0; unit <= 5; ++unit) {
    for (double zoom : {10.0, 25.0, 49.0, 75.0, 100.0, 150.0, 200.0, 500.0}) {
      for (bool horizontal : {true, false}) {
        SCOPED_TRACE(testing::Message() << "unit " << unit << " zoom " << zoom << " horizontal " << horizontal);
        // Pixels per unit at this zoom. At 50 %, one unit takes half the pixels it takes at 100 %.
        const double unitPixels = MmToLayout(MmPerUnit(MeasureUnit(unit)), 96) * zoom / 100;
        const double paper = MmToLayout(297, 96) * zoom / 100;
        const double zero = 20 + MmToLayout(35, 96) * zoom / 100;
        // The ruler is 28 pixels thick when horizontal and 18 when vertical.
        const RulerScale scale = ComputeRulerScale(MeasureUnit(unit), unitPixels, zero, 20, 20 + paper,
                                                   horizontal, horizontal ? 28 : 18, metrics);
        ASSERT_FALSE(scale.labels.empty());
        ASSERT_FALSE(scale.ticks.empty());
        for (const auto& label : scale.labels) {
          // A label's extent is measured along the ruler: left to right when horizontal, top to
          // bottom when vertical.
          const double start = horizontal ? label.box.left() : label.box.top();
          const double end = horizontal ? label.box.right() : label.box.bottom();
          // No tick may fall inside a label's extent, edges included.
          for (const auto& tick : scale.ticks)
            ASSERT_FALSE(tick.at >= start && tick.at <= end) << label.text.toStdString() << " at " << tick.at;
          // The number says how far its place is from the margin.
          const double value = QLocale().toDouble(label.text);
          // The label's distance from zero, in units, must equal the number it shows. The
          // tolerance is relative, plus a tiny fixed part so that a label of 0 can still pass.
          EXPECT_NEAR(std::abs(label.at - zero) / unitPixels, value, 1e-6 * value + 1e-9);
          // Labels stay on the paper, with half a pixel to spare at each end.
          EXPECT_GE(label.at, 20 - 0.5);
          EXPECT_LE(label.at, 20 + paper + 0.5);
        }
        std::vector<RulerScale::Label> labels = scale.labels;
        // After sorting by position, the boxes of neighbouring labels must be at least one pixel
        // apart.
        std::sort(labels.begin(), labels.end(), [](auto& a, auto& b) { return a.at < b.at; });
        for (size_t i = 1; i < labels.size(); ++i) {
          const double gap = horizontal ? labels[i].box.left() - labels[i - 1].box.right()
                                        : labels[i].box.top() - labels[i - 1].box.bottom();
          EXPECT_GE(gap, 1) << labels[i].text.toStdString();
        }
      }
    }
  }
}

TEST_F(Rulers, MarginGripsChangeThePageSetupInOneUndoStep) {
  const PageSetup before = editor->Page();
  // Turns ruler pixels into millimetres, so a drag's length can be compared with the margin's
  // change.
  const double mmPerPixel = LayoutToMm(Scale(), editor->Geometry().dpi);
  // A start grip moves its margin the same way as the drag, and an end grip the opposite way.
  // Dragging the right grip 30 pixels to the right makes the right margin 30 pixels narrower;
  // dragging the bottom grip 35 pixels up makes the bottom margin 35 pixels wider.
  const struct {
    bool horizontal;
    bool start;
    double by;  // pixels along the ruler
    std::function<double(const PageSetup&)> margin;
    double change;  // expected change of that margin in pixels
  } cases[] = {
      {true, true, 40, [](const PageSetup& s) { return s.margins.left(); }, 40},
      {true, false, 30, [](const PageSetup& s) { return s.margins.right(); }, -30},
      {false, true, 25, [](const PageSetup& s) { return s.margins.top(); }, 25},
      {false, false, -35, [](const PageSetup& s) { return s.margins.bottom(); }, 35},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.horizontal << c.start);
    PageRuler* ruler = c.horizontal ? horizontal : vertical;
    const PageRuler::Span span = ruler->Measure();
    // The start grip sits where the text area begins and the end grip where it ends.
    const double at = c.start ? span.textStart : span.textEnd;
    auto point = [&](double along) {
      return c.horizontal ? QPointF(along, 14) : QPointF(9, along);
    };
    // The grip must be hit at its place before the drag; otherwise the drag would test some other
    // part of the ruler.
    ASSERT_EQ(ruler->HitTest(point(at)).part,
              c.start ? PageRuler::Part::StartMargin : PageRuler::Part::EndMargin);
    EXPECT_EQ(ruler->HintOf(ruler->HitTest(point(at))),
              c.horizontal ? (c.start ? QStringLiteral("Левое поле") : QStringLiteral("Правое поле"))
                           : (c.start ? QStringLiteral("Верхнее поле") : QStringLiteral("Нижнее поле")));
    Drag(ruler, point(at), point(at + c.by));
    // The change is checked in millimetres, to within 0.3 mm.
    EXPECT_NEAR(c.margin(editor->Page()) - c.margin(before), c.change * mmPerPixel, 0.3);
    EXPECT_TRUE(editor->Document()->isUndoAvailable());
    // A single undo must bring the page setup back and leave nothing more to undo, so the whole
    // drag was one step.
    editor->Undo();
    EXPECT_EQ(editor->Page(), before);
    EXPECT_FALSE(editor->Document()->isUndoAvailable());
  }
  // A left margin dragged past the right one leaves no room for text: nothing changes.
  const PageRuler::Span span = horizontal->Measure();
  // Dragging the left grip to 2 pixels before the text's end leaves no room for text. The page
  // must stay unchanged, and no undo step is added.
  Drag(horizontal, QPointF(span.textStart, 14), QPointF(span.textEnd - 2, 14));
  EXPECT_EQ(editor->Page(), before);
  EXPECT_FALSE(editor->Document()->isUndoAvailable());
}

TEST_F(Rulers, IndentMarkersMoveTheParagraphsIndentsInOneUndoStep) {
  const double scale = Scale();
  // Expected values are in ruler pixels, and the checks multiply them by Scale. Dragging the
  // hanging marker moves the left indent right by 30 and the first line back by 30, so the first
  // line stays where it was. The right marker is dragged to the left, which widens the right
  // indent.
  const struct {
    PageRuler::Part part;
    double y;      // where the marker is grabbed across the ruler
    double left, first, right;  // expected, in ruler pixels, after a drag of 30 pixels
    const char* hint;
  } cases[] = {
      {PageRuler::Part::FirstIndent, 3, 0, 30, 0, "Отступ первой строки"},
      {PageRuler::Part::HangingIndent, 18, 30, -30, 0, "Выступ"},
      {PageRuler::Part::LeftIndent, 24, 30, 0, 0, "Отступ слева"},
      {PageRuler::Part::RightIndent, 18, 0, 0, 30, "Отступ справа"},
  };
  const QString before = editor->Document()->toHtml();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.hint);
    QTextCursor cursor(editor->Document());
    // Position 3 lies inside the first paragraph, so the markers show that paragraph's indents.
    cursor.setPosition(3);
    editor->SetTextCursor(cursor);
    const PageRuler::Markers markers = horizontal->IndentMarkers();
    ASSERT_TRUE(markers.shown);
    // The hanging and left indents are both grabbed at the left marker's position; the height
    // across the ruler tells them apart.
    const double x = c.part == PageRuler::Part::FirstIndent ? markers.first
                     : c.part == PageRuler::Part::RightIndent ? markers.right
                                                               : markers.left;
    const PageRuler::Hit hit = horizontal->HitTest(QPointF(x, c.y));
    ASSERT_EQ(hit.part, c.part);
    EXPECT_EQ(horizontal->HintOf(hit), QString::fromUtf8(c.hint));
    const double by = c.part == PageRuler::Part::RightIndent ? -30 : 30;
    Drag(horizontal, QPointF(x, c.y), QPointF(x + by, c.y));
    EXPECT_NEAR(First().leftMargin(), c.left * scale, 0.5);
    EXPECT_NEAR(First().textIndent(), c.first * scale, 0.5);
    EXPECT_NEAR(First().rightMargin(), c.right * scale, 0.5);
    // The second paragraph was not selected.
    EXPECT_EQ(editor->Document()->lastBlock().blockFormat().leftMargin(), 0);
    editor->Undo();
    // Comparing the HTML checks that one undo restores the paragraph exactly.
    EXPECT_EQ(editor->Document()->toHtml(), before);
    EXPECT_FALSE(editor->Document()->isUndoAvailable());
  }
  // The left indent cannot pass the right one, nor the first line the margin.
  const PageRuler::Markers markers = horizontal->IndentMarkers();
  // The markers are read after the undos, with all indents at zero. Dragging the left marker to 3
  // pixels short of the right one, and the first-line marker 40 pixels before the margin, must
  // both change nothing.
  Drag(horizontal, QPointF(markers.left, 24), QPointF(markers.right - 3, 24));
  Drag(horizontal, QPointF(markers.first, 3), QPointF(markers.first - 40, 3));
  EXPECT_EQ(editor->Document()->toHtml(), before);
}

TEST_F(Rulers, AClickSetsATabStopOfTheChosenKindAndDraggingItOffRemovesIt) {
  const double scale = Scale();
  RulerItemSelector* selector = horizontal->ItemSelector();
  ASSERT_NE(selector, nullptr);
  // The list follows the order in which the selector's click moves from kind to kind. After four
  // clicks the selector is back at Left, which is checked after the loop. The decimal kind is
  // stored as a delimiter tab.
  const struct {
    TabKind kind;
    QTextOption::TabType type;
  } kinds[] = {{TabKind::Left, QTextOption::LeftTab},
               {TabKind::Center, QTextOption::CenterTab},
               {TabKind::Right, QTextOption::RightTab},
               {TabKind::Decimal, QTextOption::DelimiterTab}};
  for (const auto& k : kinds) {
    SCOPED_TRACE(TabKindName(k.kind).toStdString());
    QTextCursor caret(editor->Document());
    caret.setPosition(3);
    editor->SetTextCursor(caret);
    EXPECT_EQ(selector->Kind(), k.kind);
    EXPECT_EQ(selector->toolTip(), TabKindName(k.kind));
    const PageRuler::Span span = horizontal->Measure();
    // A point 100 pixels into the text area, which HitTest must report as plain text.
    const QPointF at(span.textStart + 100, 18);
    EXPECT_EQ(horizontal->HitTest(at).part, PageRuler::Part::Text);
    // A press and release at the same point is a click, and it adds one stop of the selector's
    // kind.
    Drag(horizontal, at, at);  // a click
    ASSERT_EQ(First().tabPositions().size(), 1);
    EXPECT_EQ(First().tabPositions()[0].type, k.type);
    // The stop's position is in layout units: 100 ruler pixels times the scale.
    EXPECT_NEAR(First().tabPositions()[0].position, 100 * scale, 0.5);
    // Moved along the ruler it stays a stop of its kind; dragged off the ruler it is gone.
    ASSERT_EQ(horizontal->HitTest(at).part, PageRuler::Part::TabStop);
    Drag(horizontal, at, at + QPointF(50, 0));
    ASSERT_EQ(First().tabPositions().size(), 1);
    EXPECT_EQ(First().tabPositions()[0].type, k.type);
    EXPECT_NEAR(First().tabPositions()[0].position, 150 * scale, 0.5);
    // A drag 60 pixels across, off the ruler, removes the stop.
    Drag(horizontal, at + QPointF(50, 0), at + QPointF(50, 60));
    EXPECT_TRUE(First().tabPositions().isEmpty());
    // Three steps, one for each drag.
    for (int step = 0; step < 3; ++step) editor->Undo();
    EXPECT_FALSE(editor->Document()->isUndoAvailable());
    EXPECT_TRUE(First().tabPositions().isEmpty());
    selector->click();
  }
  EXPECT_EQ(selector->Kind(), TabKind::Left);
  // Without Alt a click lands on the scale's nearest mark.
  const PageRuler::Span span = horizontal->Measure();
  // At 101 pixels, with no modifier held, the stop snaps. The check asks only that it lands on a
  // whole half millimetre, that is, that twice its millimetres is a whole number.
  Drag(horizontal, QPointF(span.textStart + 101, 18), QPointF(span.textStart + 101, 18), Qt::NoModifier);
  ASSERT_EQ(First().tabPositions().size(), 1);
  const double mm = LayoutToMm(First().tabPositions()[0].position, editor->Geometry().dpi);
  EXPECT_NEAR(mm * 2, std::round(mm * 2), 1e-6);  // on a half-millimetre mark at least
}

TEST_F(Rulers, TabStopsPlaceTheTextAfterATab) {
  QTextCursor cursor(editor->Document());
  cursor.setPosition(3);
  editor->SetTextCursor(cursor);
  // A single left stop, 300 layout units from the text area's left edge.
  editor->Operations().SetTabStops({QTextOption::Tab(300, QTextOption::LeftTab)});
  editor->Format();
  const QTextBlock block = editor->Document()->firstBlock();
  // The index just past the tab character, where the text after the tab begins.
  const int afterTab = block.text().indexOf(QLatin1Char('\t')) + 1;
  const QTextLine line = block.layout()->lineForTextPosition(afterTab);
  // Tab stops count from the text area's left edge, as the ruler shows them.
  EXPECT_NEAR(block.layout()->position().x() + line.cursorToX(afterTab),
              editor->Geometry().TextRect(0).left() + 300, 1);
}
