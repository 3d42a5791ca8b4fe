#pragma once

#include "state/chart_state.h"

#include <optional>

namespace kvarelon {

enum class TPalette { Normal, Dark };

// Sets all nine colours of the state at once; the normal palette is also the start-up one.
void ApplyPalette(TChartState& state, TPalette palette);

// The palette whose nine colours the state holds, or nothing once a colour was picked apart
// from them.
std::optional<TPalette> PaletteInForce(const TChartState& state);

} // namespace kvarelon
