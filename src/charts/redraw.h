#pragma once

#include "platform/canvas.h"
#include "state/chart_state.h"
#include "table/table_frame.h"

#include <QSize>

#include <optional>

namespace kvarelon {

// Height of one backdrop stripe for a window of the given outer height; 0 draws nothing.
int BackdropStripeHeight(int outerHeight);

// The picture shown before anything is computed: 26 stripes from light to deeper blue,
// each with a 1-pixel outline slightly lighter than its fill.
void DrawBackdrop(TCanvas& canvas, QSize outerSize);

// Draws the whole picture according to its ChartMode. outerSize is the main window's outer
// size (frame, caption and menu included), which the backdrop follows. Gives where the year
// table was drawn; nothing for the backdrop.
std::optional<TTableFrame> RedrawChart(const TChartPicture& picture, TCanvas& canvas,
                                       QSize outerSize);

} // namespace kvarelon
