#include "list/birth_list.h"
#include "list/list_file.h"
#include "list/random_entries.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr int LineCount = 100000;

// Opening a list file of 100 000 lines while the list is in sorted mode: read, check every
// line, collate and sort.
void BM_LoadSortedList(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = dir.filePath("big.brm");
    if (!kvarelon::WriteListFile(path, kvarelon::RandomEntries(LineCount, 1251)).Ok()) {
        state.SkipWithError("cannot write the list file");
        return;
    }
    for (auto _ : state) {
        kvarelon::TBirthList list;
        list.SetSorted(true);
        kvarelon::TListReadResult read = kvarelon::ReadListFile(path);
        list.AddMany(std::move(read.Contents.Lines));
        if (list.Count() != LineCount)
            state.SkipWithError("lines were lost");
    }
    state.SetItemsProcessed(state.iterations() * LineCount);
}
BENCHMARK(BM_LoadSortedList)->Unit(benchmark::kMillisecond);

// One of the chooser's sort commands on 100 000 entries: key, re-sort, restore.
void BM_SortBy(benchmark::State& state) {
    const auto key = static_cast<kvarelon::TSortKey>(state.range(0));
    kvarelon::TBirthList list;
    list.AddMany(kvarelon::RandomEntries(LineCount, 1251));
    for (auto _ : state) {
        list.SortBy(key);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * LineCount);
}
BENCHMARK(BM_SortBy)
    ->Arg(static_cast<int>(kvarelon::TSortKey::ByName))
    ->Arg(static_cast<int>(kvarelon::TSortKey::ByBirthday))
    ->Arg(static_cast<int>(kvarelon::TSortKey::ByAge))
    ->Unit(benchmark::kMillisecond);

} // namespace
