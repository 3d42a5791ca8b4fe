// What every row of bench/run's table is measured with: CPU time in this process or in a
// program started to its end, medians of alternating pairs, and the table the rows go into.

#pragma once

#include <functional>
#include <string>
#include <vector>

namespace kvarelon {

struct TRow {
    std::string Measure;
    std::string Program;
    std::string Baseline;
    std::string Ratio;
    std::string Goal;
};

// The table's rows, in the order they were measured.
extern std::vector<TRow> rows;
// How many alternating pairs a row takes.
extern int pairs;
// A start-up run is short and swings with the machine's other work; its rows take more pairs.
constexpr int StartUpPairsFactor = 3;

// CPU time of fn in this process, per call when it runs `repeat` times.
double CpuOf(const std::function<void()>& fn, int repeat = 1);
// Runs a program to its end and returns the CPU time (user and system) it used, and what it
// wrote on stdout when `output` is given; exits on a failure, since a baseline that did not
// run measures nothing.
double ChildCpu(const std::vector<std::string>& arguments, const std::vector<std::string>& extraEnv,
                std::string* output = nullptr);
// The CPU time a program used up to its first painted frame, as it reports it.
double FirstPaintCpu(const std::vector<std::string>& arguments,
                     const std::vector<std::string>& extraEnv = {});
double Median(std::vector<double> values);
std::string Format(const char* format, double value);
std::string Time(double seconds);
// Measures program and baseline alternately, `pairs` times, and adds the row.
void Pair(const std::string& measure, const std::string& goal,
          const std::function<double()>& program, const std::function<double()>& baseline,
          const char* baselineName = nullptr);

// The rows, by subject.
bool MeasureCharts(const std::string& source);
bool MeasureDays(const std::string& source);
void MeasureDaysWindow();
void MeasureJpeg(const std::string& folder);
void MeasureStartUp(const std::string& program, const std::string& emptyWindow,
                    const std::string& sameWidgets);
void MeasureLists(const std::string& locales);
// Critical moments of a large list into a calendar file, against CSV; program is kvarelon.
void MeasureCalendar(const std::string& program);
// The start-up with a full recovery folder, and a list of 7 000 000 lines.
void MeasureRecovery(const std::string& program);

} // namespace kvarelon
