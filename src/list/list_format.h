#pragma once

#include <QByteArrayView>
#include <QString>

#include <cstdint>

namespace kvarelon {

// The encodings a list file may come in.
enum class TListEncoding : std::uint8_t {
    Cp1251, // the program's own, one byte a character; an ASCII file reads the same in both
    Utf8,   // what today's editors write
    // Told apart only to be refused with their name: no line of such a file is read.
    Utf16,
    Utf32,
};

enum class TLineEnd : std::uint8_t { CrLf, Lf };

// How a list file is written: a save writes the list back the way its file was, and a new
// list the program's own way (Windows-1251, every line ended by CR LF).
struct TListFormat {
    TListEncoding Encoding = TListEncoding::Cp1251;
    bool Bom = false; // UTF-8 with a byte-order mark in front
    // A UTF-8 file keeps the line end its first line had; a Windows-1251 file is written with
    // CR LF, as the program always wrote it.
    TLineEnd LineEnd = TLineEnd::CrLf;

    bool operator==(const TListFormat&) const = default;
    bool Readable() const {
        return Encoding == TListEncoding::Cp1251 || Encoding == TListEncoding::Utf8;
    }
};

// The name of an encoding in a message: "UTF-16".
QString EncodingName(TListEncoding encoding);

inline constexpr char Utf8Bom[] = "\xEF\xBB\xBF";
inline constexpr qsizetype Utf8BomSize = 3;

// What the first bytes of a file tell of its encoding.
struct TListHead {
    // Utf8 with a byte-order mark, Utf16 or Utf32 (with a mark or without); otherwise
    // Cp1251, which only says that the head does not decide: the lines do.
    TListEncoding Encoding = TListEncoding::Cp1251;
    qsizetype BomSize = 0; // the bytes of the byte-order mark
};
// How many bytes of a file's start are judged: the first this many, or the whole file when
// it is shorter.
inline constexpr qsizetype ListHeadSize = 64;
// A UTF-16 or UTF-32 file is known by its byte-order mark, or without one by its first
// characters, every one of them a tab, a line end or a Latin-1 or Cyrillic character: then
// every second (fourth) byte is 0 or 4, which a Windows-1251 or UTF-8 text never has. The
// head is taken whole: a file shorter than ListHeadSize is judged only when it is as long as
// a whole number of characters.
TListHead JudgeListHead(QByteArrayView head);

} // namespace kvarelon
