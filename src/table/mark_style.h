#pragma once

#include "state/chart_state.h"

namespace kvarelon {

// The colour of rhythm 1 physical, 2 emotional or 3 intellectual: its flags, bars and legend
// squares.
TColor RhythmColor(const TChartColours& colours, int rhythm);

// Sizes of a critical-day flag in pixels for a cell height in pixels.
struct TFlagSizes {
    int Pad = 2;         // gap between the stick and the strokes, and the box's overhang
    int StrokeWidth = 1; // pen of the white plus and minus strokes
    int Inset = 1;       // distance of the plus stroke from the box's top and bottom
    int StickWidth = 1;
    int BoxHeight = 0;

    bool operator==(const TFlagSizes&) const = default;
};

TFlagSizes FlagSizes(int cellHeight);

// Offset of a flag box's top from its row's top, rhythm 1 to 3: the physical flag at the top
// of the row, the emotional one below it, the intellectual one ending on the row's lower edge.
int FlagBoxTop(int rhythm, int cellHeight);

// The band of a phase bar as offsets from its row's top: the row less two pixels at top and
// bottom, split into thirds in rhythm order.
struct TBand {
    int Top = 0;
    int Bottom = 0;

    bool operator==(const TBand&) const = default;
};

TBand BarBand(int rhythm, int cellHeight);

} // namespace kvarelon
