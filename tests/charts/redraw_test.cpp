/*
 * Pins the vertical layout of the chart: where the table starts for each mode and cell height, and
 * how the striped backdrop is sized and coloured. Drawing goes to a recording canvas, so the tests
 * read coordinates and pen and brush settings from the list of operations, in drawing order,
 * without looking at pixels.
 */
#include "charts/redraw.h"
#include "platform/recording_canvas.h"

#include <gtest/gtest.h>

namespace kvarelon {
namespace {

TEST(TableTop, PerModeRoundedHalfToEven) {
    struct Case {
        TChartMode Mode;
        std::uint16_t CellHeight;
        std::uint16_t Expected;
    };
    // The rows fit 2.7, 2.2 and 2.5 cell heights for compatibility, biorhythm and no mode. Exact
    // halves show the rounding: 15 * 2.7 = 40.5 goes down to 40, while 25 * 2.7 = 67.5 goes up to
    // 68.
    const Case cases[] = {
        {TChartMode::cmCompatibility, 5, 14},  {TChartMode::cmCompatibility, 15, 40},
        {TChartMode::cmCompatibility, 25, 68}, {TChartMode::cmCompatibility, 35, 94},
        {TChartMode::cmCompatibility, 30, 81}, {TChartMode::cmBiorhythm, 15, 33},
        {TChartMode::cmBiorhythm, 30, 66},     {TChartMode::cmBiorhythm, 60, 132},
        {TChartMode::cmNone, 30, 75},          {TChartMode::cmNone, 15, 38},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "mode " << static_cast<int>(c.Mode) << " height " << c.CellHeight);
        EXPECT_EQ(TableTopFor(c.Mode, c.CellHeight), c.Expected);
    }
}

TEST(Backdrop, StripeHeightFollowsTheOuterHeight) {
    struct Case {
        int OuterHeight;
        int Stripe;
    };
    // The rows fit (height - 60) / 20 cut toward zero: 500 gives 22, 79 gives 0, and 41 gives 0
    // rather than a negative stripe.
    const Case cases[] = {{540, 24}, {500, 22}, {80, 1}, {79, 0}, {41, 0}, {60, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.OuterHeight);
        EXPECT_EQ(BackdropStripeHeight(c.OuterHeight), c.Stripe);
    }
}

TEST(Backdrop, TwentySixStripesFromLightToDeeperBlue) {
    TRecordingCanvas canvas;
    DrawBackdrop(canvas, QSize(800, 540));
    const auto& ops = canvas.Ops();
    ASSERT_EQ(ops.size(), 26u);
    // The count stays 26 although 26 * 24 = 624 exceeds the height of 540, so the last three
    // stripes start below it.
    for (int i = 0; i < 26; ++i) {
        SCOPED_TRACE(i);
        const TDrawOp& op = ops[static_cast<std::size_t>(i)];
        EXPECT_EQ(op.Kind, TDrawKind::Rectangle);
        EXPECT_EQ(op.X1, 0);
        EXPECT_EQ(op.Y1, i * 24);
        EXPECT_EQ(op.X2, 800);
        EXPECT_EQ(op.Y2, (i + 1) * 24);
        EXPECT_EQ(op.Settings.BrushColor, Rgb(170 - 5 * i, 186, 255 - 8 * i));
        EXPECT_EQ(op.Settings.BrushStyle, TBrushStyle::Solid);
        EXPECT_EQ(op.Settings.PenColor, Rgb(175 - 5 * i, 190, 255 - 8 * i));
        EXPECT_EQ(op.Settings.PenWidth, 1);
    }
}

TEST(RedrawChart, BackdropWhenNothingIsComputed) {
    TChartPicture picture;
    TRecordingCanvas canvas;
    RedrawChart(picture, canvas, QSize(800, 540));
    ASSERT_EQ(canvas.Ops().size(), 26u);
}

// The table's top follows the mode of each drawing, whatever chart was drawn before.
TEST(RedrawChart, PutsTheTableAtTheTopOfTheMode) {
    TChartPicture state;
    state.CellHeight = 35;
    state.ChartMode = TChartMode::cmCompatibility;
    state.Year = 2009;
    state.Birth1.Year = 1980;
    state.Birth1.Month = 3;
    state.Birth1.Day = 15;
    state.Birth2.Year = 1982;
    state.Birth2.Month = 11;
    state.Birth2.Day = 2;
    TRecordingCanvas canvas;
    RedrawChart(state, canvas, QSize(800, 540));
    ASSERT_GE(canvas.Ops().size(), 2u);
    // Operation 1 starts at the table's top: 35 * 2.7 = 94.5, rounded to the even 94.
    EXPECT_EQ(canvas.Ops()[1].Y1, 94);
    state.ChartMode = TChartMode::cmBiorhythm;
    state.CellHeight = 15;
    state.BioBirth.Year = 1980;
    state.BioBirth.Month = 3;
    state.BioBirth.Day = 15;
    // Index 1 below must belong to the second drawing, so the first one's operations have to go.
    canvas.Clear();
    RedrawChart(state, canvas, QSize(800, 540));
    ASSERT_GE(canvas.Ops().size(), 2u);
    EXPECT_EQ(canvas.Ops()[1].Y1, 33);
}

} // namespace
} // namespace kvarelon
