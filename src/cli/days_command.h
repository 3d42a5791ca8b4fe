#pragma once

#include "cli/cli_values.h"
#include "rhythm/rhythm_days.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QDate>
#include <QString>
#include <QStringList>
#include <QTextStream>

#include <optional>

namespace kvarelon {

// Days from the first one when --count is not given.
inline constexpr int DefaultDayCount = 28;
// The longest listing, about ten years, and the longest picture, three months.
inline constexpr int MostListedDays = 3660;
inline constexpr int MostDrawnDays = 92;

// One person's days: whose, from which day and how many.
struct TDaysRequest {
    TBirthData Birth;
    QString Name;
    TChartDay First;
    int Count = DefaultDayCount;
};

// The options that choose the days, shared by "days" and "render days".
struct TDaysOptions {
    TPersonOptions Person;
    QCommandLineOption From;
    QCommandLineOption Count;

    // In the order the help lists them, before a command's own.
    QList<QCommandLineOption> All() const {
        return {Person.Birth, Person.Hour, Person.Name, From, Count};
    }
};

// nameHelp describes what the name is shown in; mostDays is the largest --count.
TDaysOptions DaysOptions(const QString& nameHelp, int mostDays);

// "YYYY-MM-DD", a day of the charts' calendar (1900-02-29 is one).
std::optional<TChartDay> ParseIsoDay(const QString& text);

// Reads and checks the person and the days into request: the birth as the input dialog checks
// it, --from (today when not given) no earlier than the day of birth, --count from 1 to
// mostDays, and the last day no later than 31.12.9999. Returns the one-line message for the
// first thing wrong.
std::optional<QString> ReadDaysRequest(const QCommandLineParser& parser,
                                       const TDaysOptions& options, QDate today, int mostDays,
                                       TDaysRequest& request);

// "kvarelon days --birth DD.MM.YYYY [--hour H] [--name NAME] [--from YYYY-MM-DD] [--count N]
// [--csv]": one line per day, each rhythm's value at 12:00 of the day as a whole percent, its
// direction and the days to its next passage through zero, and the day's passages at the
// times the critical days list gives them. arguments start with the program name, then "days";
// today is the first day when --from is not given. Writes the listing to out and messages to
// err; returns the exit status (0, or 2 for bad options or birth data).
int RunDaysCommand(const QStringList& arguments, QTextStream& out, QTextStream& err, QDate today);

} // namespace kvarelon
