#pragma once

#include "platform/canvas.h"
#include "state/chart_state.h"
#include "table/table_frame.h"

#include <cstdint>

namespace kvarelon {

// A flag on the moment dayPos (days into the month) at which a rhythm passes zero.
// crossing 1: minus half to plus half; any other value the opposite passage.
void DrawFlag(const TChartPicture& picture, const TTableFrame& frame, TCanvas& canvas,
              std::uint8_t rhythm, std::uint8_t crossing, std::uint8_t month, double dayPos);

// A bar in one third of a month row; direction 1 runs back from dayPos, any other value
// forward. Continues into the neighbouring month inside the year.
void DrawPhaseBar(const TChartPicture& picture, const TTableFrame& frame, TCanvas& canvas,
                  std::uint8_t month, std::uint8_t direction, std::uint8_t rhythm, double dayPos,
                  double length);

} // namespace kvarelon
