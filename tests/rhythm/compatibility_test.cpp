#include "rhythm/compatibility.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

namespace kvarelon {
namespace {

const TBirthData March1980{1980, 3, 15, 10};
const TBirthData November1982{1982, 11, 2, 18};

// Rhythms are numbered from 1 and the periods stored from 0, so rhythm must be at least 1: a 0
// would wrap to a huge index.
double Period(int rhythm) {
    return RhythmPeriods[static_cast<std::size_t>(rhythm - 1)];
}

TEST(CompareRhythms, Births15March1980At10hAnd2November1982At18hGive75And29And4Percent) {
    TMonthDays monthDays;
    const TCompatibility result = CompareRhythms(monthDays, March1980, November1982);
    EXPECT_EQ(result.Gap.BirthOrder, SecondBornLater);
    // 1981, April to December 1980, January to October 1982, the rest of 15 March after
    // hour 10 and the start of 2 November up to hour 18, summed in this order.
    EXPECT_EQ(result.Gap.BirthGap, 944.0 + (16 + 14 / 24.0) + (1 + 18 / 24.0));
    EXPECT_NEAR(result.Gap.BirthGap, 962.333333, 1e-6);

    // By hand: physical, 40 periods and 14.7958533 days, past half a period: the second runs
    // ahead by 41 x 23.688437 - 962.3333333 = 8.8925837 days, x 200 / 23.688437 = 75.08 %.
    // Emotional, 33 periods and 24.2712413 days: ahead by 34 x 28.426124 - 962.3333333 =
    // 4.1548827 days, 29.23 %. Intellectual, 29 periods and 0.5827853 days, under half a
    // period: behind by 0.5827853 days, x 200 / 33.163812 = 3.51 %.
    EXPECT_NEAR(result.Phases[0].Offset, 8.892584, 1e-6);
    EXPECT_EQ(result.Phases[0].Direction, RunsAhead);
    EXPECT_NEAR(result.Phases[1].Offset, 4.154883, 1e-6);
    EXPECT_EQ(result.Phases[1].Direction, RunsAhead);
    EXPECT_NEAR(result.Phases[2].Offset, 0.582785, 1e-6);
    EXPECT_EQ(result.Phases[2].Direction, RunsBehind);
    // A percentage is the offset as a share of half a period: 8.892584 * 200 / 23.688437 = 75.08,
    // which rounds to 75.
    EXPECT_EQ(result.Percents, (std::array<int, 3>{75, 29, 4}));
}

TEST(CompatibilityBars, Births15March1980At10hAnd2November1982At18hIn2009) {
    TMonthDays monthDays;
    const TCompatibility result = CompareRhythms(monthDays, March1980, November1982);
    const std::vector<TBarMark> bars = CompatibilityBars(monthDays, March1980, result.Phases, 2009);
    ASSERT_FALSE(bars.empty());
    // The physical rhythm runs ahead: no January spill, the first bar runs back from the
    // first point, 10.926913 days into January, to 2.034330. By hand: from the first birth to
    // 1 January 2009 run (1 - 10/24) + (31 - 15) + 275 + 28 x 365 + 7 = 10518.5833333 days,
    // the 445th period ends 445 x 23.688437 - 10518.5833333 = 22.7711317 days into 2009, and
    // half a period (11.8442185) earlier stands the first point, 10.9269132; less the offset
    // 8.8925837 that is 2.0343295.
    const TBarMark& first = bars.front();
    EXPECT_EQ(first.Rhythm, 1);
    EXPECT_EQ(first.Month, 1);
    EXPECT_EQ(first.Direction, BarBackward);
    EXPECT_NEAR(first.DayPos, 10.926913, 1e-6);
    EXPECT_NEAR(first.DayPos - first.Length, 2.034330, 1e-6);

    // The last physical point of the year is 20.409250 days into December, the next one
    // 1.253468 days into January 2010: the December spill covers the last 7.639115 days. By
    // hand: the points stand 11.8442185 days apart, the 29th after the first at
    // 10.9269132 + 29 x 11.8442185 = 354.4092497 days into 2009, 334 of them January to
    // November, and the 30th at 366.2534682, past the year's 365 days; the spill is the offset
    // less that, 8.8925837 - 1.2534682 = 7.6391155.
    std::size_t spill = 0;
    // Advances to the last bar of rhythm 1. This relies on the bars being grouped by rhythm,
    // physical first, with the December spill closing its group.
    while (spill + 1 < bars.size() && bars[spill + 1].Rhythm == 1)
        ++spill;
    // Guards the spill - 1 index below, which would wrap around at 0.
    ASSERT_GE(spill, 1u);
    EXPECT_EQ(bars[spill - 1].Month, 12);
    EXPECT_NEAR(bars[spill - 1].DayPos, 20.409250, 1e-6);
    EXPECT_EQ(bars[spill].Month, 12);
    EXPECT_EQ(bars[spill].Direction, BarBackward);
    // The bar hanging back from the January point is cut at the year's end: it is pinned to 31.0
    // and keeps 8.892584 less the 1.253468 days that lie in January.
    EXPECT_EQ(bars[spill].DayPos, 31.0);
    EXPECT_NEAR(bars[spill].Length, 7.639115, 1e-6);

    // The intellectual rhythm runs behind: its bars run forward.
    EXPECT_EQ(bars.back().Rhythm, 3);
    EXPECT_EQ(bars.back().Direction, BarForward);
    EXPECT_NEAR(bars.back().Length, 0.582785, 1e-6);
}

TEST(CompareRhythms, IdenticalBirthsAreZeroPercentAndRunAhead) {
    TMonthDays monthDays;
    const TCompatibility result = CompareRhythms(monthDays, March1980, March1980);
    EXPECT_EQ(result.Gap.BirthOrder, SameBirth);
    EXPECT_EQ(result.Gap.BirthGap, 0.0);
    for (const TPhase& phase : result.Phases) {
        EXPECT_EQ(phase.Offset, 0.0);
        // With no gap neither rhythm leads, yet a direction is still set; this fixes which one.
        EXPECT_EQ(phase.Direction, RunsAhead);
    }
    EXPECT_EQ(result.Percents, (std::array<int, 3>{0, 0, 0}));
    // Every bar has length 0 and runs back; nothing spills.
    const std::vector<TBarMark> bars = CompatibilityBars(monthDays, March1980, result.Phases, 2009);
    EXPECT_EQ(bars.size(), 30u + 25u + 22u); // one per point of 2009, no spills
    for (const TBarMark& bar : bars) {
        EXPECT_EQ(bar.Length, 0.0);
        EXPECT_EQ(bar.Direction, BarBackward);
    }
}

TEST(CompareRhythms, BirthsOneHourApartAreZeroPercent) {
    TMonthDays monthDays;
    // The gap is far below half of any period, so the nearest multiple is 0 and the offset equals
    // the gap in all three rhythms.
    const TCompatibility result = CompareRhythms(monthDays, {1990, 6, 10, 7}, {1990, 6, 10, 8});
    EXPECT_EQ(result.Gap.BirthOrder, SecondBornLater);
    EXPECT_DOUBLE_EQ(result.Gap.BirthGap, 1 / 24.0);
    for (int rhythm = 1; rhythm <= 3; ++rhythm) {
        const TPhase& phase = result.Phases[static_cast<std::size_t>(rhythm - 1)];
        EXPECT_DOUBLE_EQ(phase.Offset, 1 / 24.0);
        EXPECT_EQ(phase.Direction, RunsBehind);
        // 0.35%, 0.29% and 0.25% before rounding.
        EXPECT_LT(phase.Offset * 200 / Period(rhythm), 0.36);
    }
    EXPECT_EQ(result.Percents, (std::array<int, 3>{0, 0, 0}));
}

struct TOrderCase {
    const char* Name;
    TBirthData First;
    TBirthData Second;
    // 1 when Second is born later, 2 when First is, 3 when both dates stand for the same moment.
    std::uint8_t Order;
    double Gap;
};

// GoogleTest finds this overload through the namespace of its argument, so it must stay beside the
// type. Failures then show the row's name instead of its raw bytes.
void PrintTo(const TOrderCase& row, std::ostream* os) {
    *os << row.Name;
}

class BirthOrder : public ::testing::TestWithParam<TOrderCase> {};

// A day beyond its month or hour 24 stands for a moment of the next month or day; the births
// are ordered by that moment and the gap is never negative.
TEST_P(BirthOrder, FollowsTheMomentsTheDatesStandFor) {
    const TOrderCase& row = GetParam();
    TMonthDays monthDays;
    // The table is passed in unprepared: the comparison may not depend on a February set by the
    // caller.
    const TBirthGap gap = CompareBirths(monthDays, row.First, row.Second);
    EXPECT_EQ(gap.BirthOrder, row.Order);
    EXPECT_DOUBLE_EQ(gap.BirthGap, row.Gap);
    // Swapping the people keeps the gap and swaps the order.
    const TBirthGap swapped = CompareBirths(monthDays, row.Second, row.First);
    EXPECT_DOUBLE_EQ(swapped.BirthGap, row.Gap);
    const std::uint8_t swappedOrder = row.Order == SameBirth         ? SameBirth
                                      : row.Order == SecondBornLater ? FirstBornLater
                                                                     : SecondBornLater;
    EXPECT_EQ(swapped.BirthOrder, swappedOrder);
    // Whatever the order of the births, an offset stays between 0 and half a period; beyond that
    // the neighbouring multiple would be the nearer one.
    for (const double period : {Period(1), Period(2), Period(3)}) {
        const TPhase phase = PhaseOf(gap, period);
        EXPECT_GE(phase.Offset, 0.0);
        EXPECT_LE(phase.Offset, period / 2);
        EXPECT_GE(CompatibilityPercent(phase, period), 0);
    }
}

// The names become part of the test names, so they must be unique and made of letters and digits.
// As an example of the dates, hour 24 of 31 April is 00:00 of 2 May, one day after 1 May at hour
// 0, which gives order 2 and gap 1.0.
INSTANTIATE_TEST_SUITE_P(
    Cases, BirthOrder,
    ::testing::Values(
        TOrderCase{"April31Hour24AfterMay1Hour0", {2000, 4, 31, 24}, {2000, 5, 1, 0}, 2, 1.0},
        TOrderCase{"April31Hour0IsMay1Hour0", {2000, 4, 31, 0}, {2000, 5, 1, 0}, 3, 0.0},
        TOrderCase{"April30Hour24IsMay1Hour0", {2000, 4, 30, 24}, {2000, 5, 1, 0}, 3, 0.0},
        TOrderCase{"December31Hour24IsNewYear", {1999, 12, 31, 24}, {2000, 1, 1, 0}, 3, 0.0},
        TOrderCase{"December31Hour24AnHourBeforeNewYearHour1",
                   {1999, 12, 31, 24},
                   {2000, 1, 1, 1},
                   1,
                   1 / 24.0},
        TOrderCase{"February29OfACommonYearIsMarch1", {2001, 2, 29, 0}, {2001, 3, 1, 6}, 1, 0.25},
        TOrderCase{
            "Hour24IsMidnightOfTheNextDay", {2000, 7, 10, 24}, {2000, 7, 11, 23}, 1, 23 / 24.0},
        TOrderCase{"SameDayLaterHourFirst", {2000, 7, 10, 20}, {2000, 7, 10, 2}, 2, 0.75},
        TOrderCase{"March1980AndNovember1982", March1980, November1982, 1, 962.0 + 1 / 3.0}),
    [](const auto& info) { return std::string(info.param.Name); });

// For real dates in different years the gap is the days from the earlier birth to the start
// of the later birth's year plus the days from there to the later birth.
TEST(CompareBirths, AcrossYearsMatchesTheCalendarsDayCounts) {
    // The earlier birth stands first in each row. The third row spans 1900, counted as a leap
    // year: 307 days to the end of 1899, 366 for 1900 and 60 in 1901 make 733.
    const TBirthData rows[][2] = {{{1980, 3, 15, 10}, {1982, 11, 2, 18}},
                                  {{1999, 12, 31, 23}, {2000, 1, 1, 0}},
                                  {{1899, 2, 28, 0}, {1901, 3, 1, 24}},
                                  {{2004, 2, 29, 12}, {2005, 2, 28, 12}}};
    for (const auto& row : rows) {
        TMonthDays monthDays;
        SetFebruaryLength(monthDays, row[0].Year);
        const double toYearStart = DaysToYearStart(monthDays, row[0], row[1].Year);
        // The second count lies in the later birth's year, so the table has to change over: from
        // 2004 to 2005, for instance, February loses a day.
        SetFebruaryLength(monthDays, row[1].Year);
        const double fromYearStart = DaysFromYearStart(monthDays, row[1].Year, row[1]);
        // The later birth is passed first, hence FirstBornLater below.
        const TBirthGap gap = CompareBirths(monthDays, row[1], row[0]);
        EXPECT_EQ(gap.BirthOrder, FirstBornLater);
        EXPECT_NEAR(gap.BirthGap, toYearStart + fromYearStart, 1e-9);
    }
}

TEST(CompatibilityPercent, RoundsExactHalvesToEven) {
    // With a period of 400 days an offset of d days is d per cent.
    const struct {
        // The percentage before rounding. It is doubled into days for the call: 2.5 becomes 5
        // days, and 5 * 200 / 400 = 2.5 rounds to the even 2, while 1.5 also goes to 2.
        double Offset;
        int Percent;
    } rows[] = {{0.5, 0}, {1.5, 2}, {2.5, 2}, {3.49, 3}, {99.49, 99}, {99.5, 100}};
    for (const auto& row : rows)
        EXPECT_EQ(CompatibilityPercent({row.Offset * 2, RunsAhead}, 400.0), row.Percent)
            << row.Offset;
}

TEST(PhaseOf, ExactlyHalfAPeriodTakesTheUpperMultiple) {
    // 15 days lie midway between 10 and 20. Taking 20 leaves the gap 5 short, so the rhythm runs
    // ahead; taking 10 would give the same offset but the opposite direction.
    const TPhase later = PhaseOf({15.0, SecondBornLater}, 10.0);
    EXPECT_EQ(later.Offset, 5.0);
    EXPECT_EQ(later.Direction, RunsAhead);
    // 14 days lie 4 past the multiple 10. That would run behind for a younger second person, and
    // the reversed birth order turns it into ahead.
    const TPhase earlier = PhaseOf({14.0, FirstBornLater}, 10.0);
    EXPECT_EQ(earlier.Offset, 4.0);
    EXPECT_EQ(earlier.Direction, RunsAhead);
}

// Days from 00:00 of 1 January of the target year to a moment of that year.
double DaysIntoYear(const TMonthDays& monthDays, const TYearMoment& moment) {
    double days = 0.0;
    // The table must already hold the February of the moment's year, or moments from March on are
    // a day out. In 2009, 2.0 days into March give 31 + 28 + 2 = 61.
    for (int month = 1; month < moment.Month; ++month)
        days += monthDays[month];
    return days + moment.DayPos;
}

struct TCoverageCase {
    const char* Name;
    TBirthData First;
    TBirthData Second;
    std::uint16_t Year;
};

void PrintTo(const TCoverageCase& row, std::ostream* os) {
    *os << row.Name;
}

class BarCoverage : public ::testing::TestWithParam<TCoverageCase> {};

// The bars, spills included, cover exactly the moments of the target year at which the two
// people's rhythms lie in opposite halves; swapping the people covers the same moments.
TEST_P(BarCoverage, CoversTheDaysOfOppositeHalves) {
    const TCoverageCase& row = GetParam();
    for (const bool swapped : {false, true}) {
        SCOPED_TRACE(swapped ? "swapped" : "as given");
        const TBirthData& first = swapped ? row.Second : row.First;
        const TBirthData& second = swapped ? row.First : row.Second;
        TMonthDays monthDays;
        const TCompatibility result = CompareRhythms(monthDays, first, second);
        // The second birth does not enter here: it reaches the bars only through the phases.
        const std::vector<TBarMark> bars =
            CompatibilityBars(monthDays, first, result.Phases, row.Year);

        // The birth moments in days from the start of the target year.
        const auto birthTime = [&](const TBirthData& birth) {
            const TYearRhythms walk = RhythmsInYear(monthDays, birth, row.Year);
            // Days carries no sign of its own. A birth before the target year becomes negative,
            // such as -10518.583333 for 15 March 1980 at hour 10 seen from 2009.
            return walk.BornBefore ? -walk.Days : walk.Days;
        };
        const double firstBirth = birthTime(first);
        const double secondBirth = birthTime(second);
        // CoveredStretch and DaysIntoYear below both cross month ends of the target year and need
        // its February in the table.
        SetFebruaryLength(monthDays, row.Year);

        for (int rhythm = 1; rhythm <= 3; ++rhythm) {
            SCOPED_TRACE(rhythm);
            const double period = Period(rhythm);
            std::vector<std::pair<double, double>> covered;
            for (const TBarMark& bar : bars) {
                if (bar.Rhythm != rhythm)
                    continue;
                const TStretch stretch = CoveredStretch(monthDays, bar);
                covered.emplace_back(DaysIntoYear(monthDays, stretch.From),
                                     DaysIntoYear(monthDays, stretch.To));
            }
            int mismatches = 0;
            // Samples lie 0.1 days apart, starting at 0.05 so that they stay clear of whole days
            // and of the year's edges.
            for (double t = 0.05; t < DaysInYear(row.Year); t += 0.1) {
                const double halvesFirst = 2 * (t - firstBirth) / period;
                const double halvesSecond = 2 * (t - secondBirth) / period;
                // Too close to a point of either rhythm to tell the halves apart.
                if (std::fabs(halvesFirst - std::round(halvesFirst)) < 1e-4 ||
                    std::fabs(halvesSecond - std::round(halvesSecond)) < 1e-4)
                    continue;
                // Each half period has an index counted from the birth, and two indices of
                // different parity mean opposite halves. floor is needed for moments before a
                // birth: truncation would give -0.5 and 0.5 the same index 0. The remainder may be
                // -1, hence the test against 0.
                const bool opposite = (static_cast<long long>(std::floor(halvesFirst)) -
                                       static_cast<long long>(std::floor(halvesSecond))) %
                                          2 !=
                                      0;
                bool isCovered = false;
                for (const auto& [from, to] : covered)
                    isCovered = isCovered || (from < t && t < to);
                // The counter rises only on a mismatch, and every one is counted, but just the
                // first three are printed so that a shifted bar does not flood the output.
                if (isCovered != opposite && ++mismatches <= 3)
                    ADD_FAILURE() << "day " << t << (opposite ? " not covered" : " covered");
            }
            EXPECT_EQ(mismatches, 0);
        }
    }
}

// AlmostOppositeEmotions has a gap of 14.208333 days against an emotional half period of
// 14.213062, so its bars nearly touch. OneHourApart gives bars of 1/24 day, shorter than the
// sampling step.
INSTANTIATE_TEST_SUITE_P(
    Cases, BarCoverage,
    ::testing::Values(
        TCoverageCase{"March1980AndNovember1982In2009", March1980, November1982, 2009},
        TCoverageCase{"LeapTargetYear", {1975, 8, 1, 0}, {1977, 1, 20, 5}, 2024},
        TCoverageCase{"FirstBornInTheTargetYear", {2009, 6, 15, 12}, {1985, 2, 3, 4}, 2009},
        TCoverageCase{"TargetYearBeforeBothBirths", {2010, 5, 5, 5}, {2012, 9, 30, 22}, 2001},
        TCoverageCase{"OneHourApart", {1990, 6, 10, 7}, {1990, 6, 10, 8}, 2020},
        TCoverageCase{"AlmostOppositeEmotions", {2000, 1, 1, 0}, {2000, 1, 15, 5}, 2003},
        TCoverageCase{"DayBeyondItsMonth", {2000, 4, 31, 24}, {2000, 5, 1, 0}, 2001}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(CompareRhythms, SwappingThePeopleFlipsOnlyTheDirections) {
    TMonthDays monthDays;
    const TCompatibility forward = CompareRhythms(monthDays, March1980, November1982);
    const TCompatibility backward = CompareRhythms(monthDays, November1982, March1980);
    EXPECT_EQ(backward.Gap.BirthGap, forward.Gap.BirthGap);
    EXPECT_EQ(backward.Gap.BirthOrder, FirstBornLater);
    EXPECT_EQ(backward.Percents, forward.Percents);
    for (std::size_t i = 0; i < 3; ++i) {
        // Exact equality holds because swapping leaves the gap itself unchanged to the last bit.
        EXPECT_EQ(backward.Phases[i].Offset, forward.Phases[i].Offset);
        EXPECT_NE(backward.Phases[i].Direction, forward.Phases[i].Direction);
    }
}

TEST(CoveredStretch, FollowsTheBarIntoTheNeighbouringMonthAndStopsAtTheYearsEdges) {
    TMonthDays monthDays;
    SetFebruaryLength(monthDays, 2009);
    // The bars read rhythm, month, direction, position, length. Going back 5.5 days from 2.0 in
    // March gives 28 + 2 - 5.5 = 24.5 in February. From April 26.0, a length of 4.0 ends on 30.0
    // and stays in April, while 4.5 reaches 0.5 in May. Past either edge of the year the stretch
    // is cut to 0.0 in January or 31.0 in December.
    const struct {
        TBarMark Bar;
        TYearMoment From;
        TYearMoment To;
    } rows[] = {
        {{1, 3, BarBackward, 2.0, 5.5}, {2, 24.5}, {3, 2.0}},
        {{1, 1, BarBackward, 2.0, 5.5}, {1, 0.0}, {1, 2.0}},
        {{1, 4, BarForward, 26.0, 4.0}, {4, 26.0}, {4, 30.0}},
        {{1, 4, BarForward, 26.0, 4.5}, {4, 26.0}, {5, 0.5}},
        {{1, 12, BarForward, 29.0, 5.0}, {12, 29.0}, {12, 31.0}},
        {{1, 12, BarBackward, 31.0, 7.5}, {12, 23.5}, {12, 31.0}},
        {{1, 1, BarForward, 0.0, 3.0}, {1, 0.0}, {1, 3.0}},
    };
    for (const auto& row : rows) {
        const TStretch stretch = CoveredStretch(monthDays, row.Bar);
        EXPECT_EQ(stretch.From.Month, row.From.Month);
        EXPECT_DOUBLE_EQ(stretch.From.DayPos, row.From.DayPos);
        EXPECT_EQ(stretch.To.Month, row.To.Month);
        EXPECT_DOUBLE_EQ(stretch.To.DayPos, row.To.DayPos);
    }
}

} // namespace
} // namespace kvarelon
