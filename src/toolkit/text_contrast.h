#pragma once

#include <QColor>

namespace kvarelon {

// The contrast ratio of two colours as WCAG 2 defines it: the lighter colour's relative
// luminance plus 0.05 over the darker one's plus 0.05, from 1 (the same) to 21 (black on white).
double ContrastRatio(const QColor& first, const QColor& second);

// The least contrast that keeps ordinary text readable (WCAG 2, level AA).
constexpr double ReadableContrast = 4.5;

// The colour a text of the designed colour is drawn in on background: the designed colour
// where it reads there (at least ReadableContrast), otherwise fallback, the desktop's own
// text colour for that background.
QColor ReadableTextColour(const QColor& designed, const QColor& background, const QColor& fallback);

} // namespace kvarelon
