// The days picture on the recording canvas and on an image: the passages through zero stand
// where sines of Julian day counts, worked out here, pass zero, the curves reach the band's
// edges, and the chosen day, today and the weekends stand in the columns of their dates.
#include "charts/days_picture.h"
#include "platform/qt_canvas.h"
#include "platform/recording_canvas.h"
#include "state/palette.h"
#include "table/mark_style.h"

#include <QRegularExpression>

#include <QDate>
#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>

namespace kvarelon {
namespace {

constexpr QSize Size{800, 500};

long JulianDay(int year, int month, int day) {
    const int a = (14 - month) / 12;
    const long y = year + 4800 - a;
    const int m = month + 12 * a - 3;
    return day + (153 * m + 2) / 5 + 365 * y + y / 4 - 32083;
}

// Клён, born 15 March 1980 at 10 h, over `count` days from `first`.
TDaysPicture Klyon(TChartDay first, int count, TPalette palette = TPalette::Normal) {
    TDaysPicture picture;
    ApplyPalette(picture.Colours, palette);
    picture.Birth = {1980, 3, 15, 10};
    picture.Caption = QStringLiteral("Клён  15.3.1980г__10ч");
    picture.First = first;
    picture.Count = count;
    return picture;
}

// Days from the birth moment to 00:00 of the first day, counted here.
double StartAge(const TDaysPicture& picture) {
    return static_cast<double>(
               JulianDay(picture.First.Year, picture.First.Month, picture.First.Day) -
               JulianDay(picture.Birth.Year, picture.Birth.Month, picture.Birth.Day)) -
           picture.Birth.Hour / 24.0;
}

struct TExpectedPassage {
    int Rhythm = 1;
    bool Rising = true; // from minus into plus
    double Days = 0.0;  // after 00:00 of the first day
};

// Every moment of the span at which a rhythm is a whole number of half periods old.
std::vector<TExpectedPassage> ExpectedPassages(const TDaysPicture& picture) {
    std::vector<TExpectedPassage> passages;
    const double start = StartAge(picture);
    for (int rhythm = 1; rhythm <= 3; ++rhythm) {
        const double half = RhythmPeriods[static_cast<std::size_t>(rhythm - 1)] / 2.0;
        for (long k = static_cast<long>(std::ceil(start / half)); k * half < start + picture.Count;
             ++k)
            passages.push_back({rhythm, k % 2 == 0, k * half - start});
    }
    return passages;
}

// The strokes of a rhythm's curve as the recording canvas got them: one vertical line two pixels
// wide per pixel column.
std::vector<const TDrawOp*> CurveStrokes(const std::vector<TDrawOp>& ops, TColor colour) {
    std::vector<const TDrawOp*> strokes;
    for (const TDrawOp& op : ops) {
        if (op.Kind == TDrawKind::Line && op.Settings.PenColor == colour &&
            op.Settings.PenWidth == 2 && op.X1 == op.X2)
            strokes.push_back(&op);
    }
    return strokes;
}

// Each stroke joins a point of the curve to the next one's: it covers the rows from the higher
// point to the lower one, one pixel more below, in the column of the point and the next.
void ExpectStrokesJoinThePoints(const std::vector<const TDrawOp*>& strokes,
                                const std::vector<QPoint>& curve) {
    ASSERT_EQ(strokes.size() + 1, curve.size());
    for (std::size_t i = 0; i < strokes.size(); ++i) {
        const TDrawOp& stroke = *strokes[i];
        ASSERT_EQ(stroke.X1, curve[i].x() + 1);
        // A 2-pixel pen covers from a pixel above its start down to its end.
        ASSERT_EQ(std::min(stroke.Y1, stroke.Y2) - 1, std::min(curve[i].y(), curve[i + 1].y()));
        ASSERT_EQ(std::max(stroke.Y1, stroke.Y2), std::max(curve[i].y(), curve[i + 1].y()) + 1);
    }
}

// The band's edges: the two horizontal grid lines across the whole plot.
std::pair<int, int> BandEdges(const std::vector<TDrawOp>& ops, const TDaysPicture& picture,
                              const TDaysLayout& layout) {
    std::vector<int> rows;
    for (const TDrawOp& op : ops) {
        if (op.Kind == TDrawKind::Line && op.Settings.PenColor == picture.Colours.GridColor &&
            op.Y1 == op.Y2 && op.X1 == layout.Left + 1 && op.X2 == layout.Right)
            rows.push_back(op.Y1);
    }
    EXPECT_EQ(rows.size(), 2u);
    return {*std::min_element(rows.begin(), rows.end()),
            *std::max_element(rows.begin(), rows.end())};
}

// The x of the middle of the day number drawn for the day, or none.
std::optional<int> DayNumberMiddle(TRecordingCanvas& canvas, const TDaysLayout& layout, int day) {
    for (const TDrawOp& op : canvas.Ops()) {
        if (op.Kind == TDrawKind::Text && op.Text == QString::number(day) &&
            op.Y1 > layout.Bottom) {
            TRecordingCanvas measure;
            measure.SetSettings(op.Settings);
            return op.X1 + measure.TextWidth(op.Text) / 2;
        }
    }
    return std::nullopt;
}

struct TSpanCase {
    TChartDay First;
    int Count;
};

void PrintTo(const TSpanCase& span, std::ostream* os) {
    *os << span.Count << " days from " << span.First.Year << "-" << int{span.First.Month} << "-"
        << int{span.First.Day};
}

class DaysPicture : public ::testing::TestWithParam<TSpanCase> {};

TEST_P(DaysPicture, PassagesStandWhereTheRhythmsPassZero) {
    const TDaysPicture picture = Klyon(GetParam().First, GetParam().Count);
    const TDaysGeometry geometry = DaysGeometry(picture, Size);
    const TDaysLayout& layout = geometry.Layout;
    TRecordingCanvas canvas;
    DrawDaysGeometry(picture, geometry, canvas);
    const std::vector<TDrawOp>& ops = canvas.Ops();

    for (int rhythm = 1; rhythm <= 3; ++rhythm) {
        ExpectStrokesJoinThePoints(CurveStrokes(ops, RhythmColor(picture.Colours, rhythm)),
                                   geometry.Curves[static_cast<std::size_t>(rhythm - 1)]);
    }
    const std::vector<TExpectedPassage> expected = ExpectedPassages(picture);
    ASSERT_EQ(geometry.Crossings.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const TExpectedPassage& passage = expected[i];
        const int x = layout.Left + static_cast<int>(std::floor(passage.Days * layout.DayWidth));
        SCOPED_TRACE(testing::Message()
                     << "rhythm " << passage.Rhythm << " at day " << passage.Days << ", x " << x);
        EXPECT_EQ(geometry.Crossings[i].Crossing.Rhythm, passage.Rhythm);
        EXPECT_EQ(geometry.Crossings[i].X, x);

        // Its square on the zero line.
        const TColor colour = RhythmColor(picture.Colours, passage.Rhythm);
        const int half = CrossingMarkHalfSide(passage.Rhythm);
        EXPECT_TRUE(std::any_of(ops.begin(), ops.end(), [&](const TDrawOp& op) {
            return op.Kind == TDrawKind::Rectangle && op.Settings.BrushColor == colour &&
                   op.X1 == x - half && op.X2 == x + half + 1 && op.Y1 == layout.ZeroY - half &&
                   op.Y2 == layout.ZeroY + half + 1;
        }));

        // Near the passage the curve leaves the side it comes from at the passage's pixel
        // and reaches the other side within the pixels where its value rounds to zero.
        const std::vector<QPoint>& curve =
            geometry.Curves[static_cast<std::size_t>(passage.Rhythm - 1)];
        ASSERT_EQ(static_cast<int>(curve.size()), layout.Right - layout.Left + 1);
        const auto side = [&](const QPoint& point) {
            const int above = point.y() < layout.ZeroY ? 1 : point.y() > layout.ZeroY ? -1 : 0;
            return passage.Rising ? above : -above;
        };
        int lastBefore = -1;
        int firstAfter = -1;
        for (const QPoint& point : curve) {
            if (std::abs(point.x() - x) > 20)
                continue;
            if (side(point) < 0)
                lastBefore = point.x();
            if (side(point) > 0 && firstAfter < 0)
                firstAfter = point.x();
        }
        if (lastBefore >= 0 && firstAfter >= 0) {
            EXPECT_LT(lastBefore, firstAfter);
            EXPECT_LE(lastBefore, x);
            EXPECT_GE(firstAfter, x + 1);
            EXPECT_LE(firstAfter - lastBefore, 3);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Spans, DaysPicture,
                         ::testing::Values(TSpanCase{{2009, 1, 1}, 14}, TSpanCase{{2009, 1, 1}, 28},
                                           TSpanCase{{2008, 12, 20}, 91},
                                           // Across 29 February 1900 of the charts' calendar.
                                           TSpanCase{{1900, 2, 10}, 28}));

// Over three months each rhythm reaches its top and its bottom: exactly the band's edges, at
// the moments a quarter period before and after its passages.
TEST(DaysPictureCurves, ReachTheBandsEdgesAtTheirTopsAndBottoms) {
    const TDaysPicture picture = Klyon({2008, 12, 20}, 91);
    const TDaysGeometry geometry = DaysGeometry(picture, Size);
    const TDaysLayout& layout = geometry.Layout;
    TRecordingCanvas canvas;
    DrawDaysGeometry(picture, geometry, canvas);
    const auto [top, bottom] = BandEdges(canvas.Ops(), picture, layout);
    EXPECT_EQ(top, layout.ZeroY - layout.Amplitude);
    EXPECT_EQ(bottom, layout.ZeroY + layout.Amplitude);

    const double start = StartAge(picture);
    for (int rhythm = 1; rhythm <= 3; ++rhythm) {
        SCOPED_TRACE(rhythm);
        const double period = RhythmPeriods[static_cast<std::size_t>(rhythm - 1)];
        const std::vector<QPoint>& curve = geometry.Curves[static_cast<std::size_t>(rhythm - 1)];
        ASSERT_FALSE(curve.empty());
        const auto [lowest, highest] =
            std::minmax_element(curve.begin(), curve.end(),
                                [](const QPoint& a, const QPoint& b) { return a.y() < b.y(); });
        EXPECT_EQ(lowest->y(), top);
        EXPECT_EQ(highest->y(), bottom);
        // A quarter period after a whole period the rhythm is at its top.
        for (long k = static_cast<long>(std::ceil((start - period / 4.0) / period));
             k * period + period / 4.0 < start + picture.Count; ++k) {
            const double days = k * period + period / 4.0 - start;
            const int column = static_cast<int>(std::lround(days * layout.DayWidth));
            EXPECT_EQ(curve[static_cast<std::size_t>(column)].y(), top) << days;
            const double low = days + period / 2.0;
            if (low < picture.Count) {
                const int lowColumn = static_cast<int>(std::lround(low * layout.DayWidth));
                EXPECT_EQ(curve[static_cast<std::size_t>(lowColumn)].y(), bottom) << low;
            }
        }
    }
}

// The chosen day's line, today's frame and the weekends' shading stand in the columns whose day
// numbers are those dates (the weekends found by QDate).
TEST(DaysPictureMarks, StandInTheColumnsOfTheirDates) {
    TDaysPicture picture = Klyon({2009, 1, 1}, 28);
    picture.Today = TChartDay{2009, 1, 14};
    picture.Chosen = TChartDay{2009, 1, 20};
    const TDaysGeometry geometry = DaysGeometry(picture, Size);
    const TDaysLayout& layout = geometry.Layout;
    TRecordingCanvas canvas;
    DrawDaysGeometry(picture, geometry, canvas);
    const std::vector<TDrawOp>& ops = canvas.Ops();
    const TChartColours& colours = picture.Colours;

    const std::optional<int> chosenMiddle = DayNumberMiddle(canvas, layout, 20);
    ASSERT_TRUE(chosenMiddle.has_value());
    const auto chosen = std::find_if(ops.begin(), ops.end(), [&](const TDrawOp& op) {
        return op.Kind == TDrawKind::Line && op.Settings.PenColor == colours.LabelColor &&
               op.Settings.PenWidth == 2 && op.X1 == op.X2;
    });
    ASSERT_NE(chosen, ops.end());
    EXPECT_LE(std::abs(chosen->X1 - *chosenMiddle), 1);
    EXPECT_EQ(DayIndexAt(layout, chosen->X1), std::optional<int>(19));
    EXPECT_LE(chosen->Y1, layout.Top + 2);
    EXPECT_GE(chosen->Y2, layout.Bottom - 1);

    const std::optional<int> todayMiddle = DayNumberMiddle(canvas, layout, 14);
    ASSERT_TRUE(todayMiddle.has_value());
    const auto today = std::find_if(ops.begin(), ops.end(), [&](const TDrawOp& op) {
        return op.Kind == TDrawKind::Rectangle && op.Settings.BrushStyle == TBrushStyle::Clear &&
               op.Settings.PenColor == colours.NameColor;
    });
    ASSERT_NE(today, ops.end());
    EXPECT_LT(today->X1, *todayMiddle);
    EXPECT_GT(today->X2, *todayMiddle);
    EXPECT_LT(today->X2 - today->X1, 2 * layout.DayWidth);

    const TColor weekend = WeekendColor(colours);
    std::vector<const TDrawOp*> shaded;
    for (const TDrawOp& op : ops) {
        if (op.Kind == TDrawKind::Rectangle && op.Settings.BrushColor == weekend &&
            op.Settings.BrushStyle == TBrushStyle::Solid)
            shaded.push_back(&op);
    }
    int weekendDays = 0;
    for (int day = 1; day <= 28; ++day) {
        if (QDate(2009, 1, day).dayOfWeek() < 6)
            continue;
        ++weekendDays;
        const std::optional<int> middle = DayNumberMiddle(canvas, layout, day);
        ASSERT_TRUE(middle.has_value());
        EXPECT_TRUE(std::any_of(shaded.begin(), shaded.end(), [&](const TDrawOp* op) {
            return op->X1 < *middle && *middle < op->X2;
        })) << day;
    }
    EXPECT_EQ(static_cast<int>(shaded.size()), weekendDays);

    // Every column answers with its own day, the plot's edges with none.
    for (int index = 0; index < layout.Count; ++index) {
        EXPECT_EQ(DayIndexAt(layout, DayLeft(layout, index)), std::optional<int>(index));
        EXPECT_EQ(DayIndexAt(layout, DayLeft(layout, index + 1) - 1), std::optional<int>(index));
    }
    EXPECT_FALSE(DayIndexAt(layout, layout.Left - 1).has_value());
    EXPECT_FALSE(DayIndexAt(layout, layout.Right).has_value());
}

// Four weeks have a line between every two days; three months, whose columns are narrow, only
// before each Monday (found by QDate).
TEST(DaysPictureGrid, ThinsOutToWeeksInNarrowColumns) {
    const TDaysGeometry fourWeeks = DaysGeometry(Klyon({2009, 1, 1}, 28), Size);
    ASSERT_EQ(fourWeeks.DayLines.size(), 27u);
    for (int i = 0; i < 27; ++i)
        EXPECT_EQ(fourWeeks.DayLines[static_cast<std::size_t>(i)], i + 1);
    const TDaysGeometry threeMonths = DaysGeometry(Klyon({2008, 12, 20}, 91), Size);
    std::vector<int> mondays;
    for (int i = 1; i < 91; ++i) {
        if (QDate(2008, 12, 20).addDays(i).dayOfWeek() == 1)
            mondays.push_back(i);
    }
    EXPECT_EQ(threeMonths.DayLines, mondays);
}

TEST(DaysPictureLabels, NameEachMonthWhereItStarts) {
    const TDaysPicture picture = Klyon({2008, 12, 20}, 91);
    TRecordingCanvas canvas;
    DrawDaysPicture(picture, canvas, Size);
    QStringList names;
    for (const TDrawOp& op : canvas.Ops()) {
        if (op.Kind == TDrawKind::Text &&
            op.Text.contains(QRegularExpression(QStringLiteral("[а-я]{4}"))) &&
            op.Y1 > DaysLayout(Size, 91).Bottom)
            names << op.Text;
    }
    EXPECT_EQ(names, (QStringList{QStringLiteral("декабрь 2008"), QStringLiteral("январь 2009"),
                                  QStringLiteral("февраль"), QStringLiteral("март")}));
}

// On pixels: each passage's square in its rhythm's colour on the zero line, the chosen day's
// line down the plot, and every curve within the band with its thickness.
TEST(DaysPicturePixels, MarksAndCurvesLandOnTheirPixels) {
    TDaysPicture picture = Klyon({2008, 12, 20}, 91);
    picture.Chosen = TChartDay{2009, 2, 2};
    const TDaysGeometry geometry = DaysGeometry(picture, Size);
    const TDaysLayout& layout = geometry.Layout;
    QImage image(Size, QImage::Format_RGB32);
    image.fill(Qt::black);
    {
        TQtCanvas canvas(image);
        DrawDaysGeometry(picture, geometry, canvas);
    }
    const auto colourAt = [&](int x, int y) {
        const QRgb pixel = image.pixel(x, y);
        return Rgb(qRed(pixel), qGreen(pixel), qBlue(pixel));
    };

    for (const TExpectedPassage& passage : ExpectedPassages(picture)) {
        const int x = layout.Left + static_cast<int>(std::floor(passage.Days * layout.DayWidth));
        // Passages of other rhythms close by may cover the square.
        bool alone = true;
        for (const TExpectedPassage& other : ExpectedPassages(picture)) {
            if (other.Rhythm != passage.Rhythm && std::abs(other.Days - passage.Days) * 8 < 10)
                alone = false;
        }
        if (alone) {
            EXPECT_EQ(colourAt(x, layout.ZeroY), RhythmColor(picture.Colours, passage.Rhythm))
                << passage.Days;
        }
    }

    const int chosenX = NoonX(layout, 44); // 2 February is the 45th day from 20 December
    EXPECT_EQ(DayIndexAt(layout, chosenX), std::optional<int>(44));
    int lineRows = 0;
    for (int y = layout.Top + 2; y < layout.Bottom; ++y)
        lineRows += colourAt(chosenX, y) == picture.Colours.LabelColor ? 1 : 0;
    EXPECT_GT(lineRows, (layout.Bottom - layout.Top) * 9 / 10);

    for (int rhythm = 1; rhythm <= 3; ++rhythm) {
        const TColor colour = RhythmColor(picture.Colours, rhythm);
        int highest = Size.height();
        int lowest = -1;
        for (int y = layout.Top; y <= layout.Bottom; ++y) {
            for (int x = layout.Left; x <= layout.Right; ++x) {
                if (colourAt(x, y) == colour) {
                    highest = std::min(highest, y);
                    lowest = std::max(lowest, y);
                }
            }
        }
        // The second stroke of a curve runs a pixel below the first where the curve is flat.
        EXPECT_EQ(highest, layout.ZeroY - layout.Amplitude) << rhythm;
        EXPECT_EQ(lowest, layout.ZeroY + layout.Amplitude + 1) << rhythm;
    }
}

} // namespace
} // namespace kvarelon
