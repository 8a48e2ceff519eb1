// Page setup values and the resolution documents are laid out for.
#include "PageSetup.h"

#include <QAbstractTextDocumentLayout>
#include <QGuiApplication>
#include <QPaintDevice>
#include <QScreen>
#include <QTextDocument>

// QPageSize always gives the portrait size, so landscape swaps the two sides: A4 at 210×297 mm
// becomes 297×210 mm.
QSizeF PageSetup::PaperMm() const {
  const QSizeF size = pageSize.size(QPageSize::Millimeter);
  if (orientation == QPageLayout::Landscape) return size.transposed();
  return size;
}

// With no printer margins, the printed sheet matches the laid-out sheet, and the root frame's
// margins alone place the text.
QPageLayout PageSetup::PrinterLayout() const {
  return QPageLayout(pageSize, orientation, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

// A negative margin fails at once. Otherwise, with the default A4 portrait margins the text is 210
// − 35 − 15 = 160 mm wide, well over 10. Header and footer distances are not checked.
bool PageSetup::IsUsable() const {
  const QSizeF paper = PaperMm();
  if (margins.left() < 0 || margins.top() < 0 || margins.right() < 0 || margins.bottom() < 0)
    return false;
  return paper.width() - margins.left() - margins.right() >= 10 &&
         paper.height() - margins.top() - margins.bottom() >= 10;
}

// isEquivalentTo compares the physical sizes, so two page sizes of the same dimensions count as
// equal even if they were built differently.
bool PageSetup::operator==(const PageSetup& other) const {
  return pageSize.isEquivalentTo(other.pageSize) && orientation == other.orientation &&
         margins == other.margins && headerMm == other.headerMm && footerMm == other.footerMm;
}

// The resolution comes from the layout's paint device (e.g. a printer) first, then the primary
// screen, and 96 only when neither exists.
double LayoutDpi(const QTextDocument* document) {
  if (document) {
    if (const QPaintDevice* device = document->documentLayout()->paintDevice())
      return device->logicalDpiY();
  }
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    return screen->logicalDotsPerInchY();
  return 96;
}

// For example, 2 cm is 20 mm and a pixel is about 0.265 mm. The final return covers an enum value
// outside the listed ones.
double MmPerUnit(MeasureUnit unit) {
  switch (unit) {
    case MeasureUnit::Inches: return 25.4;
    case MeasureUnit::Mm: return 1;
    case MeasureUnit::Cm: return 10;
    case MeasureUnit::Picas: return 25.4 / 6;
    case MeasureUnit::Pixels: return 25.4 / 96;
    case MeasureUnit::Points: return 25.4 / 72;
  }
  return 1;
}

namespace {

struct NamedFormat {
  const char* name;
  QPageSize::PageSizeId id;
};

// The order of this table is the order PageFormatNames() offers.
constexpr NamedFormat kNamedFormats[] = {
    {"A0", QPageSize::A0}, {"A1", QPageSize::A1},         {"A2", QPageSize::A2},
    {"A3", QPageSize::A3}, {"A4", QPageSize::A4},         {"A5", QPageSize::A5},
    {"A6", QPageSize::A6}, {"Letter", QPageSize::Letter}, {"Legal", QPageSize::Legal},
};

}  // namespace

QStringList PageFormatNames() {
  QStringList names;
  for (const NamedFormat& format : kNamedFormats) names << QString::fromLatin1(format.name);
  return names;
}

// A size built from dimensions equal to A4's is still named "A4", because the match is by
// equivalence rather than by identity.
QString PageFormatName(const QPageSize& size) {
  for (const NamedFormat& format : kNamedFormats)
    if (size.isEquivalentTo(QPageSize(format.id))) return QString::fromLatin1(format.name);
  return {};
}

// Only surrounding spaces are forgiven: " A4 " matches, but "a4" does not, since the comparison is
// case-sensitive.
QPageSize PageFormatOf(const QString& name) {
  const QString trimmed = name.trimmed();
  for (const NamedFormat& format : kNamedFormats)
    if (trimmed == QLatin1String(format.name)) return QPageSize(format.id);
  return {};
}
