/*
 * Checks the flags that mark a rhythm's half-period and whole-period points in a year, and the
 * chart drawn from them. The first tests call BiorhythmFlags directly, on hand-worked dates and
 * then over a table of cases that measures each flag against the birth. The fixture tests draw
 * into a recording canvas and find operations by position, the flags counted from the end of the
 * table and the legend from the end of the list. They therefore depend on the order table, flags,
 * legend and on how many operations each part issues.
 */
#include "charts/charts.h"
#include "platform/recording_canvas.h"
#include "rhythm/biorhythm_flags.h"
#include "table/year_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>

namespace kvarelon {
namespace {

// Rhythms count from 1 and RhythmPeriods from 0, so rhythm 3 reads element 2; passing 0 would wrap
// to a huge index.
double Period(int rhythm) {
    return RhythmPeriods[static_cast<std::size_t>(rhythm - 1)];
}

// Days from 00:00 of 1 January of the year whose February monthDays holds.
double DaysIntoYear(const TMonthDays& monthDays, const TFlagMark& flag) {
    double days = 0.0;
    // Adds the months before the flag's own: 3.615350 days into February becomes 31 + 3.615350 =
    // 34.615350.
    for (int month = 1; month < flag.Month; ++month)
        days += monthDays[month];
    return days + flag.DayPos;
}

TEST(BiorhythmFlags, Birth15March1980At10hStarts2009HalfwayThroughAPhysicalPeriod) {
    // By hand: from the birth moment to 00:00 of 1 January 2009 run (1 - 10/24) + (31 - 15) +
    // 275 (April to December 1980) + 28 x 365 + 7 (1981 to 2008, seven leap years) =
    // 10518.5833333 days. 444 physical periods fit into them; the 445th ends
    // 445 x 23.688437 - 10518.5833333 = 22.7711317 days into 2009, more than half a period
    // (11.8442185), so the half-period point 22.7711317 - 11.8442185 = 10.9269132 comes first,
    // then the whole-period point 22.7711317, then 22.7711317 + 11.8442185 - 31 = 3.6153502 days
    // into February.
    TMonthDays monthDays;
    const std::vector<TFlagMark> flags = BiorhythmFlags(monthDays, {1980, 3, 15, 10}, 2009);
    ASSERT_GE(flags.size(), 3u);
    EXPECT_EQ(flags[0].Rhythm, 1);
    EXPECT_EQ(flags[0].Month, 1);
    EXPECT_EQ(flags[0].Crossing, HalfPeriodPoint);
    EXPECT_NEAR(flags[0].DayPos, 10.926913, 1e-6);
    EXPECT_EQ(flags[1].Month, 1);
    EXPECT_EQ(flags[1].Crossing, WholePeriodPoint);
    EXPECT_NEAR(flags[1].DayPos, 22.771132, 1e-6);
    EXPECT_EQ(flags[2].Month, 2);
    EXPECT_EQ(flags[2].Crossing, HalfPeriodPoint);
    EXPECT_NEAR(flags[2].DayPos, 3.615350, 1e-6);
    EXPECT_EQ(monthDays[2], 28);
}

TEST(BiorhythmFlags, BirthAtTheStartOfTheTargetYearFlagsItsFirstMoment) {
    TMonthDays monthDays;
    const std::vector<TFlagMark> flags = BiorhythmFlags(monthDays, {2009, 1, 1, 0}, 2009);
    for (int rhythm = 1; rhythm <= 3; ++rhythm) {
        SCOPED_TRACE(rhythm);
        const auto first = std::find_if(flags.begin(), flags.end(),
                                        [&](const TFlagMark& f) { return f.Rhythm == rhythm; });
        ASSERT_NE(first, flags.end());
        EXPECT_EQ(first->Month, 1);
        EXPECT_EQ(first->DayPos, 0.0);
        EXPECT_EQ(first->Crossing, WholePeriodPoint);
        // The longest half period is 33.163812 / 2 = 16.581906 days, so each rhythm's second flag
        // is still in January and DayPos can be compared without adding months.
        EXPECT_DOUBLE_EQ((first + 1)->DayPos, Period(rhythm) / 2);
        EXPECT_EQ((first + 1)->Crossing, HalfPeriodPoint);
    }
}

struct TFlagCase {
    const char* Name;
    TBirthData Birth;
    std::uint16_t Year;
};

void PrintTo(const TFlagCase& row, std::ostream* os) {
    *os << row.Name;
}

class FlagWalk : public ::testing::TestWithParam<TFlagCase> {};

// Every flag stands a whole number of half periods from the birth, whole-period points on
// even counts; the flags of one rhythm follow each other in time order, half a period apart,
// and fill the whole year; the rhythms come physical, emotional, intellectual.
TEST_P(FlagWalk, FlagsEveryHalfPeriodOfTheYearInDrawingOrder) {
    const TFlagCase& row = GetParam();
    TMonthDays monthDays;
    // birthTime has to be worked out before BiorhythmFlags runs, because that call leaves the
    // target year's February in monthDays.
    SetFebruaryLength(monthDays, row.Birth.Year);
    // Days from the start of the target year: negative for a birth in an earlier year, about
    // -10518.58 in the first case, while 20 August 2009 at hour 6 gives 212 + 19 + 6/24 = 231.25.
    const double birthTime = row.Year > row.Birth.Year
                                 ? -DaysToYearStart(monthDays, row.Birth, row.Year)
                                 : DaysFromYearStart(monthDays, row.Year, row.Birth);
    const std::vector<TFlagMark> flags = BiorhythmFlags(monthDays, row.Birth, row.Year);
    ASSERT_EQ(monthDays[2], IsLeapYear(row.Year) ? 29 : 28);

    // A year of 365 days holds 30.8 physical, 25.7 emotional and 22.01 intellectual half periods.
    // Where the first flag falls decides between the count rounded down and one more.
    const int minimumCounts[] = {30, 25, 22};
    std::size_t i = 0;
    for (int rhythm = 1; rhythm <= 3; ++rhythm) {
        SCOPED_TRACE(rhythm);
        const double half = Period(rhythm) / 2;
        const std::size_t start = i;
        double previous = 0.0;
        // i carries on from one rhythm to the next. The loop stops at the first flag of another
        // rhythm, so a flag outside its group stays uncounted and the final size check fails.
        for (; i < flags.size() && flags[i].Rhythm == rhythm; ++i) {
            const TFlagMark& flag = flags[i];
            ASSERT_GE(flag.DayPos, 0.0);
            ASSERT_LE(flag.DayPos, monthDays[flag.Month]);
            const double t = DaysIntoYear(monthDays, flag);
            const double halves = (t - birthTime) / half;
            EXPECT_NEAR(halves, std::round(halves), 1e-6);
            // The count is negative when the birth comes after the flag, and an odd negative
            // number leaves -1, so the remainder is compared with 0 and not with 1.
            const bool even = static_cast<long long>(std::round(halves)) % 2 == 0;
            EXPECT_EQ(flag.Crossing, even ? WholePeriodPoint : HalfPeriodPoint) << t;
            if (i == start) {
                EXPECT_LE(t, half + 1e-9);
            } else {
                EXPECT_NEAR(t - previous, half, 1e-9);
            }
            previous = t;
        }
        // One more step would pass the end of the year, so no flag is missing there. A rhythm
        // without flags leaves previous at 0 and fails here too.
        EXPECT_GT(previous + half, DaysInYear(row.Year));
        const std::size_t count = i - start;
        EXPECT_GE(count, static_cast<std::size_t>(minimumCounts[rhythm - 1]));
        EXPECT_LE(count, static_cast<std::size_t>(minimumCounts[rhythm - 1] + 1));
    }
    EXPECT_EQ(i, flags.size());
}

// The births lie before, inside and after their target years. Hour 24 of 31 December 1950 is the
// first moment of 1951, and 1900 is leap because the charts take every fourth year. GoogleTest
// builds test names from Name, so it must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, FlagWalk,
    ::testing::Values(TFlagCase{"Born15March1980At10h", {1980, 3, 15, 10}, 2009},
                      TFlagCase{"TargetYearIsTheBirthYear", {2009, 8, 20, 6}, 2009},
                      TFlagCase{"TargetYearBeforeTheBirth", {2012, 2, 29, 23}, 1996},
                      TFlagCase{"LeapTargetYear", {1950, 12, 31, 24}, 2000},
                      TFlagCase{"CenturyYearIsLeap", {1850, 1, 1, 0}, 1900}),
    [](const auto& info) { return std::string(info.param.Name); });

// The chart at the default cell of 20 x 30 in biorhythm mode (table top 66): the recording
// canvas's label font gives the table's left edge 93.
class BiorhythmChart : public ::testing::Test {
protected:
    BiorhythmChart() {
        state.ChartMode = TChartMode::cmBiorhythm;
        state.CellWidth = 20;
        state.CellHeight = 30;
    }

    // The number of operations the year table alone draws.
    std::size_t TableOps(std::uint16_t year) const {
        // A canvas of its own keeps these operations out of the one under test. The count serves
        // as the index of the first flag operation, so state must not change before the chart is
        // drawn.
        TRecordingCanvas tableOnly;
        DrawYearTable(state, tableOnly, year);
        return tableOnly.Ops().size();
    }

    TChartPicture state;
    TRecordingCanvas canvas;
};

TEST_F(BiorhythmChart, DrawsTheTableThenEveryFlagThenTheLegend) {
    const std::size_t tableOps = TableOps(2009);
    DrawBiorhythmChart(state, canvas, 2009, {1980, 3, 15, 10});
    TMonthDays monthDays;
    const std::vector<TFlagMark> flags = BiorhythmFlags(monthDays, {1980, 3, 15, 10}, 2009);
    const std::vector<TDrawOp>& ops = canvas.Ops();
    // Each flag takes five operations, box first and stick last; the legend takes seven, a frame
    // and three pairs of text and square.
    ASSERT_EQ(ops.size(), tableOps + 5 * flags.size() + 7);
    const TColor colours[] = {state.PhysColor, state.EmoColor, state.IntelColor};
    for (std::size_t i = 0; i < flags.size(); ++i) {
        SCOPED_TRACE(i);
        const TDrawOp& box = ops[tableOps + 5 * i];
        const TDrawOp& stick = ops[tableOps + 5 * i + 4];
        EXPECT_EQ(box.Kind, TDrawKind::Rectangle);
        EXPECT_EQ(box.Settings.BrushColor, colours[flags[i].Rhythm - 1]);
        const double whole = std::trunc(flags[i].DayPos);
        // Whole days and the fraction are cut to pixels separately: 10.926913 gives 93 + 10 x 20 +
        // 18 = 311, since 0.926913 x 20 = 18.5.
        EXPECT_EQ(stick.X1, 93 + static_cast<int>(whole) * 20 +
                                static_cast<int>((flags[i].DayPos - whole) * 20));
        EXPECT_EQ(stick.Y1, 66 + (flags[i].Month - 1) * 30 + 1);
    }
}

TEST_F(BiorhythmChart, LegendNamesTheRhythmsNextToSquaresOfTheirColours) {
    DrawBiorhythmChart(state, canvas, 2009, {1980, 3, 15, 10});
    const std::vector<TDrawOp>& ops = canvas.Ops();
    ASSERT_GE(ops.size(), 7u);
    const auto legend = ops.end() - 7;
    // 12 points: 16 pixels, 9 a character, 20 high; X = 93 + 30 * 20 + 4.
    const int x = 697;
    const int y = 66 - 3 * 20;
    const TDrawOp& frame = legend[0];
    EXPECT_EQ(frame.Kind, TDrawKind::Rectangle);
    EXPECT_EQ(frame.X1, x - 2);
    EXPECT_EQ(frame.Y1, y);
    // Twelve characters is the longest legend text, its five leading spaces included: 697 + 108 +
    // 2 = 807.
    EXPECT_EQ(frame.X2, x + 12 * 9 + 2);
    EXPECT_EQ(frame.Y2, y + 3 * 20 - 6);
    EXPECT_EQ(frame.Settings.BrushColor, state.TableColor);
    EXPECT_EQ(frame.Settings.PenColor, Rgb(170, 170, 170));
    // The pen width is the one the last flag's stick left: 2 from a cell height of 23 on.
    EXPECT_EQ(frame.Settings.PenWidth, 2);

    const QString texts[] = {QStringLiteral("     -физич."), QStringLiteral("     -эмоц."),
                             QStringLiteral("     -интел.")};
    const TColor colours[] = {state.PhysColor, state.EmoColor, state.IntelColor};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // The text is drawn before its square. Its five leading spaces, 45 pixels wide, leave the
        // room where the square then goes, from x + 4 to x + 18.
        const TDrawOp& text = legend[1 + 2 * i];
        const TDrawOp& square = legend[2 + 2 * i];
        const int top = y + i * (20 - 4);
        EXPECT_EQ(text.Text, texts[i]);
        EXPECT_EQ(text.X1, x);
        EXPECT_EQ(text.Y1, top);
        EXPECT_EQ(text.Settings.FontName, QStringLiteral("Arial"));
        EXPECT_EQ(text.Settings.FontSize, 12);
        EXPECT_FALSE(text.Settings.FontBold);
        EXPECT_EQ(text.Settings.FontColor, state.LabelColor);
        EXPECT_EQ(text.Settings.BrushStyle, TBrushStyle::Clear);
        EXPECT_EQ(square.X1, x + 4);
        EXPECT_EQ(square.Y1, top + 4);
        EXPECT_EQ(square.X2, x + 18);
        EXPECT_EQ(square.Y2, top + 15);
        EXPECT_EQ(square.Settings.BrushColor, colours[i]);
        EXPECT_EQ(square.Settings.PenColor, colours[i]);
        EXPECT_EQ(square.Settings.BrushStyle, TBrushStyle::Solid);
    }
}

TEST_F(BiorhythmChart, LegendFrameIsThinBelowCellHeight23) {
    // 22 is the tallest cell that still gets the thin pen; the fixture's 30 covers the wide one.
    state.CellHeight = 22;
    DrawBiorhythmChart(state, canvas, 2009, {1980, 3, 15, 10});
    const TDrawOp& frame = *(canvas.Ops().end() - 7);
    EXPECT_EQ(frame.Settings.PenColor, Rgb(170, 170, 170));
    EXPECT_EQ(frame.Settings.PenWidth, 1);
}

} // namespace
} // namespace kvarelon
