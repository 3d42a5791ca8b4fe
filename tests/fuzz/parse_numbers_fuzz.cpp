// ParseNumbers and ReadNumberField on any bytes.
#include "fuzz_check.h"
#include "list/parse_numbers.h"

#include <QByteArray>

#include <cmath>
#include <cstddef>
#include <cstdint>

using kvarelon::NoNumber;

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray text(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    std::array<double, 4> numbers{1, 2, 3, 4};
    const std::uint8_t count = kvarelon::ParseNumbers(text, numbers);

    FUZZ_CHECK(count <= 4, "at most four numbers");
    for (std::size_t k = 0; k < numbers.size(); ++k) {
        if (k < count)
            FUZZ_CHECK(!std::isnan(numbers[k]), "a number found is a value (too long: infinite)");
        else
            FUZZ_CHECK(numbers[k] == NoNumber, "slots beyond the count hold the marker");
    }
    qsizetype digits = 0;
    for (const char c : text)
        digits += IsDigit(c) ? 1 : 0;
    FUZZ_CHECK(digits > 0 || count == 0, "no digit, no number");
    FUZZ_CHECK(count <= digits, "every number has a digit of its own");

    // A space ends a number and is skipped otherwise: one more in front of the text or after it
    // changes nothing (a digit at the start has no "-" before it either way).
    for (const QByteArray& padded : {QByteArray(" ") + text, text + QByteArray(" ")}) {
        std::array<double, 4> again{};
        FUZZ_CHECK(kvarelon::ParseNumbers(padded, again) == count, "a space changes the count");
        for (std::size_t k = 0; k < numbers.size(); ++k)
            FUZZ_CHECK(again[k] == numbers[k], "a space changes a number");
    }

    // Digits alone are one whole number, read exactly while doubles hold it exactly.
    if (size > 0 && size <= 15 && digits == static_cast<qsizetype>(size)) {
        double expected = 0;
        for (const char c : text)
            expected = expected * 10 + (c - '0');
        FUZZ_CHECK(count == 1 && numbers[0] == expected, "a run of digits is its own value");
    }

    // The field takes the value only when exactly one number was found, as its low 16 bits.
    std::uint16_t field = 4321;
    const bool taken = kvarelon::ReadNumberField(text, field);
    FUZZ_CHECK(taken == (count == 1), "a field is read exactly when one number was found");
    if (taken) {
        const double truncated = std::trunc(numbers[0]);
        const double low = truncated - 65536.0 * std::floor(truncated / 65536.0);
        FUZZ_CHECK(std::isfinite(truncated) ? field == static_cast<std::uint16_t>(low) : field == 0,
                   "the field holds the low 16 bits of the truncated number");
    } else {
        FUZZ_CHECK(field == 4321, "a field without one number keeps its value");
    }
    return 0;
}
