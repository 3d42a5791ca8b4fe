#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QString>

#include <cstdint>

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

// What a calendar file says once, before its events.
struct TCalendarHeader {
    QString Title;   // X-WR-CALNAME, the name a calendar program shows for the file
    QDateTime Stamp; // every event's DTSTAMP, written in UTC
    // Hours before each event of its alarm (VALARM, ACTION:DISPLAY); 0 is no alarm.
    std::uint16_t ReminderHours = 0;
};

// One event that lasts no time. The texts are plain: the writer escapes them.
struct TCalendarEvent {
    QString Uid; // written as it is
    TCalendarTime Start;
    QString Summary;
    QString Description;
    QString Category;
    QString AlarmDescription; // written only when the header asks for an alarm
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
    // Ends the calendar and hands every byte left to the device; false when a write failed.
    bool Finish();

private:
    void Line(const char* name, QByteArrayView value);
    void TextLine(const char* name, const QString& text);
    void BeginLine(const char* name);
    void EndLine();
    bool Flush();

    QIODevice& device_;
    QByteArray buffer_;
    QByteArray line_;         // a long line while it is folded
    qsizetype lineStart_ = 0; // where the line being written starts in the buffer
    QByteArray stamp_;
    QByteArray trigger_;
    bool ok_ = true;
};

// One content line folded at 75 octets: the continuation lines start with a space.
QByteArray FoldCalendarLine(const QByteArray& line);
// A TEXT value with backslash, semicolon, comma and line ends escaped.
QString EscapeCalendarText(const QString& text);

} // namespace kvarelon
