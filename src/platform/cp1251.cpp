/*
 * Converts between Windows-1251 bytes and UTF-16 with two constant tables: one indexed by byte for
 * decoding, and its inverse, sorted by character, for encoding. The inverse is computed from the
 * first at compile time, so a change to the byte table carries over to encoding. Values below 0x80
 * are the same on both sides and bypass the tables. The string functions work one unit at a time,
 * so a result has as many elements as its input.
 */
#include "platform/cp1251.h"

#include <algorithm>
#include <array>
#include <utility>

namespace kvarelon {
namespace {

// Characters of the bytes 0x80 to 0xFF.
constexpr std::array<char16_t, 128> UpperHalf{
    // 0x80
    u'\u0402',
    u'\u0403',
    u'\u201A',
    u'\u0453',
    u'\u201E',
    u'\u2026',
    u'\u2020',
    u'\u2021',
    u'\u20AC',
    u'\u2030',
    u'\u0409',
    u'\u2039',
    u'\u040A',
    u'\u040C',
    u'\u040B',
    u'\u040F',
    // 0x90; 0x98 is undefined in the code page and stands for itself.
    u'\u0452',
    u'\u2018',
    u'\u2019',
    u'\u201C',
    u'\u201D',
    u'\u2022',
    u'\u2013',
    u'\u2014',
    u'\u0098',
    u'\u2122',
    u'\u0459',
    u'\u203A',
    u'\u045A',
    u'\u045C',
    u'\u045B',
    u'\u045F',
    // 0xA0
    u'\u00A0',
    u'\u040E',
    u'\u045E',
    u'\u0408',
    u'\u00A4',
    u'\u0490',
    u'\u00A6',
    u'\u00A7',
    u'\u0401',
    u'\u00A9',
    u'\u0404',
    u'\u00AB',
    u'\u00AC',
    u'\u00AD',
    u'\u00AE',
    u'\u0407',
    // 0xB0
    u'\u00B0',
    u'\u00B1',
    u'\u0406',
    u'\u0456',
    u'\u0491',
    u'\u00B5',
    u'\u00B6',
    u'\u00B7',
    u'\u0451',
    u'\u2116',
    u'\u0454',
    u'\u00BB',
    u'\u0458',
    u'\u0405',
    u'\u0455',
    u'\u0457',
    // 0xC0 to 0xFF: А to я in alphabetical order, without Ё and ё.
    u'\u0410',
    u'\u0411',
    u'\u0412',
    u'\u0413',
    u'\u0414',
    u'\u0415',
    u'\u0416',
    u'\u0417',
    u'\u0418',
    u'\u0419',
    u'\u041A',
    u'\u041B',
    u'\u041C',
    u'\u041D',
    u'\u041E',
    u'\u041F',
    u'\u0420',
    u'\u0421',
    u'\u0422',
    u'\u0423',
    u'\u0424',
    u'\u0425',
    u'\u0426',
    u'\u0427',
    u'\u0428',
    u'\u0429',
    u'\u042A',
    u'\u042B',
    u'\u042C',
    u'\u042D',
    u'\u042E',
    u'\u042F',
    u'\u0430',
    u'\u0431',
    u'\u0432',
    u'\u0433',
    u'\u0434',
    u'\u0435',
    u'\u0436',
    u'\u0437',
    u'\u0438',
    u'\u0439',
    u'\u043A',
    u'\u043B',
    u'\u043C',
    u'\u043D',
    u'\u043E',
    u'\u043F',
    u'\u0440',
    u'\u0441',
    u'\u0442',
    u'\u0443',
    u'\u0444',
    u'\u0445',
    u'\u0446',
    u'\u0447',
    u'\u0448',
    u'\u0449',
    u'\u044A',
    u'\u044B',
    u'\u044C',
    u'\u044D',
    u'\u044E',
    u'\u044F',
};

// The upper half sorted by character, for encoding by binary search.
constexpr auto UpperHalfByCharacter = [] {
    // Index i stands for the byte 0x80 + i: U+0410 sits at index 64 and is paired with 0xC0. Pairs
    // compare by character first, and no character occurs twice, so the byte never decides the
    // order.
    std::array<std::pair<char16_t, std::uint8_t>, 128> pairs{};
    for (std::size_t i = 0; i < UpperHalf.size(); ++i)
        pairs[i] = {UpperHalf[i], static_cast<std::uint8_t>(0x80 + i)};
    std::sort(pairs.begin(), pairs.end());
    return pairs;
}();

} // namespace

char16_t Cp1251ToUnicode(std::uint8_t byte) {
    if (byte < 0x80)
        return byte;
    // The test above keeps the index between 0, for 0x80, and 127, for 0xFF.
    return UpperHalf[byte - 0x80];
}

std::optional<std::uint8_t> UnicodeToCp1251(char16_t character) {
    if (character < 0x80)
        return static_cast<std::uint8_t>(character);
    // The search gives the first entry that is not below the character, which may be a different
    // one, hence the equality test after it. U+0411 finds itself and gives 0xC1; U+0080 lands on
    // U+0098 and is refused.
    const auto found = std::lower_bound(
        UpperHalfByCharacter.begin(), UpperHalfByCharacter.end(), character,
        [](const std::pair<char16_t, std::uint8_t>& entry, char16_t c) { return entry.first < c; });
    if (found == UpperHalfByCharacter.end() || found->first != character)
        return std::nullopt;
    return found->second;
}

QString DecodeCp1251(QByteArrayView bytes) {
    // The string starts with indeterminate contents, so the overload called next has to fill every
    // unit of it.
    QString text(bytes.size(), Qt::Uninitialized);
    DecodeCp1251(bytes, reinterpret_cast<char16_t*>(text.data()));
    return text;
}

void DecodeCp1251(QByteArrayView bytes, char16_t* out) {
    for (const char byte : bytes) {
        // Where char is signed, a byte such as 0xC0 is negative and would pass for ASCII without
        // this cast.
        const auto value = static_cast<std::uint8_t>(byte);
        *out++ = value < 0x80 ? char16_t{value} : UpperHalf[value - 0x80];
    }
}

QByteArray EncodeCp1251(QStringView text) {
    QByteArray bytes(text.size(), Qt::Uninitialized);
    char* out = bytes.data();
    for (const QChar character : text)
        *out++ = static_cast<char>(UnicodeToCp1251(character.unicode()).value_or('?'));
    return bytes;
}

bool CanEncodeCp1251(QStringView text) {
    return FirstNonCp1251(text) < 0;
}

// Empty text gives -1, so CanEncodeCp1251 accepts it.
qsizetype FirstNonCp1251(QStringView text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!UnicodeToCp1251(text[i].unicode()))
            return i;
    }
    return -1;
}

} // namespace kvarelon
