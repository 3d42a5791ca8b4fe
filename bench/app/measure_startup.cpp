// The start-up rows of bench/run's table: the program to its first painted frame against
// empty Qt Widgets windows.

#include "side_by_side.h"

namespace kvarelon {

void MeasureStartUp(const std::string& program, const std::string& emptyWindow) {
    // The CPU time from the start of the process to the first painted frame, as each program
    // reads it off its own clock when the frame is done; then the whole run to its exit.
    pairs *= StartUpPairsFactor;
    Pair(
        "start-up to the first painted frame, vs an empty Qt Widgets main window", "≤ 1.2",
        [&] { return FirstPaintCpu({program}); }, [&] { return FirstPaintCpu({emptyWindow}); },
        "empty window");
    // Why the row above cannot come near 1: the empty window never asks for a font before its
    // first frame (it starts fontconfig only when it is torn down), while a window that shows
    // any text must read the system's font configuration and fill Qt's font database first.
    // The same empty window, made to resolve its application font once before it shows, is
    // the floor for any window with a menu; the program is measured against it too.
    Pair(
        "(an empty window that first resolves one font, vs the empty window)", "—",
        [&] {
            return FirstPaintCpu({emptyWindow, "--resolve-font"});
        },
        [&] { return FirstPaintCpu({emptyWindow}); }, "empty window");
    Pair(
        "(start-up to the first painted frame, vs that empty window with one font)", "—",
        [&] { return FirstPaintCpu({program}); },
        [&] {
            return FirstPaintCpu({emptyWindow, "--resolve-font"});
        },
        "one-font window");
    const std::vector<std::string> startEnv{"KVARELON_QUIT_AFTER_FIRST_PAINT=1"};
    Pair(
        "(the same run to its exit, windows torn down, vs the empty window)", "—",
        [&] { return ChildCpu({program}, startEnv); },
        [&] { return ChildCpu({emptyWindow}, startEnv); }, "empty window");
    pairs /= StartUpPairsFactor;
}

} // namespace kvarelon
