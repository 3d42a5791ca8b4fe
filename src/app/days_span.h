#pragma once

#include "rhythm/rhythm_days.h"

#include <QDate>

namespace kvarelon {

// The last day the days view reaches: dates keep four digits of year, as on the command line.
inline constexpr TChartDay LastViewedDay{9999, 12, 31};

// The days the days view shows and the day it has chosen: Count days from First, Chosen one of
// them. The span never starts before the person's birth day, and the chosen day always lies
// in the span, so that its line and its panel go together.
struct TDaysSpan {
    TChartDay First;
    int Count = 28;
    TChartDay Chosen;

    bool operator==(const TDaysSpan&) const = default;
};

// A date of the clock as a day of the charts' calendar.
TChartDay ChartDayOf(QDate date);

// Days the span shows before the chosen day when it is placed around it: a quarter of the span
// (3 of two weeks, 7 of four weeks, 22 of three months).
int LeadDays(int count);

// The span of count days placed around day, with day chosen: it starts LeadDays before day, no
// earlier than the birth day and no later than the last viewed day allows. A day before the
// birth day gives the birth day.
TDaysSpan SpanAround(TChartDay day, int count, TChartDay birthDay);

// The chosen day moved by days (later for a positive count), kept between the birth day and the
// last viewed day; the span moves just as far as it must to keep it in view.
TDaysSpan MoveChosen(const TDaysSpan& span, int days, TChartDay birthDay);

// The span moved by days, as far as the birth day and the last viewed day let it; a chosen day
// that would leave it is carried along at its edge.
TDaysSpan ScrollSpan(const TDaysSpan& span, int days, TChartDay birthDay);

// The day at index of the span chosen; an index outside the span changes nothing.
TDaysSpan ChooseIndex(const TDaysSpan& span, int index);

// The same span for another person or length: the first day and the chosen day stay where the
// birth day and the last viewed day let them, the span placed around the chosen day when it no
// longer holds it.
TDaysSpan FitSpan(const TDaysSpan& span, int count, TChartDay birthDay);

// The index of the chosen day in the span.
int ChosenIndex(const TDaysSpan& span);

} // namespace kvarelon
