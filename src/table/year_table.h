#pragma once

#include "platform/canvas.h"
#include "state/chart_state.h"
#include "table/table_frame.h"

#include <cstdint>

namespace kvarelon {

// Paints the year table of the target year with its background, grid, month-end blanks,
// captions, title, month names and day labels. The table's top is the one of the picture's
// chart mode and its left edge follows the width of the longest month name; returns both with
// the month lengths of the year.
TTableFrame DrawYearTable(const TChartPicture& picture, TCanvas& canvas, std::uint16_t year);

// The grid lines inside the table; called by DrawYearTable.
void DrawGrid(const TChartPicture& picture, const TTableFrame& frame, TCanvas& canvas);

} // namespace kvarelon
