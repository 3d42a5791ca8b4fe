// The command line's "critical", "compat" and "days" commands on any arguments (one per line of
// the input): a status of 0 or 2, a listing or one message, and a birth date taken only when it
// is one the input dialogs would accept; "days" lists as many days as --count asks. "critical
// --list FILE" reads a list file: its lines that cannot be used are told on the error stream while
// the rest is listed with status 0. An input that asks for a calendar file (--ics) is left out: it
// would write files wherever it names.
#include "cli/command_line.h"
#include "fuzz_check.h"

#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTextStream>

#include <cstddef>
#include <cstdint>
#include <optional>

namespace {

// "DD.MM.YYYY" read by hand: one or two ASCII digits, two, four.
struct TDate {
    int Day = 0;
    int Month = 0;
    int Year = 0;
};
std::optional<TDate> ReadDate(const QString& text) {
    const QStringList parts = text.trimmed().split(u'.');
    if (parts.size() != 3)
        return std::nullopt;
    int values[3] = {0, 0, 0};
    const int widths[3][2] = {{1, 2}, {1, 2}, {4, 4}};
    for (int i = 0; i < 3; ++i) {
        if (parts[i].size() < widths[i][0] || parts[i].size() > widths[i][1])
            return std::nullopt;
        for (const QChar c : parts[i]) {
            if (c < u'0' || c > u'9')
                return std::nullopt;
            values[i] = values[i] * 10 + (c.unicode() - u'0');
        }
    }
    return TDate{values[0], values[1], values[2]};
}

// Whether the option is given at all, with or without its value.
bool Mentions(const QStringList& arguments, const QString& name) {
    for (qsizetype i = 2; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument == QLatin1String("--"))
            break;
        for (const QString& dashes : {QStringLiteral("-"), QStringLiteral("--")}) {
            if (argument == dashes + name || argument.startsWith(dashes + name + u'='))
                return true;
        }
    }
    return false;
}

// The value given to --name as the parser reads it: "--name value" or "--name=value", with one
// or two dashes.
QStringList ValuesOf(const QStringList& arguments, const QString& name) {
    QStringList values;
    for (qsizetype i = 2; i < arguments.size(); ++i) {
        QString argument = arguments[i];
        if (argument == QLatin1String("--"))
            break;
        if (!argument.startsWith(u'-'))
            continue;
        argument.remove(0, argument.startsWith(QLatin1String("--")) ? 2 : 1);
        if (argument == name && i + 1 < arguments.size())
            values << arguments[++i];
        else if (argument.startsWith(name + u'='))
            values << argument.mid(name.size() + 1);
    }
    return values;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString input =
        QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QStringList arguments = input.split(u'\n');
    if (arguments.size() > 40)
        return 0;
    // Only the commands that print: "render" writes picture files.
    if (arguments[0] != QLatin1String("compat") && arguments[0] != QLatin1String("days"))
        arguments[0] = QStringLiteral("critical");
    arguments.prepend(QStringLiteral("kvarelon"));
    const bool critical = arguments[1] == QLatin1String("critical");
    const bool days = arguments[1] == QLatin1String("days");
    if (Mentions(arguments, QStringLiteral("ics")))
        return 0;
    const bool list = critical && Mentions(arguments, QStringLiteral("list"));

    QString output;
    QString errors;
    std::optional<int> status;
    {
        QTextStream out(&output);
        QTextStream err(&errors);
        status = kvarelon::RunCommandLine(arguments, out, err, QDate(2009, 6, 15));
    }
    FUZZ_CHECK(status.has_value(), "a named command runs");
    FUZZ_CHECK(*status == 0 || *status == 2, "the status is 0 or 2");
    if (*status == 2) {
        FUZZ_CHECK(output.isEmpty(), "a refused command prints no listing");
        FUZZ_CHECK(errors.startsWith(QStringLiteral("kvarelon ")) && errors.endsWith(u'\n'),
                   "a refused command says why, as the program");
        return 0;
    }
    FUZZ_CHECK(!output.isEmpty(), "a command that succeeds prints something");
    if (list) {
        // Every line of the list that was left out has its message; the people are listed.
        const QStringList lines = errors.split(u'\n', Qt::SkipEmptyParts);
        for (const QString& line : lines) {
            FUZZ_CHECK(line.startsWith(QStringLiteral("kvarelon critical: ")),
                       "a list's left-out line is told as the program");
        }
        FUZZ_CHECK(errors.isEmpty() || errors.endsWith(u'\n'), "each message is a whole line");
        FUZZ_CHECK(output.startsWith(QStringLiteral("person,")) ||
                       output.startsWith(QStringLiteral("Критические дни")) ||
                       output.startsWith(QStringLiteral("Использование")),
                   "a list that was read is listed");
        return 0;
    }
    FUZZ_CHECK(errors.isEmpty(), "a command that succeeds prints no message");
    if (output.startsWith(QStringLiteral("Использование")))
        return 0; // the help

    const QStringList suffixes = critical || days
                                     ? QStringList{QString()}
                                     : QStringList{QStringLiteral("1"), QStringLiteral("2")};
    for (const QString& suffix : suffixes) {
        const QStringList dates = ValuesOf(arguments, QStringLiteral("birth") + suffix);
        FUZZ_CHECK(dates.size() == 1, "a command that succeeds was given one birth date a person");
        const std::optional<TDate> date = ReadDate(dates[0]);
        FUZZ_CHECK(date.has_value(), "a birth date taken is DD.MM.YYYY in ASCII digits");
        FUZZ_CHECK(date->Day >= 1 && date->Day <= 31, "a birth day taken lies in 1..31");
        FUZZ_CHECK(date->Month >= 1 && date->Month <= 12, "a birth month taken lies in 1..12");
        FUZZ_CHECK(date->Month != 2 || date->Day <= 29, "February has at most 29 days");
        const QStringList hours = ValuesOf(arguments, QStringLiteral("hour") + suffix);
        FUZZ_CHECK(hours.size() <= 1, "an hour is given once at most");
        if (!hours.isEmpty()) {
            static const QRegularExpression hourPattern(QStringLiteral("^[0-9]{1,4}$"));
            const QString hour = hours[0].trimmed();
            FUZZ_CHECK(hourPattern.match(hour).hasMatch() && hour.toInt() <= 24,
                       "a birth hour taken lies in 0..24");
        }
        if ((critical && !output.startsWith(QStringLiteral("rhythm,"))) ||
            (days && !output.startsWith(QStringLiteral("date,")))) {
            // The readable listing repeats the date it computed for.
            const QString shown = QStringLiteral("рождение %1.%2.%3")
                                      .arg(date->Day, 2, 10, QLatin1Char('0'))
                                      .arg(date->Month, 2, 10, QLatin1Char('0'))
                                      .arg(date->Year, 4, 10, QLatin1Char('0'));
            FUZZ_CHECK(output.section(u'\n', 0, 0).contains(shown),
                       "the listing is for the date given");
        }
    }
    if (days) {
        const QStringList counts = ValuesOf(arguments, QStringLiteral("count"));
        FUZZ_CHECK(counts.size() <= 1, "a count is given once at most");
        const int count = counts.isEmpty() ? 28 : counts[0].trimmed().toInt();
        FUZZ_CHECK(count >= 1 && count <= 3660, "a count taken lies in 1..3660");
        const QStringList froms = ValuesOf(arguments, QStringLiteral("from"));
        FUZZ_CHECK(froms.size() <= 1, "a first day is given once at most");
        static const QRegularExpression dayPattern(QStringLiteral("^[0-9]{4}-[0-9]{2}-[0-9]{2}$"));
        FUZZ_CHECK(froms.isEmpty() || dayPattern.match(froms[0].trimmed()).hasMatch(),
                   "a first day taken is YYYY-MM-DD in ASCII digits");
        const QStringList lines = output.split(u'\n', Qt::SkipEmptyParts);
        const qsizetype heading = output.startsWith(QStringLiteral("date,")) ? 1 : 4;
        FUZZ_CHECK(lines.size() == count + heading, "one line a day");
    }
    const QStringList years = ValuesOf(arguments, QStringLiteral("year"));
    FUZZ_CHECK(years.size() <= 1, "a target year is given once at most");
    if (!years.isEmpty()) {
        static const QRegularExpression yearPattern(QStringLiteral("^[0-9]{1,4}$"));
        FUZZ_CHECK(yearPattern.match(years[0].trimmed()).hasMatch(),
                   "a target year taken is one to four ASCII digits");
    }
    return 0;
}
