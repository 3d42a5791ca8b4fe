// The measuring helpers of bench/run's table.

#include "side_by_side.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>

extern char** environ;

namespace kvarelon {

namespace {

double ProcessCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

} // namespace

// CPU time of fn in this process, per call when it runs `repeat` times.
double CpuOf(const std::function<void()>& fn, int repeat) {
    const double start = ProcessCpuSeconds();
    for (int i = 0; i < repeat; ++i)
        fn();
    return (ProcessCpuSeconds() - start) / repeat;
}

// Runs a program to its end and returns the CPU time (user and system) it used, and what it
// wrote on stdout when `output` is given; exits on a failure, since a baseline that did not
// run measures nothing.
double ChildCpu(const std::vector<std::string>& arguments, const std::vector<std::string>& extraEnv,
                std::string* output) {
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    std::vector<std::string> envStore;
    // A variable given in extraEnv takes the place of the one of the same name.
    const auto overridden = [&extraEnv](const std::string& entry) {
        const std::string name = entry.substr(0, entry.find('=') + 1);
        return std::any_of(extraEnv.begin(), extraEnv.end(), [&name](const std::string& extra) {
            return extra.compare(0, name.size(), name) == 0;
        });
    };
    for (char** e = environ; *e != nullptr; ++e) {
        if (!overridden(*e))
            envStore.emplace_back(*e);
    }
    envStore.insert(envStore.end(), extraEnv.begin(), extraEnv.end());
    std::vector<char*> envp;
    for (std::string& entry : envStore)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    FILE* captured = output != nullptr ? std::tmpfile() : nullptr;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (captured != nullptr)
        posix_spawn_file_actions_adddup2(&actions, fileno(captured), 1);
    else
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int started = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (started != 0) {
        std::fprintf(stderr, "cannot start %s\n", argv[0]);
        std::exit(2);
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s failed (status %d)\n", argv[0], status);
        std::exit(2);
    }
    if (captured != nullptr) {
        std::rewind(captured);
        output->clear();
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, captured) != nullptr)
            *output += buffer;
        std::fclose(captured);
    }
    const auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// The CPU time a program used up to its first painted frame, as it reports it.
double FirstPaintCpu(const std::vector<std::string>& arguments,
                     const std::vector<std::string>& extraEnv) {
    std::string output;
    std::vector<std::string> env{"KVARELON_QUIT_AFTER_FIRST_PAINT=1"};
    env.insert(env.end(), extraEnv.begin(), extraEnv.end());
    ChildCpu(arguments, env, &output);
    double seconds = 0;
    if (std::sscanf(output.c_str(), "first paint after %lf", &seconds) != 1) {
        std::fprintf(stderr, "%s did not report its first paint\n", arguments.front().c_str());
        std::exit(2);
    }
    return seconds;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

std::vector<TRow> rows;
int pairs = 15;

std::string Format(const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

std::string Time(double seconds) {
    if (seconds < 1e-3)
        return Format("%.1f µs", seconds * 1e6);
    return Format("%.2f ms", seconds * 1e3);
}

// Measures program and baseline alternately, `pairs` times, and adds the row.
void Pair(const std::string& measure, const std::string& goal,
          const std::function<double()>& program, const std::function<double()>& baseline,
          const char* baselineName) {
    std::vector<double> a;
    std::vector<double> b;
    program(); // warm caches on both sides before the first pair
    baseline();
    for (int i = 0; i < pairs; ++i) {
        a.push_back(program());
        b.push_back(baseline());
    }
    const double ma = Median(a);
    const double mb = Median(b);
    const std::string baselineText =
        baselineName != nullptr ? std::string(baselineName) + " " + Time(mb) : Time(mb);
    rows.push_back({measure, Time(ma), baselineText, Format("%.2f ×", ma / mb), goal});
    std::fprintf(stderr, "measured: %s\n", measure.c_str());
}

} // namespace kvarelon
