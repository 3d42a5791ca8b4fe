#pragma once

#include "cli/command_line.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QTextStream>

#include <optional>

namespace kvarelon {

// What the command line did when run in the test's own process: its status (none when it would
// have opened the window) and what it wrote to standard output and standard error.
struct TCommandLineRun {
    std::optional<int> Status;
    QString Output;
    QString Errors;

    QStringList OutputLines() const { return Output.split(u'\n', Qt::SkipEmptyParts); }
};

// Runs "kvarelon <arguments>" in this process, with today as the clock's day.
inline TCommandLineRun RunInProcess(const QStringList& arguments, QDate today) {
    TCommandLineRun run;
    QTextStream out(&run.Output);
    QTextStream err(&run.Errors);
    run.Status =
        RunCommandLine(QStringList{QStringLiteral("kvarelon")} + arguments, out, err, today);
    out.flush();
    err.flush();
    return run;
}

} // namespace kvarelon
