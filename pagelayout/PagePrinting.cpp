#include "PagePrinting.h"
#include "PaperPicture.h"

#include <QAbstractTextDocumentLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPrinter>
#include <QTextDocument>
#include <algorithm>

#include "ParagraphBorders.h"
#include "SafeDocument.h"
#include "TablePagination.h"

void PaintDocumentPage(QPainter* painter, QTextDocument* document, const PageGeometry& geometry, int page,
                       const QColor& paperColor, bool pageNumbers) {
  painter->save();
  painter->fillRect(QRectF(QPointF(0, 0), geometry.paper), paperColor);
  DrawPaperPicture(painter, document, QRectF(QPointF(0, 0), geometry.paper), geometry.dpi);
  // Clip to the text band of this sheet: a paragraph background that runs over a page break
  // must not bleed into the margins.
  const QRectF band = geometry.TextBand(page);
  painter->translate(0, -page * geometry.Stride());
  DrawParagraphBorders(painter, document, geometry, page);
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
  // Qt's PDF writing makes every link a live one, with the address as it stands.
  const WrittenLinksOnly links(document);
  QPainter painter;
  if (!painter.begin(device)) return false;
  // Pictures go into a PDF as they are, without JPEG's losses (PNG drawings and text in them).
  painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform |
                         QPainter::LosslessImageRendering);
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
