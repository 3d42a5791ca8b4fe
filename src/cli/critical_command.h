#pragma once

#include <QStringList>
#include <QTextStream>

#include <cstdint>

namespace kvarelon {

// "kvarelon critical --birth DD.MM.YYYY [--hour H] [--year YYYY] [--csv]": lists the moments
// of the target year that the biorhythm chart flags, in the chart's drawing order. arguments
// start with the program name, then "critical"; currentYear is the target year when --year is
// not given. Writes the listing to out and messages to err; returns the exit status (0, or 2
// for bad options or birth data).
int RunCriticalCommand(const QStringList& arguments, QTextStream& out, QTextStream& err,
                       std::uint16_t currentYear);

} // namespace kvarelon
