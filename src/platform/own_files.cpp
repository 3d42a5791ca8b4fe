/*
 * Replaces and reads small whole files by way of raw POSIX calls, which allow flags that refuse
 * links and existing names. A write goes to a fresh, randomly named neighbour of the target and
 * passes through write, fsync, close and rename in that order; the first error stops the path to
 * the rename and removes the neighbour. A read opens first and then judges the opened descriptor,
 * so the file checked is the file read. Both report failures as TFailure.
 */
#include "platform/own_files.h"

#include "platform/file_errors.h"

#include <QFile>
#include <QRandomGenerator>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kvarelon {

namespace {

const QString TemporaryMark = QStringLiteral(".tmp-");
constexpr int RandomLetters = 6;
constexpr char Letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

// Spelled out as ASCII ranges to match Letters exactly; Unicode letters must not pass.
bool IsLetterOrDigit(QChar ch) {
    return (ch >= u'a' && ch <= u'z') || (ch >= u'A' && ch <= u'Z') || (ch >= u'0' && ch <= u'9');
}

// Closes a file descriptor when it goes.
class TDescriptor {
public:
    explicit TDescriptor(int fd) : fd_(fd) {}
    ~TDescriptor() { Close(); }
    TDescriptor(const TDescriptor&) = delete;
    TDescriptor& operator=(const TDescriptor&) = delete;
    int Get() const { return fd_; }
    // 0, or errno of a close that failed (a write the system held back can fail there).
    int Close() {
        // The field is cleared before the close, so the destructor after an explicit Close does
        // not close the same number twice.
        const int fd = fd_;
        fd_ = -1;
        return fd >= 0 && ::close(fd) != 0 ? errno : 0;
    }

private:
    int fd_;
};

// 0 when every byte was written, else errno.
int WriteAll(int fd, const QByteArray& bytes) {
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t count = ::write(fd, data, static_cast<std::size_t>(left));
        if (count < 0 && errno == EINTR)
            continue;
        // A write that takes nothing counts as a full disk; otherwise the loop would spin forever.
        if (count <= 0)
            return count < 0 ? errno : ENOSPC;
        data += count;
        left -= count;
    }
    return 0;
}

} // namespace

QString TemporaryNameOf(const QString& path) {
    QString name = path + TemporaryMark;
    // sizeof counts the closing zero of Letters, hence the minus one: 63 - 1 = 62, and indexes run
    // from 0 to 61.
    for (int i = 0; i < RandomLetters; ++i)
        name += QLatin1Char(Letters[QRandomGenerator::global()->bounded(int{sizeof Letters} - 1)]);
    return name;
}

bool IsTemporaryName(const QString& name) {
    const qsizetype mark = name.lastIndexOf(TemporaryMark);
    // A mark at position 0 has no target name before it and is refused. For "a.tmp-Ab3xY9" the
    // mark is at 1 and the length is 1 + 5 + 6 = 12.
    if (mark <= 0 || name.size() != mark + TemporaryMark.size() + RandomLetters)
        return false;
    for (qsizetype i = mark + TemporaryMark.size(); i < name.size(); ++i) {
        if (!IsLetterOrDigit(name[i]))
            return false;
    }
    return true;
}

TFailure WriteOwnFile(const QString& path, const QByteArray& bytes) {
    // A name taken meanwhile, by anything at all, is never opened: another one is tried.
    QString fresh;
    int fd = -1;
    for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
        fresh = TemporaryNameOf(path);
        fd = ::open(QFile::encodeName(fresh).constData(),
                    O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0 && errno != EEXIST)
            return DiagnoseFileFailure(path, TFileAccess::Write, errno);
    }
    if (fd < 0)
        return DiagnoseFileFailure(path, TFileAccess::Write, EEXIST);
    TDescriptor file(fd);
    const QByteArray freshName = QFile::encodeName(fresh);
    int error = WriteAll(file.Get(), bytes);
    // The data must be on the disk before the rename, or a crash could leave path naming an
    // incomplete file.
    if (error == 0 && ::fsync(file.Get()) != 0)
        error = errno;
    // The close runs even after an error, but its result never hides an earlier one.
    if (const int closed = file.Close(); error == 0)
        error = closed;
    if (error == 0 && ::rename(freshName.constData(), QFile::encodeName(path).constData()) != 0)
        error = errno;
    if (error != 0) {
        ::unlink(freshName.constData());
        return DiagnoseFileFailure(path, TFileAccess::Write, error);
    }
    return {};
}

std::optional<QByteArray> ReadOwnFile(const QString& path, qint64 maxSize, TFailure* failure) {
    const auto fail = [&](TFailureKind kind) -> std::optional<QByteArray> {
        if (failure != nullptr)
            *failure = Failed(kind, path);
        return std::nullopt;
    };
    // O_NONBLOCK keeps the open of a pipe without a writer from waiting before fstat can refuse
    // it.
    const TDescriptor file(::open(QFile::encodeName(path).constData(),
                                  O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (file.Get() < 0) {
        // A symbolic link is refused by O_NOFOLLOW with ELOOP: it is not a file of the program's.
        return fail(errno == ELOOP ? TFailureKind::NotRegularFile : FailureOfSystemError(errno));
    }
    struct stat info {};
    if (::fstat(file.Get(), &info) != 0)
        return fail(FailureOfSystemError(errno));
    if (S_ISDIR(info.st_mode))
        return fail(TFailureKind::IsFolder);
    if (!S_ISREG(info.st_mode))
        return fail(TFailureKind::NotRegularFile);
    if (info.st_size > maxSize)
        return fail(TFailureKind::FileTooLarge);
    QByteArray bytes(static_cast<qsizetype>(info.st_size), Qt::Uninitialized);
    qsizetype got = 0;
    for (;;) {
        // One byte more than the limit tells a file that grew since.
        if (got == bytes.size())
            bytes.resize(std::min<qsizetype>(bytes.size() + 4096, maxSize + 1));
        // With maxSize 10000, a full buffer of 10000 grows to 10001; if that last byte fills too,
        // the file is over the limit.
        if (got == bytes.size())
            return fail(TFailureKind::FileTooLarge);
        const ssize_t count =
            ::read(file.Get(), bytes.data() + got, static_cast<std::size_t>(bytes.size() - got));
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return fail(FailureOfSystemError(errno));
        if (count == 0)
            break;
        got += count;
    }
    // Cuts off the uninitialized tail left by spare room or a file that shrank.
    bytes.truncate(got);
    return bytes;
}

} // namespace kvarelon
