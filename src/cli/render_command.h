#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QTextStream>

#include <cstdint>

namespace kvarelon {

// "kvarelon render bio|compat ...": draws a chart into a BMP, JPEG, PNG or PDF file without a
// window (or onto standard output for "--output -"), as the export of a main window with the
// chosen cells would write it; "bio --mark-today" frames today's cell; "render days" draws the
// days picture (days_render.h). arguments start with the program name, then "render"; today is
// the clock's day, whose year is the target year when --year is not given; listings go to out
// and messages to err. Creates an offscreen GUI application for the time of the command when
// there is no application yet. Returns the exit status: 0 when the file was written, 2 for bad
// options or birth data, 1 when the file could not be written.
int RunRenderCommand(const QStringList& arguments, QTextStream& out, QTextStream& err, QDate today);

} // namespace kvarelon
