#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QString>

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

class QIODevice;

namespace kvarelon {

// A floating local time: no time zone, the same wall-clock hour wherever the calendar is read.
struct TCalendarTime {
    int Year = 1;
    int Month = 1;
    int Day = 1;
    int Minutes = 0; // minutes after 00:00 of the day, 0 to 1440; 1440 is 00:00 of the next day
};

// "YYYYMMDDTHHMMSS"; 24:00 is written as 00:00 of the next day.
QString CalendarTimeText(const TCalendarTime& time);
// The same 15 characters, without a string around them.
std::array<char, 15> CalendarTimeChars(const TCalendarTime& time);

// What a calendar file says once, before its events.
struct TCalendarHeader {
    QString Title;   // X-WR-CALNAME, the name a calendar program shows for the file
    QDateTime Stamp; // every event's DTSTAMP, written in UTC
    // Hours before each event of its alarm (VALARM, ACTION:DISPLAY); 0 is no alarm.
    std::uint16_t ReminderHours = 0;
};

// One event, a minute long from its start. The texts are plain: the writer escapes them.
struct TCalendarEvent {
    QString Uid; // written as it is
    TCalendarTime Start;
    QString Summary;
    QString Description;
    QString Category;
    QString AlarmDescription; // written only when the header asks for an alarm
};

// A value in UTF-8 made of up to four pieces written one after another; empty pieces add
// nothing. Pieces of TEXT values must be escaped already (AppendCalendarText).
using TCalendarPieces = std::array<QByteArrayView, 4>;

// The same event for a writer of many events whose texts repeat: the caller prepares the
// escaped UTF-8 of the repeating parts once and points at them. The views must stay valid
// until Add returns.
struct TCalendarEventBytes {
    TCalendarPieces Uid;
    TCalendarTime Start;
    TCalendarPieces Summary;
    TCalendarPieces Description;
    TCalendarPieces Category;
    TCalendarPieces AlarmDescription;
};

// Writes an iCalendar (RFC 5545) file to a device event by event, so that a file of any size
// is never held in memory: lines end with CR LF and are folded at 75 octets without splitting a
// UTF-8 character. The header goes out when the writer is made, the end with Finish(). The
// bytes reach the device in blocks of some tens of kilobytes.
class TCalendarWriter {
public:
    TCalendarWriter(QIODevice& device, const TCalendarHeader& header);

    // False once a write to the device has failed; later events are then dropped.
    bool Add(const TCalendarEvent& event);
    bool Add(const TCalendarEventBytes& event);
    // Ends the calendar and hands every byte left to the device; false when a write failed.
    bool Finish();

private:
    // The fixed text from the end of one value of an event to the start of the next, and the
    // octets that the next value's line holds before the value.
    struct TJoint {
        QByteArray Bytes;
        std::size_t LineOctets = 0;
    };

    void Line(const char* name, QByteArrayView value);
    // Makes room for size more bytes; Put does not check.
    void Reserve(std::size_t size);
    void Put(const char* bytes, std::size_t size);
    bool Flush();

    QIODevice& device_;
    std::vector<char> buffer_;
    std::size_t used_ = 0; // bytes of buffer_ waiting for the device
    // Before an event's UID, then after its UID, start, summary, description, category and,
    // with an alarm, the alarm's description.
    std::vector<TJoint> joints_;
    bool ok_ = true;
};

// Appends text as UTF-8 with backslash, semicolon, comma and line ends escaped, as a TEXT value.
void AppendCalendarText(QByteArray& out, const QString& text);
// One content line folded at 75 octets: the continuation lines start with a space.
QByteArray FoldCalendarLine(const QByteArray& line);
// A TEXT value with backslash, semicolon, comma and line ends escaped.
QString EscapeCalendarText(const QString& text);

} // namespace kvarelon
