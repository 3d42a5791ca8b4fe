#pragma once

#include <QByteArray>
#include <QIcon>

class QPainter;

namespace kvarelon {

// The program's icon, drawn rather than loaded: three coloured waves over a small table. It is
// painted at 16, 32 and 64 pixels, each size when it is first asked for.
QIcon MakeAppIcon();

// Draws the icon into the square (0, 0) to (size, size) of the painter.
void PaintAppIcon(QPainter& painter, int size);

// The same design as a scalable SVG document on a 64 x 64 grid, for the desktop's icon theme.
QByteArray AppIconSvg();

} // namespace kvarelon
