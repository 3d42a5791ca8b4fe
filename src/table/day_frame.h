#pragma once

#include "platform/canvas.h"
#include "state/chart_state.h"
#include "table/table_frame.h"

namespace kvarelon {

// A frame around the cell of a day of the table's year (month 1 to 12, day 1 to the month's
// length), two pixels wide on the cell's edges in the name colour. Drawn after everything
// else of the chart, so that no flag hides it. Leaves the pen 2 pixels wide and the brush
// clear.
void DrawDayFrame(const TChartPicture& picture, const TTableFrame& frame, TCanvas& canvas,
                  int month, int day);

} // namespace kvarelon
