#include "charts/charts.h"
#include "charts/redraw.h"
#include "platform/recording_canvas.h"
#include "rhythm/compatibility.h"
#include "table/year_table.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace kvarelon {
namespace {

// The chart at the default cell of 20 x 30 in compatibility mode: table top 81, and the
// recording canvas's label font gives the table's left edge 93.
class CompatibilityChart : public ::testing::Test {
protected:
    CompatibilityChart() {
        state.ChartMode = TChartMode::cmCompatibility;
        state.CellWidth = 20;
        state.CellHeight = 30;
    }

    std::size_t TableOps(std::uint16_t year) const {
        TRecordingCanvas tableOnly;
        DrawYearTable(state, tableOnly, year);
        return tableOnly.Ops().size();
    }

    void DrawMarch1980AgainstNovember1982() {
        DrawCompatibilityChart(state, canvas, 2009, 1980, 3, 15, 10, 1982, 11, 2, 18);
    }

    TChartPicture state;
    TRecordingCanvas canvas;
};

TEST_F(CompatibilityChart, DrawsOneRectangleForEveryBarAndOneMoreForEachContinuation) {
    const std::size_t tableOps = TableOps(2009);
    DrawMarch1980AgainstNovember1982();
    TMonthDays monthDays;
    const TBirthData first{1980, 3, 15, 10};
    const TCompatibility result = CompareRhythms(monthDays, first, {1982, 11, 2, 18});
    const std::vector<TBarMark> bars = CompatibilityBars(monthDays, first, result.Phases, 2009);
    std::size_t pieces = 0;
    for (const TBarMark& bar : bars)
        pieces +=
            CoveredStretch(monthDays, bar).From.Month == CoveredStretch(monthDays, bar).To.Month
                ? 1
                : 2;
    const std::vector<TDrawOp>& ops = canvas.Ops();
    ASSERT_EQ(ops.size(), tableOps + pieces + 7);

    // The first physical bar runs back from 10.926913 to 2.034330 days into January.
    const TDrawOp& firstBar = ops[tableOps];
    EXPECT_EQ(firstBar.X1, 93 + 40);
    EXPECT_EQ(firstBar.X2, 93 + 218 - 1);
    EXPECT_EQ(firstBar.Y1, 81 + 2);
    EXPECT_EQ(firstBar.Y2, 81 + 11);
    EXPECT_EQ(firstBar.Settings.BrushColor, state.PhysColor);
    // The December spill of the physical rhythm covers the last 7.639115 days of the year.
    const auto spill = std::find_if(ops.begin() + static_cast<std::ptrdiff_t>(tableOps), ops.end(),
                                    [&](const TDrawOp& op) {
                                        return op.Settings.BrushColor == state.PhysColor &&
                                               op.Y1 == 81 + 11 * 30 + 2 && op.X2 == 93 + 619;
                                    });
    ASSERT_NE(spill, ops.end());
    EXPECT_EQ(spill->X1, 93 + 467);
}

TEST_F(CompatibilityChart, LegendStatesThePercentagesInAFrameMeasuredOnASample) {
    DrawMarch1980AgainstNovember1982();
    const auto legend = canvas.Ops().end() - 7;
    // 11 points: 15 pixels, 9 a character, 18 high; Y = 81 - 5 - Round(3.4 * 18).
    const int x = 93 + 29 * 20 + 4;
    const int y = 81 - 5 - 61;
    const TDrawOp& frame = legend[0];
    EXPECT_EQ(frame.X1, x - 2);
    EXPECT_EQ(frame.Y1, y - 1);
    EXPECT_EQ(frame.X2, x + 15 * 9 + 2);
    EXPECT_EQ(frame.Y2, y + 3 * 18 - 7);
    EXPECT_EQ(frame.Settings.BrushColor, state.TableColor);
    EXPECT_EQ(frame.Settings.PenColor, Rgb(170, 170, 170));
    EXPECT_EQ(frame.Settings.PenWidth, 1);

    const QString texts[] = {QStringLiteral("     физич: 75%"), QStringLiteral("     эмоц: 29%"),
                             QStringLiteral("     интел: 4%")};
    const TColor colours[] = {state.PhysColor, state.EmoColor, state.IntelColor};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const TDrawOp& text = legend[1 + 2 * i];
        const TDrawOp& square = legend[2 + 2 * i];
        const int top = y + i * (18 - 4);
        EXPECT_EQ(text.Text, texts[i]);
        EXPECT_EQ(text.X1, x);
        EXPECT_EQ(text.Y1, top);
        EXPECT_EQ(text.Settings.FontSize, 11);
        EXPECT_EQ(text.Settings.BrushStyle, TBrushStyle::Clear);
        EXPECT_EQ(square.X1, x + 4);
        EXPECT_EQ(square.Y1, top + 4);
        EXPECT_EQ(square.X2, x + 15 + 3);
        EXPECT_EQ(square.Y2, top + 10 + 5);
        EXPECT_EQ(square.Settings.BrushColor, colours[i]);
    }
}

TEST_F(CompatibilityChart, IdenticalBirthsDrawZeroLengthBarsAndZeroPercent) {
    DrawCompatibilityChart(state, canvas, 2009, 1990, 4, 31, 0, 1990, 5, 1, 0);
    const auto legend = canvas.Ops().end() - 7;
    EXPECT_EQ(legend[1].Text, QStringLiteral("     физич: 0%"));
    EXPECT_EQ(legend[3].Text, QStringLiteral("     эмоц: 0%"));
    EXPECT_EQ(legend[5].Text, QStringLiteral("     интел: 0%"));
    // Backward bars of length 0: from the point's column to one pixel left of it.
    const std::size_t tableOps = TableOps(2009);
    for (auto op = canvas.Ops().begin() + static_cast<std::ptrdiff_t>(tableOps); op != legend; ++op)
        EXPECT_EQ(op->X2, op->X1 - 1);
}

struct TTableTopCase {
    TChartMode Mode;
    std::uint16_t CellHeight;
    int TableTop;
};

// The chart of each mode draws its table at the mode's top.
TEST(RedrawChart, PutsTheTableTopByMode) {
    const TTableTopCase rows[] = {
        {TChartMode::cmBiorhythm, 15, 33},     {TChartMode::cmBiorhythm, 30, 66},
        {TChartMode::cmBiorhythm, 35, 77},     {TChartMode::cmCompatibility, 15, 40},
        {TChartMode::cmCompatibility, 30, 81}, {TChartMode::cmCompatibility, 35, 94},
    };
    for (const TTableTopCase& row : rows) {
        SCOPED_TRACE(row.CellHeight);
        TChartPicture state;
        state.ChartMode = row.Mode;
        state.CellHeight = row.CellHeight;
        state.Year = 2009;
        state.BioYear = state.Year1 = 1980;
        state.BioMonth = state.Month1 = 3;
        state.BioDay = state.Day1 = 15;
        state.Year2 = 1982;
        state.Month2 = 11;
        state.Day2 = 2;
        TRecordingCanvas canvas;
        RedrawChart(state, canvas, QSize(800, 540));
        ASSERT_GE(canvas.Ops().size(), 2u);
        EXPECT_EQ(canvas.Ops()[1].Y1, row.TableTop);
        EXPECT_EQ(canvas.Ops()[1].Y2, row.TableTop + 12 * row.CellHeight);
    }
}

} // namespace
} // namespace kvarelon
