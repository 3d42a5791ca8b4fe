#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace kvarelon {

// Days per month, indexed by month 1 to 12. February stays 0 until it is set for a year. A month
// outside 1 to 12 has 0 days, and writing it changes no month: no value, checked or not, makes the
// table read or write outside itself.
struct TMonthDays {
    std::array<std::uint8_t, 12> Days{31, 0, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

    std::uint8_t& operator[](int month) {
        if (month < 1 || month > 12) {
            Outside = 0;
            return Outside;
        }
        return Days[static_cast<std::size_t>(month - 1)];
    }
    std::uint8_t operator[](int month) const {
        return month < 1 || month > 12 ? std::uint8_t{0}
                                       : Days[static_cast<std::size_t>(month - 1)];
    }

    std::uint8_t Outside = 0; // what an index outside 1 to 12 reads and writes
};

// A birth moment: Day - 1 + Hour / 24 days after 00:00 of the first day of Month.
// Hour is a whole hour 0 to 24 (24 is 00:00 of the next day); a day beyond the month's
// length counts on into the next month (31 April is 1 May).
struct TBirthData {
    std::uint16_t Year = 0;
    std::uint16_t Month = 0;
    std::uint16_t Day = 0;
    std::uint16_t Hour = 0;
};

inline constexpr int RhythmCount = 3;
// Periods in days, from index 0: physical, emotional, intellectual. A rhythm numbered 1 to 3
// (as flags and bars number them) has its period at number - 1.
inline constexpr std::array<double, RhythmCount> RhythmPeriods{23.688437, 28.426124, 33.163812};

// Kind of a point: 1 where the rhythm passes from its minus half into its plus half
// (a whole number of periods after birth), 2 the opposite passage (half a period later).
enum : std::uint8_t { WholePeriodPoint = 1, HalfPeriodPoint = 2 };

// Every year whose number divides by 4 is a leap year: no century exception.
bool IsLeapYear(std::uint16_t year);
void SetFebruaryLength(TMonthDays& monthDays, std::uint16_t year);
std::uint16_t DaysInYear(std::uint16_t year);

// Days from the birth moment to 00:00 of 1 January of a later year.
// Needs year > birth.Year and February set for birth.Year.
double DaysToYearStart(const TMonthDays& monthDays, const TBirthData& birth, std::uint16_t year);
// Days from 00:00 of 1 January of year to a birth moment in that year or a later one.
// Needs year <= birth.Year and February set for birth.Year.
double DaysFromYearStart(const TMonthDays& monthDays, std::uint16_t year, const TBirthData& birth);

struct TCrossing {
    double DayPos = 0.0;       // days into January, at most half a period
    std::uint8_t Crossing = 1; // WholePeriodPoint or HalfPeriodPoint
};

// The first point of a rhythm inside the target year. days is the time elapsed since the
// birth when bornBefore, otherwise the lead from the year's start to the birth.
TCrossing FirstCrossing(bool bornBefore, double days, double period);

// Moves a point on by half a period; a point exactly on a month's end stays in that month.
// Needs February set for the target year.
void StepHalfPeriod(const TMonthDays& monthDays, std::uint8_t& month, double& dayPos,
                    double period);

// One point of a rhythm inside the target year, in the charts' drawing order.
struct TRhythmPoint {
    std::uint8_t Month = 1; // 1 to 12
    double DayPos = 0.0;    // days after 00:00 of the month's day 1
    std::uint8_t Crossing = 1;
};

struct TRhythmWalk {
    double FirstDayPos = 0.0; // the first point, days into January
    std::vector<TRhythmPoint> Points;
    double NextDayPos = 0.0; // the point after the last one, days into the next January
};

// Walks one rhythm through the target year from its first point.
// Needs February set for the target year.
TRhythmWalk WalkRhythm(const TMonthDays& monthDays, bool bornBefore, double days, double period);

// The points of all three rhythms of one person in a target year (index 0 physical).
// Sets February for the birth year, counts the days between the birth and the year's start,
// sets February for the target year and walks each rhythm; February is left set for the
// target year.
struct TYearRhythms {
    bool BornBefore = false; // the birth year lies before the target year
    double Days = 0.0;       // Elapsed when BornBefore, otherwise Lead
    std::array<TRhythmWalk, RhythmCount> Rhythms;
};
TYearRhythms RhythmsInYear(TMonthDays& monthDays, const TBirthData& birth, std::uint16_t year);

} // namespace kvarelon
