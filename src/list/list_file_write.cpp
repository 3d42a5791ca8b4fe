// The list file's writer: the entries and the lines kept from the file, in the file's format.
#include "list/birth_list.h"
#include "list/list_file.h"
#include "platform/file_errors.h"
#include "platform/utf8.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

namespace kvarelon {
namespace {

// How the lines go out.
struct TLineWriting {
    QByteArrayView Start;   // the byte-order mark, or nothing
    QByteArrayView LineEnd; // CR LF or LF: after every entry
    bool Utf8 = false;      // the entries, held in Windows-1251, are written in UTF-8
    // A kept line ends with its own line end (UTF-8), or with LineEnd (Windows-1251).
    bool OwnEnds = false;
};

constexpr QByteArrayView CrLf("\r\n", 2);
constexpr QByteArrayView Lf("\n", 1);

// A line as the writer gets it: an entry of the list, or a line kept from the file.
struct TOutLine {
    QByteArrayView Bytes;
    bool Entry = true;
    TLineEnd End = TLineEnd::CrLf; // a kept line's own
};

QByteArrayView LineEndOf(const TOutLine& line, const TLineWriting& writing) {
    if (line.Entry || !writing.OwnEnds)
        return writing.LineEnd;
    return line.End == TLineEnd::Lf ? Lf : CrLf;
}

TLineWriting WritingOf(const TListFormat& format) {
    TLineWriting writing;
    writing.Utf8 = format.Encoding == TListEncoding::Utf8;
    if (writing.Utf8 && format.Bom)
        writing.Start = QByteArrayView(Utf8Bom, Utf8BomSize);
    writing.LineEnd = writing.Utf8 && format.LineEnd == TLineEnd::Lf ? Lf : CrLf;
    writing.OwnEnds = writing.Utf8;
    return writing;
}

// The bytes a line takes in the file, without its line end. An entry is the list's, kept in
// Windows-1251; any other line is the file's own bytes.
qsizetype SizeOf(QByteArrayView line, bool entry, const TLineWriting& writing) {
    return entry && writing.Utf8 ? Utf8SizeOfCp1251(line) : line.size();
}

// Writes the line at out, which has room for it, and returns the end.
char* Put(QByteArrayView line, bool entry, const TLineWriting& writing, char* out) {
    if (entry && writing.Utf8)
        return WriteCp1251AsUtf8(line, out);
    if (line.isEmpty())
        return out;
    std::memcpy(out, line.data(), static_cast<std::size_t>(line.size()));
    return out + line.size();
}

// Calls take(line) for each line of the entries, in order, until it returns false.
auto EntryLines(const std::vector<QByteArray>& entries) {
    return [&entries](const auto& take) {
        for (const QByteArray& entry : entries) {
            if (!take(TOutLine{entry}))
                return false;
        }
        return true;
    };
}

// The same for the lines a save of the list writes: each entry, and before it the kept lines
// that stand before it; the kept lines that stand after the last entry last.
auto SavedLines(const TBirthList& list, const TListExtras& extras) {
    return [&list, &extras](const auto& take) {
        static const std::vector<TKeptLine> none;
        const std::vector<TKeptLine>& kept = extras.Kept != nullptr ? *extras.Kept : none;
        std::size_t next = 0;
        const int count = list.Count();
        for (int i = 0; i <= count; ++i) {
            for (; next < kept.size() && (kept[next].Before <= i || i == count); ++next) {
                if (!take(TOutLine{kept[next].Bytes, false, kept[next].End}))
                    return false;
            }
            if (i < count && !take(TOutLine{list.View(i)}))
                return false;
        }
        return true;
    };
}

// The bytes of the lines forEach gives, each followed by its line end, and then tail.
template <typename TForEach>
qint64 LinesSize(const TForEach& forEach, QByteArrayView tail, const TLineWriting& writing) {
    qint64 size = writing.Start.size() + tail.size();
    forEach([&size, &writing](const TOutLine& line) {
        size += SizeOf(line.Bytes, line.Entry, writing) + LineEndOf(line, writing).size();
        return true;
    });
    return size;
}

template <typename TForEach>
QByteArray LinesBytes(const TForEach& forEach, QByteArrayView tail, const TLineWriting& writing) {
    QByteArray bytes(static_cast<qsizetype>(LinesSize(forEach, tail, writing)), Qt::Uninitialized);
    char* out = bytes.data();
    out = Put(writing.Start, false, writing, out);
    forEach([&out, &writing](const TOutLine& line) {
        out = Put(line.Bytes, line.Entry, writing, out);
        out = Put(LineEndOf(line, writing), false, writing, out);
        return true;
    });
    Put(tail, false, writing, out);
    return bytes;
}

// Writes the lines forEach gives, each followed by its line end, and then tail, through one
// block of a fixed size, so that a long list is neither copied whole into memory first nor
// written a line at a time.
template <typename TForEach>
bool WriteLines(QIODevice& file, const TForEach& forEach, QByteArrayView tail,
                const TLineWriting& writing, QCryptographicHash* digest) {
    constexpr qsizetype BlockSize = qsizetype{1} << 18;
    QByteArray block(BlockSize, Qt::Uninitialized);
    char* const start = block.data();
    char* end = start;
    const auto writeOut = [&](QByteArrayView bytes) {
        if (digest != nullptr)
            digest->addData(bytes);
        return file.write(bytes.data(), bytes.size()) == bytes.size();
    };
    end = Put(writing.Start, false, writing, end);
    const bool written = forEach([&](const TOutLine& out) {
        const QByteArrayView line = out.Bytes;
        const bool entry = out.Entry;
        const QByteArrayView lineEnd = LineEndOf(out, writing);
        // Room for the line: an entry written in UTF-8 takes three bytes a character at most,
        // which spares counting them first.
        const bool converted = entry && writing.Utf8;
        const qsizetype size = (converted ? 3 : 1) * line.size() + lineEnd.size();
        if (size > BlockSize - (end - start)) {
            if (!writeOut(QByteArrayView(start, end - start)))
                return false;
            end = start;
            if (size > BlockSize) {
                // A line longer than the block goes out on its own.
                if (converted) {
                    QByteArray utf8(SizeOf(line, entry, writing), Qt::Uninitialized);
                    Put(line, entry, writing, utf8.data());
                    return writeOut(utf8) && writeOut(lineEnd);
                }
                return writeOut(line) && writeOut(lineEnd);
            }
        }
        end = Put(line, entry, writing, end);
        if (lineEnd.size() == 2)
            *end++ = '\r';
        *end++ = '\n';
        return true;
    });
    return written && writeOut(QByteArrayView(start, end - start)) &&
           (tail.isEmpty() || writeOut(tail));
}

// Writes the lines unless they are more than a list file may hold.
template <typename TForEach>
TFailure WriteLinesFile(const QString& path, const TForEach& forEach, QByteArrayView tail,
                        const TLineWriting& writing, QCryptographicHash* digest) {
    if (LinesSize(forEach, tail, writing) > MaxListFileSize)
        return Failed(TFailureKind::ListTooLarge, path,
                      QString::number(MaxListFileSize / (1024 * 1024)));
    return WriteWholeFile(path, [&forEach, tail, &writing, digest](QIODevice& file) {
        return WriteLines(file, forEach, tail, writing, digest);
    });
}

} // namespace

QByteArray ListFileBytes(const std::vector<QByteArray>& entries) {
    return LinesBytes(EntryLines(entries), {}, WritingOf({}));
}

QByteArray ListFileBytesOf(const TBirthList& list, const TListExtras& extras) {
    return LinesBytes(SavedLines(list, extras), extras.Tail, WritingOf(extras.Format));
}

qint64 ListFileSizeOf(const TBirthList& list, const TListExtras& extras) {
    return LinesSize(SavedLines(list, extras), extras.Tail, WritingOf(extras.Format));
}

TFailure WriteListFile(const QString& path, const std::vector<QByteArray>& entries,
                       QCryptographicHash* digest) {
    return WriteLinesFile(path, EntryLines(entries), {}, WritingOf({}), digest);
}

TFailure WriteListFileOf(const QString& path, const TBirthList& list, QCryptographicHash* digest,
                         const TListExtras& extras) {
    return WriteLinesFile(path, SavedLines(list, extras), extras.Tail, WritingOf(extras.Format),
                          digest);
}

TFailure CreateEmptyListFile(const QString& path) {
    const QFileInfo info(path);
    if (info.exists() && info.isFile())
        return {};
    if (info.exists())
        return DiagnoseFileFailure(path, TFileAccess::Write, 0);
    QFile file(path);
    errno = 0;
    // NewOnly: a file that appeared meanwhile is not truncated.
    if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return {};
    const int error = errno;
    if (QFileInfo(path).isFile())
        return {};
    return DiagnoseFileFailure(path, TFileAccess::Write, error);
}

} // namespace kvarelon
