/*
 * Answers the critical sub-command: finds the moments of a year when a person's rhythms cross zero
 * and sends them to a listing, to an iCalendar file, or to both. The options become a
 * TCriticalRequest that is checked as a whole before a moment is computed or a calendar opened, so
 * a bad option leaves an earlier calendar file as it was. The request then takes one of two paths,
 * for a single person or for the people of a list. Both feed WriteCalendar through a function that
 * yields one moment per call and null at the end. On the list path that same function also writes
 * the listing, so one pass serves both outputs.
 */
#include "cli/critical_command.h"

#include "cli/cli_values.h"
#include "cli/critical_list.h"
#include "cli/critical_listing.h"
#include "list/birth_checks.h"
#include "list/birth_entry.h"
#include "list/critical_events.h"
#include "list/family_moments.h"
#include "list/list_file.h"
#include "platform/cp1251.h"
#include "rhythm/biorhythm_flags.h"

#include <QDateTime>
#include <QDir>

#include <algorithm>
#include <functional>
#include <map>
#include <utility>

namespace kvarelon {

namespace {

// Starts this command's own error lines and is also handed to ReadFamily for its messages about
// the list.
const QString Prefix = QStringLiteral("kvarelon critical: ");

// The middle part follows the option list, but the prose around it restates rules kept in code,
// such as which options exclude each other and when a listing is printed. A change in
// ReadCriticalRequest or WriteCalendar needs a matching change here.
QString CriticalHelp(const QList<QCommandLineOption>& options) {
    return QStringLiteral(
               "Использование: kvarelon critical --birth DD.MM.YYYY [--hour H] [--name NAME]\n"
               "                                 [--year YYYY] [--csv | --csv-bom]\n"
               "                                 [--ics FILE [--remind HOURS] [--print]]\n"
               "               kvarelon critical --list FILE.brm [--year YYYY] [--csv | "
               "--csv-bom]\n"
               "                                 [--ics FILE [--remind HOURS] [--print]]\n"
               "\n"
               "Критические дни: моменты года, в которые физический, эмоциональный и\n"
               "интеллектуальный ритмы человека переходят через ноль, - те, что график\n"
               "биоритмов отмечает флажками.\n"
               "\n"
               "Параметры:\n") +
           OptionsHelp(options) +
           QStringLiteral(
               "\n"
               "С --csv выводится CSV в кодировке UTF-8: заголовок\n"
               "rhythm,crossing,month,day_pos,date,time и по строке на флажок в порядке\n"
               "рисования: все физические, затем эмоциональные, затем интеллектуальные,\n"
               "каждый ритм по времени:\n"
               "  rhythm    physical, emotional или intellectual;\n"
               "  crossing  1 - ритм переходит из минуса в плюс (целое число периодов от\n"
               "            рождения), 2 - из плюса в минус (еще полпериода);\n"
               "  month     месяц графика, от 1 до 12;\n"
               "  day_pos   дни от 00:00 первого числа месяца, 6 знаков после точки;\n"
               "  date      дата YYYY-MM-DD;\n"
               "  time      время HH:MM, округленное до минуты.\n"
               "date и time - по ISO 8601, как в календаре: момент в самом конце месяца -\n"
               "00:00 следующего дня, а month и day_pos оставляют его в его месяце, как на\n"
               "графике (последний день месяца в 24:00). С --name впереди столбец person -\n"
               "подпись человека, как на графике (\"Клён  15.3.1980г__10ч\").\n"
               "--csv-bom выводит тот же CSV с меткой порядка байтов UTF-8 в начале: по ней\n"
               "электронные таблицы (LibreOffice, Excel) узнают кодировку сами.\n"
               "Без --csv выводится та же таблица для чтения.\n"
               "\n"
               "С --list FILE.brm те же моменты считаются для каждого человека из файла списка\n"
               "дат рождения, все вместе по времени; в CSV впереди столбец person. Строка\n"
               "списка устроена так: \"05.03.1980г, 10ч. Клён\" - число, месяц и час по две\n"
               "цифры, год четыре, имя после пробела. Строка не в этом формате, человек с\n"
               "неверной датой и повтор уже прочитанного человека пропускаются, по строке\n"
               "сообщения на каждую, с именем файла и номером строки. Если в списке не\n"
               "осталось ни одного человека, ничего не выводится, календарь не записывается\n"
               "(прежний файл остается как был), код выхода 2. --list - читает список из\n"
               "стандартного ввода. Список читается в Windows-1251 или в UTF-8 (с меткой\n"
               "порядка байтов или без нее); список в UTF-16 или UTF-32 не читается, код\n"
               "выхода 2.\n"
               "\n"
               "С --ics FILE моменты записываются в календарь iCalendar (RFC 5545), по\n"
               "событию длиной в минуту на момент, и выводится одна строка: куда записан\n"
               "календарь и сколько в нем событий; таблица или CSV выводятся, только если\n"
               "заданы --print или --csv. --ics - выводит календарь в стандартный вывод,\n"
               "без таблицы. Время - местное \"плавающее\" (без часового пояса): событие\n"
               "стоит в тот же час, в каком бы поясе ни был календарь, как и время на графике.\n"
               "UID события составлен из даты и часа рождения, имени, ритма и момента, так что\n"
               "повторный импорт обновляет события, а не удваивает их; --name задает имя так\n"
               "же, как оно записано в списке, и тогда UID те же, что дает --list.\n"
               "С --remind HOURS у каждого события есть напоминание (VALARM) за HOURS часов\n"
               "до момента.\n"
               "\n"
               "Дата проверяется так же, как в окне ввода (число от 1 до 31, в феврале до 29,\n"
               "месяц от 1 до 12, час от 0 до 24); число сверх длины месяца переходит на\n"
               "следующий месяц (31.04 - это 1 мая). Ошибки выводятся в поток ошибок, код\n"
               "выхода 2; если календарь не удалось записать - код 1.\n");
}

// The options of "critical", in the order the help lists them.
struct TCriticalOptions {
    // Birth and Hour are used from here. The Name inside it is left out, because the separate Name
    // below has a description that fits this command, and listing both would give the parser
    // --name twice.
    TPersonOptions Person;
    QCommandLineOption Name;
    QCommandLineOption List;
    QCommandLineOption Year;
    QCommandLineOption Csv;
    QCommandLineOption CsvBom;
    QCommandLineOption Ics;
    QCommandLineOption Remind;
    QCommandLineOption Print;
    QCommandLineOption Help;

    // Feeds both the parser and the help. A new option has to be added here as well as to the
    // struct, or the parser refuses it as unknown.
    QList<QCommandLineOption> All() const {
        return {Person.Birth, Person.Hour, Name, List, Year, Csv, CsvBom, Ics, Remind, Print, Help};
    }
};

// The values are matched to the members of TCriticalOptions by position. Nearly all of them have
// the same type, so two swapped entries would still compile and each option would then be read as
// the other.
TCriticalOptions CriticalOptions() {
    return {
        PersonOptions(QString()),
        QCommandLineOption(QStringLiteral("name"),
                           QStringLiteral("Имя человека, как в списке: для календаря и CSV."),
                           QStringLiteral("NAME")),
        QCommandLineOption(QStringLiteral("list"),
                           QStringLiteral("Список дат рождения: все люди вместо --birth; - - "
                                          "стандартный ввод."),
                           QStringLiteral("FILE.brm")),
        QCommandLineOption(QStringLiteral("year"),
                           QStringLiteral("Год расчета (по умолчанию текущий)."),
                           QStringLiteral("YYYY")),
        QCommandLineOption(QStringLiteral("csv"),
                           QStringLiteral("Вывести CSV (UTF-8) вместо таблицы.")),
        QCommandLineOption(QStringLiteral("csv-bom"),
                           QStringLiteral("То же с меткой порядка байтов, для электронных "
                                          "таблиц.")),
        QCommandLineOption(QStringLiteral("ics"),
                           QStringLiteral("Записать моменты в календарь iCalendar; - - "
                                          "стандартный вывод."),
                           QStringLiteral("FILE")),
        QCommandLineOption(
            QStringLiteral("remind"),
            QStringLiteral("Напоминание в календаре за HOURS часов до момента (от 1 до %1).")
                .arg(MaxReminderHours),
            QStringLiteral("HOURS")),
        QCommandLineOption(QStringLiteral("print"),
                           QStringLiteral("С --ics FILE вывести и таблицу (или CSV).")),
        HelpOption(),
    };
}

// What "critical" was asked for, once the options are read and checked.
struct TCriticalRequest {
    bool Family = false; // the people of a list file instead of one person
    // Birth and Name keep their defaults when Family is set; the people then come from the list
    // file.
    TBirthData Birth;
    QString Name;
    // Preset to the current year by RunCriticalCommand, since ReadYearOption changes it just when
    // --year is given.
    std::uint16_t Year = 0;
    // 0 means no alarm. --remind cannot produce it, because the smallest value it accepts is 1.
    std::uint16_t ReminderHours = 0;
    TListingKind Listing = TListingKind::Table;
    // The listing goes to standard output: always without --ics, with it only when asked for.
    bool Listed = true;
    QString Calendar; // the file of --ics, "-" for standard output; empty without --ics
};

// The reminder of --remind, which only a calendar file can hold; an error text when it is wrong.
std::optional<QString> ReadReminder(const QCommandLineParser& parser,
                                    const TCriticalOptions& options, std::uint16_t& hours) {
    // Without the option hours stays as it was, which is 0 in a fresh request.
    if (!parser.isSet(options.Remind))
        return std::nullopt;
    // The number is parsed first but judged last: "--remind abc" without --ics gets the message
    // about the missing --ics, not the one about the number.
    const std::optional<std::uint16_t> read = ParseSmallNumber(parser.value(options.Remind));
    if (!parser.isSet(options.Ics))
        return QStringLiteral("--remind задает напоминание в календаре: нужен и --ics FILE");
    // ParseSmallNumber takes up to four digits, so 1000 to 9999 get through it and are stopped by
    // the upper bound here, while "-1" or "12345" already come back as nothing.
    if (!read || *read < 1 || *read > MaxReminderHours)
        return QStringLiteral("неверное напоминание «%1» в --remind: нужно число часов от 1 "
                              "до %2")
            .arg(parser.value(options.Remind), QString::number(MaxReminderHours));
    hours = *read;
    return std::nullopt;
}

// Reads and checks the options into request; the error text when one is wrong.
std::optional<QString> ReadCriticalRequest(const QCommandLineParser& parser,
                                           const TCriticalOptions& options,
                                           TCriticalRequest& request) {
    request.Family = parser.isSet(options.List);
    std::optional<QString> error;
    // Personal options beside --list are refused rather than ignored. With --list alone neither
    // branch runs, and no birth date is required.
    if (request.Family && (parser.isSet(options.Person.Birth) ||
                           parser.isSet(options.Person.Hour) || parser.isSet(options.Name)))
        error = QStringLiteral(
            "--list не сочетается с --birth, --hour и --name: люди берутся из списка");
    else if (!request.Family)
        error = ReadBirthOptions(parser, options.Person.Birth, options.Person.Hour, request.Birth);
    if (!error)
        error = ReadYearOption(parser, options.Year, request.Year);
    // ReadBirthOptions settles the form of the values, and this check their range. It must wait
    // for a successful read, or it would judge a birth that was not filled in.
    if (!error && !request.Family) {
        const TBirthData& birth = request.Birth;
        const QString check = CheckBiorhythmBirth(birth.Day, birth.Month, birth.Hour);
        if (!check.isEmpty())
            error = BirthCheckMessage(check, birth, options.Person.Hour);
    }
    if (!error && !request.Family)
        error = ReadNameOption(parser, options.Name, request.Name);
    if (!error)
        error = ReadReminder(parser, options, request.ReminderHours);
    // The year is restricted for a calendar file alone. A table for 1900 is allowed, because the
    // charts' calendar has a 29 February then, but the same year with --ics is refused.
    if (!error && parser.isSet(options.Ics))
        error = CheckCalendarYear(request.Year);
    // The checks end here; the fields below are derived from options already accepted.
    if (error)
        return error;
    // With both --csv and --csv-bom given, the form with the byte order mark wins.
    request.Listing = parser.isSet(options.CsvBom) ? TListingKind::CsvWithBom
                      : parser.isSet(options.Csv)  ? TListingKind::Csv
                                                   : TListingKind::Table;
    // value() gives an empty string when --ics is absent, and the rest of the command takes an
    // empty Calendar to mean that no calendar is wanted.
    request.Calendar = parser.value(options.Ics);
    // "--ics a.ics" alone prints no listing; adding --csv, --csv-bom or --print brings it back,
    // and without --ics it is printed in any case.
    request.Listed = request.Calendar.isEmpty() || request.Listing != TListingKind::Table ||
                     parser.isSet(options.Print);
    // Standard output can carry the calendar or a listing, not both mixed together. "--ics -" by
    // itself passes, as Listed is false then.
    if (IsStandardStream(request.Calendar) && request.Listed)
        return QStringLiteral("--ics - выводит в стандартный вывод календарь: таблица и CSV "
                              "туда не выводятся");
    return std::nullopt;
}

// "1 события", "2 событий", "21 события": the count after "из".
QString EventCount(qsizetype count) {
    // The singular form goes with 1, 21 and 101 but not with 11 or 111, hence the second
    // remainder: 111 % 10 is 1, yet 111 % 100 is 11.
    const bool one = count % 10 == 1 && count % 100 != 11;
    return QString::number(count) + (one ? QStringLiteral(" события") : QStringLiteral(" событий"));
}

// Writes the calendar of the request to its file, or to standard output for "-", taking the
// moments from the source. Says in one line where it went and how many events it holds when
// nothing else is printed, and why on err when it was not written; returns the exit status.
int WriteCalendar(const TCriticalRequest& request, const TCriticalMomentSource& moments,
                  QTextStream& out, QTextStream& err) {
    // The clock is read once, so the events of one file share a single time stamp.
    const TCalendarHeader header{QStringLiteral("Кварелон: критические дни %1").arg(request.Year),
                                 QDateTime::currentDateTimeUtc(), request.ReminderHours};
    qsizetype events = 0;
    // Counts the moments as the calendar writer pulls them, since the source gives no total
    // beforehand and can be run through just once. The closing null is passed on uncounted.
    const TCriticalMomentSource counted = [&]() -> const TCriticalMoment* {
        const TCriticalMoment* moment = moments();
        events += moment ? 1 : 0;
        return moment;
    };
    // A calendar is bytes, not text, so it goes to the device under out. WriteBinaryOutput reports
    // a failure on err itself, which is why this branch adds no message and just picks the status.
    if (IsStandardStream(request.Calendar)) {
        return WriteBinaryOutput(
                   out, err,
                   [&](QIODevice& device) { return WriteCriticalEvents(device, counted, header); })
                   ? StatusOk
                   : StatusNotWritten;
    }
    // The path with native separators is for the messages; the writer gets the path as it was
    // typed.
    const QString path = QDir::toNativeSeparators(request.Calendar);
    const TFailure failure = WriteCriticalCalendar(request.Calendar, counted, header);
    if (!failure.Ok()) {
        err << Prefix
            << QStringLiteral("календарь не записан в файл %1: %2").arg(path, failure.Reason())
            << '\n';
        // On the one-person path the listing may already have gone to out by now; the status still
        // tells that the calendar is missing.
        return StatusNotWritten;
    }
    // When a listing was asked for, this line is left out, so that it does not end up among the
    // rows of a CSV.
    if (!request.Listed)
        out << QStringLiteral("календарь из %1 записан в файл %2\n").arg(EventCount(events), path);
    return StatusOk;
}

// The moments of everyone in the list file, as a table or CSV and into a calendar file. The
// moments are made one by one and each goes to the listing and to the calendar in turn, so a
// year of them is never held.
int WriteListMoments(const QCommandLineParser& parser, const TCriticalOptions& options,
                     const TCriticalRequest& request, QTextStream& out, QTextStream& err) {
    const QString path = parser.value(options.List);
    // ReadFamily writes its own messages to err, so an empty result needs just the status. Leaving
    // here, before the calendar is opened, keeps an existing file when the list gives nobody.
    const std::optional<TFamilyRoll> members = ReadFamily(path, Prefix, err);
    if (!members)
        return StatusBadInput;
    // An empty function stands for "no listing"; both next and the loop at the end test for it.
    const TListingLine listing =
        request.Listed
            ? FamilyListing(out, request.Listing, ListSourceName(path), request.Year, *members)
            : TListingLine();
    // Only the calendar reads the moments' names; the listing writes captions.
    TFamilyMomentStream moments(*members, request.Year, !request.Calendar.isEmpty());
    // Each call moves the one shared stream forward, whoever makes it. A moment is listed first
    // and then returned, so the calendar writer drives the listing as it pulls. The member number
    // tells the listing whose moment it is.
    const auto next = [&]() -> const TCriticalMoment* {
        std::size_t member = 0;
        const TCriticalMoment* moment = moments.Next(&member);
        if (moment && listing)
            listing(*moment, member);
        return moment;
    };
    // Without a calendar nothing has been pulled when the closing loop starts, and that loop then
    // makes the whole listing.
    int status = StatusOk;
    if (!request.Calendar.isEmpty())
        status = WriteCalendar(request, next, out, err);
    // The listing goes on to its end whether the calendar took every moment, stopped at a
    // failed write or was never opened.
    while (listing && next() != nullptr) {
    }
    // This is the calendar's status. Lost listing output is noticed later, when
    // FinishStandardOutput flushes the stream.
    return status;
}

// The chart's own flags of one person, as a table or CSV, and the moments into a calendar file.
int WritePersonMoments(const TCriticalRequest& request, QTextStream& out, QTextStream& err) {
    const TBirthData& birth = request.Birth;
    const QString& name = request.Name;
    // The listing and the calendar are computed separately here, unlike on the list path: the
    // listing takes the flags with the month lengths, the calendar takes finished moments with
    // dates.
    if (request.Listed) {
        // February is left set for the target year.
        TMonthDays monthDays;
        // Has to come before the listing call, which reads the monthDays filled in here.
        const std::vector<TFlagMark> flags = BiorhythmFlags(monthDays, birth, request.Year);
        WritePersonListing(out, request.Listing, monthDays, request.Year, birth, name, flags);
    }
    if (request.Calendar.isEmpty())
        return StatusOk;
    // Held as a whole, since this is one person's year; the index below turns the vector into the
    // one-at-a-time source WriteCalendar expects.
    const std::vector<TCriticalMoment> moments = CriticalMoments(birth, name, request.Year);
    std::size_t next = 0;
    return WriteCalendar(
        request,
        [&]() -> const TCriticalMoment* {
            // The pointers stay valid because the vector is not changed while WriteCalendar runs.
            // Past the end the index stops moving, so further calls give null again.
            return next < moments.size() ? &moments[next++] : nullptr;
        },
        out, err);
}

} // namespace

// Returns 0, 1 when the calendar could not be written, or 2 for bad options, birth data or list. A
// loss on out itself is left to the caller's FinishStandardOutput.
int RunCriticalCommand(const QStringList& arguments, QTextStream& out, QTextStream& err,
                       std::uint16_t currentYear) {
    const TCriticalOptions options = CriticalOptions();
    const QList<QCommandLineOption> all = options.All();
    QCommandLineParser parser;
    // Drops the program name and the command word and puts both back as one element, because the
    // parser skips its first element and would take a separate "critical" for a stray argument.
    const QStringList parserArguments =
        QStringList{arguments.value(0) + QStringLiteral(" critical")} + arguments.mid(2);
    if (const std::optional<int> answered = ParseCommandOptions(
            parser, all, parserArguments, QStringLiteral("kvarelon critical"),
            [&] { return CriticalHelp(all); }, out, err))
        return *answered;

    TCriticalRequest request;
    // Must come before the options are read: ReadCriticalRequest checks this year for the calendar
    // even when --year was not given.
    request.Year = currentYear;
    if (const std::optional<QString> error = ReadCriticalRequest(parser, options, request)) {
        err << Prefix << *error << '\n';
        return StatusBadInput;
    }
    // The list path still needs the parser, because the list's file name is not copied into the
    // request.
    return request.Family ? WriteListMoments(parser, options, request, out, err)
                          : WritePersonMoments(request, out, err);
}

} // namespace kvarelon
