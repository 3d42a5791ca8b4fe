/*
 * Answers the compat sub-command: compares the rhythms of two births and prints either the phase
 * differences or the chart's bars for one year, as an aligned table or as CSV. RunCompatCommand
 * parses and checks the options, stops at the first error, and then hands the results to one of
 * two writers. The comparison runs in both modes, because the bars are built from its phases. One
 * month-length table passes through the calculation and has to reach the bar writer as the bar
 * calculation left it, since positions in a month become dates through it.
 */
#include "cli/compat_command.h"

#include "cli/cli_values.h"
#include "list/birth_checks.h"
#include "rhythm/compatibility.h"

namespace kvarelon {

namespace {

// Starts the error lines written here for bad values. A refused option is reported by
// ParseCommandOptions, which builds its line from the command text it is given.
const QString CompatPrefix = QStringLiteral("kvarelon compat: ");

// The option lines are generated from the list the parser gets, so a new option appears here by
// itself. The usage lines and the CSV column descriptions are fixed text and have to be changed
// together with WritePhases and WriteBars.
QString CompatHelp(const QList<QCommandLineOption>& options) {
    return QStringLiteral(
               "Использование: kvarelon compat --birth1 DD.MM.YYYY [--hour1 H]\n"
               "                       --birth2 DD.MM.YYYY [--hour2 H] [--csv]\n"
               "       kvarelon compat ... [--year YYYY] --bars [--csv]\n"
               "\n"
               "Совместимость двух людей, как ее показывает график совместимости: для каждого\n"
               "ритма - насколько ритм 2-го человека сдвинут относительно ритма 1-го. Процент -\n"
               "доля сдвига от полупериода: 0% - ритмы совпадают, 100% - противоположны.\n"
               "\n"
               "Параметры:\n") +
           OptionsHelp(options) +
           QStringLiteral(
               "\n"
               "С --csv выводится заголовок rhythm,percent,phase_offset,direction и три строки:\n"
               "  rhythm        physical, emotional или intellectual;\n"
               "  percent       процент, округленный до целого (половина - к четному);\n"
               "  phase_offset  сдвиг в днях, 6 знаков после точки;\n"
               "  direction     1 - ритм 2-го человека идет впереди (проходит каждую точку\n"
               "                раньше 1-го), 2 - позади.\n"
               "\n"
               "С --bars выводятся полосы графика за год расчета в порядке рисования (для\n"
               "каждого ритма: полоса из предыдущего года, полосы от точек ритма 1-го человека,\n"
               "полоса из следующего года); с --csv заголовок\n"
               "rhythm,month,direction,day_pos,length,from,to:\n"
               "  month, direction, day_pos, length  как их получает рисование полосы: месяц\n"
               "            строки, 1 - полоса идет назад от day_pos, 2 - вперед; day_pos и\n"
               "            length в днях, 6 знаков после точки;\n"
               "  from, to  покрытый полосой отрезок, YYYY-MM-DD HH:MM, до минуты; как и на\n"
               "            графике, он продолжается в соседний месяц и обрезан началом и\n"
               "            концом года; по ISO 8601 конец месяца - 00:00 следующего дня\n"
               "            (в таблице для чтения - последний день месяца в 24:00).\n"
               "Без --csv выводятся те же таблицы для чтения.\n"
               "\n"
               "Даты проверяются так же, как в окне ввода; рождения упорядочиваются по\n"
               "моментам, которые они означают (31.04 в 24 ч - это 2 мая в 0 ч). Ошибки\n"
               "выводятся в поток ошибок, код выхода 2.\n");
}

// A value other than RunsAhead reads as "behind"; the CSV prints the number itself instead.
QString DirectionText(std::uint8_t direction) {
    return direction == RunsAhead ? QStringLiteral("2-й впереди") : QStringLiteral("2-й позади");
}

// The fourth date field is 0 because the hour is printed separately, straight from the birth data,
// where 24 is a valid hour.
QString BirthText(const TBirthData& birth) {
    return QStringLiteral("%1 в %2 ч")
        .arg(RussianDate({birth.Year, birth.Month, birth.Day, 0}))
        .arg(birth.Hour);
}

// Writes one row per rhythm. The two births serve the table's opening sentence; the CSV form
// leaves them out and starts with its header at once.
void WritePhases(QTextStream& out, bool csv, const TBirthData& first, const TBirthData& second,
                 const TCompatibility& result) {
    if (csv) {
        out << "rhythm,percent,phase_offset,direction\n";
    } else {
        out << QStringLiteral("Совместимость: 1-й человек %1, 2-й человек %2.\n")
                   .arg(BirthText(first), BirthText(second));
        out << QStringLiteral("0% - ритмы совпадают, 100% - противоположны.\n\n");
        // The widths 18, 9 and 13 are repeated in the rows below and must match them. Padding does
        // not cut, so a longer text would push the later columns to the right.
        out << QStringLiteral("ритм").leftJustified(18)
            << QStringLiteral("процент").leftJustified(9)
            << QStringLiteral("сдвиг, дней").leftJustified(13) << QStringLiteral("направление")
            << '\n';
    }
    // Rhythms are numbered from 1, as RhythmKey and RhythmName take them, while the result arrays
    // start at 0: rhythm 3 reads element 2.
    for (int rhythm = 1; rhythm <= RhythmCount; ++rhythm) {
        const auto i = static_cast<std::size_t>(rhythm - 1);
        const TPhase& phase = result.Phases[i];
        if (csv) {
            out << RhythmKey(rhythm) << ',' << result.Percents[i] << ','
                << SixDecimals(phase.Offset) << ',' << int{phase.Direction} << '\n';
        } else {
            // The percent sign joins the number before padding, so "100%" takes 4 of the 9 places
            // and the next column stays aligned.
            out << RhythmName(rhythm).leftJustified(18)
                << (QString::number(result.Percents[i]) + u'%').leftJustified(9)
                << SixDecimals(phase.Offset).leftJustified(13) << DirectionText(phase.Direction)
                << '\n';
        }
    }
}

// Writes the bars in the order of the vector, without sorting; an empty vector leaves just the
// heading. monthDays must hold the month lengths of year, or the ends of the bars turn into wrong
// dates.
void WriteBars(QTextStream& out, bool csv, std::uint16_t year, const TMonthDays& monthDays,
               const std::vector<TBarMark>& bars) {
    if (csv) {
        out << "rhythm,month,direction,day_pos,length,from,to\n";
    } else {
        out << QStringLiteral("Полосы графика совместимости за %1 год: дни, когда ритмы двух\n"
                              "людей в противоположных фазах.\n\n")
                   .arg(year);
        out << QStringLiteral("ритм").leftJustified(18) << QStringLiteral("месяц").leftJustified(7)
            << QStringLiteral("куда").leftJustified(8)
            << QStringLiteral("от точки").leftJustified(11)
            << QStringLiteral("длина").leftJustified(11) << QStringLiteral("с").leftJustified(18)
            << QStringLiteral("по") << '\n';
    }
    for (const TBarMark& bar : bars) {
        // A bar is a point, a length and a direction; the stretch is its two ends. A backward bar
        // from day_pos 10 with length 3 covers positions 7 to 10.
        const TStretch stretch = CoveredStretch(monthDays, bar);
        const TDateTime from = MomentDateTime(monthDays, year, stretch.From);
        const TDateTime to = MomentDateTime(monthDays, year, stretch.To);
        if (csv) {
            // The CSV moves 24:00 to the next day for programs that read ISO dates, while the
            // table keeps the chart's form: the end of January is 1 February 00:00 here and 31
            // January 24:00 below.
            const TDateTime start = CalendarDateTime(from);
            const TDateTime end = CalendarDateTime(to);
            out << RhythmKey(bar.Rhythm) << ',' << int{bar.Month} << ',' << int{bar.Direction}
                << ',' << SixDecimals(bar.DayPos) << ',' << SixDecimals(bar.Length) << ','
                << IsoDate(start) << ' ' << ClockTime(start) << ',' << IsoDate(end) << ' '
                << ClockTime(end) << '\n';
        } else {
            const QString direction =
                bar.Direction == BarBackward ? QStringLiteral("назад") : QStringLiteral("вперед");
            // The starting date and time are joined into one string first, so that the padding to
            // 18 covers both and the last column lines up.
            out << RhythmName(bar.Rhythm).leftJustified(18)
                << QString::number(bar.Month).leftJustified(7) << direction.leftJustified(8)
                << SixDecimals(bar.DayPos).leftJustified(11)
                << SixDecimals(bar.Length).leftJustified(11)
                << (RussianDate(from) + u' ' + ClockTime(from)).leftJustified(18) << RussianDate(to)
                << ' ' << ClockTime(to) << '\n';
        }
    }
}

} // namespace

int RunCompatCommand(const QStringList& arguments, QTextStream& out, QTextStream& err,
                     std::uint16_t currentYear) {
    // The suffixes give --birth1, --hour1 and so on. The Name member of these structs is not put
    // into the list below, so the parser does not know a name option here.
    const TPersonOptions firstOptions = PersonOptions(QStringLiteral("1"));
    const TPersonOptions secondOptions = PersonOptions(QStringLiteral("2"));
    const QCommandLineOption yearOption(
        QStringLiteral("year"), QStringLiteral("Год полос для --bars (по умолчанию текущий)."),
        QStringLiteral("YYYY"));
    const QCommandLineOption barsOption(
        QStringLiteral("bars"), QStringLiteral("Вывести полосы графика за год вместо процентов."));
    const QCommandLineOption csvOption(QStringLiteral("csv"),
                                       QStringLiteral("Вывести CSV вместо таблицы."));
    const QCommandLineOption helpOption = HelpOption();
    const QList<QCommandLineOption> options{
        firstOptions.Birth, firstOptions.Hour, secondOptions.Birth, secondOptions.Hour,
        yearOption,         barsOption,        csvOption,           helpOption};

    QCommandLineParser parser;
    // The parser takes its first element as the program name, so "kvarelon compat --bars" becomes
    // "kvarelon compat" and "--bars". value(0) and mid(2) also cope with a list that is too short,
    // giving an empty string and an empty list.
    const QStringList parserArguments =
        QStringList{arguments.value(0) + QStringLiteral(" compat")} + arguments.mid(2);
    // A status here means the run is over, after help or a bad option. The help text is passed as
    // a function, so it is built when it is asked for.
    if (const std::optional<int> answered = ParseCommandOptions(
            parser, options, parserArguments, QStringLiteral("kvarelon compat"),
            [&] { return CompatHelp(options); }, out, err))
        return *answered;

    TBirthData first;
    TBirthData second;
    std::uint16_t year = currentYear;
    // The steps below run while error is empty, so one message is reported, and trouble with the
    // first person comes before trouble with the second.
    std::optional<QString> error =
        ReadBirthOptions(parser, firstOptions.Birth, firstOptions.Hour, first);
    if (!error)
        error = ReadBirthOptions(parser, secondOptions.Birth, secondOptions.Hour, second);
    if (!error)
        error = ReadYearOption(parser, yearOption, year);
    if (!error) {
        // The values are well formed by now; these checks judge day, month and hour, and an empty
        // string means accepted. Both run, but the first person's message wins.
        const QString one = CheckCompatibilityPerson(first.Day, first.Month, first.Hour, 1);
        const QString two = CheckCompatibilityPerson(second.Day, second.Month, second.Hour, 2);
        if (!one.isEmpty())
            error = BirthCheckMessage(one, first, firstOptions.Hour);
        else if (!two.isEmpty())
            error = BirthCheckMessage(two, second, secondOptions.Hour);
    }
    if (error) {
        err << CompatPrefix << *error << '\n';
        return StatusBadInput;
    }

    // The chart's own numbers and bars; the bars leave February set for the target year.
    TMonthDays monthDays;
    // Keep this order: the bars need the phases from the comparison, and WriteBars needs monthDays
    // as CompatibilityBars leaves it.
    const TCompatibility result = CompareRhythms(monthDays, first, second);
    const bool csv = parser.isSet(csvOption);
    if (parser.isSet(barsOption)) {
        // The second birth is not passed on, since the phases already hold that person's shift
        // against the first. The target year matters in this branch alone; the percentages do not
        // depend on it.
        const std::vector<TBarMark> bars = CompatibilityBars(monthDays, first, result.Phases, year);
        WriteBars(out, csv, year, monthDays, bars);
    } else {
        WritePhases(out, csv, first, second, result);
    }
    return StatusOk;
}

} // namespace kvarelon
