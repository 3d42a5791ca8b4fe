/*
 * Picks a text colour by turning sRGB channels into luminance and comparing the contrast with the
 * readable limit.
 */
#include "toolkit/text_contrast.h"

#include <algorithm>
#include <cmath>

namespace kvarelon {

namespace {

// One sRGB channel, 0 to 255, as linear light from 0 to 1.
double LinearChannel(int channel) {
    const double value = channel / 255.0;
    return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
}

double RelativeLuminance(const QColor& colour) {
    // Converted first, since a colour may be held as HSV or another model; alpha plays no part.
    const QColor rgb = colour.toRgb();
    return 0.2126 * LinearChannel(rgb.red()) + 0.7152 * LinearChannel(rgb.green()) +
           0.0722 * LinearChannel(rgb.blue());
}

} // namespace

double ContrastRatio(const QColor& first, const QColor& second) {
    const double a = RelativeLuminance(first);
    const double b = RelativeLuminance(second);
    // Taking max and min makes the argument order irrelevant.
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

QColor ReadableTextColour(const QColor& designed, const QColor& background,
                          const QColor& fallback) {
    // Exactly 4.5 still keeps the designed colour; the fallback's own contrast is not checked.
    return ContrastRatio(designed, background) >= ReadableContrast ? designed : fallback;
}

} // namespace kvarelon
