/*
 * Turns one person's chart flags for a target year into critical moments with a calendar date and
 * time, and supplies the texts, ordering and year check that go with them. CriticalMoments takes
 * the flags from BiorhythmFlags and passes each position through MomentDateTime. Moments of
 * several people can then be put in one order by SortByTime.
 */
#include "rhythm/critical_moments.h"

#include "rhythm/biorhythm_flags.h"

#include <QDate>

#include <algorithm>
#include <array>
#include <cmath>

namespace kvarelon {

QString RhythmKey(int rhythm) {
    static const std::array<const char*, RhythmCount> keys{"physical", "emotional", "intellectual"};
    return QString::fromLatin1(keys[static_cast<std::size_t>(rhythm - 1)]);
}

QString RhythmName(int rhythm) {
    static const std::array<const char*, RhythmCount> names{"физический", "эмоциональный",
                                                            "интеллектуальный"};
    // The names are Cyrillic, so their bytes are read as UTF-8, unlike the plain ASCII keys above.
    return QString::fromUtf8(names[static_cast<std::size_t>(rhythm - 1)]);
}

TDateTime MomentDateTime(const TMonthDays& monthDays, std::uint16_t year,
                         const TYearMoment& moment) {
    constexpr long long MinutesPerDay = 24 * 60;
    const long long monthMinutes = monthDays[moment.Month] * MinutesPerDay;
    // Rounding the whole position at once lets the carry reach the hour and day: 10.927 days is
    // 15734.88 minutes, rounded to 15735, which gives day 11 and 1335 minutes, or 22:15.
    const long long minutes =
        std::min(std::max(std::llround(moment.DayPos * MinutesPerDay), 0LL), monthMinutes);
    if (minutes == monthMinutes)
        return {year, moment.Month, monthDays[moment.Month], static_cast<int>(MinutesPerDay)};
    return {year, moment.Month, static_cast<int>(minutes / MinutesPerDay) + 1,
            static_cast<int>(minutes % MinutesPerDay)};
}

QString IsoDate(const TDateTime& moment) {
    return QStringLiteral("%1-%2-%3")
        .arg(moment.Year, 4, 10, QLatin1Char('0'))
        .arg(moment.Month, 2, 10, QLatin1Char('0'))
        .arg(moment.Day, 2, 10, QLatin1Char('0'));
}

QString RussianDate(const TDateTime& moment) {
    return QStringLiteral("%1.%2.%3")
        .arg(moment.Day, 2, 10, QLatin1Char('0'))
        .arg(moment.Month, 2, 10, QLatin1Char('0'))
        .arg(moment.Year, 4, 10, QLatin1Char('0'));
}

QString ClockTime(const TDateTime& moment) {
    return QStringLiteral("%1:%2")
        .arg(moment.Minutes / 60, 2, 10, QLatin1Char('0'))
        .arg(moment.Minutes % 60, 2, 10, QLatin1Char('0'));
}

QString SixDecimals(double value) {
    // QString::number ignores the user's locale, so the decimal separator is a point everywhere.
    return QString::number(value, 'f', 6);
}

QString DirectionName(std::uint8_t crossing) {
    return crossing == WholePeriodPoint ? QStringLiteral("из минуса в плюс")
                                        : QStringLiteral("из плюса в минус");
}

std::vector<TCriticalMoment> CriticalMoments(const TBirthData& birth, const QString& name,
                                             std::uint16_t year) {
    TMonthDays monthDays;
    // This call has to come before the loop, because MomentDateTime reads the month table that is
    // handed over here.
    const std::vector<TFlagMark> flags = BiorhythmFlags(monthDays, birth, year);
    std::vector<TCriticalMoment> moments;
    moments.reserve(flags.size());
    for (const TFlagMark& flag : flags) {
        moments.push_back({birth, name, flag.Rhythm, flag.Crossing, flag.Month, flag.DayPos,
                           MomentDateTime(monthDays, year, {flag.Month, flag.DayPos})});
    }
    return moments;
}

// Compares the unrounded positions, so two moments shown at the same minute can still differ in
// order. The year is not compared, so the moments must share one target year.
void SortByTime(std::vector<TCriticalMoment>& moments) {
    std::stable_sort(moments.begin(), moments.end(),
                     [](const TCriticalMoment& a, const TCriticalMoment& b) {
                         if (a.Month != b.Month)
                             return a.Month < b.Month;
                         return a.DayPos < b.DayPos;
                     });
}

std::optional<QString> CheckCalendarYear(std::uint16_t year) {
    // With 9998 as the last year, a moment at 24:00 on 31 December still falls in a four-digit
    // year, 9999.
    if (year < 1 || year > 9998)
        return QStringLiteral("календарь iCalendar принимает годы от 1 до 9998, а не %1").arg(year);
    if (IsLeapYear(year) != QDate::isLeapYear(year)) {
        return QStringLiteral("в %1 году график считает 29 февраля, которого нет в "
                              "григорианском календаре; календарь iCalendar для этого года не "
                              "записывается")
            .arg(year);
    }
    return std::nullopt;
}

} // namespace kvarelon
