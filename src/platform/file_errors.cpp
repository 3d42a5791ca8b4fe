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

TFileFailure Failed(TFileError error, const QString& path) {
    return {error, FileErrorReason(error, path)};
}

} // namespace

QString FileErrorReason(TFileError error, const QString& path) {
    const QString folder = QDir::toNativeSeparators(QFileInfo(path).absolutePath());
    switch (error) {
    case TFileError::None:
        return {};
    case TFileError::NoSuchFile:
        return QStringLiteral("такого файла нет");
    case TFileError::NoSuchFolder:
        return QStringLiteral("нет папки %1").arg(folder);
    case TFileError::IsFolder:
        return QStringLiteral("по этому пути находится папка, а не файл");
    case TFileError::NotRegularFile:
        return QStringLiteral("по этому пути находится не обычный файл, а устройство или канал");
    case TFileError::NoFilePermission:
        return QStringLiteral("нет прав на доступ к этому файлу");
    case TFileError::NoFolderPermission:
        return QStringLiteral("нет прав на запись в папку %1").arg(folder);
    case TFileError::DiskFull:
        return QStringLiteral("на диске не хватает места");
    case TFileError::ReadOnlyDisk:
        return QStringLiteral("диск доступен только для чтения");
    case TFileError::NameTooLong:
        return QStringLiteral("слишком длинное имя файла");
    case TFileError::SymlinkLoop:
        return QStringLiteral("слишком много символических ссылок");
    case TFileError::QuotaExceeded:
        return QStringLiteral("превышена дисковая квота");
    case TFileError::TooManyOpenFiles:
        return QStringLiteral("открыто слишком много файлов");
    case TFileError::OutOfMemory:
        return QStringLiteral("не хватает памяти");
    case TFileError::FileTooLarge:
        return QStringLiteral("файл слишком велик");
    case TFileError::FileBusy:
        return QStringLiteral("файл занят системой или другой программой");
    case TFileError::InputOutput:
        return QStringLiteral("ошибка ввода-вывода");
    }
    return QStringLiteral("ошибка ввода-вывода");
}

TFileError FileErrorOfSystemError(int systemError) {
    switch (systemError) {
    case ENOSPC:
        return TFileError::DiskFull;
    case EDQUOT:
        return TFileError::QuotaExceeded;
    case EROFS:
        return TFileError::ReadOnlyDisk;
    case ENAMETOOLONG:
        return TFileError::NameTooLong;
    case ELOOP:
        return TFileError::SymlinkLoop;
    case EMFILE:
    case ENFILE:
        return TFileError::TooManyOpenFiles;
    case ENOMEM:
        return TFileError::OutOfMemory;
    case EFBIG:
    case EOVERFLOW:
        return TFileError::FileTooLarge;
    case EBUSY:
    case ETXTBSY:
        return TFileError::FileBusy;
    default:
        return TFileError::InputOutput;
    }
}

TFileFailure DiagnoseFileFailure(const QString& path, TFileAccess access, int systemError) {
    const QFileInfo target(path);
    const QString folder = target.absolutePath();
    const bool writing = access == TFileAccess::Write;
    if (systemError == ENAMETOOLONG || QFile::encodeName(target.fileName()).size() > LongestName ||
        (writing && QFile::encodeName(target.fileName()).size() > LongestName - TemporarySuffix &&
         systemError != ENOSPC && systemError != EDQUOT))
        return Failed(TFileError::NameTooLong, path);
    // A loop of links looks like a missing file to every other test below.
    if (systemError == ELOOP || FollowError(path) == ELOOP)
        return Failed(TFileError::SymlinkLoop, path);
    if (target.isDir())
        return Failed(TFileError::IsFolder, path);
    if (!QFileInfo(folder).isDir())
        return Failed(TFileError::NoSuchFolder, path);
    if (target.exists() && !target.isFile())
        return Failed(TFileError::NotRegularFile, path);
    switch (const TFileError error = FileErrorOfSystemError(systemError)) {
    case TFileError::DiskFull:
    case TFileError::QuotaExceeded:
    case TFileError::TooManyOpenFiles:
    case TFileError::OutOfMemory:
    case TFileError::FileTooLarge:
    case TFileError::FileBusy:
        return Failed(error, path);
    default:
        break;
    }
    if (writing && (systemError == EROFS || OnReadOnlyDisk(folder)))
        return Failed(TFileError::ReadOnlyDisk, path);
    if (!writing && !target.exists())
        return Failed(TFileError::NoSuchFile, path);
    if (target.exists() && !Accessible(path, writing ? W_OK : R_OK))
        return Failed(TFileError::NoFilePermission, path);
    if (writing &&
        (!Accessible(folder, W_OK | X_OK) || systemError == EACCES || systemError == EPERM))
        return Failed(TFileError::NoFolderPermission, path);
    if (!writing && (systemError == EACCES || systemError == EPERM))
        return Failed(TFileError::NoFilePermission, path);
    return Failed(TFileError::InputOutput, path);
}

TFileFailure WriteWholeFile(const QString& path, const QByteArray& bytes) {
    return WriteWholeFile(path, [&](QIODevice& file) { return file.write(bytes) == bytes.size(); });
}

TFileFailure WriteWholeFile(const QString& path, const std::function<bool(QIODevice&)>& write) {
    const QFileInfo target(path);
    // A loop of links would otherwise be replaced by the file.
    if (FollowError(path) == ELOOP)
        return Failed(TFileError::SymlinkLoop, path);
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
