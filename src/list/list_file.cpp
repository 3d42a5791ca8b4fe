#include "list/list_file.h"

#include "list/birth_entry.h"
#include "list/birth_list.h"
#include "platform/file_errors.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kvarelon {
namespace {

constexpr char EndOfFile = 26; // Ctrl-Z
// The bytes read from a file at a time.
constexpr qsizetype ReadChunkSize = qsizetype{1} << 16;

TFailure TooLargeFailure(const QString& path) {
    return Failed(TFailureKind::NotAList, path, QString::number(MaxListFileSize / (1024 * 1024)));
}

} // namespace

TListLineReader::TListLineReader(TVisit visit) : visit_(std::move(visit)) {}

void TListLineReader::Feed(QByteArrayView bytes) {
    if (ended_) {
        tail_.append(bytes);
        return;
    }
    const char* const begin = bytes.data();
    const char* const stop = static_cast<const char*>(
        std::memchr(begin, EndOfFile, static_cast<std::size_t>(bytes.size())));
    const char* const end = stop != nullptr ? stop : begin + bytes.size();
    const char* lineStart = begin;
    while (lineStart != end) {
        const auto* lineEnd = static_cast<const char*>(
            std::memchr(lineStart, '\n', static_cast<std::size_t>(end - lineStart)));
        if (lineEnd == nullptr) {
            partial_.append(QByteArrayView(lineStart, end - lineStart));
            break;
        }
        if (partial_.isEmpty()) {
            // The usual case: the whole line lies in this piece and is not copied.
            TakeLine(QByteArrayView(lineStart, lineEnd - lineStart), true);
        } else {
            partial_.append(QByteArrayView(lineStart, lineEnd - lineStart));
            TakeLine(partial_, true);
            partial_.clear();
        }
        lineStart = lineEnd + 1;
    }
    if (stop != nullptr) {
        Finish();
        ended_ = true;
        tail_.append(QByteArrayView(stop, begin + bytes.size() - stop));
    }
}

void TListLineReader::Finish() {
    if (ended_ || partial_.isEmpty())
        return;
    // A last line without a line end, also when it is only a dropped CR.
    TakeLine(partial_, false);
    partial_.clear();
}

void TListLineReader::TakeLine(QByteArrayView bytes, bool endedByLf) {
    // A CR before LF belongs to the line end; a CR anywhere else is dropped from the text.
    if (endedByLf && bytes.endsWith('\r'))
        bytes.chop(1);
    TListLine line;
    line.Bytes = bytes;
    line.Text = bytes;
    if (std::memchr(bytes.data(), '\r', static_cast<std::size_t>(bytes.size())) != nullptr) {
        text_.clear();
        text_.reserve(bytes.size());
        for (const char byte : bytes) {
            if (byte != '\r')
                text_.append(byte);
        }
        line.Text = text_;
    }
    line.Number = ++number_;
    line.Accepted = IsAcceptedListLine(line.Text);
    visit_(line);
}

namespace {

// Gathers the lines of a file into its contents.
TListLineReader::TVisit ContentsBuilder(TListFileContents& contents) {
    return [&contents](const TListLine& line) {
        if (line.Accepted) {
            contents.Lines.emplace_back(line.Text.toByteArray());
            contents.LineNumbers.push_back(line.Number);
            return;
        }
        contents.LinesDropped = true;
        contents.Kept.push_back(
            {line.Bytes.toByteArray(), static_cast<qsizetype>(contents.Lines.size())});
        if (contents.DroppedCount++ < MaxDroppedLinesKept)
            contents.DroppedLines.push_back({line.Number, line.Text.isEmpty()});
    };
}

// Closes a file descriptor when it goes.
class TDescriptor {
public:
    explicit TDescriptor(int fd) : fd_(fd) {}
    ~TDescriptor() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    TDescriptor(const TDescriptor&) = delete;
    TDescriptor& operator=(const TDescriptor&) = delete;
    int Get() const { return fd_; }

private:
    int fd_;
};

} // namespace

TListFileContents ParseListFile(const QByteArray& bytes) {
    TListFileContents contents;
    TListLineReader reader(ContentsBuilder(contents));
    reader.Feed(bytes);
    reader.Finish();
    contents.Tail = reader.Tail();
    return contents;
}

TFailure ReadListDeviceLines(QIODevice& device, const TListLineReader::TVisit& visit,
                             QCryptographicHash* digest, qint64* size, QByteArray* tail) {
    TListLineReader reader(visit);
    QByteArray chunk(ReadChunkSize, Qt::Uninitialized);
    qint64 total = 0;
    for (;;) {
        const qint64 count = device.read(chunk.data(), chunk.size());
        if (count < 0)
            return Failed(TFailureKind::InputOutput);
        if (count == 0)
            break;
        total += count;
        if (total > MaxListFileSize)
            return TooLargeFailure({});
        const QByteArrayView piece(chunk.constData(), count);
        if (digest != nullptr)
            digest->addData(piece);
        reader.Feed(piece);
    }
    reader.Finish();
    if (size != nullptr)
        *size = total;
    if (tail != nullptr)
        *tail = reader.Tail();
    return {};
}

TListReadResult ReadListDevice(QIODevice& device, QCryptographicHash* digest) {
    TListReadResult result;
    result.Status = ReadListDeviceLines(device, ContentsBuilder(result.Contents), digest,
                                        &result.Size, &result.Contents.Tail);
    if (!result.Status.Ok()) {
        const TFailure status = result.Status;
        result = {};
        result.Status = status;
    }
    return result;
}

TFailure ReadListLines(const QString& path, const TListLineReader::TVisit& visit,
                       QCryptographicHash* digest, qint64* size, QByteArray* tail) {
    const QByteArray name = QFile::encodeName(path);
    struct stat info {};
    // Opening a pipe would wait for a writer, a device may never end, and opening some devices
    // does something: neither is opened.
    if (::stat(name.constData(), &info) == 0 && !S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode))
        return Failed(TFailureKind::NotRegularFile, path);
    errno = 0;
    const TDescriptor file(::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (file.Get() < 0)
        return DiagnoseFileFailure(path, TFileAccess::Read, errno);
    // What was opened is judged, not what the name showed a moment before.
    if (::fstat(file.Get(), &info) != 0)
        return Failed(FailureOfSystemError(errno), path);
    if (S_ISDIR(info.st_mode))
        return Failed(TFailureKind::IsFolder, path);
    if (!S_ISREG(info.st_mode))
        return Failed(TFailureKind::NotRegularFile, path);
    if (info.st_size > MaxListFileSize)
        return TooLargeFailure(path);
    TListLineReader reader(visit);
    std::vector<char> chunk(ReadChunkSize);
    qint64 total = 0;
    for (;;) {
        const ssize_t count = ::read(file.Get(), chunk.data(), chunk.size());
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return Failed(FailureOfSystemError(errno), path);
        if (count == 0)
            break;
        // A file that grows while it is read is held to the same limit.
        total += count;
        if (total > MaxListFileSize)
            return TooLargeFailure(path);
        const QByteArrayView piece(chunk.data(), count);
        if (digest != nullptr)
            digest->addData(piece);
        reader.Feed(piece);
    }
    reader.Finish();
    if (size != nullptr)
        *size = total;
    if (tail != nullptr)
        *tail = reader.Tail();
    return {};
}

TListReadResult ReadListFile(const QString& path, QCryptographicHash* digest) {
    TListReadResult result;
    result.Status = ReadListLines(path, ContentsBuilder(result.Contents), digest, &result.Size,
                                  &result.Contents.Tail);
    if (!result.Status.Ok()) {
        const TFailure status = result.Status;
        result = {};
        result.Status = status;
    }
    return result;
}

namespace {

// Calls take(line) for each line of the entries, in order, until it returns false.
auto EntryLines(const std::vector<QByteArray>& entries) {
    return [&entries](const auto& take) {
        for (const QByteArray& entry : entries) {
            if (!take(QByteArrayView(entry)))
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
        for (int i = 0; i <= list.Count(); ++i) {
            for (; next < kept.size() && (kept[next].Before <= i || i == list.Count()); ++next) {
                if (!take(QByteArrayView(kept[next].Bytes)))
                    return false;
            }
            if (i < list.Count() && !take(list.View(i)))
                return false;
        }
        return true;
    };
}

// The bytes of the lines forEach gives, each followed by CR LF, and then tail.
template <typename TForEach> qint64 LinesSize(const TForEach& forEach, QByteArrayView tail) {
    qint64 size = tail.size();
    forEach([&size](QByteArrayView line) {
        size += line.size() + 2;
        return true;
    });
    return size;
}

template <typename TForEach> QByteArray LinesBytes(const TForEach& forEach, QByteArrayView tail) {
    QByteArray bytes;
    bytes.reserve(static_cast<qsizetype>(LinesSize(forEach, tail)));
    forEach([&bytes](QByteArrayView line) {
        bytes.append(line);
        bytes.append("\r\n", 2);
        return true;
    });
    bytes.append(tail);
    return bytes;
}

// Writes the lines forEach gives, each followed by CR LF, and then tail, through one block of
// a fixed size, so that a long list is neither copied whole into memory first nor written a
// line at a time.
template <typename TForEach>
bool WriteLines(QIODevice& file, const TForEach& forEach, QByteArrayView tail,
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
    const bool written = forEach([&](QByteArrayView line) {
        const qsizetype size = line.size() + 2;
        if (size > BlockSize - (end - start)) {
            if (!writeOut(QByteArrayView(start, end - start)))
                return false;
            end = start;
            if (size > BlockSize) {
                // A line longer than the block goes out on its own.
                return writeOut(line) && writeOut("\r\n");
            }
        }
        std::memcpy(end, line.data(), static_cast<std::size_t>(line.size()));
        end += line.size();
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
                        QCryptographicHash* digest) {
    if (LinesSize(forEach, tail) > MaxListFileSize)
        return Failed(TFailureKind::ListTooLarge, path,
                      QString::number(MaxListFileSize / (1024 * 1024)));
    return WriteWholeFile(path, [&forEach, tail, digest](QIODevice& file) {
        return WriteLines(file, forEach, tail, digest);
    });
}

} // namespace

QByteArray ListFileBytes(const std::vector<QByteArray>& entries) {
    return LinesBytes(EntryLines(entries), {});
}

QByteArray ListFileBytesOf(const TBirthList& list, const TListExtras& extras) {
    return LinesBytes(SavedLines(list, extras), extras.Tail);
}

qint64 ListFileSizeOf(const TBirthList& list, const TListExtras& extras) {
    return LinesSize(SavedLines(list, extras), extras.Tail);
}

TFailure WriteListFile(const QString& path, const std::vector<QByteArray>& entries,
                       QCryptographicHash* digest) {
    return WriteLinesFile(path, EntryLines(entries), {}, digest);
}

TFailure WriteListFileOf(const QString& path, const TBirthList& list, QCryptographicHash* digest,
                         const TListExtras& extras) {
    return WriteLinesFile(path, SavedLines(list, extras), extras.Tail, digest);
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
