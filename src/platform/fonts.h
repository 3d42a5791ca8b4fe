#pragma once

#include <QFont>
#include <QString>

namespace kvarelon {

// Maps the face names the drawing asks for to the faces that ./run and ./test install:
// "Arial" to Liberation Sans (same metrics), "Impact" to Roboto Condensed bold,
// "MS Sans Serif" to the look-alike shipped in fonts-wine. Does its work on the first call
// only (later calls cost nothing); needs a QGuiApplication.
void RegisterFontSubstitutes();

// The family a widget's text asking for `name` is drawn in. For "Helvetica" that is the first
// installed of the face itself and its metric-compatible stand-ins, in the order the usual
// font configuration prefers them ("Nimbus Sans", "Nimbus Sans L", "TeX Gyre Heros", then
// Arial's: "Arial", "Liberation Sans", "Arimo"); the font system would choose the same face,
// but only after asking for its fallbacks once per script of the text, which a widget shown at
// start-up cannot afford. Any other name, or none of them installed, gives `name` back and
// leaves the choice to the font system. The installed families are read once per run.
QString InstalledFamily(const QString& name);

// A font of the given face, size in points (at 96 pixels per inch) and weight, with the
// substitutes above applied and full hinting.
QFont MakeFont(const QString& name, int points, bool bold);

// The font that draws `font` on a screen of the given device pixel ratio (device pixels per
// logical pixel). The "MS Sans Serif" look-alike is a face of bitmaps, drawn from its 13-pixel
// strike whatever size is asked for; on a scaled screen its glyphs would keep that size while
// the text's advances grow. At any ratio but 1 it therefore gives way to a scalable face
// (DejaVu Sans Condensed at 11 pixels, narrowed a little) with the same line height and, in
// logical pixels, nearly the same text widths, so that a dialog's layout stays where it is and
// its texts grow with the screen. Underline and strike-out are kept. At a ratio of 1, and for
// every other face, `font` is returned unchanged.
QFont FontForPixelRatio(const QFont& font, qreal devicePixelRatio);

} // namespace kvarelon
