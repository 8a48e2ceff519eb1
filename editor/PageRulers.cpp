// The page rulers of the editor window.
#include "PageRulers.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <cmath>

namespace {

// Ticks of one unit: the smallest step between ticks and how many steps make a numbered one.
struct Scale {
  double step;  // in units
  int labelEvery;
};

Scale ScaleOf(MeasureUnit unit) {
  switch (unit) {
    case MeasureUnit::Inches: return {0.125, 8};
    case MeasureUnit::Mm: return {2, 5};
    case MeasureUnit::Cm: return {0.25, 4};
    case MeasureUnit::Picas: return {1, 6};
    case MeasureUnit::Pixels: return {10, 10};
    case MeasureUnit::Points: return {6, 12};
  }
  return {1, 10};
}

}  // namespace

PageRuler::PageRuler(Qt::Orientation orientation, QWidget* parent)
    : QWidget(parent), orientation_(orientation) {
  setObjectName(orientation == Qt::Horizontal ? QStringLiteral("SclRVRuler1")
                                              : QStringLiteral("SclRVRuler2"));
  if (orientation == Qt::Horizontal)
    setFixedHeight(25);
  else
    setFixedWidth(18);
  setToolTip(QStringLiteral("Двойной щелчок по полю открывает параметры страницы"));
}

QSize PageRuler::sizeHint() const {
  return orientation_ == Qt::Horizontal ? QSize(200, 25) : QSize(18, 200);
}

void PageRuler::SetEditor(PagedEditor* editor) {
  for (const auto& connection : connections_) disconnect(connection);
  connections_.clear();
  editor_ = editor;
  if (editor) {
    auto repaint = [this] { update(); };
    connections_ << connect(editor->horizontalScrollBar(), &QScrollBar::valueChanged, this, repaint)
                 << connect(editor->verticalScrollBar(), &QScrollBar::valueChanged, this, repaint)
                 << connect(editor, &PagedEditor::zoomChanged, this, repaint)
                 << connect(editor, &PagedEditor::pageScrolled, this, repaint)
                 << connect(editor, &PagedEditor::pageCountChanged, this, repaint);
  }
  update();
}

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
  auto along = [&](QPointF scene) {
    const QPointF view = editor_->mapFromScene(scene) + origin;
    return orientation_ == Qt::Horizontal ? view.x() : view.y();
  };
  span.paperStart = along(paper.topLeft());
  span.paperEnd = along(paper.bottomRight());
  span.textStart = along(text.topLeft());
  span.textEnd = along(text.bottomRight());
  return span;
}

void PageRuler::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().window());
  if (!editor_) return;
  const Span span = Measure();
  const bool horizontal = orientation_ == Qt::Horizontal;
  const double thickness = horizontal ? height() : width();
  auto band = [&](double from, double to) {
    return horizontal ? QRectF(from, 3, to - from, thickness - 6)
                      : QRectF(3, from, thickness - 6, to - from);
  };
  painter.fillRect(band(span.paperStart, span.paperEnd), QColor(200, 200, 200));
  painter.fillRect(band(span.textStart, span.textEnd), Qt::white);

  // The scale counts from the margin both ways and stops at the paper's edges.
  const Scale scale = ScaleOf(editor_->Units());
  const double unitPixels = MmToLayout(MmPerUnit(editor_->Units()), editor_->Geometry().dpi) *
                            editor_->ZoomPercent() / 100.0;
  const double stepPixels = scale.step * unitPixels;
  if (stepPixels <= 0) return;
  int every = scale.labelEvery;
  while (stepPixels * every < 28) every *= 2;  // labels never run into each other
  QFont font = painter.font();
  font.setPixelSize(9);
  painter.setFont(font);
  painter.setPen(QColor(60, 60, 60));
  for (int pass = 0; pass < 2; ++pass)
  for (int direction : {-1, 1}) {
    for (int i = direction == 1 ? 0 : 1;; ++i) {
      const double at = span.textStart + direction * i * stepPixels;
      if (at < span.paperStart - 0.5 || at > span.paperEnd + 0.5) break;
      const bool labelled = i % every == 0;
      const bool half = !labelled && (i * 2) % every == 0;
      const double length = labelled ? 0 : half ? thickness * 0.3 : thickness * 0.15;
      if ((pass == 0) == labelled) continue;  // ticks first, the numbers over them
      if (labelled && i != 0) {
        const double value = i * scale.step;
        const QString label = QString::number(value, 'g', 4);
        const QRectF box = horizontal ? QRectF(at - 20, 0, 40, thickness)
                                      : QRectF(0, at - 10, thickness, 20);
        // The number stands on a clear patch of its band, free of the ticks next to it.
        QRectF patch = painter.boundingRect(box, Qt::AlignCenter, label).adjusted(-2, 0, 2, 0);
        const bool inText = at >= span.textStart && at <= span.textEnd;
        painter.fillRect(patch & band(span.paperStart, span.paperEnd),
                         inText ? QColor(Qt::white) : QColor(200, 200, 200));
        painter.drawText(box, Qt::AlignCenter, label);
      } else if (!labelled) {
        const double middle = thickness / 2;
        if (horizontal)
          painter.drawLine(QPointF(at, middle - length / 2), QPointF(at, middle + length / 2));
        else
          painter.drawLine(QPointF(middle - length / 2, at), QPointF(middle + length / 2, at));
      }
    }
  }
}

void PageRuler::mouseDoubleClickEvent(QMouseEvent* event) {
  if (!editor_ || !onMargin_) return;
  const Span span = Measure();
  const double at = orientation_ == Qt::Horizontal ? event->position().x() : event->position().y();
  const bool onMargin = (at >= span.paperStart && at < span.textStart) ||
                        (at > span.textEnd && at <= span.paperEnd);
  if (onMargin) onMargin_();
}
