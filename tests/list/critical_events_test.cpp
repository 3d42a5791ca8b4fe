/*
 * Checks critical moments written as an iCalendar file: which years are accepted, the bytes of a
 * whole calendar, and the identifier and title of a single event. The moments are filled in by
 * hand, so no rhythm calculation takes part. The calendar's name, time stamp and reminder hours
 * are passed in as well, which keeps the output the same on every run and lets it be compared byte
 * for byte.
 */
#include "list/critical_events.h"
#include "rhythm/critical_moments.h"

#include <QBuffer>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace kvarelon {
namespace {

TEST(CheckCalendarYear, YearsWhoseDatesACalendarCanHold) {
    // Of the century years, 2000 and 2400 pass while 1900 and 2100 do not: a Gregorian century
    // year has a 29 February only if 400 divides it. In 9999, 24:00 of 31 December would fall in
    // year 10000, which a four-digit year cannot hold.
    const struct {
        std::uint16_t year;
        bool accepted;
    } cases[] = {
        {0, false},   {1, true},     {1900, false}, {1999, true}, {2000, true},
        {2024, true}, {2100, false}, {2400, true},  {9998, true}, {9999, false},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.year);
        // A returned value means refusal, so an accepted year gives an empty result.
        EXPECT_EQ(!CheckCalendarYear(row.year).has_value(), row.accepted);
    }
}

// The expected file was written out by hand line by line, folded at 75 octets, with the name's
// hash taken by Python's hashlib (SHA-1 of the UTF-8 name, its first 12 hex digits).
TEST(CriticalEvents, MomentsBecomeEventsWithTheirPersonRhythmAndReminder) {
    std::vector<TCriticalMoment> moments(2);
    // A named person's moment at 24:00 of 31 January: an event at 00:00 of 1 February.
    moments[0].Birth = {1980, 3, 15, 10};
    moments[0].Name = QStringLiteral("Мама, Клён");
    moments[0].Rhythm = 2;
    moments[0].Crossing = HalfPeriodPoint;
    moments[0].Moment = {2009, 1, 31, 24 * 60};
    // The name stays empty, so the UID ends without a hash and the summary opens with the rhythm,
    // capitalised. Minute 75 becomes 01:15.
    moments[1].Birth = {2000, 2, 29, 0};
    moments[1].Rhythm = 1;
    moments[1].Crossing = WholePeriodPoint;
    moments[1].Moment = {2009, 6, 7, 75};
    QBuffer device;
    device.open(QIODevice::WriteOnly);
    ASSERT_TRUE(
        WriteCriticalEvents(device, moments,
                            {QStringLiteral("Кварелон: семья, 2009"),
                             QDateTime(QDate(2009, 5, 6), QTime(7, 8, 9), QTimeZone::utc()), 2}));
    // Folding counts bytes, the leading space of a continuation included, and never splits a
    // letter: the line ending "в 10 " stops at 74 because "ч" takes two. Escaping comes before
    // folding, so a fold may part a backslash from its comma, as in the first reminder.
    const QByteArray expected =
        "BEGIN:VCALENDAR\r\n"
        "VERSION:2.0\r\n"
        "PRODID:-//Kvarelon//Kvarelon critical days//RU\r\n"
        "CALSCALE:GREGORIAN\r\n"
        "X-WR-CALNAME:Кварелон: семья\\, 2009\r\n"
        "BEGIN:VEVENT\r\n"
        "UID:19800315T10-emotional-2-20090201T0000-19c172fb388b@kvarelon\r\n"
        "DTSTAMP:20090506T070809Z\r\n"
        "DTSTART:20090201T000000\r\n"
        "DURATION:PT1M\r\n"
        "SUMMARY:Мама\\, Клён: эмоциональный ритм: из пл\r\n"
        " юса в минус\r\n"
        "DESCRIPTION:Критический момент: эмоциональный\r\n"
        "  ритм (период 28.426124 дня) переходит через н\r\n"
        " оль из плюса в минус.\\nРождение 15.03.1980 в 10 \r\n"
        " ч.\r\n"
        "CATEGORIES:Биоритмы\r\n"
        "TRANSP:TRANSPARENT\r\n"
        "BEGIN:VALARM\r\n"
        "ACTION:DISPLAY\r\n"
        "DESCRIPTION:Через 2 ч. критический момент: Мама\\\r\n"
        " , Клён: эмоциональный ритм: из плюса в мин\r\n"
        " ус\r\n"
        "TRIGGER:-PT2H\r\n"
        "END:VALARM\r\n"
        "END:VEVENT\r\n"
        "BEGIN:VEVENT\r\n"
        "UID:20000229T00-physical-1-20090607T0115@kvarelon\r\n"
        "DTSTAMP:20090506T070809Z\r\n"
        "DTSTART:20090607T011500\r\n"
        "DURATION:PT1M\r\n"
        "SUMMARY:Физический ритм: из минуса в плюс\r\n"
        "DESCRIPTION:Критический момент: физический ри\r\n"
        " тм (период 23.688437 дня) переходит через нол\r\n"
        " ь из минуса в плюс.\\nРождение 29.02.2000 в 0 ч.\r\n"
        "CATEGORIES:Биоритмы\r\n"
        "TRANSP:TRANSPARENT\r\n"
        "BEGIN:VALARM\r\n"
        "ACTION:DISPLAY\r\n"
        "DESCRIPTION:Через 2 ч. критический момент: Физи\r\n"
        " ческий ритм: из минуса в плюс\r\n"
        "TRIGGER:-PT2H\r\n"
        "END:VALARM\r\n"
        "END:VEVENT\r\n"
        "END:VCALENDAR\r\n";
    EXPECT_EQ(device.data(), expected);
}

TEST(CriticalEvents, TheUidAndSummaryOfAMomentAlone) {
    TCriticalMoment moment;
    moment.Birth = {1980, 3, 5, 7};
    moment.Name = QStringLiteral("Клён");
    // Rhythm 3 with a whole-period crossing shows that the digit after the rhythm's name in the
    // UID follows the crossing: 1 for whole, 2 for half.
    moment.Rhythm = 3;
    moment.Crossing = WholePeriodPoint;
    moment.Moment = {2024, 2, 29, 22 * 60 + 15};
    // SHA-1 of "Клён" in UTF-8 starts 1fe7fa496712.
    EXPECT_EQ(CalendarUid(moment),
              QStringLiteral("19800305T07-intellectual-1-20240229T2215-1fe7fa496712@kvarelon"));
    EXPECT_EQ(CalendarSummary(moment),
              QStringLiteral("Клён: интеллектуальный ритм: из минуса в плюс"));
    // Without a name the UID loses the hash together with its hyphen, and the rest stays as it
    // was.
    moment.Name.clear();
    EXPECT_EQ(CalendarUid(moment),
              QStringLiteral("19800305T07-intellectual-1-20240229T2215@kvarelon"));
    EXPECT_EQ(CalendarSummary(moment), QStringLiteral("Интеллектуальный ритм: из минуса в плюс"));
}

} // namespace
} // namespace kvarelon
