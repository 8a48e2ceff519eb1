// The page rulers of the editor window: scale, margin grips, indent markers and tab stops.
#include "PageRulers.h"

#include <QApplication>
#include <QHelpEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QTextBlock>
#include <QToolTip>
#include <algorithm>
#include <cmath>
#include <optional>
#include "EditorOperations.h"

namespace {

// Across the horizontal ruler: the white band, the markers above and below its middle.
constexpr double kBandTop = 5;
// The white band runs from 5 to 23 pixels across; HitTest reads a press at or below 23 near the
// left marker as the square under it, and a press from 16 to 23 as the triangle.
constexpr double kBandBottom = 23;
constexpr double kMiddle = 11;        // numbers and ticks are centred here
constexpr double kLowerMarkers = 16;  // the bottom markers and tab stops lie below
// Indent markers take one pixel more than this, so they grab within 5 pixels while margins and tab
// stops grab within 4.
constexpr double kGrip = 4;        // pixels either side of a margin or marker that still grab it
// mouseMoveEvent marks a drag as off the ruler once the pointer is more than this beyond either
// long edge, e.g. above -12 or below 40 on the 28-pixel horizontal ruler.
constexpr double kTearOff = 12;    // pixels off the ruler that take a dragged tab stop away

const QColor kMarginShade(200, 200, 200);
const QColor kInk(60, 60, 60);

// Distances between two numbers of the scale a unit offers, smallest first.
std::vector<double> LabelSteps(MeasureUnit unit) {
  switch (unit) {
    case MeasureUnit::Inches: return {0.25, 0.5, 1, 2, 5, 10};
    case MeasureUnit::Mm: return {1, 2, 5, 10, 20, 50, 100, 200, 500};
    case MeasureUnit::Cm: return {0.5, 1, 2, 5, 10, 20, 50};
    case MeasureUnit::Picas: return {1, 2, 6, 12, 24, 60, 120};
    case MeasureUnit::Pixels: return {10, 20, 50, 100, 200, 500, 1000, 2000};
    case MeasureUnit::Points: return {6, 12, 36, 72, 144, 360, 720, 1440};
  }
  return {1, 10, 100};
}

// Parts of the distance between two numbers the small ticks divide it into, largest first.
std::vector<int> Subdivisions(MeasureUnit unit) {
  if (unit == MeasureUnit::Inches) return {8, 4, 2, 1};
  if (unit == MeasureUnit::Picas || unit == MeasureUnit::Points) return {6, 4, 3, 2, 1};
  return {10, 5, 4, 2, 1};
}

// Uses the default locale, so the decimal separator follows it; grouping is off so 1000 stays one
// run of digits, and 'g' with 6 keeps at most six significant digits.
QString NumberText(double value) {
  QLocale locale;
  locale.setNumberOptions(QLocale::OmitGroupSeparator);
  return locale.toString(value, 'g', 6);
}

// Horizontally the box runs from 5 to 17, centred on kMiddle, one pixel wider than the text on
// each side: a 10-pixel number at 100 gets 94 to 106. Vertically it spans the ruler less 2 pixels
// each side, its length the text's advance since the number is drawn rotated.
QRectF LabelBox(double at, double extent, bool horizontal, double thickness) {
  return horizontal ? QRectF(at - extent / 2 - 1, kBandTop, extent + 2, 2 * (kMiddle - kBandTop))
                    : QRectF(2, at - extent / 2 - 1, thickness - 4, extent + 2);
}

// The numbers of the scale at a distance of `step` units, or none when two of them would touch.
std::optional<std::vector<RulerScale::Label>> LabelsAt(double step, double unitPixels, double zero,
                                                      double from, double to, bool horizontal,
                                                      double thickness, const QFontMetricsF& metrics) {
  // Numbers walk outward from `zero` in both directions starting at one step, so the margin itself
  // never gets a number.
  std::vector<RulerScale::Label> labels;
  const double pixels = step * unitPixels;
  for (int direction : {-1, 1}) {
    for (int i = 1;; ++i) {
      const double at = zero + direction * i * pixels;
      // Half a pixel of slack keeps a number that falls on the paper's edge; the 10000 cap bounds
      // the walk.
      if (at < from - 0.5 || at > to + 0.5 || i > 10000) break;
      // The text is the unsigned distance from `zero`, so numbers count up in both directions from
      // the margin.
      const QString text = NumberText(i * step);
      const double extent = metrics.horizontalAdvance(text);
      // One number too wide for the step plus a 4-pixel gap rejects the whole step, e.g. a
      // 30-pixel "100" on a 32-pixel step.
      if (extent + 4 > pixels) return std::nullopt;
      labels.push_back({at, text, LabelBox(at, extent, horizontal, thickness)});
    }
  }
  return labels;
}

}  // namespace

RulerScale ComputeRulerScale(MeasureUnit unit, double unitPixels, double zero, double from,
                             double to, bool horizontal, double thickness,
                             const QFontMetricsF& metrics) {
  RulerScale scale;
  // !(x > 0) also catches NaN; an empty or reversed range or a bad unit size gives a scale with
  // nothing on it.
  if (!(unitPixels > 0) || !std::isfinite(unitPixels) || !(to > from)) return scale;
  std::vector<double> steps = LabelSteps(unit);
  while (steps.back() * unitPixels < to - from) steps.push_back(steps.back() * 10);
  // If no candidate fits, the largest step stands with no numbers, and the small ticks still
  // follow from it.
  double step = steps.back();
  for (double candidate : steps) {
    if (auto labels = LabelsAt(candidate, unitPixels, zero, from, to, horizontal, thickness, metrics)) {
      step = candidate;
      scale.labels = std::move(*labels);
      break;
    }
  }
  // Example: centimetres at 38 pixels each with step 1: 1/10 gives 3.8 pixels, too close; 1/5
  // gives 7.6, so parts is 5.
  int parts = 1;
  for (int n : Subdivisions(unit))
    if (step / n * unitPixels >= 5) {
      parts = n;
      break;
    }
  const double minor = step * unitPixels / parts;
  for (int direction : {-1, 1}) {
    for (int i = 1; i < 100000; ++i) {
      const double at = zero + direction * i * minor;
      if (at < from - 0.5 || at > to + 0.5) break;
      // Every `parts`-th tick position belongs to a number, whether or not LabelsAt placed one
      // there.
      if (i % parts == 0) continue;  // a number stands there
      // A tick within one pixel of any number's box along the ruler is left out.
      const bool covered = std::any_of(scale.labels.begin(), scale.labels.end(), [&](const auto& l) {
        const double start = horizontal ? l.box.left() : l.box.top();
        const double end = horizontal ? l.box.right() : l.box.bottom();
        return at >= start - 1 && at <= end + 1;
      });
      // Only an even subdivision gets a longer middle tick: with 10 parts the fifth is size 2;
      // with 5 parts all ticks are size 1.
      if (!covered) scale.ticks.push_back({at, parts % 2 == 0 && i % parts == parts / 2 ? 2 : 1});
    }
  }
  return scale;
}

// ---------------------------------------------------------------------------------------------
// Tab kinds

QTextOption::Tab TabStopOf(TabKind kind, double position) {
  switch (kind) {
    case TabKind::Center: return QTextOption::Tab(position, QTextOption::CenterTab);
    case TabKind::Right: return QTextOption::Tab(position, QTextOption::RightTab);
    case TabKind::Decimal: return QTextOption::Tab(position, QTextOption::DelimiterTab, QLatin1Char(','));
    case TabKind::Left: break;
  }
  return QTextOption::Tab(position, QTextOption::LeftTab);
}

// Any delimiter tab reads back as Decimal, whatever its delimiter character.
TabKind KindOf(const QTextOption::Tab& tab) {
  switch (tab.type) {
    case QTextOption::CenterTab: return TabKind::Center;
    case QTextOption::RightTab: return TabKind::Right;
    case QTextOption::DelimiterTab: return TabKind::Decimal;
    case QTextOption::LeftTab: break;
  }
  return TabKind::Left;
}

namespace {

// Returns UTF-8 literals; both callers convert them with QString::fromUtf8.
const char* TabKindSuffix(TabKind kind) {
  switch (kind) {
    case TabKind::Center: return "по центру";
    case TabKind::Right: return "по правому краю";
    case TabKind::Decimal: return "по десятичной запятой";
    case TabKind::Left: break;
  }
  return "по левому краю";
}

// The sign of a tab stop standing at `x`, its foot on `base`.
void DrawTabSign(QPainter& painter, TabKind kind, double x, double base, double size) {
  QPen pen(kInk, std::max(1.5, size / 4));
  pen.setCapStyle(Qt::FlatCap);
  painter.setPen(pen);
  painter.drawLine(QPointF(x, base - size), QPointF(x, base));
  switch (kind) {
    case TabKind::Left: painter.drawLine(QPointF(x, base), QPointF(x + size, base)); break;
    case TabKind::Right: painter.drawLine(QPointF(x - size, base), QPointF(x, base)); break;
    case TabKind::Center:
    case TabKind::Decimal:
      painter.drawLine(QPointF(x - size * 0.7, base), QPointF(x + size * 0.7, base));
      if (kind == TabKind::Decimal)
        painter.fillRect(QRectF(x + size * 0.35, base - size * 0.75, size / 3, size / 3), kInk);
      break;
  }
}

}  // namespace

QString TabKindName(TabKind kind) {
  return QStringLiteral("Табуляция ") + QString::fromUtf8(TabKindSuffix(kind));
}

// ---------------------------------------------------------------------------------------------
// The item selector

RulerItemSelector::RulerItemSelector(QWidget* parent) : QToolButton(parent) {
  setObjectName(QStringLiteral("RulerItemSelector"));
  setAutoRaise(true);
  // Width of the vertical ruler and height of the horizontal one, so the button fills the corner
  // where the two rulers meet.
  setFixedSize(PageRuler::kVerticalThickness, PageRuler::kThickness);
  SetKind(TabKind::Left);
  // Each click goes to the next enum value modulo 4: Left, Center, Right, Decimal, then Left
  // again.
  connect(this, &QToolButton::clicked, this, [this] { SetKind(TabKind((int(kind_) + 1) % 4)); });
}

// Tool tip and status tip are rebuilt from the kind's name, and update() repaints the sign.
void RulerItemSelector::SetKind(TabKind kind) {
  kind_ = kind;
  const QString name = TabKindName(kind);
  setToolTip(name);
  setStatusTip(name + QStringLiteral(": такую табуляцию ставит щелчок по линейке; щелчок здесь "
                                     "выбирает другую"));
  update();
}

void RulerItemSelector::paintEvent(QPaintEvent* event) {
  QToolButton::paintEvent(event);
  QPainter painter(this);
  // On the fixed 18 by 28 button this leaves a 12 by 14 white square.
  const QRectF box = QRectF(rect()).adjusted(3, 7, -3, -7);
  painter.setPen(QColor(150, 150, 150));
  painter.setBrush(Qt::white);
  painter.drawRect(box);
  // Left and Right signs are shifted 2.5 pixels against the way their foot points, so the whole
  // sign sits centred in the square.
  DrawTabSign(painter, kind_, width() / 2.0 - (kind_ == TabKind::Left ? 2.5 : kind_ == TabKind::Right ? -2.5 : 0),
              height() / 2.0 + 4, 7);
}

// ---------------------------------------------------------------------------------------------
// The ruler

PageRuler::PageRuler(Qt::Orientation orientation, QWidget* parent)
    : QWidget(parent), orientation_(orientation) {
  const bool horizontal = orientation == Qt::Horizontal;
  setObjectName(horizontal ? QStringLiteral("SclRVRuler1") : QStringLiteral("SclRVRuler2"));
  if (horizontal) {
    setFixedHeight(kThickness);
    // Parented to the ruler's parent, not to the ruler, so the window can place it outside the
    // ruler; the vertical ruler has none and its selector_ stays null.
    selector_ = new RulerItemSelector(parentWidget());
  } else {
    setFixedWidth(kVerticalThickness);
  }
  // Tracking delivers moves with no button held, which mouseMoveEvent uses to set the resize
  // cursor over margin grips.
  setMouseTracking(true);
}

QSize PageRuler::sizeHint() const {
  return orientation_ == Qt::Horizontal ? QSize(200, kThickness) : QSize(kVerticalThickness, 200);
}

// Drops the old editor's connections first so it no longer repaints this ruler, and clears any
// drag begun on it.
void PageRuler::SetEditor(PagedEditor* editor) {
  for (const auto& connection : connections_) disconnect(connection);
  connections_.clear();
  editor_ = editor;
  drag_ = {};
  if (editor) {
    auto repaint = [this] { update(); };
    // Each of these signals can move the paper, the caret paragraph or the margins on screen, so
    // each repaints.
    connections_ << connect(editor->horizontalScrollBar(), &QScrollBar::valueChanged, this, repaint)
                 << connect(editor->verticalScrollBar(), &QScrollBar::valueChanged, this, repaint)
                 << connect(editor, &PagedEditor::zoomChanged, this, repaint)
                 << connect(editor, &PagedEditor::pageScrolled, this, repaint)
                 << connect(editor, &PagedEditor::pageCountChanged, this, repaint)
                 << connect(editor, &PagedEditor::caretMoved, this, repaint)
                 << connect(editor, &PagedEditor::documentChanged, this, repaint)
                 << connect(editor, &PagedEditor::pageSetupChanged, this, repaint);
  }
  update();
}

double PageRuler::Along(QPointF point) const {
  return orientation_ == Qt::Horizontal ? point.x() : point.y();
}

double PageRuler::Across(QPointF point) const {
  return orientation_ == Qt::Horizontal ? point.y() : point.x();
}

// Measures the page shown (ViewPage less one, not below zero); in endless mode the paper sits at
// the scene origin and page 0's text area is used.
PageRuler::Span PageRuler::Measure() const {
  Span span;
  if (!editor_) return span;
  const PageGeometry& geometry = editor_->Geometry();
  const int page = std::max(0, editor_->ViewPage() - 1);
  const QRectF paper = geometry.endless ? QRectF(QPointF(0, 0), geometry.paper)
                                        : editor_->PageRect(page);
  const QRectF text = geometry.TextRect(geometry.endless ? 0 : page);
  // Scene to ruler: through the editor's viewport, which the ruler lines up with.
  const QPoint origin = editor_->viewport()->mapTo(window(), QPoint(0, 0)) - mapTo(window(), QPoint(0, 0));
  auto along = [&](QPointF scene) { return Along(editor_->mapFromScene(scene) + origin); };
  // mapFromScene rounds to whole pixels; the zoom gives the exact distances from the paper's edge.
  const double scale = editor_->ZoomPercent() / 100.0;
  span.paperStart = along(paper.topLeft());
  const bool horizontal = orientation_ == Qt::Horizontal;
  // Example: paper 794 layout units wide at 150% zoom spans 1191 ruler pixels from paperStart.
  span.paperEnd = span.paperStart + (horizontal ? paper.width() : paper.height()) * scale;
  span.textStart = span.paperStart + (horizontal ? text.left() - paper.left() : text.top() - paper.top()) * scale;
  span.textEnd = span.paperStart + (horizontal ? text.right() - paper.left() : text.bottom() - paper.top()) * scale;
  return span;
}

// Expects an editor. Example: 794 layout units over 1191 pixels gives about 0.667; an empty span
// gives 1 rather than dividing by zero.
double PageRuler::LayoutPerPixel(const Span& span) const {
  const QSizeF paper = editor_->Geometry().paper;
  const double length = orientation_ == Qt::Horizontal ? paper.width() : paper.height();
  const double pixels = span.paperEnd - span.paperStart;
  return pixels > 0 ? length / pixels : 1;
}

PageRuler::Markers PageRuler::IndentMarkers() const {
  Markers markers;
  // Markers show only on the horizontal ruler, with an editor, outside preview.
  if (!editor_ || orientation_ != Qt::Horizontal || editor_->IsPreview()) return markers;
  const QTextCursor cursor = editor_->TextCursor();
  if (cursor.currentTable()) return markers;  // a cell's indents are not the page's
  const Span span = Measure();
  // Ruler pixels per layout unit, the inverse of LayoutPerPixel.
  const double pixels = 1 / LayoutPerPixel(span);
  const QTextBlockFormat format = cursor.blockFormat();
  markers.shown = true;
  markers.left = span.textStart + format.leftMargin() * pixels;
  markers.first = markers.left + format.textIndent() * pixels;
  markers.right = span.textEnd - format.rightMargin() * pixels;
  for (const QTextOption::Tab& tab : format.tabPositions())
    markers.tabs.push_back(span.textStart + tab.position * pixels);
  return markers;
}

// Indent markers and tab stops are tried before the margins, each only in its band across the
// ruler, so a marker lying on a margin grabs the marker there, while a press in the middle band at
// the same place still grabs the margin.
PageRuler::Hit PageRuler::HitTest(QPointF point) const {
  if (!editor_) return {};
  const Span span = Measure();
  const double at = Along(point);
  const double across = Across(point);
  if (orientation_ == Qt::Horizontal) {
    const Markers m = IndentMarkers();
    if (m.shown) {
      // The first-line triangle's zone is above 9 pixels across, the top of the band.
      if (std::abs(at - m.first) <= kGrip + 1 && across < kBandTop + 4) return {Part::FirstIndent};
      if (std::abs(at - m.left) <= kGrip + 1 && across >= kBandBottom) return {Part::LeftIndent};
      if (std::abs(at - m.left) <= kGrip + 1 && across >= kLowerMarkers) return {Part::HangingIndent};
      if (std::abs(at - m.right) <= kGrip + 1 && across >= kLowerMarkers) return {Part::RightIndent};
      for (size_t i = 0; i < m.tabs.size(); ++i)
        if (std::abs(at - m.tabs[i]) <= kGrip && across >= kLowerMarkers) return {Part::TabStop, int(i)};
    }
  }
  // Margins are tested on both rulers at any height across.
  if (std::abs(at - span.textStart) <= kGrip) return {Part::StartMargin};
  if (std::abs(at - span.textEnd) <= kGrip) return {Part::EndMargin};
  // A free place is only strictly inside the text area on the horizontal ruler outside preview.
  if (orientation_ == Qt::Horizontal && at > span.textStart && at < span.textEnd && !editor_->IsPreview())
    return {Part::Text};
  return {};
}

QString PageRuler::HintOf(const Hit& hit) const {
  const bool horizontal = orientation_ == Qt::Horizontal;
  switch (hit.part) {
    case Part::StartMargin: return horizontal ? QStringLiteral("Левое поле") : QStringLiteral("Верхнее поле");
    case Part::EndMargin: return horizontal ? QStringLiteral("Правое поле") : QStringLiteral("Нижнее поле");
    case Part::FirstIndent: return QStringLiteral("Отступ первой строки");
    case Part::HangingIndent: return QStringLiteral("Выступ");
    case Part::LeftIndent: return QStringLiteral("Отступ слева");
    case Part::RightIndent: return QStringLiteral("Отступ справа");
    case Part::TabStop: {
      // The index is checked again against the current tab stops, since the paragraph may have
      // changed since the hit.
      const auto tabs = editor_->TextCursor().blockFormat().tabPositions();
      if (hit.tab < 0 || hit.tab >= tabs.size()) return {};
      return TabKindName(KindOf(tabs[hit.tab])) +
             QStringLiteral(" (перетащите с линейки, чтобы убрать)");
    }
    case Part::Text:
      return QStringLiteral("Щелчок ставит табуляцию ") +
             QString::fromUtf8(TabKindSuffix(selector_ ? selector_->Kind() : TabKind::Left));
    case Part::None: break;
  }
  return {};
}

double PageRuler::Snapped(double at, const Span& span, Qt::KeyboardModifiers modifiers) const {
  if (modifiers & Qt::AltModifier) return at;
  const bool horizontal = orientation_ == Qt::Horizontal;
  // One unit in ruler pixels: the unit's millimetres in layout units at the page's dpi, divided by
  // layout units per pixel.
  const double unitPixels = MmToLayout(MmPerUnit(editor_->Units()), editor_->Geometry().dpi) /
                            LayoutPerPixel(span);
  const RulerScale scale =
      ComputeRulerScale(editor_->Units(), unitPixels, span.textStart, span.paperStart,
                        span.paperEnd, horizontal, horizontal ? height() : width(), QFontMetricsF(font()));
  // The nearest tick or number of the scale, or the margin itself.
  double best = span.textStart;
  auto consider = [&](double candidate) {
    if (std::abs(candidate - at) < std::abs(best - at)) best = candidate;
  };
  for (const auto& tick : scale.ticks) consider(tick.at);
  for (const auto& label : scale.labels) consider(label.at);
  consider(span.textEnd);
  // Snaps only when the nearest candidate is within 6 pixels: ticks at 100.2 and 107.8 turn 103
  // into 100.2, while a point 10 pixels from any tick stays where it is.
  return std::abs(best - at) <= 6 ? best : at;
}

// ---------------------------------------------------------------------------------------------
// Painting

void PageRuler::paintEvent(QPaintEvent*) {
  // The background is filled first, so a ruler with no editor shows plain.
  QPainter painter(this);
  painter.fillRect(rect(), palette().window());
  if (!editor_) return;
  const Span span = Measure();
  PaintScale(painter, span);
  PaintMarkers(painter, span);
}

void PageRuler::PaintScale(QPainter& painter, const Span& span) {
  const bool horizontal = orientation_ == Qt::Horizontal;
  const double thickness = horizontal ? height() : width();
  auto band = [&](double from, double to) {
    return horizontal ? QRectF(from, kBandTop, to - from, kBandBottom - kBandTop)
                      : QRectF(2, from, thickness - 4, to - from);
  };
  // The whole paper is shaded and then the text area overdrawn white, leaving only the margins
  // grey.
  painter.fillRect(band(span.paperStart, span.paperEnd), kMarginShade);
  painter.fillRect(band(span.textStart, span.textEnd), Qt::white);

  QFont font = painter.font();
  // The scale is computed with this 9-pixel font's metrics, so number spacing matches the drawn
  // text.
  font.setPixelSize(9);
  painter.setFont(font);
  const double unitPixels = MmToLayout(MmPerUnit(editor_->Units()), editor_->Geometry().dpi) /
                            LayoutPerPixel(span);
  const RulerScale scale = ComputeRulerScale(editor_->Units(), unitPixels, span.textStart,
                                             span.paperStart, span.paperEnd, horizontal, thickness,
                                             QFontMetricsF(font));
  painter.setPen(kInk);
  const double middle = horizontal ? kMiddle : thickness / 2;
  for (const RulerScale::Tick& tick : scale.ticks) {
    // Half ticks are 6 pixels long, short ticks 2, both centred on the middle line.
    const double length = tick.size == 2 ? 6 : 2;
    if (horizontal)
      painter.drawLine(QPointF(tick.at, middle - length / 2), QPointF(tick.at, middle + length / 2));
    else
      painter.drawLine(QPointF(middle - length / 2, tick.at), QPointF(middle + length / 2, tick.at));
  }
  for (const RulerScale::Label& label : scale.labels) {
    if (horizontal) {
      painter.drawText(label.box, Qt::AlignCenter, label.text);
      continue;
    }
    // Upright numbers would not fit across the narrow vertical ruler: they read bottom to top.
    painter.save();
    // Rotating about the box's centre and swapping its width and height keeps the turned number in
    // the same place.
    painter.translate(label.box.center());
    painter.rotate(-90);
    const QRectF box(-label.box.height() / 2, -label.box.width() / 2, label.box.height(), label.box.width());
    painter.drawText(box, Qt::AlignCenter, label.text);
    painter.restore();
  }
}

namespace {

void DrawMarker(QPainter& painter, const QPolygonF& shape) {
  painter.setPen(QPen(QColor(90, 90, 90), 1));
  painter.setBrush(QColor(232, 232, 232));
  painter.drawPolygon(shape);
}

QPolygonF DownTriangle(double x) {
  // The first-line marker hangs from 1 to 8 pixels, matching HitTest's zone above 9.
  return QPolygonF({QPointF(x - 4.5, 1), QPointF(x + 4.5, 1), QPointF(x, kBandTop + 3)});
}

QPolygonF UpTriangle(double x) {
  // Apex at 16, base on the band's bottom edge, 9 pixels wide, the zone HitTest gives hanging and
  // right indents.
  return QPolygonF({QPointF(x, kLowerMarkers), QPointF(x + 4.5, kBandBottom), QPointF(x - 4.5, kBandBottom)});
}

}  // namespace

void PageRuler::PaintMarkers(QPainter& painter, const Span& span) {
  if (orientation_ != Qt::Horizontal) return;
  Markers m = IndentMarkers();
  if (!m.shown) return;
  painter.setRenderHint(QPainter::Antialiasing);
  // A marker being dragged stands where the pointer is; a tab stop dragged off the ruler is gone.
  const bool dragging = moved_ && drag_.part != Part::None && drag_.part != Part::Text;
  if (dragging) {
    switch (drag_.part) {
      case Part::FirstIndent: m.first = dragAt_; break;
      case Part::HangingIndent: m.left = dragAt_; break;
      // The first line moves with the left indent, keeping their distance: first at 120 and left
      // at 100 dragged to 110 give 130 and 110.
      case Part::LeftIndent: m.first += dragAt_ - m.left; m.left = dragAt_; break;
      case Part::RightIndent: m.right = dragAt_; break;
      case Part::TabStop:
        // A torn-off stop is moved far left of the paper, which the drawing loop below skips, so
        // it disappears.
        if (drag_.tab >= 0 && drag_.tab < int(m.tabs.size())) m.tabs[drag_.tab] = offRuler_ ? -1e9 : dragAt_;
        break;
      default: break;
    }
  }
  // Kinds are read from the format by index and pair with m.tabs by that index.
  const auto tabs = editor_->TextCursor().blockFormat().tabPositions();
  for (size_t i = 0; i < m.tabs.size() && i < size_t(tabs.size()); ++i)
    if (m.tabs[i] > span.paperStart) DrawTabSign(painter, KindOf(tabs[i]), m.tabs[i], kBandBottom - 1.5, 4.5);
  DrawMarker(painter, DownTriangle(m.first));
  DrawMarker(painter, UpTriangle(m.left));
  // The square under the left triangle, 9 wide and 5 tall below the band, is the left-indent grip
  // HitTest finds at 23 and below.
  DrawMarker(painter, QPolygonF(QRectF(m.left - 4.5, kBandBottom, 9, 5)));
  DrawMarker(painter, UpTriangle(m.right));
  // Drawn only here, after the early returns, so the dashed guide shows only on the horizontal
  // ruler while markers are shown.
  if (dragging && (drag_.part == Part::StartMargin || drag_.part == Part::EndMargin)) {
    painter.setPen(QPen(kInk, 1, Qt::DashLine));
    painter.drawLine(QPointF(dragAt_, 0), QPointF(dragAt_, height()));
  }
}

// ---------------------------------------------------------------------------------------------
// The mouse

void PageRuler::mousePressEvent(QMouseEvent* event) {
  // Every press clears the previous drag, even a right-button press or one on a read-only editor.
  drag_ = {};
  moved_ = offRuler_ = false;
  if (event->button() != Qt::LeftButton || !editor_ || editor_->IsReadOnly()) return;
  // The part is fixed at the press; later moves only change where it is, not what is dragged.
  drag_ = HitTest(event->position());
  pressedAt_ = event->position();
  dragAt_ = Along(event->position());
}

void PageRuler::mouseMoveEvent(QMouseEvent* event) {
  if (!editor_) return;
  // With no drag under way the move only sets the cursor: a resize cursor over margin grips, an
  // arrow elsewhere.
  if (!(event->buttons() & Qt::LeftButton) || drag_.part == Part::None) {
    const Part part = HitTest(event->position()).part;
    const bool grip = part == Part::StartMargin || part == Part::EndMargin;
    setCursor(grip ? (orientation_ == Qt::Horizontal ? Qt::SizeHorCursor : Qt::SizeVerCursor)
                   : Qt::ArrowCursor);
    return;
  }
  // Once 2 pixels along the ruler are passed, moved_ stays set even if the pointer comes back.
  if (std::abs(Along(event->position()) - Along(pressedAt_)) >= 2) moved_ = true;
  const double across = Across(event->position());
  offRuler_ = across < -kTearOff || across > (orientation_ == Qt::Horizontal ? height() : width()) + kTearOff;
  dragAt_ = Snapped(Along(event->position()), Measure(), event->modifiers());
  update();
}

void PageRuler::mouseReleaseEvent(QMouseEvent* event) {
  // The drag is copied and cleared before it is applied, so nothing of it outlives this release.
  const Hit hit = drag_;
  const bool moved = moved_;
  drag_ = {};
  moved_ = false;
  if (!editor_ || event->button() != Qt::LeftButton || hit.part == Part::None) return;
  const Span span = Measure();
  if (hit.part == Part::Text) {
    // A click, not a drag, sets a tab stop of the chosen kind.
    if (!moved) ApplyTab(-1, Snapped(Along(event->position()), span, event->modifiers()), false, span);
  } else if (moved || (hit.part == Part::TabStop && offRuler_)) {
    Apply(hit, dragAt_, offRuler_);
  }
  update();
}

void PageRuler::mouseDoubleClickEvent(QMouseEvent* event) {
  // Does nothing unless a handler was set.
  if (!editor_ || !onMargin_) return;
  const Span span = Measure();
  const double at = Along(event->position());
  const Part part = HitTest(event->position()).part;
  // On a margin means on a margin grip or anywhere in the shaded area between the paper's edge and
  // the text area.
  const bool onMargin = part == Part::StartMargin || part == Part::EndMargin ||
                        (at >= span.paperStart && at < span.textStart) ||
                        (at > span.textEnd && at <= span.paperEnd);
  // Indent markers that lie over a margin keep the double click from opening the page setup.
  if (onMargin && part != Part::FirstIndent && part != Part::HangingIndent &&
      part != Part::LeftIndent && part != Part::RightIndent)
    onMargin_();
}

bool PageRuler::event(QEvent* event) {
  // The tool tip is the hit part's hint, or a margin hint over the shaded areas, or hidden;
  // returning true consumes the event.
  if (event->type() == QEvent::ToolTip && editor_) {
    auto* help = static_cast<QHelpEvent*>(event);
    Hit hit = HitTest(help->pos());
    QString hint = HintOf(hit);
    if (hint.isEmpty()) {
      const Span span = Measure();
      const double at = Along(help->pos());
      if ((at >= span.paperStart && at < span.textStart) || (at > span.textEnd && at <= span.paperEnd))
        hint = QStringLiteral("Двойной щелчок по полю открывает параметры страницы");
    }
    if (hint.isEmpty())
      QToolTip::hideText();
    else
      QToolTip::showText(help->globalPos(), hint, this);
    return true;
  }
  return QWidget::event(event);
}

// ---------------------------------------------------------------------------------------------
// Applying a drag

void PageRuler::Beep() {
  // No sound from a hidden ruler.
  if (isVisible()) QApplication::beep();
}

void PageRuler::Apply(const Hit& hit, double at, bool offRuler) {
  const Span span = Measure();
  switch (hit.part) {
    case Part::StartMargin:
    case Part::EndMargin: ApplyMargin(hit.part == Part::StartMargin, at, span); break;
    case Part::TabStop: ApplyTab(hit.tab, at, offRuler, span); break;
    case Part::FirstIndent:
    case Part::HangingIndent:
    case Part::LeftIndent:
    case Part::RightIndent: ApplyIndent(hit.part, at, span); break;
    default: break;
  }
}

void PageRuler::ApplyMargin(bool start, double at, const Span& span) {
  // Distance from the paper edge, clamped to 0: an end margin 90 pixels in at 0.667 layout units
  // per pixel gives 60 layout units.
  const double layout = std::max(0.0, (start ? at - span.paperStart : span.paperEnd - at) *
                                          LayoutPerPixel(span));
  const double mm = LayoutToMm(layout, editor_->Geometry().dpi);
  PageSetup setup = editor_->Page();
  if (orientation_ == Qt::Horizontal) {
    if (start) setup.margins.setLeft(mm); else setup.margins.setRight(mm);
  } else {
    if (start) setup.margins.setTop(mm); else setup.margins.setBottom(mm);
  }
  // A change the operations refuse is signalled with a beep.
  if (!editor_->Operations().ChangePageSetup(setup)) Beep();
}

void PageRuler::ApplyIndent(Part part, double at, const Span& span) {
  const QTextBlockFormat format = editor_->TextCursor().blockFormat();
  double left = format.leftMargin();
  double right = format.rightMargin();
  double first = format.textIndent();
  // The drop point in layout units from the text area's start, where indents are counted from.
  const double position = (at - span.textStart) * LayoutPerPixel(span);
  switch (part) {
    // The first-line indent is relative to the left indent, so the marker at position p means p
    // minus left.
    case Part::FirstIndent: first = position - left; break;
    // The left indent moves while the first line keeps its place: left 20, first 0 dragged to 50
    // gives left 50 and first -30, the first line still at 20.
    case Part::HangingIndent: first = left + first - position; left = position; break;
    // The relative first-line indent is kept, so the first line moves along.
    case Part::LeftIndent: left = position; break;
    // The right indent counts back from the text area's end.
    case Part::RightIndent: right = (span.textEnd - at) * LayoutPerPixel(span); break;
    default: return;
  }
  if (!editor_->Operations().SetIndents(left, right, first)) Beep();
}

void PageRuler::ApplyTab(int index, double at, bool remove, const Span& span) {
  QList<QTextOption::Tab> tabs = editor_->TextCursor().blockFormat().tabPositions();
  const double position = (at - span.textStart) * LayoutPerPixel(span);
  // An index past the current stops, the paragraph having changed since the press, leaves
  // everything as it is.
  if (index >= tabs.size()) return;
  if (index >= 0) tabs.removeAt(index);
  if (!remove) {
    // A stop must fall inside the text area; outside it the call beeps and applies nothing, so a
    // dragged stop stays where it was.
    if (position <= 0 || at >= span.textEnd) {
      Beep();
      return;
    }
    // A stop set where another stands replaces it.
    tabs.removeIf([&](const QTextOption::Tab& tab) { return std::abs(tab.position - position) < 0.5; });
    // A dragged stop keeps its kind, read from the paragraph's format, since `tabs` has already
    // lost it; a new one takes the selector's kind.
    const TabKind kind = index >= 0 ? KindOf(editor_->TextCursor().blockFormat().tabPositions()[index])
                                    : selector_ ? selector_->Kind() : TabKind::Left;
    tabs.append(TabStopOf(kind, position));
  }
  // The new list replaces all the paragraph's tab stops at once.
  editor_->Operations().SetTabStops(tabs);
}
