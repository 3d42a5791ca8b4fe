#pragma once

#include "platform/canvas.h"
#include "state/chart_state.h"

#include <cstdint>

namespace kvarelon {

// Paints the year table of the target year with its background, grid, month-end blanks,
// captions, title, month names and day labels. Sets TableLeft from the width of the longest
// month name and February for the year.
void DrawYearTable(TChartState& state, TCanvas& canvas, std::uint16_t year);

// The grid lines inside the table; called by DrawYearTable.
void DrawGrid(const TChartState& state, TCanvas& canvas);

} // namespace kvarelon
