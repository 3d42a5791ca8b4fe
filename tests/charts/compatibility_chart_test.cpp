#include "charts/charts.h"
#include "charts/redraw.h"
#include "platform/recording_canvas.h"
#include "table/year_table.h"

#include <QDate>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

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

    int TableLeft(std::uint16_t year) const {
        TRecordingCanvas tableOnly;
        return DrawYearTable(state, tableOnly, year).Left;
    }

    void DrawMarch1980AgainstNovember1982() {
        DrawCompatibilityChart(state, canvas, 2009, {1980, 3, 15, 10}, {1982, 11, 2, 18});
    }

    TChartPicture state;
    TRecordingCanvas canvas;
};

TEST_F(CompatibilityChart, WorkedExampleStartsWithTheFirstPhysicalBarAndEndsWithItsSpill) {
    const std::size_t tableOps = TableOps(2009);
    DrawMarch1980AgainstNovember1982();
    const std::vector<TDrawOp>& ops = canvas.Ops();
    ASSERT_GT(ops.size(), tableOps + 7);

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
    DrawCompatibilityChart(state, canvas, 2009, {1990, 4, 31, 0}, {1990, 5, 1, 0});
    const auto legend = canvas.Ops().end() - 7;
    EXPECT_EQ(legend[1].Text, QStringLiteral("     физич: 0%"));
    EXPECT_EQ(legend[3].Text, QStringLiteral("     эмоц: 0%"));
    EXPECT_EQ(legend[5].Text, QStringLiteral("     интел: 0%"));
    // Backward bars of length 0: from the point's column to one pixel left of it.
    const std::size_t tableOps = TableOps(2009);
    for (auto op = canvas.Ops().begin() + static_cast<std::ptrdiff_t>(tableOps); op != legend; ++op)
        EXPECT_EQ(op->X2, op->X1 - 1);
}

// A birth moment.
struct TMoment {
    std::uint16_t Year, Month, Day, Hour;

    // Days since 00:00 of 1 January 2000 on the real calendar, whose leap years are the
    // chart's (every fourth year) from 1901 to 2099.
    double Days() const {
        return static_cast<double>(QDate(Year, Month, Day).toJulianDay() -
                                   QDate(2000, 1, 1).toJulianDay()) +
               Hour / 24.0;
    }
};

// True while a rhythm born at birth is in its plus half at the moment: from a whole-period
// point up to the next half-period point.
bool PlusHalf(double moment, double birth, double period) {
    const double periods = (moment - birth) / period;
    return periods - std::floor(periods) < 0.5;
}

// The pixel columns of a month row (counted from the table's left edge, 20 to a day) that the
// rectangles of one colour cover in the band from top to bottom.
using TColumns = std::array<bool, 31 * 20>;
TColumns BarColumns(const std::vector<TDrawOp>& ops, std::size_t first, TColor colour, int top,
                    int bottom, int left) {
    TColumns covered{};
    for (std::size_t i = first; i < ops.size(); ++i) {
        const TDrawOp& op = ops[i];
        if (op.Kind != TDrawKind::Rectangle || op.Settings.BrushColor != colour || op.Y1 != top ||
            op.Y2 != bottom)
            continue;
        for (int x = std::max(op.X1 - left, 0); x <= std::min(op.X2 - left, 31 * 20 - 1); ++x)
            covered[static_cast<std::size_t>(x)] = true;
    }
    return covered;
}

// The first column of the month that is covered while the two rhythms lie in the same half, or
// bare while they lie in opposite halves. Columns within two pixels of a point of either rhythm
// are left out: there the edges of a bar may fall either way. So are the first two of the year:
// a bar that starts the year is anchored there and, like every forward bar, starts a pixel
// right of its anchor.
std::string FirstWrongColumn(const TColumns& covered, int year, int month, double period,
                             const TMoment& first, const TMoment& second) {
    const double start =
        static_cast<double>(QDate(year, month, 1).toJulianDay() - QDate(2000, 1, 1).toJulianDay());
    const double pixel = 1.0 / 20;
    for (int column = 0; column < QDate(year, month, 1).daysInMonth() * 20; ++column) {
        if (month == 1 && column < 2)
            continue;
        const double from = start + (column - 2) * pixel;
        const double to = start + (column + 3) * pixel;
        const bool plus1 = PlusHalf(from, first.Days(), period);
        const bool plus2 = PlusHalf(from, second.Days(), period);
        if (plus1 != PlusHalf(to, first.Days(), period) ||
            plus2 != PlusHalf(to, second.Days(), period))
            continue;
        if (covered[static_cast<std::size_t>(column)] != (plus1 != plus2))
            return "column " + std::to_string(column) + (plus1 != plus2 ? " bare" : " covered");
    }
    return {};
}

struct TCoverageCase {
    const char* Name;
    std::uint16_t Year;
    TMoment First, Second;
};

// The bars, read back pixel by pixel, cover exactly the days on which the two people's rhythms
// lie in opposite halves, worked out here from the periods alone.
TEST_F(CompatibilityChart, BarsCoverTheDaysOnWhichTheRhythmsLieInOppositeHalves) {
    const TCoverageCase cases[] = {
        {"march 1980 and november 1982", 2009, {1980, 3, 15, 10}, {1982, 11, 2, 18}},
        {"the same two exchanged", 2009, {1982, 11, 2, 18}, {1980, 3, 15, 10}},
        {"first born after the year", 2009, {2010, 6, 20, 5}, {1975, 1, 1, 0}},
        {"an hour apart inside the year", 2009, {2009, 7, 4, 12}, {2009, 7, 4, 13}},
        {"a leap target year", 2024, {1990, 2, 28, 23}, {1961, 12, 31, 1}},
    };
    const double periods[] = {23.688437, 28.426124, 33.163812};
    // The bands of a 30-pixel row: Round(26 / 3) = 9 and Round(52 / 3) = 17, each plus 2.
    const int bandTops[] = {2, 11, 19};
    const int bandBottoms[] = {11, 19, 28};
    for (const TCoverageCase& row : cases) {
        SCOPED_TRACE(row.Name);
        canvas.Clear();
        const std::size_t tableOps = TableOps(row.Year);
        const auto birth = [](const TMoment& moment) {
            return TBirthData{moment.Year, moment.Month, moment.Day, moment.Hour};
        };
        DrawCompatibilityChart(state, canvas, row.Year, birth(row.First), birth(row.Second));
        const TColor colours[] = {state.PhysColor, state.EmoColor, state.IntelColor};
        for (int rhythm = 0; rhythm < 3; ++rhythm) {
            for (int month = 1; month <= 12; ++month) {
                const int rowTop = 81 + (month - 1) * 30;
                const TColumns covered =
                    BarColumns(canvas.Ops(), tableOps, colours[rhythm], rowTop + bandTops[rhythm],
                               rowTop + bandBottoms[rhythm], TableLeft(row.Year));
                EXPECT_EQ(FirstWrongColumn(covered, row.Year, month, periods[rhythm], row.First,
                                           row.Second),
                          "")
                    << "rhythm " << rhythm + 1 << ", month " << month;
            }
        }
    }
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
        state.BioBirth.Year = state.Birth1.Year = 1980;
        state.BioBirth.Month = state.Birth1.Month = 3;
        state.BioBirth.Day = state.Birth1.Day = 15;
        state.Birth2.Year = 1982;
        state.Birth2.Month = 11;
        state.Birth2.Day = 2;
        TRecordingCanvas canvas;
        RedrawChart(state, canvas, QSize(800, 540));
        ASSERT_GE(canvas.Ops().size(), 2u);
        EXPECT_EQ(canvas.Ops()[1].Y1, row.TableTop);
        EXPECT_EQ(canvas.Ops()[1].Y2, row.TableTop + 12 * row.CellHeight);
    }
}

} // namespace
} // namespace kvarelon
