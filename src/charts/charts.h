#pragma once

#include "platform/canvas.h"
#include "state/chart_state.h"
#include "table/table_frame.h"

#include <cstdint>

namespace kvarelon {

// The biorhythm year chart of one person: the year table of the target year, a flag on every
// point of each rhythm inside the year, and the legend. Gives where the table was drawn.
TTableFrame DrawBiorhythmChart(const TChartPicture& picture, TCanvas& canvas, std::uint16_t year,
                               const TBirthData& birth);

// The compatibility chart of two people: the year table, the bars of the days on which their
// rhythms lie in opposite halves, and the three percentages. Gives where the table was drawn.
TTableFrame DrawCompatibilityChart(const TChartPicture& picture, TCanvas& canvas,
                                   std::uint16_t year, const TBirthData& first,
                                   const TBirthData& second);

} // namespace kvarelon
