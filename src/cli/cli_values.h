#pragma once

#include "rhythm/calendar.h"
#include "rhythm/compatibility.h"
#include "rhythm/critical_moments.h"

#include <QCommandLineParser>
#include <QString>
#include <QStringList>
#include <QTextStream>

#include <cstdint>
#include <functional>
#include <optional>

namespace kvarelon {

// Exit statuses of the sub-commands.
inline constexpr int StatusOk = 0;
inline constexpr int StatusBadInput = 2;
// The result could not be written: the picture file, or standard output.
inline constexpr int StatusNotWritten = 1;
// The result (a picture file) was written, but the line on standard output that tells so was
// lost; that was said on standard error.
inline constexpr int StatusNoticeLost = 3;

// Flushes the program's standard output (out writes to stdout). When anything written there
// was lost (a full disk, a closed or failing device) says so in one line on err and gives
// StatusNotWritten; otherwise gives status. StatusNoticeLost stays as it is: the loss was told.
int FinishStandardOutput(QTextStream& out, QTextStream& err, int status);
// Flushes out and the program's standard output: 0 when all of it went out, else errno (EIO
// where the system said nothing). Clears the error, so that it is told once.
int FlushStandardOutput(QTextStream& out);

// "-" in place of a file: standard output for a file written, standard input for one read.
bool IsStandardStream(const QString& path);

// Writes bytes that are no text (a picture, a calendar) to the device under out, after the
// text written to out so far; write returns false when a write to the device failed. A failure
// (or a stream that writes into a string) is said on err in FinishStandardOutput's one line,
// and gives false.
bool WriteBinaryOutput(QTextStream& out, QTextStream& err,
                       const std::function<bool(QIODevice&)>& write);

// A moment as a calendar date and time: 24:00 of a day, where the chart keeps a moment at the
// very end of a month, is 00:00 of the next day, as ISO 8601 readers (Python's datetime,
// spreadsheets) and calendar programs take it.
TDateTime CalendarDateTime(const TDateTime& moment);

// The hour that the input dialogs show before anything is typed.
inline constexpr std::uint16_t DefaultBirthHour = 12;

struct TDateValue {
    std::uint16_t Day = 0;
    std::uint16_t Month = 0;
    std::uint16_t Year = 0;
};

// "DD.MM.YYYY" with one or two digits for the day and the month and four for the year.
// Whether the day and the month make sense is left to the birth checks, which give the
// dialogs' own messages (so 31.04 passes, as it does in the dialogs).
std::optional<TDateValue> ParseDateValue(const QString& text);

// A whole number of one to four digits (an hour, a year); nothing else.
std::optional<std::uint16_t> ParseSmallNumber(const QString& text);

// Parses the arguments of a sub-command (the program name first) with the given options.
// Returns the one-line message for an unknown option, an option without its value or an
// argument that is no option; nothing when the arguments parse.
std::optional<QString> ParseSubcommand(QCommandLineParser& parser,
                                       const QList<QCommandLineOption>& options,
                                       const QStringList& arguments);

// "-h" / "--help", which every sub-command has.
QCommandLineOption HelpOption();

// "--help", "-h", "-help" or "help" in place of a command or a chart kind.
bool AsksForHelp(const QString& argument);

// The options that describe one person: --birth, --hour and --name with a suffix, "" for the
// one person of a biorhythm request, "1" or "2" for the two of a compatibility request.
struct TPersonOptions {
    QCommandLineOption Birth;
    QCommandLineOption Hour;
    QCommandLineOption Name; // only where the name is shown (a picture's caption)
};
TPersonOptions PersonOptions(const QString& suffix);

// Parses a sub-command's arguments (the program name first) and answers what needs no more:
// a bad option gives one line "command: message (справка: command --help)" on err and
// StatusBadInput, --help writes help() to out and gives StatusOk. Returns nothing when the
// command is to go on. command is what the user typed, e.g. "kvarelon render".
std::optional<int> ParseCommandOptions(QCommandLineParser& parser,
                                       const QList<QCommandLineOption>& options,
                                       const QStringList& arguments, const QString& command,
                                       const std::function<QString()>& help, QTextStream& out,
                                       QTextStream& err);

// Reads a required birth date option and its hour option (12 when not given) into birth.
// Returns the one-line message for a missing or malformed value.
std::optional<QString> ReadBirthOptions(const QCommandLineParser& parser,
                                        const QCommandLineOption& dateOption,
                                        const QCommandLineOption& hourOption, TBirthData& birth);

// The message for birth data the birth checks refused (check, their message): their own words,
// or, where the hour is all they refuse, the words that name the hour option, as for an hour
// that is no number ("неверный час рождения «25» в --hour: нужно число от 0 до 24").
QString BirthCheckMessage(const QString& check, const TBirthData& birth,
                          const QCommandLineOption& hourOption);

// Reads a name option into name when it is given: refused, with its one-line message, where
// the window's name field would refuse it (a control character, a character Windows-1251 has
// no byte for, more than MaxNameLength characters), so that the name reads as in a list.
std::optional<QString> ReadNameOption(const QCommandLineParser& parser,
                                      const QCommandLineOption& nameOption, QString& name);

// Reads the target year option into year when it is given; returns the one-line message for a
// malformed value.
std::optional<QString> ReadYearOption(const QCommandLineParser& parser,
                                      const QCommandLineOption& yearOption, std::uint16_t& year);

// The options of a parser as lines of a help text: names, value and description.
QString OptionsHelp(const QList<QCommandLineOption>& options);

// The birth checks' messages start new lines with carriage returns; on a terminal they are
// line feeds.
QString MessageLines(const QString& message);

} // namespace kvarelon
