#include "state/chart_state.h"

#include <cmath>

namespace kvarelon {

std::int64_t RoundHalfEven(double value) {
    return static_cast<std::int64_t>(std::nearbyint(value));
}

std::uint16_t TableTopFor(TChartMode mode, std::uint16_t cellHeight, std::uint16_t current) {
    // The factors are applied as exact tenths so that 15 x 2.7 is the half 40.5, not a hair
    // below it as the binary double 2.7 would make it.
    switch (mode) {
    case TChartMode::cmBiorhythm:
        return static_cast<std::uint16_t>(RoundHalfEven(cellHeight * 22 / 10.0));
    case TChartMode::cmCompatibility:
        return static_cast<std::uint16_t>(RoundHalfEven(cellHeight * 27 / 10.0));
    case TChartMode::cmNone:
        break;
    }
    return current;
}

} // namespace kvarelon
