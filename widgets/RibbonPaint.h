// Colours and drawing helpers of the ribbon's "Luna" blue look, shared by the bar, its groups
// and its buttons. Internal to widgets/.
#pragma once

#include <QColor>
#include <QFont>
#include <QRectF>

class QPainter;
class QPainterPath;

namespace ribbonpaint {

// The ribbon's own small, narrow face (Office draws it in 8-point Segoe UI): the first of a
// list of families present on the system, 11 pixels high. Every part of the ribbon sets it
// itself, so a style sheet on the window cannot swap it for the window's font.
QFont RibbonFont();

// Text colours: captions and tab titles are dark blue; disabled ones grey.
QColor TextColor();
QColor DisabledTextColor();
QColor GroupCaptionColor();
QColor FrameColor();  // outline of the page, the selected tab and the groups

// A rounded rectangle path with radius `r`; when `openBottom`, the lower corners are square
// and the bottom edge is left out of the outline (the selected tab merges into the page).
QPainterPath RoundedPath(const QRectF& rect, qreal r, bool openBottom = false);

// The background of the caption row, of the tab row and of a tab page.
void PaintCaptionRow(QPainter& p, const QRectF& rect);
void PaintTabRow(QPainter& p, const QRectF& rect);
void PaintPage(QPainter& p, const QRectF& rect);
// A tab header: selected (white, merging into the page) or hovered (a soft glow).
void PaintTab(QPainter& p, const QRectF& rect, bool selected, bool hovered);
// A group's box with its caption band at the bottom (`captionHeight` pixels).
void PaintGroup(QPainter& p, const QRectF& rect, qreal captionHeight);

// The warm highlight of a button: Hover under the mouse, Pressed while pressed or while its
// menu is open, Soft on the half of a split button that the mouse is not over.
enum class Highlight { None, Soft, Hover, Pressed };
void PaintButtonHighlight(QPainter& p, const QRectF& rect, Highlight highlight);

// The small down arrow of a drop-down, centred at `center`.
void PaintDropArrow(QPainter& p, const QPointF& center, const QColor& color);

}  // namespace ribbonpaint
