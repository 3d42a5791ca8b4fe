/*
 * Checks the windows-1251 decoder and encoder against each other and against outside evidence.
 * Decoding is compared byte by byte with ICU, and the whole byte range is then decoded and encoded
 * again, so the encoder is judged by a decoder already checked on its own. Fixed words tie both
 * directions to literal bytes. The last test compares three answers about one text: where the
 * first unfit character stands, whether the text fits at all, and what bytes come out.
 */
#include "platform/cp1251.h"

#include <QStringDecoder>

#include <gtest/gtest.h>

namespace kvarelon {
namespace {

// Each byte's index equals its value, so position 0x98 of the decoded text belongs to byte 0x98.
QByteArray AllBytes() {
    QByteArray bytes;
    for (int b = 0; b < 256; ++b)
        bytes.append(static_cast<char>(b));
    return bytes;
}

TEST(Cp1251, EveryByteDecodesAsIcuDecodesIt) {
    // ICU's converter is an independent reading of the code page; it too maps the undefined
    // byte 0x98 to U+0098.
    QStringDecoder icu("windows-1251");
    ASSERT_TRUE(icu.isValid());
    for (int b = 0; b < 256; ++b) {
        const QByteArray byte(1, static_cast<char>(b));
        const QString expected = icu.decode(byte);
        // Asserted first, because at(0) below needs a character to read.
        ASSERT_EQ(expected.size(), 1) << "byte " << b;
        EXPECT_EQ(DecodeCp1251(byte), expected) << "byte " << b;
        EXPECT_EQ(Cp1251ToUnicode(static_cast<std::uint8_t>(b)), expected.at(0).unicode())
            << "byte " << b;
    }
}

TEST(Cp1251, EveryByteRoundTripsIncludingTheUndefinedOne) {
    const QByteArray bytes = AllBytes();
    const QString text = DecodeCp1251(bytes);
    EXPECT_EQ(text.at(0x98), QChar(0x0098));
    EXPECT_TRUE(CanEncodeCp1251(text));
    EXPECT_EQ(EncodeCp1251(text), bytes);
}

TEST(Cp1251, KnownWordsEncodeToTheirBytes) {
    struct TCase {
        const char16_t* Text;
        QByteArray Bytes;
    };
    const TCase cases[] = {
        {u"Клён", QByteArray("\xCA\xEB\xB8\xED")},
        {u"ЁЖЯ", QByteArray("\xA8\xC6\xDF")},
        {u"№ 5 — «€»", QByteArray("\xB9 5 \x97 \xAB\x88\xBB")},
        {u"Ґґ Її Ўў", QByteArray("\xA5\xB4 \xAF\xBF \xA1\xA2")},
        {u"", QByteArray()},
    };
    for (const TCase& c : cases) {
        const QString text = QString::fromUtf16(c.Text);
        EXPECT_EQ(EncodeCp1251(text), c.Bytes) << text.toStdString();
        EXPECT_EQ(DecodeCp1251(c.Bytes), text) << text.toStdString();
    }
}

TEST(Cp1251, CharactersOutsideTheCodePageAreFoundAndReplaced) {
    struct TCase {
        const char16_t* Text;
        // Counted in UTF-16 units from 0: in the row with U+0301 the three letters take 0 to 2 and
        // the accent is 3.
        qsizetype FirstBad; // -1: every character fits
        QByteArray Encoded;
    };
    const TCase cases[] = {
        {u"Анна", -1, QByteArray("\xC0\xED\xED\xE0")},
        {u"Jürgen", 1, QByteArray("J?rgen")},           // Latin letters with diacritics
        {u"Ана\u0301", 3, QByteArray("\xC0\xED\xE0?")}, // a combining accent
        {u"Ли 李", 3, QByteArray("\xCB\xE8 ?")},
        {u"a\U0001F600", 1, QByteArray("a??")}, // both halves of a surrogate pair
        {u"\u0099", 0, QByteArray("?")},        // C1 controls other than U+0098
    };
    for (const TCase& c : cases) {
        const QString text = QString::fromUtf16(c.Text);
        EXPECT_EQ(FirstNonCp1251(text), c.FirstBad) << text.toStdString();
        EXPECT_EQ(CanEncodeCp1251(text), c.FirstBad < 0) << text.toStdString();
        // Each unfit UTF-16 unit costs one question mark, so the surrogate pair after "a" gives
        // two and the result is three bytes long.
        EXPECT_EQ(EncodeCp1251(text), c.Encoded) << text.toStdString();
    }
}

} // namespace
} // namespace kvarelon
