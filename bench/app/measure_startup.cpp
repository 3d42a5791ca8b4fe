// The start-up rows of bench/run's table: the program to its first painted frame against
// plain Qt Widgets windows.

#include "side_by_side.h"

namespace kvarelon {

void MeasureStartUp(const std::string& program, const std::string& emptyWindow,
                    const std::string& sameWidgets) {
    // The CPU time from the start of the process to the first painted frame, as each program
    // reads it off its own clock when the frame is done; then the whole run to its exit.
    pairs *= StartUpPairsFactor;
    // An empty window never asks for a font before its first frame (it starts fontconfig only
    // when it is torn down), while a window that shows any text must read the system's font
    // configuration and fill Qt's font database first. The same empty window, made to resolve
    // its application font once before it shows, is the floor for any window with a menu.
    const std::vector<std::string> oneFont{emptyWindow, "--resolve-font"};
    Pair(
        "start-up to the first painted frame, vs the one-font window", "≤ 1.10",
        [&] { return FirstPaintCpu({program}); }, [&] { return FirstPaintCpu(oneFont); },
        "one-font window");
    // A window with the program's menu bar, buttons and label in the program's fonts, drawing
    // nothing below them: what is left above it is the program's own start-up work. Under
    // callgrind the program now runs fewer instructions than this window (it names the label's
    // face directly and reads the menu bar's overflow icon late); what remains is the loading
    // of a larger executable and its three further libraries (ICU's i18n, Qt Print Support,
    // libjpeg) with their relocations and page faults, and the menus' items themselves.
    Pair(
        "start-up to the first painted frame, vs a window with the same widgets", "≤ 1.05",
        [&] { return FirstPaintCpu({program}); }, [&] { return FirstPaintCpu({sameWidgets}); },
        "same-widgets window");
    Pair(
        "(the same-widgets window, vs the one-font window)", "—",
        [&] { return FirstPaintCpu({sameWidgets}); }, [&] { return FirstPaintCpu(oneFont); },
        "one-font window");
    Pair(
        "(start-up to the first painted frame, vs the empty window)", "—",
        [&] { return FirstPaintCpu({program}); }, [&] { return FirstPaintCpu({emptyWindow}); },
        "empty window");
    const std::vector<std::string> startEnv{"KVARELON_QUIT_AFTER_FIRST_PAINT=1"};
    Pair(
        "(the same run to its exit, windows torn down, vs the empty window)", "—",
        [&] { return ChildCpu({program}, startEnv); },
        [&] { return ChildCpu({emptyWindow}, startEnv); }, "empty window");
    pairs /= StartUpPairsFactor;
}

} // namespace kvarelon
