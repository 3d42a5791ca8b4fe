/*
 * Compares the calendar text helpers and TCalendarWriter with expected bytes written out by hand.
 * Escaping, folding and time formatting are first called on their own with tables of input and
 * output. The writer tests then follow one path: open a device, build the writer on it with a
 * header, pass events to Add, call Finish, and look at what the device received. The last test
 * swaps the memory buffer for a device that counts and can refuse, to see when bytes leave the
 * writer and how a failed write comes back.
 */
#include "platform/calendar_writer.h"

#include <QBuffer>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace kvarelon {
namespace {

// The doubled backslashes belong to C++: "a\\;b" is the four characters a, backslash, semicolon,
// b. A line break becomes a backslash and the letter n, and CR LF counts as one break, so it
// yields one such pair and not two.
TEST(CalendarLines, EscapesWhatTextValuesMayNotHoldPlainly) {
    const struct {
        const char* text;
        const char* escaped;
    } cases[] = {
        {"Клён", "Клён"},
        {"Мама, семья", "Мама\\, семья"},
        {"a;b", "a\\;b"},
        {"back\\slash", "back\\\\slash"},
        {"two\nlines", "two\\nlines"},
        {"crlf\r\nend", "crlf\\nend"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(EscapeCalendarText(QString::fromUtf8(row.text)), QString::fromUtf8(row.escaped));
    }
}

// The limit counts UTF-8 octets, not characters, and the space that opens a continuation line is
// part of its 75. So 150 octets split into 75, 74 and 1. The helper takes a line without its line
// end and adds CR LF only at the folds.
TEST(CalendarLines, FoldsAt75OctetsWithoutCuttingACharacter) {
    const struct {
        const char* name;
        QByteArray line;
        QByteArray folded;
    } cases[] = {
        {"75 octets stay whole", QByteArray(75, 'a'), QByteArray(75, 'a')},
        {"76 octets: 75, then a space and 1", QByteArray(76, 'a'), QByteArray(75, 'a') + "\r\n a"},
        {"continuation lines hold 74 octets after their space", QByteArray(75 + 74 + 1, 'b'),
         QByteArray(75, 'b') + "\r\n " + QByteArray(74, 'b') + "\r\n b"},
        // 74 ASCII octets, then a two-octet letter that would straddle the 75th octet.
        {"a letter across the limit moves to the next line",
         QByteArray(74, 'c') + QString::fromUtf8("ж").toUtf8() + "d",
         QByteArray(74, 'c') + "\r\n " + QString::fromUtf8("ж").toUtf8() + "d"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(FoldCalendarLine(row.line), row.folded);
    }
}

TEST(CalendarWriter, WritesTheHeaderAndEachEventAsItsLines) {
    // The last value, 3, is the lead of the alarm in hours and comes out as TRIGGER:-PT3H. The UTC
    // time becomes the DTSTAMP of the event. In the name the semicolon gets a backslash while the
    // colon stays as it is.
    const TCalendarHeader header{QStringLiteral("Кварелон: семья; 2009"),
                                 QDateTime(QDate(2009, 5, 6), QTime(7, 8, 9), QTimeZone::utc()), 3};
    TCalendarEvent event;
    event.Uid = QStringLiteral("u1@x");
    event.Start = {2009, 12, 31, 24 * 60}; // 24:00 of the year's last day
    // "SUMMARY:" takes 8 octets, so 67 of the 80 letters fill the first line to 75 and the other
    // 13 go after the fold.
    event.Summary = QString(80, u'x');
    event.Description = QStringLiteral("a\nb");
    event.Category = QStringLiteral("Биоритмы");
    event.AlarmDescription = QStringLiteral("Через 3 ч.");
    QBuffer device;
    device.open(QIODevice::WriteOnly);
    TCalendarWriter writer(device, header);
    ASSERT_TRUE(writer.Add(event));
    ASSERT_TRUE(writer.Finish());
    // The order of the lines is part of the expectation, and so is CR LF after the last one. The
    // Cyrillic literals are compared as UTF-8 octets.
    const QByteArray expected = "BEGIN:VCALENDAR\r\n"
                                "VERSION:2.0\r\n"
                                "PRODID:-//Kvarelon//Kvarelon critical days//RU\r\n"
                                "CALSCALE:GREGORIAN\r\n"
                                "X-WR-CALNAME:Кварелон: семья\\; 2009\r\n"
                                "BEGIN:VEVENT\r\n"
                                "UID:u1@x\r\n"
                                "DTSTAMP:20090506T070809Z\r\n"
                                "DTSTART:20100101T000000\r\n"
                                "DURATION:PT1M\r\n"
                                "SUMMARY:" +
                                QByteArray(67, 'x') + "\r\n " + QByteArray(13, 'x') +
                                "\r\n"
                                "DESCRIPTION:a\\nb\r\n"
                                "CATEGORIES:Биоритмы\r\n"
                                "TRANSP:TRANSPARENT\r\n"
                                "BEGIN:VALARM\r\n"
                                "ACTION:DISPLAY\r\n"
                                "DESCRIPTION:Через 3 ч.\r\n"
                                "TRIGGER:-PT3H\r\n"
                                "END:VALARM\r\n"
                                "END:VEVENT\r\n"
                                "END:VCALENDAR\r\n";
    EXPECT_EQ(device.data(), expected);
}

// The fourth number is minutes since midnight: 10 * 60 + 15 = 615 gives 101500. 1440 is allowed
// and means 00:00 of the next day, which has to carry through month, leap day and year: 29
// February 2008 becomes 1 March. Years are padded to four digits, and no zone suffix follows the
// time.
TEST(CalendarWriter, FloatingTimesWithTheEndOfADayOnTheNextDay) {
    const struct {
        TCalendarTime time;
        const char* text;
    } cases[] = {
        {{2009, 3, 5, 10 * 60 + 15}, "20090305T101500"},
        {{2009, 3, 5, 0}, "20090305T000000"},
        {{2009, 3, 5, 23 * 60 + 59}, "20090305T235900"},
        {{2008, 2, 29, 24 * 60}, "20080301T000000"},
        {{9998, 12, 31, 24 * 60}, "99990101T000000"},
        {{1, 1, 1, 60}, "00010101T010000"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(CalendarTimeText(row.time), QString::fromLatin1(row.text));
    }
}

// The SUMMARY line of a calendar with one event, its line end included.
QByteArray SummaryLineOf(const QByteArray& calendar) {
    const qsizetype start = calendar.indexOf("SUMMARY:");
    // A fold is CR LF and a space, so this search passes over folds and stops at the next
    // property. It needs the DESCRIPTION line to follow SUMMARY even for an event without a
    // description.
    const qsizetype end = calendar.indexOf("\r\nDESCRIPTION:", start);
    // The + 2 keeps the closing CR LF. A missing mark gives an empty array, which equals none of
    // the expected lines, so the case fails.
    return start < 0 || end < 0 ? QByteArray() : calendar.mid(start, end + 2 - start);
}

// The pieces must fold as if they had been joined first: the octet count runs on from one piece to
// the next, and the property name counts too. An empty piece changes nothing, and a line that is
// exactly full gets its fold only when another octet follows.
TEST(CalendarWriter, FoldsAValueOfPiecesAsOneLine) {
    const QByteArray klen = QString::fromUtf8("Клён: ").toUtf8(); // 10 octets
    const QByteArray zhe = QString::fromUtf8("ж").toUtf8();       // 2 octets
    // After 8 + 67 octets, 100 000 more: 1 351 continuation lines of 74 and one of 26.
    QByteArray longLine = "SUMMARY:" + QByteArray(67, 'a');
    // 1351 * 74 = 99 974, which leaves 26 of the 100 000 octets for the last line.
    for (int line = 0; line < 1351; ++line)
        longLine += "\r\n " + QByteArray(74, 'c');
    longLine += "\r\n " + QByteArray(26, 'c') + "\r\n";
    const struct {
        const char* name;
        std::vector<QByteArray> pieces;
        QByteArray line;
    } cases[] = {
        // "SUMMARY:" is 8 octets: 8 + 10 + 57 make the first 75.
        {"a fold inside the second piece",
         {klen, QByteArray(67, 'a')},
         "SUMMARY:" + klen + QByteArray(57, 'a') + "\r\n " + QByteArray(10, 'a') + "\r\n"},
        // 8 + 66 = 74 octets, and the letter would take the 75th and a 76th.
        {"a letter at the start of a piece moves whole to the next line",
         {QByteArray(66, 'a'), zhe + "d"},
         "SUMMARY:" + QByteArray(66, 'a') + "\r\n " + zhe + "d\r\n"},
        {"a line of exactly 75 octets from two pieces and an empty one stays whole",
         {QByteArray(30, 'a'), QByteArray(), QByteArray(37, 'b')},
         "SUMMARY:" + QByteArray(30, 'a') + QByteArray(37, 'b') + "\r\n"},
        {"the piece after a full line starts the continuation",
         {QByteArray(67, 'a'), "b"},
         "SUMMARY:" + QByteArray(67, 'a') + "\r\n b\r\n"},
        // 8 + 67 = 75, then 74 on each continuation line: 74 + 74 + 3.
        {"a long piece over three continuation lines",
         {QByteArray(67, 'a'), QByteArray(151, 'c')},
         "SUMMARY:" + QByteArray(67, 'a') + "\r\n " + QByteArray(74, 'c') + "\r\n " +
             QByteArray(74, 'c') + "\r\n " + QByteArray(3, 'c') + "\r\n"},
        {"a value far longer than the writer's buffer",
         {QByteArray(67, 'a'), QByteArray(100000, 'c')},
         longLine},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        TCalendarEventBytes event;
        event.Uid = {"u@x"};
        // Each piece goes into the slot of its index and the remaining slots keep their defaults.
        // The row holds the bytes until after Finish. The longest case uses three slots.
        for (std::size_t i = 0; i < row.pieces.size(); ++i)
            event.Summary[i] = row.pieces[i];
        QBuffer device;
        device.open(QIODevice::WriteOnly);
        // The header takes the current time, so DTSTAMP differs from run to run. That is why only
        // the SUMMARY line is compared here, not the whole calendar.
        TCalendarWriter writer(device, {QStringLiteral("t"), QDateTime::currentDateTimeUtc(), 0});
        ASSERT_TRUE(writer.Add(event));
        ASSERT_TRUE(writer.Finish());
        EXPECT_EQ(SummaryLineOf(device.data()), row.line);
    }
}

// Counts what reaches it and refuses every write once it is told to.
class TCountingDevice : public QIODevice {
public:
    qint64 Written = 0;
    qint64 LargestWrite = 0;
    bool Failing = false;

protected:
    qint64 readData(char*, qint64) override { return -1; }
    // Accepts a block whole and drops its contents. A refused block returns -1 before the counters
    // change, so they hold accepted bytes only.
    qint64 writeData(const char*, qint64 size) override {
        if (Failing)
            return -1;
        Written += size;
        LargestWrite = std::max(LargestWrite, size);
        return size;
    }
};

TEST(CalendarWriter, EventsReachTheDeviceWhileTheyAreAddedAndAFailedWriteStopsThem) {
    TCountingDevice device;
    // Unbuffered keeps the device from gathering writes itself, so LargestWrite shows the blocks
    // as the writer hands them over.
    device.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    TCalendarWriter writer(device, {QStringLiteral("t"), QDateTime::currentDateTimeUtc(), 0});
    TCalendarEvent event;
    event.Uid = QStringLiteral("u@x");
    event.Summary = QString(300, u'ж');
    int added = 0;
    // Each event brings at least 600 octets, 300 letters of two each, so a megabyte needs fewer
    // than 1 700 of them. The second limit ends the loop if nothing reaches the device. Repeating
    // the same Uid is accepted.
    while (device.Written < 1'000'000 && added < 100'000) {
        ASSERT_TRUE(writer.Add(event));
        ++added;
    }
    // A megabyte arrived before the calendar was finished, in blocks far smaller than it.
    EXPECT_GE(device.Written, 1'000'000);
    EXPECT_LE(device.LargestWrite, 128 * 1024);
    device.Failing = true;
    bool refused = false;
    // The refusal may come some events late, because the writer gathers output into blocks. 1000
    // events make over 600 000 octets, more than the largest block allowed above, so a write must
    // have been tried by then.
    for (int i = 0; i < 1000 && !refused; ++i)
        refused = !writer.Add(event);
    EXPECT_TRUE(refused);
    // After the first refusal both Add and Finish must report failure, so a caller that checks
    // only Finish still learns of it.
    EXPECT_FALSE(writer.Add(event));
    EXPECT_FALSE(writer.Finish());
}

} // namespace
} // namespace kvarelon
