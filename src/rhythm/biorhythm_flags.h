#pragma once

#include "rhythm/calendar.h"

#include <cstdint>
#include <vector>

namespace kvarelon {

// One critical-day flag of the biorhythm chart.
struct TFlagMark {
    std::uint8_t Rhythm = 1;   // 1 physical, 2 emotional, 3 intellectual
    std::uint8_t Crossing = 1; // WholePeriodPoint or HalfPeriodPoint
    std::uint8_t Month = 1;    // 1 to 12
    double DayPos = 0.0;       // days after 00:00 of the month's day 1, up to the month's length
};

// The flags of one person's three rhythms in the target year, in drawing order: every
// physical flag, then the emotional, then the intellectual ones, each rhythm in time order.
// A target year before the birth year gets the points counted back from the birth.
// February is left set for the target year.
std::vector<TFlagMark> BiorhythmFlags(TMonthDays& monthDays, const TBirthData& birth,
                                      std::uint16_t year);

} // namespace kvarelon
