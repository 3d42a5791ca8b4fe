#pragma once

#include <QString>

#include <optional>

namespace kvarelon {

// The window needs a display. Without one Qt ends the program with an abort (status 134) and
// a note that reinstalling might help; the program says instead, in one line, that it needs a
// graphical session, and ends with status 2.

// The one line for a program started without any display to open its window on.
QString NoDisplayMessage();

// Called before the window's application object is made, with the program's arguments (Qt's
// own options among them). When the window system Qt would use has no display named at all
// (neither DISPLAY nor WAYLAND_DISPLAY nor a -display option), prints NoDisplayMessage on
// standard error and returns 2. Otherwise installs a message handler that turns Qt's failure
// to open the display that is named (a server that is gone) into one line and status 2 as
// well, and returns nothing. A platform that needs no display (offscreen, minimal, vnc, ...)
// is left alone.
std::optional<int> CheckDisplay(int argc, char** argv);

} // namespace kvarelon
