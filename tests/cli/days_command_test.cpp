// "kvarelon days": the values of random people day by day against sines of day counts worked
// out here from Julian day numbers (the charts' calendar has the Julian leap rule), and the
// passages through zero against what "critical --csv" lists for the same person.
#include "cli/command_line.h"
#include "rhythm/calendar.h"
#include "rhythm/rhythm_days.h"
#include "support/command_line_run.h"

#include <QDate>
#include <QTextStream>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <numbers>
#include <optional>
#include <random>

namespace kvarelon {
namespace {

using TRun = TCommandLineRun;

// Runs the command inside the test process. The day taken as today is passed in and stays 1
// January 2009 unless a test gives another, so commands without --from give the same days whenever
// the tests run.
TRun RunKvarelon(const QStringList& arguments, QDate today = QDate(2009, 1, 1)) {
    return RunInProcess(arguments, today);
}

// Splits the line at spaces and drops empty parts, so an argument that is empty or holds a space
// cannot be given this way; such a call needs the list overload.
TRun RunKvarelon(const QString& line, QDate today = QDate(2009, 1, 1)) {
    return RunKvarelon(line.split(u' ', Qt::SkipEmptyParts), today);
}

// Counts in years that start in March, so that the leap day comes last and the month term needs no
// leap case: March gives m = 0, and January and February give 10 and 11 of the year before. With y
// / 4 and no century terms, every fourth year is a leap year. The day is not checked and simply
// adds on: 31 April gives 31 + 31 = 62 and 1 May gives 61 + 1 = 62, the same number.
long JulianDay(int year, int month, int day) {
    const int a = (14 - month) / 12;
    const long y = year + 4800 - a;
    const int m = month + 12 * a - 3;
    return day + (153 * m + 2) / 5 + 365 * y + y / 4 - 32083;
}

// A date of the Julian calendar used here. QDate follows the Gregorian rule and could not hold 29
// February 1900.
struct TDate {
    int Year = 0;
    int Month = 0;
    int Day = 0;
};

// The inverse of JulianDay: c counts days from a 1 March, d is the year that starts in March, e
// the day in it and m the month from March, all from 0. For c = 1460, d = 3, e = 365 and m = 11,
// which is 29 February; m / 10 = 1 then moves January and February to the next calendar year. The
// divisions round towards zero, so c must not be negative. A day that ran over its month comes
// back as a real date.
TDate JulianDate(long number) {
    const long c = number + 32082;
    const long d = (4 * c + 3) / 1461;
    const long e = c - 1461 * d / 4;
    const long m = (5 * e + 2) / 153;
    return {static_cast<int>(d - 4800 + m / 10), static_cast<int>(m + 3 - 12 * (m / 10)),
            static_cast<int>(e - (153 * m + 2) / 5 + 1)};
}

// Reads fixed columns, so the text must be padded as YYYY-MM-DD. A part that is not a number
// becomes 0 without a failure here.
long JulianDayOfIso(const QString& iso) {
    return JulianDay(iso.mid(0, 4).toInt(), iso.mid(5, 2).toInt(), iso.mid(8, 2).toInt());
}

// The padding matters: the result is passed to --from, which refuses forms such as 2009-1-1, and
// is compared as text with the dates printed.
QString IsoOf(long number) {
    const TDate date = JulianDate(number);
    return QStringLiteral("%1-%2-%3")
        .arg(date.Year, 4, 10, QLatin1Char('0'))
        .arg(date.Month, 2, 10, QLatin1Char('0'))
        .arg(date.Day, 2, 10, QLatin1Char('0'));
}

// Numbers the rhythms in the order of the CSV columns. A key that is neither of the first two
// counts as 3.
int RhythmOfKey(const QString& key) {
    return key == QLatin1String("physical") ? 1 : key == QLatin1String("emotional") ? 2 : 3;
}

// The passages "critical --csv" lists for the person in the years given, by Julian day and
// rhythm (1 to 3); the end of a day is 00:00 of the next, as ISO 8601 writes it.
using TPassages = std::map<long, std::array<QString, 3>>;

// Adds one year to the map, so calls for neighbouring years build up one set. The function returns
// void because the ASSERT macros need that; a failed one leaves this function, not the test that
// called it.
void AddCriticalYear(const QString& birth, int hour, int year, TPassages& passages) {
    const TRun run = RunKvarelon(QStringLiteral("critical --birth %1 --hour %2 --year %3 --csv")
                                     .arg(birth)
                                     .arg(hour)
                                     .arg(year));
    ASSERT_EQ(run.Status, 0) << run.Errors.toStdString();
    const QStringList lines = run.Output.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.value(0), QStringLiteral("rhythm,crossing,month,day_pos,date,time"));
    for (const QString& line : lines.mid(1)) {
        const QStringList fields = line.split(u',');
        ASSERT_EQ(fields.size(), 6) << line.toStdString();
        // The day is taken from the ISO date and not from month and day_pos, since a passage at
        // the end of a month has its position in that month but its date in the next. In the same
        // way one listed for the end of 31 December lands on 1 January.
        const long day = JulianDayOfIso(fields[4]);
        const QString time = fields[5];
        ASSERT_NE(time, QLatin1String("24:00")) << line.toStdString();
        // A new day starts with three empty strings, so an empty string means that this rhythm has
        // no passage that day.
        passages[day][static_cast<std::size_t>(RhythmOfKey(fields[0]) - 1)] = time;
    }
}

// A hundred people born from 1850 to 2150 (so that 29 February 1900 and 2100 come up), each
// over 60 days from a day up to a century after the birth.
TEST(DaysCommand, ValuesAndPassagesOfAHundredPeopleAgreeWithAnOutsideCount) {
    // The fixed seed repeats the same people from run to run with the same standard library. One
    // more draw anywhere in the loop would change all the people after it.
    std::mt19937 random(32032032);
    std::uniform_int_distribution<int> years(1850, 2150);
    std::uniform_int_distribution<int> months(1, 12);
    std::uniform_int_distribution<int> days(1, 31);
    std::uniform_int_distribution<int> hours(0, 24);
    // 40000 days are about 109 years.
    std::uniform_int_distribution<int> offsets(0, 40000);
    constexpr int Count = 60;
    int passagesSeen = 0;
    for (int person = 0; person < 100; ++person) {
        const int year = years(random);
        const int month = months(random);
        // Days up to 31 are kept in months of 30 days on purpose, to try births that run over into
        // the next month. February is capped at 29.
        const int day = month == 2 ? std::min(days(random), 29) : days(random);
        const int hour = hours(random);
        // A day beyond the month counts on into the next one, as Julian day numbers do.
        const long bornDay = JulianDay(year, month, day);
        // Here a whole number stands for the midnight that starts the day, so hour 24 equals the
        // start of the next day.
        const double born = static_cast<double>(bornDay) + hour / 24.0;
        // One person in ten starts on the day of birth itself, the earliest first day the command
        // takes. For a birth on 31 April that is 1 May, as bornDay has already carried over.
        const long first = bornDay + (person % 10 == 0 ? 0 : offsets(random));
        const QString birth = QStringLiteral("%1.%2.%3")
                                  .arg(day, 2, 10, QLatin1Char('0'))
                                  .arg(month, 2, 10, QLatin1Char('0'))
                                  .arg(year, 4, 10, QLatin1Char('0'));
        SCOPED_TRACE(QStringLiteral("birth %1 hour %2 from %3")
                         .arg(birth)
                         .arg(hour)
                         .arg(IsoOf(first))
                         .toStdString());

        const TRun run =
            RunKvarelon(QStringLiteral("days --birth %1 --hour %2 --from %3 --count %4 --csv")
                            .arg(birth)
                            .arg(hour)
                            .arg(IsoOf(first))
                            .arg(Count));
        ASSERT_EQ(run.Status, 0) << run.Errors.toStdString();
        ASSERT_TRUE(run.Errors.isEmpty());
        const QStringList lines = run.Output.split(u'\n', Qt::SkipEmptyParts);
        ASSERT_EQ(lines.size(), Count + 1);
        // The checks below find their fields by this order: values in fields 1 to 3, passages in 4
        // to 6.
        ASSERT_EQ(lines[0], QStringLiteral("date,physical,emotional,intellectual,physical_crossing,"
                                           "emotional_crossing,intellectual_crossing"));

        // The passages of every year the days and the next 17 days touch.
        TPassages passages;
        // One day back, because a passage at the end of 31 December is listed by critical under
        // the old year but dated 1 January. With the first day on 1 January 2009, the year 2008 is
        // needed too.
        const int firstYear = JulianDate(first - 1).Year;
        // The last day is first + 59 and the search below looks up to 17 days past it, to first +
        // 76, so this bound covers it.
        const int lastYear = JulianDate(first + Count + 17).Year;
        for (int y = firstYear; y <= lastYear; ++y)
            AddCriticalYear(birth, hour, y, passages);

        const TDate from = JulianDate(first);
        // The same days straight from the library, because the CSV has no columns for the
        // direction or the days to the next passage. The birth goes in as drawn, with a day such
        // as 31 April not carried over.
        const std::vector<TRhythmDay> computed =
            RhythmDays({static_cast<std::uint16_t>(year), static_cast<std::uint16_t>(month),
                        static_cast<std::uint16_t>(day), static_cast<std::uint16_t>(hour)},
                       {static_cast<std::uint16_t>(from.Year),
                        static_cast<std::uint8_t>(from.Month), static_cast<std::uint8_t>(from.Day)},
                       Count);
        ASSERT_EQ(computed.size(), static_cast<std::size_t>(Count));

        for (int i = 0; i < Count; ++i) {
            const QStringList fields = lines[i + 1].split(u',');
            ASSERT_EQ(fields.size(), 7) << lines[i + 1].toStdString();
            const long date = first + i;
            ASSERT_EQ(fields[0], IsoOf(date));
            // Values are those of noon, hence the half day. For a birth at hour 24, t on the birth
            // day is -0.5, and the sine is still expected to hold.
            const double t = static_cast<double>(date) + 0.5 - born;
            for (int r = 0; r < 3; ++r) {
                const double period = RhythmPeriods[static_cast<std::size_t>(r)];
                const double exact = 100.0 * std::sin(2.0 * std::numbers::pi * t / period);
                bool ok = false;
                const int value = fields[1 + r].toInt(&ok);
                ASSERT_TRUE(ok) << fields[1 + r].toStdString();
                // The output is a whole percent, so a difference of up to one is allowed for the
                // rounding.
                ASSERT_LE(std::abs(value - exact), 1.0)
                    << fields[0].toStdString() << " rhythm " << r + 1 << ": " << value
                    << " against " << exact;

                // Uses find and not the index operator, which would add empty days to the map
                // while it is being read.
                const auto found = passages.find(date);
                const QString expected = found == passages.end()
                                             ? QString()
                                             : found->second[static_cast<std::size_t>(r)];
                ASSERT_EQ(fields[4 + r], expected)
                    << fields[0].toStdString() << " rhythm " << r + 1;
                // Counted so that the test cannot pass by comparing empty fields with empty
                // fields: the check at the end wants more than 12000 / 17, that is 705 passages.
                passagesSeen += expected.isEmpty() ? 0 : 1;

                // The direction is the sign of the slope; the days to the next passage count to
                // the next day that critical lists one on.
                const TRhythmValue& value2 =
                    computed[static_cast<std::size_t>(i)].Rhythms[static_cast<std::size_t>(r)];
                const double slope = std::cos(2.0 * std::numbers::pi * t / period);
                // At a peak or a trough the slope is almost zero and its sign depends on rounding,
                // so the direction is not compared there.
                if (std::abs(slope) > 1e-9) {
                    ASSERT_EQ(value2.Direction == TRhythmDirection::Rising, slope > 0.0)
                        << fields[0].toStdString() << " rhythm " << r + 1;
                }
                // A passage on the day itself counts as 0 days ahead. The limit of 17 also ends
                // the loop if the map holds no further passage of this rhythm.
                int ahead = 0;
                while (true) {
                    const auto next = passages.find(date + ahead);
                    if (next != passages.end() &&
                        !next->second[static_cast<std::size_t>(r)].isEmpty())
                        break;
                    ++ahead;
                    ASSERT_LE(ahead, 17);
                }
                ASSERT_EQ(value2.DaysToCrossing, ahead) << fields[0].toStdString();
                ASSERT_EQ(value2.Percent, value);
            }
        }
    }
    // Each rhythm passes zero about twice a month: 60 days of a hundred people hold hundreds.
    EXPECT_GT(passagesSeen, 100 * 60 * 2 / 17);
}

// Without --from and --count the list starts on the day passed as today and runs for 28 days.
TEST(DaysCommand, StartsTodayForFourWeeksAndNamesThePersonInTheTable) {
    const TRun csv =
        RunKvarelon(QStringLiteral("days --birth 15.03.1980 --hour 10 --csv"), QDate(2009, 1, 1));
    ASSERT_EQ(csv.Status, 0) << csv.Errors.toStdString();
    const QStringList lines = csv.Output.split(u'\n', Qt::SkipEmptyParts);
    // The header and 28 days, so the index of a line is also its day in January.
    ASSERT_EQ(lines.size(), 29);
    // Worked by hand for 1 January 2009 (see the rhythm tests): +37, +31, +92, no passage.
    EXPECT_EQ(lines[1], QStringLiteral("2009-01-01,37,31,92,,,"));
    // Physical and intellectual are still above zero here because the values are for noon and both
    // pass zero at 22:15.
    EXPECT_EQ(lines[11], QStringLiteral("2009-01-11,11,58,8,22:15,,22:15"));
    EXPECT_TRUE(lines[28].startsWith(QStringLiteral("2009-01-28,")));

    const TRun table = RunKvarelon(QStringList{"days", "--birth", "15.03.1980", "--hour", "10",
                                               "--name", "Клён", "--count", "11"},
                                   QDate(2009, 1, 1));
    ASSERT_EQ(table.Status, 0) << table.Errors.toStdString();
    const QStringList rows = table.Output.split(u'\n');
    EXPECT_EQ(rows[0], QStringLiteral("Биоритмы по дням: Клён, рождение 15.03.1980 в 10 ч."));
    // The number in brackets is the days to the next passage: 1 January and 10 days give the 11th,
    // whose row shows 0. For the emotional rhythm 13 here and 3 on the 11th both lead to 14
    // January.
    EXPECT_TRUE(
        rows.contains(QStringLiteral("01.01.2009  чт    +37 ↑ (10)   +31 ↑ (13)     +92 ↑ (10)")));
    EXPECT_TRUE(rows.contains(QStringLiteral(
        "11.01.2009  вс    +11 ↓ (0)    +58 ↓ (3)      +8 ↓ (0)          22:15 физический из + в "
        "-, 22:15 интеллектуальный из + в -")));
}

// The charts' calendar has 29 February in 1900 and 2100, as the year tables of those years do.
TEST(DaysCommand, LeapDaysOfTheChartsCalendarAreDays) {
    // Three days from 28 February reach 1 March only if the 29th is counted; by the Gregorian rule
    // the third would be 2 March.
    const TRun run =
        RunKvarelon(QStringLiteral("days --birth 01.01.1890 --from 1900-02-28 --count 3 --csv"));
    ASSERT_EQ(run.Status, 0) << run.Errors.toStdString();
    const QStringList lines = run.Output.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 4);
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("1900-02-28,")));
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("1900-02-29,")));
    EXPECT_TRUE(lines[3].startsWith(QStringLiteral("1900-03-01,")));
}

// The chart places this physical passage at the very end of September (day_pos 29.999720, 24:00
// to the minute), which "critical --csv" dates 2009-10-01 00:00 as ISO 8601 has it: the passage
// is the first minute of 1 October.
TEST(DaysCommand, APassageAtTheEndOfAMonthIsMidnightOfTheNextDay) {
    const TRun critical =
        RunKvarelon(QStringLiteral("critical --birth 16.03.1980 --hour 22 --year 2009 --csv"));
    // Makes sure that this birth still gives the borderline passage; otherwise the checks below
    // would no longer test the midnight case.
    ASSERT_TRUE(
        critical.Output.contains(QStringLiteral("physical,2,9,29.999720,2009-10-01,00:00")));
    const TRun run = RunKvarelon(
        QStringLiteral("days --birth 16.03.1980 --hour 22 --from 2009-09-30 --count 2 --csv"));
    ASSERT_EQ(run.Status, 0) << run.Errors.toStdString();
    const QStringList lines = run.Output.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("2009-09-30,")));
    // All three passage fields are empty: 30 September does not claim the passage, although its
    // exact moment lies in that day.
    EXPECT_TRUE(lines[1].endsWith(QStringLiteral(",,,"))) << lines[1].toStdString();
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("2009-10-01,")));
    EXPECT_EQ(lines[2].split(u',').value(4), QStringLiteral("00:00"));

    const std::vector<TRhythmDay> days = RhythmDays({1980, 3, 16, 22}, {2009, 9, 30}, 2);
    // Counted to the day the passage is listed on, 1 October, and not to the day of its exact
    // moment.
    EXPECT_EQ(days[0].Rhythms[0].DaysToCrossing, 1);
    // Must stop the test when it fails, as the next lines dereference the optional.
    ASSERT_TRUE(days[1].Crossings[0].has_value());
    // Minutes holds the time rounded to the minute, while Moment keeps the exact place in days
    // from the start of the day and so may be slightly negative: -0.000280 * 86400 is about -24
    // seconds.
    EXPECT_EQ(days[1].Crossings[0]->Minutes, 0);
    // Twenty-four seconds before the day starts.
    EXPECT_NEAR(days[1].Crossings[0]->Moment, -0.000280, 1e-6);
}

TEST(DaysCommand, RefusesBadDaysInOneLine) {
    // A message is searched for inside the error text, so a row may give the whole line with its
    // newline or just a telling part. The arguments are split at spaces. In the row for December
    // 9999, 32 days from the 1st would end on 1 January 10000, one day past the last date allowed.
    const struct {
        const char* arguments;
        const char* message;
    } cases[] = {
        {"days --birth 15.03.1980 --from 2009-1-1",
         "kvarelon days: неверная дата «2009-1-1» в --from: нужно ГГГГ-ММ-ДД, например "
         "2009-01-11\n"},
        {"days --birth 15.03.1980 --from 2001-02-29", "неверная дата «2001-02-29» в --from"},
        {"days --birth 15.03.1980 --from 2009-04-31", "неверная дата «2009-04-31» в --from"},
        {"days --birth 15.03.1980 --from 2009-13-01", "неверная дата «2009-13-01» в --from"},
        {"days --birth 15.03.1980 --from 15.03.2009", "неверная дата «15.03.2009» в --from"},
        {"days --birth 15.03.1980 --count 0",
         "kvarelon days: неверное число дней «0» в --count: нужно от 1 до 3660\n"},
        {"days --birth 15.03.1980 --count 3661", "неверное число дней «3661» в --count"},
        {"days --birth 15.03.1980 --count -5", "неверное число дней «-5» в --count"},
        {"days --birth 15.03.1980 --count many", "неверное число дней «many» в --count"},
        {"days --birth 15.03.1980 --from 1980-03-14",
         "kvarelon days: первый день 14.03.1980 раньше дня рождения 15.03.1980: ритмы считаются "
         "со дня рождения (задайте --from)\n"},
        // The clock's day before the birth, and a day carried into the next month.
        {"days --birth 01.06.2010", "первый день 01.01.2009 раньше дня рождения 01.06.2010"},
        {"days --birth 31.04.1980 --from 1980-04-30",
         "первый день 30.04.1980 раньше дня рождения 01.05.1980"},
        {"days --birth 15.03.1980 --from 9999-12-01 --count 32",
         "kvarelon days: дни с 01.12.9999 уходят за 31.12.9999: задайте --from раньше или "
         "--count меньше\n"},
        {"days --from 2009-01-01", "kvarelon days: не задана дата рождения: --birth ДД.ММ.ГГГГ\n"},
        {"days --birth 15.03.1980 --hour 25", "неверно задано время"},
        {"days --birth 15.03.1980 --csv --csv", "параметр «--csv» задан несколько раз"},
        {"days --birth 15.03.1980 --year 2009", "неизвестный параметр «--year»"},
    };
    // A refusal means status 2, nothing on the output and an error that starts with the name of
    // the command, whichever check refused it.
    for (const auto& row : cases) {
        const TRun run = RunKvarelon(QString::fromUtf8(row.arguments));
        EXPECT_EQ(run.Status, 2) << row.arguments;
        EXPECT_TRUE(run.Output.isEmpty()) << row.arguments;
        EXPECT_TRUE(run.Errors.contains(QString::fromUtf8(row.message)))
            << row.arguments << ": " << run.Errors.toStdString();
        EXPECT_TRUE(run.Errors.startsWith(QStringLiteral("kvarelon days: "))) << row.arguments;
    }
    // The last day that may be listed, and the birth day itself, are taken.
    EXPECT_EQ(
        RunKvarelon(QStringLiteral("days --birth 15.03.1980 --from 9999-12-01 --count 31")).Status,
        0);
    // A birth at hour 24 falls at the very end of the 15th, yet the 15th still counts as the birth
    // day and may be the first day.
    EXPECT_EQ(
        RunKvarelon(QStringLiteral("days --birth 15.03.1980 --hour 24 --from 1980-03-15")).Status,
        0);
    // Takes two limits at once: 31 April is carried to 1 May, which is then the earliest first
    // day, and 3660 is the largest count.
    EXPECT_EQ(RunKvarelon(QStringLiteral("days --birth 31.04.1980 --from 1980-05-01 --count 3660"))
                  .Status,
              0);
}

// Looks for fragments, so the wording around them may change freely. A new option or column is not
// covered until its text is added to the list.
TEST(DaysCommand, HelpDescribesTheColumns) {
    const TRun help = RunKvarelon(QStringLiteral("days --help"));
    EXPECT_EQ(help.Status, 0);
    for (const char* text :
         {"--birth DD.MM.YYYY", "--from YYYY-MM-DD", "--count N", "--csv",
          "date,physical,emotional,intellectual,physical_crossing,emotional_crossing,", "12:00",
          "critical --csv", "29.02.1900"})
        EXPECT_TRUE(help.Output.contains(QString::fromUtf8(text))) << text;
}

} // namespace
} // namespace kvarelon
