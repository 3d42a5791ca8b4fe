#include "charts/charts.h"
#include "charts/days_picture.h"
#include "charts/redraw.h"
#include "platform/fonts.h"
#include "platform/qt_canvas.h"
#include "platform/recording_canvas.h"
#include "state/picture_size.h"
#include "support/chart_case.h"

#include <QGuiApplication>
#include <QImage>

#include <benchmark/benchmark.h>

namespace {

// A whole biorhythm chart, as every paint of the window draws it, on the recording canvas:
// the computation and the drawing calls without the cost of pixels.
void BM_DrawBiorhythmChart(benchmark::State& state) {
    kvarelon::TChartPicture chart;
    chart.ChartMode = kvarelon::TChartMode::cmBiorhythm;
    kvarelon::TRecordingCanvas canvas;
    for (auto _ : state) {
        canvas.Clear();
        kvarelon::DrawBiorhythmChart(chart, canvas, 2009, {1980, 3, 15, 10});
        benchmark::DoNotOptimize(canvas.Ops().data());
    }
}
BENCHMARK(BM_DrawBiorhythmChart);

void BM_DrawCompatibilityChart(benchmark::State& state) {
    kvarelon::TChartPicture chart;
    chart.ChartMode = kvarelon::TChartMode::cmCompatibility;
    kvarelon::TRecordingCanvas canvas;
    for (auto _ : state) {
        canvas.Clear();
        kvarelon::DrawCompatibilityChart(chart, canvas, 2009, {1980, 3, 15, 10}, {1982, 11, 2, 18});
        benchmark::DoNotOptimize(canvas.Ops().data());
    }
}
BENCHMARK(BM_DrawCompatibilityChart);

// A whole redraw through the Qt canvas on an image, text and pixels included, at a cell size
// given as width and height.
void BM_RedrawOnImage(benchmark::State& state) {
    kvarelon::TChartState chart = kvarelon::ChartCase(
        static_cast<kvarelon::TChartMode>(state.range(0)), kvarelon::TPalette::Normal,
        static_cast<int>(state.range(1)), static_cast<int>(state.range(2)));
    const QSize window = kvarelon::OuterSizeForCells(chart.CellWidth, chart.CellHeight);
    QImage image(kvarelon::ExportedPictureSize(window), QImage::Format_RGB32);
    for (auto _ : state) {
        kvarelon::TQtCanvas canvas(image);
        kvarelon::RedrawChart(chart, canvas, window);
    }
}
BENCHMARK(BM_RedrawOnImage)
    ->Args({static_cast<int>(kvarelon::TChartMode::cmBiorhythm), 20, 30})
    ->Args({static_cast<int>(kvarelon::TChartMode::cmBiorhythm), 40, 60})
    ->Args({static_cast<int>(kvarelon::TChartMode::cmCompatibility), 20, 30})
    ->Unit(benchmark::kMicrosecond);

// The days picture of Клён over a span of days (range 0) at 800 x 500, through the Qt canvas.
void BM_DrawDaysPicture(benchmark::State& state) {
    kvarelon::TDaysPicture picture;
    kvarelon::ApplyPalette(picture.Colours, kvarelon::TPalette::Normal);
    picture.Birth = {1980, 3, 15, 10};
    picture.Caption = QStringLiteral("Клён  15.3.1980г__10ч");
    picture.First = {2009, 1, 1};
    picture.Count = static_cast<int>(state.range(0));
    picture.Today = kvarelon::TChartDay{2009, 1, 14};
    picture.Chosen = picture.Today;
    QImage image(QSize(800, 500), QImage::Format_RGB32);
    for (auto _ : state) {
        kvarelon::TQtCanvas canvas(image);
        kvarelon::DrawDaysPicture(picture, canvas, image.size());
    }
}
BENCHMARK(BM_DrawDaysPicture)->Arg(14)->Arg(28)->Arg(91)->Unit(benchmark::kMicrosecond);

void BM_FillDaysImage(benchmark::State& state) {
    QImage image(QSize(800, 500), QImage::Format_RGB32);
    for (auto _ : state)
        image.fill(Qt::white);
}
BENCHMARK(BM_FillDaysImage)->Unit(benchmark::kMicrosecond);

// One fill of the exported picture, the unit the redraw is compared with.
void BM_FillImage(benchmark::State& state) {
    QImage image(QSize(784, 450), QImage::Format_RGB32);
    for (auto _ : state)
        image.fill(Qt::white);
}
BENCHMARK(BM_FillImage)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    // Text needs a GUI application; without a display the offscreen platform serves.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    kvarelon::RegisterFontSubstitutes();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
