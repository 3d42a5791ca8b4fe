#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <cstdint>

namespace kvarelon {

// UTF-8 as it is written today (RFC 3629): no overlong forms, no surrogate halves, nothing
// above U+10FFFF. The conversions to and from Windows-1251 are exact: a character the code
// page holds is one byte there, and that byte gives back the very UTF-8 bytes it came from.

bool IsValidUtf8(QByteArrayView bytes);

// What converting UTF-8 text to Windows-1251 came to.
enum class TUtf8Outcome : std::uint8_t {
    Done,
    NotUtf8,     // the bytes are not valid UTF-8
    NotInCp1251, // valid, but a character has no byte in the code page
};
struct TUtf8Conversion {
    TUtf8Outcome Outcome = TUtf8Outcome::Done;
    // NotInCp1251: the first character the code page cannot hold.
    char32_t Character = 0;
};

// Puts the Windows-1251 bytes of the UTF-8 text utf8 in place of what out held, one byte a
// character. The whole text is judged: NotUtf8 wins over NotInCp1251 wherever they stand.
// Unless Done, out holds nothing of use.
TUtf8Conversion Utf8ToCp1251(QByteArrayView utf8, QByteArray& out);

// How many bytes the UTF-8 form of Windows-1251 text takes: 1 to 3 a byte.
qsizetype Utf8SizeOfCp1251(QByteArrayView cp1251);
// Writes the UTF-8 form of cp1251 at out, which has room for Utf8SizeOfCp1251(cp1251) bytes,
// and returns the end of what it wrote.
char* WriteCp1251AsUtf8(QByteArrayView cp1251, char* out);
QByteArray Cp1251ToUtf8(QByteArrayView cp1251);

} // namespace kvarelon
