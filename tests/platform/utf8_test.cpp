/*
 * Holds the UTF-8 check and the conversions between Windows-1251 and UTF-8 against Qt's own
 * decoder and encoder. Validity is tried on named sequences with known answers, then on all byte
 * pairs and on random runs, where the two sides need only agree. The conversions go over all 256
 * bytes there and back, then over inputs where Utf8ToCp1251 has to tell why it cannot convert.
 */
#include "platform/utf8.h"

#include "platform/cp1251.h"

#include <QStringDecoder>

#include <gtest/gtest.h>

#include <random>

namespace kvarelon {
namespace {

// Qt's strict UTF-8 decoder, an independent reading of RFC 3629.
bool QtTakesAsUtf8(const QByteArray& bytes) {
    // Stateless makes a sequence cut short at the end an error; otherwise the decoder would keep
    // its bytes and wait for the next call.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // decode() returns a proxy and the work is done when it turns into a QString, so hasError()
    // has to be asked after this line.
    const QString text = decoder.decode(bytes);
    return !decoder.hasError();
}

QByteArray AllBytes() {
    QByteArray bytes;
    for (int b = 0; b < 256; ++b)
        bytes.append(static_cast<char>(b));
    return bytes;
}

TEST(Utf8, TellsValidFromInvalidAsTheStandardDoes) {
    const struct {
        const char* Name;
        QByteArray Bytes;
        bool Valid;
    } cases[] = {
        {"ASCII", "15.03.1980", true},
        {"Cyrillic", "\xD0\x9A\xD0\xBB\xD1\x91\xD0\xBD", true}, // Клён
        {"a three-byte character", "\xE2\x84\x96", true},       // №
        {"a four-byte character", "\xF0\x9F\x98\x80", true},    // U+1F600
        {"the last character", "\xF4\x8F\xBF\xBF", true},       // U+10FFFF
        {"a lead byte alone", "\xD0", false},
        {"a continuation byte alone", "\x9A", false},
        {"a sequence cut short", "\xE2\x84", false},
        {"overlong slash", "\xC0\xAF", false},
        {"overlong NUL", "\xE0\x80\x80", false},
        {"overlong four bytes", "\xF0\x8F\xBF\xBF", false},
        {"a surrogate half", "\xED\xA0\x80", false},
        {"above U+10FFFF", "\xF4\x90\x80\x80", false},
        {"F5 never leads", "\xF5\x80\x80\x80", false},
        {"Windows-1251 Cyrillic", "\xCA\xEB\xB8\xED", false}, // Клён in Windows-1251
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsValidUtf8(c.Bytes), c.Valid) << c.Name;
        // Qt is asked about the same row, so a wrong expectation in the table can be told from a
        // wrong answer of IsValidUtf8.
        EXPECT_EQ(QtTakesAsUtf8(c.Bytes), c.Valid) << c.Name << " (the reference disagrees)";
    }
}

TEST(Utf8, AgreesWithQtOnEveryTwoByteAndManyLongerSequences) {
    for (int a = 0; a < 256; ++a) {
        for (int b = 0; b < 256; ++b) {
            const QByteArray bytes{static_cast<char>(a), static_cast<char>(b)};
            ASSERT_EQ(IsValidUtf8(bytes), QtTakesAsUtf8(bytes)) << a << " " << b;
        }
    }
    // Random runs of bytes near the edges of the sequences' ranges.
    const char pool[] = {'a',    '\x7F', '\x80', '\x8F', '\x90', '\x9F', '\xA0', '\xBF', '\xC0',
                         '\xC1', '\xC2', '\xDF', '\xE0', '\xED', '\xEF', '\xF0', '\xF4', '\xF5'};
    // The fixed seed gives the same runs each time, so a failure can be repeated. Lengths go from
    // 1 to 6, past the four bytes of the longest valid sequence.
    std::mt19937 random(1251);
    for (int i = 0; i < 200000; ++i) {
        QByteArray bytes;
        const int size = 1 + static_cast<int>(random() % 6);
        for (int k = 0; k < size; ++k)
            bytes.append(pool[random() % sizeof pool]);
        ASSERT_EQ(IsValidUtf8(bytes), QtTakesAsUtf8(bytes)) << bytes.toHex().toStdString();
    }
}

// Every byte of the code page goes to the UTF-8 bytes of its character, as Qt's own encoder
// writes them, and back.
TEST(Utf8, EveryWindows1251ByteConvertsBothWaysExactly) {
    const QByteArray cp1251 = AllBytes();
    const QByteArray expected = DecodeCp1251(cp1251).toUtf8();
    EXPECT_EQ(Cp1251ToUtf8(cp1251), expected);
    EXPECT_EQ(Utf8SizeOfCp1251(cp1251), expected.size());
    QByteArray back;
    // Getting the same bytes back needs the 256 bytes to decode to 256 different characters.
    const TUtf8Conversion converted = Utf8ToCp1251(expected, back);
    EXPECT_EQ(converted.Outcome, TUtf8Outcome::Done);
    EXPECT_EQ(back, cp1251);
    for (int b = 0; b < 256; ++b) {
        const QByteArray one(1, static_cast<char>(b));
        EXPECT_EQ(Cp1251ToUtf8(one), DecodeCp1251(one).toUtf8()) << b;
    }
}

TEST(Utf8, TellsTheFirstCharacterTheCodePageCannotHoldAndInvalidBytesFirst) {
    // Neither ü (U+00FC) nor Ł is in the code page, and the first of them is reported. In the row
    // ending in FF the ü comes first too, yet the outcome is NotUtf8: an invalid byte further on
    // outweighs it, so meeting ü does not settle the answer.
    const struct {
        const char* Name;
        QByteArray Utf8;
        TUtf8Outcome Outcome;
        char32_t Character;
        QByteArray Cp1251; // when Done
    } cases[] = {
        {"the README's line", QString::fromUtf8("15.03.1980г, 10ч. Клён").toUtf8(),
         TUtf8Outcome::Done, 0, EncodeCp1251(QString::fromUtf8("15.03.1980г, 10ч. Клён"))},
        {"empty", "", TUtf8Outcome::Done, 0, ""},
        {"a Latin letter with a mark",
         QString::fromUtf8("Jürgen Ł").toUtf8(),
         TUtf8Outcome::NotInCp1251,
         0xFC,
         {}},
        {"a character beyond 16 bits", "a\xF0\x9F\x98\x80", TUtf8Outcome::NotInCp1251, 0x1F600, {}},
        {"invalid after one it cannot hold",
         QByteArray("\xC3\xBC ") + "\xFF",
         TUtf8Outcome::NotUtf8,
         0,
         {}},
        {"invalid alone", "\xD0", TUtf8Outcome::NotUtf8, 0, {}},
    };
    for (const auto& c : cases) {
        // Filled beforehand, so that a conversion which appends, or which does not clear it for
        // empty input, fails. Its content is compared only when the outcome is Done.
        QByteArray out = "left over";
        const TUtf8Conversion converted = Utf8ToCp1251(c.Utf8, out);
        EXPECT_EQ(converted.Outcome, c.Outcome) << c.Name;
        EXPECT_EQ(converted.Character, c.Character) << c.Name;
        if (c.Outcome == TUtf8Outcome::Done) {
            EXPECT_EQ(out, c.Cp1251) << c.Name;
        }
    }
}

} // namespace
} // namespace kvarelon
