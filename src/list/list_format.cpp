#include "list/list_format.h"

namespace kvarelon {
namespace {

// A character a text file begins with: a tab, a line end, printable Latin-1 or Cyrillic.
bool IsTextCharacter(char32_t c) {
    return c == '\t' || c == '\n' || c == '\r' || (c >= 0x20 && c <= 0x7E) ||
           (c >= 0xA0 && c <= 0xFF) || (c >= 0x400 && c <= 0x4FF);
}

// Whether the head read in units of size bytes, little-endian or big-endian, is text. A file
// in such units is as long as a whole number of them; so is the head, which is the whole file
// or ListHeadSize bytes. (Without that, a save that ends a short line of noise with CR LF
// could make it read as a character and a half of UTF-32.)
bool IsTextIn(QByteArrayView head, qsizetype size, bool bigEndian) {
    const qsizetype units = head.size() / size;
    if (units == 0 || head.size() % size != 0)
        return false;
    for (qsizetype u = 0; u < units; ++u) {
        char32_t c = 0;
        for (qsizetype i = 0; i < size; ++i) {
            const qsizetype at = u * size + (bigEndian ? i : size - 1 - i);
            c = c << 8 | static_cast<std::uint8_t>(head[at]);
        }
        if (!IsTextCharacter(c))
            return false;
    }
    return true;
}

} // namespace

QString EncodingName(TListEncoding encoding) {
    switch (encoding) {
    case TListEncoding::Cp1251:
        return QStringLiteral("Windows-1251");
    case TListEncoding::Utf8:
        return QStringLiteral("UTF-8");
    case TListEncoding::Utf16:
        return QStringLiteral("UTF-16");
    case TListEncoding::Utf32:
        return QStringLiteral("UTF-32");
    }
    return {};
}

TListHead JudgeListHead(QByteArrayView head) {
    // UTF-32's marks first: the little-endian one begins with UTF-16's.
    if (head.startsWith(QByteArrayView("\xFF\xFE\x00\x00", 4)) ||
        head.startsWith(QByteArrayView("\x00\x00\xFE\xFF", 4)))
        return {TListEncoding::Utf32, 4};
    if (head.startsWith("\xFF\xFE") || head.startsWith("\xFE\xFF"))
        return {TListEncoding::Utf16, 2};
    if (head.startsWith(Utf8Bom))
        return {TListEncoding::Utf8, Utf8BomSize};
    if (IsTextIn(head, 4, false) || IsTextIn(head, 4, true))
        return {TListEncoding::Utf32, 0};
    if (IsTextIn(head, 2, false) || IsTextIn(head, 2, true))
        return {TListEncoding::Utf16, 0};
    return {};
}

} // namespace kvarelon
