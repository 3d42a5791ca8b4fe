#include "state/chart_state.h"

#include "rhythm/rounding.h"

namespace kvarelon {

std::uint16_t TableTopFor(TChartMode mode, std::uint16_t cellHeight) {
    // The factors are applied as exact tenths so that 15 x 2.7 is the half 40.5, not a hair
    // below it as the binary double 2.7 would make it.
    int tenths = 25;
    switch (mode) {
    case TChartMode::cmBiorhythm:
        tenths = 22;
        break;
    case TChartMode::cmCompatibility:
        tenths = 27;
        break;
    case TChartMode::cmNone:
        break;
    }
    return static_cast<std::uint16_t>(RoundHalfEven(cellHeight * tenths / 10.0));
}

} // namespace kvarelon
