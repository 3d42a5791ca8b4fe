#include "list/recovery_scan.h"

#include "platform/own_files.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <algorithm>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kvarelon {

namespace {

// A half-written file older than this is no longer being written.
constexpr qint64 TemporaryAgeMs = 3600 * 1000;

qint64 Milliseconds(const struct timespec& time) {
    return qint64{time.tv_sec} * 1000 + time.tv_nsec / 1000000;
}

// What the folder holds under one stem.
struct TStemFiles {
    bool Copy = false;
    bool CopyRegular = false; // the copy is a regular file itself, not a link or a folder
    qint64 CopyWrittenMs = 0;
    bool Side = false;
    bool Lock = false;
};

void Unlink(const QString& path) {
    ::unlink(QFile::encodeName(path).constData());
}

// Removes the files of a stem whose lock is free (or was never taken): false, with nothing
// removed, while a running program holds it.
bool RemoveStem(const QString& copyPath, bool hasLock) {
    std::unique_ptr<QLockFile> lock;
    if (hasLock) {
        lock = CopyLock(copyPath);
        if (!lock->tryLock(0))
            return false;
    }
    Unlink(copyPath);
    Unlink(SidePathOf(copyPath));
    // Unlocking removes the lock file.
    return true;
}

// The list file's path with its links resolved, as far as it exists.
QString RealPathOf(const QString& listPath) {
    const QFileInfo list(listPath);
    if (list.exists())
        return list.canonicalFilePath();
    const QString folder = QFileInfo(list.absolutePath()).canonicalFilePath();
    return folder.isEmpty() ? QDir::cleanPath(listPath)
                            : folder + QLatin1Char('/') + list.fileName();
}

bool ListHoldsBytes(const QString& listPath, const QByteArray& sha256) {
    QCryptographicHash digest(QCryptographicHash::Sha256);
    return ReadListLines(
               listPath, [](const TListLine&) {}, &digest)
               .Ok() &&
           digest.result() == sha256;
}

enum class TLook : std::uint8_t { Offered, Removed, Ignored, Running };

// Looks at one copy whose file is a regular file; adds it to scan when it is worth offering.
TLook LookAt(const QString& copyPath, const TStemFiles& files, qint64 nowMs, TRecoveryScan& scan) {
    // Held while the copy is looked at, so that no run starts to keep it meanwhile.
    std::unique_ptr<QLockFile> lock;
    if (files.Lock) {
        lock = CopyLock(copyPath);
        if (!lock->tryLock(0))
            return TLook::Running;
    }
    const std::optional<QByteArray> sideBytes = ReadOwnFile(SidePathOf(copyPath), MaxSideFileSize);
    const std::optional<TCopySide> side = sideBytes ? ParseSideFile(*sideBytes) : std::nullopt;
    // Only a copy named after the list it names is the program's: a side file naming any other
    // file would have the program write a file the user never opened.
    if (!side || (!side->ListPath.isEmpty() && !QDir::isAbsolutePath(side->ListPath)) ||
        HashOfStem(StemOfCopy(copyPath)) != PathHash(side->ListPath))
        return TLook::Ignored;
    if (nowMs - files.CopyWrittenMs > qint64{MaxCopyAgeDays} * 24 * 3600 * 1000) {
        Unlink(copyPath);
        Unlink(SidePathOf(copyPath));
        return TLook::Removed;
    }
    const std::optional<QByteArray> bytes = ReadOwnFile(copyPath, MaxListFileSize);
    if (!bytes)
        return TLook::Ignored;
    const TListFileContents contents = ParseListFile(*bytes);
    const QByteArray sha256 = QCryptographicHash::hash(*bytes, QCryptographicHash::Sha256);
    TFoundCopy found;
    found.CopyPath = copyPath;
    found.ListPath = side->ListPath;
    found.Written = QDateTime::fromMSecsSinceEpoch(files.CopyWrittenMs);
    found.People = static_cast<qsizetype>(contents.Lines.size());
    if (side->Recorded) {
        found.Lines = side->Lines;
        found.Damaged = sha256 != side->Sha256;
    } else {
        // An earlier version wrote only lines that read.
        found.Lines = found.People + static_cast<qsizetype>(contents.Kept.size());
        found.Damaged = contents.DroppedCount > 0;
    }
    if (!found.ListPath.isEmpty()) {
        struct stat list {};
        if (::stat(QFile::encodeName(found.ListPath).constData(), &list) == 0) {
            // A save would aim at a folder, a device or a pipe: never offered.
            if (!S_ISREG(list.st_mode))
                return TLook::Ignored;
            if (!found.Damaged && list.st_size == bytes->size() &&
                ListHoldsBytes(found.ListPath, sha256)) {
                Unlink(copyPath);
                Unlink(SidePathOf(copyPath));
                return TLook::Removed;
            }
            // Where the run said what the file held when it last read or wrote it, any other
            // bytes are a change; otherwise a file written after the copy is taken for one.
            found.ListChangedSince = side->BaseSha256.isEmpty()
                                         ? Milliseconds(list.st_mtim) > files.CopyWrittenMs
                                         : !ListHoldsBytes(found.ListPath, side->BaseSha256);
        }
        found.RealPath = RealPathOf(found.ListPath);
    }
    scan.Copies.push_back(std::move(found));
    return TLook::Offered;
}

void Count(TLook look, TRecoveryScan& scan) {
    switch (look) {
    case TLook::Offered:
        break;
    case TLook::Removed:
        ++scan.Removed;
        break;
    case TLook::Ignored:
        ++scan.Ignored;
        break;
    case TLook::Running:
        ++scan.Running;
        break;
    }
}

} // namespace

TRecoveryScan ScanRecoveryFolder(const QString& folder, const QDateTime& now) {
    TRecoveryScan scan;
    DIR* const dir = ::opendir(QFile::encodeName(folder).constData());
    if (dir == nullptr)
        return scan;
    const qint64 nowMs = now.toMSecsSinceEpoch();
    const QString copySuffix = QLatin1String(CopySuffix);
    const QString sideSuffix = QLatin1String(SideSuffix);
    const QString lockSuffix = QLatin1String(LockSuffix);
    QHash<QString, TStemFiles> stems;
    std::vector<QString> temporaries;
    while (const dirent* entry = ::readdir(dir)) {
        const QString name = QFile::decodeName(entry->d_name);
        if (name.startsWith(QLatin1Char('.')))
            continue;
        if (IsTemporaryName(name)) {
            temporaries.push_back(name);
        } else if (name.endsWith(copySuffix)) {
            TStemFiles& files = stems[name.chopped(copySuffix.size())];
            files.Copy = true;
            struct stat info {};
            if (::fstatat(::dirfd(dir), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 &&
                S_ISREG(info.st_mode)) {
                files.CopyRegular = true;
                files.CopyWrittenMs = Milliseconds(info.st_mtim);
            }
        } else if (name.endsWith(sideSuffix)) {
            stems[name.chopped(sideSuffix.size())].Side = true;
        } else if (name.endsWith(lockSuffix)) {
            stems[name.chopped(lockSuffix.size())].Lock = true;
        }
    }
    const QString base = folder + QLatin1Char('/');
    // The copies, newest first: the newest are looked at, the oldest of the rest removed when
    // they are stale.
    std::vector<std::pair<QString, TStemFiles>> copies;
    for (auto stem = stems.cbegin(); stem != stems.cend(); ++stem) {
        if (!stem->Copy)
            continue;
        if (!stem->CopyRegular)
            ++scan.Ignored; // a link or a folder named like a copy is no copy of the program's
        else
            copies.emplace_back(stem.key(), stem.value());
    }
    std::sort(copies.begin(), copies.end(), [](const auto& a, const auto& b) {
        return a.second.CopyWrittenMs > b.second.CopyWrittenMs;
    });
    const std::size_t looked = std::min<std::size_t>(copies.size(), MaxCopiesLookedAt);
    for (std::size_t i = 0; i < looked; ++i)
        Count(LookAt(base + copies[i].first + copySuffix, copies[i].second, nowMs, scan), scan);
    const qint64 staleMs = nowMs - qint64{MaxCopyAgeDays} * 24 * 3600 * 1000;
    for (std::size_t i = copies.size(); i > looked; --i) {
        const auto& [stem, files] = copies[i - 1];
        if (scan.Removed < MaxRemovalsPerScan && files.CopyWrittenMs < staleMs &&
            RemoveStem(base + stem + copySuffix, files.Lock))
            ++scan.Removed;
        else
            ++scan.Left;
    }
    // Side and lock files without their copy: a program killed between writing the side file
    // and the copy, or an earlier version's leftovers.
    for (auto stem = stems.cbegin(); stem != stems.cend(); ++stem) {
        if (stem->Copy || scan.Removed >= MaxRemovalsPerScan)
            continue;
        if (RemoveStem(base + stem.key() + copySuffix, stem->Lock))
            ++scan.Removed;
    }
    for (const QString& name : temporaries) {
        struct stat info {};
        if (scan.Removed >= MaxRemovalsPerScan)
            break;
        if (::fstatat(::dirfd(dir), QFile::encodeName(name).constData(), &info,
                      AT_SYMLINK_NOFOLLOW) == 0 &&
            nowMs - Milliseconds(info.st_mtim) > TemporaryAgeMs) {
            Unlink(base + name);
            ++scan.Removed;
        }
    }
    ::closedir(dir);
    // Copies written within the same tick of the clock keep an order of their own.
    std::sort(scan.Copies.begin(), scan.Copies.end(), [](const TFoundCopy& a, const TFoundCopy& b) {
        return a.Written != b.Written ? a.Written < b.Written : a.CopyPath < b.CopyPath;
    });
    return scan;
}

std::vector<TFoundCopy> FindRecoveryCopies(const QString& folder) {
    std::vector<TFoundCopy> copies = ScanRecoveryFolder(folder).Copies;
    copies.erase(std::remove_if(
                     copies.begin(), copies.end(),
                     [](const TFoundCopy& copy) { return copy.Damaged || copy.ListChangedSince; }),
                 copies.end());
    return copies;
}

QString RecoveryCopyDamage(const TFoundCopy& copy) {
    if (!copy.Damaged)
        return {};
    const auto ending = [](qsizetype number, const char* one, const char* few, const char* many) {
        const qsizetype tens = number % 100;
        const qsizetype units = number % 10;
        if (tens >= 11 && tens <= 14)
            return QString::fromUtf8(many);
        if (units == 1)
            return QString::fromUtf8(one);
        return QString::fromUtf8(units >= 2 && units <= 4 ? few : many);
    };
    return QStringLiteral("копия повреждена: %1 %2 %3 из %4 %5")
        .arg(ending(copy.People, "прочитан", "прочитано", "прочитано"))
        .arg(copy.People)
        .arg(ending(copy.People, "человек", "человека", "человек"))
        .arg(copy.Lines)
        .arg(ending(copy.Lines, "строки", "строк", "строк"));
}

TListReadResult ReadRecoveryCopy(const QString& copyPath) {
    TListReadResult result;
    const std::optional<QByteArray> bytes = ReadOwnFile(copyPath, MaxListFileSize, &result.Status);
    if (!bytes)
        return result;
    result.Contents = ParseListFile(*bytes);
    result.Size = bytes->size();
    return result;
}

bool RemoveRecoveryCopy(const QString& copyPath) {
    struct stat info {};
    const bool hasLock = ::lstat(QFile::encodeName(LockPathOf(copyPath)).constData(), &info) == 0;
    return RemoveStem(copyPath, hasLock);
}

} // namespace kvarelon
