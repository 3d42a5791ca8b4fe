#pragma once

#include <QStringList>
#include <QTextStream>

#include <cstdint>

namespace kvarelon {

// "kvarelon critical --birth DD.MM.YYYY [--hour H] [--name NAME] [--year YYYY]
// [--csv | --csv-bom] [--ics FILE [--remind HOURS] [--print]]": lists the moments of the target
// year that the biorhythm chart flags, in the chart's drawing order. "--list FILE.brm" instead
// of --birth lists them for every person of a list file ("-" for standard input), all in time
// order, each with the person's caption; each line left out is reported in one line naming the
// file and the line. --ics writes them to an iCalendar file ("-" for standard output), with an
// alarm before each moment for --remind, and says in one line where and how many; the listing
// then comes only with --print or --csv. arguments start with the program name, then
// "critical"; currentYear is the target year when --year is not given. Writes the listing to
// out and messages to err; returns the exit status (0, 2 for bad options, birth data, an
// unreadable list or a list without anybody to compute, 1 when the calendar could not be
// written).
int RunCriticalCommand(const QStringList& arguments, QTextStream& out, QTextStream& err,
                       std::uint16_t currentYear);

} // namespace kvarelon
