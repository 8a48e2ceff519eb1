// What the paged editor draws over its text on screen only, never in print: the frame with
// handles round a selected picture, and the icon at the corner of a table.
#pragma once

#include <QGraphicsItem>
#include <QPointer>
#include <QTextTable>

class PagedEditor;

// The frame and eight handles round the selected picture. Dragging a handle shows the new outline
// and resizes the picture when the button is let go: the corners keep its proportions unless
// Shift is held, the sides change one dimension.
class PictureFrameItem : public QGraphicsItem {
 public:
  explicit PictureFrameItem(PagedEditor* editor);
  // Follows the editor's selection: round the selected picture, or hidden.
  void Refresh();
  // The handles, clockwise from the top-left corner.
  static constexpr int kHandles = 8;
  // The centre of handle `handle` of the frame now shown, in layout coordinates.
  QPointF HandleCentre(int handle) const;

  QRectF boundingRect() const override;
  QPainterPath shape() const override;
  void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

 protected:
  void hoverMoveEvent(QGraphicsSceneHoverEvent* event) override;
  void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
  void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
  void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;

 private:
  double Pixel() const;  // one screen pixel in layout units
  QRectF HandleRect(int handle) const;
  int HandleAt(const QPointF& point) const;
  QRectF Dragged(const QPointF& to, Qt::KeyboardModifiers modifiers) const;

  PagedEditor* editor_;
  int position_ = -1;
  QRectF picture_;  // where the picture is drawn
  QRectF outline_;  // the new size while a handle is dragged; null otherwise
  int handle_ = -1;
  QPointF pressed_;
};

// A small square just off the top-left corner of the table under the mouse or the caret; a click
// selects every row of that table.
class TableIconItem : public QGraphicsItem {
 public:
  explicit TableIconItem(PagedEditor* editor);
  void Refresh();
  QTextTable* Table() const { return table_; }

  QRectF boundingRect() const override { return rect_; }
  void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

 protected:
  void mousePressEvent(QGraphicsSceneMouseEvent* event) override;

 private:
  PagedEditor* editor_;
  QPointer<QTextTable> table_;
  QRectF rect_;
};
