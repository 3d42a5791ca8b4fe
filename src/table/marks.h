#pragma once

#include "platform/canvas.h"
#include "state/chart_state.h"
#include "table/table_frame.h"

#include <cstdint>

namespace kvarelon {

// Where a flag stands: its stick through the month's row at the moment, and its box (the
// rhythm's third of the row, a cell wide and a little more) around the stick; the right and
// bottom edges are the first pixels outside, as the canvas's rectangles take them.
struct TFlagPlace {
    int StickX = 0;
    int RowTop = 0;
    int BoxLeft = 0;
    int BoxTop = 0;
    int BoxRight = 0;
    int BoxBottom = 0;
};
TFlagPlace FlagPlace(const TChartPicture& picture, const TTableFrame& frame, std::uint8_t rhythm,
                     std::uint8_t month, double dayPos);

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
