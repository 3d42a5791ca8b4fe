#include "charts/charts.h"
#include "charts/legend.h"
#include "rhythm/compatibility.h"
#include "rhythm/rounding.h"
#include "table/mark_style.h"
#include "table/marks.h"
#include "table/year_table.h"

#include <array>

namespace kvarelon {

namespace {

// "физич: 75%": the rhythm's label and its percentage.
QString CompatibilityLine(int rhythm, int percent) {
    static const std::array<QString, RhythmCount> labels{
        QStringLiteral("физич: "), QStringLiteral("эмоц: "), QStringLiteral("интел: ")};
    return labels[static_cast<std::size_t>(rhythm - 1)] + QString::number(percent) + u'%';
}

// Three lines above the right end of the table, each a square of the rhythm's colour followed
// by the rhythm's percentage. The frame is measured on a fixed sample, so a line reading 100%
// reaches past it; it keeps the 1-pixel pen the bars left.
void DrawCompatibilityLegend(const TChartPicture& picture, const TTableFrame& frame,
                             TCanvas& canvas, const std::array<int, RhythmCount>& percents) {
    const QString indent = QStringLiteral("     ");
    std::array<QString, RhythmCount> lines;
    for (int rhythm = 1; rhythm <= RhythmCount; ++rhythm) {
        const auto i = static_cast<std::size_t>(rhythm - 1);
        lines[i] = CompatibilityLine(rhythm, percents[i]);
    }
    const int cw = picture.CellWidth;
    const int ch = picture.CellHeight;
    const int x = frame.Left + 29 * cw + 4;
    SetLegendFont(picture, canvas, ch / 3 + 1);
    int y = frame.Top - 5 -
            static_cast<int>(RoundHalfEven(3.4 * canvas.TextHeight(QStringLiteral("ф"))));

    const int width = canvas.TextWidth(indent + QStringLiteral("физич: 99%"));
    const int height = canvas.TextHeight(lines[0]);
    canvas.SetBrushColor(picture.TableColor);
    canvas.SetPenColor(Rgb(170, 170, 170));
    canvas.Rectangle(x - 2, y - 1, x + width + 2, y + 3 * height - 7);

    std::array<QString, RhythmCount> texts;
    for (std::size_t i = 0; i < texts.size(); ++i)
        texts[i] = indent + lines[i];
    DrawLegendLines(picture, canvas, x, y, texts);
}

} // namespace

TTableFrame DrawCompatibilityChart(const TChartPicture& picture, TCanvas& canvas,
                                   std::uint16_t year, const TBirthData& first,
                                   const TBirthData& second) {
    TMonthDays monthDays;
    const TCompatibility compatibility = CompareRhythms(monthDays, first, second);
    const std::vector<TBarMark> bars =
        CompatibilityBars(monthDays, first, compatibility.Phases, year);

    const TTableFrame frame = DrawYearTable(picture, canvas, year);
    for (const TBarMark& bar : bars)
        DrawPhaseBar(picture, frame, canvas, bar.Month, bar.Direction, bar.Rhythm, bar.DayPos,
                     bar.Length);
    DrawCompatibilityLegend(picture, frame, canvas, compatibility.Percents);
    return frame;
}

} // namespace kvarelon
