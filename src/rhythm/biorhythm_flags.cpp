/*
 * Flattens the three walks made by RhythmsInYear into one list, keeping the order of the points in
 * each walk and tagging every point with its rhythm's index plus one.
 */
#include "rhythm/biorhythm_flags.h"

namespace kvarelon {

std::vector<TFlagMark> BiorhythmFlags(TMonthDays& monthDays, const TBirthData& birth,
                                      std::uint16_t year) {
    const TYearRhythms rhythms = RhythmsInYear(monthDays, birth, year);
    std::vector<TFlagMark> flags;
    for (int rhythm = 1; rhythm <= RhythmCount; ++rhythm) {
        for (const TRhythmPoint& point :
             rhythms.Rhythms[static_cast<std::size_t>(rhythm - 1)].Points)
            flags.push_back(
                {static_cast<std::uint8_t>(rhythm), point.Crossing, point.Month, point.DayPos});
    }
    return flags;
}

} // namespace kvarelon
