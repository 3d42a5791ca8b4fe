#pragma once

#include "rhythm/calendar.h"

#include <array>
#include <cstdint>
#include <vector>

namespace kvarelon {

// Which of two births comes later.
enum : std::uint8_t { SecondBornLater = 1, FirstBornLater = 2, SameBirth = 3 };

// Which way the second person's rhythm is shifted against the first's: RunsAhead reaches
// each point earlier than the first person, RunsBehind later.
enum : std::uint8_t { RunsAhead = 1, RunsBehind = 2 };

// Which way a phase bar runs from its anchor: BarBackward covers DayPos - Length to DayPos,
// BarForward DayPos to DayPos + Length.
enum : std::uint8_t { BarBackward = 1, BarForward = 2 };

struct TBirthGap {
    double BirthGap = 0.0; // days from the earlier birth moment to the later one, never negative
    std::uint8_t BirthOrder = SameBirth;
};

// Orders two births by their moments on the charts' calendar and counts the days between
// them. For real dates the days are summed in a fixed order, which decides the last bits:
// across years, the whole years between, the months after the earlier birth's month, the
// months before the later one's, the rest of the earlier birth's month and the start of the
// later one's; within one year, the months between, the start of the later birth's month and
// then the rest of the earlier one's. Births given as a day beyond its month or as hour 24
// are ordered by the moment they stand for: 31 April at hour 24 comes a day after 1 May at
// hour 0, and 31 April at hour 0 is the same moment as 1 May at hour 0. February is left set
// for the year read last.
TBirthGap CompareBirths(TMonthDays& monthDays, const TBirthData& first, const TBirthData& second);

struct TPhase {
    double Offset = 0.0; // days, 0 to half the period
    std::uint8_t Direction = RunsAhead;
};

// How far the second person's rhythm of the given period runs ahead of or behind the first's:
// the distance from the birth gap to the nearest whole number of periods (at exactly half a
// period the upper one).
TPhase PhaseOf(const TBirthGap& gap, double period);

// The phase offset as a share of half the period, in per cent rounded half to even: 0 when the
// rhythms coincide, 100 when they are opposite.
int CompatibilityPercent(const TPhase& phase, double period);

// Everything the compatibility chart states about two people, index 0 physical.
struct TCompatibility {
    TBirthGap Gap;
    std::array<TPhase, RhythmCount> Phases;
    std::array<int, RhythmCount> Percents{};
};

TCompatibility CompareRhythms(TMonthDays& monthDays, const TBirthData& first,
                              const TBirthData& second);

// One bar of the compatibility chart, with the arguments DrawPhaseBar receives.
struct TBarMark {
    std::uint8_t Rhythm = 1;
    std::uint8_t Month = 1;               // the row of the anchor, 1 to 12
    std::uint8_t Direction = BarBackward; // BarBackward or BarForward
    double DayPos = 0.0;                  // the anchor, days into the month
    double Length = 0.0;                  // days
};

// The bars of the compatibility chart in drawing order: for each rhythm its January spill,
// one bar on every point of the first person's rhythm inside the target year, and its December
// spill. A bar runs from the first person's point towards the second person's matching point,
// so the bars cover the days on which the two rhythms lie in opposite halves. The spills are
// the parts of the bars of the points just outside the year that reach into it.
// February is left set for the target year.
std::vector<TBarMark> CompatibilityBars(TMonthDays& monthDays, const TBirthData& first,
                                        const std::array<TPhase, RhythmCount>& phases,
                                        std::uint16_t year);

// A moment inside the target year: a month and days after 00:00 of its day 1, from 0.0 up
// to the month's length (the end of a month stays in that month).
struct TYearMoment {
    std::uint8_t Month = 1;
    double DayPos = 0.0;
};

// The days a bar covers on the chart: from its start to its end, continued into the
// neighbouring month as the chart continues it, and cut at the start of January and at the
// end of December as the chart cuts it. Needs February set for the target year.
struct TStretch {
    TYearMoment From;
    TYearMoment To;
};
TStretch CoveredStretch(const TMonthDays& monthDays, const TBarMark& bar);

} // namespace kvarelon
