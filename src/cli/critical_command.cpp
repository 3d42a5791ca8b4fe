#include "cli/critical_command.h"

#include "cli/cli_values.h"
#include "list/birth_checks.h"
#include "rhythm/biorhythm_flags.h"

namespace kvarelon {

namespace {

const QString Prefix = QStringLiteral("kvarelon critical: ");

QString CriticalHelp(const QList<QCommandLineOption>& options) {
    return QStringLiteral(
               "Использование: kvarelon critical --birth DD.MM.YYYY [--hour H] [--year YYYY] "
               "[--csv]\n"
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
               "Дата проверяется так же, как в окне ввода (число от 1 до 31, в феврале до 29,\n"
               "месяц от 1 до 12, час от 0 до 24); число сверх длины месяца переходит на\n"
               "следующий месяц (31.04 - это 1 мая). Ошибки выводятся в поток ошибок, код\n"
               "выхода 2.\n");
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

int RunCriticalCommand(const QStringList& arguments, QTextStream& out, QTextStream& err,
                       std::uint16_t currentYear) {
    const TPersonOptions person = PersonOptions(QString());
    const QCommandLineOption yearOption(QStringLiteral("year"),
                                        QStringLiteral("Год расчета (по умолчанию текущий)."),
                                        QStringLiteral("YYYY"));
    const QCommandLineOption csvOption(QStringLiteral("csv"),
                                       QStringLiteral("Вывести CSV вместо таблицы."));
    const QCommandLineOption helpOption = HelpOption();
    const QList<QCommandLineOption> options{person.Birth, person.Hour, yearOption, csvOption,
                                            helpOption};

    QCommandLineParser parser;
    const QStringList parserArguments =
        QStringList{arguments.value(0) + QStringLiteral(" critical")} + arguments.mid(2);
    if (const std::optional<int> answered = ParseCommandOptions(
            parser, options, parserArguments, QStringLiteral("kvarelon critical"),
            [&] { return CriticalHelp(options); }, out, err))
        return *answered;

    TBirthData birth;
    std::uint16_t year = currentYear;
    std::optional<QString> error = ReadBirthOptions(parser, person.Birth, person.Hour, birth);
    if (!error)
        error = ReadYearOption(parser, yearOption, year);
    if (!error) {
        const QString check = CheckBiorhythmBirth(birth.Day, birth.Month, birth.Hour);
        if (!check.isEmpty())
            error = MessageLines(check);
    }
    if (error) {
        err << Prefix << *error << '\n';
        return StatusBadInput;
    }

    // The chart's own flags; February is left set for the target year.
    TMonthDays monthDays;
    const std::vector<TFlagMark> flags = BiorhythmFlags(monthDays, birth, year);
    if (parser.isSet(csvOption))
        WriteCsv(out, monthDays, year, flags);
    else
        WriteTable(out, monthDays, year, birth, flags);
    return StatusOk;
}

} // namespace kvarelon
