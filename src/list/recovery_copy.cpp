#include "list/recovery_copy.h"

#include "list/list_file.h"
#include "platform/file_errors.h"
#include "platform/own_files.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

#include <sys/stat.h>
#include <unistd.h>

namespace kvarelon {

namespace {

// A name of its own for a run: a process id comes back after a restart and a clock may stand
// still, so a random part keeps the names of two runs apart.
QString RunName() {
    return QStringLiteral("%1-%2-%3")
        .arg(QCoreApplication::applicationPid())
        .arg(QDateTime::currentMSecsSinceEpoch())
        .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
}

// The lines of a list file's bytes: one per line end before the end-of-file byte.
qsizetype LinesOf(const QByteArray& bytes) {
    const char* const begin = bytes.constData();
    const void* const stop = std::memchr(begin, 26, static_cast<std::size_t>(bytes.size()));
    const qsizetype size = stop != nullptr ? static_cast<const char*>(stop) - begin : bytes.size();
    return QByteArrayView(begin, size).count('\n');
}

// Makes the copies' folder, readable by the owner only; a failure names the copy.
TFailure MakeFolder(const QString& folder, const QString& copy) {
    const QByteArray name = QFile::encodeName(folder);
    struct stat info {};
    if (::lstat(name.constData(), &info) != 0) {
        errno = 0;
        if (!QDir().mkpath(folder))
            return Failed(TFailureKind::NoSuchFolder, copy);
        if (::lstat(name.constData(), &info) != 0)
            return Failed(FailureOfSystemError(errno), copy);
    }
    // Only a real folder of this user's is made private: a link is left as it is.
    if (S_ISDIR(info.st_mode) && info.st_uid == ::geteuid() && (info.st_mode & 077) != 0)
        ::chmod(name.constData(), 0700);
    if (!QFileInfo(folder).isDir())
        return Failed(TFailureKind::NoSuchFolder, copy);
    return {};
}

// Removes a copy and its side file, as they are (a link is removed, not followed).
void RemoveCopyFiles(const QString& copyPath) {
    ::unlink(QFile::encodeName(copyPath).constData());
    ::unlink(QFile::encodeName(SidePathOf(copyPath)).constData());
}

} // namespace

TRecoveryCopy::TRecoveryCopy(QString folder, QObject* parent)
    : QObject(parent), folder_(std::move(folder)), run_(RunName()) {
    timer_.setSingleShot(true);
    timer_.setInterval(DelayMs);
    connect(&timer_, &QTimer::timeout, this, [this] {
        if (pending_)
            Write();
    });
}

TRecoveryCopy::~TRecoveryCopy() = default;

QString TRecoveryCopy::CopyPath(const QString& listPath) const {
    return folder_ + QLatin1Char('/') + PathHash(listPath) + QLatin1Char('-') + run_ +
           QLatin1String(CopySuffix);
}

void TRecoveryCopy::ListChanged(const QString& listPath, const QByteArray& bytes,
                                const QByteArray& baseSha256, const TListFormat& format) {
    // A copy of the list under its former name is no longer what the user has.
    if (!written_.isEmpty() && written_ != CopyPath(listPath))
        Remove();
    listPath_ = listPath;
    bytes_ = bytes;
    baseSha256_ = baseSha256;
    format_ = format;
    unsaved_ = true;
    pending_ = true;
    timer_.start();
}

void TRecoveryCopy::ListSavedOrDiscarded() {
    timer_.stop();
    unsaved_ = false;
    pending_ = false;
    bytes_.clear();
    Remove();
}

bool TRecoveryCopy::WriteNow() {
    timer_.stop();
    if (!unsaved_)
        return true;
    return Write();
}

bool TRecoveryCopy::Lock(const QString& copy) {
    if (lockedCopy_ == copy && lock_)
        return true;
    lock_.reset();
    lockedCopy_.clear();
    QString name = copy;
    auto lock = CopyLock(name);
    bool locked = lock->tryLock(0);
    if (!locked && lock->error() == QLockFile::LockFailedError) {
        // A live program holds a lock of this name: this run takes another name.
        run_ = RunName();
        name = CopyPath(listPath_);
        lock = CopyLock(name);
        locked = lock->tryLock(0);
    }
    if (!locked) {
        const int error = errno;
        Report(lock->error() == QLockFile::PermissionError
                   ? Failed(TFailureKind::NoFolderPermission, name)
               : lock->error() == QLockFile::LockFailedError
                   ? Failed(TFailureKind::FileBusy, name)
                   : DiagnoseFileFailure(LockPathOf(name), TFileAccess::Write, error));
        return false;
    }
    lock_ = std::move(lock);
    lockedCopy_ = name;
    return true;
}

bool TRecoveryCopy::Write() {
    pending_ = false;
    const QString copy = CopyPath(listPath_);
    // The next run reads no larger copy than a list file: one it could not read protects nothing.
    if (bytes_.size() > MaxListFileSize) {
        Report(Failed(TFailureKind::ListTooLarge, copy,
                      QString::number(MaxListFileSize / (1024 * 1024))));
        return false;
    }
    if (const TFailure folder = MakeFolder(folder_, copy); !folder.Ok()) {
        Report(folder);
        return false;
    }
    if (!Lock(copy))
        return false;
    // The lock may have given the run another name.
    const QString named = CopyPath(listPath_);
    TCopySide side;
    side.ListPath = listPath_.isEmpty() ? QString() : QFileInfo(listPath_).absoluteFilePath();
    side.Recorded = true;
    side.Lines = LinesOf(bytes_);
    side.Sha256 = QCryptographicHash::hash(bytes_, QCryptographicHash::Sha256);
    side.BaseSha256 = listPath_.isEmpty() ? QByteArray() : baseSha256_;
    side.Format = format_;
    // The side file first: a copy is never on disk without the name of its list.
    TFailure failure = WriteOwnFile(SidePathOf(named), SideFileBytes(side));
    if (failure.Ok())
        failure = WriteOwnFile(named, bytes_);
    if (!failure.Ok()) {
        if (written_ != named)
            ::unlink(QFile::encodeName(SidePathOf(named)).constData());
        // The copy that is there holds an older state of the list: the next write tries again.
        pending_ = true;
        Report(failure);
        return false;
    }
    // A copy under the run's former name is this run's too, and no longer what the user has.
    if (!written_.isEmpty() && written_ != named)
        RemoveCopyFiles(written_);
    written_ = named;
    lastFailure_ = {};
    failureTold_ = false;
    return true;
}

void TRecoveryCopy::Report(const TFailure& failure) {
    lastFailure_ = failure;
    if (failureTold_)
        return;
    failureTold_ = true;
    std::fprintf(
        stderr, "kvarelon: изменения не защищены от сбоя: копия списка не записана в %s: %s\n",
        qUtf8Printable(QDir::toNativeSeparators(failure.Path)), qUtf8Printable(failure.Reason()));
    std::fflush(stderr);
    emit WriteFailed(failure);
}

void TRecoveryCopy::Remove() {
    if (!written_.isEmpty())
        RemoveCopyFiles(written_);
    written_.clear();
    lock_.reset();
    lockedCopy_.clear();
}

} // namespace kvarelon
