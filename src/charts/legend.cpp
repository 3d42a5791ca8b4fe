/*
 * Sets the legend font and draws the legend's lines, text first and coloured square second. The
 * font must be set beforehand, since the line spacing is measured with it.
 */
#include "charts/legend.h"

#include "table/mark_style.h"

namespace kvarelon {

void SetLegendFont(const TChartColours& colours, TCanvas& canvas, int size) {
    canvas.SetFontName(QStringLiteral("Arial"));
    canvas.SetFontColor(colours.LabelColor);
    canvas.SetFontBold(false);
    canvas.SetFontSize(size);
}

void DrawLegendLines(const TChartPicture& picture, TCanvas& canvas, int x, int y,
                     const std::array<QString, RhythmCount>& texts) {
    const int ch = picture.CellHeight;
    for (int rhythm = 1; rhythm <= RhythmCount; ++rhythm) {
        const QString& text = texts[static_cast<std::size_t>(rhythm - 1)];
        // Repeated for each line because the previous square changed the brush.
        canvas.SetBrushStyle(TBrushStyle::Clear);
        canvas.TextOut(x, y, text);
        const TColor colour = RhythmColor(picture, rhythm);
        canvas.SetBrushColor(colour);
        canvas.SetPenColor(colour);
        // With a cell height of 30 the corners are x + 4, y + 4 and x + 18, y + 15.
        canvas.Rectangle(x + 4, y + 4, x + ch / 2 + 3, y + ch / 3 + 5);
        y += canvas.TextHeight(text) - 4;
    }
}

} // namespace kvarelon
