/*
 * Tests the calendar arithmetic from the bottom up: month lengths, day counts between a birth and
 * the start of a target year, the first point of a rhythm in that year, the step of half a period,
 * and last the whole walk in RhythmsInYear. Positions are days elapsed since the month began, so
 * 0.0 is 00:00 of the 1st and 10.5 is noon on the 11th. The TMonthDays table is shared between the
 * calls: SetFebruaryLength prepares it for the day counts and steps, while RhythmsInYear sets it
 * itself and leaves it at the target year.
 */
#include "rhythm/calendar.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kvarelon {
namespace {

// Half a unit of the sixth decimal, as the hand-worked positions are written with six.
constexpr double Tolerance = 5e-7;

TEST(LeapRule, EveryFourthYearWithoutCenturyException) {
    struct Case {
        std::uint16_t Year;
        std::uint16_t Days;
        std::uint8_t February;
    };
    // Only division by 4 counts, so 1900, 2100 and year 0 are leap. 65535 = 4 x 16383 + 3, the
    // largest 16-bit year, is common.
    const Case cases[] = {{1900, 366, 29}, {2000, 366, 29}, {2100, 366, 29}, {2001, 365, 28},
                          {0, 366, 29},    {1980, 366, 29}, {2009, 365, 28}, {65535, 365, 28}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Year);
        TMonthDays monthDays;
        SetFebruaryLength(monthDays, c.Year);
        EXPECT_EQ(monthDays[2], c.February);
        EXPECT_EQ(DaysInYear(c.Year), c.Days);
    }
}

TEST(SetFebruaryLength, TouchesOnlyFebruary) {
    TMonthDays monthDays;
    SetFebruaryLength(monthDays, 2001);
    const TMonthDays expected{{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31}};
    EXPECT_EQ(monthDays.Days, expected.Days);
}

TEST(MonthDays, AMonthOutsideTheYearHasNoDaysAndChangesNothing) {
    TMonthDays monthDays;
    SetFebruaryLength(monthDays, 2000);
    const TMonthDays& readOnly = monthDays;
    const std::array<std::uint8_t, 12> before = monthDays.Days;
    for (const int month : {0, 13, -1, 255, 65535}) {
        SCOPED_TRACE(month);
        EXPECT_EQ(readOnly[month], 0);
        EXPECT_EQ(monthDays[month], 0);
        // Assigning to a month that does not exist is accepted and lost: the next read gives 0,
        // not 99, and the twelve real lengths stay as they were.
        monthDays[month] = 99;
        EXPECT_EQ(monthDays[month], 0);
        EXPECT_EQ(monthDays.Days, before);
    }
    EXPECT_EQ(readOnly[1], 31);
    EXPECT_EQ(readOnly[2], 29);
    EXPECT_EQ(readOnly[12], 31);
}

TEST(DayCounts, From15March1980At10hTo2009) {
    // 15 March 1980 at 10:00 to 1 January 2009.
    TMonthDays monthDays;
    SetFebruaryLength(monthDays, 1980);
    const double elapsed = DaysToYearStart(monthDays, {1980, 3, 15, 10}, 2009);
    EXPECT_NEAR(elapsed, (1 - 10 / 24.0) + 16 + 275 + 28 * 365 + 7, 1e-9);
}

TEST(DayCounts, ThirtyFirstOfAprilIsFirstOfMay) {
    TMonthDays monthDays;
    SetFebruaryLength(monthDays, 1990);
    EXPECT_EQ(DaysToYearStart(monthDays, {1990, 4, 31, 0}, 2000),
              DaysToYearStart(monthDays, {1990, 5, 1, 0}, 2000));
    // Counted from 1985 there are 1826 days up to 1990, then 90 + 30 for 31 April and 120 + 0 for
    // 1 May: 1946 both ways. Whole numbers, so the exact comparison holds.
    EXPECT_EQ(DaysFromYearStart(monthDays, 1985, {1990, 4, 31, 0}),
              DaysFromYearStart(monthDays, 1985, {1990, 5, 1, 0}));
    // Hour 24 is 00:00 of the next day.
    EXPECT_EQ(DaysFromYearStart(monthDays, 1990, {1990, 5, 1, 24}),
              DaysFromYearStart(monthDays, 1990, {1990, 5, 2, 0}));
}

TEST(DayCounts, LeadCountsWholeYearsBeforeTheBirthYear) {
    // Target 2000 (leap), birth 10 February 2003 at 06:00: 2000, 2001, 2002 in full,
    // then January and nine days and a quarter of February 2003.
    TMonthDays monthDays;
    SetFebruaryLength(monthDays, 2003);
    EXPECT_NEAR(DaysFromYearStart(monthDays, 2000, {2003, 2, 10, 6}),
                366 + 365 + 365 + 31 + 9 + 0.25, 1e-12);
    EXPECT_EQ(DaysFromYearStart(monthDays, 2003, {2003, 1, 1, 0}), 0.0);
}

TEST(FirstCrossing, KindFollowsWhichPointComesFirst) {
    struct Case {
        const char* Name;
        bool BornBefore;
        double Days;
        double Period;
        double DayPos;
        std::uint8_t Crossing;
    };
    // When born before, Days runs from the birth to the year's start: 39 days at period 20 leave
    // 19 over, so the next whole point comes after 1 day; 40 leave nothing, so it lies 20 days on
    // and the half point at 10 comes first. Otherwise Days runs from the year's start to the
    // birth: at 13 the half point 13 - 10 = 3 comes first, while at exactly 10 the whole point is
    // kept, not a half point at 0.
    const Case cases[] = {
        {"birth at the year's start", false, 0.0, 23.688437, 0.0, WholePeriodPoint},
        {"half period exactly stays a whole-period point", false, 10.0, 20.0, 10.0,
         WholePeriodPoint},
        {"past half a period the half point comes first", false, 13.0, 20.0, 3.0, HalfPeriodPoint},
        {"born before, next whole point close", true, 39.0, 20.0, 1.0, WholePeriodPoint},
        {"born before on a whole point: the next lies a period on", true, 40.0, 20.0, 10.0,
         HalfPeriodPoint},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const TCrossing first = FirstCrossing(c.BornBefore, c.Days, c.Period);
        EXPECT_NEAR(first.DayPos, c.DayPos, 1e-12);
        EXPECT_EQ(first.Crossing, c.Crossing);
    }
}

TEST(StepHalfPeriod, PointOnAMonthsEndStaysInThatMonth) {
    TMonthDays monthDays;
    SetFebruaryLength(monthDays, 2001);
    std::uint8_t month = 1;
    double dayPos = 21.0;
    // The last argument is the full period and the step is half of it: 21 + 10 = 31. Only a
    // position greater than the month's length is carried on, so 31.0 is not turned into 0.0 of
    // February.
    StepHalfPeriod(monthDays, month, dayPos, 20.0); // lands on 31.0, January's end
    EXPECT_EQ(month, 1);
    EXPECT_EQ(dayPos, 31.0);
    StepHalfPeriod(monthDays, month, dayPos, 20.0); // carried into February
    EXPECT_EQ(month, 2);
    EXPECT_EQ(dayPos, 10.0);
    month = 2;
    dayPos = 27.5;
    StepHalfPeriod(monthDays, month, dayPos, 2.0); // 28.5 > 28 in a common year
    EXPECT_EQ(month, 3);
    EXPECT_DOUBLE_EQ(dayPos, 0.5);
}

TEST(RhythmWalk, FirstPhysicalPointsIn2009ForBirth15March1980At10h) {
    // By hand: from the birth moment to 00:00 of 1 January 2009 run (1 - 10/24) + (31 - 15) +
    // 275 (April to December 1980) + 28 x 365 + 7 (1981 to 2008, seven leap years) =
    // 10518.5833333 days. 444 physical periods fit into them; the 445th ends
    // 445 x 23.688437 - 10518.5833333 = 22.7711317 days into 2009, more than half a period
    // (11.8442185), so the half-period point 22.7711317 - 11.8442185 = 10.9269132 comes first,
    // then the whole-period point 22.7711317, then 22.7711317 + 11.8442185 - 31 = 3.6153502 days
    // into February.
    TMonthDays monthDays;
    const TYearRhythms rhythms = RhythmsInYear(monthDays, {1980, 3, 15, 10}, 2009);
    EXPECT_TRUE(rhythms.BornBefore);
    const auto& points = rhythms.Rhythms[0].Points;
    ASSERT_GE(points.size(), 3u);
    EXPECT_EQ(points[0].Month, 1);
    EXPECT_NEAR(points[0].DayPos, 10.926913, Tolerance);
    EXPECT_EQ(points[0].Crossing, HalfPeriodPoint);
    EXPECT_EQ(points[1].Month, 1);
    EXPECT_NEAR(points[1].DayPos, 22.771132, Tolerance);
    EXPECT_EQ(points[1].Crossing, WholePeriodPoint);
    EXPECT_EQ(points[2].Month, 2);
    EXPECT_NEAR(points[2].DayPos, 3.615350, Tolerance);
    EXPECT_EQ(points[2].Crossing, HalfPeriodPoint);
    EXPECT_EQ(monthDays[2], 28); // left set for the target year
}

TEST(RhythmWalk, BirthAtTheTargetYearsStart) {
    TMonthDays monthDays;
    const TYearRhythms rhythms = RhythmsInYear(monthDays, {2012, 1, 1, 0}, 2012);
    // A birth in the target year itself does not count as before it, even at the year's first
    // moment.
    EXPECT_FALSE(rhythms.BornBefore);
    EXPECT_EQ(rhythms.Days, 0.0);
    for (int r = 1; r <= RhythmCount; ++r) {
        SCOPED_TRACE(r);
        const auto& points = rhythms.Rhythms[static_cast<std::size_t>(r - 1)].Points;
        ASSERT_GE(points.size(), 2u);
        EXPECT_EQ(points[0].DayPos, 0.0);
        EXPECT_EQ(points[0].Crossing, WholePeriodPoint);
        EXPECT_NEAR(points[1].DayPos, RhythmPeriods[static_cast<std::size_t>(r - 1)] / 2, 1e-12);
        EXPECT_EQ(points[1].Crossing, HalfPeriodPoint);
    }
}

TEST(RhythmWalk, TargetYearBeforeBirthRunsBackwardsFromTheBirth) {
    // Points counted back from a birth in 2005 must sit a whole number of half periods
    // before the birth moment.
    TMonthDays monthDays;
    const TBirthData birth{2005, 7, 20, 15};
    const TYearRhythms rhythms = RhythmsInYear(monthDays, birth, 2001);
    EXPECT_FALSE(rhythms.BornBefore);
    // The walk left February at 2001, but the lead is counted with the birth year's table;
    // afterwards the table goes back to 2001 for the month sums. The lead is 1461 days for 2001 to
    // 2004, 181 for January to June, 19 in July and 15/24, so 1661.625.
    SetFebruaryLength(monthDays, 2005);
    const double lead = DaysFromYearStart(monthDays, 2001, birth);
    EXPECT_EQ(rhythms.Days, lead);
    SetFebruaryLength(monthDays, 2001);
    for (int r = 1; r <= RhythmCount; ++r) {
        const double half = RhythmPeriods[static_cast<std::size_t>(r - 1)] / 2;
        for (const TRhythmPoint& point : rhythms.Rhythms[static_cast<std::size_t>(r - 1)].Points) {
            double fromYearStart = point.DayPos;
            for (int m = 1; m < point.Month; ++m)
                fromYearStart += monthDays[m];
            const double halves = (lead - fromYearStart) / half;
            // The distance back to the birth, in half periods, has to be a whole number up to
            // rounding. An even count makes whole periods, which gives the kind expected below.
            EXPECT_NEAR(halves, std::round(halves), 1e-6);
            // Kind 1 at whole periods before the birth, kind 2 half a period off.
            const bool whole = static_cast<long>(std::round(halves)) % 2 == 0;
            EXPECT_EQ(point.Crossing, whole ? WholePeriodPoint : HalfPeriodPoint);
        }
    }
}

TEST(RhythmWalk, PointCountsPerYear) {
    // Over many births and years the counts stay within 30-31, 25-26 and 22-23, and the
    // walk ends with the next point inside the following January.
    const std::size_t low[] = {30, 25, 22};
    TMonthDays monthDays;
    // Of the six years from 1995 to 2030 the first lies before the birth year and the others after
    // it, so both directions are walked; 2016 brings in a leap year.
    for (std::uint16_t year = 1995; year <= 2030; year += 7) {
        for (std::uint16_t day = 1; day <= 28; day += 9) {
            for (std::uint16_t hour : {0, 13, 24}) {
                const TYearRhythms rhythms = RhythmsInYear(monthDays, {2000, 6, day, hour}, year);
                for (int r = 0; r < RhythmCount; ++r) {
                    const TRhythmWalk& walk = rhythms.Rhythms[static_cast<std::size_t>(r)];
                    EXPECT_GE(walk.Points.size(), low[r]);
                    EXPECT_LE(walk.Points.size(), low[r] + 1);
                    // 0.0 is ruled out because a point exactly at the turn of the year belongs to
                    // December, as 31.0.
                    EXPECT_GT(walk.NextDayPos, 0.0);
                    EXPECT_LE(walk.NextDayPos, 31.0);
                    EXPECT_EQ(walk.Points.back().Month, 12);
                }
            }
        }
    }
}

} // namespace
} // namespace kvarelon
