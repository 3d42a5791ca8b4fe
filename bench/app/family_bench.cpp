#include "app/family_window.h"
#include "list/family_moments.h"
#include "list/random_entries.h"
#include "toolkit/toolkit.h"

#include <QApplication>
#include <QComboBox>

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr int PersonCount = 5000;
constexpr std::uint16_t TargetYear = 2027;

// The critical moments of a list of 5 000 people for a year: the people from their entries,
// each person's flags, and all of them in time order (what "critical --list" and the family
// window share).
void BM_FamilyMoments(benchmark::State& state) {
    const std::vector<QByteArray> entries = kvarelon::RandomEntries(PersonCount, 1251);
    std::size_t count = 0;
    for (auto _ : state) {
        const kvarelon::TFamily family = kvarelon::FamilyFromEntries(entries);
        const kvarelon::TFamilyMoments moments =
            kvarelon::FamilyMoments(family.Members, TargetYear);
        count = moments.Moments.size();
        benchmark::DoNotOptimize(moments.Moments.data());
    }
    state.counters["moments"] = static_cast<double>(count);
    state.SetItemsProcessed(state.iterations() * PersonCount);
}
BENCHMARK(BM_FamilyMoments)->Unit(benchmark::kMillisecond);

// The family window filled with a list of 5 000 people over the span "год": the moments, the
// person filter's captions and the table's rows, as when the window is opened from the menu.
void BM_FamilyWindowYear(benchmark::State& state) {
    const std::vector<QByteArray> entries = kvarelon::RandomEntries(PersonCount, 1251);
    kvarelon::TQtToolkit toolkit;
    kvarelon::TFamilyWindow window(toolkit, nullptr);
    window.findChild<QComboBox*>(QStringLiteral("spanBox"))
        ->setCurrentIndex(static_cast<int>(kvarelon::TFamilySpan::Year));
    window.show();
    for (auto _ : state) {
        window.SetEntries(entries);
        QApplication::processEvents(); // the table lays out and paints its rows
    }
    state.counters["rows"] = window.RowCount();
    state.SetItemsProcessed(state.iterations() * PersonCount);
}
BENCHMARK(BM_FamilyWindowYear)->Unit(benchmark::kMillisecond);

// One person chosen in the filter of that window: the rows picked again from the year's
// moments.
void BM_FamilyWindowFilter(benchmark::State& state) {
    const std::vector<QByteArray> entries = kvarelon::RandomEntries(PersonCount, 1251);
    kvarelon::TQtToolkit toolkit;
    kvarelon::TFamilyWindow window(toolkit, nullptr);
    window.findChild<QComboBox*>(QStringLiteral("spanBox"))
        ->setCurrentIndex(static_cast<int>(kvarelon::TFamilySpan::Year));
    window.SetEntries(entries);
    window.show();
    auto* person = window.findChild<QComboBox*>(QStringLiteral("personFilter"));
    int next = 1;
    for (auto _ : state) {
        person->setCurrentIndex(next);
        next = next % 2 + 1;
        QApplication::processEvents();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FamilyWindowFilter)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // A widget window without a display: the offscreen platform serves.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
