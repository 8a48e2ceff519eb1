// The interpretation tables read from the Russian texts compiled into the program from
// texts/content/: the birth time (quarter of the month, day of the quarter, hour, part of the
// hour), the essences of the 144 summers, the emotional and spiritual bases, the halls, the
// patrons of the days of the week and the chertogi; and the fixed names of the Slavic hours.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "ContentFormat.h"
#include "work.h"

// The names of the summers of the great circle by their place in it (Krugolet 1..144).
extern const Table1<std::string_view, 144> SummerEssenceNames;

// The labels with which the basis entries begin, by digit 1..9 (two of them have no full stop).
extern const Table1<std::string_view, 9> EmotionalBasisLabels;
extern const Table1<std::string_view, 9> SpiritualBasisLabels;

// How many body paragraphs each hall (1..9) and each day of the week (1..9) has.
inline constexpr Table1<int, 9> HallParagraphCounts{{{2, 1, 1, 3, 5, 3, 4, 3, 1}}};
inline constexpr Table1<int, 9> PatronParagraphCounts{{{1, 1, 1, 1, 2, 1, 1, 1, 3}}};

// The chertogi come in eight pairs (1, 2), (3, 4) ... (15, 16). Each pair has a shared text that
// begins with the pair's label; each chertog has one paragraph of its own that begins with its own.
inline constexpr Table1<int, 8> ChertogPairParagraphCounts{{{3, 6, 1, 2, 3, 1, 3, 1}}};
extern const Table1<std::string_view, 8> ChertogPairLabels;
extern const Table1<std::string_view, 16> ChertogOwnLabels;
// The pair of the Medved and the Busel has a second shared paragraph of fixed text.
inline constexpr std::string_view kBuselParagraph = "Бусел - Аист.";

// The fixed line of each Slavic hour 1..16 ("Час: Паобедъ (начало нового дня)" ...).
extern const Table1<std::string_view, 16> HourNames;

// What each file of texts/content/ must hold, in a fixed order: quarters.txt, quarter_days.txt,
// hours.txt, parts.txt, essences1.txt (summers 1..72), essences2.txt (73..144), bases_emotional.txt,
// bases_spiritual.txt, halls.txt, patrons.txt, chertogi.txt.
const std::vector<ContentRules>& BuiltInContentRules();
// How whole tables must vary, each with the files whose entries it measures together: the essences
// (both files as one table of 144) spread over short and long, few and many sentences and lean on
// no one turn of phrase; every part of the hour is one sentence and counts minutes only now and
// then; the patrons do not lean on «не X, а Y».
const std::vector<std::pair<QStringList, ContentShapeRules>>& BuiltInShapeRules();
// The bytes of a content file as compiled into the program, or nullopt when it holds no such file.
std::optional<QByteArray> BuiltInContentFile(const QString& fileName);
// Every fault of the compiled-in texts, one Russian message each; empty when all is sound.
// Fast enough to run at start.
QStringList CheckTextContent();

// The body of entry `key` of a compiled-in file. A missing entry throws std::runtime_error with a
// message naming the file and the key (the content check reports the same fault earlier).
QString ContentText(const QString& fileName, const QString& key);

// The quarter entry of a Slavic month and day; "" for a month outside 1..9 or a day beyond 41.
QString QuarterText(std::int32_t month, std::int32_t day);
// The entry of the day within its ten-day quarter; "" for a day whose remainder is negative.
QString QuarterDayText(std::int32_t day);
// The entry of a Slavic hour, any hour brought into 1..16 first.
QString HourText(std::int32_t hour);
// The entry of a part of the hour, any part brought into 1..144 first.
QString PartText(std::int32_t part);
// Name and body of summer k of the great circle; k outside 1..144 throws std::out_of_range.
QString SummerEssenceName(std::int32_t k);
QString SummerEssenceText(std::int32_t k);

// The entry of an emotional or spiritual basis; a key outside 1..9 throws std::out_of_range.
QString EmotionalBasisText(std::int32_t key);
QString SpiritualBasisText(std::int32_t key);
// The body paragraphs of a hall 1..9 and of the patron of a day of the week 1..9, in order; an
// index outside 1..9 throws std::out_of_range.
QStringList HallTexts(std::int64_t hall);
QStringList PatronTexts(std::int32_t day);
// The shared paragraphs of the pair a chertog 1..16 belongs to, and the chertog's own paragraph;
// a chertog outside 1..16 throws std::out_of_range.
QStringList ChertogSharedTexts(std::int32_t chertog);
QString ChertogOwnText(std::int32_t chertog);
// The line of a Slavic hour, any hour brought into 1..16 first.
QString HourNameLine(std::int32_t hour);
