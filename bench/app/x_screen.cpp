// Xvfb and openbox for time_to_window, and the programs it starts.

#include "x_screen.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <thread>

extern char** environ;

namespace kvarelon {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// A program that has not mapped a window by then is taken as broken.
constexpr auto MapTimeout = std::chrono::seconds(30);

// The process groups started and not stopped yet: Xvfb, openbox and the program timed. They
// are killed when the measuring ends early, by a failure or a signal, so that no screen is
// left running; the signal handler reads them, hence plain atomics.
constexpr int MaxGroups = 8;
std::atomic<pid_t> groups[MaxGroups];

void KillGroups() {
    for (std::atomic<pid_t>& group : groups)
        if (const pid_t pid = group.exchange(0); pid > 0)
            kill(-pid, SIGKILL);
}

void OnSignal(int number) {
    KillGroups();
    _exit(128 + number);
}

void Remember(pid_t pid) {
    for (std::atomic<pid_t>& group : groups) {
        pid_t none = 0;
        if (group.compare_exchange_strong(none, pid))
            return;
    }
    Fail("too many programs running at once");
}

void Forget(pid_t pid) {
    for (std::atomic<pid_t>& group : groups) {
        pid_t same = pid;
        group.compare_exchange_strong(same, 0);
    }
}

bool Inherited(const std::string& entry) {
    static const char* const dropped[] = {
        "DISPLAY=", "WAYLAND_DISPLAY=",          "XAUTHORITY=",      "HOME=",
        "XDG_",     "DBUS_SESSION_BUS_ADDRESS=", "QT_QPA_PLATFORM=", "SESSION_MANAGER="};
    for (const char* prefix : dropped)
        if (entry.rfind(prefix, 0) == 0)
            return false;
    return true;
}

} // namespace

void Fail(const std::string& message) {
    std::fprintf(stderr, "time_to_window: %s\n", message.c_str());
    KillGroups();
    std::exit(1);
}

std::string DisplayName(int display) {
    char name[16];
    std::snprintf(name, sizeof name, ":%d", display);
    return name;
}

pid_t Start(const std::vector<std::string>& arguments, const std::vector<std::string>& env,
            int fd3) {
    std::vector<std::string> envStore;
    for (char** e = environ; *e != nullptr; ++e)
        if (Inherited(*e))
            envStore.emplace_back(*e);
    envStore.insert(envStore.end(), env.begin(), env.end());
    std::vector<char*> envp;
    for (std::string& entry : envStore)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    if (fd3 >= 0)
        posix_spawn_file_actions_adddup2(&actions, fd3, 3);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);
    pid_t pid = 0;
    const int started =
        posix_spawnp(&pid, argv[0], &actions, &attributes, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (started != 0)
        Fail("cannot start " + arguments.front() + ": " + std::strerror(started));
    Remember(pid);
    return pid;
}

void Stop(pid_t pid) {
    kill(-pid, SIGTERM);
    const auto deadline = Clock::now() + std::chrono::seconds(2);
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (Clock::now() > deadline) {
            kill(-pid, SIGKILL);
            waitpid(pid, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    kill(-pid, SIGKILL); // whatever the group left behind
    Forget(pid);
}

THome::THome(const fs::path& base) {
    std::string name = (base / "home-XXXXXX").string();
    if (mkdtemp(name.data()) == nullptr)
        Fail("cannot make a home under " + base.string());
    Root = name;
    for (const char* folder : {".config", ".cache", ".local/share", "runtime"})
        fs::create_directories(Root / folder);
    fs::permissions(Root / "runtime", fs::perms::owner_all, fs::perm_options::replace);
}

THome::~THome() {
    std::error_code ignored;
    fs::remove_all(Root, ignored);
}

std::vector<std::string> THome::Env(int display) const {
    return {"DISPLAY=" + DisplayName(display),
            "HOME=" + Root.string(),
            "XDG_CONFIG_HOME=" + (Root / ".config").string(),
            "XDG_CACHE_HOME=" + (Root / ".cache").string(),
            "XDG_DATA_HOME=" + (Root / ".local/share").string(),
            "XDG_RUNTIME_DIR=" + (Root / "runtime").string()};
}

TScreen::TScreen(const fs::path& base) : Home(base) {
    for (const int number : {SIGINT, SIGTERM, SIGHUP})
        std::signal(number, OnSignal);
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) // Xvfb gets the writing end as its descriptor 3 only
        Fail("cannot make a pipe");
    // -displayfd: Xvfb picks a free display and writes its number once it takes clients.
    Server = Start({"Xvfb", "-displayfd", "3", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"},
                   {}, fds[1]);
    close(fds[1]);
    std::string number;
    char c = 0;
    while (read(fds[0], &c, 1) == 1 && c != '\n')
        number += c;
    close(fds[0]);
    if (number.empty())
        Fail("Xvfb did not start");
    Display = std::stoi(number);
    Connection = xcb_connect(DisplayName(Display).c_str(), nullptr);
    if (xcb_connection_has_error(Connection) != 0)
        Fail("cannot connect to Xvfb on " + DisplayName(Display));
    Root = xcb_setup_roots_iterator(xcb_get_setup(Connection)).data->root;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(Connection, Root, XCB_CW_EVENT_MASK, &mask);
    Manager = Start({"openbox", "--sm-disable"}, Home.Env(Display));
    WaitForManager();
}

TScreen::~TScreen() {
    xcb_disconnect(Connection);
    Stop(Manager);
    Stop(Server);
}

// openbox takes the WM_S0 selection once it manages the screen. Not timed: a short sleep.
void TScreen::WaitForManager() {
    xcb_intern_atom_reply_t* atom =
        xcb_intern_atom_reply(Connection, xcb_intern_atom(Connection, 0, 5, "WM_S0"), nullptr);
    if (atom == nullptr)
        Fail("cannot intern WM_S0");
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    for (;;) {
        xcb_get_selection_owner_reply_t* owner = xcb_get_selection_owner_reply(
            Connection, xcb_get_selection_owner(Connection, atom->atom), nullptr);
        const bool owned = owner != nullptr && owner->owner != XCB_NONE;
        free(owner);
        if (owned)
            break;
        if (Clock::now() > deadline)
            Fail("openbox did not take the screen");
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    free(atom);
    Drain();
}

// Reads and drops every event up to now: what an earlier run left behind.
void TScreen::Drain() {
    free(xcb_get_input_focus_reply(Connection, xcb_get_input_focus(Connection), nullptr));
    while (xcb_generic_event_t* event = xcb_poll_for_event(Connection))
        free(event);
}

// An input-output window that is mapped with all its ancestors (a frame included) mapped, and
// not override-redirect now: GTK 4 makes its popups as plain windows and turns that on later.
bool TScreen::Viewable(xcb_window_t window) {
    xcb_get_window_attributes_reply_t* attributes = xcb_get_window_attributes_reply(
        Connection, xcb_get_window_attributes(Connection, window), nullptr);
    const bool viewable =
        attributes != nullptr && attributes->map_state == XCB_MAP_STATE_VIEWABLE &&
        attributes->_class == XCB_WINDOW_CLASS_INPUT_OUTPUT && attributes->override_redirect == 0;
    free(attributes);
    return viewable;
}

// Says on stderr which window was timed, and where it is on the screen.
void TScreen::Describe(const std::string& name, xcb_window_t window) {
    xcb_get_geometry_reply_t* geometry =
        xcb_get_geometry_reply(Connection, xcb_get_geometry(Connection, window), nullptr);
    xcb_translate_coordinates_reply_t* place = xcb_translate_coordinates_reply(
        Connection, xcb_translate_coordinates(Connection, window, Root, 0, 0), nullptr);
    if (geometry != nullptr && place != nullptr)
        std::fprintf(stderr, "%s: timed window 0x%x, %ux%u at %d,%d\n", name.c_str(), window,
                     geometry->width, geometry->height, place->dst_x, place->dst_y);
    free(geometry);
    free(place);
}

bool TScreen::Watch(const xcb_generic_event_t* event) {
    switch (event->response_type & 0x7f) {
    case XCB_CREATE_NOTIFY: {
        const auto* created = reinterpret_cast<const xcb_create_notify_event_t*>(event);
        if (created->parent == Root && created->override_redirect == 0) {
            Candidates.insert(created->window);
            // Its own map is told to it once it is inside a frame, where the root hears not.
            const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
            xcb_change_window_attributes(Connection, created->window, XCB_CW_EVENT_MASK, &mask);
        }
        return false;
    }
    case XCB_REPARENT_NOTIFY: // the new parent is openbox's frame, no window of the program
        Candidates.erase(reinterpret_cast<const xcb_reparent_notify_event_t*>(event)->parent);
        return false;
    case XCB_DESTROY_NOTIFY:
        Candidates.erase(reinterpret_cast<const xcb_destroy_notify_event_t*>(event)->window);
        return false;
    case XCB_MAP_NOTIFY: // a window, or the frame around one, has been mapped
        for (const xcb_window_t window : Candidates)
            if (Viewable(window)) {
                Timed = window;
                return true;
            }
        return false;
    default:
        return false;
    }
}

double TScreen::TimeToWindow(const std::vector<std::string>& command,
                             const std::vector<std::string>& env,
                             const std::function<void()>& mapped) {
    Drain();
    Candidates.clear();
    const auto start = Clock::now();
    const pid_t pid = Start(command, env);
    std::optional<Clock::time_point> shown;
    while (!shown) {
        xcb_generic_event_t* event = xcb_poll_for_event(Connection);
        if (event == nullptr) {
            if (xcb_connection_has_error(Connection) != 0)
                Fail("the connection to Xvfb broke");
            if (Clock::now() - start > MapTimeout) {
                Stop(pid);
                Fail(command.back() + " mapped no window in 30 s");
            }
            if (int status = 0; waitpid(pid, &status, WNOHANG) == pid)
                Fail(command.back() + " ended before it mapped a window");
            // The wait ends at once when an event comes; the tenth of a second only bounds how
            // late a program that died is noticed.
            pollfd ready{xcb_get_file_descriptor(Connection), POLLIN, 0};
            poll(&ready, 1, 100);
            continue;
        }
        const auto now = Clock::now();
        if (Watch(event))
            shown = now;
        free(event);
    }
    if (mapped) {
        Describe(command.back(), Timed);
        mapped();
    }
    Stop(pid);
    return std::chrono::duration<double, std::milli>(*shown - start).count();
}

} // namespace kvarelon
