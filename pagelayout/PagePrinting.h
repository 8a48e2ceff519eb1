// Painting the pages of a paged document onto a printer, a PDF or the screen, with the rules
// that close tables at page feet.
#pragma once

#include <QColor>

#include "PageGeometry.h"

class QPagedPaintDevice;
class QPainter;
class QTextDocument;

// Paints page `page` of `document` (laid out for `geometry`) onto `painter`, whose coordinates
// are those of the page's sheet (0,0 = its top-left corner): the paper colour, the text clipped
// to the sheet's text area and the page number. Used for printing and PDF.
void PaintDocumentPage(QPainter* painter, QTextDocument* document, const PageGeometry& geometry, int page,
                       const QColor& paperColor, bool pageNumbers);

// Prints every page of `document`, laid out for `geometry` of `setup`, to `device` (a QPrinter or a QPdfWriter):
// the device gets the paper of the setup with no printer margins, and each sheet is scaled onto
// one device page. The document keeps its layout; nothing is re-paginated. Returns false when
// the device could not be painted on.
bool PrintDocument(QTextDocument* document, const PageGeometry& geometry, const PageSetup& setup,
                   const QColor& paperColor, bool pageNumbers, QPagedPaintDevice* device);
