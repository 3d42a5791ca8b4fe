/*
 * Checks brush, position and colour rules without pixels, by reading back the coordinates and
 * settings stored with each recorded operation.
 */
#include "platform/recording_canvas.h"

#include <gtest/gtest.h>

namespace kvarelon {
namespace {

TEST(CanvasSettings, SettingBrushColourMakesAClearBrushSolid) {
    TRecordingCanvas canvas;
    canvas.SetBrushStyle(TBrushStyle::Clear);
    canvas.SetBrushColor(Rgb(1, 2, 3));
    canvas.Rectangle(0, 0, 5, 5);
    ASSERT_EQ(canvas.Ops().size(), 1u);
    EXPECT_EQ(canvas.Ops()[0].Settings.BrushStyle, TBrushStyle::Solid);
    EXPECT_EQ(canvas.Ops()[0].Settings.BrushColor, Rgb(1, 2, 3));
}

TEST(CanvasSettings, LineToDrawsFromTheCurrentPositionAndMovesIt) {
    TRecordingCanvas canvas;
    canvas.MoveTo(1, 2);
    canvas.LineTo(5, 2);
    canvas.LineTo(5, 9);
    // MoveTo records nothing itself; the second line starts at 5,2, where the first ended.
    ASSERT_EQ(canvas.Ops().size(), 2u);
    EXPECT_EQ(canvas.Ops()[0].X1, 1);
    EXPECT_EQ(canvas.Ops()[0].X2, 5);
    EXPECT_EQ(canvas.Ops()[1].X1, 5);
    EXPECT_EQ(canvas.Ops()[1].Y1, 2);
    EXPECT_EQ(canvas.Ops()[1].Y2, 9);
}

TEST(ColourValues, RedIsTheLowByte) {
    // 255 fills the low byte and 128, or 0x80, the next, while FromHex takes red from the high
    // end.
    EXPECT_EQ(Rgb(255, 128, 0), 0x0080FFu);
    EXPECT_EQ(FromHex(0xFF8000), Rgb(255, 128, 0));
}

} // namespace
} // namespace kvarelon
