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
    // When the copy was written; 0 until the scan asks the disk (it does so for few copies).
    qint64 CopyWrittenMs = 0;
    // When the copy's run started, from its name ("<hash>-<pid>-<msecs>-<random>"); 0 where
    // the name does not say (an earlier version's copy).
    qint64 RunStartMs = 0;
    bool Side = false;
    bool Lock = false;
};

qint64 RunStartOf(const QString& stem) {
    bool number = false;
    const qint64 start = stem.section(QLatin1Char('-'), 2, 2).toLongLong(&number);
    return number ? start : 0;
}

// When the file was written, asked of the disk; 0 when it cannot say.
qint64 WrittenMs(int folder, const QString& name) {
    struct stat info {};
    return ::fstatat(folder, QFile::encodeName(name).constData(), &info, AT_SYMLINK_NOFOLLOW) == 0
               ? Milliseconds(info.st_mtim)
               : 0;
}

void Unlink(const QString& path) {
    ::unlink(QFile::encodeName(path).constData());
}

bool Exists(const QString& path) {
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0;
}

// The lock of a copy, taken: nothing while a running program holds it. A copy without a lock
// file has no program (the scan asks the disk, not its list of names, which may be cut short).
std::optional<std::unique_ptr<QLockFile>> TakeLock(const QString& copyPath) {
    if (!Exists(LockPathOf(copyPath)))
        return std::unique_ptr<QLockFile>();
    auto lock = CopyLock(copyPath);
    if (!lock->tryLock(0))
        return std::nullopt;
    return lock;
}

// Removes a copy and its side file unless a running program keeps them: false, with nothing
// removed, while it does. With copy false, only the side file (and the lock) of a copy that
// is not there.
bool RemoveStem(const QString& copyPath, bool copy = true) {
    const std::optional<std::unique_ptr<QLockFile>> lock = TakeLock(copyPath);
    if (!lock)
        return false;
    if (copy)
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

// What the scan learns of the list files the copies name, each read once however many copies
// name it.
struct TListFiles {
    QHash<QString, QByteArray> Hashes;  // the SHA-256 of each file's bytes; empty: unreadable
    QHash<QString, TPeopleKeys> People; // PersonKey of each accepted line
    QHash<QString, QString> RealPaths;

    bool HoldsBytes(const QString& listPath, const QByteArray& sha256) {
        const QByteArray& known = Read(listPath);
        return !known.isEmpty() && known == sha256;
    }
    std::optional<TPeopleDifference> Compare(const QString& listPath,
                                             const std::vector<QByteArray>& copyPeople) {
        if (Read(listPath).isEmpty())
            return std::nullopt;
        return CompareWithListFile(copyPeople, People[listPath], listPath);
    }
    const QByteArray& Read(const QString& listPath) {
        auto known = Hashes.find(listPath);
        if (known == Hashes.end()) {
            QCryptographicHash digest(QCryptographicHash::Sha256);
            std::vector<std::uint64_t> people;
            const auto keep = [&people](const TListLine& line) {
                if (line.Accepted)
                    people.push_back(PersonKey(line.Text));
            };
            const bool read = ReadListLines(listPath, keep, &digest).Ok();
            People.insert(listPath, PeopleKeys(std::move(people)));
            known = Hashes.insert(listPath, read ? digest.result() : QByteArray());
        }
        return *known;
    }
    QString RealPath(const QString& listPath) {
        auto known = RealPaths.find(listPath);
        if (known == RealPaths.end())
            known = RealPaths.insert(listPath, RealPathOf(listPath));
        return *known;
    }
};

enum class TLook : std::uint8_t { Offered, Removed, Ignored, Running };

// Looks at one copy whose file is a regular file; adds it to scan when it is worth offering.
TLook LookAt(const QString& copyPath, const TStemFiles& files, qint64 nowMs, TListFiles& lists,
             TRecoveryScan& scan) {
    // Held while the copy is looked at, so that no run starts to keep it meanwhile.
    const std::optional<std::unique_ptr<QLockFile>> lock = TakeLock(copyPath);
    if (!lock)
        return TLook::Running;
    const std::optional<QByteArray> sideBytes = ReadOwnFile(SidePathOf(copyPath), MaxSideFileSize);
    const std::optional<TCopySide> side = sideBytes ? ParseSideFile(*sideBytes) : std::nullopt;
    // Only a copy named after the list it names is the program's: a side file naming any other
    // file would have the program write a file the user never opened.
    if (!side || (!side->ListPath.isEmpty() && !QDir::isAbsolutePath(side->ListPath)) ||
        HashOfStem(StemOfCopy(copyPath)) != PathHash(side->ListPath))
        return TLook::Ignored;
    // A copy the disk says nothing about is not judged by its age.
    if (files.CopyWrittenMs == 0)
        return TLook::Ignored;
    if (nowMs - files.CopyWrittenMs > qint64{MaxCopyAgeDays} * 24 * 3600 * 1000) {
        Unlink(copyPath);
        Unlink(SidePathOf(copyPath));
        return TLook::Removed;
    }
    const std::optional<QByteArray> bytes = ReadOwnFile(copyPath, MaxListFileSize);
    if (!bytes)
        return TLook::Ignored;
    const TListFileContents contents = ParseListFile(*bytes, side->Format);
    const QByteArray sha256 = QCryptographicHash::hash(*bytes, QCryptographicHash::Sha256);
    TFoundCopy found;
    found.CopyPath = copyPath;
    found.ListPath = side->ListPath;
    found.Written = QDateTime::fromMSecsSinceEpoch(files.CopyWrittenMs);
    found.People = static_cast<qsizetype>(contents.Lines.size());
    found.Format = side->Format;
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
                lists.HoldsBytes(found.ListPath, sha256)) {
                Unlink(copyPath);
                Unlink(SidePathOf(copyPath));
                return TLook::Removed;
            }
            // Where the run said what the file held when it last read or wrote it, any other
            // bytes are a change; otherwise a file written after the copy is taken for one.
            found.ListChangedSince = side->BaseSha256.isEmpty()
                                         ? Milliseconds(list.st_mtim) > files.CopyWrittenMs
                                         : !lists.HoldsBytes(found.ListPath, side->BaseSha256);
            found.Difference = lists.Compare(found.ListPath, contents.Lines);
        }
        found.RealPath = lists.RealPath(found.ListPath);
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
    int read = 0;
    while (const dirent* entry = ::readdir(dir)) {
        if (entry->d_name[0] == '.')
            continue;
        if (read++ == MaxFilesRead) {
            scan.More = true;
            break;
        }
        const QString name = QFile::decodeName(entry->d_name);
        if (IsTemporaryName(name)) {
            temporaries.push_back(name);
        } else if (name.endsWith(copySuffix)) {
            const QString stem = name.chopped(copySuffix.size());
            TStemFiles& files = stems[stem];
            files.Copy = true;
            files.RunStartMs = RunStartOf(stem);
            // The kind of file comes with its name, without a look at the file, where the file
            // system tells it.
            struct stat info {};
            files.CopyRegular =
                entry->d_type == DT_REG ||
                (entry->d_type == DT_UNKNOWN &&
                 ::fstatat(::dirfd(dir), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 &&
                 S_ISREG(info.st_mode));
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
    // Newest first, as far as the names tell (copies are written by runs started after one
    // another); where a name does not tell, the disk does. Only the copies looked at and those
    // that may be stale are looked up on the disk: a folder of thousands costs its names.
    for (auto& [stem, files] : copies) {
        if (files.RunStartMs == 0)
            files.RunStartMs = files.CopyWrittenMs = WrittenMs(::dirfd(dir), stem + copySuffix);
    }
    std::sort(copies.begin(), copies.end(), [](const auto& a, const auto& b) {
        return a.second.RunStartMs != b.second.RunStartMs
                   ? a.second.RunStartMs > b.second.RunStartMs
                   : a.first < b.first;
    });
    const std::size_t looked = std::min<std::size_t>(copies.size(), MaxCopiesLookedAt);
    TListFiles lists;
    for (std::size_t i = 0; i < looked; ++i) {
        auto& [stem, files] = copies[i];
        if (files.CopyWrittenMs == 0)
            files.CopyWrittenMs = WrittenMs(::dirfd(dir), stem + copySuffix);
        Count(LookAt(base + stem + copySuffix, files, nowMs, lists, scan), scan);
    }
    // Each kind of leftover gets a bounded number of looks at the disk.
    const qint64 staleMs = nowMs - qint64{MaxCopyAgeDays} * 24 * 3600 * 1000;
    int looks = 0;
    for (std::size_t i = copies.size(); i > looked; --i) {
        auto& [stem, files] = copies[i - 1];
        // A copy written within the month has a run started before it, and this is the oldest
        // end: a run started within the month ends the search.
        if (looks >= MaxRemovalsPerScan || files.RunStartMs >= staleMs) {
            scan.Left += static_cast<int>(i - looked);
            break;
        }
        ++looks;
        if (files.CopyWrittenMs == 0)
            files.CopyWrittenMs = WrittenMs(::dirfd(dir), stem + copySuffix);
        if (files.CopyWrittenMs != 0 && files.CopyWrittenMs < staleMs &&
            RemoveStem(base + stem + copySuffix))
            ++scan.Removed;
        else
            ++scan.Left;
    }
    // Side and lock files without their copy: a program killed between writing the side file
    // and the copy, or an earlier version's leftovers.
    looks = 0;
    for (auto stem = stems.cbegin(); stem != stems.cend() && looks < MaxRemovalsPerScan; ++stem) {
        if (stem->Copy)
            continue;
        ++looks;
        // A copy past the names read is still there.
        const QString copy = base + stem.key() + copySuffix;
        if (!Exists(copy) && RemoveStem(copy, false))
            ++scan.Removed;
    }
    looks = 0;
    for (const QString& name : temporaries) {
        if (looks++ >= MaxRemovalsPerScan)
            break;
        const qint64 written = WrittenMs(::dirfd(dir), name);
        if (written != 0 && nowMs - written > TemporaryAgeMs) {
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

std::optional<TFoundCopy> LookAtRecoveryCopy(const QString& copyPath, const QDateTime& now) {
    struct stat info {};
    if (::lstat(QFile::encodeName(copyPath).constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
    TStemFiles files;
    files.Copy = files.CopyRegular = true;
    files.CopyWrittenMs = Milliseconds(info.st_mtim);
    TListFiles lists;
    TRecoveryScan scan;
    if (LookAt(copyPath, files, now.toMSecsSinceEpoch(), lists, scan) != TLook::Offered)
        return std::nullopt;
    return std::move(scan.Copies.front());
}

std::vector<TFoundCopy> FindRecoveryCopies(const QString& folder) {
    std::vector<TFoundCopy> copies = ScanRecoveryFolder(folder).Copies;
    copies.erase(std::remove_if(
                     copies.begin(), copies.end(),
                     [](const TFoundCopy& copy) { return copy.Damaged || copy.ListChangedSince; }),
                 copies.end());
    return copies;
}

TListReadResult ReadRecoveryCopy(const QString& copyPath) {
    TListReadResult result;
    const std::optional<QByteArray> bytes = ReadOwnFile(copyPath, MaxListFileSize, &result.Status);
    if (!bytes)
        return result;
    // A copy without a side file that reads is judged as any list file is.
    const std::optional<QByteArray> sideBytes = ReadOwnFile(SidePathOf(copyPath), MaxSideFileSize);
    const std::optional<TCopySide> side = sideBytes ? ParseSideFile(*sideBytes) : std::nullopt;
    result.Contents =
        ParseListFile(*bytes, side ? std::optional<TListFormat>(side->Format) : std::nullopt);
    result.Size = bytes->size();
    return result;
}

bool RemoveRecoveryCopy(const QString& copyPath) {
    return RemoveStem(copyPath);
}

} // namespace kvarelon
