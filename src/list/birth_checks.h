#pragma once

#include "rhythm/calendar.h"

#include <QString>

#include <cstdint>

namespace kvarelon {

// The caption line of a person on a chart: the name, two spaces, day.month.year, "г__", the
// hour and "ч", the numbers without leading zeros ("Клён  5.3.2000г__12ч").
QString BirthCaption(const QString& name, std::uint16_t day, std::uint16_t month,
                     std::uint16_t year, std::uint16_t hour);
QString BirthCaption(const QString& name, const TBirthData& birth);

// The input checks of the chart requests, in their fixed order. Each returns the message of
// the first check that fails (carriage returns start new lines) or an empty text.
QString CheckBiorhythmBirth(std::uint16_t day, std::uint16_t month, std::uint16_t hour);
// The checks of one person of the compatibility request, whose messages name the person:
// ordinal 1 or 2 ("1-го человека").
QString CheckCompatibilityPerson(std::uint16_t day, std::uint16_t month, std::uint16_t hour,
                                 int ordinal);
QString CheckCompatibilityBirths(std::uint16_t day1, std::uint16_t month1, std::uint16_t hour1,
                                 std::uint16_t day2, std::uint16_t month2, std::uint16_t hour2);

} // namespace kvarelon
