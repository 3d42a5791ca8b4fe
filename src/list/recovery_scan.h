#pragma once

#include "list/list_file.h"
#include "list/people_difference.h"
#include "list/recovery_files.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

namespace kvarelon {

// A recovery copy found at start-up.
struct TFoundCopy {
    QString CopyPath;
    QString ListPath; // absolute, as the copy names it; empty: the list had no file
    QDateTime Written;
    // Where a save of the restored list would write: ListPath with its links resolved. The
    // offer shows this path, and only then is the list bound to ListPath.
    QString RealPath;
    qsizetype People = 0; // lines of the copy that read as people
    qsizetype Lines = 0;  // lines the copy held when it was written (for an older copy: holds)
    // The copy is not what its program wrote (other bytes, cut short), or lines of it do not
    // read: it must not be taken back without saying so (RecoveryCopyDamage).
    bool Damaged = false;
    // The list file no longer holds what the copy's run last read or wrote there (or, where
    // the run did not say, was written after the copy): another program saved changes the
    // copy does not hold. A restored list asks before it is saved over them.
    bool ListChangedSince = false;
    // How the copy is written (its side file says), and so how the list taken back is saved.
    TListFormat Format;
    // How the copy's people differ from its list file's as it is now; nothing where there is no
    // file to compare with (none named, gone, unreadable).
    std::optional<TPeopleDifference> Difference;
};

// What the scan of the copies' folder found, and what it removed.
struct TRecoveryScan {
    // The copies worth offering back, oldest first: those of lists without a file, and those
    // of lists whose file does not hold the copy's bytes; none that a running program keeps.
    std::vector<TFoundCopy> Copies;
    int Removed = 0;   // stale copies and leftovers, see ScanRecoveryFolder
    int Ignored = 0;   // files that only look like copies, left as they are
    int Running = 0;   // copies that running programs keep
    int Left = 0;      // copies not looked at this time, for a later run
    bool More = false; // the folder holds more files than the scan reads at a time
};

// A copy not written for this long belongs to no one any more.
inline constexpr int MaxCopyAgeDays = 30;
// So that a folder of thousands of files does not hold up the start, the scan reads the names
// of this many files of the folder at most, looks at this many copies among them, newest
// first, and removes at most this many stale files, oldest first.
inline constexpr int MaxFilesRead = 1000;
inline constexpr int MaxCopiesLookedAt = 32;
inline constexpr int MaxRemovalsPerScan = 50;

// Goes through the copies' folder at start-up. It reads only regular files (never through a
// link, never more than a list file's size), and passes over (leaves) a copy whose name is not
// the hash of the list it names, whose side file does not read, or whose list path now names a
// folder, a device or a pipe. It removes copies older than MaxCopyAgeDays, copies whose list
// file now holds exactly their bytes (the list was saved since), side and lock files without
// their copy and fresh files a killed program left half-written, unless a running program
// keeps them.
TRecoveryScan ScanRecoveryFolder(const QString& folder = RecoveryFolder(),
                                 const QDateTime& now = QDateTime::currentDateTime());

// Looks at one copy in the copies' folder as the scan does (the same checks, and it may remove
// a stale one in the same way): what it found, or nothing when the copy is not one to offer
// (gone, not a regular file, kept by a running program, passed over or removed).
std::optional<TFoundCopy> LookAtRecoveryCopy(const QString& copyPath,
                                             const QDateTime& now = QDateTime::currentDateTime());

// The copies that a plain question may offer back: of ScanRecoveryFolder's, those that are
// not damaged and whose list file was not changed after them. The others stay in the folder.
std::vector<TFoundCopy> FindRecoveryCopies(const QString& folder = RecoveryFolder());

// Reads a found copy as a list file (its kept lines too), but only a regular file itself, never
// through a link, and of a list file's size at most; in the format its side file records.
TListReadResult ReadRecoveryCopy(const QString& copyPath);

// Removes a copy with its side and lock files, unless a running program keeps it. True when
// they are gone.
bool RemoveRecoveryCopy(const QString& copyPath);

} // namespace kvarelon
