// The rulers above and left of the documents: a scale in the editor's units that starts at the
// margin and ends at the paper's edge, the margins shaded. The margin grips of both rulers drag
// the page margins; the horizontal ruler also shows and drags the caret paragraph's first-line,
// left and right indents and its tab stops, and a click on it sets a tab stop of the kind the item
// selector in the rulers' corner shows. A double click on a margin opens the page setup.
#pragma once

#include <QPointer>
#include <QTextOption>
#include <QToolButton>
#include <QWidget>
#include <functional>
#include <vector>

#include "PagedEditor.h"

// The kinds of tab stops the ruler sets, in the order the item selector goes through them.
enum class TabKind { Left = 0, Center = 1, Right = 2, Decimal = 3 };
QTextOption::Tab TabStopOf(TabKind kind, double position);
TabKind KindOf(const QTextOption::Tab& tab);
// The name of a tab kind as the item selector's hint shows it.
QString TabKindName(TabKind kind);

// Where the scale's ticks and numbers go along a ruler. Positions are in the ruler's pixels.
struct RulerScale {
  struct Tick {
    double at;
    int size;  // 1 short, 2 half, 3 at a number (not drawn: the number stands there)
  };
  struct Label {
    double at;
    QString text;
    QRectF box;  // where the number is drawn
  };
  std::vector<Tick> ticks;
  std::vector<Label> labels;
};
// The scale of a ruler `thickness` pixels across whose text area starts at `zero` and whose
// paper runs from `from` to `to`, with `unitPixels` pixels per unit of `unit`. Numbers count the
// distance from `zero` both ways; every tick that would run under a number is left out, and the
// numbers are spaced so that none runs into the next.
RulerScale ComputeRulerScale(MeasureUnit unit, double unitPixels, double zero, double from,
                             double to, bool horizontal, double thickness, const QFontMetricsF& metrics);

class PageRuler;

// The button in the rulers' corner that chooses the kind of tab stop a click on the horizontal
// ruler sets; each click goes on to the next kind.
class RulerItemSelector : public QToolButton {
  Q_OBJECT
 public:
  explicit RulerItemSelector(QWidget* parent = nullptr);
  TabKind Kind() const { return kind_; }
  void SetKind(TabKind kind);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  TabKind kind_ = TabKind::Left;
};

class PageRuler : public QWidget {
  Q_OBJECT
 public:
  PageRuler(Qt::Orientation orientation, QWidget* parent = nullptr);

  // The editor the ruler measures (none: an empty ruler).
  void SetEditor(PagedEditor* editor);
  PagedEditor* Editor() const { return editor_; }
  // Runs on a double click on one of the margins.
  void SetMarginDoubleClick(std::function<void()> handler) { onMargin_ = std::move(handler); }
  // The horizontal ruler's item selector; the window puts it into the rulers' corner.
  RulerItemSelector* ItemSelector() const { return selector_; }

  // The paper and the text area along the ruler, in the ruler's pixels.
  struct Span {
    double paperStart = 0, textStart = 0, textEnd = 0, paperEnd = 0;
  };
  Span Measure() const;

  // What lies under a point of the ruler.
  enum class Part {
    None,
    StartMargin,  // left or top
    EndMargin,    // right or bottom
    FirstIndent,
    HangingIndent,  // the left indent, the first line staying where it is
    LeftIndent,     // the left indent and the first line together
    RightIndent,
    TabStop,
    Text  // a free place of the text area: a click sets a tab stop
  };
  struct Hit {
    Part part = Part::None;
    int tab = -1;  // with TabStop: its index in the paragraph's tab stops
  };
  Hit HitTest(QPointF point) const;
  // The hint shown for a part.
  QString HintOf(const Hit& hit) const;

  // Ruler pixels of the caret paragraph's indents (first line, left, right) and tab stops.
  struct Markers {
    bool shown = false;  // not in a table cell
    double first = 0, left = 0, right = 0;
    std::vector<double> tabs;
  };
  Markers IndentMarkers() const;

  QSize sizeHint() const override;
  static constexpr int kThickness = 28;  // across the horizontal ruler
  static constexpr int kVerticalThickness = 18;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  bool event(QEvent* event) override;

 private:
  double Along(QPointF point) const;
  double Across(QPointF point) const;
  // Layout units per ruler pixel, and the ruler position `at` snapped to the scale's small step
  // counted from the margin, unless Alt is held.
  double LayoutPerPixel(const Span& span) const;
  double Snapped(double at, const Span& span, Qt::KeyboardModifiers modifiers) const;
  void PaintScale(QPainter& painter, const Span& span);
  void PaintMarkers(QPainter& painter, const Span& span);
  void Apply(const Hit& hit, double at, bool offRuler);
  void ApplyMargin(bool start, double at, const Span& span);
  void ApplyIndent(Part part, double at, const Span& span);
  void ApplyTab(int index, double at, bool remove, const Span& span);
  void Beep();

  Qt::Orientation orientation_;
  QPointer<PagedEditor> editor_;
  std::function<void()> onMargin_;
  QList<QMetaObject::Connection> connections_;
  RulerItemSelector* selector_ = nullptr;
  // The drag under way: what is dragged and where it is now.
  Hit drag_;
  QPointF pressedAt_;
  double dragAt_ = 0;
  bool moved_ = false;
  bool offRuler_ = false;
};
