#pragma once

#include "cli/cli_values.h"
#include "rhythm/calendar.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace kvarelon {

// One critical moment of one person: a flag of the biorhythm chart with its date and time.
struct TCriticalMoment {
    TBirthData Birth;
    QString Name; // the person's name; empty when none is known
    std::uint8_t Rhythm = 1;
    std::uint8_t Crossing = 1;
    std::uint8_t Month = 1;
    double DayPos = 0.0;
    TDateTime Moment; // rounded to the minute, 24:00 at the very end of a month
};

// The flags of one person's chart in the target year, in drawing order, with their times.
std::vector<TCriticalMoment> CriticalMoments(const TBirthData& birth, const QString& name,
                                             std::uint16_t year);

// Sorts moments of several people by time; moments at the same time keep their order.
void SortByTime(std::vector<TCriticalMoment>& moments);

// An iCalendar file holds real dates: a target year from 1 to 9998 whose leap day agrees with
// the Gregorian calendar (the charts' calendar makes every fourth year a leap year, so 1900 and
// 2100 get a 29 February that no calendar program knows). Returns the message for another year.
std::optional<QString> CheckCalendarYear(std::uint16_t year);

// "Физический ритм: из минуса в плюс", with "name: " in front when the name is known.
QString CalendarSummary(const TCriticalMoment& moment);

// A UID that stays the same for the same person, rhythm and moment, so that importing the file
// again updates the events instead of doubling them: birth date and hour, rhythm, crossing,
// the moment to the minute and, when the name is known, a short hash of it. The same person
// gets the same UIDs whichever way it was asked (birth data and name on the command line, a
// list line, the chart in the window).
QString CalendarUid(const TCriticalMoment& moment);

// What tells two people apart in their UIDs: birth date, hour and name. Two people with the
// same key would give the same UIDs, so a list keeps one of them.
QString CalendarPersonKey(const TBirthData& birth, const QString& name);

// The largest reminder, in hours before the moment, that a calendar file is given.
inline constexpr std::uint16_t MaxReminderHours = 999;

// An iCalendar (RFC 5545) file with one event per moment. The times are floating local times
// (no time zone and no "Z"): the charts count days in the user's own wall-clock time, so an
// event stands at the same hour whatever zone the calendar program shows. A moment at 24:00 is
// 00:00 of the next day. stamp (UTC) is every event's DTSTAMP. Lines end with CR LF and are
// folded at 75 octets without splitting a UTF-8 character. Needs a year CheckCalendarYear
// accepts. With reminderHours above 0 every event has an alarm (VALARM, ACTION:DISPLAY) that
// many hours before its moment.
QByteArray CalendarText(const std::vector<TCriticalMoment>& moments, const QString& title,
                        const QDateTime& stamp, std::uint16_t reminderHours = 0);

// One content line folded at 75 octets: the continuation lines start with a space.
QByteArray FoldCalendarLine(const QByteArray& line);
// A TEXT value with backslash, semicolon, comma and line ends escaped.
QString EscapeCalendarText(const QString& text);

} // namespace kvarelon
