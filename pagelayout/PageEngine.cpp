// The page engine's side of Qt's layout contract: changes in, sizes, page count and geometry
// out, pictures and other inline objects measured and drawn.
#include "PageEngine.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPixmap>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextObjectInterface>
#include <QTextTable>
#include <QUrl>
#include <cmath>

#include "EngineTypes.h"

namespace engine {

namespace {

// Pictures of the document, measured and drawn as Qt's text layout does: the size the format
// gives (one side given, the other follows the picture's proportions), else the picture's own.
class PictureHandler : public QObject, public QTextObjectInterface {
  Q_OBJECT
  Q_INTERFACES(QTextObjectInterface)

 public:
  // The engine passed as `parent` owns the handler as a QObject child, so it is destroyed along
  // with the engine.
  explicit PictureHandler(QObject* parent) : QObject(parent) {}

  // Sides the format leaves out are derived from the picture's proportions, using the format sides
  // already rounded to whole pixels. Example: a format width of 100 with no height and a 200x50
  // picture gives a height of qRound(100 * 50 / 200) = 25. The resulting size is then scaled by
  // the paint device's logical dpi against 96, so at 192 dpi 100x25 becomes 200x50.
  QSizeF intrinsicSize(QTextDocument* document, int, const QTextFormat& format) override {
    const QTextImageFormat image = format.toImageFormat();
    const bool hasWidth = image.hasProperty(QTextFormat::ImageWidth);
    const bool hasHeight = image.hasProperty(QTextFormat::ImageHeight);
    const int width = qRound(image.width());
    const int height = qRound(image.height());
    QSize size(width, height);
    QPixmap picture;
    // The picture is fetched only when a side is missing. If its own height (or width) is 0, the
    // missing side falls back to the picture's own side instead of a ratio.
    if (!hasWidth || !hasHeight) {
      picture = Picture(document, image);
      const QSizeF own = picture.deviceIndependentSize();
      if (!hasWidth)
        size.setWidth(hasHeight && own.height() > 0 ? qRound(height * (own.width() / own.height())) : int(own.width()));
      if (!hasHeight)
        size.setHeight(hasWidth && own.width() > 0 ? qRound(width * (own.height() / own.width())) : int(own.height()));
    }
    // The device scale applies only when a paint device is set and a non-null picture can be had.
    // A format that gives both sides still loads the picture here just to make that check. QSize's
    // multiplication rounds each side.
    if (const QPaintDevice* device = document->documentLayout()->paintDevice()) {
      if (picture.isNull()) picture = Picture(document, image);
      if (!picture.isNull()) size *= device->logicalDpiY() / 96.0;
    }
    return QSizeF(size);
  }

  void drawObject(QPainter* painter, const QRectF& rect, QTextDocument* document, int,
                  const QTextFormat& format) override {
    // The whole pixmap is stretched into `rect`, which the layout sized from intrinsicSize.
    const QPixmap picture = Picture(document, format.toImageFormat());
    painter->drawPixmap(rect, picture, picture.rect());
  }

 private:
  static QPixmap Picture(QTextDocument* document, const QTextImageFormat& format) {
    QString name = format.name();
    // A name starting with ":/" becomes a "qrc:/" URL, so QTextDocument::resource looks it up
    // among the Qt resources.
    if (name.startsWith(QLatin1String(":/"))) name.prepend(QLatin1String("qrc"));
    const QUrl url(name);
    const QVariant data = document->resource(QTextDocument::ImageResource, url);
    QPixmap picture;
    if (data.userType() == QMetaType::QPixmap || data.userType() == QMetaType::QImage) {
      picture = qvariant_cast<QPixmap>(data);
    } else if (data.userType() == QMetaType::QByteArray) {
      picture.loadFromData(data.toByteArray());
      // Decoded bytes are stored back as a pixmap resource under the same URL. Later calls then
      // take the pixmap branch and skip decoding.
      if (!picture.isNull()) document->addResource(QTextDocument::ImageResource, url, picture);
    }
    // When nothing usable is found, a stock file icon from Qt's resources is drawn in its place.
    if (picture.isNull()) picture = QPixmap(QStringLiteral(":/qt-project.org/styles/commonstyle/images/file-16.png"));
    return picture;
  }
};

}  // namespace

void PageEngine::RegisterPictures() { registerHandler(QTextFormat::ImageObject, new PictureHandler(this)); }

// Layouts are cleared from the block at `from` up to and including the block holding the last
// added character, before any layout runs.
void PageEngine::documentChanged(int from, int charsRemoved, int charsAdded) {
  QTextDocument* doc = document();
  QTextBlock block = doc->findBlock(from);
  QTextBlock end = doc->findBlock(std::max(0, from + charsAdded - 1));
  if (end.isValid()) end = end.next();
  for (; block.isValid() && block != end; block = block.next()) block.clearLayout();
  // Without a page size nothing is laid out, and the kept root items no longer count as valid for
  // a later change.
  if (doc->pageSize().isNull()) {
    rootValid_ = false;
    return;
  }
  fonts_.Hold(doc, paintDevice());
  // A change that replaces nothing and adds every character is the document being filled in one
  // go. It always gets a full layout.
  const bool whole = from == 0 && charsRemoved == 0 && charsAdded == doc->characterCount();
  // LayoutChange returns false when it cannot reuse what is kept; the full layout then runs
  // instead.
  if (whole || !incremental_ || !LayoutChange(from, charsAdded)) LayoutDocument();
  // The huge rectangle asks views to repaint everything, whichever layout path ran.
  emit update(QRectF(0, 0, 1e9, 1e9));
  const QSizeF size = documentSize();
  // Both signals fire only when the value differs from the one last emitted.
  if (size != lastSize_) {
    lastSize_ = size;
    emit documentSizeChanged(size);
  }
  const int pages = pageCount();
  if (pages != lastPageCount_) {
    lastPageCount_ = pages;
    emit pageCountChanged(pages);
  }
}

void PageEngine::LayoutDocument() {
  // Clearing all frame boxes also drops every table's kept cell extents and looks, so a full
  // layout measures every cell afresh.
  boxes_.clear();  // frames that are gone leave nothing behind
  wrapOverride_ = QTextOption::WrapMode(-1);
  PrepareRoot();
  items_ = RootItems();
  Flow flow = RootFlow();
  // Index 0 with no old items means every root item is laid out and none is compared against a
  // previous run.
  RunRoot(&flow, 0, nullptr, 0, 0);
  FinishRoot(flow);
  ++fullLayouts_;
}

QSizeF PageEngine::documentSize() const {
  const FrameBox* box = BoxOf(document()->rootFrame());
  // A root frame that has not been laid out yet reports an empty size.
  return box->laidOut ? QSizeF(box->width.Real(), box->height.Real()) : QSizeF();
}

int PageEngine::pageCount() const {
  const double pageHeight = document()->pageSize().height();
  if (pageHeight <= 0) return 1;
  // Example: a document 2500 high on pages 1000 high gives ceil(2.5) = 3 pages. The count is never
  // below 1.
  return std::max(1, int(std::ceil(documentSize().height() / pageHeight)));
}

// Each box's x and y are relative to the flow it sits in, so they are summed up the parent chain.
// An enclosing table also adds the flow offset of the cell holding the frame's first position. The
// frame itself, even when it is a table, adds no cell offset.
QPointF PageEngine::FramePosition(QTextFrame* frame) const {
  QPointF position;
  const int at = frame->firstPosition();
  for (QTextFrame* f = frame; f; f = f->parentFrame()) {
    const FrameBox* box = BoxOf(f);
    position += QPointF(box->x.Real(), box->y.Real());
    if (f != frame) {
      if (auto* table = qobject_cast<QTextTable*>(f)) {
        const QTextTableCell cell = table->cellAt(at);
        if (cell.isValid()) position += CellFlowOffset(table, TableBoxOf(table), cell);
      }
    }
  }
  return position;
}

QRectF PageEngine::frameBoundingRect(QTextFrame* frame) const {
  if (document()->pageSize().isNull() || !frame) return {};
  const FrameBox* box = BoxOf(frame);
  QPointF position = FramePosition(frame);
  // A table's rectangle starts where its first cell's text does, as Qt's layout gives it: the
  // table icon and the writers that measure columns count on that.
  if (auto* table = qobject_cast<QTextTable*>(frame)) {
    const QTextTableCell first = table->cellAt(table->firstPosition());
    const TableBox* tableBox = TableBoxOf(table);
    if (first.isValid() && tableBox->rows > 0 && tableBox->columns > 0)
      position += CellFlowOffset(table, tableBox, first);
  }
  return QRectF(position, QSizeF(box->width.Real(), box->height.Real()));
}

QRectF PageEngine::blockBoundingRect(const QTextBlock& block) const {
  if (document()->pageSize().isNull() || !block.isValid() || !block.isVisible()) return {};
  // frameAt gives the innermost frame holding the block. A block inside a table cell therefore
  // needs the table's position plus its cell's flow offset, because the layout's position is
  // relative to that flow.
  QTextFrame* frame = document()->frameAt(block.position());
  QPointF offset;
  if (frame) {
    offset = FramePosition(frame);
    if (auto* table = qobject_cast<QTextTable*>(frame)) {
      const QTextTableCell cell = table->cellAt(block.position());
      if (cell.isValid()) offset += CellFlowOffset(table, TableBoxOf(table), cell);
    }
  }
  const QTextLayout* layout = block.layout();
  QRectF rect = layout->boundingRect();
  rect.moveTopLeft(layout->position() + offset);
  return rect;
}

QRectF PageEngine::CellRect(QTextTable* table, const QTextTableCell& cell) const {
  const TableBox* box = TableBoxOf(table);
  // A cell outside the grid of the last layout, for example in a row added since, gets an empty
  // rectangle rather than indexing past the kept vectors.
  if (!cell.isValid() || !box->laidOut || cell.row() >= box->rows || cell.column() >= box->columns) return {};
  const int r = cell.row(), c = cell.column();
  // The height runs from the top of the first row to the foot of the last spanned row. Example:
  // rows at 0 and 20 with heights 20 and 30, and a row span of 2, give 50.
  const int last = r + cell.rowSpan() - 1;
  const QRectF rect(box->columnX[c].Real(), box->rowY[r].Real(), box->CellWidth(c, cell.columnSpan()).Real(),
                    (box->rowY[last] + box->heights[last] - box->rowY[r]).Real());
  return rect.translated(FramePosition(table));
}

void PageEngine::resizeInlineObject(QTextInlineObject item, int posInDocument, const QTextFormat& format) {
  const QTextCharFormat charFormat = format.toCharFormat();
  QTextObjectInterface* handler = handlerForObject(charFormat.objectType());
  if (!handler) return;
  // Floating objects stand in the line like any other.
  const QSizeF size = handler->intrinsicSize(document(), posInDocument, format);
  item.setWidth(size.width());
  // A middle-aligned object is centred on half the x-height; ascent plus descent still equals the
  // object's height. Example: height 20 and x-height 8 give an ascent of 12 and a descent of 8.
  // Otherwise the object sits on the baseline.
  if (charFormat.verticalAlignment() == QTextCharFormat::AlignMiddle) {
    const QFontMetrics metrics(charFormat.font());
    const double halfX = metrics.xHeight() / 2.0;
    item.setAscent((size.height() + halfX) / 2.0);
    item.setDescent((size.height() - halfX) / 2.0);
  } else {
    item.setDescent(0);
    item.setAscent(size.height());
  }
}

void PageEngine::positionInlineObject(QTextInlineObject, int, const QTextFormat&) {}

void PageEngine::drawInlineObject(QPainter* painter, const QRectF& rect, QTextInlineObject object, int posInDocument,
                                  const QTextFormat& format) {
  // The base class hands drawing to the handler registered for the object type, here
  // PictureHandler::drawObject.
  QAbstractTextDocumentLayout::drawInlineObject(painter, rect, object, posInDocument, format);
}

}  // namespace engine

void InstallPageEngine(QTextDocument* document) { document->setDocumentLayout(new engine::PageEngine(document)); }

bool UsesPageEngine(const QTextDocument* document) {
  return dynamic_cast<const engine::PageEngine*>(document->documentLayout()) != nullptr;
}

QRectF EngineCellRect(const QTextDocument* document, QTextTable* table, const QTextTableCell& cell) {
  // dynamic_cast yields null for any other layout, which gives the empty and zero results of these
  // accessors.
  const auto* engine = dynamic_cast<const engine::PageEngine*>(document->documentLayout());
  return engine ? engine->CellRect(table, cell) : QRectF();
}

void SetEngineIncremental(QTextDocument* document, bool on) {
  if (auto* engine = dynamic_cast<engine::PageEngine*>(document->documentLayout())) engine->SetIncremental(on);
}

int EngineFullLayouts(const QTextDocument* document) {
  const auto* engine = dynamic_cast<const engine::PageEngine*>(document->documentLayout());
  return engine ? engine->FullLayouts() : 0;
}

int EngineItemsLaidOut(const QTextDocument* document) {
  const auto* engine = dynamic_cast<const engine::PageEngine*>(document->documentLayout());
  return engine ? engine->ItemsLaidOut() : 0;
}

#include "PageEngine.moc"
