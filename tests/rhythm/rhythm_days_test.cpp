// The rhythms day by day: the charts' calendar (every fourth year a leap year) against Julian
// day numbers worked out here, values and directions against sines taken here, and a day
// worked by hand from the periods.
#include "rhythm/rhythm_days.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>

namespace kvarelon {
namespace {

// The Julian calendar has the charts' leap rule, so its day numbers count the charts' days.
long JulianDayNumber(int year, int month, int day) {
    const int a = (14 - month) / 12;
    const long y = year + 4800 - a;
    const int m = month + 12 * a - 3;
    return day + (153 * m + 2) / 5 + 365 * y + y / 4 - 32083;
}

TEST(CalendarDays, FollowTheChartsLeapRule) {
    EXPECT_TRUE(IsCalendarDay(1900, 2, 29));
    EXPECT_TRUE(IsCalendarDay(2100, 2, 29));
    EXPECT_TRUE(IsCalendarDay(2000, 2, 29));
    EXPECT_FALSE(IsCalendarDay(2001, 2, 29));
    EXPECT_FALSE(IsCalendarDay(2024, 4, 31));
    EXPECT_FALSE(IsCalendarDay(2024, 13, 1));
    EXPECT_FALSE(IsCalendarDay(2024, 0, 1));
    EXPECT_FALSE(IsCalendarDay(2024, 1, 0));
    EXPECT_TRUE(IsCalendarDay(0, 1, 1));

    const struct {
        TChartDay from;
        int days;
        TChartDay to;
    } cases[] = {
        {{1900, 2, 28}, 1, {1900, 2, 29}},  {{1900, 2, 29}, 1, {1900, 3, 1}},
        {{2001, 2, 28}, 1, {2001, 3, 1}},   {{2024, 12, 31}, 1, {2025, 1, 1}},
        {{2025, 1, 1}, -1, {2024, 12, 31}}, {{1900, 1, 1}, 366, {1901, 1, 1}},
        {{0, 1, 1}, 366 + 365, {2, 1, 1}},  {{2009, 1, 1}, 3660, {2019, 1, 9}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(testing::Message() << row.from.Year << "-" << int{row.from.Month} << "-"
                                        << int{row.from.Day} << " + " << row.days);
        const TChartDay to = AddDays(row.from, row.days);
        EXPECT_EQ(to, row.to);
        EXPECT_EQ(DaysBetween(row.from, row.to), row.days);
        EXPECT_EQ(JulianDayNumber(row.to.Year, row.to.Month, row.to.Day) -
                      JulianDayNumber(row.from.Year, row.from.Month, row.from.Day),
                  row.days);
    }

    std::mt19937 random(20250615);
    // Eleven years either way stay inside years 0 to 65535.
    std::uniform_int_distribution<int> years(20, 9000);
    std::uniform_int_distribution<int> steps(-4000, 4000);
    for (int i = 0; i < 2000; ++i) {
        const TChartDay from{static_cast<std::uint16_t>(years(random)), 1, 1};
        const int step = steps(random);
        const TChartDay to = AddDays(from, step);
        ASSERT_TRUE(IsCalendarDay(to.Year, to.Month, to.Day));
        ASSERT_EQ(JulianDayNumber(to.Year, to.Month, to.Day) -
                      JulianDayNumber(from.Year, from.Month, from.Day),
                  step);
    }
}

TEST(CalendarDays, ABirthDayCarriesADayBeyondItsMonth) {
    EXPECT_EQ(BirthDay({1980, 4, 31, 0}), (TChartDay{1980, 5, 1}));
    EXPECT_EQ(BirthDay({2001, 2, 29, 12}), (TChartDay{2001, 3, 1}));
    EXPECT_EQ(BirthDay({2000, 2, 29, 12}), (TChartDay{2000, 2, 29}));
    // Hour 24 is 00:00 of the next day, but the person was born on the 15th.
    EXPECT_EQ(BirthDay({1980, 3, 15, 24}), (TChartDay{1980, 3, 15}));
    EXPECT_EQ(BirthDay({1999, 12, 31, 10}), (TChartDay{1999, 12, 31}));
}

TEST(CalendarDays, DaysSinceBirthAreJulianDaysLessTheBirthHour) {
    std::mt19937 random(15031980);
    std::uniform_int_distribution<int> years(1, 9000);
    std::uniform_int_distribution<int> months(1, 12);
    std::uniform_int_distribution<int> days(1, 28);
    std::uniform_int_distribution<int> hours(0, 24);
    std::uniform_int_distribution<int> offsets(-800, 40000);
    for (int i = 0; i < 2000; ++i) {
        const TBirthData birth{
            static_cast<std::uint16_t>(years(random)), static_cast<std::uint16_t>(months(random)),
            static_cast<std::uint16_t>(days(random)), static_cast<std::uint16_t>(hours(random))};
        const int offset = offsets(random);
        const TChartDay day = AddDays(BirthDay(birth), offset);
        const double expected = static_cast<double>(offset) - birth.Hour / 24.0;
        ASSERT_NEAR(DaysSinceBirth(birth, day), expected, 1e-6)
            << birth.Year << "-" << birth.Month << "-" << birth.Day << " " << birth.Hour << " + "
            << offset;
    }
}

TEST(RhythmValues, WholePercentsRoundHalvesToEven) {
    // Shares whose percent is an exact binary half.
    const struct {
        double share;
        int percent;
    } cases[] = {
        {0.125, 12}, {0.375, 38},  {-0.125, -12},  {-0.375, -38}, {1.0, 100},  {-1.0, -100},
        {0.0, 0},    {0.3671, 37}, {-0.4849, -48}, {0.4851, 49},  {0.0049, 0}, {-0.0051, -1},
    };
    for (const auto& row : cases)
        EXPECT_EQ(WholePercent(row.share), row.percent) << row.share;
}

TEST(RhythmValues, DirectionTurnsAtTheTopAndTheBottomOfTheWave) {
    const double period = RhythmPeriods[0];
    const struct {
        double days;
        TRhythmDirection direction;
    } cases[] = {
        {0.0, TRhythmDirection::Rising},
        {period / 4.0 - 0.01, TRhythmDirection::Rising},
        {period / 4.0, TRhythmDirection::Falling},
        {period / 2.0, TRhythmDirection::Falling},
        {3.0 * period / 4.0 - 0.01, TRhythmDirection::Falling},
        {3.0 * period / 4.0, TRhythmDirection::Rising},
        {-0.01, TRhythmDirection::Rising},
        {-period / 4.0 - 0.01, TRhythmDirection::Falling},
        {1000.0 * period + 1.0, TRhythmDirection::Rising},
    };
    for (const auto& row : cases) {
        EXPECT_EQ(RhythmDirection(row.days, period), row.direction) << row.days;
        // Rising is where the sine's slope is upward.
        const bool upward = std::cos(2.0 * std::numbers::pi * row.days / period) > 1e-9;
        const bool downward = std::cos(2.0 * std::numbers::pi * row.days / period) < -1e-9;
        if (upward || downward) {
            EXPECT_EQ(row.direction == TRhythmDirection::Rising, upward) << row.days;
        }
    }
}

// Клён, born 15 March 1980 at 10 h, on 1 January 2009: the first physical point of 2009 is
// 10.926913 days into January (the calendar's worked example), 22:15 on the 11th, a passage
// from plus to minus; the phase at noon on the 1st is half a day more than the period less
// 22.771132 days.
TEST(RhythmDays, TheDayWorkedByHand) {
    const TBirthData birth{1980, 3, 15, 10};
    const std::vector<TRhythmDay> days = RhythmDays(birth, {2009, 1, 1}, 12);
    ASSERT_EQ(days.size(), 12U);
    const TRhythmDay& first = days[0];
    EXPECT_EQ(first.Day, (TChartDay{2009, 1, 1}));
    // Physical: phase 23.688437 - 22.771132 + 0.5 = 1.417305; 100 sin(2 pi 1.417305 / P) = 36.7.
    EXPECT_EQ(first.Rhythms[0].Percent, 37);
    EXPECT_EQ(first.Rhythms[0].Direction, TRhythmDirection::Rising);
    EXPECT_EQ(first.Rhythms[0].DaysToCrossing, 10);
    for (const auto& crossing : first.Crossings)
        EXPECT_FALSE(crossing.has_value());

    const TRhythmDay& eleventh = days[10];
    EXPECT_EQ(eleventh.Day, (TChartDay{2009, 1, 11}));
    ASSERT_TRUE(eleventh.Crossings[0].has_value());
    EXPECT_EQ(eleventh.Crossings[0]->Rhythm, 1);
    EXPECT_EQ(eleventh.Crossings[0]->Crossing, HalfPeriodPoint);
    EXPECT_EQ(eleventh.Crossings[0]->Minutes, 22 * 60 + 15);
    EXPECT_NEAR(eleventh.Crossings[0]->Moment, 0.926913, 1e-6);
    EXPECT_EQ(eleventh.Rhythms[0].DaysToCrossing, 0);
    // At noon, ten hours before the passage, still in the plus half and falling.
    EXPECT_GT(eleventh.Rhythms[0].Percent, 0);
    EXPECT_EQ(eleventh.Rhythms[0].Direction, TRhythmDirection::Falling);
    EXPECT_LT(days[11].Rhythms[0].Percent, 0);
}

// A span's last days need the passages after the span: the days to the next passage are the
// same whether the span ends there or goes on.
TEST(RhythmDays, TheLastDaysOfASpanLookBeyondIt) {
    std::mt19937 random(282828);
    std::uniform_int_distribution<int> years(1900, 2100);
    std::uniform_int_distribution<int> offsets(0, 30000);
    for (int i = 0; i < 50; ++i) {
        const TBirthData birth{static_cast<std::uint16_t>(years(random)), 6, 10, 7};
        const TChartDay first = AddDays(BirthDay(birth), offsets(random));
        const std::vector<TRhythmDay> shortSpan = RhythmDays(birth, first, 3);
        const std::vector<TRhythmDay> longSpan = RhythmDays(birth, first, 40);
        for (std::size_t day = 0; day < shortSpan.size(); ++day) {
            for (std::size_t r = 0; r < 3; ++r) {
                int next = static_cast<int>(day);
                while (!longSpan[static_cast<std::size_t>(next)].Crossings[r])
                    ++next;
                ASSERT_EQ(shortSpan[day].Rhythms[r].DaysToCrossing, next - static_cast<int>(day));
                ASSERT_EQ(longSpan[day].Rhythms[r].DaysToCrossing, next - static_cast<int>(day));
                ASSERT_LE(next - static_cast<int>(day), 17);
            }
        }
    }
}

TEST(RhythmDays, NoDaysForAnEmptySpan) {
    EXPECT_TRUE(RhythmDays({1980, 3, 15, 10}, {2009, 1, 1}, 0).empty());
}

} // namespace
} // namespace kvarelon
