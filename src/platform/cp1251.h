#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <optional>

namespace kvarelon {

// Windows-1251 (Cyrillic) code page, exact in both directions. Bytes 0x00 to 0x7F are ASCII.
// The byte 0x98, which the code page leaves undefined, decodes to U+0098 and U+0098 encodes
// back to 0x98, so that every byte value survives a decode and an encode unchanged.

// The character of one byte.
char16_t Cp1251ToUnicode(std::uint8_t byte);
// The byte of one UTF-16 code unit, or nothing when the code page cannot hold it (surrogate
// halves never can).
std::optional<std::uint8_t> UnicodeToCp1251(char16_t character);

QString DecodeCp1251(QByteArrayView bytes);
// Decodes into out, which has room for bytes.size() characters.
void DecodeCp1251(QByteArrayView bytes, char16_t* out);
// Characters the code page cannot hold become "?"; check with CanEncodeCp1251 first where
// nothing may be lost.
QByteArray EncodeCp1251(QStringView text);

bool CanEncodeCp1251(QStringView text);
// Index of the first UTF-16 code unit that the code page cannot hold, or -1.
qsizetype FirstNonCp1251(QStringView text);

} // namespace kvarelon
