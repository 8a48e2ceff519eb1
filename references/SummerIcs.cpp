// The iCalendar file of a summer's marked days.
#include "SummerIcs.h"

#include <libical/ical.h>

#include <memory>

#include "ReferenceDocuments.h"
#include "TextViews.h"

namespace {

// The prophetic-dream days of a month: days a + 2 and a + 5 as the calendar table marks them.
bool IsDreamDay(std::int32_t slavDay, std::int32_t firstWeekdayOfMonth) {
    // The weekday of the month's first day goes in, and the result is compared against days a + 2
    // and a + 5 only.
    const int a = ProphecyOffset(firstWeekdayOfMonth);
    return slavDay == a + 2 || slavDay == a + 5;
}

// Starting from icaltime_null_date gives a date with no time of day, so DTSTART and DTEND written
// from it are all-day values.
icaltimetype IcalDate(QDate date) {
    icaltimetype t = icaltime_null_date();
    t.year = date.year();
    t.month = date.month();
    t.day = date.day();
    return t;
}

// Lets a unique_ptr free the calendar; icalcomponent_free also frees the event components added to
// it.
struct ComponentDeleter {
    void operator()(icalcomponent* c) const { icalcomponent_free(c); }
};

icalcomponent* NewEvent(const MarkedDay& day, const icaltimetype& stamp) {
    icalcomponent* event = icalcomponent_new_vevent();
    // The UID depends only on the Slavic date, with month and day padded to two digits. For
    // example, summer 7530, month 5, day 3 gives "kolyada-dar-7530-05-03@rovalesh", the same on
    // every write.
    const QByteArray uid = QStringLiteral("kolyada-dar-%1-%2-%3@rovalesh")
                               .arg(day.summer)
                               .arg(day.slavMonth, 2, 10, QLatin1Char('0'))
                               .arg(day.slavDay, 2, 10, QLatin1Char('0'))
                               .toUtf8();
    // The marks are joined by "; ", then a dash and the Slavic date follow. For example, marks {A,
    // B} give "A; B — " followed by SlavDateText.
    const QByteArray summary = (day.marks.join(QStringLiteral("; ")) + QStringLiteral(" — ") + SlavDateText(day)).toUtf8();
    const QByteArray description =
        (QStringLiteral("Славянская дата: ") + SlavDateText(day) + u'\n' + day.marks.join(u'\n')).toUtf8();
    icalcomponent_add_property(event, icalproperty_new_uid(uid.constData()));
    icalcomponent_add_property(event, icalproperty_new_dtstamp(stamp));
    icalcomponent_add_property(event, icalproperty_new_dtstart(IcalDate(day.date)));
    // iCalendar all-day events end on the day after, exclusively, so a one-day event runs from the
    // date to the date plus one.
    icalcomponent_add_property(event, icalproperty_new_dtend(IcalDate(day.date.addDays(1))));
    icalcomponent_add_property(event, icalproperty_new_summary(summary.constData()));
    icalcomponent_add_property(event, icalproperty_new_description(description.constData()));
    // TRANSPARENT keeps these events from showing the time as busy.
    icalcomponent_add_property(event, icalproperty_new_transp(ICAL_TRANSP_TRANSPARENT));
    return event;
}
}  // namespace

// Walks day by day from the summer's first day and stops at the first day whose record has another
// SlavYear. Only days with at least one mark are kept, so the result is in date order.
std::vector<MarkedDay> MarkedDaysOfSummer(const TSlavDateTime& moment) {
    std::vector<MarkedDay> days;
    // Carries the weekday of the current month's day 1 to IsDreamDay. Until a day 1 is reached, 1
    // is used.
    std::int32_t firstWeekday = 1;
    QDate date = FirstDayOfSummer(moment);
    for (TSlavDateTime d = CalendarDayRecord(date); d.SlavYear == moment.SlavYear; d = CalendarDayRecord(date)) {
        // This must run before the dream-day test, so that day 1 itself is judged with its own
        // month's weekday.
        if (d.SlavDen == 1) firstWeekday = d.DenNedeli;
        MarkedDay day{date, d.SlavDen, d.SlavMes, d.SlavYear, {}};
        // The holiday name is appended first, so it leads the marks in the summary.
        if (const TSlavPrazdneg* holiday = FindSlavHoliday(d.SlavDen, d.SlavMes)) day.marks.append(FromUtf8(holiday->s).trimmed());
        if (IsParentDay(d.SlavDen, d.SlavMes)) day.marks.append(QStringLiteral("Родительский день"));
        if (IsAncestorDay(d.SlavDen, d.SlavMes)) day.marks.append(QStringLiteral("День памяти и почитания Предков"));
        if (IsDreamDay(d.SlavDen, firstWeekday)) day.marks.append(QStringLiteral("Вещие сны"));
        // Days with no mark are dropped.
        if (!day.marks.isEmpty()) days.push_back(std::move(day));
        date = date.addDays(1);
    }
    return days;
}

QString SlavDateText(const MarkedDay& day) {
    // The month name is looked up by slavMonth as an index into SlavMonthNames.
    return QStringLiteral("%1 %2 лета %3").arg(day.slavDay).arg(FromUtf8(SlavMonthNames[day.slavMonth])).arg(day.summer);
}

QByteArray WriteSummerIcs(const TSlavDateTime& moment, const QDateTime& stamp) {
    const std::vector<MarkedDay> days = MarkedDaysOfSummer(moment);
    // Owning the calendar through unique_ptr frees it and every added event when the function
    // returns.
    std::unique_ptr<icalcomponent, ComponentDeleter> calendar(icalcomponent_new_vcalendar());
    icalcomponent_add_property(calendar.get(), icalproperty_new_version("2.0"));
    icalcomponent_add_property(calendar.get(), icalproperty_new_prodid("-//Rovalesh//Kolyady dar//RU"));
    icalcomponent_add_property(calendar.get(), icalproperty_new_calscale("GREGORIAN"));
    // The calendar's display name is made as an X property and then renamed to X-WR-CALNAME.
    icalproperty* name = icalproperty_new_x(QStringLiteral("Коляды дар, лето %1").arg(moment.SlavYear).toUtf8().constData());
    icalproperty_set_x_name(name, "X-WR-CALNAME");
    icalcomponent_add_property(calendar.get(), name);
    // The stamp is converted to UTC once and shared by every event's DTSTAMP. The 0 asks for a
    // date-time, not a date.
    const icaltimetype utcStamp =
        icaltime_from_timet_with_zone(static_cast<time_t>(stamp.toSecsSinceEpoch()), 0, icaltimezone_get_utc_timezone());
    for (const MarkedDay& day : days) icalcomponent_add_component(calendar.get(), NewEvent(day, utcStamp));
    // The _r call returns a buffer the caller owns. It is copied into the QByteArray before
    // icalmemory_free_buffer releases it.
    char* text = icalcomponent_as_ical_string_r(calendar.get());
    QByteArray bytes(text);
    icalmemory_free_buffer(text);
    return bytes;
}
