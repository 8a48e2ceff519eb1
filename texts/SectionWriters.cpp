// The section writers of the interpretations. They only append: the caller clears the document
// before and formats it after.
#include "SectionWriters.h"

#include <utility>

namespace {
SectionCaptionSink& CaptionSink() {
  static SectionCaptionSink sink;
  return sink;
}

// The caption goes out before the heading is written: a view that shows the section already
// carries its title when the text appears.
void WriteTitledSection(RichDocument& document, const QString& heading, const QStringList& bodies) {
  if (CaptionSink()) CaptionSink()(heading);
  document.AddNL(heading, TextStyleNo::Subheading, ParaStyleNo::Centred);
  for (const QString& body : bodies) document.AddNL(body, TextStyleNo::Normal, ParaStyleNo::Normal);
}

struct ChertogAndHall {
  std::int32_t chertog = 0;  // stays 0 when the moment lies in no chertog
  long double hall = -1;
};

ChertogAndHall PlaceOf(const TSlavDateTime& moment) {
  ChertogAndHall place;
  FindChertog(moment, place.chertog, place.hall);
  return place;
}
}  // namespace

void SetSectionCaptionSink(SectionCaptionSink sink) { CaptionSink() = std::move(sink); }

void WriteBirthTime(RichDocument& document, const TSlavDateTime& moment) {
  // Read every text before writing, so that a missing entry leaves the document untouched.
  const QString texts[] = {QuarterText(moment.SlavMes, moment.SlavDen), QuarterDayText(moment.SlavDen),
                           HourText(moment.SlavChas), PartText(moment.Chast)};
  const QString captions[] = {QStringLiteral("Четверть:"), QStringLiteral("День четверти:"), QStringLiteral("Час:"),
                              QStringLiteral("Часть:")};
  for (int i = 0; i < 4; ++i) {
    // The empty heading-styled paragraph separates the pairs; none follows the last text.
    if (i > 0) document.AddNL(QString(), TextStyleNo::Heading, ParaStyleNo::Normal);
    document.AddNL(captions[i], TextStyleNo::Subheading, ParaStyleNo::Centred);
    document.AddNL(texts[i], TextStyleNo::Normal, ParaStyleNo::Normal);
  }
}

void WriteSummerEssence(RichDocument& document, std::int32_t krugolet) {
  const std::int32_t k = Cycle144(krugolet);
  const QString name = SummerEssenceName(k);
  const QString body = SummerEssenceText(k);
  document.AddNL(QString::number(k) + u' ' + name, TextStyleNo::Subheading, ParaStyleNo::Centred);
  document.AddNL(body, TextStyleNo::Heading, ParaStyleNo::Normal);
}

void WriteSummerEssence(RichDocument& document, const TSlavDateTime& moment) {
  WriteSummerEssence(document, moment.Krugolet);
}

void WriteEmotionalBasis(RichDocument& document, const TSlavDateTime& moment) {
  const std::int32_t digit = moment.CifraZhizni;
  const QString body = EmotionalBasisText(Cycle9(digit));
  WriteTitledSection(document, QStringLiteral("Эмоциональная основа. Цифра %1 значит..").arg(digit), {body});
}

void WriteSpiritualBasis(RichDocument& document, const TSlavDateTime& moment) {
  const std::int32_t digit = moment.OberegZhizni;
  const QString body = SpiritualBasisText(Cycle9(digit));
  WriteTitledSection(document, QStringLiteral("Духовная основа. Цифра %1 значит..").arg(digit), {body});
}

void WriteHallProperties(RichDocument& document, const TSlavDateTime& moment) {
  const std::int64_t hall = HallIndex(PlaceOf(moment).hall);
  const QString name = QString::fromUtf8(HallNames[hall]);
  const QStringList bodies = HallTexts(hall);
  WriteTitledSection(document, name + QStringLiteral(". Свойства зала."), bodies);
}

void WriteWeekdayPatron(RichDocument& document, const TSlavDateTime& moment) {
  const std::int32_t day = moment.DenNedeli;
  const QString patron = QString::fromUtf8(PatronNames[day]);
  const QStringList bodies = PatronTexts(day);
  WriteTitledSection(document, QStringLiteral("Бог-покровитель дня недели ") + patron, bodies);
}

void WriteChertogProperties(RichDocument& document, const TSlavDateTime& moment) {
  const std::int32_t chertog = PlaceOf(moment).chertog;
  const QString name = QString::fromUtf8(ChertogNames[chertog]);
  QStringList bodies = ChertogSharedTexts(chertog);
  bodies << QString() << ChertogOwnText(chertog);
  WriteTitledSection(document, QStringLiteral("Свойства чертога.") + name, bodies);
}

void WriteHourName(RichDocument& document, const TSlavDateTime& moment) {
  document.Add(HourNameLine(moment.SlavChas), TextStyleNo::Normal);
  document.AddNL(QString(), TextStyleNo::Normal, ParaStyleNo::Normal);
}
