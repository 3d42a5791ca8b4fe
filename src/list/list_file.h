#pragma once

#include "list/list_format.h"
#include "platform/failure.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QIODevice>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

class QCryptographicHash;

namespace kvarelon {

class TBirthList;

// The largest list file that is read, and written: far above any real list (a million entries
// with long names take some 60 MB), so that a wrong choice such as a disk image is refused with
// a message instead of filling the memory. A save that would write more is refused too, so
// that the program never writes a list it cannot open again.
inline constexpr qint64 MaxListFileSize = 128LL * 1024 * 1024;

// Why the reader did not take a line.
enum class TLineFault : std::uint8_t {
    None,        // it took the line
    Layout,      // not the list's layout (an empty line too), or a name no name field holds
    NotUtf8,     // a line of a UTF-8 file that is not valid UTF-8
    NotInCp1251, // a character the list cannot hold: one Windows-1251 has no byte for
};

// One line of a list file as the reader meets it. A line ends at LF or CR LF; a CR not followed
// by LF is no line end and is left out of the text the reader judges.
struct TListLine {
    // Without its line end and without lone CRs, in Windows-1251: a line of a UTF-8 file is
    // converted, one byte a character, so that its fields stand at their places (a line that
    // cannot be converted stays as it is).
    QByteArrayView Text;
    QByteArrayView Bytes; // as in the file, without its line end: lone CRs stay
    // Its line end; for a last line without one, the file's (the first line end's kind).
    TLineEnd End = TLineEnd::CrLf;
    qsizetype Number = 0;  // counted from 1, one line per line end (LF)
    bool Accepted = false; // IsAcceptedListLine(Text), and Fault is None
    TLineFault Fault = TLineFault::None;
    char32_t Character = 0; // NotInCp1251: the first character the code page cannot hold
};

// Splits a list file into lines as its bytes arrive, in pieces of any size, and hands each line
// to visit: a line is held only while it is being read, so a file of any length takes the
// memory of its longest line. Byte 26 (Ctrl-Z) ends the lines: the bytes from it on are kept
// as they are (Tail). A last line without a line end counts as a line (also when it is only a
// dropped CR).
//
// The encoding is found in the same pass. A file that starts with a UTF-8 byte-order mark is
// UTF-8 (the mark is no part of its first line); a UTF-16 or UTF-32 file, with a mark or
// without (ListHead), is refused before any line goes to visit. Otherwise the first line that
// holds a byte above 127 decides: UTF-8 when that line is valid UTF-8, Windows-1251 when it is
// not; every line before it is ASCII, which reads the same in both. So the file is read once,
// as it comes, also from a pipe. A Windows-1251 list line is never valid UTF-8 (its "г", byte
// E3, is followed by a comma), nor is Russian text, so the first such line tells them apart.
// In a UTF-8 file a line that is not valid UTF-8, or holds a character Windows-1251 cannot
// hold, is not taken (Fault): it is kept, like any line the reader cannot take.
class TListLineReader {
public:
    using TVisit = std::function<void(const TListLine&)>;
    // With known, the file is read in that format and nothing is judged (a copy the program
    // wrote itself, whose format it recorded).
    explicit TListLineReader(TVisit visit, std::optional<TListFormat> known = std::nullopt);

    // The next bytes of the file.
    void Feed(QByteArrayView bytes);
    // The file has ended: its last line, if it had no line end, goes to visit.
    void Finish();
    // The bytes from the end-of-file byte on; empty when the file has none.
    const QByteArray& Tail() const { return tail_; }
    // The file's format, as far as the bytes so far tell it: whole after Finish. An encoding
    // that is not Readable() refuses the file: no line went to visit, and none will.
    TListFormat Format() const;
    bool Refused() const { return !format_.Readable(); }

private:
    void TakeHead();
    void Split(QByteArrayView bytes);
    void TakeLine(QByteArrayView bytes, bool endedByLf);

    TVisit visit_;
    QByteArray head_;        // the file's first bytes, until ListHeadSize have come
    bool headTaken_ = false; // the head is judged (or the format known)
    bool decided_ = false;   // the encoding is known
    bool lineEndSeen_ = false;
    TListFormat format_;
    QByteArray partial_;   // the start of a line whose end has not arrived yet
    QByteArray text_;      // a line's text without its lone CRs
    QByteArray converted_; // a UTF-8 line's text in Windows-1251
    QByteArray tail_;
    qsizetype number_ = 0;
    bool ended_ = false; // the end-of-file byte was met
};

// A line of a list file that the reader did not accept. The list keeps it, and a save writes it
// back unchanged before the entry it stood before, so that nothing a person typed disappears
// from the file because the program could not read it.
struct TKeptLine {
    TKeptLine() = default;
    TKeptLine(QByteArray bytes, qsizetype before, TLineEnd end = TLineEnd::CrLf)
        : Bytes(std::move(bytes)), Before(before), End(end) {}

    QByteArray Bytes;     // as in the file, without its line end
    qsizetype Before = 0; // the index of the entry it stands before (the count: after the last)
    // Its own line end, which a UTF-8 list writes back too (a last line without one gets the
    // file's); a Windows-1251 list ends every line with CR LF.
    TLineEnd End = TLineEnd::CrLf;
};

// A line of a list file that the reader did not accept, for a message that names it.
struct TDroppedLine {
    qsizetype Number = 0; // counted from 1, one line per line end (LF)
    bool Empty = false;
};

// The lines of a list file (*.brm) that the reader accepts, as bytes, in file order, and the
// lines it does not accept.
struct TListFileContents {
    std::vector<QByteArray> Lines;
    std::vector<qsizetype> LineNumbers; // each accepted line's number in the file, from 1
    bool LinesDropped = false;          // at least one line, empty ones included, was not accepted
    // The first MaxDroppedLinesKept lines that were not accepted, and how many there were in
    // all: a file of noise must not fill the memory with their numbers.
    std::vector<TDroppedLine> DroppedLines;
    qsizetype DroppedCount = 0;
    // Every line that was not accepted, Before counting the accepted lines before it.
    std::vector<TKeptLine> Kept;
    // What followed the end-of-file byte, that byte included.
    QByteArray Tail;
    // The file's encoding and line end, for the save.
    TListFormat Format;
};
inline constexpr qsizetype MaxDroppedLinesKept = 20;

// Splits the bytes of a list file into lines (TListLineReader) and keeps the accepted ones;
// an empty line is not accepted. Lines are numbered by the LFs before them, so a lone CR
// starts no new line. A file in an encoding the reader refuses gives no line at all (its
// Format says which). With known, the bytes are read in that format.
TListFileContents ParseListFile(const QByteArray& bytes,
                                std::optional<TListFormat> known = std::nullopt);

struct TListReadResult {
    TFailure Status;
    TListFileContents Contents; // empty unless Status.Ok()
    qint64 Size = 0;            // the bytes read
};

// Reads a list file to its end, line by line (TListLineReader), without holding the file. What
// is not a regular file is refused, and never waited for (a pipe), nor is a file larger than
// MaxListFileSize read, nor one in an encoding the reader does not read (ListEncoding, read no
// further). A digest, when given, takes every byte read, in order. On a failure some lines may
// have gone to visit already.
TFailure ReadListLines(const QString& path, const TListLineReader::TVisit& visit,
                       QCryptographicHash* digest = nullptr, qint64* size = nullptr,
                       QByteArray* tail = nullptr);

// Reads a whole list file. The result holds either every accepted line or an error with its
// reason, never a part of the file.
TListReadResult ReadListFile(const QString& path, QCryptographicHash* digest = nullptr);
// The same from an open device, read to its end; more than MaxListFileSize bytes are refused.
TListReadResult ReadListDevice(QIODevice& device, QCryptographicHash* digest = nullptr);
// ReadListLines from an open device (standard input, a pipe), read to its end.
TFailure ReadListDeviceLines(QIODevice& device, const TListLineReader::TVisit& visit,
                             QCryptographicHash* digest = nullptr, qint64* size = nullptr,
                             QByteArray* tail = nullptr);

// What a save writes besides the entries: the kept lines, each before the entry it stands
// before (Before), in their order, and the bytes that followed the end-of-file byte, last; and
// the file's format. A UTF-8 list's entries are written in UTF-8, with the byte-order mark in
// front when it had one; its kept lines and its tail, which are the file's own bytes, go out
// as they are in either encoding.
struct TListExtras {
    TListExtras() = default;
    TListExtras(const std::vector<TKeptLine>* kept, QByteArrayView tail, TListFormat format = {})
        : Kept(kept), Tail(tail), Format(format) {}

    const std::vector<TKeptLine>* Kept = nullptr;
    QByteArrayView Tail;
    TListFormat Format;
};

// The bytes of a list file: every entry followed by CR LF.
QByteArray ListFileBytes(const std::vector<QByteArray>& entries);
QByteArray ListFileBytesOf(const TBirthList& list, const TListExtras& extras = {});
// How many bytes ListFileBytesOf gives, without making them.
qint64 ListFileSizeOf(const TBirthList& list, const TListExtras& extras = {});

// Writes every entry followed by CR LF (an empty list gives 0 bytes), in Windows-1251. The file is
// replaced only once all its bytes have been written; on a failure the previous file stays as it
// was. More than MaxListFileSize bytes are refused before anything is written (ListTooLarge). A
// digest, when given, takes every byte written, in order.
TFailure WriteListFile(const QString& path, const std::vector<QByteArray>& entries,
                       QCryptographicHash* digest = nullptr);
// The same with the entries of a list, index 0 first, what extras adds, in its format.
TFailure WriteListFileOf(const QString& path, const TBirthList& list,
                         QCryptographicHash* digest = nullptr, const TListExtras& extras = {});

// Creates an empty list file where no file exists yet; an existing file is left untouched.
TFailure CreateEmptyListFile(const QString& path);

} // namespace kvarelon
