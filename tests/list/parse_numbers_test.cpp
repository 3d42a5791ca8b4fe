/*
 * Checks how numbers are pulled out of short byte texts and narrowed to sixteen-bit fields. A
 * table of texts runs through ParseNumbers, which fills an array of four doubles and returns how
 * many it found. Plain tests then cover digit texts beyond the range of a double, the truncation
 * to sixteen bits, and the reading of a field, whose expected values follow from the first two
 * steps.
 */
#include "list/parse_numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

namespace kvarelon {
namespace {

struct TParseCase {
    const char* Text;
    std::vector<double> Numbers; // the numbers found, in order
};

// GoogleTest finds this overload through the argument's namespace and prints the case with it.
// Bytes from 0x80 up come out as escapes such as \xB9, since alone they are not valid UTF-8.
void PrintTo(const TParseCase& c, std::ostream* out) {
    *out << '"';
    for (const char* p = c.Text; *p; ++p) {
        // Where char is signed, such a byte is negative and would pass the test below 0x80 without
        // this cast.
        const auto byte = static_cast<unsigned char>(*p);
        if (byte < 0x80)
            *out << *p;
        else
            *out << "\\x" << std::hex << std::uppercase << int(byte) << std::dec;
    }
    *out << '"';
}

class ParseNumbersTable : public testing::TestWithParam<TParseCase> {};

TEST_P(ParseNumbersTable, FindsTheNumbersAndMarksTheRest) {
    const TParseCase& c = GetParam();
    // Garbage in every entry shows that all four are overwritten.
    std::array<double, 4> numbers{42.0, 42.0, 42.0, 42.0};
    const std::uint8_t count = ParseNumbers(QByteArray(c.Text), numbers);
    ASSERT_EQ(count, c.Numbers.size());
    // Entries past the count must hold NoNumber: "07" expects 7 and then NoNumber three times. The
    // comparison is by ==, so NoNumber has to equal itself, which a NaN would not.
    for (std::size_t k = 0; k < numbers.size(); ++k) {
        const double expected = k < c.Numbers.size() ? c.Numbers[k] : NoNumber;
        EXPECT_EQ(numbers[k], expected) << "entry " << k + 1;
    }
}

// The last text is split into several literals because a hex escape takes every hex digit after
// it: "\xC05" would be one escape, not a byte and the digit 5.
INSTANTIATE_TEST_SUITE_P(
    Texts, ParseNumbersTable,
    testing::Values(
        // Nothing to find.
        TParseCase{"", {}}, TParseCase{"__", {}}, TParseCase{"    ", {}}, TParseCase{",.-", {}},
        // One number, as masked fields hold it.
        TParseCase{"07", {7}}, TParseCase{" 5", {5}}, TParseCase{"5 ", {5}},
        TParseCase{"2000", {2000}}, TParseCase{"19__", {19}}, TParseCase{"007", {7}},
        // Two numbers: a caller ignores such a field.
        TParseCase{"1 23", {1, 23}}, TParseCase{"1 9 ", {1, 9}}, TParseCase{"1__2", {1, 2}},
        // The minus sign counts only right before the first digit.
        TParseCase{"-5", {-5}}, TParseCase{"- 5", {5}}, TParseCase{"a-5", {-5}},
        TParseCase{"--5", {-5}}, TParseCase{"5-3", {5, -3}}, TParseCase{"-0.5", {-0.5}},
        TParseCase{"3-", {3}}, TParseCase{"1-2-3-4-5", {1, -2, -3, -4}},
        // Decimal separators.
        TParseCase{"1,5", {1.5}}, TParseCase{"1.5", {1.5}}, TParseCase{"1.2.3", {1.2, 3}},
        TParseCase{",5", {5}}, TParseCase{"5,", {5}}, TParseCase{"5,,6", {5, 6}},
        TParseCase{"0,25", {0.25}}, TParseCase{"12.5x", {12.5}}, TParseCase{"1,.5", {1, 5}},
        // At most four numbers; a fifth leaves no trace.
        TParseCase{"1 2 3 4 5", {1, 2, 3, 4}}, TParseCase{"1 2 3 4", {1, 2, 3, 4}},
        TParseCase{"1 2 3 4 -5.5", {1, 2, 3, 4}},
        // Bytes of the upper half (Windows-1251 letters) only separate numbers.
        TParseCase{"\xB9\xC0"
                   "5\xFF"
                   "6",
                   {5, 6}}));

// 400 nines exceed the largest double, about 1.8e308, and 1e-401 lies below the smallest one above
// zero. Both still count as one number found.
TEST(ParseNumbers, ADigitTextTooLongForADoubleReadsAsInfinityOrZero) {
    std::array<double, 4> numbers{};
    EXPECT_EQ(ParseNumbers(QByteArray(400, '9'), numbers), 1);
    EXPECT_EQ(numbers[0], std::numeric_limits<double>::infinity());
    EXPECT_EQ(ParseNumbers("0." + QByteArray(400, '0') + "1", numbers), 1);
    EXPECT_EQ(numbers[0], 0.0);
}

TEST(TruncToUInt16, TruncatesTowardZeroAndKeepsTheLowSixteenBits) {
    struct TCase {
        double Value;
        std::uint16_t Stored;
    };
    // The stored value is the truncated one modulo 65536: 70000 - 65536 = 4464, and -70000 + 2 *
    // 65536 = 61072. The values near 1e15 and 2^40 do not fit 32 bits, so a narrower step between
    // would show. Infinity and NaN give 0; a plain cast of them to an integer is undefined in C++.
    const TCase cases[] = {
        {7.9, 7},
        {-0.5, 0},
        {0.0, 0},
        {24.0, 24},
        {65535.0, 65535},
        {65536.0, 0},
        {70000.0, 4464},
        {-1.0, 65535},
        {-70000.0, 61072},
        {1e15 + 3, 32771},
        {-(1099511627776.0 + 5), 65531},
        {std::numeric_limits<double>::infinity(), 0},
        {std::numeric_limits<double>::quiet_NaN(), 0},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(TruncToUInt16(c.Value), c.Stored) << c.Value;
}

TEST(ReadNumberField, TakesTheFieldOnlyWhenExactlyOneNumberWasFound) {
    struct TCase {
        const char* Text;
        bool Taken;
        std::uint16_t Field; // the field afterwards; it starts at 77
    };
    const TCase cases[] = {
        {" 5", true, 5},   {"12", true, 12},    {"2000", true, 2000},
        {"9.99", true, 9}, {"-1", true, 65535}, {"  ", false, 77},
        {"__", false, 77}, {"1 9 ", false, 77}, {"1 2 3 4", false, 77},
    };
    for (const TCase& c : cases) {
        // A fresh 77 for each text, a value that no taken text yields, shows whether a refused
        // field was left alone.
        std::uint16_t field = 77;
        EXPECT_EQ(ReadNumberField(c.Text, field), c.Taken) << c.Text;
        EXPECT_EQ(field, c.Field) << c.Text;
    }
}

} // namespace
} // namespace kvarelon
