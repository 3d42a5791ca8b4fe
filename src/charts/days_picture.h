#pragma once

#include "charts/days_geometry.h"
#include "platform/canvas.h"

#include <QSize>

namespace kvarelon {

// The days picture of the size given: the person's caption and the legend above the plot; in
// the plot the weekends shaded, a line between the days, the band's edges at +100 % and
// -100 %, the zero line, today's column framed, the chosen day's line at its noon, the three
// curves and a square on the zero line at every passage; the day numbers and the month names
// under it.
void DrawDaysPicture(const TDaysPicture& picture, TCanvas& canvas, QSize size);

// The same from geometry already computed for the picture.
void DrawDaysGeometry(const TDaysPicture& picture, const TDaysGeometry& geometry, TCanvas& canvas);

// The colour of the weekends' columns: halfway between the plot's and the surround's.
TColor WeekendColor(const TChartColours& colours);

// Half the side of the square that marks a passage of the rhythm (1 to 3): the later rhythms'
// squares are smaller, so that passages at one moment stay visible inside each other.
int CrossingMarkHalfSide(int rhythm);

} // namespace kvarelon
