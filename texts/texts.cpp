// The birth-time and summer-essence section writers. They only append: the caller clears the
// document before and formats it after.
#include "texts.h"

namespace {
// Style numbers of the target view's sheet.
constexpr int kNormalText = 0;
constexpr int kHeading = 1;
constexpr int kSubheading = 2;
constexpr int kNormalPara = 0;
constexpr int kCentredPara = 1;
}  // namespace

void WriteBirthTime(RichDocument& document) {
  const TSlavDateTime& moment = CurrentMoment;
  // Read every text before writing, so that a missing entry leaves the document untouched.
  const QString texts[] = {QuarterText(moment.SlavMes, moment.SlavDen), QuarterDayText(moment.SlavDen),
                           HourText(moment.SlavChas), PartText(moment.Chast)};
  const QString captions[] = {QStringLiteral("Четверть:"), QStringLiteral("День четверти:"), QStringLiteral("Час:"),
                              QStringLiteral("Часть:")};
  for (int i = 0; i < 4; ++i) {
    // The empty heading-styled paragraph separates the pairs; none follows the last text.
    if (i > 0) document.AddNL(QString(), kHeading, kNormalPara);
    document.AddNL(captions[i], kSubheading, kCentredPara);
    document.AddNL(texts[i], kNormalText, kNormalPara);
  }
}

void WriteSummerEssence(RichDocument& document) {
  const std::int32_t k = Cycle144(CurrentMoment.Krugolet);
  const QString name = SummerEssenceName(k);
  const QString body = SummerEssenceText(k);
  document.AddNL(QString::number(k) + u' ' + name, kSubheading, kCentredPara);
  document.AddNL(body, kHeading, kNormalPara);
}
