// The interpretation tables of the birth time (quarter of the month, day of the quarter, hour,
// part of the hour) and the essences of the 144 summers, read from the Russian texts compiled
// into the program from texts/content/.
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

// What each file of texts/content/ must hold, in a fixed order: quarters.txt, quarter_days.txt,
// hours.txt, parts.txt, essences1.txt (summers 1..72), essences2.txt (73..144).
const std::vector<ContentRules>& BuiltInContentRules();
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
