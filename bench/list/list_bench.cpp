#include "list/birth_list.h"
#include "list/birth_list_document.h"
#include "list/list_file.h"
#include "list/random_entries.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {

constexpr int LineCount = 1000000;

// Opening a list file of 1 000 000 lines while the list is in sorted mode: read, check every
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

// The file's form a benchmark's argument names: 0 Windows-1251 with CR LF, as the program
// writes a new list; 1 UTF-8 with LF, as an editor saves it, every line converted between the
// file's characters and the Windows-1251 entry the list holds.
kvarelon::TListExtras FormOf(std::int64_t argument) {
    if (argument == 0)
        return {};
    return {nullptr, {}, {kvarelon::TListEncoding::Utf8, false, kvarelon::TLineEnd::Lf}};
}

// Reading a list file of 1 000 000 lines alone: split, check and keep every line.
void BM_ReadList(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = dir.filePath("big.brm");
    kvarelon::TBirthList list;
    list.AddMany(kvarelon::RandomEntries(LineCount, 1251));
    if (!kvarelon::WriteListFileOf(path, list, nullptr, FormOf(state.range(0))).Ok()) {
        state.SkipWithError("cannot write the list file");
        return;
    }
    for (auto _ : state) {
        const kvarelon::TListReadResult read = kvarelon::ReadListFile(path);
        if (read.Contents.Lines.size() != LineCount)
            state.SkipWithError("lines were lost");
    }
    state.SetItemsProcessed(state.iterations() * LineCount);
}
BENCHMARK(BM_ReadList)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// One of the chooser's sort commands on 1 000 000 entries: key, re-sort, restore.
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

// "доб.в список" into a sorted list of 1 000 000: find the place and insert. Each new entry is
// taken out again outside the time, so that the list keeps its size.
void BM_AddToSortedList(benchmark::State& state) {
    kvarelon::TBirthList list;
    list.AddMany(kvarelon::RandomEntries(LineCount, 1251));
    list.SortBy(kvarelon::TSortKey::ByName);
    const std::vector<QByteArray> added = kvarelon::RandomEntries(1000, 7);
    std::size_t next = 0;
    for (auto _ : state) {
        const int row = list.Add(added[next++ % added.size()]);
        state.PauseTiming();
        list.Delete(row);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_AddToSortedList)->Unit(benchmark::kMicrosecond);

// Saving a list of 1 000 000 entries to a file, in either form.
void BM_SaveList(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = dir.filePath("saved.brm");
    kvarelon::TBirthList list;
    list.AddMany(kvarelon::RandomEntries(LineCount, 1251));
    const kvarelon::TListExtras form = FormOf(state.range(0));
    for (auto _ : state) {
        if (!kvarelon::WriteListFileOf(path, list, nullptr, form).Ok())
            state.SkipWithError("cannot write the list file");
    }
    state.SetItemsProcessed(state.iterations() * LineCount);
}
BENCHMARK(BM_SaveList)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The list watch's look at the file after a notice of it (the program's own save brings one),
// for a list of 1 000 000 lines on disk as the list stamped it: with the bytes compared, as
// after a notice (1), and by the size, times and identity alone (0).
void BM_LookAtUnchangedFile(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = dir.filePath("big.brm");
    if (!kvarelon::WriteListFile(path, kvarelon::RandomEntries(LineCount, 1251)).Ok()) {
        state.SkipWithError("cannot write the list file");
        return;
    }
    kvarelon::TBirthListDocument list;
    if (!list.Load(path).Status.Ok()) {
        state.SkipWithError("cannot read the list file");
        return;
    }
    const bool readBytes = state.range(0) != 0;
    for (auto _ : state) {
        if (list.FileChangedOnDisk(readBytes))
            state.SkipWithError("the file counts as changed");
    }
    state.SetBytesProcessed(state.iterations() * QFileInfo(path).size());
}
BENCHMARK(BM_LookAtUnchangedFile)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

} // namespace
