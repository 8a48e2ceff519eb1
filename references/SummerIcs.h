// The calendar of one summer as an iCalendar file: each holiday and marked day (parents' days,
// days of the ancestors, prophetic dreams) of the summer is an all-day event on its Gregorian
// date, its summary in Russian with the Slavic date. Written through libical.
#pragma once

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QStringList>
#include <vector>

#include "work.h"

struct MarkedDay {
    QDate date;          // the Gregorian date the day begins on (at 00:00)
    std::int32_t slavDay = 0, slavMonth = 0, summer = 0;
    QStringList marks;   // holiday name first, then the marks of the calendar's columns
};

// Every day of the summer holding `moment` that the calendar marks, in date order.
std::vector<MarkedDay> MarkedDaysOfSummer(const TSlavDateTime& moment);
// "5 Рамхатъ лета 7530".
QString SlavDateText(const MarkedDay& day);
// The iCalendar file of those days; `stamp` is the time written as each event's DTSTAMP.
QByteArray WriteSummerIcs(const TSlavDateTime& moment, const QDateTime& stamp);
