#include "charts/redraw.h"

#include "charts/charts.h"

namespace kvarelon {

int BackdropStripeHeight(int outerHeight) {
    return (outerHeight - 60) / 20;
}

void DrawBackdrop(TCanvas& canvas, QSize outerSize) {
    const int stripe = BackdropStripeHeight(outerSize.height());
    for (int i = 0; i <= 25; ++i) {
        canvas.SetBrushColor(Rgb(170 - 5 * i, 186, 255 - 8 * i));
        canvas.SetPenWidth(1);
        canvas.SetPenColor(Rgb(175 - 5 * i, 190, 255 - 8 * i));
        canvas.Rectangle(0, i * stripe, outerSize.width(), (i + 1) * stripe);
    }
}

void RedrawChart(TChartState& state, TCanvas& canvas, QSize outerSize) {
    switch (state.ChartMode) {
    case TChartMode::cmNone:
        DrawBackdrop(canvas, outerSize);
        break;
    case TChartMode::cmBiorhythm:
        state.TableTop = TableTopFor(state.ChartMode, state.CellHeight, state.TableTop);
        DrawBiorhythmChart(state, canvas, state.Year, state.BioYear, state.BioMonth, state.BioDay,
                           state.BioHour);
        break;
    case TChartMode::cmCompatibility:
        state.TableTop = TableTopFor(state.ChartMode, state.CellHeight, state.TableTop);
        DrawCompatibilityChart(state, canvas, state.Year, state.Year1, state.Month1, state.Day1,
                               state.Hour1, state.Year2, state.Month2, state.Day2, state.Hour2);
        break;
    }
}

} // namespace kvarelon
