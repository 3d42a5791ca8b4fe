#include "cli/critical_command.h"

#include "cli/cli_values.h"
#include "cli/critical_list.h"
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

const QString Prefix = QStringLiteral("kvarelon critical: ");

QString CriticalHelp(const QList<QCommandLineOption>& options) {
    return QStringLiteral(
               "Использование: kvarelon critical --birth DD.MM.YYYY [--hour H] [--name NAME]\n"
               "                                 [--year YYYY] [--csv] [--ics FILE [--remind "
               "HOURS]]\n"
               "               kvarelon critical --list FILE.brm [--year YYYY] [--csv]\n"
               "                                 [--ics FILE [--remind HOURS]]\n"
               "\n"
               "Критические дни: моменты года, в которые физический, эмоциональный и\n"
               "интеллектуальный ритмы человека переходят через ноль, - те, что график\n"
               "биоритмов отмечает флажками.\n"
               "\n"
               "Параметры:\n") +
           OptionsHelp(options) +
           QStringLiteral(
               "\n"
               "С --csv выводится заголовок rhythm,crossing,month,day_pos,date,time и по строке\n"
               "на флажок в порядке рисования: все физические, затем эмоциональные, затем\n"
               "интеллектуальные, каждый ритм по времени:\n"
               "  rhythm    physical, emotional или intellectual;\n"
               "  crossing  1 - ритм переходит из минуса в плюс (целое число периодов от\n"
               "            рождения), 2 - из плюса в минус (еще полпериода);\n"
               "  month     месяц, от 1 до 12;\n"
               "  day_pos   дни от 00:00 первого числа месяца, 6 знаков после точки;\n"
               "  date      дата YYYY-MM-DD в году расчета;\n"
               "  time      время HH:MM, округленное до минуты; момент в самом конце месяца -\n"
               "            последний день этого месяца в 24:00.\n"
               "Без --csv выводится та же таблица для чтения.\n"
               "\n"
               "С --list FILE.brm те же моменты считаются для каждого человека из файла списка\n"
               "дат рождения, все вместе по времени; в CSV впереди столбец person - подпись\n"
               "человека, как на графике (\"Клён  15.3.1980г__10ч\"). Строка списка устроена\n"
               "так: \"05.03.1980г, 10ч. Клён\" - число, месяц и час по две цифры, год четыре,\n"
               "имя после пробела. Строка не в этом формате, человек с неверной датой и\n"
               "повтор уже прочитанного человека пропускаются, по строке сообщения на каждую,\n"
               "с именем файла и номером строки. Если в списке не осталось ни одного человека,\n"
               "ничего не выводится, календарь не записывается (прежний файл остается как\n"
               "был), код выхода 2.\n"
               "\n"
               "С --ics FILE моменты записываются еще и в календарь iCalendar (RFC 5545), по\n"
               "событию на момент. Время - местное \"плавающее\" (без часового пояса): событие\n"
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

QString CrossingText(std::uint8_t crossing) {
    return crossing == WholePeriodPoint ? QStringLiteral("из - в +") : QStringLiteral("из + в -");
}

void WriteCsv(QTextStream& out, const TMonthDays& monthDays, std::uint16_t year,
              const std::vector<TFlagMark>& flags) {
    out << "rhythm,crossing,month,day_pos,date,time\n";
    for (const TFlagMark& flag : flags) {
        const TDateTime moment = MomentDateTime(monthDays, year, {flag.Month, flag.DayPos});
        out << RhythmKey(flag.Rhythm) << ',' << int{flag.Crossing} << ',' << int{flag.Month} << ','
            << SixDecimals(flag.DayPos) << ',' << IsoDate(moment) << ',' << ClockTime(moment)
            << '\n';
    }
}

void WriteTable(QTextStream& out, const TMonthDays& monthDays, std::uint16_t year,
                const TBirthData& birth, const std::vector<TFlagMark>& flags) {
    const TDateTime born{birth.Year, birth.Month, birth.Day, 0};
    out << QStringLiteral("Критические дни %1 года; рождение %2 в %3 ч.\n")
               .arg(year)
               .arg(RussianDate(born))
               .arg(birth.Hour);
    out << QStringLiteral("Переход \"из - в +\": ритм входит в плюс, \"из + в -\": в минус.\n\n");
    out << QStringLiteral("ритм").leftJustified(18) << QStringLiteral("переход").leftJustified(10)
        << QStringLiteral("дата").leftJustified(12) << QStringLiteral("время") << '\n';
    for (const TFlagMark& flag : flags) {
        const TDateTime moment = MomentDateTime(monthDays, year, {flag.Month, flag.DayPos});
        out << RhythmName(flag.Rhythm).leftJustified(18)
            << CrossingText(flag.Crossing).leftJustified(10)
            << RussianDate(moment).leftJustified(12) << ClockTime(moment) << '\n';
    }
}

} // namespace

namespace {

QString CsvField(const QString& text) {
    if (!text.contains(u',') && !text.contains(u'"') && !text.contains(u'\n') &&
        !text.contains(u'\r'))
        return text;
    return u'"' + QString(text).replace(QStringLiteral("\""), QStringLiteral("\"\"")) + u'"';
}

// One line of a list run's listing, for a moment of the member at that index.
using TListingLine = std::function<void(const TCriticalMoment&, std::size_t member)>;

// Writes the CSV header; returns the writer of its lines.
TListingLine FamilyCsv(QTextStream& out, const std::vector<TFamilyMember>& members) {
    out << "person,rhythm,crossing,month,day_pos,date,time\n";
    return [&out, &members](const TCriticalMoment& moment, std::size_t member) {
        out << CsvField(members[member].Caption) << ',' << RhythmKey(moment.Rhythm) << ','
            << int{moment.Crossing} << ',' << int{moment.Month} << ',' << SixDecimals(moment.DayPos)
            << ',' << IsoDate(moment.Moment) << ',' << ClockTime(moment.Moment) << '\n';
    };
}

// Writes the table's head; returns the writer of its rows.
TListingLine FamilyTable(QTextStream& out, const QString& path, std::uint16_t year,
                         const std::vector<TFamilyMember>& members) {
    // Every person has moments in every year (each period is far shorter than a year), so
    // the widest caption is the widest of the members'.
    qsizetype width = QStringLiteral("человек").size();
    for (const TFamilyMember& member : members)
        width = std::max(width, member.Caption.size());
    out << QStringLiteral("Критические дни %1 года; список %2.\n")
               .arg(year)
               .arg(QDir::toNativeSeparators(path));
    out << QStringLiteral("Переход \"из - в +\": ритм входит в плюс, \"из + в -\": в минус.\n\n");
    out << QStringLiteral("человек").leftJustified(width + 2)
        << QStringLiteral("ритм").leftJustified(18) << QStringLiteral("переход").leftJustified(10)
        << QStringLiteral("дата").leftJustified(12) << QStringLiteral("время") << '\n';
    return [&out, &members, width](const TCriticalMoment& moment, std::size_t member) {
        out << members[member].Caption.leftJustified(width + 2)
            << RhythmName(moment.Rhythm).leftJustified(18)
            << CrossingText(moment.Crossing).leftJustified(10)
            << RussianDate(moment.Moment).leftJustified(12) << ClockTime(moment.Moment) << '\n';
    };
}

// False, with the message on err, when the calendar file was not written.
bool ReportCalendar(const QString& path, const TFailure& failure, QTextStream& err) {
    if (failure.Ok())
        return true;
    err << Prefix
        << QStringLiteral("календарь не записан в файл %1: %2")
               .arg(QDir::toNativeSeparators(path), failure.Reason())
        << '\n';
    return false;
}

TCalendarHeader CalendarHeader(std::uint16_t year, std::uint16_t reminderHours) {
    return {QStringLiteral("Кварелон: критические дни %1").arg(year),
            QDateTime::currentDateTimeUtc(), reminderHours};
}

// The options of "critical", in the order the help lists them.
struct TCriticalOptions {
    TPersonOptions Person;
    QCommandLineOption Name;
    QCommandLineOption List;
    QCommandLineOption Year;
    QCommandLineOption Csv;
    QCommandLineOption Ics;
    QCommandLineOption Remind;
    QCommandLineOption Help;

    QList<QCommandLineOption> All() const {
        return {Person.Birth, Person.Hour, Name, List, Year, Csv, Ics, Remind, Help};
    }
};

TCriticalOptions CriticalOptions() {
    return {
        PersonOptions(QString()),
        QCommandLineOption(QStringLiteral("name"),
                           QStringLiteral("Имя человека для календаря, как в списке."),
                           QStringLiteral("NAME")),
        QCommandLineOption(QStringLiteral("list"),
                           QStringLiteral("Список дат рождения: все люди вместо --birth."),
                           QStringLiteral("FILE.brm")),
        QCommandLineOption(QStringLiteral("year"),
                           QStringLiteral("Год расчета (по умолчанию текущий)."),
                           QStringLiteral("YYYY")),
        QCommandLineOption(QStringLiteral("csv"), QStringLiteral("Вывести CSV вместо таблицы.")),
        QCommandLineOption(QStringLiteral("ics"),
                           QStringLiteral("Записать моменты в календарь iCalendar."),
                           QStringLiteral("FILE")),
        QCommandLineOption(
            QStringLiteral("remind"),
            QStringLiteral("Напоминание в календаре за HOURS часов до момента (от 1 до %1).")
                .arg(MaxReminderHours),
            QStringLiteral("HOURS")),
        HelpOption(),
    };
}

// What "critical" was asked for, once the options are read and checked.
struct TCriticalRequest {
    bool Family = false; // the people of a list file instead of one person
    TBirthData Birth;
    std::uint16_t Year = 0;
    std::uint16_t ReminderHours = 0;
};

// The reminder of --remind, which only a calendar file can hold; an error text when it is wrong.
std::optional<QString> ReadReminder(const QCommandLineParser& parser,
                                    const TCriticalOptions& options, std::uint16_t& hours) {
    if (!parser.isSet(options.Remind))
        return std::nullopt;
    const std::optional<std::uint16_t> read = ParseSmallNumber(parser.value(options.Remind));
    if (!parser.isSet(options.Ics))
        return QStringLiteral("--remind задает напоминание в календаре: нужен и --ics FILE");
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
    if (request.Family && (parser.isSet(options.Person.Birth) ||
                           parser.isSet(options.Person.Hour) || parser.isSet(options.Name)))
        error = QStringLiteral(
            "--list не сочетается с --birth, --hour и --name: люди берутся из списка");
    else if (!request.Family)
        error = ReadBirthOptions(parser, options.Person.Birth, options.Person.Hour, request.Birth);
    if (!error)
        error = ReadYearOption(parser, options.Year, request.Year);
    if (!error && !request.Family) {
        const TBirthData& birth = request.Birth;
        const QString check = CheckBiorhythmBirth(birth.Day, birth.Month, birth.Hour);
        if (!check.isEmpty())
            error = MessageLines(check);
    }
    if (!error)
        error = ReadReminder(parser, options, request.ReminderHours);
    if (!error && parser.isSet(options.Ics))
        error = CheckCalendarYear(request.Year);
    return error;
}

// The moments of everyone in the list file, as a table or CSV and into a calendar file. The
// moments are made one by one and each goes to the listing and to the calendar in turn, so a
// year of them is never held.
int WriteListMoments(const QCommandLineParser& parser, const TCriticalOptions& options,
                     const TCriticalRequest& request, QTextStream& out, QTextStream& err) {
    const QString path = parser.value(options.List);
    const std::optional<std::vector<TFamilyMember>> members = ReadFamily(path, Prefix, err);
    if (!members)
        return StatusBadInput;
    const TListingLine listing = parser.isSet(options.Csv)
                                     ? FamilyCsv(out, *members)
                                     : FamilyTable(out, path, request.Year, *members);
    TFamilyMomentStream moments(*members, request.Year);
    const auto next = [&]() -> const TCriticalMoment* {
        std::size_t member = 0;
        const TCriticalMoment* moment = moments.Next(&member);
        if (moment)
            listing(*moment, member);
        return moment;
    };
    TFailure calendar;
    if (parser.isSet(options.Ics))
        calendar = WriteCriticalCalendar(parser.value(options.Ics), next,
                                         CalendarHeader(request.Year, request.ReminderHours));
    // The listing goes on to its end whether the calendar took every moment, stopped at a
    // failed write or was never opened.
    while (next() != nullptr) {
    }
    if (parser.isSet(options.Ics) && !ReportCalendar(parser.value(options.Ics), calendar, err))
        return StatusNotWritten;
    return StatusOk;
}

// The chart's own flags of one person, as a table or CSV, and the moments into a calendar file.
int WritePersonMoments(const QCommandLineParser& parser, const TCriticalOptions& options,
                       const TCriticalRequest& request, QTextStream& out, QTextStream& err) {
    // February is left set for the target year.
    TMonthDays monthDays;
    const std::vector<TFlagMark> flags = BiorhythmFlags(monthDays, request.Birth, request.Year);
    if (parser.isSet(options.Csv))
        WriteCsv(out, monthDays, request.Year, flags);
    else
        WriteTable(out, monthDays, request.Year, request.Birth, flags);
    if (!parser.isSet(options.Ics))
        return StatusOk;
    const QString calendar = parser.value(options.Ics);
    if (!ReportCalendar(
            calendar,
            WriteCriticalCalendar(
                calendar, CriticalMoments(request.Birth, parser.value(options.Name), request.Year),
                CalendarHeader(request.Year, request.ReminderHours)),
            err))
        return StatusNotWritten;
    return StatusOk;
}

} // namespace

int RunCriticalCommand(const QStringList& arguments, QTextStream& out, QTextStream& err,
                       std::uint16_t currentYear) {
    const TCriticalOptions options = CriticalOptions();
    const QList<QCommandLineOption> all = options.All();
    QCommandLineParser parser;
    const QStringList parserArguments =
        QStringList{arguments.value(0) + QStringLiteral(" critical")} + arguments.mid(2);
    if (const std::optional<int> answered = ParseCommandOptions(
            parser, all, parserArguments, QStringLiteral("kvarelon critical"),
            [&] { return CriticalHelp(all); }, out, err))
        return *answered;

    TCriticalRequest request;
    request.Year = currentYear;
    if (const std::optional<QString> error = ReadCriticalRequest(parser, options, request)) {
        err << Prefix << *error << '\n';
        return StatusBadInput;
    }
    return request.Family ? WriteListMoments(parser, options, request, out, err)
                          : WritePersonMoments(parser, options, request, out, err);
}

} // namespace kvarelon
