#pragma once

#include "platform/canvas.h"
#include "rhythm/calendar.h"
#include "state/chart_state.h"

#include <QString>

#include <array>

namespace kvarelon {

// The legend's font: Arial of the given size in the label colour, not bold.
void SetLegendFont(const TChartColours& colours, TCanvas& canvas, int size);

// The three lines of a chart's legend, the first with its top at y: each text drawn at x with
// a clear brush, then a square of the rhythm's colour standing in the text's five leading
// spaces. Each next line starts the text's height less 4 pixels lower. Uses the font already
// set and leaves the pen 1 pixel wide in the last rhythm's colour.
void DrawLegendLines(const TChartPicture& picture, TCanvas& canvas, int x, int y,
                     const std::array<QString, RhythmCount>& texts);

} // namespace kvarelon
