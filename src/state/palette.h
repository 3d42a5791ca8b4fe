#pragma once

#include "state/chart_state.h"

namespace kvarelon {

enum class TPalette { Normal, Dark };

// Sets all nine colours of the state at once; the normal palette is also the start-up one.
void ApplyPalette(TChartState& state, TPalette palette);

} // namespace kvarelon
