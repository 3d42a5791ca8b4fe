// The program measured side by side with real baselines, each pair taken alternately in one
// run: medians of CPU time and their ratio. bench/run builds and starts it:
//   side_by_side --source <repository> --program <kvarelon> --empty-window <empty_window>
//                --same-widgets <same_widgets_window> --locales <folder holding ru_RU.UTF-8>
//                [--pairs N] [--only SUBJECT] [--rows FILE]
// SUBJECT is one of charts, days, start-up, lists, jpeg, calendar: only its rows are measured.
// FILE holds rows measured by another program (time_to_window, which needs a screen of its
// own), one a line with its five fields split by tabs; they close the table.

#include "side_by_side.h"

#include "platform/fonts.h"

#include <QApplication>
#include <QTemporaryDir>

#include <sched.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace kvarelon {
namespace {

// The cores of a virtual machine need not run at the same speed (here one ran a start-up a
// fifth faster than the other), and a process lands on either; the measuring program and every
// program it starts run on one core, so that each pair is compared on the same one. Returns it.
int PinToOneCore() {
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof allowed, &allowed) != 0)
        return -1;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
        if (CPU_ISSET(cpu, &allowed)) {
            cpu_set_t one;
            CPU_ZERO(&one);
            CPU_SET(cpu, &one);
            return sched_setaffinity(0, sizeof one, &one) == 0 ? cpu : -1;
        }
    }
    return -1;
}

int pinnedCore = -1;
std::size_t measuredElsewhere = 0; // rows added from --rows, the last in the table

// Adds the rows another program measured; false when the file cannot be read or a line is not
// a row of five fields.
bool AddRowsFrom(const std::string& file) {
    std::ifstream in(file);
    if (!in)
        return false;
    std::string line;
    while (std::getline(in, line)) {
        std::vector<std::string> fields;
        std::istringstream fieldsIn(line);
        for (std::string field; std::getline(fieldsIn, field, '\t');)
            fields.push_back(field);
        if (fields.size() != 5)
            return false;
        rows.push_back({fields[0], fields[1], fields[2], fields[3], fields[4]});
        ++measuredElsewhere;
    }
    return true;
}

void PrintTable() {
    std::printf("\n| measure | program | baseline | ratio | goal |\n|---|---|---|---|---|\n");
    for (const TRow& row : rows)
        std::printf("| %s | %s | %s | %s | %s |\n", row.Measure.c_str(), row.Program.c_str(),
                    row.Baseline.c_str(), row.Ratio.c_str(), row.Goal.c_str());
    std::printf("\nmedians of CPU time over %d alternating pairs (after one warm-up pair), %d for "
                "the start-up rows; chart rows time %d redraws per sample\n",
                pairs, pairs * StartUpPairsFactor, 20);
    if (pinnedCore >= 0)
        std::printf("everything measured ran on core %d, the programs started included\n",
                    pinnedCore);
    if (measuredElsewhere > 0)
        std::printf("the last %zu row(s) were measured by another program, as their measure says "
                    "(not CPU time, not pinned)\n",
                    measuredElsewhere);
}

} // namespace
} // namespace kvarelon

int main(int argc, char** argv) {
    using namespace kvarelon;
    QString source;
    std::string program;
    std::string emptyWindow;
    std::string sameWidgets;
    std::string locales;
    std::string only;
    std::string measuredRows;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--source")
            source = QString::fromLocal8Bit(argv[i + 1]);
        else if (option == "--program")
            program = argv[i + 1];
        else if (option == "--empty-window")
            emptyWindow = argv[i + 1];
        else if (option == "--same-widgets")
            sameWidgets = argv[i + 1];
        else if (option == "--locales")
            locales = argv[i + 1];
        else if (option == "--only")
            only = argv[i + 1];
        else if (option == "--rows")
            measuredRows = argv[i + 1];
        else if (option == "--pairs")
            pairs = std::max(1, std::atoi(argv[i + 1]));
    }
    if (source.isEmpty() || program.empty() || emptyWindow.empty() || sameWidgets.empty() ||
        locales.empty()) {
        std::fprintf(stderr, "usage: side_by_side --source DIR --program FILE --empty-window FILE "
                             "--same-widgets FILE --locales DIR [--pairs N] [--only SUBJECT] "
                             "[--rows FILE]\n");
        return 2;
    }
    pinnedCore = PinToOneCore();
    QApplication application(argc, argv);
    RegisterFontSubstitutes();

    const auto wanted = [&](const char* subject) { return only.empty() || only == subject; };
    const bool chartsIdentical = !wanted("charts") || MeasureCharts(source.toStdString());
    const bool daysIdentical = !wanted("days") || MeasureDays(source.toStdString());
    const bool identical = chartsIdentical && daysIdentical;
    if (wanted("days"))
        MeasureDaysWindow();
    if (wanted("start-up"))
        MeasureStartUp(program, emptyWindow, sameWidgets);
    if (wanted("lists"))
        MeasureLists(locales);
    if (wanted("calendar"))
        MeasureCalendar(program);
    if (wanted("recovery"))
        MeasureRecovery(program);
    if (wanted("jpeg")) {
        QTemporaryDir dir;
        MeasureJpeg(dir.path().toStdString());
    }
    if (!measuredRows.empty() && !AddRowsFrom(measuredRows)) {
        std::fprintf(stderr, "side_by_side: %s holds no rows of five fields\n",
                     measuredRows.c_str());
        return 2;
    }

    PrintTable();
    return identical ? 0 : 1;
}
