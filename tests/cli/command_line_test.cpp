#include "cli/command_line.h"
#include "platform/cp1251.h"
#include "support/command_line_run.h"

#include <QDate>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

namespace kvarelon {
namespace {

using TRun = TCommandLineRun;

// Runs the command line in process with today, 15 June 2009 unless told, as the clock's day.
TRun RunKvarelon(const QString& line, QDate today = QDate(2009, 6, 15)) {
    return RunInProcess(line.split(u' ', Qt::SkipEmptyParts), today);
}

// The births lie 962 days and 8 hours apart. The offsets, percentages and bars expected in the
// tests below all follow from this distance.
const QString MarchAndNovemberBirths =
    QStringLiteral("compat --birth1 15.03.1980 --hour1 10 --birth2 02.11.1982 --hour2 18");

TEST(CriticalCommand, ListsEveryFlagOfTheChartInDrawingOrder) {
    const TRun run =
        RunKvarelon(QStringLiteral("critical --birth 15.03.1980 --hour 10 --year 2009 --csv"));
    ASSERT_EQ(run.Status, 0);
    EXPECT_TRUE(run.Errors.isEmpty());
    const QStringList lines = run.OutputLines();
    ASSERT_GE(lines.size(), 4);
    EXPECT_EQ(lines[0], QStringLiteral("rhythm,crossing,month,day_pos,date,time"));
    // The first three physical points, by hand: from the birth moment to 00:00 of 1 January
    // 2009 run (1 - 10/24) + (31 - 15) + 275 + 28 x 365 + 7 = 10518.5833333 days; the 445th
    // period ends 445 x 23.688437 - 10518.5833333 = 22.7711317 days into 2009, past half a
    // period (11.8442185), so the half-period point 10.9269132 comes first: 11 January at
    // 0.9269132 x 24 h = 22 h 14.8 min. Then 22.7711317 (23 January, 18.51 h) and
    // 22.7711317 + 11.8442185 - 31 = 3.6153502 (4 February, 14.77 h), to the nearest minute.
    EXPECT_EQ(lines[1], QStringLiteral("physical,2,1,10.926913,2009-01-11,22:15"));
    EXPECT_EQ(lines[2], QStringLiteral("physical,1,1,22.771132,2009-01-23,18:30"));
    EXPECT_EQ(lines[3], QStringLiteral("physical,2,2,3.615350,2009-02-04,14:46"));

    // One row per point of each rhythm inside 2009, rhythm by rhythm, worked out here on the
    // real calendar (its leap years are the program's between 1901 and 2099): the moments
    // birth + k half periods, k even where the rhythm enters its plus half (crossing 1).
    const QDate birth(1980, 3, 15);
    // Counts in days, taking each Julian day number as the midnight that begins the date; the
    // birth hour is added as a fraction of a day.
    const double born = static_cast<double>(birth.toJulianDay()) + 10.0 / 24;
    const double yearStart = static_cast<double>(QDate(2009, 1, 1).toJulianDay());
    const double yearEnd = static_cast<double>(QDate(2010, 1, 1).toJulianDay());
    const struct {
        const char* Key;
        double Period;
    } rhythms[] = {{"physical", 23.688437}, {"emotional", 28.426124}, {"intellectual", 33.163812}};
    // Row 0 is the header. The index runs on across the three rhythms, so the order of the rhythms
    // is checked too.
    qsizetype line = 1;
    for (const auto& rhythm : rhythms) {
        const double half = rhythm.Period / 2;
        // Rounding up gives the first point at or after the start of the year. The loop ends
        // before 1 January 2010, so a point at that very midnight would belong to the next year.
        for (auto k = static_cast<long>(std::ceil((yearStart - born) / half));
             born + static_cast<double>(k) * half < yearEnd; ++k) {
            const double moment = born + static_cast<double>(k) * half;
            const QDate day = QDate::fromJulianDay(static_cast<qint64>(std::floor(moment)));
            SCOPED_TRACE(testing::Message() << rhythm.Key << " point " << k);
            // A missing row has to end the test here, before lines is read past its end.
            ASSERT_LT(line, lines.size());
            const QStringList fields = lines[line++].split(u',');
            ASSERT_EQ(fields.size(), 6);
            EXPECT_EQ(fields[0], QString::fromLatin1(rhythm.Key));
            EXPECT_EQ(fields[1], k % 2 == 0 ? QStringLiteral("1") : QStringLiteral("2"));
            EXPECT_EQ(fields[2].toInt(), day.month());
            // Days since the month began, starting at 0: a point at noon on the 1st gives 0.5, as
            // in the day_pos column.
            const double intoMonth =
                moment - static_cast<double>(QDate(2009, day.month(), 1).toJulianDay());
            // The column has six decimals, so the printed value alone can be off by 0.0000005; the
            // tolerance leaves some room beyond that.
            EXPECT_NEAR(fields[3].toDouble(), intoMonth, 2e-6);
            EXPECT_EQ(fields[4], day.toString(Qt::ISODate));
        }
    }
    // With every expected row consumed, this fails if the program lists any more.
    EXPECT_EQ(line, lines.size());
}

// Neither --hour nor --year is given. The date also has a one-digit day, which the option accepts.
TEST(CriticalCommand, HourDefaultsToNoonAndYearToTheCurrentOne) {
    // Born at noon on 1 January of the current year: every rhythm's first point is its birth.
    const TRun run = RunKvarelon(QStringLiteral("critical --birth 1.01.2009 --csv"));
    ASSERT_EQ(run.Status, 0);
    const QStringList lines = run.OutputLines();
    ASSERT_GE(lines.size(), 2);
    // Position 0.500000 is noon on the 1st. The birth is point 0, an even one, so the crossing is
    // 1.
    EXPECT_EQ(lines[1], QStringLiteral("physical,1,1,0.500000,2009-01-01,12:00"));
    EXPECT_TRUE(lines.contains(QStringLiteral("emotional,1,1,0.500000,2009-01-01,12:00")));
}

// Leaves out --year as well, so the 2009 in the title is the default year passed in by
// RunKvarelon.
TEST(CriticalCommand, ReadableTableIsRussian) {
    const TRun run = RunKvarelon(QStringLiteral("critical --birth 15.03.1980 --hour 10"));
    ASSERT_EQ(run.Status, 0);
    EXPECT_TRUE(run.Output.startsWith(QStringLiteral("Критические дни 2009 года")));
    const QStringList lines = run.OutputLines();
    // Searching a string list with a regular expression needs the whole line to match, hence the
    // trailing .* after the first column's title.
    const qsizetype header = lines.indexOf(QRegularExpression(QStringLiteral("ритм\\s.*")));
    ASSERT_GE(header, 0);
    ASSERT_GT(lines.size(), header + 1);
    // The first physical point, 10.926913 days into January (worked out above).
    EXPECT_EQ(lines[header + 1].simplified(),
              QStringLiteral("физический из + в - 11.01.2009 22:15"));
    EXPECT_TRUE(run.Output.contains(QStringLiteral("интеллектуальный")));
}

// Born at 00:00 of 1 February: every rhythm starts at that moment, which the chart places at
// the very end of January. The CSV keeps the chart's month and day position and gives the
// calendar's date and time; the table to read shows the chart's 31 January at 24:00.
TEST(CriticalCommand, TheEndOfAMonthIsTheNextDaysMidnightInTheCsv) {
    const TRun csv = RunKvarelon(QStringLiteral("critical --birth 01.02.2009 --hour 0 --csv"));
    ASSERT_EQ(csv.Status, 0);
    for (const char* rhythm : {"physical", "emotional", "intellectual"})
        EXPECT_TRUE(csv.OutputLines().contains(QString::fromLatin1(rhythm) +
                                               QStringLiteral(",1,1,31.000000,2009-02-01,00:00")))
            << rhythm;
    EXPECT_FALSE(csv.Output.contains(QStringLiteral("24:00")));
    const TRun table = RunKvarelon(QStringLiteral("critical --birth 01.02.2009 --hour 0"));
    EXPECT_TRUE(table.Output.contains(
        QRegularExpression(QStringLiteral("физический\\s+из - в \\+\\s+31\\.01\\.2009\\s+24:00"))));
}

// --csv-bom is the CSV behind a UTF-8 byte-order mark, for a spreadsheet to know the encoding.
TEST(CriticalCommand, CsvBomPutsTheByteOrderMarkInFront) {
    const QString request = QStringLiteral("critical --birth 15.03.1980 --hour 10 --name Клён");
    const TRun plain = RunKvarelon(request + QStringLiteral(" --csv"));
    const TRun marked = RunKvarelon(request + QStringLiteral(" --csv-bom"));
    ASSERT_EQ(marked.Status, 0);
    EXPECT_EQ(marked.Output, QChar(0xFEFF) + plain.Output);
    EXPECT_EQ(RunKvarelon(request + QStringLiteral(" --csv --csv-bom")).Output, marked.Output);
}

// With --name the one person's CSV has the person column of a list's CSV, with the caption a
// list line of the same person gets there, and the same moments.
TEST(CriticalCommand, ANameGivesThePersonColumnOfAList) {
    QTemporaryDir folder;
    const QString list = folder.filePath(QStringLiteral("one.brm"));
    QFile file(list);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("15.03.1980\xe3, 10\xf7. \xca\xeb\xb8\xed\r\n"); // "Клён" in Windows-1251
    file.close();
    const TRun listed = RunKvarelon(QStringLiteral("critical --list %1 --csv").arg(list));
    const TRun named =
        RunKvarelon(QStringLiteral("critical --birth 15.03.1980 --hour 10 --name Клён --csv"));
    ASSERT_EQ(named.Status, 0) << named.Errors.toStdString();
    QStringList listedLines = listed.OutputLines();
    QStringList namedLines = named.OutputLines();
    ASSERT_GT(namedLines.size(), 70);
    EXPECT_EQ(namedLines.first(), QStringLiteral("person,rhythm,crossing,month,day_pos,date,time"));
    EXPECT_TRUE(namedLines[1].startsWith(QStringLiteral("Клён  15.3.1980г__10ч,physical,")));
    // The list is in time order, the one person in the chart's drawing order.
    listedLines.sort();
    namedLines.sort();
    EXPECT_EQ(namedLines, listedLines);
    const TRun table =
        RunKvarelon(QStringLiteral("critical --birth 15.03.1980 --hour 10 --name Клён"));
    EXPECT_TRUE(table.Output.startsWith(
        QStringLiteral("Критические дни 2009 года; Клён, рождение 15.03.1980 в 10 ч.\n")));
}

// With --ics the command says in one line where the calendar went and how many events it
// holds; the listing comes only with --print or --csv, and then without that line.
TEST(CriticalCommand, ACalendarFileIsReportedInOneLine) {
    QTemporaryDir folder;
    const QString calendar = folder.filePath(QStringLiteral("year.ics"));
    const QString person = QStringLiteral("critical --birth 15.03.1980 --hour 10");
    const TRun csv = RunKvarelon(person + QStringLiteral(" --csv"));
    const TRun table = RunKvarelon(person);
    const qsizetype events = csv.OutputLines().size() - 1;
    ASSERT_EQ(events, 77);

    const TRun written = RunKvarelon(person + QStringLiteral(" --ics ") + calendar);
    EXPECT_EQ(written.Status, 0);
    EXPECT_EQ(written.Output,
              QStringLiteral("календарь из 77 событий записан в файл %1\n").arg(calendar));
    QFile file(calendar);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll().count("BEGIN:VEVENT"), events);
    EXPECT_EQ(RunKvarelon(person + QStringLiteral(" --ics ") + calendar + QStringLiteral(" --csv"))
                  .Output,
              csv.Output);
    EXPECT_EQ(
        RunKvarelon(person + QStringLiteral(" --ics ") + calendar + QStringLiteral(" --print"))
            .Output,
        table.Output);

    const QString list = folder.filePath(QStringLiteral("two.brm"));
    QFile two(list);
    ASSERT_TRUE(two.open(QIODevice::WriteOnly));
    two.write("15.03.1980\xe3, 10\xf7. A\r\n02.11.1982\xe3, 18\xf7. B\r\n");
    two.close();
    const QString family = QStringLiteral("critical --list %1").arg(list);
    const qsizetype moments =
        RunKvarelon(family + QStringLiteral(" --csv")).OutputLines().size() - 1;
    EXPECT_EQ(
        RunKvarelon(family + QStringLiteral(" --ics ") + calendar).Output,
        QStringLiteral("календарь из %1 событий записан в файл %2\n").arg(moments).arg(calendar));
}

// The events of a calendar file as "UID SUMMARY" lines, sorted; folded lines are unfolded.
QStringList CalendarEvents(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QString text =
        QString::fromUtf8(file.readAll()).replace(QStringLiteral("\r\n "), QString());
    QStringList events;
    QString uid;
    for (const QString& line : text.split(QStringLiteral("\r\n"))) {
        if (line.startsWith(QLatin1String("UID:")))
            uid = line.mid(4);
        else if (line.startsWith(QLatin1String("SUMMARY:")))
            events << uid + u' ' + line.mid(8);
    }
    events.sort();
    return events;
}

// People born at the same moment are told apart by their names: in the list's calendar each
// keeps the very events (UIDs and summaries) that its own calendar gives.
TEST(CriticalCommand, PeopleBornAtOneMomentKeepTheirOwnEventsInTheListsCalendar) {
    QTemporaryDir folder;
    const QStringList names{QStringLiteral("Клён"), QStringLiteral("Ясень"),
                            QStringLiteral("Тополь")};
    const QString list = folder.filePath(QStringLiteral("same.brm"));
    QFile file(list);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    for (const QString& name : names)
        file.write(EncodeCp1251(QStringLiteral("05.03.1980г, 10ч. ") + name) + "\r\n");
    file.close();
    const QString together = folder.filePath(QStringLiteral("together.ics"));
    ASSERT_EQ(
        RunKvarelon(QStringLiteral("critical --list %1 --year 2027 --ics %2").arg(list, together))
            .Status,
        0);
    QStringList apart;
    for (const QString& name : names) {
        const QString own = folder.filePath(name + QStringLiteral(".ics"));
        ASSERT_EQ(RunKvarelon(QStringLiteral("critical --birth 05.03.1980 --hour 10 --name %1 "
                                             "--year 2027 --ics %2")
                                  .arg(name, own))
                      .Status,
                  0);
        const QStringList events = CalendarEvents(own);
        EXPECT_EQ(events.size(), 78) << name.toStdString();
        apart << events;
    }
    apart.sort();
    EXPECT_EQ(CalendarEvents(together), apart);
}

TEST(CompatCommand,
     Births15March1980At10hAnd2November1982At18hGivePercentagesOffsetsAndDirections) {
    const TRun run = RunKvarelon(MarchAndNovemberBirths + QStringLiteral(" --csv"));
    ASSERT_EQ(run.Status, 0);
    // By hand: the second birth comes 365 (1981) + 275 (April to December 1980) + 304 (January
    // to October 1982) + (31 - 15 + 14/24) + (2 - 1 + 18/24) = 962.3333333 days after the
    // first. Physical: 40 periods and 14.7958533 days, past half a period, so the second runs
    // ahead by 41 x 23.688437 - 962.3333333 = 8.8925837 days, x 200 / 23.688437 = 75.08 %.
    // Emotional: 33 periods and 24.2712413 days, ahead by 34 x 28.426124 - 962.3333333 =
    // 4.1548827 days, 29.23 %. Intellectual: 29 periods and 0.5827853 days, under half a period:
    // behind by 0.5827853 days, x 200 / 33.163812 = 3.51 %.
    EXPECT_EQ(run.OutputLines(),
              (QStringList{QStringLiteral("rhythm,percent,phase_offset,direction"),
                           QStringLiteral("physical,75,8.892584,1"),
                           QStringLiteral("emotional,29,4.154883,1"),
                           QStringLiteral("intellectual,4,0.582785,2")}));

    const TRun readable = RunKvarelon(MarchAndNovemberBirths);
    ASSERT_EQ(readable.Status, 0);
    EXPECT_TRUE(readable.Output.contains(QStringLiteral("1-й человек 15.03.1980 в 10 ч")));
    const QStringList lines = readable.OutputLines();
    // The three rhythms are the last lines of the table, so they are counted from its end.
    // Direction 1 reads as the second person being ahead, direction 2 as being behind.
    EXPECT_EQ(lines[lines.size() - 3].simplified(),
              QStringLiteral("физический 75% 8.892584 2-й впереди"));
    EXPECT_EQ(lines.last().simplified(), QStringLiteral("интеллектуальный 4% 0.582785 2-й позади"));
}

// Were the 31st cut back to 30 April, hour 24 would fall on 1 May at hour 0 and the offset would
// be 0. One day over half of each period gives the percentages, such as 1 / 11.8442185 = 8%.
TEST(CompatCommand, DayBeyondItsMonthCountsAsTheMomentItStandsFor) {
    // 31 April at hour 24 is a day after 1 May at hour 0: an offset of one day, not minus one,
    // which is 200 / 23.688437 = 8.44, 200 / 28.426124 = 7.04 and 200 / 33.163812 = 6.03 % of
    // the half periods.
    const TRun run = RunKvarelon(QStringLiteral(
        "compat --birth1 31.04.2000 --hour1 24 --birth2 01.05.2000 --hour2 0 --csv"));
    ASSERT_EQ(run.Status, 0);
    EXPECT_EQ(run.OutputLines(),
              (QStringList{QStringLiteral("rhythm,percent,phase_offset,direction"),
                           QStringLiteral("physical,8,1.000000,1"),
                           QStringLiteral("emotional,7,1.000000,1"),
                           QStringLiteral("intellectual,6,1.000000,1")}));
}

TEST(CompatCommand, BarsListWhatTheChartDrawsWithTheirStretches) {
    const TRun run =
        RunKvarelon(MarchAndNovemberBirths + QStringLiteral(" --year 2009 --bars --csv"));
    ASSERT_EQ(run.Status, 0);
    const QStringList lines = run.OutputLines();
    ASSERT_GE(lines.size(), 2);
    EXPECT_EQ(lines[0], QStringLiteral("rhythm,month,direction,day_pos,length,from,to"));
    // By hand, with the points and offsets worked out above: the physical rhythm runs ahead, so
    // its first bar runs back from the first point, 10.9269132 days into January (11 January
    // 22:15), by 8.8925837 days to 2.0343295 (3 January, 0.0343295 x 24 h = 0 h 49.4 min).
    EXPECT_EQ(lines[1],
              QStringLiteral("physical,1,1,10.926913,8.892584,2009-01-03 00:49,2009-01-11 22:15"));
    // The December spill of the physical rhythm, ending on the very end of the year: the point
    // 30 half periods after the first, 10.9269132 + 30 x 11.8442185 = 366.2534682 days into
    // 2009, is 1.2534682 days into 2010, and its bar reaches 8.8925837 - 1.2534682 = 7.6391155
    // days back (exactly that in decimals; the doubles land a trace below and print 7.639115),
    // from 23.3608845 days into December: 24 December, 8.66 h.
    // In ISO 8601 as a calendar writes it: the end of the year is 00:00 of the next one.
    EXPECT_TRUE(lines.contains(
        QStringLiteral("physical,12,1,31.000000,7.639115,2009-12-24 08:40,2010-01-01 00:00")));
    // The intellectual rhythm runs behind: forward bars.
    EXPECT_TRUE(lines.last().startsWith(QStringLiteral("intellectual,12,2,")));

    // The year defaults to the current one.
    EXPECT_EQ(RunKvarelon(MarchAndNovemberBirths + QStringLiteral(" --bars --csv")).Output,
              run.Output);
    const TRun readable = RunKvarelon(MarchAndNovemberBirths + QStringLiteral(" --bars"));
    EXPECT_TRUE(readable.Output.contains(QStringLiteral("03.01.2009 00:49")));
    // The table to read keeps the chart's end of the month.
    EXPECT_TRUE(readable.Output.contains(QStringLiteral("31.12.2009 24:00")));
}

// One bad command line and the text it must produce. Name also becomes the last part of the test's
// name, so it may hold only letters, digits and underscores and must be unique within its table.
struct TFailureCase {
    const char* Name;
    const char* Arguments;
    const char* Message; // what standard error holds, line breaks included
};

// GoogleTest finds this overload through the namespace of TFailureCase; without it, a parameter
// would be shown as raw bytes.
void PrintTo(const TFailureCase& row, std::ostream* os) {
    *os << row.Name;
}

// Holds no state. It exists so that several tables, each with its own prefix, can feed the same
// test.
class Failures : public ::testing::TestWithParam<TFailureCase> {};

// Bad options and bad birth data print their message to standard error only and end with
// status 2; option errors take one line.
TEST_P(Failures, PrintTheMessageAndReturnStatus2) {
    const TFailureCase& row = GetParam();
    // The tables hold UTF-8 with Cyrillic text and digits of other scripts, so Latin-1 decoding
    // would spoil both the arguments and the messages.
    const TRun run = RunKvarelon(QString::fromUtf8(row.Arguments));
    EXPECT_EQ(run.Status, 2);
    EXPECT_TRUE(run.Output.isEmpty()) << run.Output.toStdString();
    // Looks for a part of the output, so a row may give just the telling piece of a message. Rows
    // that start with the program's name or end in a line break also pin down that side of it.
    EXPECT_TRUE(run.Errors.contains(QString::fromUtf8(row.Message))) << run.Errors.toStdString();
    EXPECT_TRUE(run.Errors.endsWith(u'\n'));
}

INSTANTIATE_TEST_SUITE_P(
    Validation, Failures,
    ::testing::Values(
        TFailureCase{"DayZero", "critical --birth 00.03.1980",
                     "kvarelon critical: неверно задано число даты рождения\n"},
        TFailureCase{"February30", "critical --birth 30.02.1980",
                     "неверно задано число даты рождения -\nв феврале не бывает столько дней..."},
        TFailureCase{"Month13", "critical --birth 15.13.1980", "неверно задан месяц рождения"},
        // The checks' words, but an hour out of range names its option.
        TFailureCase{"Hour25", "critical --birth 15.03.1980 --hour 25",
                     "kvarelon critical: неверный час рождения «25» в --hour: нужно число от 0 "
                     "до 24\n"},
        TFailureCase{"DayBeforeHour", "critical --birth 00.03.1980 --hour 25",
                     "kvarelon critical: неверно задано число даты рождения\n"},
        TFailureCase{"FirstPersonFirst", "compat --birth1 00.01.2000 --birth2 30.02.2000",
                     "kvarelon compat: неверно задано число\nдаты рождения 1-го человека\n"},
        TFailureCase{"SecondPerson", "compat --birth1 01.01.2000 --birth2 30.02.2000",
                     "неверно задано\nчисло даты рождения 2-го человека -\nв феврале не бывает"},
        TFailureCase{"SecondPersonsHour",
                     "compat --birth1 01.01.2000 --birth2 01.02.2000 --hour2 99",
                     "kvarelon compat: неверный час рождения «99» в --hour2: нужно число от 0 "
                     "до 24\n"},
        TFailureCase{"FirstPersonsDayBeforeSecondPersonsHour",
                     "compat --birth1 32.01.2000 --birth2 01.02.2000 --hour2 99",
                     "неверно задано число\nдаты рождения 1-го человека"},
        // A name the window's name field would refuse: an escape would go raw into the
        // calendar, a character outside Windows-1251 could never be in a list.
        TFailureCase{"NameWithAnEscape", "critical --birth 15.03.1980 --name a\x1b[2Jb",
                     "kvarelon critical: недопустимый знак U+001B в --name: в имени не бывает "
                     "управляющих знаков и знаков вне кодировки Windows-1251\n"},
        TFailureCase{"NameWithATab", "critical --birth 15.03.1980 --name a\tb",
                     "недопустимый знак U+0009 в --name"}),
    [](const auto& info) { return std::string(info.param.Name); });

// Here the options themselves are wrong: unknown, incomplete, missing or not in the form required.
// The messages name the offending text and the option it was given to. In the last two rows the
// digits are real Unicode digits but not ASCII ones, and they are refused like letters.
INSTANTIATE_TEST_SUITE_P(
    BadOptions, Failures,
    ::testing::Values(
        TFailureCase{"UnknownOption", "critical --birth 15.03.1980 --foo",
                     "kvarelon critical: неизвестный параметр «--foo» (справка: kvarelon "
                     "critical --help)\n"},
        TFailureCase{"MissingValue", "critical --birth", "не задано значение параметра «--birth»"},
        TFailureCase{"ValueOfASwitch", "compat --birth1 1.1.2000 --birth2 1.1.2000 --csv=1",
                     "у параметра «--csv=1» не бывает значения"},
        TFailureCase{"MalformedDate", "critical --birth 15-03-1980",
                     "неверная дата рождения «15-03-1980» в --birth: нужно ДД.ММ.ГГГГ\n"},
        TFailureCase{"TwoDigitYear", "compat --birth1 15.03.80 --birth2 1.1.2000",
                     "неверная дата рождения «15.03.80» в --birth1"},
        TFailureCase{"MalformedHour", "critical --birth 15.03.1980 --hour ten",
                     "неверный час рождения «ten» в --hour"},
        TFailureCase{"MalformedYear", "critical --birth 15.03.1980 --year 20x9",
                     "неверный год «20x9» в --year"},
        TFailureCase{"MissingBirth", "critical --year 2009",
                     "не задана дата рождения: --birth ДД.ММ.ГГГГ\n"},
        TFailureCase{"MissingSecondBirth", "compat --birth1 15.03.1980",
                     "не задана дата рождения: --birth2 ДД.ММ.ГГГГ\n"},
        TFailureCase{"ExtraArgument", "critical --birth 15.03.1980 extra",
                     "лишний аргумент «extra»"},
        TFailureCase{"UnknownCommand", "criticals --birth 15.03.1980",
                     "kvarelon: неизвестная команда «criticals» (справка: kvarelon --help)\n"},
        TFailureCase{"NonAsciiDigitsInTheYear", "critical --birth 05.03.١٩٨٠",
                     "неверная дата рождения «05.03.١٩٨٠» в --birth"},
        TFailureCase{"NonAsciiDigitsInTheHour", "critical --birth 05.03.1980 --hour ١٢",
                     "неверный час рождения «١٢» в --hour"}),
    [](const auto& info) { return std::string(info.param.Name); });

// An option given twice is refused, whichever form either time takes, instead of the last one
// winning unseen.
INSTANTIATE_TEST_SUITE_P(
    RepeatedOptions, Failures,
    ::testing::Values(
        TFailureCase{"Birth", "critical --birth 15.03.1980 --birth 16.03.1980",
                     "kvarelon critical: параметр «--birth» задан несколько раз (справка: "
                     "kvarelon critical --help)\n"},
        TFailureCase{"BirthWithEquals",
                     "compat --birth1=1.1.2000 --birth2 1.1.2000 -birth1 2.2.2000",
                     "kvarelon compat: параметр «--birth1» задан несколько раз"},
        TFailureCase{"Hour", "critical --birth 15.03.1980 --hour 1 --hour 1",
                     "параметр «--hour» задан несколько раз"},
        TFailureCase{"Year", "critical --birth 15.03.1980 --year 2009 --year=2010",
                     "параметр «--year» задан несколько раз"},
        TFailureCase{"Switch", "critical --birth 15.03.1980 --csv --csv",
                     "параметр «--csv» задан несколько раз"}),
    [](const auto& info) { return std::string(info.param.Name); });

// A calendar on standard output leaves no room there for a listing.
INSTANTIATE_TEST_SUITE_P(
    StandardOutput, Failures,
    ::testing::Values(
        TFailureCase{"CalendarAndCsv", "critical --birth 15.03.1980 --ics - --csv",
                     "kvarelon critical: --ics - выводит в стандартный вывод календарь: таблица "
                     "и CSV туда не выводятся\n"},
        TFailureCase{"CalendarAndTable", "critical --list x.brm --ics - --print",
                     "--ics - выводит в стандартный вывод календарь"}),
    [](const auto& info) { return std::string(info.param.Name); });

// The window opens only for Qt's own options; anything else is refused before it opens.
INSTANTIATE_TEST_SUITE_P(
    WindowArguments, Failures,
    ::testing::Values(
        TFailureCase{"UnknownOption", "--foo",
                     "kvarelon: неизвестный параметр «--foo» (справка: kvarelon --help)\n"},
        TFailureCase{"UnknownAfterQtsOwn", "-platform offscreen -x",
                     "kvarelon: неизвестный параметр «-x»"},
        TFailureCase{"StrayWord", "-style fusion extra", "kvarelon: неизвестный параметр «extra»"},
        TFailureCase{"QtOptionWithoutItsValue", "-platform",
                     "kvarelon: неизвестный параметр «-platform»"},
        TFailureCase{"ValueOfAQtSwitch", "-reverse=1",
                     "kvarelon: неизвестный параметр «-reverse=1»"}),
    [](const auto& info) { return std::string(info.param.Name); });

// Birth data errors may span several lines, but errors in the options may not. The count covers
// the whole of standard error, so a second message would fail the test too.
TEST(CommandLine, OptionErrorsTakeOneLine) {
    // In the third line --birth1 is malformed and --birth2 is missing, yet a single line is
    // expected.
    for (const char* arguments : {"critical --foo", "critical --birth", "compat --birth1 x",
                                  "critical --birth 1.1.2000 --csv=yes", "nonsense"}) {
        const TRun run = RunKvarelon(QString::fromUtf8(arguments));
        EXPECT_EQ(run.Status, 2) << arguments;
        EXPECT_EQ(run.Errors.count(u'\n'), 1) << run.Errors.toStdString();
    }
}

TEST(CommandLine, HelpDescribesTheCommandsAndTheirOutput) {
    const TRun general = RunKvarelon(QStringLiteral("--help"));
    EXPECT_EQ(general.Status, 0);
    EXPECT_EQ(general.Output,
              QStringLiteral(
                  "Кварелон - калькулятор биоритмов.\n"
                  "\n"
                  "Использование:\n"
                  "  kvarelon                  открыть окно программы\n"
                  "  kvarelon ФАЙЛ.brm         открыть окно и в нем список дат рождения\n"
                  "  kvarelon critical ...     критические дни года одного человека или всего "
                  "списка\n"
                  "                            (флажки графика биоритмов), также в календарь "
                  "iCalendar\n"
                  "  kvarelon compat ...       совместимость двух людей: проценты, сдвиги ритмов "
                  "и полосы\n"
                  "                            графика совместимости\n"
                  "  kvarelon days ...         значения трех ритмов день за днем, с переходами "
                  "через ноль\n"
                  "  kvarelon render ...       нарисовать график в файл BMP, JPEG, PNG или PDF\n"
                  "  kvarelon КОМАНДА --help   справка по команде\n"
                  "  kvarelon --version        версия программы\n"
                  "\n"
                  "Команды работают без окна и без дисплея.\n"));
    // Every command the help names answers its own --help.
    for (const char* command : {"critical", "compat", "days", "render"}) {
        const TRun help = RunKvarelon(QString::fromLatin1(command) + QStringLiteral(" --help"));
        EXPECT_EQ(help.Status, 0) << command;
        EXPECT_TRUE(help.Output.contains(QStringLiteral("kvarelon ") + QLatin1String(command)))
            << command;
        EXPECT_TRUE(help.Errors.isEmpty()) << command;
    }

    const TRun critical = RunKvarelon(QStringLiteral("critical --help"));
    EXPECT_EQ(critical.Status, 0);
    EXPECT_TRUE(critical.Errors.isEmpty());
    for (const char* text : {"--birth DD.MM.YYYY", "--hour H", "--year YYYY", "--csv",
                             "rhythm,crossing,month,day_pos,date,time", "24:00"})
        EXPECT_TRUE(critical.Output.contains(QString::fromUtf8(text))) << text;

    const TRun compat = RunKvarelon(QStringLiteral("compat -h"));
    EXPECT_EQ(compat.Status, 0);
    for (const char* text :
         {"--birth1 DD.MM.YYYY", "--hour2 H", "--bars", "rhythm,percent,phase_offset,direction",
          "rhythm,month,direction,day_pos,length,from,to"})
        EXPECT_TRUE(compat.Output.contains(QString::fromUtf8(text))) << text;
}

// An empty status means that the command line has done nothing and the window may open. It is
// distinct from 0, which says that a command or the help has finished.
TEST(CommandLine, WindowArgumentsAreLeftToTheWindow) {
    EXPECT_EQ(RunKvarelon(QString()).Status, std::nullopt);
    // Qt's options are taken with one or two dashes, and their value may follow a space or an
    // equals sign. The word after -style or -display is read as its value, so it is not refused as
    // a stray word.
    for (const char* arguments :
         {"-platform offscreen", "--platform=offscreen", "-style fusion -reverse",
          "-display :0 -geometry 800x540+0+0 -qwindowtitle Т"}) {
        const TRun run = RunKvarelon(QString::fromUtf8(arguments));
        EXPECT_EQ(run.Status, std::nullopt) << arguments;
        EXPECT_TRUE(run.Errors.isEmpty()) << arguments;
    }
}

} // namespace
} // namespace kvarelon
