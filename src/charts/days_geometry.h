#pragma once

#include "rhythm/rhythm_days.h"
#include "state/chart_state.h"

#include <QPoint>
#include <QSize>
#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace kvarelon {

// The spans the days view offers, in days.
inline constexpr int TwoWeeksSpan = 14;
inline constexpr int FourWeeksSpan = 28; // the first one shown
inline constexpr int ThreeMonthsSpan = 91;

// What the days picture is drawn from: one person's three rhythms over a span of days.
struct TDaysPicture {
    TChartColours Colours;
    TBirthData Birth;
    QString Caption; // the person's caption line, as the charts write it
    TChartDay First;
    int Count = FourWeeksSpan;
    std::optional<TChartDay> Today;  // its column is framed when it lies in the span
    std::optional<TChartDay> Chosen; // a line stands at its noon when it lies in the span
};

// Where the plot lies in a picture of a size: the days are columns of DayWidth pixels from
// Left, the values run from +100 % at ZeroY - Amplitude to -100 % at ZeroY + Amplitude.
struct TDaysLayout {
    QSize Size;
    int Count = 0;
    int DayWidth = 1;
    int Left = 0;
    int Top = 0;
    int Right = 0; // Left + Count * DayWidth: the right edge of the last day
    int Bottom = 0;
    int ZeroY = 0;
    int Amplitude = 1;
};

TDaysLayout DaysLayout(QSize size, int count);

// x of the left edge of the day at index (0 is the first day; Count gives the right edge).
int DayLeft(const TDaysLayout& layout, int index);
// x of a moment, days after 00:00 of the first day, as the year table places a moment in a row:
// the left edge plus the whole pixels it has passed.
int MomentX(const TDaysLayout& layout, double days);
// x of 12:00 of the day at index, where the values of the day are taken.
int NoonX(const TDaysLayout& layout, int index);
// y of a rhythm's sine, -1 to 1.
int ValueY(const TDaysLayout& layout, double sine);
// The index of the day whose column holds x; none left of the first or right of the last.
std::optional<int> DayIndexAt(const TDaysLayout& layout, int x);

// A passage through zero marked on the zero line.
struct TCrossingMark {
    TDayCrossing Crossing;
    int DayIndex = 0;
    int X = 0;
};

// A text under the plot: a day number or a month name, with its column.
struct TDaysLabel {
    int DayIndex = 0;
    QString Text;
};

// Everything the picture draws, computed before anything is drawn.
struct TDaysGeometry {
    TDaysLayout Layout;
    std::vector<TRhythmDay> Days;
    // One point per pixel column from Left to Right, index 0 physical.
    std::array<std::vector<QPoint>, RhythmCount> Curves;
    // Every passage of the span: the physical ones first, then the emotional, then the
    // intellectual, each in time order.
    std::vector<TCrossingMark> Crossings;
    std::vector<int> Weekends;    // indexes of the Saturdays and Sundays
    std::vector<int> DayLines;    // indexes of the days with a grid line at their left edge
    std::vector<int> MonthStarts; // indexes of the first days of months, after the first day
    std::optional<int> Today;     // index of today
    std::optional<int> Chosen;    // index of the chosen day
    std::vector<TDaysLabel> DayNumbers;
    std::vector<TDaysLabel> MonthNames;
};

TDaysGeometry DaysGeometry(const TDaysPicture& picture, QSize size);

} // namespace kvarelon
