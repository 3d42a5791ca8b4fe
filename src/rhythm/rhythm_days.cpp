#include "rhythm/rhythm_days.h"

#include "rhythm/critical_moments.h"

#include <cmath>
#include <numbers>

namespace kvarelon {

namespace {

// Half a period of the slowest rhythm is 16.58 days: from 00:00 of any day every rhythm
// passes zero within this many days.
constexpr int CrossingLookahead = 17;

TMonthDays MonthDaysOf(std::uint16_t year) {
    TMonthDays monthDays;
    SetFebruaryLength(monthDays, year);
    return monthDays;
}

// Days from 00:00 of 1 January of year 0 to 00:00 of the day. Every fourth year, year 0 first,
// has 366 days, so a cycle of four years has 1461.
int DayNumber(TChartDay day) {
    const int year = day.Year;
    int number = 365 * year + (year + 3) / 4;
    const TMonthDays monthDays = MonthDaysOf(day.Year);
    for (int month = 1; month < day.Month; ++month)
        number += monthDays[month];
    return number + day.Day - 1;
}

TChartDay DayOfNumber(int number) {
    constexpr int CycleDays = 4 * 365 + 1;
    int year = 4 * (number / CycleDays);
    int rest = number % CycleDays;
    if (rest >= 366) {
        rest -= 366;
        year += 1 + rest / 365;
        rest %= 365;
    }
    const TMonthDays monthDays = MonthDaysOf(static_cast<std::uint16_t>(year));
    int month = 1;
    while (rest >= monthDays[month]) {
        rest -= monthDays[month];
        ++month;
    }
    return {static_cast<std::uint16_t>(year), static_cast<std::uint8_t>(month),
            static_cast<std::uint8_t>(rest + 1)};
}

// Days from the birth moment to 00:00 of 1 January of year, as the charts count them.
double DaysToYear(const TBirthData& birth, std::uint16_t year) {
    const TMonthDays monthDays = MonthDaysOf(birth.Year);
    return year > birth.Year ? DaysToYearStart(monthDays, birth, year)
                             : -DaysFromYearStart(monthDays, year, birth);
}

// Days from 00:00 of 1 January to 00:00 of the day, in the day's year.
int DaysIntoYear(TChartDay day) {
    const TMonthDays monthDays = MonthDaysOf(day.Year);
    int days = day.Day - 1;
    for (int month = 1; month < day.Month; ++month)
        days += monthDays[month];
    return days;
}

// The passages of each rhythm through zero on `days` days from `first` on, index by index.
using TDayPassages = std::vector<std::array<std::optional<TDayCrossing>, RhythmCount>>;

// The day after, within the charts' calendar.
TChartDay NextDay(TChartDay day, const TMonthDays& monthDays) {
    if (day.Day < monthDays[day.Month])
        return {day.Year, day.Month, static_cast<std::uint8_t>(day.Day + 1)};
    if (day.Month < 12)
        return {day.Year, static_cast<std::uint8_t>(day.Month + 1), 1};
    return {static_cast<std::uint16_t>(day.Year + 1), 1, 1};
}

// Places the flags of the year table of `year` on the days they round to.
void PlaceYearCrossings(const TBirthData& birth, std::uint16_t year, int firstNumber,
                        TDayPassages& passages) {
    constexpr int MinutesPerDay = 24 * 60;
    const TMonthDays monthDays = MonthDaysOf(year);
    std::array<int, 13> monthStarts{};
    monthStarts[1] = DayNumber({year, 1, 1});
    for (int month = 2; month <= 12; ++month)
        monthStarts[static_cast<std::size_t>(month)] =
            monthStarts[static_cast<std::size_t>(month - 1)] + monthDays[month - 1];
    for (const TCriticalMoment& moment : CriticalMoments(birth, QString(), year)) {
        // A moment at 24:00, on the very end of a month, is 00:00 of the next day.
        const bool dayEnd = moment.Moment.Minutes == MinutesPerDay;
        const int dayInMonth = dayEnd ? monthDays[moment.Month] : moment.Moment.Day - 1;
        const int index =
            monthStarts[static_cast<std::size_t>(moment.Month)] + dayInMonth - firstNumber;
        if (index < 0 || index >= static_cast<int>(passages.size()))
            continue;
        std::optional<TDayCrossing>& place =
            passages[static_cast<std::size_t>(index)][static_cast<std::size_t>(moment.Rhythm - 1)];
        // A rhythm passes zero at most once a day; a point that both years' walks hold at the
        // very turn of the year is taken once.
        if (place)
            continue;
        place = TDayCrossing{moment.Rhythm, moment.Crossing, dayEnd ? 0 : moment.Moment.Minutes,
                             moment.DayPos - dayInMonth};
    }
}

} // namespace

bool IsCalendarDay(int year, int month, int day) {
    if (year < 0 || year > 65535 || month < 1 || month > 12 || day < 1)
        return false;
    return day <= MonthDaysOf(static_cast<std::uint16_t>(year))[month];
}

TChartDay AddDays(TChartDay day, int days) {
    return DayOfNumber(DayNumber(day) + days);
}

int DaysBetween(TChartDay from, TChartDay to) {
    return DayNumber(to) - DayNumber(from);
}

TChartDay BirthDay(const TBirthData& birth) {
    const TChartDay monthStart{birth.Year, static_cast<std::uint8_t>(birth.Month), 1};
    return AddDays(monthStart, birth.Day - 1);
}

double DaysSinceBirth(const TBirthData& birth, TChartDay day) {
    return DaysToYear(birth, day.Year) + DaysIntoYear(day);
}

double RhythmSine(double daysSinceBirth, double period) {
    // The phase within the period keeps the argument small for any age.
    return std::sin(2.0 * std::numbers::pi * (std::fmod(daysSinceBirth, period) / period));
}

TRhythmDirection RhythmDirection(double daysSinceBirth, double period) {
    double phase = std::fmod(daysSinceBirth, period);
    if (phase < 0.0)
        phase += period;
    return phase < period / 4.0 || phase >= 3.0 * period / 4.0 ? TRhythmDirection::Rising
                                                               : TRhythmDirection::Falling;
}

int WholePercent(double share) {
    const double percent = 100.0 * share;
    double rounded = std::round(percent);
    if (std::fabs(percent - std::trunc(percent)) == 0.5)
        rounded = 2.0 * std::round(percent / 2.0);
    return static_cast<int>(rounded);
}

std::vector<TRhythmDay> RhythmDays(const TBirthData& birth, TChartDay first, int count) {
    if (count <= 0)
        return {};
    // The days of the span and, after them, the days in which the next passages are found.
    TDayPassages passages(static_cast<std::size_t>(count + CrossingLookahead));
    const TChartDay last = AddDays(first, static_cast<int>(passages.size()) - 1);
    // A moment at 24:00 of the last day of the year before belongs to the span's first day.
    const int firstYear =
        first.Year > 0 && first.Month == 1 && first.Day == 1 ? first.Year - 1 : first.Year;
    for (int year = firstYear; year <= last.Year; ++year)
        PlaceYearCrossings(birth, static_cast<std::uint16_t>(year), DayNumber(first), passages);

    std::vector<TRhythmDay> days(static_cast<std::size_t>(count));
    std::array<int, RhythmCount> next{};
    next.fill(static_cast<int>(passages.size()) + CrossingLookahead);
    for (int index = static_cast<int>(passages.size()) - 1; index >= 0; --index) {
        const auto& dayPassages = passages[static_cast<std::size_t>(index)];
        for (std::size_t r = 0; r < RhythmPeriods.size(); ++r) {
            if (dayPassages[r])
                next[r] = index;
        }
        if (index >= count)
            continue;
        TRhythmDay& day = days[static_cast<std::size_t>(index)];
        day.Crossings = dayPassages;
        for (std::size_t r = 0; r < RhythmPeriods.size(); ++r)
            day.Rhythms[r].DaysToCrossing = next[r] - index;
    }

    TChartDay day = first;
    double yearStart = DaysToYear(birth, day.Year);
    int intoYear = DaysIntoYear(day);
    TMonthDays monthDays = MonthDaysOf(day.Year);
    for (TRhythmDay& result : days) {
        result.Day = day;
        result.DaysAtNoon = (yearStart + intoYear) + 0.5;
        for (std::size_t r = 0; r < RhythmPeriods.size(); ++r) {
            result.Rhythms[r].Percent =
                WholePercent(RhythmSine(result.DaysAtNoon, RhythmPeriods[r]));
            result.Rhythms[r].Direction = RhythmDirection(result.DaysAtNoon, RhythmPeriods[r]);
        }
        const TChartDay following = NextDay(day, monthDays);
        if (following.Year != day.Year) {
            yearStart = DaysToYear(birth, following.Year);
            intoYear = 0;
            monthDays = MonthDaysOf(following.Year);
        } else {
            ++intoYear;
        }
        day = following;
    }
    return days;
}

} // namespace kvarelon
