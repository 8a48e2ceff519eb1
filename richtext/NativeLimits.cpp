// The ranges of the numbers a native document holds.
#include "NativeLimits.h"

#include <QBrush>
#include <QFont>
#include <QPen>
#include <QTextFormat>
#include <QTextLength>
#include <QTextOption>
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "ListMarkers.h"
#include "ParagraphBorders.h"
#include "RichFormats.h"

namespace native {
namespace {

// Inclusive bounds for a property's numeric value.
struct Range {
  double low, high;
};

constexpr Range kSpace{-kMaxSpace, kMaxSpace};
constexpr Range kPositiveSpace{0, kMaxSpace};
// Qt's own properties not named below: counts, flags and enumerations of modest size.
constexpr Range kOrdinary{-1e6, 1e6};
// Our own properties (style numbers, link serials) use the whole int range.
constexpr Range kWhole{std::numeric_limits<int>::min(), std::numeric_limits<int>::max()};

// Properties named below get their own range. Any other key gets kWhole at or above UserProperty,
// and kOrdinary below it.
Range RangeOf(int key) {
  using F = QTextFormat;
  switch (key) {
    case F::BlockTopMargin: case F::BlockBottomMargin: case F::BlockLeftMargin:
    case F::BlockRightMargin: case F::TextIndent: case F::FontLetterSpacing:
    case F::FontWordSpacing: case F::TextBaselineOffset: case F::TextSuperScriptBaseline:
    case F::TextSubScriptBaseline:
      return kSpace;
    case F::FrameBorder: case F::FrameMargin: case F::FramePadding: case F::FrameTopMargin:
    case F::FrameBottomMargin: case F::FrameLeftMargin: case F::FrameRightMargin:
    case F::TableCellSpacing: case F::TableCellPadding: case F::TableCellTopPadding:
    case F::TableCellBottomPadding: case F::TableCellLeftPadding: case F::TableCellRightPadding:
    case F::TableCellTopBorder: case F::TableCellBottomBorder: case F::TableCellLeftBorder:
    case F::TableCellRightBorder: case F::LineHeight:
      return kPositiveSpace;
    case F::ImageWidth: case F::ImageHeight: return {0, kMaxExtent};
    // Point sizes may go down to 0.5, while pixel sizes start at 1.
    case F::FontPointSize: return {0.5, kMaxFontSize};
    case F::FontPixelSize: return {1, kMaxFontSize};
    case F::FontSizeAdjustment: return {-100, 100};
    case F::FontWeight: return {1, 1000};
    case F::FontStretch: return {0, 4000};
    case F::BlockIndent: case F::ListIndent: return {0, kMaxIndentSteps};
    case F::HeadingLevel: return {0, 6};
    case F::BlockQuoteLevel: return {0, kMaxNesting};
    case F::TableHeaderRowCount: return {0, double(kMaxTableCells)};
    case F::ImageQuality: return {0, 100};
    // Qt's list styles are negative numbers with ListUpperRoman the lowest, so the range runs from
    // it up to 0.
    case F::ListStyle: return {QTextListFormat::ListUpperRoman, 0};
    case F::TextUnderlineStyle: return {0, QTextCharFormat::SpellCheckUnderline};
    case F::TextVerticalAlignment: return {0, QTextCharFormat::AlignBaseline};
    case F::LineHeightType: return {0, QTextBlockFormat::LineDistanceHeight};
    case F::FontCapitalization: return {0, QFont::Capitalize};
    case F::FontHintingPreference: return {0, QFont::PreferFullHinting};
    case F::FontLetterSpacingType: return {0, QFont::AbsoluteSpacing};
    case F::LayoutDirection: return {0, Qt::LayoutDirectionAuto};
    case F::CssFloat: return {0, QTextFrameFormat::FloatRight};
    case F::FrameBorderStyle: case F::TableCellTopBorderStyle: case F::TableCellBottomBorderStyle:
    case F::TableCellLeftBorderStyle: case F::TableCellRightBorderStyle:
      return {0, QTextFrameFormat::BorderStyle_Outset};
    // Side flags run from none up to all sides together.
    case RichProperty::BorderSides: return {0, kBorderAll};
    case RichProperty::BorderWidth: return {ParagraphBorders::kMinWidth, ParagraphBorders::kMaxWidth};
    case RichProperty::BorderPadding: return {0, ParagraphBorders::kMaxPadding};
    case RichProperty::BorderRoom: return kPositiveSpace;
    case RichProperty::ListStart: return {kMinListStart, kMaxListStart};
    case RichProperty::LookBorderWidth: case RichProperty::LookCellBorderWidth:
    case RichProperty::LookBorderSpacing:
      return {0, 100};
    default: break;
  }
  return key >= F::UserProperty ? kWhole : kOrdinary;
}

// Four integer meta types count; any other integer type is not recognized here.
bool IsInteger(const QVariant& value) {
  switch (value.userType()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
      return true;
    default: return false;
  }
}

bool IsReal(const QVariant& value) {
  return value.userType() == QMetaType::Double || value.userType() == QMetaType::Float;
}

// `number` within `range`, or nothing for NaN and infinities.
std::optional<double> Clamp(double number, Range range) {
  // NaN and infinities are refused rather than clamped, so callers drop such values.
  if (!std::isfinite(number)) return std::nullopt;
  return std::clamp(number, range.low, range.high);
}

QVariant BoundedLength(const QTextLength& length) {
  // A length type outside Variable…Percentage drops the whole length. A value that is not finite
  // drops it as well.
  if (length.type() < QTextLength::VariableLength || length.type() > QTextLength::PercentageLength)
    return {};
  const auto value = Clamp(length.rawValue(), {0, kMaxExtent});
  if (!value) return {};
  return QVariant::fromValue(QTextLength(length.type(), *value));
}

QVariant BoundedLengthList(const QVariantList& lengths) {
  // More columns than kMaxTableColumns, or any one bad item, drops the whole list.
  if (lengths.size() > kMaxTableColumns) return {};
  QVariantList bounded;
  for (const QVariant& item : lengths) {
    if (item.userType() != qMetaTypeId<QTextLength>()) return {};
    const QVariant one = BoundedLength(item.value<QTextLength>());
    if (!one.isValid()) return {};
    bounded.append(one);
  }
  return bounded;
}

QVariant BoundedTabs(const QVariantList& tabs) {
  QVariantList bounded;
  for (const QVariant& item : tabs) {
    // An item that is not a tab drops the whole list. An empty list comes back empty, which is
    // still valid.
    if (item.userType() != qMetaTypeId<QTextOption::Tab>()) return {};
    QTextOption::Tab tab = item.value<QTextOption::Tab>();
    const auto position = Clamp(tab.position, {0, kMaxExtent});
    if (!position) return {};
    tab.position = *position;
    // An unknown tab type is replaced by a left tab instead of dropping the tab.
    if (tab.type < QTextOption::LeftTab || tab.type > QTextOption::DelimiterTab)
      tab.type = QTextOption::LeftTab;
    bounded.append(QVariant::fromValue(tab));
  }
  return bounded;
}

}  // namespace

// Returns the value brought within its key's range, or an invalid QVariant when the property
// should be dropped.
QVariant Bounded(int key, const QVariant& value) {
  // A list's start is a whole number or nothing.
  if (key == RichProperty::ListStart && !IsInteger(value)) return {};
  if (IsInteger(value)) {
    // An integer converted to double is always finite, so the result is always present. For
    // example, a LongLong of 5e9 under a user key becomes INT_MAX.
    const auto number = Clamp(double(value.toLongLong()), RangeOf(key));
    // Every integer type comes back as int.
    return int(*number);
  }
  if (IsReal(value)) {
    const auto number = Clamp(value.toDouble(), RangeOf(key));
    return number ? QVariant(*number) : QVariant();
  }
  const int type = value.userType();
  if (type == QMetaType::QPen) {
    QPen pen = value.value<QPen>();
    // A pen whose width is not finite is dropped entirely.
    const auto width = Clamp(pen.widthF(), kPositiveSpace);
    if (!width) return {};
    pen.setWidthF(*width);
    return pen;
  }
  if (type == qMetaTypeId<QTextLength>()) return BoundedLength(value.value<QTextLength>());
  // Non-empty lists made only of lengths are tested first. Every other list, an empty one
  // included, is treated as tabs.
  if (IsLengthList(value)) return BoundedLengthList(value.toList());
  if (type == QMetaType::QVariantList) return BoundedTabs(value.toList());
  // Other types, such as strings and brushes, pass unchanged.
  return value;
}

bool IsLengthList(const QVariant& value) {
  if (value.userType() != QMetaType::QVariantList) return false;
  const QVariantList items = value.toList();
  // An empty list is not a length list.
  return !items.isEmpty() && std::all_of(items.begin(), items.end(), [](const QVariant& item) {
    return item.userType() == qMetaTypeId<QTextLength>();
  });
}

// True when bounding would leave the value as it is.
bool WithinLimits(int key, const QVariant& value) {
  const QVariant bounded = Bounded(key, value);
  if (!bounded.isValid()) return false;
  // Integers are compared by value because Bounded turns every integer into int. For example, UInt
  // 5 becomes int 5 and still counts as equal.
  if (IsInteger(value)) return bounded.toLongLong() == value.toLongLong();
  // Other values must compare equal. For example, a point size of 0.2 bounds to 0.5, so it is not
  // within limits.
  return bounded == value;
}

}  // namespace native
