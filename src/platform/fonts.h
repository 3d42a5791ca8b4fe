#pragma once

#include <QFont>
#include <QString>

namespace kvarelon {

// Maps the face names the drawing asks for to the faces that ./run and ./test install:
// "Arial" to Liberation Sans (same metrics), "Impact" to Roboto Condensed bold,
// "MS Sans Serif" to the look-alike shipped in fonts-wine. Does its work on the first call
// only (later calls cost nothing); needs a QGuiApplication.
void RegisterFontSubstitutes();

// A font of the given face, size in points (at 96 pixels per inch) and weight, with the
// substitutes above applied and full hinting.
QFont MakeFont(const QString& name, int points, bool bold);

} // namespace kvarelon
