#pragma once

#include <cstdint>

namespace kvarelon {

// A 24-bit colour held in 32 bits with red in the low byte, then green, then blue.
using TColor = std::uint32_t;

constexpr TColor Rgb(int red, int green, int blue) {
    return static_cast<TColor>(red & 0xFF) | (static_cast<TColor>(green & 0xFF) << 8) |
           (static_cast<TColor>(blue & 0xFF) << 16);
}

constexpr int RedOf(TColor colour) {
    return static_cast<int>(colour & 0xFF);
}
constexpr int GreenOf(TColor colour) {
    return static_cast<int>((colour >> 8) & 0xFF);
}
constexpr int BlueOf(TColor colour) {
    return static_cast<int>((colour >> 16) & 0xFF);
}

// Written #RRGGBB, red first, as people write colours.
constexpr TColor FromHex(std::uint32_t rrggbb) {
    return Rgb(static_cast<int>((rrggbb >> 16) & 0xFF), static_cast<int>((rrggbb >> 8) & 0xFF),
               static_cast<int>(rrggbb & 0xFF));
}

constexpr TColor clWhite = Rgb(255, 255, 255);
constexpr TColor clBlack = Rgb(0, 0, 0);

// The tooltip background used when the platform palette has no value of its own.
constexpr TColor DefaultInfoBackground = Rgb(0xFF, 0xFF, 0xE1);

} // namespace kvarelon
