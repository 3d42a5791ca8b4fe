#include "platform/file_errors.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <climits>

#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace kvarelon {

namespace {

// Longest name of one file in bytes on the usual Linux file systems.
constexpr int LongestName = NAME_MAX;
// QSaveFile puts its temporary file beside the target under the target's name and a suffix
// of up to this many bytes.
constexpr int TemporarySuffix = 7;

bool OnReadOnlyDisk(const QString& folder) {
    struct statvfs info {};
    return statvfs(QFile::encodeName(folder).constData(), &info) == 0 &&
           (info.f_flag & ST_RDONLY) != 0;
}

// What the system says when it follows the path to its end: 0 when it leads to something.
int FollowError(const QString& path) {
    struct stat info {};
    return stat(QFile::encodeName(path).constData(), &info) == 0 ? 0 : errno;
}

bool Accessible(const QString& path, int mode) {
    return access(QFile::encodeName(path).constData(), mode) == 0;
}

} // namespace

TFailureKind FailureOfSystemError(int systemError) {
    switch (systemError) {
    case ENOENT:
        return TFailureKind::NoSuchFile;
    case ENOTDIR:
        return TFailureKind::NoSuchFolder;
    case EISDIR:
        return TFailureKind::IsFolder;
    case EACCES:
    case EPERM:
        return TFailureKind::NoFilePermission;
    case ENOSPC:
        return TFailureKind::DiskFull;
    case EDQUOT:
        return TFailureKind::QuotaExceeded;
    case EROFS:
        return TFailureKind::ReadOnlyDisk;
    case ENAMETOOLONG:
        return TFailureKind::NameTooLong;
    case ELOOP:
        return TFailureKind::SymlinkLoop;
    case EMFILE:
    case ENFILE:
        return TFailureKind::TooManyOpenFiles;
    case ENOMEM:
        return TFailureKind::OutOfMemory;
    case EFBIG:
    case EOVERFLOW:
        return TFailureKind::FileTooLarge;
    case EBUSY:
    case ETXTBSY:
        return TFailureKind::FileBusy;
    default:
        return TFailureKind::InputOutput;
    }
}

TFailure DiagnoseFileFailure(const QString& path, TFileAccess access, int systemError) {
    const QFileInfo target(path);
    const QString folder = target.absolutePath();
    const bool writing = access == TFileAccess::Write;
    if (systemError == ENAMETOOLONG || QFile::encodeName(target.fileName()).size() > LongestName ||
        (writing && QFile::encodeName(target.fileName()).size() > LongestName - TemporarySuffix &&
         systemError != ENOSPC && systemError != EDQUOT))
        return Failed(TFailureKind::NameTooLong, path);
    // A loop of links looks like a missing file to every other test below.
    if (systemError == ELOOP || FollowError(path) == ELOOP)
        return Failed(TFailureKind::SymlinkLoop, path);
    if (target.isDir())
        return Failed(TFailureKind::IsFolder, path);
    if (!QFileInfo(folder).isDir())
        return Failed(TFailureKind::NoSuchFolder, path);
    if (target.exists() && !target.isFile())
        return Failed(TFailureKind::NotRegularFile, path);
    switch (const TFailureKind error = FailureOfSystemError(systemError)) {
    case TFailureKind::DiskFull:
    case TFailureKind::QuotaExceeded:
    case TFailureKind::TooManyOpenFiles:
    case TFailureKind::OutOfMemory:
    case TFailureKind::FileTooLarge:
    case TFailureKind::FileBusy:
        return Failed(error, path);
    default:
        break;
    }
    if (writing && (systemError == EROFS || OnReadOnlyDisk(folder)))
        return Failed(TFailureKind::ReadOnlyDisk, path);
    if (!writing && !target.exists())
        return Failed(TFailureKind::NoSuchFile, path);
    if (target.exists() && !Accessible(path, writing ? W_OK : R_OK))
        return Failed(TFailureKind::NoFilePermission, path);
    if (writing &&
        (!Accessible(folder, W_OK | X_OK) || systemError == EACCES || systemError == EPERM))
        return Failed(TFailureKind::NoFolderPermission, path);
    if (!writing && (systemError == EACCES || systemError == EPERM))
        return Failed(TFailureKind::NoFilePermission, path);
    return Failed(TFailureKind::InputOutput, path);
}

TFailure WriteWholeFile(const QString& path, const QByteArray& bytes) {
    return WriteWholeFile(path, [&](QIODevice& file) { return file.write(bytes) == bytes.size(); });
}

TFailure WriteWholeFile(const QString& path, const std::function<bool(QIODevice&)>& write) {
    const QFileInfo target(path);
    // A loop of links would otherwise be replaced by the file.
    if (FollowError(path) == ELOOP)
        return Failed(TFailureKind::SymlinkLoop, path);
    // A symbolic link counts as what it leads to.
    if (target.exists() && !target.isFile())
        return DiagnoseFileFailure(path, TFileAccess::Write, 0);

    QSaveFile file(path);
    errno = 0;
    if (!file.open(QIODevice::WriteOnly))
        return DiagnoseFileFailure(path, TFileAccess::Write, errno);
    // Small writes wait in Qt's buffer until the file is flushed, and commit() does not report
    // an error of that last flush: flush first, so that a full disk is noticed before the
    // temporary file takes the target's name.
    errno = 0;
    if (!write(file) || !file.flush()) {
        const int error = file.error() == QFileDevice::ResourceError && errno == 0 ? ENOSPC : errno;
        file.cancelWriting();
        return DiagnoseFileFailure(path, TFileAccess::Write, error);
    }
    errno = 0;
    if (!file.commit())
        return DiagnoseFileFailure(path, TFileAccess::Write, errno);
    return {};
}

} // namespace kvarelon
