#include "rhythm/calendar.h"

#include <benchmark/benchmark.h>

namespace {

// The points of all three rhythms in a year, as every redraw of a chart computes them.
void BM_RhythmsInYear(benchmark::State& state) {
    kvarelon::TMonthDays monthDays;
    const kvarelon::TBirthData birth{1980, 3, 15, 10};
    for (auto _ : state) {
        auto rhythms = kvarelon::RhythmsInYear(monthDays, birth, 2009);
        benchmark::DoNotOptimize(rhythms);
    }
}
BENCHMARK(BM_RhythmsInYear);

} // namespace
