#include "cli/critical_command.h"

#include "cli/cli_values.h"
#include "list/birth_checks.h"
#include "list/birth_entry.h"
#include "list/family_moments.h"
#include "list/list_file.h"
#include "platform/cp1251.h"
#include "rhythm/biorhythm_flags.h"
#include "rhythm/critical_events.h"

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

// A message of the checks on one line: their carriage returns become spaces.
QString OneLine(const QString& message) {
    return QString(message).replace(QLatin1Char('\r'), QLatin1Char(' '));
}

// The people of the list's lines, in their order; a line the birth checks do not take, or
// one that repeats a person already read, is reported by its number and left out.
std::vector<TFamilyMember> MembersOf(const TListFileContents& contents,
                                     const std::function<void(qsizetype, const QString&)>& report) {
    std::vector<TFamilyMember> family;
    std::map<QString, qsizetype> firstLineOf; // person key -> the line that gave the person
    for (std::size_t i = 0; i < contents.Lines.size(); ++i) {
        const QByteArray& line = contents.Lines[i];
        const qsizetype number = contents.LineNumbers[i];
        QString check;
        std::optional<TFamilyMember> member = FamilyMemberFromEntry(line, &check);
        if (!member) {
            report(number,
                   QStringLiteral(" пропущена: «%1» - %2").arg(DecodeCp1251(line), OneLine(check)));
            continue;
        }
        const auto [first, added] =
            firstLineOf.emplace(CalendarPersonKey(member->Birth, member->Name), number);
        if (!added) {
            report(number, QStringLiteral(": «%1» повторяет строку %2, человек считается один раз")
                               .arg(DecodeCp1251(line), QString::number(first->second)));
            continue;
        }
        family.push_back(std::move(*member));
    }
    return family;
}

// The people of a list file with their captions. Every line the list or the birth checks do
// not take is reported on err in one line that names the file and the line, and left out; so
// is a line that repeats a person already read (the same birth data and name would give the
// same events with the same UIDs).
std::optional<std::vector<TFamilyMember>> ReadFamily(const QString& path, QTextStream& err) {
    const QString file = QDir::toNativeSeparators(path);
    const TListReadResult read = ReadListFile(path);
    if (!read.Status.Ok()) {
        err << Prefix
            << QStringLiteral("список «%1» не прочитан: %2").arg(file, read.Status.Reason())
            << '\n';
        return std::nullopt;
    }
    const TListFileContents& contents = read.Contents;
    // The problems in the order of the file's lines, one line each.
    std::vector<std::pair<qsizetype, QString>> problems;
    const auto report = [&](qsizetype number, const QString& text) {
        problems.emplace_back(
            number, QStringLiteral("%1, строка %2").arg(file, QString::number(number)) + text);
    };
    for (const TDroppedLine& dropped : contents.DroppedLines) {
        report(dropped.Number,
               dropped.Empty ? QStringLiteral(" пропущена: она пустая")
                             : QStringLiteral(" пропущена: она не в формате списка «ДД.ММ.ГГГГг, "
                                              "ЧЧч. имя» (день, месяц и час - по две цифры, год - "
                                              "четыре, перед именем - пробел)"));
    }
    std::vector<TFamilyMember> family = MembersOf(contents, report);
    std::stable_sort(problems.begin(), problems.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& problem : problems)
        err << Prefix << problem.second << '\n';
    const qsizetype unnamed = contents.DroppedCount - qsizetype(contents.DroppedLines.size());
    if (unnamed > 0) {
        err << Prefix
            << QStringLiteral("%1: пропущены еще строки не в формате списка, всего %2")
                   .arg(file, QString::number(unnamed))
            << '\n';
    }
    if (family.empty()) {
        // An empty listing or calendar would pass for a year without critical days, and would
        // replace a good calendar file with nothing.
        err << Prefix
            << QStringLiteral("в списке %1 нет ни одного человека для расчета: ничего не "
                              "выведено, календарь не записан")
                   .arg(file)
            << '\n';
        return std::nullopt;
    }
    return family;
}

void WriteFamilyCsv(QTextStream& out, const std::vector<TCriticalMoment>& moments,
                    const std::vector<QString>& captions) {
    out << "person,rhythm,crossing,month,day_pos,date,time\n";
    for (std::size_t i = 0; i < moments.size(); ++i) {
        const TCriticalMoment& moment = moments[i];
        out << CsvField(captions[i]) << ',' << RhythmKey(moment.Rhythm) << ','
            << int{moment.Crossing} << ',' << int{moment.Month} << ',' << SixDecimals(moment.DayPos)
            << ',' << IsoDate(moment.Moment) << ',' << ClockTime(moment.Moment) << '\n';
    }
}

void WriteFamilyTable(QTextStream& out, const QString& path, std::uint16_t year,
                      const std::vector<TCriticalMoment>& moments,
                      const std::vector<QString>& captions) {
    qsizetype width = QStringLiteral("человек").size();
    for (const QString& caption : captions)
        width = std::max(width, caption.size());
    out << QStringLiteral("Критические дни %1 года; список %2.\n")
               .arg(year)
               .arg(QDir::toNativeSeparators(path));
    out << QStringLiteral("Переход \"из - в +\": ритм входит в плюс, \"из + в -\": в минус.\n\n");
    out << QStringLiteral("человек").leftJustified(width + 2)
        << QStringLiteral("ритм").leftJustified(18) << QStringLiteral("переход").leftJustified(10)
        << QStringLiteral("дата").leftJustified(12) << QStringLiteral("время") << '\n';
    for (std::size_t i = 0; i < moments.size(); ++i) {
        const TCriticalMoment& moment = moments[i];
        out << captions[i].leftJustified(width + 2) << RhythmName(moment.Rhythm).leftJustified(18)
            << CrossingText(moment.Crossing).leftJustified(10)
            << RussianDate(moment.Moment).leftJustified(12) << ClockTime(moment.Moment) << '\n';
    }
}

// Writes the calendar file; false (with the message on err) when it could not be written.
bool WriteCalendarFile(const QString& path, const std::vector<TCriticalMoment>& moments,
                       const QString& title, std::uint16_t reminderHours, QTextStream& err) {
    const TFailure failure = WriteCriticalCalendar(
        path, moments, {title, QDateTime::currentDateTimeUtc(), reminderHours});
    if (failure.Ok())
        return true;
    err << Prefix
        << QStringLiteral("календарь не записан в файл %1: %2")
               .arg(QDir::toNativeSeparators(path), failure.Reason())
        << '\n';
    return false;
}

} // namespace

int RunCriticalCommand(const QStringList& arguments, QTextStream& out, QTextStream& err,
                       std::uint16_t currentYear) {
    const TPersonOptions person = PersonOptions(QString());
    const QCommandLineOption yearOption(QStringLiteral("year"),
                                        QStringLiteral("Год расчета (по умолчанию текущий)."),
                                        QStringLiteral("YYYY"));
    const QCommandLineOption csvOption(QStringLiteral("csv"),
                                       QStringLiteral("Вывести CSV вместо таблицы."));
    const QCommandLineOption listOption(
        QStringLiteral("list"), QStringLiteral("Список дат рождения: все люди вместо --birth."),
        QStringLiteral("FILE.brm"));
    const QCommandLineOption icsOption(QStringLiteral("ics"),
                                       QStringLiteral("Записать моменты в календарь iCalendar."),
                                       QStringLiteral("FILE"));
    const QCommandLineOption remindOption(
        QStringLiteral("remind"),
        QStringLiteral("Напоминание в календаре за HOURS часов до момента (от 1 до %1).")
            .arg(MaxReminderHours),
        QStringLiteral("HOURS"));
    const QCommandLineOption nameOption(QStringLiteral("name"),
                                        QStringLiteral("Имя человека для календаря, как в списке."),
                                        QStringLiteral("NAME"));
    const QCommandLineOption helpOption = HelpOption();
    const QList<QCommandLineOption> options{person.Birth, person.Hour,  nameOption,
                                            listOption,   yearOption,   csvOption,
                                            icsOption,    remindOption, helpOption};

    QCommandLineParser parser;
    const QStringList parserArguments =
        QStringList{arguments.value(0) + QStringLiteral(" critical")} + arguments.mid(2);
    if (const std::optional<int> answered = ParseCommandOptions(
            parser, options, parserArguments, QStringLiteral("kvarelon critical"),
            [&] { return CriticalHelp(options); }, out, err))
        return *answered;

    const bool family = parser.isSet(listOption);
    TBirthData birth;
    std::uint16_t year = currentYear;
    std::optional<QString> error;
    std::uint16_t reminderHours = 0;
    if (family &&
        (parser.isSet(person.Birth) || parser.isSet(person.Hour) || parser.isSet(nameOption)))
        error = QStringLiteral(
            "--list не сочетается с --birth, --hour и --name: люди берутся из списка");
    else if (!family)
        error = ReadBirthOptions(parser, person.Birth, person.Hour, birth);
    if (!error)
        error = ReadYearOption(parser, yearOption, year);
    if (!error && !family) {
        const QString check = CheckBiorhythmBirth(birth.Day, birth.Month, birth.Hour);
        if (!check.isEmpty())
            error = MessageLines(check);
    }
    if (!error && parser.isSet(remindOption)) {
        const std::optional<std::uint16_t> hours = ParseSmallNumber(parser.value(remindOption));
        if (!parser.isSet(icsOption))
            error = QStringLiteral("--remind задает напоминание в календаре: нужен и --ics FILE");
        else if (!hours || *hours < 1 || *hours > MaxReminderHours)
            error = QStringLiteral("неверное напоминание «%1» в --remind: нужно число часов от 1 "
                                   "до %2")
                        .arg(parser.value(remindOption), QString::number(MaxReminderHours));
        else
            reminderHours = *hours;
    }
    if (!error && parser.isSet(icsOption))
        error = CheckCalendarYear(year);
    if (error) {
        err << Prefix << *error << '\n';
        return StatusBadInput;
    }

    if (family) {
        const QString path = parser.value(listOption);
        const std::optional<std::vector<TFamilyMember>> members = ReadFamily(path, err);
        if (!members)
            return StatusBadInput;
        const TFamilyMoments found = FamilyMoments(*members, year);
        const std::vector<TCriticalMoment>& moments = found.Moments;
        std::vector<QString> captions;
        captions.reserve(moments.size());
        for (const std::size_t member : found.Members)
            captions.push_back((*members)[member].Caption);
        if (parser.isSet(csvOption))
            WriteFamilyCsv(out, moments, captions);
        else
            WriteFamilyTable(out, path, year, moments, captions);
        if (parser.isSet(icsOption) &&
            !WriteCalendarFile(parser.value(icsOption), moments,
                               QStringLiteral("Кварелон: критические дни %1").arg(year),
                               reminderHours, err))
            return StatusNotWritten;
        return StatusOk;
    }

    // The chart's own flags; February is left set for the target year.
    TMonthDays monthDays;
    const std::vector<TFlagMark> flags = BiorhythmFlags(monthDays, birth, year);
    if (parser.isSet(csvOption))
        WriteCsv(out, monthDays, year, flags);
    else
        WriteTable(out, monthDays, year, birth, flags);
    if (parser.isSet(icsOption) &&
        !WriteCalendarFile(
            parser.value(icsOption), CriticalMoments(birth, parser.value(nameOption), year),
            QStringLiteral("Кварелон: критические дни %1").arg(year), reminderHours, err))
        return StatusNotWritten;
    return StatusOk;
}

} // namespace kvarelon
