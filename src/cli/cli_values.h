#pragma once

#include "rhythm/calendar.h"
#include "rhythm/compatibility.h"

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
inline constexpr int StatusWriteFailed = 1; // an output file could not be written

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

// Reads the target year option into year when it is given; returns the one-line message for a
// malformed value.
std::optional<QString> ReadYearOption(const QCommandLineParser& parser,
                                      const QCommandLineOption& yearOption, std::uint16_t& year);

// The options of a parser as lines of a help text: names, value and description.
QString OptionsHelp(const QList<QCommandLineOption>& options);

// "physical", "emotional", "intellectual" for the rhythms 1 to 3: the key in CSV output.
QString RhythmKey(int rhythm);
// "физический", "эмоциональный", "интеллектуальный": the name in readable tables.
QString RhythmName(int rhythm);

// A moment of the target year as a calendar date and a time to the minute.
struct TDateTime {
    int Year = 0;
    int Month = 1;
    int Day = 1;
    int Minutes = 0; // minutes after 00:00 of the day, 0 to 1440
};

// The date and time of a point of the target year. The point is rounded to the nearest minute;
// a point on the very end of a month, or rounding to it, is that month's last day at 24:00,
// never 00:00 of the next month, since the chart keeps such a point in its month.
// Needs February set for the target year.
TDateTime MomentDateTime(const TMonthDays& monthDays, std::uint16_t year,
                         const TYearMoment& moment);

QString IsoDate(const TDateTime& moment);     // "2009-01-11"
QString RussianDate(const TDateTime& moment); // "11.01.2009"
QString ClockTime(const TDateTime& moment);   // "22:15", "24:00"

// A number of days with exactly six decimals, as the CSV output writes it.
QString SixDecimals(double value);

// The birth checks' messages start new lines with carriage returns; on a terminal they are
// line feeds.
QString MessageLines(const QString& message);

} // namespace kvarelon
