// Page setup values and the resolution documents are laid out for.
#include "PageSetup.h"

#include <QAbstractTextDocumentLayout>
#include <QGuiApplication>
#include <QPaintDevice>
#include <QScreen>
#include <QTextDocument>

QSizeF PageSetup::PaperMm() const {
  // Landscape swaps the portrait size: A4 at 210 x 297 mm becomes 297 x 210.
  const QSizeF size = pageSize.size(QPageSize::Millimeter);
  if (orientation == QPageLayout::Landscape) return size.transposed();
  return size;
}

QPageLayout PageSetup::PrinterLayout() const {
  // Zero margins leave the whole sheet to the painter.
  return QPageLayout(pageSize, orientation, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

// Margins must be non-negative and leave at least 10 mm of text each way. A4 portrait with 100 mm
// left and right leaves exactly 10 and passes; 101 fails.
bool PageSetup::IsUsable() const {
  const QSizeF paper = PaperMm();
  if (margins.left() < 0 || margins.top() < 0 || margins.right() < 0 || margins.bottom() < 0)
    return false;
  return paper.width() - margins.left() - margins.right() >= 10 &&
         paper.height() - margins.top() - margins.bottom() >= 10;
}

bool PageSetup::operator==(const PageSetup& other) const {
  // isEquivalentTo compares the paper sizes, not their names.
  return pageSize.isEquivalentTo(other.pageSize) && orientation == other.orientation &&
         margins == other.margins && headerMm == other.headerMm && footerMm == other.footerMm;
}

// Prefers the resolution of the document layout's paint device, then the primary screen, then 96.
double LayoutDpi(const QTextDocument* document) {
  if (document) {
    if (const QPaintDevice* device = document->documentLayout()->paintDevice())
      return device->logicalDpiY();
  }
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    return screen->logicalDotsPerInchY();
  return 96;
}
