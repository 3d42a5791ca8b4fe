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

// Room enough for size octets of a line once folded: a fold adds three octets after at least
// 71 octets of a continuation line, and may come first after a single one.
std::size_t FoldedSize(std::size_t size) {
    return size + size / 16 + 8;
}

// The bytes that a TEXT value may not hold as they are. None of them is a byte of a longer
// UTF-8 sequence, so the bytes can be escaped one by one.
constexpr std::array<bool, 256> SpecialBytes = [] {
    std::array<bool, 256> special{};
    for (const unsigned char c : {'\\', ';', ',', '\n', '\r'})
        special[c] = true;
    return special;
}();

// "00" to "99", two characters a number.
constexpr std::array<char, 200> DigitPairs = [] {
    std::array<char, 200> pairs{};
    for (int i = 0; i < 100; ++i) {
        pairs[std::size_t(2 * i)] = static_cast<char>('0' + i / 10);
        pairs[std::size_t(2 * i + 1)] = static_cast<char>('0' + i % 10);
    }
    return pairs;
}();

// Two digits of value, 0 to 99.
void PutTwoDigits(char* out, int value) {
    std::memcpy(out, &DigitPairs[std::size_t(2 * value)], 2);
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
    PutTwoDigits(&text[0], year / 100 % 100);
    PutTwoDigits(&text[2], year % 100);
    PutTwoDigits(&text[4], month);
    PutTwoDigits(&text[6], day);
    text[8] = 'T';
    PutTwoDigits(&text[9], minutes / 60);
    PutTwoDigits(&text[11], minutes % 60);
    PutTwoDigits(&text[13], 0);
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
    : device_(device), buffer_(BlockBytes + 8192) {
    Line("BEGIN", "VCALENDAR");
    Line("VERSION", "2.0");
    Line("PRODID", "-//Kvarelon//Kvarelon critical days//RU");
    Line("CALSCALE", "GREGORIAN");
    // No METHOD: a file to import is no scheduling message, and "PUBLISH" would ask every event
    // for an ORGANIZER that a person's own critical days do not have.
    QByteArray title;
    AppendCalendarText(title, header.Title);
    Line("X-WR-CALNAME", title);

    // Every line between the values is short and fixed: each event's lines are written as a
    // few runs of fixed bytes with the values between them.
    const QByteArray stamp =
        header.Stamp.toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'")).toLatin1();
    const QByteArray afterCategory = "\r\nTRANSP:TRANSPARENT\r\n";
    const QByteArray eventEnd = "END:VEVENT\r\n";
    // An event lasts a minute from its moment: calendar programs refuse an event of no length
    // (calcurse) or show one without an end an hour long (khal).
    QList<QByteArray> joints{
        "BEGIN:VEVENT\r\nUID:", "\r\nDTSTAMP:" + stamp + "\r\nDTSTART:",
        "\r\nDURATION:PT1M\r\nSUMMARY:", "\r\nDESCRIPTION:", "\r\nCATEGORIES:"};
    if (header.ReminderHours > 0) {
        joints << afterCategory + "BEGIN:VALARM\r\nACTION:DISPLAY\r\nDESCRIPTION:"
               << "\r\nTRIGGER:-PT" + QByteArray::number(header.ReminderHours) +
                      "H\r\nEND:VALARM\r\n" + eventEnd;
    } else {
        joints << afterCategory + eventEnd;
    }
    for (const QByteArray& bytes : joints)
        joints_.push_back({bytes, std::size_t(bytes.size() - (bytes.lastIndexOf('\n') + 1))});
}

void TCalendarWriter::Reserve(std::size_t size) {
    if (buffer_.size() - used_ < size)
        buffer_.resize(std::max(buffer_.size() * 2, used_ + size));
}

void TCalendarWriter::Put(const char* bytes, std::size_t size) {
    if (size == 0)
        return;
    std::memcpy(buffer_.data() + used_, bytes, size);
    used_ += size;
}

void TCalendarWriter::Line(const char* name, QByteArrayView value) {
    const std::size_t nameSize = std::strlen(name);
    Reserve(FoldedSize(nameSize + 1 + std::size_t(value.size())) + 2);
    Put(name, nameSize);
    Put(":", 1);
    std::size_t octets = nameSize + 1;
    AppendFolded(octets, value.data(), std::size_t(value.size()),
                 [this](const char* bytes, std::size_t count) { Put(bytes, count); });
    Put("\r\n", 2);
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
    const std::array<char, 15> start = CalendarTimeChars(event.Start);
    const TCalendarPieces startPieces{QByteArrayView(start.data(), qsizetype(start.size()))};
    // In the order of the joints; the alarm's description only when there is an alarm.
    const std::array<const TCalendarPieces*, 6> values{&event.Uid,      &startPieces,
                                                       &event.Summary,  &event.Description,
                                                       &event.Category, &event.AlarmDescription};
    const std::size_t valueCount = joints_.size() - 1;
    std::size_t size = 0;
    for (std::size_t i = 0; i < valueCount; ++i) {
        size += std::size_t(joints_[i].Bytes.size());
        for (const QByteArrayView piece : *values[i])
            size += FoldedSize(std::size_t(piece.size()));
    }
    Reserve(size + std::size_t(joints_.back().Bytes.size()));
    // The bytes go straight into the room made: a short piece is copied as it is, and only a
    // line about to pass 75 octets takes the folding path.
    char* out = buffer_.data() + used_;
    std::size_t octets = 0;
    // An empty value (no description, no alarm) may have no bytes at all, and memcpy must not
    // be given a null pointer even for nothing.
    const auto put = [&out](const char* bytes, std::size_t count) {
        if (count == 0)
            return;
        std::memcpy(out, bytes, count);
        out += count;
    };
    for (std::size_t i = 0; i <= valueCount; ++i) {
        const TJoint& joint = joints_[i];
        put(joint.Bytes.constData(), std::size_t(joint.Bytes.size()));
        octets = joint.LineOctets;
        if (i == valueCount)
            break;
        for (const QByteArrayView piece : *values[i]) {
            const auto count = std::size_t(piece.size());
            if (octets + count <= FoldOctets) {
                put(piece.data(), count);
                octets += count;
            } else {
                AppendFolded(octets, piece.data(), count, put);
            }
        }
    }
    used_ = std::size_t(out - buffer_.data());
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
