/*
 * Turns a month, a day position and a rhythm number into pixel rectangles and strokes of the year
 * table. Vertical places come from the cell height alone, through rounded thirds of the row, while
 * horizontal ones scale the day position by the cell width from the frame's left edge. Flags and
 * bars split the row by separate sums, so their edges differ by a pixel or so. Both drawing
 * functions set the pen and brush they need and leave them changed.
 */
#include "table/marks.h"

#include "rhythm/rounding.h"
#include "table/mark_style.h"

#include <cmath>

namespace kvarelon {

namespace {

// Round((numerator) / 3): a third never ends in an exact half.
int RoundThird(int numerator) {
    // The division has to be in floating point: 29 / 3.0 rounds to 10, where integer division
    // would cut it to 9.
    return static_cast<int>(RoundHalfEven(numerator / 3.0));
}

} // namespace

TColor RhythmColor(const TChartColours& colours, int rhythm) {
    switch (rhythm) {
    case 1:
        return colours.PhysColor;
    case 2:
        return colours.EmoColor;
    default:
        return colours.IntelColor;
    }
}

// For a height of 30 this gives a pad of 4, strokes, inset and stick of 2, and a box of 10 pixels.
TFlagSizes FlagSizes(int cellHeight) {
    TFlagSizes sizes;
    sizes.Pad = cellHeight <= 21 ? 2 : cellHeight <= 24 ? 3 : 4;
    sizes.StrokeWidth = cellHeight <= 24 ? 1 : 2;
    sizes.Inset = sizes.StrokeWidth;
    sizes.StickWidth = cellHeight <= 22 ? 1 : 2;
    sizes.BoxHeight = RoundThird(cellHeight - 1);
    return sizes;
}

int FlagBoxTop(int rhythm, int cellHeight) {
    switch (rhythm) {
    case 1:
        return 1;
    case 2:
        return 1 + RoundThird(cellHeight - 1);
    default:
        // Measured up from the lower edge, so rounding never moves the flag off it: at height 30
        // the three boxes start at 1, 11 and 20.
        return cellHeight - RoundThird(cellHeight - 1);
    }
}

TBand BarBand(int rhythm, int cellHeight) {
    // Held as plain integers: a row lower than 4 pixels gives bands of a pixel or less instead
    // of wrapping round to a band hundreds of pixels high.
    const int oneThird = RoundThird(cellHeight - 4) + 2;
    // Rounded from the whole rather than by doubling the first third, so errors don't add up.
    // Height 30 gives the bands 2 to 11, 11 to 19 and 19 to 28, each starting where the one before
    // ends.
    const int twoThirds = RoundThird(2 * (cellHeight - 4)) + 2;
    switch (rhythm) {
    case 1:
        return {2, oneThird};
    case 2:
        return {oneThird, twoThirds};
    default:
        return {twoThirds, cellHeight - 2};
    }
}

TFlagPlace FlagPlace(const TChartPicture& picture, const TTableFrame& frame, std::uint8_t rhythm,
                     std::uint8_t month, double dayPos) {
    const int cw = picture.CellWidth;
    const int ch = picture.CellHeight;
    const double wholeDays = std::trunc(dayPos);
    TFlagPlace place;
    // Position 0.0 is the start of day 1. With 20-pixel cells, 3.5 puts the stick 60 + 10 pixels
    // right of the table's edge.
    place.StickX = frame.Left + static_cast<int>(wholeDays) * cw +
                   static_cast<int>(std::trunc((dayPos - wholeDays) * cw));
    place.RowTop = frame.Top + (month - 1) * ch;
    const TFlagSizes sizes = FlagSizes(ch);
    place.BoxTop = place.RowTop + FlagBoxTop(rhythm, ch);
    place.BoxBottom = place.BoxTop + sizes.BoxHeight;
    place.BoxLeft = place.StickX - sizes.Pad - cw / 2;
    place.BoxRight = place.StickX + sizes.Pad + cw / 2;
    return place;
}

void DrawFlag(const TChartPicture& picture, const TTableFrame& frame, TCanvas& canvas,
              std::uint8_t rhythm, std::uint8_t crossing, std::uint8_t month, double dayPos) {
    const int ch = picture.CellHeight;
    const TFlagPlace place = FlagPlace(picture, frame, rhythm, month, dayPos);
    const int stickX = place.StickX;
    const int rowTop = place.RowTop;
    const TFlagSizes sizes = FlagSizes(ch);

    const TColor colour = RhythmColor(picture, rhythm);
    canvas.SetBrushColor(colour);
    canvas.SetPenColor(colour);
    const int boxTop = place.BoxTop;
    const int boxBottom = place.BoxBottom;
    const int boxLeft = place.BoxLeft;
    const int boxRight = place.BoxRight;
    canvas.SetPenWidth(1);
    canvas.Rectangle(boxLeft, boxTop, boxRight, boxBottom);

    // A minus sign on each side of the stick; one of them becomes a plus: on the right when the
    // rhythm passes from its minus half into its plus half, on the left for the opposite.
    canvas.SetPenWidth(sizes.StrokeWidth);
    canvas.SetPenColor(clWhite);
    const int midY = (boxTop + boxBottom) / 2;
    canvas.MoveTo(boxLeft + sizes.Pad, midY);
    canvas.LineTo(stickX - sizes.Pad, midY);
    canvas.MoveTo(stickX + sizes.Pad, midY);
    canvas.LineTo(boxRight - sizes.Pad, midY);
    // The upright stroke crosses the middle of one minus. With the stick at 70 and a box from 56
    // to 84, it stands at 77 for crossing 1, otherwise at 63.
    const int plusX = crossing == 1 ? (boxRight + stickX) / 2 : (boxLeft + stickX) / 2;
    canvas.MoveTo(plusX, boxTop + sizes.Inset);
    canvas.LineTo(plusX, boxBottom - sizes.Inset);

    // The stick comes last so that it runs unbroken over the box.
    canvas.SetPenWidth(sizes.StickWidth);
    canvas.SetPenColor(picture.FlagStickColor);
    canvas.MoveTo(stickX, rowTop + 1);
    canvas.LineTo(stickX, rowTop + ch - 1);
}

void DrawPhaseBar(const TChartPicture& picture, const TTableFrame& frame, TCanvas& canvas,
                  std::uint8_t month, std::uint8_t direction, std::uint8_t rhythm, double dayPos,
                  double length) {
    const int cw = picture.CellWidth;
    const int ch = picture.CellHeight;
    const int tl = frame.Left;
    const int startX = tl + static_cast<int>(std::trunc(cw * dayPos));
    const int rowTop = frame.Top + (month - 1) * ch;

    canvas.SetPenWidth(1);
    const TColor colour = RhythmColor(picture, rhythm);
    canvas.SetPenColor(colour);
    canvas.SetBrushColor(colour);

    const TBand band = BarBand(rhythm, ch);
    // The row is a parameter so that the continuation in a neighbouring month keeps the same band.
    const auto bar = [&](int row, int x1, int x2) {
        canvas.Rectangle(x1, row + band.Top, x2, row + band.Bottom);
    };
    const auto x = [&](double days) { return tl + static_cast<int>(std::trunc(days * cw)); };

    // The rest of a bar that crosses the month's start or end goes into the neighbouring row,
    // but never before January or after December.
    if (direction == 1) {
        if (dayPos - length >= 0.0) {
            bar(rowTop, x(dayPos - length), startX - 1);
        } else {
            bar(rowTop, tl, startX);
            if (month >= 2) {
                // What is left over is measured back from the end of the previous month, not from
                // column 31. A bar of 5 days back from 2.5 in March covers the last 2.5 days of
                // February. Only one neighbouring row is drawn, so the rest must fit into that
                // month.
                const double rest = length - dayPos;
                const int monthEnd = tl + frame.MonthDays[month - 1] * cw;
                bar(rowTop - ch, monthEnd - static_cast<int>(std::trunc(cw * rest)), monthEnd - 1);
            }
        }
    } else {
        const int days = frame.MonthDays[month];
        if (dayPos + length <= days) {
            bar(rowTop, startX + 1, x(dayPos + length));
        } else {
            bar(rowTop, startX + 1, tl + days * cw - 1);
            if (month <= 11) {
                // From position 29 in a 31-day month, 5 days forward leave 3 for the next row,
                // starting at its left edge.
                const double rest = dayPos + length - days;
                bar(rowTop + ch, tl, tl + static_cast<int>(std::trunc(cw * rest)) - 1);
            }
        }
    }
}

} // namespace kvarelon
