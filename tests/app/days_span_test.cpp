// Which days the days view shows as its chosen day moves: each case's days counted by hand on
// the calendar.
#include "app/days_span.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace kvarelon {

// It stands in kvarelon, outside the unnamed namespace, so that gtest finds it by
// argument-dependent lookup and a failed EXPECT_EQ prints both spans as dates.
std::ostream& operator<<(std::ostream& out, const TDaysSpan& span) {
    const auto day = [&out](TChartDay d) {
        // The casts to int make month and day print as numbers even if their type is char-sized,
        // which a stream would write as a character.
        out << d.Year << '-' << int(d.Month) << '-' << int(d.Day);
    };
    out << "from ";
    day(span.First);
    out << " for " << span.Count << ", chosen ";
    day(span.Chosen);
    return out;
}

namespace {

// A birth day decades before 2009, so in the cases that pass it the lower limit never comes into
// play.
constexpr TChartDay Klyon{1980, 3, 15};

TDaysSpan Span(TChartDay first, int count, TChartDay chosen) {
    return {first, count, chosen};
}

// Four weeks from 7 January 2009 with the 14th chosen, as the view first shows them for
// today the 14th.
const TDaysSpan January = Span({2009, 1, 7}, 28, {2009, 1, 14});

// Step is a callable rather than a ready result, so the call under test runs inside the loop,
// where the case's name is already on the trace.
struct TSpanCase {
    const char* Name;
    std::function<TDaysSpan()> Step;
    TDaysSpan Expected;
};

// A span's last day is First plus Count - 1: January ends on 3 February. January is const and
// shared by many cases, so no case depends on another's result.
TEST(DaysSpan, EveryStepKeepsTheChosenDayInViewAndNothingBeforeTheBirthDay) {
    const TSpanCase cases[] = {
        // A quarter of the span before the chosen day: 7 of 28, 3 of 14, 22 of 91.
        {"four weeks around today",
         [] {
             return SpanAround({2009, 1, 14}, 28, Klyon);
         },
         January},
        {"two weeks around today",
         [] {
             return SpanAround({2009, 1, 14}, 14, Klyon);
         },
         Span({2009, 1, 11}, 14, {2009, 1, 14})},
        {"three months reach back into December",
         [] {
             return SpanAround({2009, 1, 14}, 91, Klyon);
         },
         Span({2008, 12, 23}, 91, {2009, 1, 14})},
        {"born four days before today",
         [] {
             // A quarter back would be 7 January, before the birth day, so the span is to start on
             // the 10th with its count still 28.
             return SpanAround({2009, 1, 14}, 28, {2009, 1, 10});
         },
         Span({2009, 1, 10}, 28, {2009, 1, 14})},
        {"born after today: the birth day chosen",
         [] {
             return SpanAround({2009, 1, 5}, 28, {2009, 2, 1});
         },
         Span({2009, 2, 1}, 28, {2009, 2, 1})},
        {"the last days of 9999",
         [] {
             // Seven days back gives 23 December, whose 28 days would run past the year 9999; the
             // start is drawn back to the 4th, as 4 + 27 = 31.
             return SpanAround({9999, 12, 30}, 28, Klyon);
         },
         Span({9999, 12, 4}, 28, {9999, 12, 30})},

        {"a day on", [] { return MoveChosen(January, 1, Klyon); },
         Span({2009, 1, 7}, 28, {2009, 1, 15})},
        {"a week back to the first day", [] { return MoveChosen(January, -7, Klyon); },
         Span({2009, 1, 7}, 28, {2009, 1, 7})},
        {"a day before the first day moves the span", [] { return MoveChosen(January, -8, Klyon); },
         Span({2009, 1, 6}, 28, {2009, 1, 6})},
        {"past the last day, the span follows", [] { return MoveChosen(January, 27, Klyon); },
         Span({2009, 1, 14}, 28, {2009, 2, 10})},
        {"a week back stops at the birth day",
         [] {
             // The inner call gives a span from the 10th with the 14th chosen; seven days back
             // would be the 7th.
             return MoveChosen(SpanAround({2009, 1, 14}, 28, {2009, 1, 10}), -7, {2009, 1, 10});
         },
         Span({2009, 1, 10}, 28, {2009, 1, 10})},
        {"no day after 31.12.9999",
         [] {
             return MoveChosen(Span({9999, 12, 4}, 28, {9999, 12, 30}), 7, Klyon);
         },
         Span({9999, 12, 4}, 28, {9999, 12, 31})},

        {"the span a week on carries the chosen day", [] { return ScrollSpan(January, 7, Klyon); },
         Span({2009, 1, 14}, 28, {2009, 1, 14})},
        {"ten days on", [] { return ScrollSpan(January, 10, Klyon); },
         Span({2009, 1, 17}, 28, {2009, 1, 17})},
        {"ten days back keeps the chosen day", [] { return ScrollSpan(January, -10, Klyon); },
         Span({2008, 12, 28}, 28, {2009, 1, 14})},
        {"thirty days back carries it to the last day",
         [] { return ScrollSpan(January, -30, Klyon); }, Span({2008, 12, 8}, 28, {2009, 1, 4})},
        {"back no further than the birth day",
         [] {
             // Ten days back would start on 28 December. The 14th is still among the 28 days from
             // 5 January, so it stays chosen.
             return ScrollSpan(January, -10, {2009, 1, 5});
         },
         Span({2009, 1, 5}, 28, {2009, 1, 14})},
        {"on no further than 31.12.9999",
         [] {
             // Only three of the seven days are left before the span ends on 31 December, and the
             // chosen 1st, now before the start, moves to the 4th.
             return ScrollSpan(Span({9999, 12, 1}, 28, {9999, 12, 1}), 7, Klyon);
         },
         Span({9999, 12, 4}, 28, {9999, 12, 4})},

        {"the fourth day clicked", [] { return ChooseIndex(January, 3); },
         Span({2009, 1, 7}, 28, {2009, 1, 10})},
        {"a click beside the days", [] { return ChooseIndex(January, 28); }, January},

        {"two weeks still holding the chosen day", [] { return FitSpan(January, 14, Klyon); },
         Span({2009, 1, 7}, 14, {2009, 1, 14})},
        {"two weeks that would lose it are placed around it",
         [] {
             // Fourteen days from the 7th end on the 20th and lose the 30th, so the start becomes
             // 30 - 3 = 27, the same quarter rule as SpanAround.
             return FitSpan(Span({2009, 1, 7}, 28, {2009, 1, 30}), 14, Klyon);
         },
         Span({2009, 1, 27}, 14, {2009, 1, 30})},
        {"three months from the same day", [] { return FitSpan(January, 91, Klyon); },
         Span({2009, 1, 7}, 91, {2009, 1, 14})},
        {"another person born in the span",
         [] {
             return FitSpan(January, 28, {2009, 1, 12});
         },
         Span({2009, 1, 12}, 28, {2009, 1, 14})},
        {"another person born after the chosen day",
         [] {
             // Unlike the case before, the chosen 14th is itself before the birth day, so both the
             // start and the chosen day move to the 20th.
             return FitSpan(January, 28, {2009, 1, 20});
         },
         Span({2009, 1, 20}, 28, {2009, 1, 20})},
    };
    for (const TSpanCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // EXPECT_EQ does not stop the test, so one run reports every failing case.
        EXPECT_EQ(c.Step(), c.Expected);
    }
}

} // namespace
} // namespace kvarelon
