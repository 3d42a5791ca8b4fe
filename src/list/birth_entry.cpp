#include "list/birth_entry.h"

#include "platform/cp1251.h"

#include <algorithm>

namespace kvarelon {
namespace {

// Windows-1251 bytes of the two letters of an entry's frame.
constexpr char LetterGe = '\xE3';  // "г" after the year
constexpr char LetterChe = '\xF7'; // "ч" after the hour

QByteArray DigitsPadded(const QByteArray& field, qsizetype width) {
    QByteArray digits;
    for (const char ch : field) {
        if (ch >= '0' && ch <= '9')
            digits.append(ch);
    }
    if (digits.size() < width)
        digits.prepend(QByteArray(width - digits.size(), '0'));
    return digits;
}

bool IsDigitAt(QByteArrayView line, int position) {
    const char ch = line[position - 1];
    return ch >= '0' && ch <= '9';
}

bool IsPointOrCommaAt(QByteArrayView line, int position) {
    const char ch = line[position - 1];
    return ch == '.' || ch == ',';
}

// Bytes first to first + length - 1 (from 1) of text, as far as the text reaches.
QByteArray Cut(const QByteArray& text, qsizetype first, qsizetype length) {
    return text.mid(first - 1, length);
}

// Appends a key field of exactly its width, bytes first to first + width - 1 (from 1) of the
// entry. The fields of entries that the reader accepts or that MakeBirthEntry builds always
// reach that far; for a shorter text the missing bytes are spaces, so that every key has its
// full width and the entry comes back exactly.
void AppendKeyField(QByteArrayView entry, qsizetype first, qsizetype width, QByteArray& out) {
    const qsizetype present = std::clamp<qsizetype>(entry.size() - (first - 1), 0, width);
    if (present > 0)
        out.append(entry.sliced(first - 1, present));
    if (present < width)
        out.append(width - present, ' ');
}

constexpr qsizetype BirthdayKeyLength = 4; // MMDD
constexpr qsizetype AgeKeyLength = 10;     // YYYYMMDDHH

} // namespace

QByteArray MakeBirthEntry(const QByteArray& day, const QByteArray& month, const QByteArray& year,
                          const QByteArray& hour, const QByteArray& name) {
    QByteArray entry;
    entry.reserve(DatePrefixLength + name.size() + 8);
    entry += DigitsPadded(day, 2);
    entry += '.';
    entry += DigitsPadded(month, 2);
    entry += '.';
    entry += DigitsPadded(year, 4);
    entry += LetterGe;
    entry += ", ";
    entry += DigitsPadded(hour, 2);
    entry += LetterChe;
    entry += ". ";
    entry += name;
    return entry;
}

bool IsNameByte(char byte) {
    const auto code = static_cast<unsigned char>(byte);
    return code >= 0x20 && code != 0x7F;
}

qsizetype FirstCharNotInName(QStringView text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t code = text[i].unicode();
        if (code < 0x80 && !IsNameByte(static_cast<char>(code)))
            return i;
    }
    return FirstNonCp1251(text);
}

bool IsAcceptedListLine(QByteArrayView line) {
    if (line.size() < 17 || line.size() > DatePrefixLength + MaxNameLength)
        return false;
    for (qsizetype i = DatePrefixLength; i < line.size(); ++i) {
        if (!IsNameByte(line[i]))
            return false;
    }
    for (const std::uint8_t position : EntryDigitPositions) {
        if (!IsDigitAt(line, position))
            return false;
    }
    return line[2] == '.' && line[5] == '.' && IsPointOrCommaAt(line, 12) &&
           IsPointOrCommaAt(line, 17) && (line.size() == 17 || line[DatePrefixLength - 1] == ' ');
}

TEntryFields CutEntryFields(const QByteArray& entry) {
    TEntryFields fields;
    fields.Day = Cut(entry, 1, 2);
    fields.Month = Cut(entry, 4, 2);
    fields.Year = Cut(entry, 7, 4);
    fields.Hour = Cut(entry, 14, 2);
    fields.HasName = entry.size() > DatePrefixLength;
    fields.Name = entry.mid(DatePrefixLength);
    return fields;
}

void AppendSortText(TSortKey key, QByteArrayView entry, QByteArray& out) {
    switch (key) {
    case TSortKey::ByName:
        // The date prefix moves behind the name; a text without a name stays as it is.
        if (entry.size() <= DatePrefixLength) {
            out.append(entry);
            return;
        }
        out.append(entry.sliced(DatePrefixLength));
        out.append(entry.first(DatePrefixLength));
        return;
    case TSortKey::ByBirthday:
        AppendKeyField(entry, 4, 2, out);
        AppendKeyField(entry, 1, 2, out);
        out.append(entry);
        return;
    case TSortKey::ByAge:
        AppendKeyField(entry, 7, 4, out);
        AppendKeyField(entry, 4, 2, out);
        AppendKeyField(entry, 1, 2, out);
        AppendKeyField(entry, 14, 2, out);
        out.append(entry);
        return;
    }
    out.append(entry);
}

QByteArray SortText(TSortKey key, const QByteArray& entry) {
    QByteArray text;
    text.reserve(entry.size() + AgeKeyLength);
    AppendSortText(key, entry, text);
    return text;
}

QByteArray RestoredText(TSortKey key, const QByteArray& sortText) {
    switch (key) {
    case TSortKey::ByName:
        if (sortText.size() <= DatePrefixLength)
            return sortText;
        return sortText.right(DatePrefixLength) + sortText.left(sortText.size() - DatePrefixLength);
    case TSortKey::ByBirthday:
        return sortText.mid(BirthdayKeyLength);
    case TSortKey::ByAge:
        return sortText.mid(AgeKeyLength);
    }
    return sortText;
}

} // namespace kvarelon
