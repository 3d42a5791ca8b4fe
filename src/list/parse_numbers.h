#pragma once

#include <QByteArray>

#include <array>
#include <cstdint>

namespace kvarelon {

// Marker of a number slot in which no number was found.
inline constexpr double NoNumber = -999.99;

// Pulls up to four decimal numbers out of an arbitrary byte text and returns how many were
// found (0 to 4). numbers is overwritten completely: the numbers found in text order in
// numbers[0] to numbers[count - 1], NoNumber in the rest.
//
// A number is a run of digits "0" to "9" with at most one decimal separator ("," or ".") after
// its first digit; a "-" immediately before its first digit makes it negative. Any other
// character, a second separator or a separator before a digit ends the number being read or
// is skipped. After the fourth number the rest of the text is ignored. The decimal point is
// "." whatever the locale; "5." reads as 5. No text is rejected.
std::uint8_t ParseNumbers(const QByteArray& text, std::array<double, 4>& numbers);

// A number truncated toward zero and stored in an unsigned 16-bit field the way an integer
// assignment to such a field stores it: the low 16 bits, so -1 becomes 65535 and 65536
// becomes 0. A value that is not finite gives 0.
std::uint16_t TruncToUInt16(double value);

// Reads one input field: parses text and, when exactly one number was found,
// sets field to it (TruncToUInt16). With no number or several numbers the field keeps its
// value. Returns whether the field was set.
bool ReadNumberField(const QByteArray& text, std::uint16_t& field);

} // namespace kvarelon
