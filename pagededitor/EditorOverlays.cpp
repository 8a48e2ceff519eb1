// The picture frame with its handles and the table icon, drawn over the editor's text.
#include "EditorOverlays.h"

#include <QAbstractTextDocumentLayout>
#include <QCursor>
#include <QGraphicsScene>
#include <QGraphicsSceneHoverEvent>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "EditorOperations.h"
#include "PagedEditor.h"

namespace {

// Where each handle sits on the frame (fractions of its width and height) and the pointer it shows.
struct HandleSpot {
  double x, y;
  Qt::CursorShape cursor;
};
constexpr HandleSpot kSpots[PictureFrameItem::kHandles] = {
    {0, 0, Qt::SizeFDiagCursor}, {0.5, 0, Qt::SizeVerCursor}, {1, 0, Qt::SizeBDiagCursor},
    {1, 0.5, Qt::SizeHorCursor}, {1, 1, Qt::SizeFDiagCursor}, {0.5, 1, Qt::SizeVerCursor},
    {0, 1, Qt::SizeBDiagCursor}, {0, 0.5, Qt::SizeHorCursor}};

constexpr double kHandlePixels = 7;   // a handle's side on screen
const QColor kFrameColor(40, 90, 190);

// `start` resized by dragging handle `spot` by `delta`, the opposite side or corner staying put,
// each side within `least`..`most`.
QRectF ResizedRect(const QRectF& start, const HandleSpot& spot, QPointF delta, bool keepRatio,
                   double least, QSizeF most) {
  // A side handle changes only its own axis. A handle at fraction 0 (left or top) grows the
  // picture when dragged towards negative coordinates, so its delta is negated. For example, the
  // top-left handle dragged by (-10, -5) on a 100 x 50 picture gives 110 x 55.
  double width = start.width(), height = start.height();
  if (spot.x != 0.5) width += spot.x == 0 ? -delta.x() : delta.x();
  if (spot.y != 0.5) height += spot.y == 0 ? -delta.y() : delta.y();
  // std::clamp needs its lower bound not above its upper one, so each maximum is raised to at
  // least `least`.
  most = most.expandedTo(QSizeF(least, least));
  QSizeF size;
  // Only corner handles keep the ratio; a side handle always changes one dimension freely.
  if (keepRatio && spot.x != 0.5 && spot.y != 0.5) {
    // The axis dragged farther decides the scale; both sides stay within bounds.
    const double sx = width / start.width(), sy = height / start.height();
    // Example: 100 x 50 dragged to 120 x 55 gives sx 1.2 and sy 1.1; the width moved farther, so
    // the scale is 1.2 and the result is 120 x 60.
    const double scale = std::abs(sx - 1) >= std::abs(sy - 1) ? sx : sy;
    // `low` is the smallest scale at which both sides reach `least`, and `high` the largest at
    // which both stay within `most`. For a picture so elongated that `low` exceeds `high`,
    // min(low, high) keeps the clamp's bounds in order, and `high` wins.
    const double low = std::max(least / start.width(), least / start.height());
    const double high = std::min(most.width() / start.width(), most.height() / start.height());
    size = start.size() * std::clamp(scale, std::min(low, high), high);
  } else {
    // Without a kept ratio, each side is clamped on its own.
    size = QSizeF(std::clamp(width, least, most.width()), std::clamp(height, least, most.height()));
  }
  // The rectangle grows from the old top-left. Left and top handles then shift it so that the
  // opposite edge stays where it was.
  QRectF rect(start.topLeft(), size);
  if (spot.x == 0) rect.moveRight(start.right());
  if (spot.y == 0) rect.moveBottom(start.bottom());
  return rect;
}

}  // namespace

// ---- The picture frame ----

PictureFrameItem::PictureFrameItem(PagedEditor* editor) : editor_(editor) {
  // Hover events drive the pointer shape over the handles. A z value of 1 draws the frame above
  // the text, and it stays hidden until Refresh finds a selected picture.
  setAcceptHoverEvents(true);
  setZValue(1);
  hide();
}

// At 100% one layout unit is one screen pixel, and at 200% it is half a unit. The max with 1 keeps
// the division away from zero and negative zoom.
double PictureFrameItem::Pixel() const { return 100.0 / std::max(1.0, editor_->ZoomPercent()); }

void PictureFrameItem::Refresh() {
  // A refresh during a drag would move picture_, which the drag's delta and outline are measured
  // against.
  if (handle_ >= 0) return;  // a drag in progress keeps its frame
  // A read-only editor shows no frame even when a picture is selected.
  const int position = editor_->IsReadOnly() ? -1 : editor_->Operations().SelectedPicture();
  const QRectF rect = position >= 0 ? editor_->PictureRect(position) : QRectF();
  // Nothing changed: this skips prepareGeometryChange and the repaint.
  if (position == position_ && rect == picture_ && isVisible() == !rect.isEmpty()) return;
  // boundingRect depends on picture_, so the scene must be told before picture_ changes.
  prepareGeometryChange();
  position_ = position;
  picture_ = rect;
  setVisible(!rect.isEmpty());
  update();
}

QPointF PictureFrameItem::HandleCentre(int handle) const {
  // An out-of-range index falls back to the nearest valid handle.
  const HandleSpot& spot = kSpots[std::clamp(handle, 0, kHandles - 1)];
  return {picture_.left() + spot.x * picture_.width(), picture_.top() + spot.y * picture_.height()};
}

QRectF PictureFrameItem::HandleRect(int handle) const {
  const double side = kHandlePixels * Pixel();
  const QPointF centre = HandleCentre(handle);
  return {centre.x() - side / 2, centre.y() - side / 2, side, side};
}

int PictureFrameItem::HandleAt(const QPointF& point) const {
  // A press up to 2 screen pixels outside a drawn handle still hits it; shape() uses the same
  // margin, so any press the item receives finds a handle.
  const double grace = 2 * Pixel();
  for (int handle = 0; handle < kHandles; ++handle)
    if (HandleRect(handle).adjusted(-grace, -grace, grace, grace).contains(point)) return handle;
  return -1;
}

QRectF PictureFrameItem::boundingRect() const {
  if (picture_.isEmpty()) return {};
  // The margin covers the handles and their grace, which stick out past the frame. The union with
  // outline_ covers a dragged outline larger than the picture.
  const double edge = (kHandlePixels + 4) * Pixel();
  return picture_.united(outline_).adjusted(-edge, -edge, edge, edge);
}

QPainterPath PictureFrameItem::shape() const {
  // Only the handles catch the mouse; a click on the picture itself goes to the text.
  QPainterPath path;
  // The margin is the same one HandleAt uses, so every press inside this shape resolves to a
  // handle.
  const double grace = 2 * Pixel();
  for (int handle = 0; handle < kHandles; ++handle)
    path.addRect(HandleRect(handle).adjusted(-grace, -grace, grace, grace));
  return path;
}

void PictureFrameItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
  if (picture_.isEmpty()) return;
  painter->save();
  painter->setBrush(Qt::NoBrush);
  // A pen width of 0 is cosmetic: one screen pixel at any zoom.
  painter->setPen(QPen(kFrameColor, 0));
  painter->drawRect(picture_);
  // outline_ is null outside a drag, so the dashed outline shows only while a handle is held.
  if (!outline_.isNull()) {
    painter->setPen(QPen(kFrameColor, 0, Qt::DashLine));
    painter->drawRect(outline_);
  }
  painter->setPen(QPen(kFrameColor, 0));
  painter->setBrush(Qt::white);
  for (int handle = 0; handle < kHandles; ++handle) painter->drawRect(HandleRect(handle));
  painter->restore();
}

QRectF PictureFrameItem::Dragged(const QPointF& to, Qt::KeyboardModifiers modifiers) const {
  // Shift turns off ratio keeping. The delta runs from the press point, and the result is bounded
  // by the smallest picture side and the page's text size.
  return ResizedRect(picture_, kSpots[handle_], to - pressed_, !(modifiers & Qt::ShiftModifier),
                     EditorOperations::kMinPictureSide, editor_->Operations().PictureSizeLimit());
}

void PictureFrameItem::hoverMoveEvent(QGraphicsSceneHoverEvent* event) {
  const int handle = HandleAt(event->pos());
  // Outside the handles the pointer shows the text caret, like the text beneath.
  setCursor(handle >= 0 ? kSpots[handle].cursor : Qt::IBeamCursor);
}

void PictureFrameItem::mousePressEvent(QGraphicsSceneMouseEvent* event) {
  // Only a left press on a handle starts a drag. Other presses are ignored and reach the text item
  // below.
  const int handle = event->button() == Qt::LeftButton ? HandleAt(event->pos()) : -1;
  // position_ is -1 when no picture is selected.
  if (handle < 0 || position_ < 0) {
    event->ignore();
    return;
  }
  handle_ = handle;
  pressed_ = event->pos();
  // The dashed outline shows at once at the picture's own size.
  outline_ = picture_;
  // Accepting makes this item the mouse grabber, so the move and release events come here.
  event->accept();
}

void PictureFrameItem::mouseMoveEvent(QGraphicsSceneMouseEvent* event) {
  if (handle_ < 0) return;
  // The outline can grow past the old bounding rect, so the scene is told before outline_ changes.
  prepareGeometryChange();
  outline_ = Dragged(event->pos(), event->modifiers());
  update();
}

void PictureFrameItem::mouseReleaseEvent(QGraphicsSceneMouseEvent* event) {
  if (handle_ < 0) return;
  // The final size comes from the release point itself, not from the last move.
  const QRectF outline = Dragged(event->pos(), event->modifiers());
  prepareGeometryChange();
  // handle_ is reset before Refresh, which otherwise returns at once while a drag is marked in
  // progress.
  handle_ = -1;
  outline_ = QRectF();
  // Only the size is passed on, and ResizePicture bounds it again. A press and release without
  // movement adds no undo step.
  if (outline.size() != picture_.size()) editor_->Operations().ResizePicture(position_, outline.size());
  // Refresh picks up the picture's rect after the resize.
  Refresh();
}

// ---- The table icon ----

TableIconItem::TableIconItem(PagedEditor* editor) : editor_(editor) {
  // A z value of 2 draws the icon above the picture frame.
  setZValue(2);
  setCursor(Qt::PointingHandCursor);
  setToolTip(QStringLiteral("Выделить таблицу"));
  hide();
}

void TableIconItem::Refresh() {
  // Preview shows no table icon.
  QTextTable* table = editor_->IsPreview() ? nullptr : editor_->IconTable();
  const QRectF rect = table ? editor_->TableIconRect(table) : QRectF();
  // Nothing changed: this skips prepareGeometryChange, which must precede every change of rect_
  // since boundingRect returns it.
  if (table == table_ && rect == rect_ && isVisible() == bool(table)) return;
  prepareGeometryChange();
  table_ = table;
  rect_ = rect;
  setVisible(table != nullptr);
  update();
}

void TableIconItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
  if (rect_.isEmpty()) return;
  painter->save();
  painter->setPen(QPen(QColor(110, 110, 110), 0));
  painter->setBrush(QColor(245, 245, 245));
  painter->drawRect(rect_);
  // A small table: an outline with a heading row and one dividing column.
  const QRectF grid = rect_.adjusted(rect_.width() * 0.22, rect_.height() * 0.22,
                                     -rect_.width() * 0.22, -rect_.height() * 0.22);
  painter->setPen(QPen(kFrameColor, 0));
  painter->setBrush(Qt::NoBrush);
  painter->drawRect(grid);
  // The top third is filled as the heading row. A middle vertical line and a line at two thirds
  // divide the rest.
  painter->fillRect(QRectF(grid.topLeft(), QSizeF(grid.width(), grid.height() / 3)), kFrameColor);
  painter->drawLine(QPointF(grid.center().x(), grid.top()), QPointF(grid.center().x(), grid.bottom()));
  painter->drawLine(QPointF(grid.left(), grid.top() + grid.height() * 2 / 3),
                    QPointF(grid.right(), grid.top() + grid.height() * 2 / 3));
  painter->restore();
}

void TableIconItem::mousePressEvent(QGraphicsSceneMouseEvent* event) {
  // Other buttons, and a press after the table is gone, pass through to the items below.
  if (event->button() != Qt::LeftButton || !table_) {
    event->ignore();
    return;
  }
  event->accept();
  // SelectTableRows moves the text's selection; the sticky scene focus keeps the caret in the text
  // item.
  editor_->Operations().SelectTableRows(table_);
}

// ---- The editor's side ----

void PagedEditor::CreateOverlays() {
  // The overlays share the text item's scene and are drawn over it by their z values.
  pictureFrame_ = new PictureFrameItem(this);
  scene_->addItem(pictureFrame_);
  tableIcon_ = new TableIconItem(this);
  scene_->addItem(tableIcon_);
}

void PagedEditor::DeleteOverlays() {
  // Deleting a graphics item takes it out of its scene. The pointers are nulled so that
  // RefreshOverlays skips them.
  delete tableIcon_;
  tableIcon_ = nullptr;
  delete pictureFrame_;
  pictureFrame_ = nullptr;
}

void PagedEditor::HideOverlays() {
  // Called when writing begins: the layout goes away, and the hovered table may not survive the
  // writing.
  pictureFrame_->hide();
  tableIcon_->hide();
  hoveredTable_ = nullptr;
}

void PagedEditor::RefreshOverlays() {
  // The signal fires whenever the selected position changes, also from one picture straight to
  // another.
  const int picture = operations_->SelectedPicture();
  if (picture != selectedPicture_) {
    selectedPicture_ = picture;
    emit pictureSelectionChanged(picture >= 0);
  }
  // The overlays may already be deleted during destruction.
  if (pictureFrame_) pictureFrame_->Refresh();
  if (tableIcon_) tableIcon_->Refresh();
}

QTextTable* PagedEditor::IconTable() const {
  // While writing there is no layout to place an icon by.
  if (writing_) return nullptr;
  // A hovered table is used only while it still belongs to this document; otherwise the caret's
  // table has the icon.
  if (hoveredTable_ && hoveredTable_->document() == document_) return hoveredTable_;
  return operations_->CaretTable();
}

QRectF PagedEditor::TableIconRect(const QTextTable* table) const {
  if (!table || writing_) return {};
  // frameBoundingRect takes a non-const frame, hence the cast.
  const QRectF frame = document_->documentLayout()->frameBoundingRect(const_cast<QTextTable*>(table));
  // `pixel` is one screen pixel in layout units.
  const double pixel = 100.0 / zoom_;
  const double side = kTableIconPixels * pixel;
  // The icon sits up and to the left of the table's top-left corner, one pixel clear of it.
  return {frame.left() - side - pixel, frame.top() - side - pixel, side, side};
}

void PagedEditor::HoverAt(const QPointF& itemPos) {
  // On its way to the icon the pointer may cross the table round the hovered one: near the icon
  // it stays where it is.
  const double grace = 8 * 100.0 / zoom_;
  if (tableIcon_->isVisible() && tableIcon_->Table() &&
      TableIconRect(tableIcon_->Table()).adjusted(-grace, -grace, grace, grace).contains(itemPos))
    return;
  QTextTable* table = nullptr;
  if (!writing_) {
    QAbstractTextDocumentLayout* layout = document_->documentLayout();
    // A fuzzy hit gives the nearest position even when the pointer is over no text.
    const int position = layout->hitTest(itemPos, Qt::FuzzyHit);
    if (position >= 0) {
      QTextCursor cursor(document_);
      cursor.setPosition(position);
      table = cursor.currentTable();
    }
    // The nearest text may lie in a table the pointer is beside: take the innermost one it is in.
    while (table && !layout->frameBoundingRect(table).contains(itemPos))
      table = qobject_cast<QTextTable*>(table->parentFrame());
  }
  // Refreshing only on a change keeps hover moves inside one table cheap.
  if (table == hoveredTable_) return;
  hoveredTable_ = table;
  RefreshOverlays();
}
