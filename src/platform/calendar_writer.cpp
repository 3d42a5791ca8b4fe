#include "platform/calendar_writer.h"

#include <QDate>
#include <QIODevice>

#include <array>

namespace kvarelon {

namespace {

constexpr qsizetype FoldOctets = 75;
// The buffer goes to the device once it holds this many bytes.
constexpr qsizetype BlockBytes = 64 * 1024;

// Appends a line of UTF-8 folded at 75 octets, without its line end.
void AppendFolded(QByteArray& out, const char* line, qsizetype size) {
    qsizetype start = 0;
    qsizetype limit = FoldOctets; // the first line has 75 octets, the others a space and 74
    while (size - start > limit) {
        qsizetype end = start + limit;
        // Never cut inside a UTF-8 sequence: step back over continuation bytes.
        while (end > start && (static_cast<unsigned char>(line[end]) & 0xC0) == 0x80)
            --end;
        out.append(line + start, end - start);
        out.append("\r\n ");
        start = end;
        limit = FoldOctets - 1;
    }
    out.append(line + start, size - start);
}

// Appends text as UTF-8 with backslash, semicolon, comma and line ends escaped. None of these
// is a byte of a longer UTF-8 sequence, so the bytes can be escaped one by one.
// The bytes that a TEXT value may not hold as they are.
constexpr std::array<bool, 256> SpecialBytes = [] {
    std::array<bool, 256> special{};
    for (const unsigned char c : {'\\', ';', ',', '\n', '\r'})
        special[c] = true;
    return special;
}();

void AppendEscaped(QByteArray& out, const QString& text) {
    const QByteArray bytes = text.toUtf8();
    const char* const end = bytes.constEnd();
    const char* plain = bytes.constBegin(); // the start of the bytes not yet appended
    for (const char* c = plain; c != end; ++c) {
        if (!SpecialBytes[static_cast<unsigned char>(*c)])
            continue;
        out.append(plain, c - plain);
        plain = c + 1;
        if (*c == '\n')
            out.append("\\n", 2);
        else if (*c != '\r')
            out.append('\\').append(*c);
    }
    out.append(plain, end - plain);
}

void AppendDigits(QByteArray& out, int value, int width) {
    char digits[8];
    for (int i = width - 1; i >= 0; --i) {
        digits[i] = static_cast<char>('0' + value % 10);
        value /= 10;
    }
    out.append(digits, width);
}

// Appends "YYYYMMDDTHHMMSS"; 24:00 is written as 00:00 of the next day.
void AppendTime(QByteArray& out, const TCalendarTime& time) {
    int year = time.Year;
    int month = time.Month;
    int day = time.Day;
    int minutes = time.Minutes;
    if (minutes >= 24 * 60) {
        const QDate next = QDate(year, month, day).addDays(1);
        year = next.year();
        month = next.month();
        day = next.day();
        minutes -= 24 * 60;
    }
    AppendDigits(out, year, 4);
    AppendDigits(out, month, 2);
    AppendDigits(out, day, 2);
    out.append('T');
    AppendDigits(out, minutes / 60, 2);
    AppendDigits(out, minutes % 60, 2);
    out.append("00", 2);
}

} // namespace

QString CalendarTimeText(const TCalendarTime& time) {
    QByteArray text;
    text.reserve(15);
    AppendTime(text, time);
    return QString::fromLatin1(text);
}

TCalendarWriter::TCalendarWriter(QIODevice& device, const TCalendarHeader& header)
    : device_(device),
      stamp_(header.Stamp.toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'")).toLatin1()) {
    if (header.ReminderHours > 0)
        trigger_ = "-PT" + QByteArray::number(header.ReminderHours) + 'H';
    buffer_.reserve(BlockBytes + 4096);
    Line("BEGIN", "VCALENDAR");
    Line("VERSION", "2.0");
    Line("PRODID", "-//Kvarelon//Kvarelon critical days//RU");
    Line("CALSCALE", "GREGORIAN");
    Line("METHOD", "PUBLISH");
    TextLine("X-WR-CALNAME", header.Title);
}

void TCalendarWriter::Line(const char* name, QByteArrayView value) {
    BeginLine(name);
    buffer_.append(value);
    EndLine();
}

void TCalendarWriter::TextLine(const char* name, const QString& text) {
    BeginLine(name);
    AppendEscaped(buffer_, text);
    EndLine();
}

void TCalendarWriter::BeginLine(const char* name) {
    lineStart_ = buffer_.size();
    buffer_.append(name).append(':');
}

void TCalendarWriter::EndLine() {
    // A line goes straight into the buffer; only a long one is taken out again to be folded.
    if (buffer_.size() - lineStart_ > FoldOctets) {
        line_.resize(0);
        line_.append(buffer_.constData() + lineStart_, buffer_.size() - lineStart_);
        buffer_.truncate(lineStart_);
        AppendFolded(buffer_, line_.constData(), line_.size());
    }
    buffer_.append("\r\n", 2);
}

bool TCalendarWriter::Add(const TCalendarEvent& event) {
    if (!ok_)
        return false;
    Line("BEGIN", "VEVENT");
    Line("UID", event.Uid.toUtf8());
    Line("DTSTAMP", stamp_);
    BeginLine("DTSTART");
    AppendTime(buffer_, event.Start);
    EndLine();
    Line("DURATION", "PT0S");
    TextLine("SUMMARY", event.Summary);
    TextLine("DESCRIPTION", event.Description);
    TextLine("CATEGORIES", event.Category);
    Line("TRANSP", "TRANSPARENT");
    if (!trigger_.isEmpty()) {
        Line("BEGIN", "VALARM");
        Line("ACTION", "DISPLAY");
        TextLine("DESCRIPTION", event.AlarmDescription);
        Line("TRIGGER", trigger_);
        Line("END", "VALARM");
    }
    Line("END", "VEVENT");
    return buffer_.size() < BlockBytes || Flush();
}

bool TCalendarWriter::Finish() {
    if (!ok_)
        return false;
    Line("END", "VCALENDAR");
    return Flush();
}

bool TCalendarWriter::Flush() {
    ok_ = device_.write(buffer_) == buffer_.size();
    buffer_.resize(0);
    return ok_;
}

QByteArray FoldCalendarLine(const QByteArray& line) {
    QByteArray folded;
    AppendFolded(folded, line.constData(), line.size());
    return folded;
}

QString EscapeCalendarText(const QString& text) {
    QByteArray escaped;
    AppendEscaped(escaped, text);
    return QString::fromUtf8(escaped);
}

} // namespace kvarelon
