#include "list/parse_numbers.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace kvarelon {
namespace {

struct TNumberSlot {
    std::string Digits; // digits and at most one "."
    bool HasDigits = false;
    bool HasSeparator = false;
    bool Negative = false;
};

bool IsDigit(char ch) {
    return ch >= '0' && ch <= '9';
}

// The value of a well-formed digit text such as "12", "1.5" or "7.", read with "." as the
// decimal point (std::from_chars ignores the locale). A text too long for a double reads as
// infinity, or as 0 when it only holds a tiny fraction.
double DecimalValue(const std::string& digits) {
    double value = 0.0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value,
                                              std::chars_format::fixed);
    if (error == std::errc::result_out_of_range) {
        const std::size_t point = digits.find('.');
        const std::string whole = digits.substr(0, point);
        const bool large = whole.find_first_not_of('0') != std::string::npos;
        return large ? std::numeric_limits<double>::infinity() : 0.0;
    }
    return value;
}

} // namespace

std::uint8_t ParseNumbers(const QByteArray& text, std::array<double, 4>& numbers) {
    std::array<TNumberSlot, 4> numberSlots;
    numbers.fill(NoNumber);
    std::size_t current = 0; // 4 once the fourth number has been closed

    // Ends the current number, if it has any digit, and moves on to the next slot.
    const auto closeNumber = [&] {
        if (numberSlots[current].HasDigits)
            ++current;
    };

    for (qsizetype pos = 0; pos < text.size() && current < numberSlots.size(); ++pos) {
        const char ch = text[pos];
        TNumberSlot& slot = numberSlots[current];
        if (IsDigit(ch)) {
            if (!slot.HasDigits && pos > 0 && text[pos - 1] == '-')
                slot.Negative = true;
            slot.HasDigits = true;
            slot.Digits.push_back(ch);
        } else if ((ch == ',' || ch == '.') && slot.HasDigits && !slot.HasSeparator) {
            slot.Digits.push_back('.');
            slot.HasSeparator = true;
        } else {
            closeNumber();
        }
    }

    std::uint8_t count = 0;
    for (std::size_t k = 0; k < numberSlots.size(); ++k) {
        if (!numberSlots[k].HasDigits)
            continue;
        ++count;
        const double value = DecimalValue(numberSlots[k].Digits);
        numbers[k] = numberSlots[k].Negative ? -value : value;
    }
    return count;
}

std::uint16_t TruncToUInt16(double value) {
    if (!std::isfinite(value))
        return 0;
    // fmod is exact, so this is the low 16 bits of the truncated integer at any magnitude.
    double low = std::fmod(std::trunc(value), 65536.0);
    if (low < 0)
        low += 65536.0;
    return static_cast<std::uint16_t>(low);
}

bool ReadNumberField(const QByteArray& text, std::uint16_t& field) {
    std::array<double, 4> numbers{};
    if (ParseNumbers(text, numbers) != 1)
        return false;
    field = TruncToUInt16(numbers[0]);
    return true;
}

} // namespace kvarelon
