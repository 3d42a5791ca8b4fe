#pragma once

#include "platform/calendar_writer.h"
#include "platform/file_errors.h"
#include "rhythm/critical_moments.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

class QIODevice;

namespace kvarelon {

// The largest reminder, in hours before the moment, that a calendar file is given.
inline constexpr std::uint16_t MaxReminderHours = 999;

// "Физический ритм: из минуса в плюс", with "name: " in front when the name is known.
QString CalendarSummary(const TCriticalMoment& moment);

// A UID that stays the same for the same person, rhythm and moment, so that importing the file
// again updates the events instead of doubling them: birth date and hour, rhythm, crossing,
// the moment to the minute and, when the name is known, a short hash of it. The same person
// gets the same UIDs whichever way it was asked (birth data and name on the command line, a
// list line, the chart in the window).
QString CalendarUid(const TCriticalMoment& moment);

// What tells two people apart in their UIDs: birth date, hour and name. Two people with the
// same key would give the same UIDs, so a list keeps one of them.
QString CalendarPersonKey(const TBirthData& birth, const QString& name);

// Hands out the moments of a calendar one by one, in the order they are written; nullptr after
// the last. A moment needs to stay valid only until the next call.
using TCriticalMomentSource = std::function<const TCriticalMoment*()>;

// Writes the moments to device as an iCalendar file with one event per moment, in the order
// given. The times are floating local times (no time zone and no "Z"): the charts count days
// in the user's own wall-clock time, so an event stands at the same hour whatever zone the
// calendar program shows. A moment at 24:00 is 00:00 of the next day. Needs years that
// CheckCalendarYear accepts. False when a write to the device failed.
bool WriteCriticalEvents(QIODevice& device, const TCriticalMomentSource& moments,
                         const TCalendarHeader& header);
bool WriteCriticalEvents(QIODevice& device, const std::vector<TCriticalMoment>& moments,
                         const TCalendarHeader& header);

// The same into a file at path, replaced as WriteWholeFile replaces it: an existing file keeps
// its bytes unless the whole calendar reached the disk. The moments are asked for while the
// file is written, never held all at once.
TFailure WriteCriticalCalendar(const QString& path, const TCriticalMomentSource& moments,
                               const TCalendarHeader& header);
TFailure WriteCriticalCalendar(const QString& path, const std::vector<TCriticalMoment>& moments,
                               const TCalendarHeader& header);

} // namespace kvarelon
