// What time_to_window runs its programs with: an Xvfb screen of its own that openbox manages,
// fresh homes, and programs started and stopped as process groups.

#pragma once

#include <xcb/xcb.h>

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace kvarelon {

// Says what failed on stderr and exits: a measurement that cannot be taken has no result.
[[noreturn]] void Fail(const std::string& message);
// ":N", the name of display N.
std::string DisplayName(int display);

// Starts a program in a process group of its own with the given variables added to this
// process's, less those that would point it at another screen, bus, home or Qt platform;
// `fd3`, when given, becomes its descriptor 3. Its stdin and stdout are /dev/null.
pid_t Start(const std::vector<std::string>& arguments, const std::vector<std::string>& env,
            int fd3 = -1);
// Ends a program started by Start and everything it started in its group: a polite request
// first, then a kill if it has not gone within two seconds.
void Stop(pid_t pid);

// A fresh, empty home with the XDG folders under it and a private runtime folder, removed
// with everything in it when it goes.
class THome {
public:
    explicit THome(const std::filesystem::path& base);
    ~THome();
    THome(const THome&) = delete;
    THome& operator=(const THome&) = delete;

    // DISPLAY, HOME and the XDG folders, for a program shown on the given display.
    std::vector<std::string> Env(int display) const;

private:
    std::filesystem::path Root;
};

// An Xvfb screen of its own, on a free display, with openbox managing it, and a connection
// that watches the root window for the windows made on it.
class TScreen {
public:
    explicit TScreen(const std::filesystem::path& base);
    ~TScreen();
    TScreen(const TScreen&) = delete;
    TScreen& operator=(const TScreen&) = delete;

    int DisplayNumber() const { return Display; }
    // Starts the program and returns the milliseconds from its start to its first top-level
    // window becoming viewable: mapped, inside a mapped openbox frame. Calls `mapped` (when
    // given) with the program still running, then stops it.
    double TimeToWindow(const std::vector<std::string>& command,
                        const std::vector<std::string>& env, const std::function<void()>& mapped);

private:
    void WaitForManager();
    void Drain();
    // Takes in one event; true when a window of the program has just become viewable.
    bool Watch(const xcb_generic_event_t* event);
    bool Viewable(xcb_window_t window);
    void Describe(const std::string& name, xcb_window_t window);

    THome Home; // openbox's
    pid_t Server = 0;
    pid_t Manager = 0;
    int Display = 0;
    xcb_connection_t* Connection = nullptr;
    xcb_window_t Root = 0;
    // The program's top-level windows, not override-redirect, and the one found viewable.
    std::set<xcb_window_t> Candidates;
    xcb_window_t Timed = XCB_NONE;
};

} // namespace kvarelon
