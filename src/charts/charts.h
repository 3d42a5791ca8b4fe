#pragma once

#include "platform/canvas.h"
#include "state/chart_state.h"

#include <cstdint>

namespace kvarelon {

// The biorhythm year chart of one person: the year table of the target year, a flag on every
// point of each rhythm inside the year, and the legend.
void DrawBiorhythmChart(const TChartPicture& picture, TCanvas& canvas, std::uint16_t year,
                        std::uint16_t birthYear, std::uint16_t birthMonth, std::uint16_t birthDay,
                        std::uint16_t birthHour);

// The compatibility chart of two people: the year table, the bars of the days on which their
// rhythms lie in opposite halves, and the three percentages.
void DrawCompatibilityChart(const TChartPicture& picture, TCanvas& canvas, std::uint16_t year,
                            std::uint16_t year1, std::uint16_t month1, std::uint16_t day1,
                            std::uint16_t hour1, std::uint16_t year2, std::uint16_t month2,
                            std::uint16_t day2, std::uint16_t hour2);

} // namespace kvarelon
