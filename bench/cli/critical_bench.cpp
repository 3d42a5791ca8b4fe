#include "cli/command_line.h"
#include "list/list_file.h"
#include "list/random_entries.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

namespace {

constexpr int PersonCount = 5000;

// "kvarelon critical --list" of 5 000 people for a year, the listing going to /dev/null as it
// would to a pipe; with calendar, also the iCalendar file of every moment. The two rows differ
// by what the calendar costs.
void RunCriticalList(benchmark::State& state, bool calendar) {
    QTemporaryDir folder;
    const QString list = folder.filePath(QStringLiteral("family.brm"));
    const std::vector<QByteArray> entries = kvarelon::RandomEntries(PersonCount, 1251);
    if (!kvarelon::WriteListFile(list, entries).Ok()) {
        state.SkipWithError("the list file could not be written");
        return;
    }
    QStringList arguments{
        QStringLiteral("kvarelon"), QStringLiteral("critical"), QStringLiteral("--list"), list,
        QStringLiteral("--year"),   QStringLiteral("2027"),     QStringLiteral("--csv")};
    if (calendar)
        arguments << QStringLiteral("--ics") << folder.filePath(QStringLiteral("family.ics"));
    QFile sink(QStringLiteral("/dev/null"));
    if (!sink.open(QIODevice::WriteOnly)) {
        state.SkipWithError("/dev/null could not be opened");
        return;
    }
    for (auto _ : state) {
        QTextStream out(&sink);
        QString errors;
        QTextStream err(&errors);
        const std::optional<int> status =
            kvarelon::RunCommandLine(arguments, out, err, QDate(2027, 6, 15));
        if (status != 0) {
            state.SkipWithError("the command failed");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * PersonCount);
}

void BM_CriticalListCsv(benchmark::State& state) {
    RunCriticalList(state, false);
}
BENCHMARK(BM_CriticalListCsv)->Unit(benchmark::kMillisecond);

void BM_CriticalListCsvAndIcs(benchmark::State& state) {
    RunCriticalList(state, true);
}
BENCHMARK(BM_CriticalListCsvAndIcs)->Unit(benchmark::kMillisecond);

} // namespace
