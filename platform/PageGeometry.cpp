// Sheets, printing and PDF of paged documents: where a document's pages lie in its layout, and
// how a page is painted onto a printer, a PDF or the screen.
#include "PageGeometry.h"
#include "TablePagination.h"

#include <QAbstractTextDocumentLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPrinter>
#include <QTextDocument>
#include <QTextFrame>
#include <cmath>

namespace {

QFont PageNumberFont(const PageGeometry& geometry, const QPaintDevice* device) {
  QFont font(QStringLiteral("Arial"));
  // 8 pt on the page: the painter works in layout units, so scale by the device's resolution.
  const double deviceDpi = device ? device->logicalDpiY() : geometry.dpi;
  font.setPointSizeF(8.0 * geometry.dpi / deviceDpi);
  return font;
}

}  // namespace

// Draws the number of sheet `page` (from 0) centred on the footer line; `origin` is the sheet's
// top-left corner in the painter's coordinates.
void DrawPageNumber(QPainter* painter, const PageGeometry& geometry, int page, QPointF origin) {
  painter->save();
  painter->setFont(PageNumberFont(geometry, painter->device()));
  painter->setPen(Qt::black);
  const QFontMetricsF metrics(painter->font(), painter->device());
  const double height = metrics.height();
  const QRectF box(origin.x() + geometry.margins.left(),
                   origin.y() + geometry.paper.height() - geometry.footerFromEdge - height,
                   geometry.paper.width() - geometry.margins.left() - geometry.margins.right(),
                   height);
  painter->drawText(box, Qt::AlignHCenter | Qt::AlignBottom, QString::number(page + 1));
  painter->restore();
}

// ---------------------------------------------------------------------------------------------
// Page geometry

PageGeometry PageGeometry::For(const PageSetup& setup, double dpi, double gap) {
  PageGeometry geometry;
  geometry.dpi = dpi;
  const QSizeF mm = setup.PaperMm();
  geometry.paper = QSizeF(MmToLayout(mm.width(), dpi), MmToLayout(mm.height(), dpi));
  geometry.gap = gap;
  geometry.margins = QMarginsF(MmToLayout(setup.margins.left(), dpi),
                               MmToLayout(setup.margins.top(), dpi),
                               MmToLayout(setup.margins.right(), dpi),
                               MmToLayout(setup.margins.bottom(), dpi));
  geometry.footerFromEdge = MmToLayout(setup.footerMm, dpi);
  return geometry;
}

QRectF PageGeometry::PaperRect(int page) const {
  return QRectF(QPointF(0, page * Stride()), paper);
}

QRectF PageGeometry::TextRect(int page) const {
  return QRectF(margins.left(), page * Stride() + margins.top(),
                paper.width() - margins.left() - margins.right(),
                paper.height() - margins.top() - margins.bottom());
}

QRectF PageGeometry::TextBand(int page) const {
  const QRectF text = TextRect(page);
  // The bottom rule of a table row that ends at the page foot lies on the text's lower edge.
  constexpr double kFootRule = 2;
  return QRectF(0, text.top(), paper.width(), text.height() + kFootRule);
}

int PageGeometry::PageAt(double y) const {
  if (y <= 0 || Stride() <= 0) return 0;
  return int(std::floor(y / Stride()));
}

void PageGeometry::ApplyTo(QTextDocument* document) const {
  QTextFrame* root = document->rootFrame();
  QTextFrameFormat format = root->frameFormat();
  const double bottom = margins.bottom() + gap;
  if (format.leftMargin() != margins.left() || format.rightMargin() != margins.right() ||
      format.topMargin() != margins.top() || format.bottomMargin() != bottom ||
      format.border() != 0 || format.padding() != 0) {
    format.setLeftMargin(margins.left());
    format.setRightMargin(margins.right());
    format.setTopMargin(margins.top());
    format.setBottomMargin(bottom);
    format.setBorder(0);
    format.setPadding(0);
    root->setFrameFormat(format);
  }
  // A page height of -1 lays the text out without page breaks.
  const QSizeF size(paper.width(), endless ? -1 : Stride());
  if (document->pageSize() != size) document->setPageSize(size);
}

int LaidOutPages(QTextDocument* document, const PageGeometry& geometry) {
  const double height = document->documentLayout()->documentSize().height();
  const int pages = int(std::ceil(height / geometry.Stride() - 1e-6));
  return std::max(1, pages);
}

void PaintDocumentPage(QPainter* painter, QTextDocument* document, const PageGeometry& geometry,
                       int page, const QColor& paperColor, bool pageNumbers) {
  painter->save();
  painter->fillRect(QRectF(QPointF(0, 0), geometry.paper), paperColor);
  // Clip to the text band of this sheet: a paragraph background that runs over a page break
  // must not bleed into the margins.
  const QRectF band = geometry.TextBand(page);
  painter->translate(0, -page * geometry.Stride());
  painter->setClipRect(band, Qt::IntersectClip);
  QAbstractTextDocumentLayout::PaintContext context;
  context.clip = band;
  context.palette.setColor(QPalette::Text, Qt::black);
  document->documentLayout()->draw(painter, context);
  DrawTableFootRules(painter, document, geometry, page);
  painter->restore();
  if (pageNumbers) DrawPageNumber(painter, geometry, page, QPointF(0, 0));
}

bool PrintDocument(QTextDocument* document, const PageGeometry& geometry, const PageSetup& setup,
                   const QColor& paperColor, bool pageNumbers, QPagedPaintDevice* device) {
  if (auto* printer = dynamic_cast<QPrinter*>(device)) printer->setFullPage(true);
  device->setPageLayout(setup.PrinterLayout());
  int first = 0;
  int last = LaidOutPages(document, geometry) - 1;
  if (auto* printer = dynamic_cast<QPrinter*>(device)) {
    if (printer->printRange() == QPrinter::PageRange && printer->fromPage() > 0) {
      first = std::max(first, printer->fromPage() - 1);
      last = std::min(last, printer->toPage() - 1);
    }
  }
  QPainter painter;
  if (!painter.begin(device)) return false;
  painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                         QPainter::SmoothPixmapTransform);
  const QRectF target = device->pageLayout().fullRectPixels(device->logicalDpiX());
  const double sx = target.width() / geometry.paper.width();
  const double sy = target.height() / geometry.paper.height();
  for (int page = first; page <= last; ++page) {
    if (page > first && !device->newPage()) return false;
    painter.save();
    painter.scale(sx, sy);
    PaintDocumentPage(&painter, document, geometry, page, paperColor, pageNumbers);
    painter.restore();
  }
  return painter.end();
}

