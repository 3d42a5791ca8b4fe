#pragma once

#include <QStringList>
#include <QTextStream>

#include <cstdint>

namespace kvarelon {

// "kvarelon compat --birth1 DD.MM.YYYY [--hour1 H] --birth2 DD.MM.YYYY [--hour2 H] [--csv]":
// per rhythm the percentage, the phase offset and its direction that the compatibility chart
// shows; with --bars the bars it draws for the target year (--year, else currentYear).
// arguments start with the program name, then "compat". Writes the listing to out and
// messages to err; returns the exit status (0, or 2 for bad options or birth data).
int RunCompatCommand(const QStringList& arguments, QTextStream& out, QTextStream& err,
                     std::uint16_t currentYear);

} // namespace kvarelon
