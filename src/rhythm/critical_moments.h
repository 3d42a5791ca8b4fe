#pragma once

#include "rhythm/calendar.h"
#include "rhythm/compatibility.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace kvarelon {

// "physical", "emotional", "intellectual" for the rhythms 1 to 3: the key in CSV output.
QString RhythmKey(int rhythm);
// "физический", "эмоциональный", "интеллектуальный": the name in readable tables.
QString RhythmName(int rhythm);
// "из минуса в плюс" for a WholePeriodPoint, "из плюса в минус" for a HalfPeriodPoint.
QString DirectionName(std::uint8_t crossing);

// A moment of the target year as a calendar date and a time to the minute.
struct TDateTime {
    int Year = 0;
    int Month = 1;
    int Day = 1;
    int Minutes = 0; // minutes after 00:00 of the day, 0 to 1440
};

// The date and time of a point of the target year. The point is rounded to the nearest minute;
// a point on the very end of a month, or rounding to it, is that month's last day at 24:00,
// never 00:00 of the next month, since the chart keeps such a point in its month.
// Needs February set for the target year.
TDateTime MomentDateTime(const TMonthDays& monthDays, std::uint16_t year,
                         const TYearMoment& moment);

QString IsoDate(const TDateTime& moment);     // "2009-01-11"
QString RussianDate(const TDateTime& moment); // "11.01.2009"
QString ClockTime(const TDateTime& moment);   // "22:15", "24:00"

// A number of days with exactly six decimals, as the CSV output writes it.
QString SixDecimals(double value);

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

// A calendar file holds real dates: a target year from 1 to 9998 whose leap day agrees with
// the Gregorian calendar (the charts' calendar makes every fourth year a leap year, so 1900 and
// 2100 get a 29 February that no calendar program knows). Returns the message for another year.
std::optional<QString> CheckCalendarYear(std::uint16_t year);

} // namespace kvarelon
