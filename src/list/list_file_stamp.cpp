/*
 * Takes a regular file's size, times and identity from stat, and for a full stamp adds the SHA-256
 * of its bytes from one read. Stamps are then compared by their stat values, without reading the
 * file again.
 */
#include "list/list_file_stamp.h"

#include "list/list_file.h"

#include <QCryptographicHash>
#include <QFile>

#include <sys/stat.h>

namespace kvarelon {

namespace {

// Widened before multiplying; 2 s and 5 ns give 2000000005.
qint64 Nanoseconds(const struct timespec& time) {
    return qint64{time.tv_sec} * 1000000000 + time.tv_nsec;
}

} // namespace

std::optional<TListFileStamp> ListFileStatOf(const QString& path) {
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
    TListFileStamp stamp;
    stamp.Size = info.st_size;
    stamp.ModifiedNs = Nanoseconds(info.st_mtim);
    stamp.ChangedNs = Nanoseconds(info.st_ctim);
    stamp.Modified = QDateTime::fromMSecsSinceEpoch(stamp.ModifiedNs / 1000000, Qt::UTC);
    stamp.Inode = info.st_ino;
    stamp.Device = info.st_dev;
    return stamp;
}

std::optional<TListFileStamp> ListFileStampOf(const QString& path) {
    std::optional<TListFileStamp> stamp = ListFileStatOf(path);
    if (!stamp)
        return std::nullopt;
    QCryptographicHash digest(QCryptographicHash::Sha256);
    qint64 size = 0;
    // The lines are ignored, but a file ReadListLines refuses, such as one too large, gets no
    // stamp.
    if (!ReadListLines(
             path, [](const TListLine&) {}, &digest, &size)
             .Ok())
        return std::nullopt;
    // Replaces stat's size, so that Size and Sha256 describe the same read.
    stamp->Size = size;
    stamp->Sha256 = digest.result();
    return stamp;
}

bool SameListFileStat(const std::optional<TListFileStamp>& a,
                      const std::optional<TListFileStamp>& b) {
    // Two empty stamps do not match. Sha256 is not compared, so a stamp without a hash can match a
    // full one.
    return a && b && a->Size == b->Size && a->ModifiedNs == b->ModifiedNs &&
           a->ChangedNs == b->ChangedNs && a->Inode == b->Inode && a->Device == b->Device;
}

} // namespace kvarelon
