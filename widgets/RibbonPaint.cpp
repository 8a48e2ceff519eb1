// Drawing of the ribbon's "Luna" blue look (the colours of Office 2007's blue scheme).
#include "RibbonPaint.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace ribbonpaint {

// Qt picks the first family in the list that is installed. The size is in pixels rather than
// points, so the text height does not follow the screen's dots-per-inch setting.
QFont RibbonFont() {
  QFont face;
  face.setFamilies({QStringLiteral("Segoe UI"), QStringLiteral("Tahoma"), QStringLiteral("Arial"),
                    QStringLiteral("Liberation Sans"), QStringLiteral("Nimbus Sans"),
                    QStringLiteral("DejaVu Sans")});
  face.setPixelSize(11);
  return face;
}

QColor TextColor() { return QColor(0x15, 0x42, 0x8B); }
QColor DisabledTextColor() { return QColor(0x8D, 0x8D, 0x8D); }
QColor GroupCaptionColor() { return QColor(0x3E, 0x6A, 0xAA); }
QColor FrameColor() { return QColor(0x8D, 0xB2, 0xE3); }

namespace {
// The gradient runs from the rectangle's top edge to its bottom edge, and each stop is a fraction
// of that height. On a row 20 pixels high that starts at 0, a stop at 0.45 falls at y = 9.
QLinearGradient Vertical(const QRectF& rect, std::initializer_list<std::pair<qreal, QColor>> stops) {
  QLinearGradient gradient(rect.topLeft(), rect.bottomLeft());
  for (const auto& [at, color] : stops) gradient.setColorAt(at, color);
  return gradient;
}
}  // namespace

QPainterPath RoundedPath(const QRectF& rect, qreal r, bool openBottom) {
  QPainterPath path;
  if (!openBottom) {
    path.addRoundedRect(rect, r, r);
    return path;
  }
  // The open outline starts at the bottom-left corner, climbs the left side and rounds each top
  // corner with a quadratic curve whose control point is the corner itself. It ends at the
  // bottom-right corner without closing, so a stroke leaves the bottom edge out while a fill still
  // covers the whole shape. With r = 3 and a left edge at 10, the left side rises to top + 3 and
  // the curve ends at x = 13.
  path.moveTo(rect.bottomLeft());
  path.lineTo(rect.left(), rect.top() + r);
  path.quadTo(rect.topLeft(), QPointF(rect.left() + r, rect.top()));
  path.lineTo(rect.right() - r, rect.top());
  path.quadTo(rect.topRight(), QPointF(rect.right(), rect.top() + r));
  path.lineTo(rect.bottomRight());
  return path;
}

void PaintCaptionRow(QPainter& p, const QRectF& rect) {
  p.fillRect(rect, Vertical(rect, {{0, QColor(0xE3, 0xED, 0xFA)},
                                   {0.45, QColor(0xD3, 0xE2, 0xF6)},
                                   {1, QColor(0xC4, 0xD8, 0xF3)}}));
}

void PaintTabRow(QPainter& p, const QRectF& rect) {
  p.fillRect(rect, Vertical(rect, {{0, QColor(0xC4, 0xD8, 0xF3)}, {1, QColor(0xBF, 0xDB, 0xFF)}}));
}

void PaintPage(QPainter& p, const QRectF& rect) {
  const QPainterPath path = RoundedPath(rect, 3);
  p.fillPath(path, Vertical(rect, {{0, QColor(0xE7, 0xEF, 0xF9)},
                                   {0.2, QColor(0xDB, 0xE6, 0xF4)},
                                   {0.85, QColor(0xC7, 0xD8, 0xED)},
                                   {1, QColor(0xD6, 0xE4, 0xF5)}}));
  p.setPen(QPen(FrameColor(), 1));
  p.drawPath(path);
  // The glossy inner line along the top, as the blue scheme has it.
  p.setPen(QPen(QColor(255, 255, 255, 200), 1));
  p.drawLine(QPointF(rect.left() + 3, rect.top() + 1), QPointF(rect.right() - 3, rect.top() + 1));
}

void PaintTab(QPainter& p, const QRectF& rect, bool selected, bool hovered) {
  // A tab that is neither selected nor hovered draws nothing, so the tab row's background shows
  // through.
  if (!selected && !hovered) return;
  const QPainterPath path = RoundedPath(rect, 3, true);
  if (selected) {
    p.fillPath(path, Vertical(rect, {{0, QColor(0xFF, 0xFF, 0xFF)},
                                     {0.5, QColor(0xF1, 0xF6, 0xFC)},
                                     {1, QColor(0xE7, 0xEF, 0xF9)}}));
    p.setPen(QPen(FrameColor(), 1));
  } else {
    p.fillPath(path, Vertical(rect, {{0, QColor(0xE5, 0xEF, 0xFC, 230)},
                                     {1, QColor(0xD2, 0xE3, 0xF8, 200)}}));
    p.setPen(QPen(QColor(0xB1, 0xCB, 0xEB), 1));
  }
  p.drawPath(path);
}

void PaintGroup(QPainter& p, const QRectF& rect, qreal captionHeight) {
  const QPainterPath box = RoundedPath(rect, 3);
  p.fillPath(box, Vertical(rect, {{0, QColor(0xDE, 0xE8, 0xF5)},
                                  {0.6, QColor(0xD1, 0xDF, 0xF0)},
                                  {1, QColor(0xC7, 0xD8, 0xED)}}));
  // The band covers the bottom captionHeight pixels of the box. For a box with top 0 and height
  // 90, and a captionHeight of 18, the band starts at y = 72.
  const QRectF band(rect.left(), rect.bottom() - captionHeight, rect.width(), captionHeight);
  // Clipping to the box keeps the band's square corners inside the rounded bottom corners. save
  // and restore stop the clip from reaching later drawing.
  p.save();
  p.setClipPath(box);
  p.fillRect(band, Vertical(band, {{0, QColor(0xC2, 0xD9, 0xF1)}, {1, QColor(0xB6, 0xCF, 0xEE)}}));
  p.restore();
  p.setPen(QPen(QColor(0xA7, 0xC4, 0xE9), 1));
  p.drawPath(box);
  // A white inner outline gives the box its raised, glassy edge.
  p.setPen(QPen(QColor(255, 255, 255, 150), 1));
  // Shrinking the rectangle by one pixel on each side and the radius by one keeps the white
  // outline just inside the border.
  p.drawPath(RoundedPath(rect.adjusted(1, 1, -1, -1), 2));
}

void PaintButtonHighlight(QPainter& p, const QRectF& rect, Highlight highlight) {
  // None returns here, so the None case in the switch below never reaches fillPath with an empty
  // gradient.
  if (highlight == Highlight::None) return;
  const QPainterPath path = RoundedPath(rect, 2.5);
  QLinearGradient fill;
  QColor border;
  switch (highlight) {
    case Highlight::Soft:
      fill = Vertical(rect, {{0, QColor(0xFF, 0xFC, 0xEE)}, {1, QColor(0xFF, 0xF2, 0xCC)}});
      border = QColor(0xE8, 0xDC, 0xB0);
      break;
    case Highlight::Hover:
      // The stops at 0.4 and 0.41 make an almost hard step, which splits the fill into a light
      // upper part and a deeper lower part.
      fill = Vertical(rect, {{0, QColor(0xFF, 0xFD, 0xDB)},
                             {0.4, QColor(0xFF, 0xE7, 0x93)},
                             {0.41, QColor(0xFF, 0xD7, 0x51)},
                             {1, QColor(0xFF, 0xE4, 0x8C)}});
      border = QColor(0xDB, 0xCE, 0x99);
      break;
    case Highlight::Pressed:
      fill = Vertical(rect, {{0, QColor(0xFC, 0xD9, 0xA9)},
                             {0.4, QColor(0xFB, 0xB9, 0x6C)},
                             {0.41, QColor(0xF9, 0x9E, 0x3C)},
                             {1, QColor(0xFD, 0xD0, 0x6D)}});
      border = QColor(0xC2, 0x9B, 0x62);
      break;
    case Highlight::None: break;
  }
  p.fillPath(path, fill);
  p.setPen(QPen(border, 1));
  p.drawPath(path);
}

void PaintDropArrow(QPainter& p, const QPointF& center, const QColor& color) {
  QPainterPath arrow;
  // The arrow is a triangle 6 wide and 3 tall. For a centre at (20, 10), the top edge runs from
  // (17, 8.5) to (23, 8.5) and the tip is at (20, 11.5).
  arrow.moveTo(center.x() - 3, center.y() - 1.5);
  arrow.lineTo(center.x() + 3, center.y() - 1.5);
  arrow.lineTo(center.x(), center.y() + 1.5);
  arrow.closeSubpath();
  p.fillPath(arrow, color);
}

}  // namespace ribbonpaint
