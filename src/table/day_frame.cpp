#include "table/day_frame.h"

namespace kvarelon {

void DrawDayFrame(const TChartPicture& picture, const TTableFrame& frame, TCanvas& canvas,
                  int month, int day) {
    const int cw = picture.CellWidth;
    const int ch = picture.CellHeight;
    const int left = frame.Left + (day - 1) * cw;
    const int top = frame.Top + (month - 1) * ch;
    // A 2-pixel pen covers the pixel before each edge and the edge itself: the frame stands
    // on the grid lines around the cell and leaves its inside free.
    canvas.SetBrushStyle(TBrushStyle::Clear);
    canvas.SetPenColor(picture.NameColor);
    canvas.SetPenWidth(2);
    canvas.Rectangle(left, top, left + cw + 1, top + ch + 1);
}

} // namespace kvarelon
