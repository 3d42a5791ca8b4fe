#include "charts/charts.h"
#include "charts/legend.h"
#include "rhythm/biorhythm_flags.h"
#include "table/day_frame.h"
#include "table/mark_style.h"
#include "table/marks.h"
#include "table/year_table.h"

#include <array>

namespace kvarelon {

namespace {

// Three lines above the right end of the table, each a square of the rhythm's colour standing
// in the five leading spaces of its name. The frame keeps the pen width the last flag left.
void DrawBiorhythmLegend(const TChartPicture& picture, const TTableFrame& frame, TCanvas& canvas) {
    static const std::array<QString, RhythmCount> texts{QStringLiteral("     -физич."),
                                                        QStringLiteral("     -эмоц."),
                                                        QStringLiteral("     -интел.")};
    const int cw = picture.CellWidth;
    const int ch = picture.CellHeight;
    const int x = frame.Left + 30 * cw + 4;
    SetLegendFont(picture, canvas, ch / 3 + 2);
    int y = frame.Top - 3 * canvas.TextHeight(QStringLiteral("ф"));

    const int width = canvas.TextWidth(texts[0]);
    const int height = canvas.TextHeight(texts[0]);
    canvas.SetBrushColor(picture.TableColor);
    canvas.SetPenColor(Rgb(170, 170, 170));
    canvas.Rectangle(x - 2, y, x + width + 2, y + 3 * height - 6);
    DrawLegendLines(picture, canvas, x, y, texts);
}

} // namespace

TTableFrame DrawBiorhythmChart(const TChartPicture& picture, TCanvas& canvas, std::uint16_t year,
                               const TBirthData& birth) {
    TMonthDays monthDays;
    const std::vector<TFlagMark> flags = BiorhythmFlags(monthDays, birth, year);
    const TTableFrame frame = DrawYearTable(picture, canvas, year);
    // Later flags cover earlier ones: all physical flags first, the intellectual ones last.
    for (const TFlagMark& flag : flags)
        DrawFlag(picture, frame, canvas, flag.Rhythm, flag.Crossing, flag.Month, flag.DayPos);
    DrawBiorhythmLegend(picture, frame, canvas);
    // Last, so that no flag covers it; the legend keeps the pen the flags left.
    if (picture.Today.isValid() && picture.Today.year() == year)
        DrawDayFrame(picture, frame, canvas, picture.Today.month(), picture.Today.day());
    return frame;
}

} // namespace kvarelon
