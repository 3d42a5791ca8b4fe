/*
 * Paints the days picture from back to front: the surround, the plot with its grid, the curves,
 * the passage squares, then the labels and the heading. Positions come from TDaysGeometry and
 * colours from the picture, so the drawing functions compute little beyond small pixel offsets.
 * They all share one canvas whose pen, brush and font stay as the previous step left them, so each
 * function sets what it depends on before it draws. DrawDaysPicture computes the geometry first;
 * DrawDaysGeometry accepts one that is ready.
 */
#include "charts/days_picture.h"

#include "charts/days_panel.h"
#include "table/mark_style.h"

#include <algorithm>

namespace kvarelon {

namespace {

const QString DaysFont = QStringLiteral("Arial");
constexpr int LabelPoints = 8;
constexpr int CaptionPoints = 10;

void Line(TCanvas& canvas, int x1, int y1, int x2, int y2) {
    canvas.MoveTo(x1, y1);
    canvas.LineTo(x2, y2);
}

// Also clears the brush, so that text drawn next leaves the pixels between its strokes as they
// are. A caller that sets a brush colour afterwards has to clear the brush again before writing.
void SetDaysFont(TCanvas& canvas, int points, bool bold, TColor colour) {
    canvas.SetFontName(DaysFont);
    canvas.SetFontSize(points);
    canvas.SetFontBold(bold);
    canvas.SetFontColor(colour);
    canvas.SetBrushStyle(TBrushStyle::Clear);
}

void DrawPlot(const TDaysPicture& picture, const TDaysGeometry& geometry, TCanvas& canvas) {
    const TChartColours& colours = picture.Colours;
    const TDaysLayout& layout = geometry.Layout;
    canvas.SetPenWidth(1);
    canvas.SetBrushColor(colours.TableColor);
    canvas.SetPenColor(colours.GridColor);
    // Rectangle leaves out its right and bottom coordinates, so the added 1 puts the border on
    // Right and Bottom themselves.
    canvas.Rectangle(layout.Left, layout.Top, layout.Right + 1, layout.Bottom + 1);

    const TColor weekend = WeekendColor(colours);
    // Pen and brush share the colour, so the shading shows no outline. Each column reaches onto
    // the next day's line position, which leaves no gap between Saturday and Sunday. It has to
    // come before the day lines, which are drawn over it.
    canvas.SetBrushColor(weekend);
    canvas.SetPenColor(weekend);
    for (const int index : geometry.Weekends)
        canvas.Rectangle(DayLeft(layout, index), layout.Top + 1, DayLeft(layout, index + 1) + 1,
                         layout.Bottom);

    canvas.SetPenColor(colours.GridColor);
    // A 1-pixel line stops before its end point, so ending at Bottom keeps the plot's border
    // whole.
    for (const int index : geometry.DayLines)
        Line(canvas, DayLeft(layout, index), layout.Top + 1, DayLeft(layout, index), layout.Bottom);
    // A month's first day stands after a wider line.
    canvas.SetPenWidth(2);
    // The 2-pixel pen also covers the end point, so these lines end one pixel earlier than the day
    // lines.
    for (const int index : geometry.MonthStarts)
        Line(canvas, DayLeft(layout, index), layout.Top + 1, DayLeft(layout, index),
             layout.Bottom - 1);
    canvas.SetPenWidth(1);
    for (const double edge : {1.0, -1.0})
        Line(canvas, layout.Left + 1, ValueY(layout, edge), layout.Right, ValueY(layout, edge));
    // The zero line follows the grid in the label colour and so stays unbroken where the day lines
    // cross it.
    canvas.SetPenColor(colours.LabelColor);
    Line(canvas, layout.Left + 1, layout.ZeroY, layout.Right, layout.ZeroY);

    if (geometry.Today) {
        // With a filled brush the frame would paint over the shading and the lines of today's
        // column.
        canvas.SetBrushStyle(TBrushStyle::Clear);
        canvas.SetPenColor(colours.NameColor);
        canvas.SetPenWidth(2);
        canvas.Rectangle(DayLeft(layout, *geometry.Today) + 1, layout.Top + 2,
                         DayLeft(layout, *geometry.Today + 1) + 1, layout.Bottom);
    }
    // Drawn after today's frame, so the chosen day's line remains visible when both are the same
    // day.
    if (geometry.Chosen) {
        canvas.SetPenColor(colours.LabelColor);
        canvas.SetPenWidth(2);
        const int x = NoonX(layout, *geometry.Chosen);
        Line(canvas, x, layout.Top + 2, x, layout.Bottom - 1);
    }
}

// Each curve as one stroke two pixels wide per pixel column: from the column's point to the
// next column's, so that the curve is two pixels thick whether it runs flat or steep. A 2-pixel
// pen covers the pixel before a line's start and its end pixel, hence the line from a pixel
// below the higher point to a pixel below the lower one.
void DrawCurves(const TDaysPicture& picture, const TDaysGeometry& geometry, TCanvas& canvas) {
    canvas.SetPenWidth(2);
    for (int rhythm = 1; rhythm <= RhythmCount; ++rhythm) {
        const std::vector<QPoint>& curve = geometry.Curves[static_cast<std::size_t>(rhythm - 1)];
        canvas.SetPenColor(RhythmColor(picture.Colours, rhythm));
        // Comparing i + 1 with the size, rather than i with size - 1, keeps an empty curve from
        // wrapping the unsigned value round; a curve of no points or one point draws nothing.
        for (std::size_t i = 0; i + 1 < curve.size(); ++i) {
            const int higher = std::min(curve[i].y(), curve[i + 1].y());
            const int lower = std::max(curve[i].y(), curve[i + 1].y());
            const int x = curve[i].x() + 1;
            // For neighbouring heights 40 and 43 the line runs from 41 to 44 and covers 40 to 44.
            // For 40 and 40 it runs from 41 to 41 and still covers 40 and 41.
            Line(canvas, x, higher + 1, x, lower + 1);
        }
    }
}

void DrawCrossingMarks(const TDaysPicture& picture, const TDaysGeometry& geometry,
                       TCanvas& canvas) {
    const int y = geometry.Layout.ZeroY;
    canvas.SetPenWidth(1);
    canvas.SetPenColor(picture.Colours.LabelColor);
    // Squares are painted in the order of geometry.Crossings. Where several share a moment, a
    // smaller one shows only if it comes after the larger one.
    for (const TCrossingMark& mark : geometry.Crossings) {
        const int half = CrossingMarkHalfSide(mark.Crossing.Rhythm);
        canvas.SetBrushColor(RhythmColor(picture.Colours, mark.Crossing.Rhythm));
        // The added 1 makes up for the edge Rectangle leaves out, so the square is centred on the
        // passage: a half side of 4 gives 9 pixels.
        canvas.Rectangle(mark.X - half, y - half, mark.X + half + 1, y + half + 1);
    }
}

void DrawLabels(const TDaysPicture& picture, const TDaysGeometry& geometry, TCanvas& canvas) {
    const TChartColours& colours = picture.Colours;
    const TDaysLayout& layout = geometry.Layout;
    SetDaysFont(canvas, LabelPoints, false, colours.LabelColor);
    const int lineHeight = canvas.TextHeight(QStringLiteral("A"));
    const struct {
        double Sine;
        const char* Text;
    } values[] = {{1.0, "+100"}, {0.0, "0"}, {-1.0, "-100"}};
    for (const auto& value : values) {
        const QString text = QString::fromLatin1(value.Text);
        // Right-aligned to end 4 pixels before the plot, and centred in height on the line the
        // label names.
        canvas.TextOut(layout.Left - 4 - canvas.TextWidth(text),
                       ValueY(layout, value.Sine) - lineHeight / 2, text);
    }

    const int numbersY = layout.Bottom + 3;
    for (const TDaysLabel& label : geometry.DayNumbers) {
        const bool today = geometry.Today && *geometry.Today == label.DayIndex;
        // The font is set before the width is measured, because today's number is bold and may be
        // wider than a regular one.
        SetDaysFont(canvas, LabelPoints, today, today ? colours.NameColor : colours.LabelColor);
        canvas.TextOut(NoonX(layout, label.DayIndex) - canvas.TextWidth(label.Text) / 2, numbersY,
                       label.Text);
    }
    // The last number drawn may have been today's, so the regular font and colour are set again
    // for the month names.
    SetDaysFont(canvas, LabelPoints, false, colours.LabelColor);
    for (const TDaysLabel& label : geometry.MonthNames)
        canvas.TextOut(DayLeft(layout, label.DayIndex) + 2, numbersY + lineHeight + 2, label.Text);
}

// The caption and the span's dates on the first line, the legend on the second.
void DrawHeading(const TDaysPicture& picture, const TDaysGeometry& geometry, TCanvas& canvas) {
    const TChartColours& colours = picture.Colours;
    const TDaysLayout& layout = geometry.Layout;
    SetDaysFont(canvas, CaptionPoints, true, colours.NameColor);
    canvas.TextOut(layout.Left, 4, picture.Caption);
    // front() and back() need at least one day; without days only the caption stands on this line.
    if (!geometry.Days.empty()) {
        const QString span = DayRussianDate(geometry.Days.front().Day) + QStringLiteral(" - ") +
                             DayRussianDate(geometry.Days.back().Day);
        SetDaysFont(canvas, CaptionPoints, false, colours.LabelColor);
        canvas.TextOut(layout.Right - canvas.TextWidth(span), 4, span);
    }

    static const std::array<const char*, RhythmCount> names{"физич.", "эмоц.", "интел."};
    SetDaysFont(canvas, LabelPoints + 1, false, colours.LabelColor);
    const int lineHeight = canvas.TextHeight(QStringLiteral("A"));
    int x = layout.Left;
    const int y = 24;
    for (int rhythm = 1; rhythm <= RhythmCount; ++rhythm) {
        const TColor colour = RhythmColor(colours, rhythm);
        canvas.SetBrushColor(colour);
        canvas.SetPenColor(colour);
        canvas.SetPenWidth(1);
        // The square is 4 pixels lower than the text and starts 2 pixels down, which centres it: a
        // text height of 14 gives a square of 10 with 2 pixels above and below.
        const int square = lineHeight - 4;
        canvas.Rectangle(x, y + 2, x + square, y + 2 + square);
        x += square + 4;
        const QString name = QString::fromUtf8(names[static_cast<std::size_t>(rhythm - 1)]);
        // The brush still holds the rhythm's colour from the square; cleared, it does not fill the
        // background of the name.
        canvas.SetBrushStyle(TBrushStyle::Clear);
        canvas.TextOut(x, y, name);
        x += canvas.TextWidth(name) + 14;
    }
}

} // namespace

TColor WeekendColor(const TChartColours& colours) {
    const TColor a = colours.TableColor;
    const TColor b = colours.BackColor;
    // Each channel is averaged on its own and rounded down: 255 and 200 give 227.
    return Rgb((RedOf(a) + RedOf(b)) / 2, (GreenOf(a) + GreenOf(b)) / 2,
               (BlueOf(a) + BlueOf(b)) / 2);
}

int CrossingMarkHalfSide(int rhythm) {
    // Gives 4, 3 and 2 for rhythms 1 to 3, hence squares of 9, 7 and 5 pixels.
    return 5 - rhythm;
}

void DrawDaysGeometry(const TDaysPicture& picture, const TDaysGeometry& geometry, TCanvas& canvas) {
    // The surround in four strips around the plot, which fills itself.
    const QSize size = geometry.Layout.Size;
    const TDaysLayout& layout = geometry.Layout;
    canvas.SetPenWidth(1);
    canvas.SetBrushColor(picture.Colours.BackColor);
    canvas.SetPenColor(picture.Colours.BackColor);
    // The strips meet the plot's rectangle without overlapping it: the top one ends just above
    // Top, the bottom one begins at Bottom + 1, and the side strips fill the rows between.
    // Together with the plot they cover the whole size, so nothing of an earlier picture remains.
    canvas.Rectangle(0, 0, size.width(), layout.Top);
    canvas.Rectangle(0, layout.Bottom + 1, size.width(), size.height());
    canvas.Rectangle(0, layout.Top, layout.Left, layout.Bottom + 1);
    canvas.Rectangle(layout.Right + 1, layout.Top, size.width(), layout.Bottom + 1);
    DrawPlot(picture, geometry, canvas);
    DrawCurves(picture, geometry, canvas);
    DrawCrossingMarks(picture, geometry, canvas);
    DrawLabels(picture, geometry, canvas);
    DrawHeading(picture, geometry, canvas);
}

void DrawDaysPicture(const TDaysPicture& picture, TCanvas& canvas, QSize size) {
    DrawDaysGeometry(picture, DaysGeometry(picture, size), canvas);
}

} // namespace kvarelon
