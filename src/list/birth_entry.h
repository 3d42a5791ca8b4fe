#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QStringView>

#include <array>
#include <cstdint>

namespace kvarelon {

// A list entry is one line of Windows-1251 text, "DD.MM.YYYYг, HHч. name", with its fields at
// fixed byte positions (counted from 1): day 1-2, "." 3, month 4-5, "." 6, year 7-10, "г" 11,
// "," 12, space 13, hour 14-15, "ч" 16, "." 17, space 18, name from 19 to the end. The first
// 18 bytes are the date prefix; the name may be empty and may hold any bytes. A line of a UTF-8
// list is converted to these bytes before it is judged, so there the positions count
// characters.
inline constexpr qsizetype DatePrefixLength = 18;

// Positions (from 1) that must hold digits in a line of a list file.
inline constexpr std::array<std::uint8_t, 10> EntryDigitPositions{1, 2, 4, 5, 7, 8, 9, 10, 14, 15};

// Builds an entry from the texts of the day, month, year and hour fields of an input dialog
// and the name field's text. Of each field only the digits are kept, in their order, and
// zeros are put in front up to two digits (four for the year); surplus digits stay, so such
// an entry's fields no longer stand at their positions. The name is taken unchanged. No value
// is tested.
QByteArray MakeBirthEntry(const QByteArray& day, const QByteArray& month, const QByteArray& year,
                          const QByteArray& hour, const QByteArray& name);

// The longest name the input dialogs' name field holds (QLineEdit's own limit). A Windows-1251
// character is one byte, so this is also the longest name in bytes.
inline constexpr qsizetype MaxNameLength = 32767;

// Whether a name may hold byte: anything but the control characters 0 to 31 and 127 (DEL).
// The name field refuses those, so a name holding one was never typed into this program.
bool IsNameByte(char byte);
// The first character of text that a name cannot hold, or -1: a control character, or a
// character Windows-1251 has no byte for (a list file could not store it).
qsizetype FirstCharNotInName(QStringView text);

// Whether the list file reader takes a line: at least 17 bytes, digits at EntryDigitPositions,
// "." at 3 and 6, "," or "." at 12 and at 17, and a space at 18 when the line is longer than
// 17 bytes. The name starts at 19, so a line whose name follows the hour without that space
// ("10ч.Абв") would lose the name's first letter: it is refused like any other malformed line.
// So is a name the name field could not hold: longer than MaxNameLength, or with a byte that
// is not IsNameByte. Nothing else is tested, no value is checked against a range, and the
// line is taken unchanged. The time taken grows with the line's length, never faster.
bool IsAcceptedListLine(QByteArrayView line);

// The fields of an entry, cut from their fixed positions. A field that reaches beyond the end
// of a short entry is cut short, possibly to nothing.
struct TEntryFields {
    QByteArray Day;       // bytes 1-2
    QByteArray Month;     // bytes 4-5
    QByteArray Year;      // bytes 7-10
    QByteArray Hour;      // bytes 14-15
    QByteArray Name;      // bytes 19 to the end
    bool HasName = false; // the entry is at least 19 bytes long
};
TEntryFields CutEntryFields(const QByteArray& entry);

// The three orders of the list chooser. Each puts a key in front of (or around) every entry,
// re-sorts the list by whole texts, and takes the key out again.
enum class TSortKey : std::uint8_t {
    ByName,     // the name, then the date prefix read as text (day, month, year, hour)
    ByBirthday, // month and day of the year, then the whole entry
    ByAge,      // year, month, day and hour of birth, earliest first, then the whole entry
};

// The text an entry has while the list is sorted by key.
QByteArray SortText(TSortKey key, const QByteArray& entry);
// The same text, appended to out.
void AppendSortText(TSortKey key, QByteArrayView entry, QByteArray& out);
// The entry back from its sort text: RestoredText(key, SortText(key, e)) == e for every e.
QByteArray RestoredText(TSortKey key, const QByteArray& sortText);

} // namespace kvarelon
