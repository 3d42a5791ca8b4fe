#pragma once

#include <QString>
#include <QStringList>
#include <QTextStream>

#include <cstdint>

namespace kvarelon {

// "kvarelon render bio|compat ...": draws a chart into a BMP, JPEG or PNG file without a
// window, as the export of a main window with the chosen cells would write it. arguments start
// with the program name, then "render". Reads the clock once for the default target year,
// creates an offscreen GUI application when there is none, and prints to standard output and
// standard error. Returns the exit status: 0 when the file was written, 2 for bad options or
// birth data, 1 when the file could not be written.
int RunRenderCommand(const QStringList& arguments);

// The same with the target year for a missing --year given, and the messages written to out
// and err. Needs a QGuiApplication.
int RunRenderCommand(const QStringList& arguments, QTextStream& out, QTextStream& err,
                     std::uint16_t currentYear);

} // namespace kvarelon
