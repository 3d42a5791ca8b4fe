#include "rhythm/compatibility.h"
#include "rhythm/rounding.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace kvarelon {

namespace {

// Whole hours from 00:00 of 1 January of origin (not after the birth year) to the birth.
std::int64_t HoursSince(TMonthDays& monthDays, std::uint16_t origin, const TBirthData& birth) {
    SetFebruaryLength(monthDays, birth.Year);
    std::int64_t days = 0;
    for (int y = origin; y < birth.Year; ++y)
        days += DaysInYear(static_cast<std::uint16_t>(y));
    for (int month = 1; month < birth.Month; ++month)
        days += monthDays[month];
    days += birth.Day - 1;
    return days * 24 + birth.Hour;
}

// Days from the birth to the end of its month; February set for the birth's year.
double RestOfMonth(const TMonthDays& monthDays, const TBirthData& birth) {
    return monthDays[birth.Month] - birth.Day + (24 - birth.Hour) / 24.0;
}

// Days from the start of the birth's month to the birth.
double IntoMonth(const TBirthData& birth) {
    return birth.Day - 1 + birth.Hour / 24.0;
}

// Days from the earlier to the later of two births that lie in different years.
double GapAcrossYears(TMonthDays& monthDays, const TBirthData& earlier, const TBirthData& later) {
    double gap = 0.0;
    for (int y = earlier.Year + 1; y < later.Year; ++y)
        gap += DaysInYear(static_cast<std::uint16_t>(y));
    SetFebruaryLength(monthDays, earlier.Year);
    for (int month = earlier.Month + 1; month <= 12; ++month)
        gap += monthDays[month];
    SetFebruaryLength(monthDays, later.Year);
    for (int month = 1; month < later.Month; ++month)
        gap += monthDays[month];
    SetFebruaryLength(monthDays, earlier.Year);
    gap += RestOfMonth(monthDays, earlier);
    SetFebruaryLength(monthDays, later.Year);
    gap += IntoMonth(later);
    return gap;
}

// Days between two births of one year, earlier by year, month, day and hour as written.
double GapInYear(TMonthDays& monthDays, const TBirthData& earlier, const TBirthData& later) {
    SetFebruaryLength(monthDays, earlier.Year);
    if (earlier.Month != later.Month) {
        double gap = 0.0;
        for (int month = earlier.Month + 1; month < later.Month; ++month)
            gap += monthDays[month];
        gap += IntoMonth(later);
        gap += RestOfMonth(monthDays, earlier);
        return gap;
    }
    if (earlier.Day != later.Day)
        return (later.Day - earlier.Day - 1) + (24 - earlier.Hour) / 24.0 + later.Hour / 24.0;
    return (later.Hour - earlier.Hour) / 24.0;
}

} // namespace

TBirthGap CompareBirths(TMonthDays& monthDays, const TBirthData& first, const TBirthData& second) {
    // The order is decided on whole hours, exactly; a day beyond its month or hour 24 counts
    // on into the next month or day.
    const std::uint16_t origin = std::min(first.Year, second.Year);
    const std::int64_t firstHours = HoursSince(monthDays, origin, first);
    const std::int64_t secondHours = HoursSince(monthDays, origin, second);
    if (firstHours == secondHours)
        return {0.0, SameBirth};

    // The days are summed for the births taken in the order of their written year, month,
    // day and hour, which is the order of their moments for real dates. Where the written
    // order is the wrong way round (31 April at hour 24 against 1 May at hour 0) the sum comes
    // out as the negative of the gap.
    const auto written = [](const TBirthData& b) {
        return std::tie(b.Year, b.Month, b.Day, b.Hour);
    };
    const bool secondWrittenLater = written(first) < written(second);
    const TBirthData& earlier = secondWrittenLater ? first : second;
    const TBirthData& later = secondWrittenLater ? second : first;
    const double sum = earlier.Year != later.Year ? GapAcrossYears(monthDays, earlier, later)
                                                  : GapInYear(monthDays, earlier, later);
    return {std::fabs(sum), secondHours > firstHours ? SecondBornLater : FirstBornLater};
}

TPhase PhaseOf(const TBirthGap& gap, double period) {
    if (gap.BirthOrder == SameBirth)
        return {0.0, RunsAhead};
    const double q = std::trunc(gap.BirthGap / period);
    const double r = gap.BirthGap - q * period;
    const bool secondLater = gap.BirthOrder == SecondBornLater;
    // The later-born person reaches each point later by the remainder, or earlier by the rest
    // of the period when that is the shorter way.
    if (period / 2 > r)
        return {r, secondLater ? RunsBehind : RunsAhead};
    return {(q + 1) * period - gap.BirthGap, secondLater ? RunsAhead : RunsBehind};
}

int CompatibilityPercent(const TPhase& phase, double period) {
    return static_cast<int>(RoundHalfEven(phase.Offset * 200 / period));
}

TCompatibility CompareRhythms(TMonthDays& monthDays, const TBirthData& first,
                              const TBirthData& second) {
    TCompatibility result;
    result.Gap = CompareBirths(monthDays, first, second);
    for (std::size_t i = 0; i < RhythmPeriods.size(); ++i) {
        const double period = RhythmPeriods[i];
        result.Phases[i] = PhaseOf(result.Gap, period);
        result.Percents[i] = CompatibilityPercent(result.Phases[i], period);
    }
    return result;
}

std::vector<TBarMark> CompatibilityBars(TMonthDays& monthDays, const TBirthData& first,
                                        const std::array<TPhase, RhythmCount>& phases,
                                        std::uint16_t year) {
    const TYearRhythms rhythms = RhythmsInYear(monthDays, first, year);
    std::vector<TBarMark> bars;
    for (int rhythm = 1; rhythm <= RhythmCount; ++rhythm) {
        const auto i = static_cast<std::size_t>(rhythm - 1);
        const auto r = static_cast<std::uint8_t>(rhythm);
        const double halfPeriod = RhythmPeriods[i] / 2;
        const TRhythmWalk& walk = rhythms.Rhythms[i];
        const TPhase& phase = phases[i];
        // The second person runs behind: the bar of the point half a period before the first
        // one, in the last days of the previous year, may reach past the start of the year.
        if (phase.Direction == RunsBehind && halfPeriod - walk.FirstDayPos < phase.Offset) {
            bars.push_back({r, 1, BarForward, 0.0, phase.Offset + walk.FirstDayPos - halfPeriod});
        }
        // Ahead means the second person's point came first: the bar runs back to it.
        const std::uint8_t direction = phase.Direction == RunsAhead ? BarBackward : BarForward;
        for (const TRhythmPoint& point : walk.Points)
            bars.push_back({r, point.Month, direction, point.DayPos, phase.Offset});
        // The bar of the next point, in January of the following year, may reach back past the
        // end of this one; December always has 31 days.
        if (phase.Direction == RunsAhead && phase.Offset > walk.NextDayPos)
            bars.push_back({r, 12, BarBackward, 31.0, phase.Offset - walk.NextDayPos});
    }
    return bars;
}

TStretch CoveredStretch(const TMonthDays& monthDays, const TBarMark& bar) {
    const TYearMoment anchor{bar.Month, bar.DayPos};
    if (bar.Direction == BarBackward) {
        const double start = bar.DayPos - bar.Length;
        if (start >= 0.0)
            return {{bar.Month, start}, anchor};
        if (bar.Month == 1)
            return {{1, 0.0}, anchor};
        const auto previous = static_cast<std::uint8_t>(bar.Month - 1);
        return {{previous, monthDays[previous] + start}, anchor};
    }
    const double end = bar.DayPos + bar.Length;
    const int days = monthDays[bar.Month];
    if (end <= days)
        return {anchor, {bar.Month, end}};
    if (bar.Month == 12)
        return {anchor, {12, static_cast<double>(days)}};
    return {anchor, {static_cast<std::uint8_t>(bar.Month + 1), end - days}};
}

} // namespace kvarelon
