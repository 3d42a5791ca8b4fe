/*
 * Turns the bytes of a birth list into numbered lines, each converted to CP1251 where the file is
 * UTF-8 and marked as accepted or with its fault. A device or a file is read in chunks and every
 * chunk goes through TListLineReader::Feed; Finish must follow the last one, since a short file or
 * an unfinished last line is handled only there. The reader first gathers a head to judge the
 * encoding, then splits lines and hands them to a visitor. Tail and format are final only after
 * Finish. The functions that return contents collect the lines, while the others pass them
 * straight to the caller's visitor.
 */
#include "list/list_file.h"

#include "list/birth_entry.h"
#include "platform/file_errors.h"
#include "platform/utf8.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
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

// The limit travels as text in whole mebibytes. Device reads have no name to report and pass an
// empty path.
TFailure TooLargeFailure(const QString& path) {
    return Failed(TFailureKind::NotAList, path, QString::number(MaxListFileSize / (1024 * 1024)));
}

} // namespace

TListLineReader::TListLineReader(TVisit visit, std::optional<TListFormat> known)
    : visit_(std::move(visit)) {
    // A known format settles both questions beforehand: neither the head, nor a line's bytes, nor
    // the first LF may change it.
    if (known) {
        format_ = *known;
        decided_ = true;
        lineEndSeen_ = true;
    }
}

TListFormat TListLineReader::Format() const {
    TListFormat format = format_;
    // Only a UTF-8 file keeps its line end.
    if (format.Encoding != TListEncoding::Utf8)
        format.LineEnd = TLineEnd::CrLf;
    return format;
}

// Bytes are held back until the head is full, and the rest of the piece follows it. With 10 bytes
// still wanted and 50 given, 10 complete the head and 40 are split after it.
void TListLineReader::Feed(QByteArrayView bytes) {
    if (!headTaken_) {
        const qsizetype take = std::min(ListHeadSize - head_.size(), bytes.size());
        head_.append(bytes.first(take));
        bytes = bytes.sliced(take);
        if (head_.size() < ListHeadSize)
            return;
        TakeHead();
    }
    if (!Refused())
        Split(bytes);
}

// Runs once, from Feed when the head is full or from Finish when the whole input was shorter.
void TListLineReader::TakeHead() {
    headTaken_ = true;
    const QByteArray head = std::exchange(head_, QByteArray());
    qsizetype bom = 0;
    if (!decided_) {
        const TListHead judged = JudgeListHead(head);
        bom = judged.BomSize;
        // A CP1251 verdict is left open: the head may be plain ASCII with the telling bytes
        // further on, so TakeLine settles it at the first line that has one.
        if (judged.Encoding != TListEncoding::Cp1251) {
            decided_ = true;
            format_.Encoding = judged.Encoding;
            format_.Bom = judged.Encoding == TListEncoding::Utf8;
        }
    } else if (format_.Bom && head.startsWith(Utf8Bom)) {
        bom = Utf8BomSize;
    }
    if (!Refused())
        Split(QByteArrayView(head).sliced(bom));
}

// Pieces may break anywhere: "ab\ncd" followed by "e\n" gives the lines "ab" and "cde", with "cd"
// waiting in partial_ between the calls.
void TListLineReader::Split(QByteArrayView bytes) {
    if (bytes.isEmpty())
        return;
    if (ended_) {
        tail_.append(bytes);
        return;
    }
    const char* const begin = bytes.data();
    // The stop byte is looked for before any line, so that an LF behind it starts no line.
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
            // Joining before the line end is judged also mends a CR LF cut in two: "ab\r" waits
            // here and the LF opens the next piece.
            partial_.append(QByteArrayView(lineStart, lineEnd - lineStart));
            TakeLine(partial_, true);
            partial_.clear();
        }
        lineStart = lineEnd + 1;
    }
    // The stop byte ends the last line as the end of the file would. "a\nb", Ctrl-Z, "xy" gives
    // the lines "a" and "b" and a tail of three bytes, Ctrl-Z included.
    if (stop != nullptr) {
        if (!partial_.isEmpty()) {
            TakeLine(partial_, false);
            partial_.clear();
        }
        ended_ = true;
        tail_.append(QByteArrayView(stop, begin + bytes.size() - stop));
    }
}

void TListLineReader::Finish() {
    if (!headTaken_)
        TakeHead();
    if (Refused() || ended_ || partial_.isEmpty())
        return;
    // A last line without a line end, also when it is only a dropped CR.
    TakeLine(partial_, false);
    partial_.clear();
}

// The views in the line point into the piece read or into buffers the next line reuses, so a
// visitor that keeps them must copy.
void TListLineReader::TakeLine(QByteArrayView bytes, bool endedByLf) {
    // A CR before LF belongs to the line end; a CR anywhere else is dropped from the text.
    const bool crLf = endedByLf && bytes.endsWith('\r');
    // The first LF decides for the whole file; later lines with another ending keep it only in
    // their own End.
    if (endedByLf && !lineEndSeen_) {
        lineEndSeen_ = true;
        format_.LineEnd = crLf ? TLineEnd::CrLf : TLineEnd::Lf;
    }
    if (crLf)
        bytes.chop(1);
    TListLine line;
    // A last line without a line end gets the file's, unless it ends with a CR, which an LF
    // after it would turn into a line end.
    line.End = endedByLf              ? (crLf ? TLineEnd::CrLf : TLineEnd::Lf)
               : bytes.endsWith('\r') ? TLineEnd::CrLf
                                      : format_.LineEnd;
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
    // Refused lines are counted too, so the numbers match the file.
    line.Number = ++number_;
    // Lines before this one were pure ASCII, the same in both encodings, so deciding late spoils
    // nothing. "Клён" in CP1251 is CA EB B8 ED; EB cannot follow CA in UTF-8, so the file is taken
    // as CP1251.
    if (!decided_ && std::any_of(line.Text.begin(), line.Text.end(),
                                 [](char byte) { return static_cast<signed char>(byte) < 0; })) {
        decided_ = true;
        format_.Encoding = IsValidUtf8(line.Text) ? TListEncoding::Utf8 : TListEncoding::Cp1251;
    }
    if (format_.Encoding == TListEncoding::Utf8) {
        // A line that fails to convert reaches the visitor with its text still in UTF-8, and its
        // layout is not checked.
        const TUtf8Conversion converted = Utf8ToCp1251(line.Text, converted_);
        if (converted.Outcome != TUtf8Outcome::Done) {
            line.Fault = converted.Outcome == TUtf8Outcome::NotUtf8 ? TLineFault::NotUtf8
                                                                    : TLineFault::NotInCp1251;
            line.Character = converted.Character;
            visit_(line);
            return;
        }
        line.Text = converted_;
    }
    line.Accepted = IsAcceptedListLine(line.Text);
    if (!line.Accepted)
        line.Fault = TLineFault::Layout;
    visit_(line);
}

namespace {

// Gathers the lines of a file into its contents.
TListLineReader::TVisit ContentsBuilder(TListFileContents& contents) {
    // Holds contents by reference, so contents must outlive the reader.
    return [&contents](const TListLine& line) {
        if (line.Accepted) {
            contents.Lines.emplace_back(line.Text.toByteArray());
            contents.LineNumbers.push_back(line.Number);
            return;
        }
        contents.LinesDropped = true;
        // The position is the number of accepted lines before this one: a refused line between two
        // good ones gets 1.
        contents.Kept.push_back(
            {line.Bytes.toByteArray(), static_cast<qsizetype>(contents.Lines.size()), line.End});
        // Counting goes on past the limit; only the details stop being recorded.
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
    // A copy would close the same descriptor twice.
    TDescriptor(const TDescriptor&) = delete;
    TDescriptor& operator=(const TDescriptor&) = delete;
    int Get() const { return fd_; }

private:
    int fd_;
};

// The refusal of a file in an encoding the reader does not read.
TFailure Refusal(const TListLineReader& reader, const QString& path) {
    return Failed(TFailureKind::ListEncoding, path, EncodingName(reader.Format().Encoding));
}

// Reads an open device to its end into reader.
TFailure ReadDeviceInto(QIODevice& device, TListLineReader& reader, QCryptographicHash* digest,
                        qint64* size) {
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
        // The digest takes the raw bytes, before a byte order mark or CR is removed.
        if (digest != nullptr)
            digest->addData(piece);
        reader.Feed(piece);
        if (reader.Refused())
            return Refusal(reader, {});
    }
    reader.Finish();
    // Asked again because a file shorter than the head is judged only in Finish.
    if (reader.Refused())
        return Refusal(reader, {});
    if (size != nullptr)
        *size = total;
    return {};
}

// Reads the file at path to its end into reader.
TFailure ReadFileInto(const QString& path, TListLineReader& reader, QCryptographicHash* digest,
                      qint64* size) {
    const QByteArray name = QFile::encodeName(path);
    struct stat info {};
    // Opening a pipe would wait for a writer, a device may never end, and opening some devices
    // does something: neither is opened.
    if (::stat(name.constData(), &info) == 0 && !S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode))
        return Failed(TFailureKind::NotRegularFile, path);
    errno = 0;
    // O_NONBLOCK keeps the open from waiting if the name became a pipe after the check above.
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
    std::vector<char> chunk(ReadChunkSize);
    qint64 total = 0;
    for (;;) {
        const ssize_t count = ::read(file.Get(), chunk.data(), chunk.size());
        // A signal interrupted the read before it gave any bytes; it is simply repeated.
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
        if (reader.Refused())
            return Refusal(reader, path);
    }
    reader.Finish();
    if (reader.Refused())
        return Refusal(reader, path);
    if (size != nullptr)
        *size = total;
    return {};
}

// A whole reading's result: every accepted line, or the failure alone.
TListReadResult Whole(TListReadResult result, const TListLineReader& reader) {
    // Lines gathered before the failure are thrown away. The status is copied first because
    // clearing the result would wipe it.
    if (!result.Status.Ok()) {
        const TFailure status = result.Status;
        result = {};
        result.Status = status;
        return result;
    }
    result.Contents.Tail = reader.Tail();
    result.Contents.Format = reader.Format();
    return result;
}

} // namespace

// There is no failure to return: a refused encoding shows as contents without lines whose format
// names it.
TListFileContents ParseListFile(const QByteArray& bytes, std::optional<TListFormat> known) {
    TListFileContents contents;
    TListLineReader reader(ContentsBuilder(contents), known);
    reader.Feed(bytes);
    reader.Finish();
    contents.Tail = reader.Tail();
    contents.Format = reader.Format();
    return contents;
}

// Lines are visited while the device is read, so a failure may come after some were already handed
// out. Size and tail are set only on success.
TFailure ReadListDeviceLines(QIODevice& device, const TListLineReader::TVisit& visit,
                             QCryptographicHash* digest, qint64* size, QByteArray* tail) {
    TListLineReader reader(visit);
    const TFailure status = ReadDeviceInto(device, reader, digest, size);
    if (status.Ok() && tail != nullptr)
        *tail = reader.Tail();
    return status;
}

TListReadResult ReadListDevice(QIODevice& device, QCryptographicHash* digest) {
    TListReadResult result;
    TListLineReader reader(ContentsBuilder(result.Contents));
    result.Status = ReadDeviceInto(device, reader, digest, &result.Size);
    return Whole(std::move(result), reader);
}

TFailure ReadListLines(const QString& path, const TListLineReader::TVisit& visit,
                       QCryptographicHash* digest, qint64* size, QByteArray* tail) {
    TListLineReader reader(visit);
    const TFailure status = ReadFileInto(path, reader, digest, size);
    if (status.Ok() && tail != nullptr)
        *tail = reader.Tail();
    return status;
}

TListReadResult ReadListFile(const QString& path, QCryptographicHash* digest) {
    TListReadResult result;
    TListLineReader reader(ContentsBuilder(result.Contents));
    // The visitor writes into result.Contents during this call, so result is moved away only
    // afterwards.
    result.Status = ReadFileInto(path, reader, digest, &result.Size);
    return Whole(std::move(result), reader);
}

} // namespace kvarelon
