/*
 * Deletes the temporary files that interrupted saves left beside a list. It walks the list's
 * folder once and puts each entry through checks of rising cost: the name, then the file's status,
 * then its contents by hash. An entry that fails a check stays where it is, and so does one that
 * cannot be examined or read.
 */
#include "list/save_leftovers.h"

#include "list/list_file.h"
#include "platform/own_files.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kvarelon {

namespace {

// The random part of a save's temporary name.
constexpr qsizetype RandomLetters = 6;
// A temporary file younger than this may belong to a save under way.
constexpr qint64 SaveUnderWaySeconds = 60;

bool IsLetterOrDigit(char ch) {
    return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9');
}

// Whether name is "<list name>.XXXXXX".
bool IsSaveTemporaryName(const QByteArray& name, const QByteArray& listName) {
    // The length test comes first, so the index of the dot is within the name. For "a.txt" only
    // names of 5 + 1 + 6 = 12 bytes go on.
    if (name.size() != listName.size() + 1 + RandomLetters || !name.startsWith(listName) ||
        name[listName.size()] != '.')
        return false;
    for (qsizetype i = listName.size() + 1; i < name.size(); ++i) {
        if (!IsLetterOrDigit(name[i]))
            return false;
    }
    return true;
}

} // namespace

int RemoveSaveLeftovers(const QString& listPath, const QByteArray& sha256) {
    const QFileInfo list(listPath);
    // Folder and list name are encoded to bytes because readdir gives raw bytes to compare with.
    const QByteArray folder = QFile::encodeName(list.absolutePath());
    const QByteArray listName = QFile::encodeName(list.fileName());
    DIR* const dir = ::opendir(folder.constData());
    if (dir == nullptr)
        return 0;
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    int removed = 0;
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (!IsSaveTemporaryName(name, listName))
            continue;
        struct stat info {};
        // A link is judged as itself, so it fails the regular file test. A modification time ahead
        // of now gives a negative age and counts as too recent; an age of exactly 60 seconds
        // passes.
        if (::fstatat(::dirfd(dir), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISREG(info.st_mode) || info.st_uid != ::geteuid() ||
            now - info.st_mtim.tv_sec < SaveUnderWaySeconds)
            continue;
        const QString path = QFile::decodeName(folder + '/' + name);
        const std::optional<QByteArray> bytes = ReadOwnFile(path, MaxListFileSize);
        // Removal is the last condition, so a file that could not be deleted is not counted.
        if (bytes && QCryptographicHash::hash(*bytes, QCryptographicHash::Sha256) == sha256 &&
            QFile::remove(path))
            ++removed;
    }
    ::closedir(dir);
    return removed;
}

} // namespace kvarelon
