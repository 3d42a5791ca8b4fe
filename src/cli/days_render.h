#pragma once

#include "charts/days_geometry.h"
#include "cli/days_command.h"

#include <QDate>
#include <QSize>
#include <QStringList>
#include <QTextStream>

namespace kvarelon {

// The size of a days picture drawn by the command line.
inline constexpr QSize DaysPictureSize{800, 500};

// The days picture of a request in the palette's colours; with today given, today's column is
// framed and today is the chosen day, as the days view first shows it.
TDaysPicture DaysPictureOf(const TDaysRequest& request, const TChartColours& colours,
                           std::optional<QDate> today);

// "kvarelon render days --birth DD.MM.YYYY [--hour H] [--name NAME] [--from YYYY-MM-DD]
// [--count N] [--palette normal|dark] [--mark-today] [--day YYYY-MM-DD] --output FILE": the days
// picture, 800 x 500, into a BMP, JPEG, PNG or PDF file, with the line of the chosen day at --day
// (one of the picture's days). arguments start with the program name, then "render", "days";
// today is the first day when --from is not given and the day --mark-today marks and, without
// --day, chooses.
// Needs a GUI application. Returns the exit status: 0 when the file was written, 2 for bad
// options or birth data, 1 when the file could not be written.
int RenderDaysCommand(const QStringList& arguments, QTextStream& out, QTextStream& err,
                      QDate today);

} // namespace kvarelon
