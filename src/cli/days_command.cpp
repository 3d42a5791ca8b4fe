/*
 * Lists a person's rhythms day by day for a command line. ReadDaysRequest turns the parsed options
 * into a TDaysRequest, RhythmDays makes one record a day from it, and one of two writers prints
 * the records as CSV or as a table. The first thing wrong comes back as a message, and no listing
 * is begun until the whole request has passed. The options and their reader get the limit on days
 * from the caller, since the picture of the days is asked for with the same options.
 */
#include "cli/days_command.h"

#include "charts/days_panel.h"
#include "list/birth_checks.h"
#include "rhythm/critical_moments.h"

#include <QRegularExpression>

#include <array>

namespace kvarelon {

namespace {

// Goes in front of a message from ReadDaysRequest, which leaves the command out of its texts
// because the picture command calls it too and has a prefix of its own.
const QString DaysPrefix = QStringLiteral("kvarelon days: ");

// The last day a listing or a picture may reach: dates keep four digits of year.
constexpr TChartDay LastWrittenDay{9999, 12, 31};

// Gets the list the parser was given, so that both know the same options. The rest is fixed text:
// the column names must follow WriteDaysCsv, and the last date LastWrittenDay.
QString DaysHelp(const QList<QCommandLineOption>& options) {
    return QStringLiteral(
               "Использование: kvarelon days --birth DD.MM.YYYY [--hour H] [--name NAME]\n"
               "                             [--from YYYY-MM-DD] [--count N] [--csv]\n"
               "\n"
               "Ритмы по дням: для каждого дня значение физического, эмоционального и\n"
               "интеллектуального ритмов в 12:00 этого дня, sin(2пи t/P), где t - дни от\n"
               "момента рождения, P - период ритма, в целых процентах от -100 до +100\n"
               "(округление до ближайшего, половина - к четному); направление ритма; дни до\n"
               "его перехода через ноль и переходы этого дня - те же моменты, что флажки\n"
               "графика биоритмов и kvarelon critical.\n"
               "\n"
               "Параметры:\n") +
           OptionsHelp(options) +
           QStringLiteral(
               "\n"
               "С --csv выводится заголовок\n"
               "date,physical,emotional,intellectual,physical_crossing,emotional_crossing,\n"
               "intellectual_crossing (одной строкой) и по строке на день:\n"
               "  date                 дата YYYY-MM-DD;\n"
               "  physical, emotional, intellectual\n"
               "                       значения в 12:00, целые от -100 до 100;\n"
               "  *_crossing           время HH:MM перехода ритма через ноль в этот день или\n"
               "                       пусто; время округлено до минуты, как в critical --csv,\n"
               "                       момент, округленный до 24:00, - это 00:00 следующего дня.\n"
               "Без --csv выводится таблица для чтения.\n"
               "\n"
               "Календарь тот же, что у графиков: каждый четвертый год високосный, так что\n"
               "29.02.1900 и 29.02.2100 - тоже дни. --from не может быть раньше дня\n"
               "рождения; последний день - не позже 31.12.9999. Дата рождения проверяется\n"
               "так же, как в окне ввода. Ошибки выводятся в поток ошибок, код выхода 2.\n");
}

// The options of "days", in the order the help lists them.
struct TDaysListingOptions {
    TDaysOptions Days;
    QCommandLineOption Csv;
    QCommandLineOption Help;

    QList<QCommandLineOption> All() const {
        return Days.All() + QList<QCommandLineOption>{Csv, Help};
    }
};

QString ArrowOf(TRhythmDirection direction) {
    return direction == TRhythmDirection::Rising ? QStringLiteral("↑") : QStringLiteral("↓");
}

// With t in days since birth and P the period, the sine rises through zero at t = P and falls
// through it at t = P/2. Any value but WholePeriodPoint is taken for the fall.
QString DaysCrossingText(std::uint8_t crossing) {
    return crossing == WholePeriodPoint ? QStringLiteral("из - в +") : QStringLiteral("из + в -");
}

// A row has seven fields even on a day without crossings, since the comma goes out before the
// value is looked at: with only an emotional crossing at 14:05 it ends in ",,14:05,". The columns
// match the header only while Rhythms and Crossings keep the order physical, emotional,
// intellectual.
void WriteDaysCsv(QTextStream& out, const std::vector<TRhythmDay>& days) {
    out << "date,physical,emotional,intellectual,physical_crossing,emotional_crossing,"
           "intellectual_crossing\n";
    for (const TRhythmDay& day : days) {
        out << DayIsoDate(day.Day);
        for (const TRhythmValue& value : day.Rhythms)
            out << ',' << value.Percent;
        for (const std::optional<TDayCrossing>& crossing : day.Crossings)
            out << ',' << (crossing ? CrossingClock(*crossing) : QString());
        out << '\n';
    }
}

void WriteDaysTable(QTextStream& out, const TDaysRequest& request,
                    const std::vector<TRhythmDay>& days) {
    const TBirthData& birth = request.Birth;
    const QString born = RussianDate({birth.Year, birth.Month, birth.Day, 0});
    // All three values go into one arg call, so a percent sign with a digit inside a name is not
    // taken for a place to fill.
    out << QStringLiteral("Биоритмы по дням%1 рождение %2 в %3 ч.\n")
               .arg(request.Name.isEmpty() ? QStringLiteral(";")
                                           : QStringLiteral(": %1,").arg(request.Name),
                    born, QString::number(birth.Hour));
    out << QStringLiteral("Значение - ритм в 12:00 дня в процентах, от -100 до +100; ↑ - растет, "
                          "↓ - падает;\nв скобках - дней до перехода через ноль (0 - переход в "
                          "этот день).\n\n");
    // The heading and the cells share these widths, which keeps the columns in line. leftJustified
    // pads but does not cut, so a longer cell would push the rest of its line to the right.
    static const std::array<qsizetype, RhythmCount> widths{13, 15, 18};
    out << QStringLiteral("дата").leftJustified(12) << QStringLiteral("день").leftJustified(6);
    for (int rhythm = 1; rhythm <= RhythmCount; ++rhythm)
        out << RhythmName(rhythm).leftJustified(widths[static_cast<std::size_t>(rhythm - 1)]);
    out << QStringLiteral("переходы через ноль") << '\n';
    for (const TRhythmDay& day : days) {
        QString line = DayRussianDate(day.Day).leftJustified(12) +
                       ShortWeekdayName(DayOfWeek(day.Day)).leftJustified(6);
        // A day may have several crossings; they are gathered here and share the last column,
        // after the three rhythms.
        QStringList crossings;
        for (std::size_t r = 0; r < day.Rhythms.size(); ++r) {
            const TRhythmValue& value = day.Rhythms[r];
            line += QStringLiteral("%1 %2 (%3)")
                        .arg(SignedPercent(value.Percent), ArrowOf(value.Direction))
                        .arg(value.DaysToCrossing)
                        .leftJustified(widths[r]);
            if (const std::optional<TDayCrossing>& crossing = day.Crossings[r]) {
                crossings << QStringLiteral("%1 %2 %3")
                                 .arg(CrossingClock(*crossing), RhythmName(crossing->Rhythm),
                                      DaysCrossingText(crossing->Crossing));
            }
        }
        line += crossings.join(QStringLiteral(", "));
        // On a day without crossings this takes off the padding of the last rhythm's cell.
        out << line.trimmed() << '\n';
    }
}

} // namespace

// Keeps the person's options but for the name, whose help has to say what the caller shows it in.
// mostDays only goes into the help here; ReadDaysRequest enforces the limit and must be given the
// same number.
TDaysOptions DaysOptions(const QString& nameHelp, int mostDays) {
    TPersonOptions person = PersonOptions(QString());
    person.Name = QCommandLineOption(QStringLiteral("name"), nameHelp, QStringLiteral("NAME"));
    return {
        person,
        QCommandLineOption(QStringLiteral("from"),
                           QStringLiteral("Первый день, ГГГГ-ММ-ДД (по умолчанию сегодня)."),
                           QStringLiteral("YYYY-MM-DD")),
        QCommandLineOption(QStringLiteral("count"),
                           QStringLiteral("Число дней, от 1 до %1 (по умолчанию %2).")
                               .arg(mostDays)
                               .arg(DefaultDayCount),
                           QStringLiteral("N")),
    };
}

// Spaces around the text are dropped, but each part needs its full width: 2009-1-11 is refused.
// The pattern holds the numbers to 9999 and 99, so toInt cannot fail and the casts lose nothing; a
// day such as 2009-02-30 is left for IsCalendarDay to refuse.
std::optional<TChartDay> ParseIsoDay(const QString& text) {
    static const QRegularExpression pattern(QStringLiteral("^([0-9]{4})-([0-9]{2})-([0-9]{2})$"));
    const QRegularExpressionMatch match = pattern.match(text.trimmed());
    if (!match.hasMatch())
        return std::nullopt;
    const int year = match.captured(1).toInt();
    const int month = match.captured(2).toInt();
    const int day = match.captured(3).toInt();
    if (!IsCalendarDay(year, month, day))
        return std::nullopt;
    return TChartDay{static_cast<std::uint16_t>(year), static_cast<std::uint8_t>(month),
                     static_cast<std::uint8_t>(day)};
}

// Fills request as it goes, so after an error it may hold part of the new values and must not be
// used. The birth is read first because the first day is compared with it below.
std::optional<QString> ReadDaysRequest(const QCommandLineParser& parser,
                                       const TDaysOptions& options, QDate today, int mostDays,
                                       TDaysRequest& request) {
    if (std::optional<QString> error =
            ReadBirthOptions(parser, options.Person.Birth, options.Person.Hour, request.Birth))
        return error;
    const TBirthData& birth = request.Birth;
    const QString check = CheckBiorhythmBirth(birth.Day, birth.Month, birth.Hour);
    if (!check.isEmpty())
        return MessageLines(check);
    request.Name = parser.value(options.Person.Name);

    if (parser.isSet(options.From)) {
        const std::optional<TChartDay> from = ParseIsoDay(parser.value(options.From));
        if (!from) {
            return QStringLiteral("неверная дата «%1» в --from: нужно ГГГГ-ММ-ДД, например "
                                  "2009-01-11")
                .arg(parser.value(options.From));
        }
        request.First = *from;
    } else {
        request.First = {static_cast<std::uint16_t>(today.year()),
                         static_cast<std::uint8_t>(today.month()),
                         static_cast<std::uint8_t>(today.day())};
    }
    // Without --count the request keeps its default of 28, which is not compared with mostDays, so
    // a caller's limit has to be at least that.
    if (parser.isSet(options.Count)) {
        const std::optional<std::uint16_t> count = ParseSmallNumber(parser.value(options.Count));
        if (!count || *count < 1 || *count > mostDays) {
            return QStringLiteral("неверное число дней «%1» в --count: нужно от 1 до %2")
                .arg(parser.value(options.Count))
                .arg(mostDays);
        }
        request.Count = *count;
    }

    // The day of birth itself is allowed. Today as the default first day is checked as well, hence
    // the hint to give --from.
    const TChartDay born = BirthDay(birth);
    if (request.First < born) {
        return QStringLiteral("первый день %1 раньше дня рождения %2: ритмы считаются со дня "
                              "рождения (задайте --from)")
            .arg(DayRussianDate(request.First), DayRussianDate(born));
    }
    // The last day is Count - 1 steps after the first: from 30.12.9999 one step is left, so a
    // count of 2 passes and 3 is refused.
    if (DaysBetween(request.First, LastWrittenDay) < request.Count - 1) {
        return QStringLiteral("дни с %1 уходят за 31.12.9999: задайте --from раньше или --count "
                              "меньше")
            .arg(DayRussianDate(request.First));
    }
    return std::nullopt;
}

int RunDaysCommand(const QStringList& arguments, QTextStream& out, QTextStream& err, QDate today) {
    const TDaysListingOptions options{
        DaysOptions(QStringLiteral("Имя человека для заголовка таблицы."), MostListedDays),
        QCommandLineOption(QStringLiteral("csv"), QStringLiteral("Вывести CSV вместо таблицы.")),
        HelpOption()};
    const QList<QCommandLineOption> all = options.All();
    QCommandLineParser parser;
    // The parser takes the first entry for the program's name, so the command word is joined to
    // it: "kvarelon", "days", "--csv" becomes "kvarelon days", "--csv".
    const QStringList parserArguments =
        QStringList{arguments.value(0) + QStringLiteral(" days")} + arguments.mid(2);
    // A value here is the exit status of a run that ends at the options, so nothing more may be
    // written after it.
    if (const std::optional<int> answered = ParseCommandOptions(
            parser, all, parserArguments, QStringLiteral("kvarelon days"),
            [&] { return DaysHelp(all); }, out, err))
        return *answered;

    TDaysRequest request;
    if (const std::optional<QString> error =
            ReadDaysRequest(parser, options.Days, today, MostListedDays, request)) {
        err << DaysPrefix << *error << '\n';
        return StatusBadInput;
    }
    const std::vector<TRhythmDay> days = RhythmDays(request.Birth, request.First, request.Count);
    if (parser.isSet(options.Csv))
        WriteDaysCsv(out, days);
    else
        WriteDaysTable(out, request, days);
    return StatusOk;
}

} // namespace kvarelon
