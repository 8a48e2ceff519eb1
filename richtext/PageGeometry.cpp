// Sheets of paged documents: where a document's pages lie in its layout, and their numbers.
#include "PageGeometry.h"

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


