#pragma once

#include "platform/failure.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>

#include <cstdint>
#include <vector>

class QCryptographicHash;

namespace kvarelon {

class TBirthList;

// The largest list file that is read: far above any real list (a million entries with long
// names take some 60 MB), so that a wrong choice such as a disk image is refused with a
// message instead of filling the memory.
inline constexpr qint64 MaxListFileSize = 128LL * 1024 * 1024;

// A line of a list file that the reader did not accept.
struct TDroppedLine {
    qsizetype Number = 0; // counted from 1, one line per line end (LF)
    bool Empty = false;
};

// The lines of a list file (*.brm) that the reader accepts, as bytes, in file order.
struct TListFileContents {
    std::vector<QByteArray> Lines;
    std::vector<qsizetype> LineNumbers; // each accepted line's number in the file, from 1
    bool LinesDropped = false;          // at least one line, empty ones included, was not accepted
    // The first MaxDroppedLinesKept lines that were not accepted, and how many there were in
    // all: a file of noise must not fill the memory with their numbers.
    std::vector<TDroppedLine> DroppedLines;
    qsizetype DroppedCount = 0;
};
inline constexpr qsizetype MaxDroppedLinesKept = 20;

// Splits the bytes of a list file into lines and keeps the accepted ones (IsAcceptedListLine).
// A line ends at LF or CR LF; a CR not followed by LF is dropped; byte 26 (Ctrl-Z) ends the
// file; a last line without a line end counts as a line (also when only a dropped CR stands
// after the last line end); an empty line is not accepted. Lines are numbered by the LFs
// before them, so a lone CR starts no new line.
TListFileContents ParseListFile(const QByteArray& bytes);

struct TListReadResult {
    TFailure Status;
    TListFileContents Contents; // empty unless Status.Ok()
};

// Reads a whole list file. The result holds either every accepted line or an error with its
// reason, never a part of the file. What is not a regular file is refused before it is opened,
// and so is a file larger than MaxListFileSize.
TListReadResult ReadListFile(const QString& path);
// The same from an open device, read to its end; more than MaxListFileSize bytes are refused.
TListReadResult ReadListDevice(QIODevice& device);

// The bytes of a list file: every entry followed by CR LF.
QByteArray ListFileBytes(const std::vector<QByteArray>& entries);
QByteArray ListFileBytesOf(const TBirthList& list);

// Writes every entry followed by CR LF (an empty list gives 0 bytes). The file is replaced
// only once all its bytes have been written; on a failure the previous file stays as it was.
// A digest, when given, takes every byte written, in order.
TFailure WriteListFile(const QString& path, const std::vector<QByteArray>& entries,
                       QCryptographicHash* digest = nullptr);
// The same with the entries of a list, index 0 first.
TFailure WriteListFileOf(const QString& path, const TBirthList& list,
                         QCryptographicHash* digest = nullptr);

// Creates an empty list file where no file exists yet; an existing file is left untouched.
TFailure CreateEmptyListFile(const QString& path);

} // namespace kvarelon
