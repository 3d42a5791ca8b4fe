/*
 * Chooses what to paint by ChartMode: one of the two year charts, whose table frame is handed back
 * to the caller, or the striped backdrop, which has none.
 */
#include "charts/redraw.h"

#include "charts/charts.h"

namespace kvarelon {

// A height of 560 gives 25, so the 26 stripes reach 650 and cover the window; heights from 60 to
// 79 give 0.
int BackdropStripeHeight(int outerHeight) {
    return (outerHeight - 60) / 20;
}

void DrawBackdrop(TCanvas& canvas, QSize outerSize) {
    const int stripe = BackdropStripeHeight(outerSize.height());
    for (int i = 0; i <= 25; ++i) {
        // At i = 25 red is 45 and blue 55, so the channels stay within 0 to 255.
        canvas.SetBrushColor(Rgb(170 - 5 * i, 186, 255 - 8 * i));
        canvas.SetPenWidth(1);
        canvas.SetPenColor(Rgb(175 - 5 * i, 190, 255 - 8 * i));
        canvas.Rectangle(0, i * stripe, outerSize.width(), (i + 1) * stripe);
    }
}

std::optional<TTableFrame> RedrawChart(const TChartPicture& picture, TCanvas& canvas,
                                       QSize outerSize) {
    switch (picture.ChartMode) {
    case TChartMode::cmNone:
        break;
    case TChartMode::cmBiorhythm:
        return DrawBiorhythmChart(picture, canvas, picture.Year, picture.BioBirth);
    case TChartMode::cmCompatibility:
        return DrawCompatibilityChart(picture, canvas, picture.Year, picture.Birth1,
                                      picture.Birth2);
    }
    DrawBackdrop(canvas, outerSize);
    return std::nullopt;
}

} // namespace kvarelon
