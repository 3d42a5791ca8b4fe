#pragma once

#include <cmath>
#include <cstdint>

namespace kvarelon {

// Round to the nearest integer, exact halves to the even neighbour (the processor's default
// rounding mode, which nearbyint follows).
inline std::int64_t RoundHalfEven(double value) {
    return static_cast<std::int64_t>(std::nearbyint(value));
}

} // namespace kvarelon
