/*
 * Checks the two marks drawn over the year table, the flag on its stick and the phase bar, on a
 * canvas that records operations. The fixture fills the table frame by hand and draws no table, so
 * what is recorded comes from the mark alone and can be addressed by index in drawing order. One
 * parameterised suite varies the cell height and compares both marks with the size functions they
 * should agree with. The other keeps the default cell and varies where a bar starts, which way it
 * runs and whether it crosses the end of a month.
 */
#include "platform/recording_canvas.h"
#include "rhythm/calendar.h"
#include "table/mark_style.h"
#include "table/marks.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace kvarelon {
namespace {

// The two offsets differ and neither is zero, so a mark that forgets the table's position or swaps
// the axes gives wrong numbers.
constexpr int TL = 50;
constexpr int TT = 100;

// A table at (50, 100) with the default cell of 20 x 30 and the months of 2009.
class Marks : public ::testing::Test {
protected:
    Marks() {
        state.CellWidth = 20;
        state.CellHeight = 30;
        frame.Left = TL;
        frame.Top = TT;
        // The year matters to bars that spill over: with 28 days in February, a bar running back
        // from March enters that row at 28 * 20 = 560 pixels.
        SetFebruaryLength(frame.MonthDays, 2009);
    }

    TChartPicture state;
    TTableFrame frame;
    TRecordingCanvas canvas;
};

void ExpectLine(const TDrawOp& op, int x1, int y1, int x2, int y2, int width, TColor colour) {
    EXPECT_EQ(op.Kind, TDrawKind::Line);
    EXPECT_EQ(op.X1, x1);
    EXPECT_EQ(op.Y1, y1);
    EXPECT_EQ(op.X2, x2);
    EXPECT_EQ(op.Y2, y2);
    EXPECT_EQ(op.Settings.PenWidth, width);
    EXPECT_EQ(op.Settings.PenColor, colour);
}

TEST_F(Marks, FlagOfAWholePeriodPointHasItsPlusRightOfTheStick) {
    const int r = TT + 30; // February's row
    // Day 10.5 puts the stick at 10 * 20 + 10 = 210. The box reaches a pad of 4 plus 10 pixels to
    // each side of it, hence 196 and 224.
    DrawFlag(state, frame, canvas, 1, 1, 2, 10.5);
    const std::vector<TDrawOp>& ops = canvas.Ops();
    ASSERT_EQ(ops.size(), 5u);
    EXPECT_EQ(ops[0].Kind, TDrawKind::Rectangle);
    EXPECT_EQ(ops[0].X1, TL + 196);
    EXPECT_EQ(ops[0].Y1, r + 1);
    EXPECT_EQ(ops[0].X2, TL + 224);
    EXPECT_EQ(ops[0].Y2, r + 11);
    EXPECT_EQ(ops[0].Settings.PenWidth, 1);
    EXPECT_EQ(ops[0].Settings.PenColor, state.PhysColor);
    EXPECT_EQ(ops[0].Settings.BrushColor, state.PhysColor);
    EXPECT_EQ(ops[0].Settings.BrushStyle, TBrushStyle::Solid);
    // The minus spans the left half of the box from 196 + 4 to 210 - 4, at half the box's height:
    // 1 + 10 / 2 = 6.
    ExpectLine(ops[1], TL + 200, r + 6, TL + 206, r + 6, 2, clWhite);
    ExpectLine(ops[2], TL + 214, r + 6, TL + 220, r + 6, 2, clWhite);
    // This upright stroke is what makes a plus. It stands midway between 214 and 220 and keeps 2
    // pixels from the box's edges, so 1 + 2 to 11 - 2.
    ExpectLine(ops[3], TL + 217, r + 3, TL + 217, r + 9, 2, clWhite);
    // The stick comes last, so it lies over the box, and it ends one pixel above the next row.
    ExpectLine(ops[4], TL + 210, r + 1, TL + 210, r + 29, 2, state.FlagStickColor);
    // The legend drawn next relies on the stick's width being left on the pen.
    EXPECT_EQ(canvas.Settings().PenWidth, 2);
}

TEST_F(Marks, FlagOfAHalfPeriodPointHasItsPlusLeftOfTheStick) {
    DrawFlag(state, frame, canvas, 1, 2, 2, 10.5);
    ASSERT_EQ(canvas.Ops().size(), 5u);
    // The upright stroke's place tells the side of the plus: 203 is the middle of the left dash,
    // 200 to 206, where a whole-period point has 217.
    ExpectLine(canvas.Ops()[3], TL + 203, TT + 33, TL + 203, TT + 39, 2, clWhite);
}

TEST_F(Marks, FlagStickUsesWholeDaysAndTheFractionSeparately) {
    // 2.4 * 20 is 48 but the fraction 0.4 of the binary 2.4 is a hair short: 40 + 7.
    DrawFlag(state, frame, canvas, 3, 1, 1, 2.4);
    EXPECT_EQ(canvas.Ops().back().X1, TL + 47);
    EXPECT_EQ(canvas.Ops()[0].Settings.BrushColor, state.IntelColor);
}

// Expected sizes for one cell height, written out as plain numbers so that the test doesn't repeat
// the drawing code's arithmetic. All vertical values count from the top of the month's row.
struct TSizeRow {
    int CellHeight;
    int Pad;
    int StrokeWidth; // also the plus stroke's inset
    int StickWidth;
    int BoxHeight;
    // By rhythm: one pixel below the row's top, just below the first box, and one box height above
    // the row's bottom. At height 30 that is 1, 1 + 10 and 30 - 10.
    int FlagTops[3];
    // Top and bottom of each rhythm's bar. Neighbouring bands share an edge, as 11 and 19 do at
    // height 30.
    int Bands[3][2];
};

void PrintTo(const TSizeRow& row, std::ostream* os) {
    *os << "CellHeight " << row.CellHeight;
}

class SizeTable : public Marks, public ::testing::WithParamInterface<TSizeRow> {};

TEST_P(SizeTable, FlagsAndBandsFollowTheCellHeight) {
    const TSizeRow& row = GetParam();
    state.CellHeight = static_cast<std::uint16_t>(row.CellHeight);
    // The stroke width is given twice because the plus's inset, a size of its own in the result,
    // equals it in each row.
    EXPECT_EQ(FlagSizes(row.CellHeight), (TFlagSizes{row.Pad, row.StrokeWidth, row.StrokeWidth,
                                                     row.StickWidth, row.BoxHeight}));
    const int stickX = TL + 210;
    for (int rhythm = 1; rhythm <= 3; ++rhythm) {
        SCOPED_TRACE(rhythm);
        // The indexes below count from the first operation, so the previous rhythm's drawing has
        // to go first.
        canvas.Clear();
        DrawFlag(state, frame, canvas, static_cast<std::uint8_t>(rhythm), 1, 1, 10.5);
        const std::vector<TDrawOp>& flag = canvas.Ops();
        ASSERT_EQ(flag.size(), 5u);
        const int top = TT + row.FlagTops[rhythm - 1];
        EXPECT_EQ(flag[0].Y1, top);
        EXPECT_EQ(flag[0].Y2, top + row.BoxHeight);
        EXPECT_EQ(flag[0].X1, stickX - row.Pad - 10);
        EXPECT_EQ(flag[0].X2, stickX + row.Pad + 10);
        EXPECT_EQ(flag[1].Settings.PenWidth, row.StrokeWidth);
        EXPECT_EQ(flag[1].X1, stickX - row.Pad - 10 + row.Pad);
        EXPECT_EQ(flag[1].X2, stickX - row.Pad);
        EXPECT_EQ(flag[2].X1, stickX + row.Pad);
        EXPECT_EQ(flag[3].Y1, top + row.StrokeWidth);
        EXPECT_EQ(flag[3].Y2, top + row.BoxHeight - row.StrokeWidth);
        EXPECT_EQ(flag[4].Settings.PenWidth, row.StickWidth);
        EXPECT_EQ(flag[4].Y2, TT + row.CellHeight - 1);

        canvas.Clear();
        // Two days forward from day 3 stay inside January, so a single rectangle is expected.
        DrawPhaseBar(state, frame, canvas, 1, 2, static_cast<std::uint8_t>(rhythm), 3.0, 2.0);
        ASSERT_EQ(canvas.Ops().size(), 1u);
        EXPECT_EQ(canvas.Ops()[0].Y1, TT + row.Bands[rhythm - 1][0]);
        EXPECT_EQ(canvas.Ops()[0].Y2, TT + row.Bands[rhythm - 1][1]);
        EXPECT_EQ(BarBand(rhythm, row.CellHeight),
                  (TBand{row.Bands[rhythm - 1][0], row.Bands[rhythm - 1][1]}));
    }
}

// Heights sit on both sides of each step: the pad grows at 22 and 25, the stick at 23, the strokes
// at 25. Height 60 shows that these widths then stay put while the box keeps growing.
INSTANTIATE_TEST_SUITE_P(
    Thresholds, SizeTable,
    ::testing::Values(TSizeRow{18, 2, 1, 1, 6, {1, 7, 12}, {{2, 7}, {7, 11}, {11, 16}}},
                      TSizeRow{21, 2, 1, 1, 7, {1, 8, 14}, {{2, 8}, {8, 13}, {13, 19}}},
                      TSizeRow{22, 3, 1, 1, 7, {1, 8, 15}, {{2, 8}, {8, 14}, {14, 20}}},
                      TSizeRow{23, 3, 1, 2, 7, {1, 8, 16}, {{2, 8}, {8, 15}, {15, 21}}},
                      TSizeRow{24, 3, 1, 2, 8, {1, 9, 16}, {{2, 9}, {9, 15}, {15, 22}}},
                      TSizeRow{25, 4, 2, 2, 8, {1, 9, 17}, {{2, 9}, {9, 16}, {16, 23}}},
                      TSizeRow{30, 4, 2, 2, 10, {1, 11, 20}, {{2, 11}, {11, 19}, {19, 28}}},
                      TSizeRow{60, 4, 2, 2, 20, {1, 21, 40}, {{2, 21}, {21, 39}, {39, 58}}}),
    [](const auto& info) { return "CellHeight" + std::to_string(info.param.CellHeight); });

// One rectangle of a bar: the month row it lies in and its left and right edges.
struct TBarPiece {
    int Month;
    int X1;
    int X2;
};

// DayPos is the end the bar grows from: direction 1 runs back from it, direction 2 forward.
struct TBarCase {
    const char* Name;
    std::uint8_t Month;
    std::uint8_t Direction;
    double DayPos;
    double Length;
    std::vector<TBarPiece> Pieces; // x relative to TableLeft
};

void PrintTo(const TBarCase& row, std::ostream* os) {
    *os << row.Name;
}

class PhaseBars : public Marks, public ::testing::WithParamInterface<TBarCase> {};

TEST_P(PhaseBars, CoverTheirDaysAndContinueIntoTheNeighbouringRow) {
    const TBarCase& row = GetParam();
    DrawPhaseBar(state, frame, canvas, row.Month, row.Direction, 2, row.DayPos, row.Length);
    const std::vector<TDrawOp>& ops = canvas.Ops();
    // The count also proves the cuts at the year's ends, where a bar leaving January or December
    // must not produce a second piece.
    ASSERT_EQ(ops.size(), row.Pieces.size());
    for (std::size_t i = 0; i < ops.size(); ++i) {
        SCOPED_TRACE(i);
        const TBarPiece& piece = row.Pieces[i];
        const int rowTop = TT + (piece.Month - 1) * 30;
        EXPECT_EQ(ops[i].Kind, TDrawKind::Rectangle);
        EXPECT_EQ(ops[i].X1, TL + piece.X1);
        EXPECT_EQ(ops[i].X2, TL + piece.X2);
        // 11 and 19 are the middle band at cell height 30, since these cases draw rhythm 2.
        EXPECT_EQ(ops[i].Y1, rowTop + 11);
        EXPECT_EQ(ops[i].Y2, rowTop + 19);
        EXPECT_EQ(ops[i].Settings.PenWidth, 1);
        EXPECT_EQ(ops[i].Settings.PenColor, state.EmoColor);
        EXPECT_EQ(ops[i].Settings.BrushColor, state.EmoColor);
        EXPECT_EQ(ops[i].Settings.BrushStyle, TBrushStyle::Solid);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PhaseBars,
    ::testing::Values(
        TBarCase{"BackwardInsideTheMonth", 3, 1, 10.5, 4.25, {{3, 125, 209}}},
        TBarCase{"BackwardStartingExactlyAtTheMonthStart", 3, 1, 4.0, 4.0, {{3, 0, 79}}},
        TBarCase{"BackwardCrossingTheMonthStart", 3, 1, 2.0, 5.5, {{3, 0, 40}, {2, 490, 559}}},
        TBarCase{"BackwardCutAtTheStartOfJanuary", 1, 1, 2.0, 5.5, {{1, 0, 40}}},
        TBarCase{"ForwardInsideTheMonth", 4, 2, 10.5, 4.25, {{4, 211, 295}}},
        TBarCase{"ForwardEndingExactlyAtTheMonthEnd", 4, 2, 26.0, 4.0, {{4, 521, 600}}},
        TBarCase{"ForwardCrossingTheMonthEnd", 4, 2, 26.0, 4.5, {{4, 521, 599}, {5, 0, 9}}},
        TBarCase{"ForwardCutAtTheEndOfDecember", 12, 2, 29.0, 5.0, {{12, 581, 619}}},
        TBarCase{"DecemberSpillAnchoredAt31", 12, 1, 31.0, 7.639115, {{12, 467, 619}}},
        TBarCase{"ZeroLengthBackward", 5, 1, 10.5, 0.0, {{5, 210, 209}}},
        TBarCase{"ZeroLengthForward", 5, 2, 10.5, 0.0, {{5, 211, 210}}}),
    [](const auto& info) { return std::string(info.param.Name); });

} // namespace
} // namespace kvarelon
