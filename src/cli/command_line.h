#pragma once

#include <QDate>
#include <QStringList>
#include <QTextStream>

#include <cstdint>
#include <optional>

namespace kvarelon {

// Runs a sub-command (critical, compat, render) when the arguments name one and returns its
// exit status; returns nothing when the arguments ask for the window. Arguments for the window
// must be Qt's own options (-platform, -style, -display, ...): anything else is refused with a
// one-line message and status 2 before any window opens. Reads the clock once: today's year is
// the default target year, today the default first day. Needs no application object and opens
// no window.
std::optional<int> RunCommandLine(int argc, char** argv);

// "--version", which prints the program's version.
bool AsksForVersion(const QString& argument);
// The program's version ("0.1"), as "--version" prints it after the program's name.
QString ProgramVersion();
// An argument that the window opens as a list file: it ends in ".brm" (in any letter case) or
// names a file that is there.
bool IsListFileArgument(const QString& argument);

// The same in process: arguments start with the program name, today stands for the clock (its
// year is the default target year), listings go to out and messages to err, for every command
// alike.
std::optional<int> RunCommandLine(const QStringList& arguments, QTextStream& out, QTextStream& err,
                                  QDate today);

} // namespace kvarelon
