// Where the pages of a paged document lie in its layout, and painting and printing those pages.
#pragma once

#include <QColor>
#include <QMarginsF>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include "PageSetup.h"

class QPagedPaintDevice;
class QPainter;
class QTextDocument;

// Where the pages of a paged document lie, in layout units of its QTextDocument. Pages are laid
// out one below the other with a gap between them: the document is paginated with a page height
// of paper + gap and a bottom margin of margin + gap, so every page's text stays inside its
// margins and the gap is just more bottom margin that the editor paints over.
struct PageGeometry {
  double dpi = 96;
  QSizeF paper;           // one sheet
  double gap = 0;         // between two sheets
  QMarginsF margins;      // left, top, right, bottom, without the gap
  double footerFromEdge = 0;
  // One sheet as long as the text, not paginated (a web page rather than paper).
  bool endless = false;

  static PageGeometry For(const PageSetup& setup, double dpi, double gap);

  double Stride() const { return paper.height() + gap; }
  QRectF PaperRect(int page) const;  // page counts from 0
  QRectF TextRect(int page) const;   // the part of the sheet text may occupy
  // The strip of the sheet the text is drawn in: the text rectangle across the sheet's width,
  // with the bottom rule of a table that ends at the page foot.
  QRectF TextBand(int page) const;
  // Sheet under layout y (clamped to >= 0).
  int PageAt(double y) const;

  // Paginates `document` for this geometry (page size, root-frame margins).
  void ApplyTo(QTextDocument* document) const;
};

// Sheets `document` fills when laid out for `geometry` (at least 1).
int LaidOutPages(QTextDocument* document, const PageGeometry& geometry);

// Draws the number of sheet `page` (from 0) centred on the footer line; `origin` is the sheet's
// top-left corner in the painter's coordinates.
void DrawPageNumber(QPainter* painter, const PageGeometry& geometry, int page, QPointF origin);
