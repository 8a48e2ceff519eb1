// The page a paged document is laid out on: paper format, orientation and margins, and the
// conversions between millimetres and the document's layout units.
#pragma once

#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QRectF>
#include <QSizeF>
#include <QStringList>

class QTextDocument;

struct PageSetup {
  QPageSize pageSize{QPageSize::A4};
  QPageLayout::Orientation orientation = QPageLayout::Portrait;
  // Millimetres from the paper's edges to the text: left, top, right, bottom.
  QMarginsF margins{35, 25, 15, 25};
  // Millimetres from the paper's top and bottom edges to the header and the footer line (the
  // footer line carries the page number).
  double headerMm = 10;
  double footerMm = 10;

  // Paper size in millimetres with the orientation applied.
  QSizeF PaperMm() const;
  // The setup as a QPageLayout with zero printer margins: the margins live in the document.
  QPageLayout PrinterLayout() const;

  // True when the margins leave room for text on the paper (at least 10 mm each way).
  bool IsUsable() const;

  bool operator==(const PageSetup& other) const;
  bool operator!=(const PageSetup& other) const { return !(*this == other); }
};

// Dots per inch of the device `document` is laid out for: the layout's paint device when one is
// set, otherwise the screen's logical resolution (96 without a screen).
double LayoutDpi(const QTextDocument* document);

inline double MmToLayout(double mm, double dpi) { return mm * dpi / 25.4; }
inline double LayoutToMm(double units, double dpi) { return units * 25.4 / dpi; }

// Units page sizes and margins are shown and typed in; the order is that of the units list.
enum class MeasureUnit { Inches = 0, Mm = 1, Cm = 2, Picas = 3, Pixels = 4, Points = 5 };
// Millimetres in one `unit` (a pixel is 1/96 inch, a pica 1/6 inch, a point 1/72 inch).
double MmPerUnit(MeasureUnit unit);

// The paper formats offered by name: "A0".."A6", "Letter", "Legal".
QStringList PageFormatNames();
// The name of `size` among PageFormatNames(); empty for any other format.
QString PageFormatName(const QPageSize& size);
// The format called `name` (compared after trimming); an invalid size when no name matches.
QPageSize PageFormatOf(const QString& name);
