// The Windows-1251 codec: every byte string survives a decode and an encode, and every text the
// code page can hold survives an encode and a decode.
#include "fuzz_check.h"
#include "platform/cp1251.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QString decoded = kvarelon::DecodeCp1251(bytes);
    FUZZ_CHECK(decoded.size() == bytes.size(), "one character per byte");
    FUZZ_CHECK(kvarelon::CanEncodeCp1251(decoded), "a decoded text can be encoded");
    FUZZ_CHECK(kvarelon::EncodeCp1251(decoded) == bytes, "encode(decode(bytes)) == bytes");
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto byte = static_cast<std::uint8_t>(bytes[i]);
        if (byte < 0x80)
            FUZZ_CHECK(decoded[i].unicode() == byte, "ASCII decodes to itself");
        else
            FUZZ_CHECK(decoded[i].unicode() >= 0x80, "a high byte never decodes to ASCII");
    }

    // The same bytes read as UTF-16 code units: a text, possibly with characters outside the
    // code page and broken surrogate pairs.
    std::u16string units(size / 2, u'\0');
    std::memcpy(units.data(), data, units.size() * sizeof(char16_t));
    const QString text = QString::fromStdU16String(units);
    const qsizetype first = kvarelon::FirstNonCp1251(text);
    FUZZ_CHECK(kvarelon::CanEncodeCp1251(text) == (first < 0),
               "the first character outside the code page agrees with CanEncodeCp1251");
    const QByteArray encoded = kvarelon::EncodeCp1251(text);
    FUZZ_CHECK(encoded.size() == text.size(), "one byte per UTF-16 code unit");
    if (first < 0) {
        FUZZ_CHECK(kvarelon::DecodeCp1251(encoded) == text, "decode(encode(text)) == text");
    } else {
        FUZZ_CHECK(encoded[first] == '?', "a character outside the code page is written as ?");
        FUZZ_CHECK(!kvarelon::UnicodeToCp1251(text[first].unicode()),
                   "the first character reported cannot be encoded");
        FUZZ_CHECK(kvarelon::CanEncodeCp1251(QStringView(text).left(first)),
                   "everything before the first character reported can be encoded");
    }
    return 0;
}
