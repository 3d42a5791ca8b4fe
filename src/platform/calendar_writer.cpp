#include "platform/calendar_writer.h"

#include <QDate>
#include <QIODevice>

#include <algorithm>
#include <cstring>

namespace kvarelon {

namespace {

constexpr std::size_t FoldOctets = 75;
// The buffer goes to the device once it holds this many bytes.
constexpr std::size_t BlockBytes = 64 * 1024;

bool IsContinuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Adds bytes to a content line of which lineOctets octets are written already, folding it at
// 75 octets: a physical line holds 75 octets, a continuation line a space and 74. A fold never
// cuts a UTF-8 sequence; pieces start on a character, so a cut between two pieces is one too.
template <typename TPut>
void AppendFolded(std::size_t& lineOctets, const char* bytes, std::size_t size, TPut put) {
    while (lineOctets + size > FoldOctets) {
        const std::size_t room = FoldOctets - lineOctets;
        std::size_t cut = room;
        while (cut > 0 && IsContinuationByte(bytes[cut]))
            --cut;
        // Only broken UTF-8 fills a whole continuation line with continuation bytes.
        if (cut == 0 && lineOctets == 1)
            cut = room;
        put(bytes, cut);
        put("\r\n ", 3);
        lineOctets = 1;
        bytes += cut;
        size -= cut;
    }
    put(bytes, size);
    lineOctets += size;
}

// The bytes that a TEXT value may not hold as they are. None of them is a byte of a longer
// UTF-8 sequence, so the bytes can be escaped one by one.
constexpr std::array<bool, 256> SpecialBytes = [] {
    std::array<bool, 256> special{};
    for (const unsigned char c : {'\\', ';', ',', '\n', '\r'})
        special[c] = true;
    return special;
}();

void PutDigits(char* out, int value, int width) {
    for (int i = width - 1; i >= 0; --i) {
        out[i] = static_cast<char>('0' + value % 10);
        value /= 10;
    }
}

} // namespace

std::array<char, 15> CalendarTimeChars(const TCalendarTime& time) {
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
    std::array<char, 15> text{};
    PutDigits(&text[0], year, 4);
    PutDigits(&text[4], month, 2);
    PutDigits(&text[6], day, 2);
    text[8] = 'T';
    PutDigits(&text[9], minutes / 60, 2);
    PutDigits(&text[11], minutes % 60, 2);
    PutDigits(&text[13], 0, 2);
    return text;
}

QString CalendarTimeText(const TCalendarTime& time) {
    const std::array<char, 15> text = CalendarTimeChars(time);
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

void AppendCalendarText(QByteArray& out, const QString& text) {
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

TCalendarWriter::TCalendarWriter(QIODevice& device, const TCalendarHeader& header)
    : device_(device), buffer_(BlockBytes + 8192),
      stamp_(header.Stamp.toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'")).toLatin1()) {
    if (header.ReminderHours > 0)
        trigger_ = "-PT" + QByteArray::number(header.ReminderHours) + 'H';
    Line("BEGIN", "VCALENDAR");
    Line("VERSION", "2.0");
    Line("PRODID", "-//Kvarelon//Kvarelon critical days//RU");
    Line("CALSCALE", "GREGORIAN");
    Line("METHOD", "PUBLISH");
    QByteArray title;
    AppendCalendarText(title, header.Title);
    Line("X-WR-CALNAME", title);
}

void TCalendarWriter::Put(const char* bytes, std::size_t size) {
    if (buffer_.size() - used_ < size)
        buffer_.resize(std::max(buffer_.size() * 2, used_ + size));
    std::memcpy(buffer_.data() + used_, bytes, size);
    used_ += size;
}

void TCalendarWriter::BeginLine(const char* name) {
    const std::size_t size = std::strlen(name);
    Put(name, size);
    Put(":", 1);
    lineOctets_ = size + 1;
}

void TCalendarWriter::Append(QByteArrayView bytes) {
    AppendFolded(lineOctets_, bytes.data(), std::size_t(bytes.size()),
                 [this](const char* piece, std::size_t size) { Put(piece, size); });
}

void TCalendarWriter::EndLine() {
    Put("\r\n", 2);
}

void TCalendarWriter::Line(const char* name, QByteArrayView value) {
    BeginLine(name);
    Append(value);
    EndLine();
}

void TCalendarWriter::PiecesLine(const char* name, const TCalendarPieces& pieces) {
    BeginLine(name);
    for (const QByteArrayView piece : pieces)
        Append(piece);
    EndLine();
}

bool TCalendarWriter::Add(const TCalendarEvent& event) {
    QByteArray summary;
    QByteArray description;
    QByteArray category;
    QByteArray alarm;
    AppendCalendarText(summary, event.Summary);
    AppendCalendarText(description, event.Description);
    AppendCalendarText(category, event.Category);
    AppendCalendarText(alarm, event.AlarmDescription);
    const QByteArray uid = event.Uid.toUtf8();
    return Add(
        TCalendarEventBytes{{uid}, event.Start, {summary}, {description}, {category}, {alarm}});
}

bool TCalendarWriter::Add(const TCalendarEventBytes& event) {
    if (!ok_)
        return false;
    static constexpr char Begin[] = "BEGIN:VEVENT\r\n";
    Put(Begin, sizeof Begin - 1);
    PiecesLine("UID", event.Uid);
    Line("DTSTAMP", stamp_);
    const std::array<char, 15> start = CalendarTimeChars(event.Start);
    Line("DTSTART", QByteArrayView(start.data(), qsizetype(start.size())));
    static constexpr char Duration[] = "DURATION:PT0S\r\n";
    Put(Duration, sizeof Duration - 1);
    PiecesLine("SUMMARY", event.Summary);
    PiecesLine("DESCRIPTION", event.Description);
    PiecesLine("CATEGORIES", event.Category);
    static constexpr char Transparent[] = "TRANSP:TRANSPARENT\r\n";
    Put(Transparent, sizeof Transparent - 1);
    if (!trigger_.isEmpty()) {
        static constexpr char Alarm[] = "BEGIN:VALARM\r\nACTION:DISPLAY\r\n";
        Put(Alarm, sizeof Alarm - 1);
        PiecesLine("DESCRIPTION", event.AlarmDescription);
        Line("TRIGGER", trigger_);
        static constexpr char AlarmEnd[] = "END:VALARM\r\n";
        Put(AlarmEnd, sizeof AlarmEnd - 1);
    }
    static constexpr char End[] = "END:VEVENT\r\n";
    Put(End, sizeof End - 1);
    return used_ < BlockBytes || Flush();
}

bool TCalendarWriter::Finish() {
    if (!ok_)
        return false;
    Line("END", "VCALENDAR");
    return Flush();
}

bool TCalendarWriter::Flush() {
    ok_ = device_.write(buffer_.data(), qint64(used_)) == qint64(used_);
    used_ = 0;
    return ok_;
}

QByteArray FoldCalendarLine(const QByteArray& line) {
    QByteArray folded;
    folded.reserve(line.size() + line.size() / 24);
    std::size_t octets = 0;
    AppendFolded(
        octets, line.constData(), std::size_t(line.size()),
        [&folded](const char* piece, std::size_t size) { folded.append(piece, qsizetype(size)); });
    return folded;
}

QString EscapeCalendarText(const QString& text) {
    QByteArray escaped;
    AppendCalendarText(escaped, text);
    return QString::fromUtf8(escaped);
}

} // namespace kvarelon
