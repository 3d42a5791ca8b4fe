#include "charts/days_geometry.h"

#include "charts/days_panel.h"
#include "table/table_text.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kvarelon {

namespace {

// Room around the plot: the value labels on the left, the caption and the legend above, the day
// numbers and the month names below.
constexpr int LeftMargin = 44;
constexpr int RightMargin = 14;
constexpr int TopMargin = 46;
constexpr int BottomMargin = 38;
// Pixels between the band's edges and the plot's.
constexpr int BandInset = 6;
// Columns narrower than this have a line before each Monday only.
constexpr int DayLineRoom = 12;
// The narrowest room a day number needs, in pixels.
constexpr int DayNumberRoom = 14;
// A month name that would stand this close to the first day's leaves the first day unnamed.
constexpr int MonthNameRoom = 80;

} // namespace

TDaysLayout DaysLayout(QSize size, int count) {
    TDaysLayout layout;
    layout.Size = size;
    layout.Count = std::max(count, 1);
    layout.DayWidth = std::max(1, (size.width() - LeftMargin - RightMargin) / layout.Count);
    layout.Left = LeftMargin;
    layout.Right = layout.Left + layout.Count * layout.DayWidth;
    layout.Top = TopMargin;
    layout.Bottom = std::max(layout.Top + 2 * (BandInset + 1), size.height() - BottomMargin);
    layout.ZeroY = (layout.Top + layout.Bottom) / 2;
    layout.Amplitude = std::max(1, (layout.Bottom - layout.Top) / 2 - BandInset);
    return layout;
}

int DayLeft(const TDaysLayout& layout, int index) {
    return layout.Left + index * layout.DayWidth;
}

int MomentX(const TDaysLayout& layout, double days) {
    return layout.Left + static_cast<int>(std::trunc(days * layout.DayWidth));
}

int NoonX(const TDaysLayout& layout, int index) {
    return DayLeft(layout, index) + layout.DayWidth / 2;
}

int ValueY(const TDaysLayout& layout, double sine) {
    return layout.ZeroY - static_cast<int>(std::lround(sine * layout.Amplitude));
}

std::optional<int> DayIndexAt(const TDaysLayout& layout, int x) {
    if (x < layout.Left || x >= layout.Right)
        return std::nullopt;
    return (x - layout.Left) / layout.DayWidth;
}

TDaysGeometry DaysGeometry(const TDaysPicture& picture, QSize size) {
    TDaysGeometry geometry;
    geometry.Layout = DaysLayout(size, picture.Count);
    const TDaysLayout& layout = geometry.Layout;
    geometry.Days = RhythmDays(picture.Birth, picture.First, layout.Count);

    // The curves: a rhythm at the moment each pixel column starts. The sine a column on is the
    // sine turned by a fixed angle; every few columns it is taken afresh as RhythmSine takes
    // it, so that rounding never builds up to a pixel.
    constexpr int FreshEvery = 64;
    const double start = DaysSinceBirth(picture.Birth, picture.First);
    for (std::size_t r = 0; r < RhythmPeriods.size(); ++r) {
        const double period = RhythmPeriods[r];
        const double turn = 2.0 * std::numbers::pi / (period * layout.DayWidth);
        const double turnCos = std::cos(turn);
        const double turnSin = std::sin(turn);
        std::vector<QPoint>& curve = geometry.Curves[r];
        curve.reserve(static_cast<std::size_t>(layout.Right - layout.Left + 1));
        double sine = 0.0;
        double cosine = 1.0;
        for (int x = layout.Left; x <= layout.Right; ++x) {
            const int column = x - layout.Left;
            if (column % FreshEvery == 0) {
                const double days = start + static_cast<double>(column) / layout.DayWidth;
                const double angle = 2.0 * std::numbers::pi * (std::fmod(days, period) / period);
                sine = std::sin(angle);
                cosine = std::cos(angle);
            } else {
                const double turned = sine * turnCos + cosine * turnSin;
                cosine = cosine * turnCos - sine * turnSin;
                sine = turned;
            }
            curve.emplace_back(x, ValueY(layout, sine));
        }
    }

    for (std::size_t r = 0; r < RhythmPeriods.size(); ++r) {
        for (int index = 0; index < layout.Count; ++index) {
            const std::optional<TDayCrossing>& crossing =
                geometry.Days[static_cast<std::size_t>(index)].Crossings[r];
            if (crossing)
                geometry.Crossings.push_back(
                    {*crossing, index, MomentX(layout, index + crossing->Moment)});
        }
    }

    // Day numbers on every day, every other day or every week, as the columns leave room.
    const int step = layout.DayWidth >= DayNumberRoom + 4 ? 1 : layout.DayWidth >= 8 ? 2 : 7;
    int lastLabel = -DayNumberRoom;
    for (int index = 0; index < layout.Count; ++index) {
        const TChartDay day = geometry.Days[static_cast<std::size_t>(index)].Day;
        if (IsWeekend(day))
            geometry.Weekends.push_back(index);
        if (index > 0 && day.Day == 1)
            geometry.MonthStarts.push_back(index);
        // Narrow columns get a line before each week only; the weekends show the days.
        if (index > 0 && (layout.DayWidth >= DayLineRoom || DayOfWeek(day) == 1))
            geometry.DayLines.push_back(index);
        if (picture.Today && *picture.Today == day)
            geometry.Today = index;
        if (picture.Chosen && *picture.Chosen == day)
            geometry.Chosen = index;
        const int x = NoonX(layout, index);
        // A month's last day gives way to the first day of the next month.
        const bool crowdsMonthStart =
            step > 1 && index + 1 < layout.Count && layout.DayWidth < DayNumberRoom &&
            geometry.Days[static_cast<std::size_t>(index + 1)].Day.Day == 1;
        if ((day.Day - 1) % step == 0 && x - lastLabel >= DayNumberRoom && !crowdsMonthStart) {
            geometry.DayNumbers.push_back({index, QString::number(day.Day)});
            lastLabel = x;
        }
    }

    // The month of the first day, unless a month starts right after it, and every month that
    // starts in the span; the year with the first name and with every January.
    const bool nameFirst = geometry.MonthStarts.empty() ||
                           geometry.MonthStarts.front() * layout.DayWidth >= MonthNameRoom;
    bool yearShown = false;
    for (int index = 0; index < layout.Count; ++index) {
        const TChartDay day = geometry.Days[static_cast<std::size_t>(index)].Day;
        if (!(index == 0 ? nameFirst : day.Day == 1))
            continue;
        QString text = MonthName(day.Month);
        if (!yearShown || day.Month == 1)
            text += u' ' + QString::number(day.Year);
        yearShown = true;
        geometry.MonthNames.push_back({index, text});
    }
    return geometry;
}

} // namespace kvarelon
