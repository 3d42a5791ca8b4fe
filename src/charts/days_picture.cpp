#include "charts/days_picture.h"

#include "charts/days_panel.h"
#include "table/mark_style.h"

#include <cstdlib>

namespace kvarelon {

namespace {

const QString DaysFont = QStringLiteral("Arial");
constexpr int LabelPoints = 8;
constexpr int CaptionPoints = 10;

void Line(TCanvas& canvas, int x1, int y1, int x2, int y2) {
    canvas.MoveTo(x1, y1);
    canvas.LineTo(x2, y2);
}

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
    canvas.Rectangle(layout.Left, layout.Top, layout.Right + 1, layout.Bottom + 1);

    const TColor weekend = WeekendColor(colours);
    canvas.SetBrushColor(weekend);
    canvas.SetPenColor(weekend);
    for (const int index : geometry.Weekends)
        canvas.Rectangle(DayLeft(layout, index), layout.Top + 1, DayLeft(layout, index + 1) + 1,
                         layout.Bottom);

    canvas.SetPenColor(colours.GridColor);
    for (int index = 1; index < layout.Count; ++index)
        Line(canvas, DayLeft(layout, index), layout.Top + 1, DayLeft(layout, index), layout.Bottom);
    // A month's first day stands after a wider line.
    canvas.SetPenWidth(2);
    for (const int index : geometry.MonthStarts)
        Line(canvas, DayLeft(layout, index), layout.Top + 1, DayLeft(layout, index),
             layout.Bottom - 1);
    canvas.SetPenWidth(1);
    for (const double edge : {1.0, -1.0})
        Line(canvas, layout.Left + 1, ValueY(layout, edge), layout.Right, ValueY(layout, edge));
    canvas.SetPenColor(colours.LabelColor);
    Line(canvas, layout.Left + 1, layout.ZeroY, layout.Right, layout.ZeroY);

    if (geometry.Today) {
        canvas.SetBrushStyle(TBrushStyle::Clear);
        canvas.SetPenColor(colours.NameColor);
        canvas.SetPenWidth(2);
        canvas.Rectangle(DayLeft(layout, *geometry.Today) + 1, layout.Top + 2,
                         DayLeft(layout, *geometry.Today + 1) + 1, layout.Bottom);
    }
    if (geometry.Chosen) {
        canvas.SetPenColor(colours.LabelColor);
        canvas.SetPenWidth(2);
        const int x = NoonX(layout, *geometry.Chosen);
        Line(canvas, x, layout.Top + 2, x, layout.Bottom - 1);
    }
}

// Each curve as a line through its points, then once more a pixel below where it runs flat
// and a pixel to the right where it runs steep, so that it is two pixels thick.
void DrawCurves(const TDaysPicture& picture, const TDaysGeometry& geometry, TCanvas& canvas) {
    canvas.SetPenWidth(1);
    for (int rhythm = 1; rhythm <= RhythmCount; ++rhythm) {
        const std::vector<QPoint>& curve = geometry.Curves[static_cast<std::size_t>(rhythm - 1)];
        if (curve.empty())
            continue;
        canvas.SetPenColor(RhythmColor(picture.Colours, rhythm));
        canvas.MoveTo(curve.front().x(), curve.front().y());
        for (std::size_t i = 1; i < curve.size(); ++i)
            canvas.LineTo(curve[i].x(), curve[i].y());
        for (std::size_t i = 1; i < curve.size(); ++i) {
            const QPoint& from = curve[i - 1];
            const QPoint& to = curve[i];
            const bool steep = std::abs(to.y() - from.y()) > std::abs(to.x() - from.x());
            const QPoint shift = steep ? QPoint(1, 0) : QPoint(0, 1);
            Line(canvas, from.x() + shift.x(), from.y() + shift.y(), to.x() + shift.x(),
                 to.y() + shift.y());
        }
    }
}

void DrawCrossingMarks(const TDaysPicture& picture, const TDaysGeometry& geometry,
                       TCanvas& canvas) {
    const int y = geometry.Layout.ZeroY;
    canvas.SetPenWidth(1);
    canvas.SetPenColor(picture.Colours.LabelColor);
    for (const TCrossingMark& mark : geometry.Crossings) {
        const int half = CrossingMarkHalfSide(mark.Crossing.Rhythm);
        canvas.SetBrushColor(RhythmColor(picture.Colours, mark.Crossing.Rhythm));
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
        canvas.TextOut(layout.Left - 4 - canvas.TextWidth(text),
                       ValueY(layout, value.Sine) - lineHeight / 2, text);
    }

    const int numbersY = layout.Bottom + 3;
    for (const TDaysLabel& label : geometry.DayNumbers) {
        const bool today = geometry.Today && *geometry.Today == label.DayIndex;
        SetDaysFont(canvas, LabelPoints, today, today ? colours.NameColor : colours.LabelColor);
        canvas.TextOut(NoonX(layout, label.DayIndex) - canvas.TextWidth(label.Text) / 2, numbersY,
                       label.Text);
    }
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
        const int square = lineHeight - 4;
        canvas.Rectangle(x, y + 2, x + square, y + 2 + square);
        x += square + 4;
        const QString name = QString::fromUtf8(names[static_cast<std::size_t>(rhythm - 1)]);
        canvas.SetBrushStyle(TBrushStyle::Clear);
        canvas.TextOut(x, y, name);
        x += canvas.TextWidth(name) + 14;
    }
}

} // namespace

TColor WeekendColor(const TChartColours& colours) {
    const TColor a = colours.TableColor;
    const TColor b = colours.BackColor;
    return Rgb((RedOf(a) + RedOf(b)) / 2, (GreenOf(a) + GreenOf(b)) / 2,
               (BlueOf(a) + BlueOf(b)) / 2);
}

int CrossingMarkHalfSide(int rhythm) {
    return 5 - rhythm;
}

void DrawDaysGeometry(const TDaysPicture& picture, const TDaysGeometry& geometry, TCanvas& canvas) {
    const QSize size = geometry.Layout.Size;
    canvas.SetPenWidth(1);
    canvas.SetBrushColor(picture.Colours.BackColor);
    canvas.SetPenColor(picture.Colours.BackColor);
    canvas.Rectangle(0, 0, size.width(), size.height());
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
