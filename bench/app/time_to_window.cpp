// The wall time from starting a program to its main window being mapped, for the program and
// the calculators a user would pick instead, on an Xvfb screen of its own that openbox manages.
// Each run starts in a fresh, empty HOME; the programs take turns within each round, after one
// warm-up run of each. bench/run starts it before the table and hands the row it writes on:
//   time_to_window --out FILE [--rounds N] [--shots DIR] PROGRAM...
// PROGRAM is a path or a command on PATH; the first is measured against the fastest of the
// others. No program gets a session bus: each of them starts without one (GTK says it found
// none), and a bus of its own would add its daemon's start to that program's time.
// --shots DIR keeps a screenshot of the screen at each warm-up's mapping and a second later
// (DIR/NAME-mapped.xwd, DIR/NAME-later.xwd), and says on stderr which window was timed.

#include "x_screen.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <thread>

namespace kvarelon {
namespace {

namespace fs = std::filesystem;

constexpr int MinimumRounds = 11;

struct TProgram {
    std::string Name;
    std::vector<std::string> Command;
    std::vector<double> Runs; // milliseconds
};

std::string Ms(double milliseconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f ms", milliseconds);
    return text;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// A screenshot of the whole screen, in X's own dump format.
void Shoot(int display, const fs::path& file) {
    const pid_t pid = Start(
        {"xwd", "-root", "-silent", "-display", DisplayName(display), "-out", file.string()}, {});
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        Fail("xwd could not take " + file.string());
}

// One run of a program in a fresh home; with `shots`, screenshots at the mapping and later.
double RunOnce(TScreen& screen, const TProgram& program, const fs::path& base,
               const fs::path& shots) {
    const THome home(base);
    std::vector<std::string> env = home.Env(screen.DisplayNumber());
    env.emplace_back("QT_QPA_PLATFORM=xcb"); // for the Qt programs; the GTK ones ignore it
    std::function<void()> mapped;
    if (!shots.empty())
        mapped = [&] {
            Shoot(screen.DisplayNumber(), shots / (program.Name + "-mapped.xwd"));
            std::this_thread::sleep_for(std::chrono::seconds(1));
            Shoot(screen.DisplayNumber(), shots / (program.Name + "-later.xwd"));
        };
    return screen.TimeToWindow(program.Command, env, mapped);
}

// The row of bench/run's table, its fields split by tabs: the first program against the
// fastest of the others.
std::string Row(const std::vector<TProgram>& programs) {
    std::vector<const TProgram*> peers;
    for (std::size_t i = 1; i < programs.size(); ++i)
        peers.push_back(&programs[i]);
    std::sort(peers.begin(), peers.end(), [](const TProgram* a, const TProgram* b) {
        return Median(a->Runs) < Median(b->Runs);
    });
    std::string measure =
        "start-up to the main window mapped on Xvfb + openbox, vs the fastest of ";
    std::string others;
    for (std::size_t i = 1; i < programs.size(); ++i)
        measure += (i > 1 ? ", " : "") + programs[i].Name;
    for (std::size_t i = 1; i < peers.size(); ++i)
        others += (i > 1 ? ", " : "") + peers[i]->Name + " " + Ms(Median(peers[i]->Runs));
    const double mine = Median(programs.front().Runs);
    const double fastest = Median(peers.front()->Runs);
    std::string baseline = peers.front()->Name + " " + Ms(fastest);
    if (!others.empty())
        baseline += " (others: " + others + ")";
    char ratio[32];
    std::snprintf(ratio, sizeof ratio, "%.2f ×", mine / fastest);
    return measure + "\t" + Ms(mine) + "\t" + baseline + "\t" + ratio + "\t≤ 0.8\n";
}

} // namespace
} // namespace kvarelon

int main(int argc, char** argv) {
    using namespace kvarelon;
    namespace fs = std::filesystem;
    std::string out;
    fs::path shots;
    int rounds = MinimumRounds;
    std::vector<TProgram> programs;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        const bool valued = i + 1 < argc;
        if (argument == "--out" && valued)
            out = argv[++i];
        else if (argument == "--rounds" && valued)
            rounds = std::max(MinimumRounds, std::atoi(argv[++i]));
        else if (argument == "--shots" && valued)
            shots = fs::absolute(argv[++i]);
        else
            programs.push_back({fs::path(argument).filename().string(), {argument}, {}});
    }
    if (out.empty() || programs.size() < 2) {
        std::fprintf(stderr, "usage: time_to_window --out FILE [--rounds N] [--shots DIR] "
                             "PROGRAM PEER...\n");
        return 2;
    }
    if (!shots.empty())
        fs::create_directories(shots);
    const fs::path base =
        fs::temp_directory_path() / ("time_to_window-" + std::to_string(getpid()));
    fs::create_directories(base);
    {
        TScreen screen(base);
        for (const TProgram& program : programs) // the warm-up: disk caches, fontconfig's
            RunOnce(screen, program, base, shots);
        // Round r starts with program r: each takes every place in the order in turn.
        for (int round = 0; round < rounds; ++round)
            for (std::size_t k = 0; k < programs.size(); ++k) {
                TProgram& program = programs[(round + k) % programs.size()];
                program.Runs.push_back(RunOnce(screen, program, base, {}));
            }
    }
    fs::remove_all(base);
    for (const TProgram& program : programs) {
        const auto [low, high] = std::minmax_element(program.Runs.begin(), program.Runs.end());
        std::printf("%-18s median %s (from %s to %s over %zu runs)\n", program.Name.c_str(),
                    Ms(Median(program.Runs)).c_str(), Ms(*low).c_str(), Ms(*high).c_str(),
                    program.Runs.size());
    }
    std::ofstream(out) << Row(programs);
    return 0;
}
