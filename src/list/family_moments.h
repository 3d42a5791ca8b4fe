#pragma once

#include "rhythm/critical_moments.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace kvarelon {

// One person of a birth-date list: birth data, name and the caption the chart gives them.
struct TFamilyMember {
    TBirthData Birth;
    QString Name;
    QString Caption; // "Клён  15.3.1980г__10ч"
};

// The person of one list entry, or nothing when the biorhythm request's checks refuse its date
// (then refusal, when given, receives the check's message).
std::optional<TFamilyMember> FamilyMemberFromEntry(const QByteArray& entry,
                                                   QString* refusal = nullptr);

// The people of a list's entries in the list's order. An entry the checks refuse is left out
// and counted in refused; an entry that names the same person as an earlier one (the same
// birth data and name) is one person, listed once, and counted in repeated.
struct TFamily {
    std::vector<TFamilyMember> Members;
    int Refused = 0;
    int Repeated = 0;
};
TFamily FamilyFromEntries(const std::vector<QByteArray>& entries);

// The critical moments of several people in time order, each with the index of its person in
// the members given. Moments at the same time keep the order of the members and, for one
// person, the chart's drawing order.
struct TFamilyMoments {
    std::vector<TCriticalMoment> Moments;
    std::vector<std::size_t> Members; // parallel to Moments
};

// Every moment of every member in the target year: the chart's flags of each person.
TFamilyMoments FamilyMoments(const std::vector<TFamilyMember>& members, std::uint16_t year);

// A calendar day; the span's ends.
struct TCalendarDay {
    int Year = 0;
    int Month = 1;
    int Day = 1;
};

// The moments from 00:00 of first up to 00:00 of end (not included), taken from the target
// years the span touches, in time order. A moment at 24:00 of a month's last day belongs to
// that day. Needs first before end.
TFamilyMoments FamilyMoments(const std::vector<TFamilyMember>& members, TCalendarDay first,
                             TCalendarDay end);

} // namespace kvarelon
