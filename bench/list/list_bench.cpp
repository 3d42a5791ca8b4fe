#include "list/birth_entry.h"
#include "list/birth_list.h"
#include "list/list_file.h"
#include "platform/cp1251.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace {

constexpr int LineCount = 100000;

// Entries with random dates and names of Cyrillic and Latin letters in mixed case.
std::vector<QByteArray> RandomEntries(int count) {
    const QString letters = QString::fromUtf8("абвгдеёжзийклмнопрстуфхцчшщъыьэюяABCXYZabcxyz");
    std::mt19937 random(1251);
    std::vector<QByteArray> entries;
    entries.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        QString name;
        const int length = 3 + static_cast<int>(random() % 12);
        for (int k = 0; k < length; ++k) {
            const QChar letter = letters[static_cast<qsizetype>(random() % letters.size())];
            name += k == 0 ? letter.toUpper() : letter;
        }
        entries.push_back(kvarelon::MakeBirthEntry(
            QByteArray::number(1 + random() % 31), QByteArray::number(1 + random() % 12),
            QByteArray::number(1900 + random() % 125), QByteArray::number(random() % 25),
            kvarelon::EncodeCp1251(name)));
    }
    return entries;
}

// Opening a list file of 100 000 lines while the list is in sorted mode: read, check every
// line, collate and sort.
void BM_LoadSortedList(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = dir.filePath("big.brm");
    if (!kvarelon::WriteListFile(path, RandomEntries(LineCount)).Ok()) {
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
    list.AddMany(RandomEntries(LineCount));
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
