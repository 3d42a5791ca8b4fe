#pragma once

#include "rhythm/calendar.h"

#include <array>
#include <compare>
#include <cstdint>
#include <optional>
#include <vector>

namespace kvarelon {

// A day of the charts' calendar, where every fourth year is a leap year: 29 February 1900 is a
// day here, as it is a row cell of the year table of 1900.
struct TChartDay {
    std::uint16_t Year = 0;
    std::uint8_t Month = 1;
    std::uint8_t Day = 1;

    auto operator<=>(const TChartDay&) const = default;
};

// Whether year, month and day name a day of the charts' calendar.
bool IsCalendarDay(int year, int month, int day);
// The day that many days later (earlier for a negative count). Needs a result in years 0 to
// 65535.
TChartDay AddDays(TChartDay day, int days);
// Days from `from` to `to`: negative when `to` comes first.
int DaysBetween(TChartDay from, TChartDay to);
// The day of a birth date, with a day beyond its month carried into the next month as the
// charts carry it (31 April is 1 May). The hour plays no part: a birth at hour 24 is still on
// its own day.
TChartDay BirthDay(const TBirthData& birth);

// Days from the birth moment to 00:00 of the day, counted on the charts' calendar with the
// charts' own sums, so that a rhythm is zero exactly at the moments the year table flags.
// Negative for a day before the birth.
double DaysSinceBirth(const TBirthData& birth, TChartDay day);

enum class TRhythmDirection : std::uint8_t { Rising, Falling };

// A rhythm at a moment, days after the birth moment: sin(2 pi t / period) and its direction.
// At the very top of a wave the rhythm is falling, at the very bottom rising.
double RhythmSine(double daysSinceBirth, double period);
TRhythmDirection RhythmDirection(double daysSinceBirth, double period);

// A share from -1 to 1 as a whole percent, to the nearest, exact halves to the even one.
int WholePercent(double share);

// A passage of a rhythm through zero, on the day its time falls on when rounded to the minute,
// the same moment and the same rounding as the critical days list. A moment that rounds to
// 24:00 belongs to 00:00 of the next day.
struct TDayCrossing {
    std::uint8_t Rhythm = 1;   // 1 physical, 2 emotional, 3 intellectual
    std::uint8_t Crossing = 1; // WholePeriodPoint (minus to plus) or HalfPeriodPoint
    int Minutes = 0;           // the time, minutes after 00:00, 0 to 1439
    // The exact moment in days after 00:00 of its day: from a few seconds before 0 (a moment
    // that rounds up to 00:00) to just under 1.
    double Moment = 0.0;
};

// One rhythm on one day, taken at 12:00.
struct TRhythmValue {
    int Percent = 0; // -100 to 100
    TRhythmDirection Direction = TRhythmDirection::Rising;
    // Days from this day to the day of the rhythm's next passage through zero: 0 when it
    // passes zero on this very day, at whatever time; at most 17.
    int DaysToCrossing = 0;
};

// The three rhythms of one person on one day, index 0 physical.
struct TRhythmDay {
    TChartDay Day;
    double DaysAtNoon = 0.0; // days from the birth moment to 12:00 of the day
    std::array<TRhythmValue, RhythmCount> Rhythms;
    std::array<std::optional<TDayCrossing>, RhythmCount> Crossings; // none, or this day's one
};

// The rhythms of a person day by day, `count` days from `first` on: each rhythm's value at
// 12:00 of the day, its direction, the days to its next passage through zero and the passages
// of the day itself, which are the flags of the year tables of the years the days lie in.
// Every day computed, the span's and the lookahead to the next passages, needs a year up to
// 65535.
std::vector<TRhythmDay> RhythmDays(const TBirthData& birth, TChartDay first, int count);

} // namespace kvarelon
