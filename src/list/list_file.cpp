#include "list/list_file.h"

#include "list/birth_entry.h"
#include "list/birth_list.h"
#include "platform/file_errors.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

#include <cerrno>

#include <cstring>

namespace kvarelon {
namespace {

constexpr char EndOfFile = 26; // Ctrl-Z

TFailure TooLargeFailure(const QString& path) {
    return Failed(TFailureKind::NotAList, path, QString::number(MaxListFileSize / (1024 * 1024)));
}

} // namespace

TListFileContents ParseListFile(const QByteArray& bytes) {
    TListFileContents contents;
    const char* const begin = bytes.constData();
    const char* const stop = static_cast<const char*>(std::memchr(begin, EndOfFile, bytes.size()));
    const char* const end = stop != nullptr ? stop : begin + bytes.size();
    qsizetype number = 0;
    // Each line is taken whole between its line ends, and its bytes are copied once.
    const auto takeLine = [&contents, &number](const char* first, const char* last) {
        ++number;
        QByteArray line;
        if (std::memchr(first, '\r', static_cast<std::size_t>(last - first)) == nullptr) {
            line = QByteArray(first, last - first);
        } else {
            // A CR before LF belongs to the line end; a CR anywhere else is dropped.
            line.reserve(last - first);
            for (const char* byte = first; byte != last; ++byte) {
                if (*byte != '\r')
                    line.append(*byte);
            }
        }
        if (IsAcceptedListLine(line)) {
            contents.Lines.push_back(std::move(line));
            contents.LineNumbers.push_back(number);
            return;
        }
        contents.LinesDropped = true;
        if (contents.DroppedCount++ < MaxDroppedLinesKept)
            contents.DroppedLines.push_back({number, line.isEmpty()});
    };
    const char* lineStart = begin;
    while (lineStart != end) {
        const auto* lineEnd = static_cast<const char*>(
            std::memchr(lineStart, '\n', static_cast<std::size_t>(end - lineStart)));
        if (lineEnd == nullptr) {
            // A last line without a line end, also when it is only a dropped CR.
            takeLine(lineStart, end);
            break;
        }
        takeLine(lineStart, lineEnd);
        lineStart = lineEnd + 1;
    }
    return contents;
}

TListReadResult ReadListDevice(QIODevice& device) {
    TListReadResult result;
    QByteArray bytes;
    QByteArray chunk(1 << 16, Qt::Uninitialized);
    for (;;) {
        const qint64 count = device.read(chunk.data(), chunk.size());
        if (count < 0) {
            result.Status = Failed(TFailureKind::InputOutput);
            return result;
        }
        if (count == 0)
            break;
        if (bytes.size() + count > MaxListFileSize) {
            result.Status = TooLargeFailure({});
            return result;
        }
        bytes.append(chunk.constData(), count);
    }
    result.Contents = ParseListFile(bytes);
    return result;
}

TListReadResult ReadListFile(const QString& path) {
    TListReadResult result;
    const QFileInfo info(path);
    // Opening a pipe would wait for a writer, and a device may never end.
    if (info.exists() && !info.isDir() && !info.isFile()) {
        result.Status = Failed(TFailureKind::NotRegularFile, path);
        return result;
    }
    if (info.isFile() && info.size() > MaxListFileSize) {
        result.Status = TooLargeFailure(path);
        return result;
    }
    QFile file(path);
    errno = 0;
    if (QFileInfo(path).isDir() || !file.open(QIODevice::ReadOnly)) {
        result.Status = DiagnoseFileFailure(path, TFileAccess::Read, errno);
        return result;
    }
    return ReadListDevice(file);
}

namespace {

// The bytes of count lines, each lineAt(i) followed by CR LF.
template <typename TLineAt> QByteArray LinesBytes(std::size_t count, const TLineAt& lineAt) {
    QByteArray bytes;
    qsizetype size = 0;
    for (std::size_t i = 0; i < count; ++i)
        size += lineAt(i).size() + 2;
    bytes.reserve(size);
    for (std::size_t i = 0; i < count; ++i) {
        bytes.append(lineAt(i));
        bytes.append("\r\n", 2);
    }
    return bytes;
}

// Writes count lines, each lineAt(i) followed by CR LF, through one block of a fixed size, so
// that a long list is neither copied whole into memory first nor written a line at a time.
template <typename TLineAt>
bool WriteLines(QIODevice& file, std::size_t count, const TLineAt& lineAt,
                QCryptographicHash* digest) {
    constexpr qsizetype BlockSize = qsizetype{1} << 18;
    QByteArray block(BlockSize, Qt::Uninitialized);
    char* const start = block.data();
    char* end = start;
    const auto writeOut = [&](QByteArrayView bytes) {
        if (digest != nullptr)
            digest->addData(bytes);
        return file.write(bytes.data(), bytes.size()) == bytes.size();
    };
    for (std::size_t i = 0; i < count; ++i) {
        const QByteArrayView line = lineAt(i);
        const qsizetype size = line.size() + 2;
        if (size > BlockSize - (end - start)) {
            if (!writeOut(QByteArrayView(start, end - start)))
                return false;
            end = start;
            if (size > BlockSize) {
                // A line longer than the block goes out on its own.
                if (!writeOut(line) || !writeOut("\r\n"))
                    return false;
                continue;
            }
        }
        std::memcpy(end, line.data(), static_cast<std::size_t>(line.size()));
        end += line.size();
        *end++ = '\r';
        *end++ = '\n';
    }
    return writeOut(QByteArrayView(start, end - start));
}

} // namespace

QByteArray ListFileBytes(const std::vector<QByteArray>& entries) {
    return LinesBytes(entries.size(),
                      [&entries](std::size_t i) { return QByteArrayView(entries[i]); });
}

QByteArray ListFileBytesOf(const TBirthList& list) {
    return LinesBytes(static_cast<std::size_t>(list.Count()),
                      [&list](std::size_t i) { return list.View(static_cast<int>(i)); });
}

TFailure WriteListFile(const QString& path, const std::vector<QByteArray>& entries,
                       QCryptographicHash* digest) {
    return WriteWholeFile(path, [&entries, digest](QIODevice& file) {
        return WriteLines(
            file, entries.size(), [&entries](std::size_t i) { return QByteArrayView(entries[i]); },
            digest);
    });
}

TFailure WriteListFileOf(const QString& path, const TBirthList& list, QCryptographicHash* digest) {
    return WriteWholeFile(path, [&list, digest](QIODevice& file) {
        return WriteLines(
            file, static_cast<std::size_t>(list.Count()),
            [&list](std::size_t i) { return list.View(static_cast<int>(i)); }, digest);
    });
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
