// The calendar rows of bench/run's table: "critical --list" of 5 000 people writing the
// iCalendar file against the same run writing CSV only, and the peak memory of the calendar
// run for 5 000 people against 1 000.

#include "side_by_side.h"

#include "list/family_moments.h"
#include "list/list_file.h"
#include "list/random_entries.h"

#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace kvarelon {
namespace {

// The lists' own seed, apart from the other list rows'.
constexpr unsigned ListSeed = 2027;
constexpr const char* Year = "2027";

// A list of count people, every line of which the program takes: a line it skips would be
// reported on stderr at every run. Exits when the list cannot be written.
std::string WriteList(const QTemporaryDir& folder, int count) {
    std::vector<QByteArray> taken;
    for (const QByteArray& entry : RandomEntries(count + count / 4, ListSeed)) {
        if (static_cast<int>(taken.size()) < count && FamilyMemberFromEntry(entry))
            taken.push_back(entry);
    }
    const QString path = folder.filePath(QStringLiteral("people-%1.brm").arg(count));
    if (static_cast<int>(taken.size()) != count || !WriteListFile(path, taken).Ok()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        std::exit(2);
    }
    return path.toStdString();
}

// "critical --list" of the target year as CSV, and into the calendar file when one is given;
// an old calendar file is removed first, so that every run writes a new one.
std::vector<std::string> CriticalRun(const std::string& program, const std::string& list,
                                     const std::string& calendar) {
    std::vector<std::string> arguments{program,  "critical", "--list", list,
                                       "--year", Year,       "--csv"};
    if (!calendar.empty()) {
        QFile::remove(QString::fromStdString(calendar));
        arguments.insert(arguments.end(), {"--ics", calendar});
    }
    return arguments;
}

// The peak resident memory of a program run to its end, in megabytes; its stdout goes to
// /dev/null. GNU time starts it: a process started straight from here would count this
// process's own peak too (Linux keeps the peak of the memory a process had before its exec,
// and a spawned child has this process's). Exits on a failure.
double PeakMegabytes(const std::vector<std::string>& arguments, const std::string& report) {
    std::vector<std::string> timed{"/usr/bin/time", "--format=%M", "--output=" + report};
    timed.insert(timed.end(), arguments.begin(), arguments.end());
    ChildCpu(timed, {});
    QFile file(QString::fromStdString(report));
    bool read = file.open(QIODevice::ReadOnly);
    const double kilobytes = read ? file.readAll().trimmed().toDouble(&read) : 0.0;
    if (!read || kilobytes <= 0) {
        std::fprintf(stderr, "GNU time did not report the peak memory of %s\n",
                     arguments.front().c_str());
        std::exit(2);
    }
    return kilobytes / 1024.0;
}

} // namespace

void MeasureCalendar(const std::string& program) {
    QTemporaryDir folder;
    const std::string large = WriteList(folder, 5000);
    const std::string small = WriteList(folder, 1000);
    const std::string calendar = folder.filePath(QStringLiteral("people.ics")).toStdString();

    Pair(
        "critical --list of 5 000 people with --ics, vs the same run as CSV", "≤ 1.5",
        [&] { return ChildCpu(CriticalRun(program, large, calendar), {}); },
        [&] { return ChildCpu(CriticalRun(program, large, std::string()), {}); }, "CSV");

    // The calendar is written as it is made: its size must not show in the memory.
    const std::string report = folder.filePath(QStringLiteral("peak.txt")).toStdString();
    std::vector<double> largePeaks;
    std::vector<double> smallPeaks;
    // The peaks hardly move from run to run: a few pairs tell them.
    for (int i = 0; i < std::min(pairs, 5); ++i) {
        largePeaks.push_back(PeakMegabytes(CriticalRun(program, large, calendar), report));
        smallPeaks.push_back(PeakMegabytes(CriticalRun(program, small, calendar), report));
    }
    const double largePeak = Median(largePeaks);
    const double smallPeak = Median(smallPeaks);
    rows.push_back({"peak memory of critical --list with --ics: 5 000 people, vs 1 000 people",
                    Format("%.1f MB", largePeak), Format("1 000 people %.1f MB", smallPeak),
                    Format("%.2f ×", largePeak / smallPeak), "≤ 1.1"});
    std::fprintf(stderr, "measured: peak memory of the calendar\n");
    QFile::remove(QString::fromStdString(calendar));
}

} // namespace kvarelon
