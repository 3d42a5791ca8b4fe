/*
 * Checks UTF-8 and converts it to and from Windows-1251. Both directions rest on the code page
 * lookups of cp1251.h. Going out, one table built on first use holds the UTF-8 bytes of the upper
 * half, and a second table derived from it gives the sizes, so the measured length and the written
 * length agree. Coming in, a single strict decoder serves both the validity check and the
 * conversion, which handles ASCII and most Russian letters before falling back to it.
 */
#include "platform/utf8.h"

#include "platform/cp1251.h"

#include <array>

namespace kvarelon {
namespace {

// The UTF-8 bytes of each byte of the code page's upper half.
struct TUtf8Of {
    std::array<char, 3> Bytes{};
    std::uint8_t Size = 0;
};

// Built once, on the first call, and read-only afterwards. For example, byte C0 is U+0410 and
// becomes D0 90, while byte 88 is U+20AC and becomes E2 82 AC.
const std::array<TUtf8Of, 128>& UpperHalfUtf8() {
    static const std::array<TUtf8Of, 128> table = [] {
        std::array<TUtf8Of, 128> made{};
        for (std::size_t i = 0; i < made.size(); ++i) {
            const char16_t c = Cp1251ToUnicode(static_cast<std::uint8_t>(0x80 + i));
            TUtf8Of& to = made[i];
            if (c < 0x800) {
                to.Bytes = {static_cast<char>(0xC0 | (c >> 6)),
                            static_cast<char>(0x80 | (c & 0x3F)), 0};
                to.Size = 2;
            } else {
                to.Bytes = {static_cast<char>(0xE0 | (c >> 12)),
                            static_cast<char>(0x80 | ((c >> 6) & 0x3F)),
                            static_cast<char>(0x80 | (c & 0x3F))};
                to.Size = 3;
            }
        }
        return made;
    }();
    return table;
}

// How many bytes more than one each byte of the code page takes in UTF-8.
const std::array<std::uint8_t, 256>& ExtraUtf8Bytes() {
    // The lower half stays 0, since ASCII is one byte in both encodings.
    static const std::array<std::uint8_t, 256> table = [] {
        std::array<std::uint8_t, 256> made{};
        for (std::size_t i = 0; i < 128; ++i)
            made[0x80 + i] = static_cast<std::uint8_t>(UpperHalfUtf8()[i].Size - 1);
        return made;
    }();
    return table;
}

bool IsContinuation(std::uint8_t byte) {
    return (byte & 0xC0) == 0x80;
}

// Reads the character at bytes[at] and moves at past it: false when no valid UTF-8 sequence
// starts there.
bool NextCharacter(QByteArrayView bytes, qsizetype& at, char32_t& character) {
    // Needs at < bytes.size(). On failure neither at nor character has changed.
    const auto byte = [&bytes](qsizetype i) { return static_cast<std::uint8_t>(bytes[i]); };
    const std::uint8_t lead = byte(at);
    // Counts the lead byte too. Each branch tests it before looking at later bytes, so a sequence
    // cut off by the end is refused without reading past it.
    const qsizetype left = bytes.size() - at;
    if (lead < 0x80) {
        character = lead;
        ++at;
        return true;
    }
    // C0 and C1 are left out because they could only start overlong forms: C1 81 would spell
    // U+0041.
    if (lead >= 0xC2 && lead <= 0xDF) {
        if (left < 2 || !IsContinuation(byte(at + 1)))
            return false;
        character = char32_t(lead & 0x1F) << 6 | (byte(at + 1) & 0x3F);
        at += 2;
        return true;
    }
    if (lead >= 0xE0 && lead <= 0xEF) {
        if (left < 3 || !IsContinuation(byte(at + 1)) || !IsContinuation(byte(at + 2)))
            return false;
        // No overlong form (E0 80..9F) and no surrogate half (ED A0..BF).
        if ((lead == 0xE0 && byte(at + 1) < 0xA0) || (lead == 0xED && byte(at + 1) > 0x9F))
            return false;
        character = char32_t(lead & 0x0F) << 12 | char32_t(byte(at + 1) & 0x3F) << 6 |
                    (byte(at + 2) & 0x3F);
        at += 3;
        return true;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        if (left < 4 || !IsContinuation(byte(at + 1)) || !IsContinuation(byte(at + 2)) ||
            !IsContinuation(byte(at + 3)))
            return false;
        // No overlong form (F0 80..8F) and nothing above U+10FFFF (F4 90..BF).
        if ((lead == 0xF0 && byte(at + 1) < 0x90) || (lead == 0xF4 && byte(at + 1) > 0x8F))
            return false;
        // F0 9F 98 80 gives 1F000 + 600 + 0, that is U+1F600.
        character = char32_t(lead & 0x07) << 18 | char32_t(byte(at + 1) & 0x3F) << 12 |
                    char32_t(byte(at + 2) & 0x3F) << 6 | (byte(at + 3) & 0x3F);
        at += 4;
        return true;
    }
    // A stray continuation byte (80 to BF), C0, C1 and F5 to FF end here.
    return false;
}

} // namespace

// Empty input is valid.
bool IsValidUtf8(QByteArrayView bytes) {
    qsizetype at = 0;
    char32_t character = 0;
    while (at < bytes.size()) {
        if (!NextCharacter(bytes, at, character))
            return false;
    }
    return true;
}

TUtf8Conversion Utf8ToCp1251(QByteArrayView utf8, QByteArray& out) {
    // No character yields more than one byte, so the input's length is enough room and the loop
    // writes without checking; the excess is cut at the end.
    out.resize(utf8.size());
    char* to = out.data();
    TUtf8Conversion result;
    qsizetype at = 0;
    char32_t character = 0;
    while (at < utf8.size()) {
        const auto lead = static_cast<std::uint8_t>(utf8[at]);
        if (lead < 0x80) {
            *to++ = utf8[at++];
            continue;
        }
        // The letters А to я (U+0410 to U+044F) are the bytes C0 to FF, in their order.
        if ((lead == 0xD0 || lead == 0xD1) && at + 1 < utf8.size()) {
            const auto next = static_cast<std::uint8_t>(utf8[at + 1]);
            // D0 90 gives 90 + 30 = C0 and D0 BF gives EF; the D1 branch carries on from D1 80,
            // which gives 80 + 70 = F0, to FF.
            if (lead == 0xD0 && next >= 0x90 && next <= 0xBF) {
                *to++ = static_cast<char>(next + 0x30);
                at += 2;
                continue;
            }
            if (lead == 0xD1 && next >= 0x80 && next <= 0x8F) {
                *to++ = static_cast<char>(next + 0x70);
                at += 2;
                continue;
            }
        }
        if (!NextCharacter(utf8, at, character))
            return {TUtf8Outcome::NotUtf8, 0};
        // The range test must come before the cast, which would cut U+10410 down to U+0410 and
        // pass it off as a letter.
        const auto byte =
            character <= 0xFFFF ? UnicodeToCp1251(static_cast<char16_t>(character)) : std::nullopt;
        if (!byte) {
            // Only the first such character is recorded, and the loop goes on because invalid
            // bytes further along must still turn the result into NotUtf8.
            if (result.Outcome == TUtf8Outcome::Done)
                result = {TUtf8Outcome::NotInCp1251, character};
            continue;
        }
        *to++ = static_cast<char>(*byte);
    }
    out.resize(to - out.constData());
    return result;
}

qsizetype Utf8SizeOfCp1251(QByteArrayView cp1251) {
    const std::array<std::uint8_t, 256>& extra = ExtraUtf8Bytes();
    qsizetype size = cp1251.size();
    // The bytes 41 C0 88 count 3 + 0 + 1 + 2 = 6.
    for (const char byte : cp1251)
        size += extra[static_cast<std::uint8_t>(byte)];
    return size;
}

char* WriteCp1251AsUtf8(QByteArrayView cp1251, char* out) {
    const std::array<TUtf8Of, 128>& upper = UpperHalfUtf8();
    for (const char byte : cp1251) {
        const auto value = static_cast<std::uint8_t>(byte);
        if (value < 0x80) {
            *out++ = byte;
            continue;
        }
        const TUtf8Of& to = upper[value - 0x80];
        out[0] = to.Bytes[0];
        out[1] = to.Bytes[1];
        // The third byte is written only when it exists: after a final two-byte character it would
        // land beyond a buffer of the exact size.
        if (to.Size == 3)
            out[2] = to.Bytes[2];
        out += to.Size;
    }
    return out;
}

QByteArray Cp1251ToUtf8(QByteArrayView cp1251) {
    QByteArray utf8(Utf8SizeOfCp1251(cp1251), Qt::Uninitialized);
    WriteCp1251AsUtf8(cp1251, utf8.data());
    return utf8;
}

} // namespace kvarelon
