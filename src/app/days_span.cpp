/*
 * Calculates which days are in view and which one is chosen as the user moves, scrolls or resizes.
 * Each operation returns a new span and leaves its argument alone. Given a span that already holds
 * to them, the results keep two rules: the chosen day lies inside the span, and the span does not
 * start before the birth day.
 */
#include "app/days_span.h"

#include <algorithm>

namespace kvarelon {

namespace {

TChartDay Later(TChartDay a, TChartDay b) {
    return std::max(a, b);
}

// The first day moved back where the last viewed day asks it to, then forward to the birth day:
// a person born in the span's last days still has a span from the birth day.
TChartDay FirstWithin(TChartDay first, int count, TChartDay birthDay) {
    // With 30 days the first may be no later than 29 days before LastViewedDay. The birth day is
    // applied last, so it wins where the two limits conflict.
    if (DaysBetween(first, LastViewedDay) < count - 1)
        first = AddDays(LastViewedDay, -(count - 1));
    return Later(first, birthDay);
}

TChartDay LastOf(const TDaysSpan& span) {
    return AddDays(span.First, span.Count - 1);
}

} // namespace

TChartDay ChartDayOf(QDate date) {
    return {static_cast<std::uint16_t>(date.year()), static_cast<std::uint8_t>(date.month()),
            static_cast<std::uint8_t>(date.day())};
}

// A quarter of the span, rounded down, goes before the chosen day: 7 of 30 days, 0 of 3.
int LeadDays(int count) {
    return count / 4;
}

TDaysSpan SpanAround(TChartDay day, int count, TChartDay birthDay) {
    TDaysSpan span;
    span.Count = std::max(count, 1);
    // The upper limit is never below the birth day, as std::clamp needs its limits in order.
    span.Chosen = std::clamp(day, birthDay, std::max(birthDay, LastViewedDay));
    // Counted from the birth day, so that no day before year 0 is ever asked for.
    const int lead = LeadDays(span.Count);
    const TChartDay first =
        DaysBetween(birthDay, span.Chosen) <= lead ? birthDay : AddDays(span.Chosen, -lead);
    span.First = FirstWithin(first, span.Count, birthDay);
    return span;
}

TDaysSpan MoveChosen(const TDaysSpan& span, int days, TChartDay birthDay) {
    TDaysSpan moved = span;
    // The step is cut to the room left: -10 with 4 days since birth gives -4. The outer limit of 0
    // keeps negative room from turning the step round.
    const int delta = days < 0
                          ? std::min(0, std::max(days, -DaysBetween(birthDay, span.Chosen)))
                          : std::max(0, std::min(days, DaysBetween(span.Chosen, LastViewedDay)));
    moved.Chosen = AddDays(span.Chosen, delta);
    // The span follows only as far as needed: with 30 days, a chosen day 32 days after the first
    // moves the first by 3.
    if (moved.Chosen < moved.First)
        moved.First = moved.Chosen;
    else if (DaysBetween(moved.First, moved.Chosen) >= moved.Count)
        moved.First = AddDays(moved.Chosen, -(moved.Count - 1));
    return moved;
}

TDaysSpan ScrollSpan(const TDaysSpan& span, int days, TChartDay birthDay) {
    TDaysSpan moved = span;
    // Going forward, the last day is what must stop in time: with LastViewedDay 40 days after the
    // first and 30 days shown, 11 days are left.
    const int delta = days < 0 ? std::min(0, std::max(days, -DaysBetween(birthDay, span.First)))
                               : std::max(0, std::min(days, DaysBetween(span.First, LastViewedDay) -
                                                                (span.Count - 1)));
    moved.First = AddDays(span.First, delta);
    // A chosen day that is scrolled out of view becomes the nearest edge day.
    moved.Chosen = std::clamp(span.Chosen, moved.First, LastOf(moved));
    return moved;
}

TDaysSpan ChooseIndex(const TDaysSpan& span, int index) {
    TDaysSpan chosen = span;
    if (index >= 0 && index < span.Count)
        chosen.Chosen = AddDays(span.First, index);
    return chosen;
}

TDaysSpan FitSpan(const TDaysSpan& span, int count, TChartDay birthDay) {
    TDaysSpan fitted;
    fitted.Count = std::max(count, 1);
    fitted.Chosen = std::clamp(span.Chosen, birthDay, std::max(birthDay, LastViewedDay));
    fitted.First = FirstWithin(Later(span.First, birthDay), fitted.Count, birthDay);
    // Shrinking from 30 days to 10 with the chosen day at index 20 would lose it, so the span is
    // laid around it anew.
    if (fitted.Chosen < fitted.First || fitted.Chosen > LastOf(fitted))
        return SpanAround(fitted.Chosen, fitted.Count, birthDay);
    return fitted;
}

int ChosenIndex(const TDaysSpan& span) {
    return DaysBetween(span.First, span.Chosen);
}

} // namespace kvarelon
