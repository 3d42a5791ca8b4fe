#include "charts/charts.h"
#include "platform/recording_canvas.h"

#include <benchmark/benchmark.h>

namespace {

// A whole biorhythm chart, as every paint of the window draws it, on the recording canvas:
// the computation and the drawing calls without the cost of pixels.
void BM_DrawBiorhythmChart(benchmark::State& state) {
    kvarelon::TChartState chart;
    chart.ChartMode = kvarelon::TChartMode::cmBiorhythm;
    chart.TableTop = 66;
    kvarelon::TRecordingCanvas canvas;
    for (auto _ : state) {
        canvas.Clear();
        kvarelon::DrawBiorhythmChart(chart, canvas, 2009, 1980, 3, 15, 10);
        benchmark::DoNotOptimize(canvas.Ops().data());
    }
}
BENCHMARK(BM_DrawBiorhythmChart);

void BM_DrawCompatibilityChart(benchmark::State& state) {
    kvarelon::TChartState chart;
    chart.ChartMode = kvarelon::TChartMode::cmCompatibility;
    chart.TableTop = 81;
    kvarelon::TRecordingCanvas canvas;
    for (auto _ : state) {
        canvas.Clear();
        kvarelon::DrawCompatibilityChart(chart, canvas, 2009, 1980, 3, 15, 10, 1982, 11, 2, 18);
        benchmark::DoNotOptimize(canvas.Ops().data());
    }
}
BENCHMARK(BM_DrawCompatibilityChart);

} // namespace
