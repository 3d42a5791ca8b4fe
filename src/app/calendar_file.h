#pragma once

#include "rhythm/critical_moments.h"

#include <QString>

#include <vector>

class QWidget;

namespace kvarelon {

class TToolkit;

// Asks for the name of an iCalendar file in the save dialog of the window's calendar commands,
// suggesting fileName, and writes the moments there under the calendar's title; a name typed
// without an extension gets ".ics". Says in a message box how many events were written or why
// the file could not be written. The moments' years must pass CheckCalendarYear.
void SaveCalendarFile(TToolkit& toolkit, QWidget* parent,
                      const std::vector<TCriticalMoment>& moments, const QString& fileName,
                      const QString& title);

} // namespace kvarelon
