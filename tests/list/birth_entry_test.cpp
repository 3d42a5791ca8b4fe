#include "list/birth_entry.h"

#include "list_text.h"

#include <gtest/gtest.h>

#include <random>

namespace kvarelon {
namespace {

TEST(MakeBirthEntry, KeepsDigitsPadsWithZerosAndTakesTheNameAsItIs) {
    struct TCase {
        const char* Day;
        const char* Month;
        const char* Year;
        const char* Hour;
        const char* Name;
        const char* Entry;
    };
    const TCase cases[] = {
        // Masked fields hold a space for every empty position.
        {" 5", "3 ", " 980", "  ", "Сосна", "05.03.0980г, 00ч. Сосна"},
        // Surplus digits stay, so the date prefix grows to 19 characters.
        {"123", "1", "2000", "7", "Б", "123.01.2000г, 07ч. Б"},
        // The texts the input dialog first shows.
        {"00", "00", "2000", "12", "имя человека", "00.00.2000г, 12ч. имя человека"},
        {"05", "03", "1980", "10", "Клён", "05.03.1980г, 10ч. Клён"},
        // The year field's blank is "_"; anything but a digit is dropped.
        {"1-", "a2", "19__", "2.4", "", "01.02.0019г, 24ч. "},
        {"", "", "", "", "", "00.00.0000г, 00ч. "},
        // The name is not trimmed.
        {"1", "1", "1", "1", "  два  пробела ", "01.01.0001г, 01ч.   два  пробела "},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(MakeBirthEntry(W(c.Day), W(c.Month), W(c.Year), W(c.Hour), W(c.Name)), W(c.Entry))
            << c.Entry;
    }
}

TEST(MakeBirthEntry, NameBytesPassUnchanged) {
    QByteArray name;
    for (int b = 1; b < 256; ++b)
        name.append(static_cast<char>(b));
    const QByteArray entry = MakeBirthEntry("1", "2", "3", "4", name);
    EXPECT_EQ(entry.left(DatePrefixLength), W("01.02.0003г, 04ч. "));
    EXPECT_EQ(entry.mid(DatePrefixLength), name);
}

TEST(ListLineAcceptance, ChecksTheLayoutAndTheSpaceBeforeTheName) {
    struct TCase {
        const char* Line;
        bool Accepted;
    };
    const TCase cases[] = {
        {"05.03.1980г, 10ч. Клён", true},
        {"05.03.1980г. 10ч, Клён", true}, // "." at 12 and "," at 17 are allowed too
        {"05.03.1980г, 10ч.", true},      // 17 characters, no name
        {"05.03.1980г, 10ч", false},      // 16 characters
        {"99.99.0000г, 99ч. Х", true},    // no value is checked against a range
        {"00.13.0000г, 99ч. ", true},
        {"05.03.1980x,x10x. name", true}, // positions 11, 13 and 16 are not tested
        // The name starts at 19: without the space at 18 its first letter would be lost.
        {"05.03.1980г, 10ч.Абв", false},
        {"05.03.1980г, 10ч.А", false},
        {"05.03.1980г. 10ч,xname", false},
        {"05.03.1980г, 10ч. ", true},
        // A one-digit hour or day moves every field after it.
        {"05.03.1980г, 4ч. Абв", false},
        {"8.10.1960г, 10ч. Абв", false},
        {"5.3.1980г, 10ч. Клён", false},
        {"05-03-1980г, 10ч. Клён", false},
        {"05,03.1980г, 10ч. Клён", false}, // position 3 must be "."
        {"05.03,1980г, 10ч. Клён", false}, // position 6 must be "."
        {"05.03.1980г; 10ч. Клён", false}, // position 12
        {"05.03.1980г, 10ч  Клён", false}, // position 17
        {" 5.03.1980г, 10ч. Клён", false},
        {"", false},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(IsAcceptedListLine(W(c.Line)), c.Accepted) << c.Line;
}

TEST(ListLineAcceptance, EveryDigitPositionMustHoldADigit) {
    const QByteArray good = W("05.03.1980г, 10ч. Клён");
    ASSERT_TRUE(IsAcceptedListLine(good));
    for (const std::uint8_t position : EntryDigitPositions) {
        for (const char replacement : {' ', 'O', '/', ':', '\xB9'}) {
            QByteArray line = good;
            line[position - 1] = replacement;
            EXPECT_FALSE(IsAcceptedListLine(line))
                << "position " << int(position) << " holding " << replacement;
        }
    }
}

TEST(ListLineAcceptance, RefusesANameTheNameFieldCouldNotHold) {
    // The name field refuses control characters (0-31 and 127) and holds at most 32767
    // characters, one byte each in Windows-1251.
    const QByteArray prefix = W("05.03.1980г, 10ч. ");
    struct TCase {
        QByteArray Name;
        bool Accepted;
        const char* What;
    };
    const TCase cases[] = {
        {QByteArray("a\0b", 3), false, "NUL"},
        {"a\x01", false, "SOH"},
        {"a\tb", false, "tab"},
        {"\x0B", false, "vertical tab"},
        {"\x0C", false, "form feed"},
        {"a\x1B[31m", false, "escape"},
        {"\x1F", false, "unit separator"},
        {"a\x7F", false, "DEL"},
        {" ~", true, "space and tilde"},
        {"\x80\x98\xA0\xFF", true, "high bytes, unassigned 0x98 included"},
        {QByteArray(32767, 'x'), true, "the longest name"},
        {QByteArray(32768, 'x'), false, "one byte longer"},
        {QByteArray(32766, 'x') + '\x01', false, "a control byte at the end of a long name"},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(IsAcceptedListLine(prefix + c.Name), c.Accepted) << c.What;
}

TEST(CutEntryFields, CutsFromTheFixedPositions) {
    struct TCase {
        const char* Entry;
        const char* Day;
        const char* Month;
        const char* Year;
        const char* Hour;
        const char* Name;
        bool HasName;
    };
    const TCase cases[] = {
        {"05.03.1980г, 10ч. Клён", "05", "03", "1980", "10", "Клён", true},
        {"05.03.1980г, 10ч.", "05", "03", "1980", "10", "", false},
        {"05.03.1980г, 10ч. ", "05", "03", "1980", "10", "", false},
        {"05.03.1980г, 10ч. Б", "05", "03", "1980", "10", "Б", true},
        // An entry built from a three-digit day: the fields stand one place further on.
        {"123.01.2000г, 07ч. Б", "12", ".0", ".200", " 0", " Б", true},
        // Shorter than 15 characters: the fields reach beyond its end.
        {"05.03.19", "05", "03", "19", "", "", false},
        {"", "", "", "", "", "", false},
    };
    for (const TCase& c : cases) {
        const TEntryFields fields = CutEntryFields(W(c.Entry));
        EXPECT_EQ(fields.Day, W(c.Day)) << c.Entry;
        EXPECT_EQ(fields.Month, W(c.Month)) << c.Entry;
        EXPECT_EQ(fields.Year, W(c.Year)) << c.Entry;
        EXPECT_EQ(fields.Hour, W(c.Hour)) << c.Entry;
        EXPECT_EQ(fields.Name, W(c.Name)) << c.Entry;
        EXPECT_EQ(fields.HasName, c.HasName) << c.Entry;
    }
}

TEST(SortTexts, PutTheKeysWhereTheChooserNeedsThem) {
    struct TCase {
        TSortKey Key;
        const char* Entry;
        const char* SortText;
    };
    const TCase cases[] = {
        {TSortKey::ByName, "05.03.1980г, 10ч. Клён", "Клён05.03.1980г, 10ч. "},
        {TSortKey::ByName, "05.03.1980г, 10ч. ", "05.03.1980г, 10ч. "}, // no name: unchanged
        {TSortKey::ByName, "05.03.1980г, 10ч.", "05.03.1980г, 10ч."},
        {TSortKey::ByBirthday, "05.03.1980г, 10ч. Клён", "030505.03.1980г, 10ч. Клён"},
        {TSortKey::ByAge, "05.03.1980г, 10ч. Клён", "198003051005.03.1980г, 10ч. Клён"},
        {TSortKey::ByAge, "05.03.1980г, 10ч.", "198003051005.03.1980г, 10ч."},
        // Texts too short for their key get spaces in the key's missing places.
        {TSortKey::ByBirthday, "05.0", "0 0505.0"},
        {TSortKey::ByAge, "05.03.1980", "19800305  05.03.1980"},
        {TSortKey::ByAge, "", "          "},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(SortText(c.Key, W(c.Entry)), W(c.SortText)) << c.Entry;
        EXPECT_EQ(RestoredText(c.Key, W(c.SortText)), W(c.Entry)) << c.Entry;
    }
}

TEST(SortTexts, EveryTextComesBackExactly) {
    // Texts of every length around the keys' widths, holding arbitrary bytes.
    std::mt19937 random(1251);
    std::uniform_int_distribution<int> byte(0, 255);
    for (const TSortKey key : {TSortKey::ByName, TSortKey::ByBirthday, TSortKey::ByAge}) {
        for (int length = 0; length <= 40; ++length) {
            for (int sample = 0; sample < 20; ++sample) {
                QByteArray text;
                for (int i = 0; i < length; ++i)
                    text.append(static_cast<char>(byte(random)));
                EXPECT_EQ(RestoredText(key, SortText(key, text)), text)
                    << "key " << int(key) << ", length " << length;
            }
        }
    }
}

} // namespace
} // namespace kvarelon
