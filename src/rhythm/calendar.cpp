/*
 * Finds the points of each rhythm in a target year. RhythmsInYear counts the days between the
 * birth and 1 January, FirstCrossing reduces them to the first point, and WalkRhythm steps on from
 * there by half periods. The day counts and the walk read one month table, whose February must fit
 * the year being counted, so it is set twice.
 */
#include "rhythm/calendar.h"

#include <cmath>

namespace kvarelon {

bool IsLeapYear(std::uint16_t year) {
    return year % 4 == 0;
}

void SetFebruaryLength(TMonthDays& monthDays, std::uint16_t year) {
    monthDays[2] = IsLeapYear(year) ? 29 : 28;
}

std::uint16_t DaysInYear(std::uint16_t year) {
    return IsLeapYear(year) ? 366 : 365;
}

double DaysToYearStart(const TMonthDays& monthDays, const TBirthData& birth, std::uint16_t year) {
    // Summed in this order, one double at a time, so that every chart sees the same bits.
    double elapsed = 1.0 - birth.Hour / 24.0;
    // Born on 30 December at hour 12: 0.5 + 31 - 30 = 1.5 days.
    elapsed = elapsed + monthDays[birth.Month] - birth.Day;
    for (int month = birth.Month + 1; month <= 12; ++month)
        elapsed += monthDays[month];
    for (int y = birth.Year + 1; y <= static_cast<int>(year) - 1; ++y)
        elapsed += DaysInYear(static_cast<std::uint16_t>(y));
    return elapsed;
}

double DaysFromYearStart(const TMonthDays& monthDays, std::uint16_t year, const TBirthData& birth) {
    double lead = birth.Hour / 24.0 + birth.Day - 1;
    for (int month = 1; month <= static_cast<int>(birth.Month) - 1; ++month)
        lead += monthDays[month];
    for (int y = year; y <= static_cast<int>(birth.Year) - 1; ++y)
        lead += DaysInYear(static_cast<std::uint16_t>(y));
    return lead;
}

TCrossing FirstCrossing(bool bornBefore, double days, double period) {
    double u = bornBefore ? (std::trunc(days / period) + 1.0) * period - days
                          : days - std::trunc(days / period) * period;
    // The opposite point half a period earlier then comes first. With 100 days elapsed and period
    // 23.688437, u is 18.442185, so the year starts with a HalfPeriodPoint at 6.5979665.
    if (u > period / 2.0)
        return {u - period / 2.0, HalfPeriodPoint};
    return {u, WholePeriodPoint};
}

void StepHalfPeriod(const TMonthDays& monthDays, std::uint8_t& month, double& dayPos,
                    double period) {
    dayPos = dayPos + period / 2.0;
    // One subtraction is enough because half of the longest period, about 16.6 days, is shorter
    // than any month.
    if (dayPos > monthDays[month]) {
        dayPos = dayPos - monthDays[month];
        month = static_cast<std::uint8_t>(month + 1);
    }
}

TRhythmWalk WalkRhythm(const TMonthDays& monthDays, bool bornBefore, double days, double period) {
    const TCrossing first = FirstCrossing(bornBefore, days, period);
    TRhythmWalk walk;
    walk.FirstDayPos = first.DayPos;
    std::uint8_t month = 1;
    double dayPos = first.DayPos;
    std::uint8_t crossing = first.Crossing;
    // December always has 31 days, so the walk ends after stepping out of row 12.
    while (month <= 12) {
        walk.Points.push_back({month, dayPos, crossing});
        crossing = crossing == WholePeriodPoint ? HalfPeriodPoint : WholePeriodPoint;
        StepHalfPeriod(monthDays, month, dayPos, period);
    }
    // The last step took December's 31 days off, so dayPos already counts from the next 1 January.
    walk.NextDayPos = dayPos;
    return walk;
}

TYearRhythms RhythmsInYear(TMonthDays& monthDays, const TBirthData& birth, std::uint16_t year) {
    TYearRhythms result;
    SetFebruaryLength(monthDays, birth.Year);
    // A birth within the target year itself counts as not before it, so its points start ahead of
    // the birth.
    result.BornBefore = year > birth.Year;
    result.Days = result.BornBefore ? DaysToYearStart(monthDays, birth, year)
                                    : DaysFromYearStart(monthDays, year, birth);
    SetFebruaryLength(monthDays, year);
    for (std::size_t i = 0; i < RhythmPeriods.size(); ++i)
        result.Rhythms[i] = WalkRhythm(monthDays, result.BornBefore, result.Days, RhythmPeriods[i]);
    return result;
}

} // namespace kvarelon
