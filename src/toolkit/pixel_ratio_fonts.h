#pragma once

class QWidget;

namespace kvarelon {

// Keeps the texts of a window readable on a scaled screen. Whenever the window is shown or moves
// to another screen, the fonts of the window and of every widget in it that has a font of its
// own are set to what FontForPixelRatio (platform/fonts.h) makes of the fonts they were given,
// for the device pixel ratio of the window's screen. On a screen of ratio 1 no font is ever
// touched.
void FollowDevicePixelRatio(QWidget& window);

} // namespace kvarelon
