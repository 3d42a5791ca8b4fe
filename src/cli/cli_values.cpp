/*
 * Helpers for the command line: they parse options and their values, word the errors in Russian,
 * and see that results really reach standard output. ParseCommandOptions runs first, and the Read
 * functions then take values out of the same parser. Functions that return an optional string give
 * the error text, and nothing means success. The output functions rely on errno, so they reset it
 * just before the calls they watch, and they clear a reported failure so that it is not reported
 * again.
 */
#include "cli/cli_values.h"

#include "list/birth_checks.h"
#include "list/birth_entry.h"
#include "platform/file_errors.h"

#include <QFileDevice>
#include <QIODevice>
#include <QRegularExpression>

#include <array>
#include <cerrno>
#include <cmath>
#include <cstdio>

namespace kvarelon {

bool IsStandardStream(const QString& path) {
    return path == QLatin1String("-");
}

namespace {

void ReportStandardOutputFailure(QTextStream& err, int error) {
    err << QStringLiteral("kvarelon: результат не выведен в стандартный вывод: ")
        << FailureReason(FailureOfSystemError(error)) << '\n';
    // Flushed at once, so the message does not wait in the stream's buffer.
    err.flush();
}

} // namespace

bool WriteBinaryOutput(QTextStream& out, QTextStream& err,
                       const std::function<bool(QIODevice&)>& write) {
    // Text still waiting in the stream has to go out before the bytes that are written straight to
    // its device, or the two would change places.
    out.flush();
    QIODevice* device = out.device();
    // Keeps an error number left by some earlier call from being reported as the reason for this
    // failure.
    errno = 0;
    // A file device keeps what it is given in a buffer of its own until it is flushed.
    auto* file = qobject_cast<QFileDevice*>(device);
    // A stream without a device counts as a failure. The flush is tried only after a successful
    // write, and its result counts too, since a full disk may show only then.
    if (device != nullptr && write(*device) && (file == nullptr || file->flush()))
        return true;
    ReportStandardOutputFailure(err, errno);
    // Said once: the end of the run finds nothing more to report.
    std::clearerr(stdout);
    return false;
}

// Carries a moment of 24:00 or later into the next day: 31.12.2009 with 1440 minutes becomes
// 01.01.2010 with 0. One day at most is carried, so the minutes are expected to be below 2880.
TDateTime CalendarDateTime(const TDateTime& moment) {
    if (moment.Minutes < 24 * 60)
        return moment;
    // The next day in the charts' own calendar, whose every fourth year has a 29 February.
    TMonthDays monthDays;
    // February's length depends on the year, so it is set before the day is compared with the
    // month's length.
    SetFebruaryLength(monthDays, static_cast<std::uint16_t>(moment.Year));
    TDateTime next{moment.Year, moment.Month, moment.Day + 1, moment.Minutes - 24 * 60};
    if (next.Day > monthDays[next.Month]) {
        next.Day = 1;
        if (++next.Month > 12) {
            next.Month = 1;
            ++next.Year;
        }
    }
    return next;
}

// Checks the form alone: 99.99.2009 passes, and whether such a day exists is for the caller to
// check. With at most four digits the numbers fit 16 bits.
std::optional<TDateValue> ParseDateValue(const QString& text) {
    static const QRegularExpression pattern(
        QStringLiteral("^([0-9]{1,2})\\.([0-9]{1,2})\\.([0-9]{4})$"));
    const QRegularExpressionMatch match = pattern.match(text.trimmed());
    if (!match.hasMatch())
        return std::nullopt;
    return TDateValue{match.captured(1).toUShort(), match.captured(2).toUShort(),
                      match.captured(3).toUShort()};
}

// At most four digits, so the value cannot overflow 16 bits; an empty text, a sign or a fraction
// gives nothing.
std::optional<std::uint16_t> ParseSmallNumber(const QString& text) {
    static const QRegularExpression pattern(QStringLiteral("^[0-9]{1,4}$"));
    const QString trimmed = text.trimmed();
    if (!pattern.match(trimmed).hasMatch())
        return std::nullopt;
    return trimmed.toUShort();
}

// Gives the first error found, or nothing when the arguments are in order. After a failed parse
// the arguments are gone through again, to name the one at fault as it was typed.
std::optional<QString> ParseSubcommand(QCommandLineParser& parser,
                                       const QList<QCommandLineOption>& options,
                                       const QStringList& arguments) {
    // Makes "-birth" mean the same as "--birth" instead of a row of one-letter options; it has to
    // be set before parsing.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.addOptions(options);
    if (!parser.parse(arguments)) {
        // Each argument as the parser reads it: an option's name without its dashes and
        // without a value written after "=".
        const auto nameOf = [](const QString& argument) {
            QString name = argument.section(u'=', 0, 0);
            while (name.startsWith(u'-'))
                name.remove(0, 1);
            return name;
        };
        const QStringList unknown = parser.unknownOptionNames();
        // The first argument is skipped because the parser takes it as the program's name.
        for (const QString& argument : arguments.mid(1)) {
            if (!argument.startsWith(u'-'))
                continue;
            const QString name = nameOf(argument);
            if (unknown.contains(name))
                return QStringLiteral("неизвестный параметр «%1»").arg(argument);
            for (const QCommandLineOption& option : options) {
                // An option that declares no value name is a plain switch, so "--help=1" ends
                // here.
                if (option.names().contains(name) && option.valueName().isEmpty() &&
                    argument.contains(u'='))
                    return QStringLiteral("у параметра «%1» не бывает значения").arg(argument);
            }
        }
        // The parser takes the next argument as an option's value whatever it looks like, so
        // a value can be missing only after the last argument.
        for (const QCommandLineOption& option : options) {
            if (!option.valueName().isEmpty() &&
                option.names().contains(nameOf(arguments.constLast())))
                return QStringLiteral("не задано значение параметра «%1»")
                    .arg(arguments.constLast());
        }
        // Reached when none of the cases above fits; the parser's own text is then shown.
        return QStringLiteral("неверные параметры: %1").arg(parser.errorText());
    }
    if (!parser.positionalArguments().isEmpty())
        return QStringLiteral("лишний аргумент «%1»")
            .arg(parser.positionalArguments().constFirst());
    // An option given twice is refused rather than letting one of the two win unseen.
    const QStringList found = parser.optionNames();
    // The parser lists an option once for each time it was given, under the name used, so matches
    // are counted over all its names: "-h --help" counts as two.
    for (const QCommandLineOption& option : options) {
        qsizetype times = 0;
        for (const QString& name : found)
            times += option.names().contains(name) ? 1 : 0;
        if (times > 1)
            return QStringLiteral("параметр «--%1» задан несколько раз")
                .arg(option.names().constLast());
    }
    return std::nullopt;
}

bool AsksForHelp(const QString& argument) {
    return argument == QLatin1String("--help") || argument == QLatin1String("-h") ||
           argument == QLatin1String("-help") || argument == QLatin1String("help");
}

// An empty suffix gives birth, hour and name; "1" gives birth1, hour1 and name1. The phrase for
// the person begins with its own space, so the descriptions read properly without it.
TPersonOptions PersonOptions(const QString& suffix) {
    const QString whose =
        suffix.isEmpty() ? QString() : QStringLiteral(" %1-го человека").arg(suffix);
    return {
        QCommandLineOption(QStringLiteral("birth") + suffix,
                           QStringLiteral("Дата рождения%1, ДД.ММ.ГГГГ (обязательно).").arg(whose),
                           QStringLiteral("DD.MM.YYYY")),
        QCommandLineOption(
            QStringLiteral("hour") + suffix,
            QStringLiteral("Час рождения%1, от 0 до 24 (по умолчанию 12).").arg(whose),
            QStringLiteral("H")),
        QCommandLineOption(QStringLiteral("name") + suffix,
                           QStringLiteral("Имя%1 для подписи на картинке.").arg(whose),
                           QStringLiteral("NAME")),
    };
}

QCommandLineOption HelpOption() {
    // The long name stands last because ParseSubcommand puts two dashes before the last name in
    // its message.
    return QCommandLineOption(QStringList{QStringLiteral("h"), QStringLiteral("help")},
                              QStringLiteral("Показать эту справку."));
}

// Gives the exit status when the command is to end here, or nothing when it should go on. The
// options must include one named "help". Errors are looked at first, so a wrong option next to
// --help gives the error, and the help text is built only when it is asked for.
std::optional<int> ParseCommandOptions(QCommandLineParser& parser,
                                       const QList<QCommandLineOption>& options,
                                       const QStringList& arguments, const QString& command,
                                       const std::function<QString()>& help, QTextStream& out,
                                       QTextStream& err) {
    if (const std::optional<QString> error = ParseSubcommand(parser, options, arguments)) {
        err << command << QStringLiteral(": ") << *error << QStringLiteral(" (справка: ") << command
            << QStringLiteral(" --help)\n");
        return StatusBadInput;
    }
    if (parser.isSet(QStringLiteral("help"))) {
        out << help();
        return StatusOk;
    }
    return std::nullopt;
}

std::optional<QString> ReadBirthOptions(const QCommandLineParser& parser,
                                        const QCommandLineOption& dateOption,
                                        const QCommandLineOption& hourOption, TBirthData& birth) {
    const QString dateName = dateOption.names().constFirst();
    if (!parser.isSet(dateOption))
        return QStringLiteral("не задана дата рождения: --%1 ДД.ММ.ГГГГ").arg(dateName);
    const std::optional<TDateValue> date = ParseDateValue(parser.value(dateOption));
    if (!date) {
        return QStringLiteral("неверная дата рождения «%1» в --%2: нужно ДД.ММ.ГГГГ")
            .arg(parser.value(dateOption), dateName);
    }
    // The birth is left as it was if the date is absent or malformed, but a malformed hour returns
    // after this line, with the date and the default hour already stored.
    birth = {date->Year, date->Month, date->Day, DefaultBirthHour};
    if (parser.isSet(hourOption)) {
        const std::optional<std::uint16_t> hour = ParseSmallNumber(parser.value(hourOption));
        if (!hour) {
            return QStringLiteral("неверный час рождения «%1» в --%2: нужно число от 0 до 24")
                .arg(parser.value(hourOption), hourOption.names().constFirst());
        }
        // No range check here: 25 is stored as it is, and BirthCheckMessage words the refusal
        // later.
        birth.Hour = *hour;
    }
    return std::nullopt;
}

// Words a refusal that the checks have already given. The check is repeated with hour 0: if that
// passes, the hour alone was wrong and its option is named; if the day or month is wrong as well,
// the check's own text is used.
QString BirthCheckMessage(const QString& check, const TBirthData& birth,
                          const QCommandLineOption& hourOption) {
    // The hour is checked last: the checks refuse it alone when the rest passes without it.
    if (birth.Hour > 24 && CheckBiorhythmBirth(birth.Day, birth.Month, 0).isEmpty()) {
        return QStringLiteral("неверный час рождения «%1» в --%2: нужно число от 0 до 24")
            .arg(birth.Hour)
            .arg(hourOption.names().constFirst());
    }
    return MessageLines(check);
}

// The name keeps the caller's value when the option is absent or refused; it is assigned only
// after both checks pass.
std::optional<QString> ReadNameOption(const QCommandLineParser& parser,
                                      const QCommandLineOption& nameOption, QString& name) {
    if (!parser.isSet(nameOption))
        return std::nullopt;
    const QString value = parser.value(nameOption);
    const QString option = nameOption.names().constFirst();
    if (value.size() > MaxNameLength)
        return QStringLiteral("слишком длинное имя в --%1: не больше %2 знаков")
            .arg(option)
            .arg(MaxNameLength);
    if (const qsizetype bad = FirstCharNotInName(value); bad >= 0) {
        // The code is padded to four hexadecimal digits, so 7 is written as U+0007.
        return QStringLiteral("недопустимый знак U+%1 в --%2: в имени не бывает управляющих "
                              "знаков и знаков вне кодировки Windows-1251")
            .arg(QString::number(value.at(bad).unicode(), 16).toUpper().rightJustified(4, u'0'))
            .arg(option);
    }
    name = value;
    return std::nullopt;
}

// Without the option the year keeps the value the caller put there.
std::optional<QString> ReadYearOption(const QCommandLineParser& parser,
                                      const QCommandLineOption& yearOption, std::uint16_t& year) {
    if (!parser.isSet(yearOption))
        return std::nullopt;
    const std::optional<std::uint16_t> value = ParseSmallNumber(parser.value(yearOption));
    if (!value) {
        return QStringLiteral("неверный год «%1» в --%2: нужно число от 0 до 9999")
            .arg(parser.value(yearOption), yearOption.names().constFirst());
    }
    year = *value;
    return std::nullopt;
}

QString OptionsHelp(const QList<QCommandLineOption>& options) {
    QString text;
    for (const QCommandLineOption& option : options) {
        QStringList names;
        for (const QString& name : option.names())
            names << (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
        QString head = QStringLiteral("  ") + names.join(QStringLiteral(", "));
        if (!option.valueName().isEmpty())
            head += u' ' + option.valueName();
        // Heads shorter than 28 characters are padded so the descriptions line up; a longer one is
        // not cut and pushes its description to the right.
        text += head.leftJustified(28) + u' ' + option.description() + u'\n';
    }
    return text;
}

QString MessageLines(const QString& message) {
    // replace() changes the string in place, so it works on a copy of the constant argument.
    return QString(message).replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

// Gives 0 when everything was written, otherwise an error number that is never 0. The text stream
// is emptied first and the C library's buffer after it.
int FlushStandardOutput(QTextStream& out) {
    errno = 0;
    out.flush();
    const bool streamFailed = out.status() != QTextStream::Ok;
    // Saved before fflush, which may change errno.
    int error = errno;
    if (std::fflush(stdout) != 0)
        error = errno;
    // Also notices a write that failed earlier, even when both flushes just now had nothing left
    // to do.
    if (!streamFailed && std::ferror(stdout) == 0)
        return 0;
    std::clearerr(stdout);
    out.resetStatus();
    // An earlier failure may have left no error number; EIO keeps the result from reading as
    // success.
    return error != 0 ? error : EIO;
}

int FinishStandardOutput(QTextStream& out, QTextStream& err, int status) {
    const int error = FlushStandardOutput(out);
    // With StatusNoticeLost the status stays and no message is written, even if the output failed.
    // Any other status, an error included, gives way to StatusNotWritten when the output is lost.
    if (error == 0 || status == StatusNoticeLost)
        return status;
    ReportStandardOutputFailure(err, error);
    return StatusNotWritten;
}

} // namespace kvarelon
