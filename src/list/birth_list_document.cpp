#include "list/birth_list_document.h"

#include "list/save_leftovers.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

#include <sys/stat.h>

namespace kvarelon {

namespace {

// How often a file that keeps changing while it is read is read again before the list takes
// one reading of it.
constexpr int ReadAttempts = 3;

qint64 Nanoseconds(const struct timespec& time) {
    return qint64{time.tv_sec} * 1000000000 + time.tv_nsec;
}

// The size, times and identity of the file at path, without its hash; none where no regular
// file is.
std::optional<TListFileStamp> StatOf(const QString& path) {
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

// The stamp of the file at path as it is now; none where no file can be read.
std::optional<TListFileStamp> StampOf(const QString& path) {
    std::optional<TListFileStamp> stamp = StatOf(path);
    if (!stamp)
        return std::nullopt;
    QCryptographicHash digest(QCryptographicHash::Sha256);
    qint64 size = 0;
    if (!ReadListLines(
             path, [](const TListLine&) {}, &digest, &size)
             .Ok())
        return std::nullopt;
    stamp->Size = size;
    stamp->Sha256 = digest.result();
    return stamp;
}

// Whether nothing the system tells about the two files differs: the same bytes, unless a
// program wrote them and set every time back, which the change time does not allow.
bool SameStat(const std::optional<TListFileStamp>& a, const std::optional<TListFileStamp>& b) {
    return a && b && a->Size == b->Size && a->ModifiedNs == b->ModifiedNs &&
           a->ChangedNs == b->ChangedNs && a->Inode == b->Inode && a->Device == b->Device;
}

// The kept lines once an entry is inserted at row: the lines before it and after stand before
// the same entries as before, so the new entry goes before the lines that stood before row.
void KeptAfterInsert(std::vector<TKeptLine>& kept, qsizetype row) {
    for (TKeptLine& line : kept) {
        if (line.Before >= row)
            ++line.Before;
    }
}

// Once the entry at row is deleted, the lines that stood before it stand before the next one.
void KeptAfterDelete(std::vector<TKeptLine>& kept, qsizetype row) {
    for (TKeptLine& line : kept) {
        if (line.Before > row)
            --line.Before;
    }
}

// Once the entries moved (placement[i]: where the entry at i went), each kept line goes with
// the entry it stands before; the lines after the last entry stay last. Lines before the same
// entry keep their order.
void KeptAfterMove(std::vector<TKeptLine>& kept, const std::vector<std::size_t>& placement) {
    const auto count = static_cast<qsizetype>(placement.size());
    for (TKeptLine& line : kept) {
        if (line.Before < count)
            line.Before = static_cast<qsizetype>(placement[static_cast<std::size_t>(line.Before)]);
    }
    std::stable_sort(kept.begin(), kept.end(),
                     [](const TKeptLine& a, const TKeptLine& b) { return a.Before < b.Before; });
}

} // namespace

TBirthListDocument::TBirthListDocument(QObject* parent) : QObject(parent) {}

TBirthListDocument::~TBirthListDocument() = default;

TListLoadResult TBirthListDocument::Load(const QString& path) {
    TListLoadResult result;
    // Whatever stands at the path already (a folder too) is for the reading to judge.
    if (!QFileInfo::exists(path)) {
        result.Status = CreateEmptyListFile(path);
        if (!result.Status.Ok()) {
            result.CreateFailed = true;
            return result;
        }
    }
    // The stamp is the file's size and times before it was read, and the hash of the very
    // bytes read. A file that changed while it was read is read again; one that never stands
    // still keeps the last reading, whose hash matches no later state of the file, so that the
    // next save asks.
    TListReadResult read;
    std::optional<TListFileStamp> stamp;
    for (int attempt = 1;; ++attempt) {
        stamp = StatOf(path);
        QCryptographicHash digest(QCryptographicHash::Sha256);
        read = ReadListFile(path, &digest);
        if (!read.Status.Ok()) {
            result.Status = read.Status;
            return result;
        }
        const bool stable = stamp && stamp->Size == read.Size && SameStat(stamp, StatOf(path));
        if (stamp) {
            stamp->Size = read.Size;
            stamp->Sha256 = digest.result();
        }
        if (stable)
            break;
        if (attempt == ReadAttempts) {
            result.ChangedWhileRead = true;
            break;
        }
    }
    stamp_ = std::move(stamp);
    changeSeen_ = result.ChangedWhileRead;
    result.LinesDropped = read.Contents.LinesDropped;
    if (stamp_)
        RemoveSaveLeftovers(path, stamp_->Sha256);
    // The name first, so that a view that follows the entries of a named list only sees the
    // new entries under the new name.
    SetFileName(path);
    ReplaceContents(std::move(read.Contents));
    return result;
}

TListLoadResult TBirthListDocument::Revert() {
    TListLoadResult result = Load(fileName_);
    if (result.Status.Ok())
        SetModified(false);
    return result;
}

TFailure TBirthListDocument::Save(const QString& path) {
    // The stamp's hash is taken from the bytes as they are written, in the same pass.
    QCryptographicHash digest(QCryptographicHash::Sha256);
    const TFailure written = WriteListFileOf(path, list_, &digest, Extras());
    if (written.Ok()) {
        std::optional<TListFileStamp> stamp = StatOf(path);
        if (stamp) {
            stamp->Size = ListFileSizeOf(list_, Extras());
            stamp->Sha256 = digest.result();
            RemoveSaveLeftovers(path, stamp->Sha256);
        }
        stamp_ = std::move(stamp);
        changeSeen_ = false;
        SetFileName(path);
        SetModified(false);
    }
    return written;
}

void TBirthListDocument::Detach() {
    stamp_.reset();
    changeSeen_ = false;
    SetFileName(QString());
}

bool TBirthListDocument::FileChangedOnDisk() const {
    if (!stamp_)
        return false;
    const std::optional<TListFileStamp> now = StatOf(fileName_);
    if (!stamp_->Exists)
        return now.has_value();
    if (!now || now->Size != stamp_->Size)
        return true;
    if (!changeSeen_ && SameStat(now, stamp_))
        return false;
    const std::optional<TListFileStamp> read = StampOf(fileName_);
    const bool changed = !read || read->Sha256 != stamp_->Sha256;
    if (changed)
        changeSeen_ = true;
    return changed;
}

void TBirthListDocument::RestoreUnsaved(const QString& fileName, TListFileContents contents,
                                        bool fileChangedSince) {
    // What the file holds now is what a later save writes over: a change made to it from now
    // on is noticed, as if the list had read it.
    stamp_.reset();
    changeSeen_ = false;
    if (!fileName.isEmpty()) {
        stamp_ = StampOf(fileName);
        if (!stamp_ && !QFileInfo::exists(fileName)) {
            stamp_ = TListFileStamp{};
            stamp_->Exists = false;
        }
    }
    if (stamp_ && fileChangedSince) {
        // A hash no file has: every look compares the bytes and finds them changed.
        stamp_->Sha256 = QByteArray(32, '\0');
        changeSeen_ = true;
    }
    ReplaceContents(std::move(contents));
    SetFileName(fileName);
    SetModified(true);
}

void TBirthListDocument::ReplaceEntries(std::vector<QByteArray> entries) {
    TListFileContents contents;
    contents.Lines = std::move(entries);
    ReplaceContents(std::move(contents));
}

void TBirthListDocument::ReplaceContents(TListFileContents contents) {
    emit EntriesAboutToBeReset();
    list_.Clear();
    std::vector<std::size_t> placement;
    list_.AddMany(std::move(contents.Lines), &placement);
    kept_ = std::move(contents.Kept);
    tail_ = std::move(contents.Tail);
    KeptAfterMove(kept_, placement);
    emit EntriesReset();
}

int TBirthListDocument::Add(const QByteArray& entry) {
    const int row = list_.InsertionIndex(entry);
    emit EntryAboutToBeInserted(row);
    list_.Add(entry);
    KeptAfterInsert(kept_, row);
    emit EntryInserted(row);
    SetModified(true);
    return row;
}

void TBirthListDocument::Delete(int row) {
    Q_ASSERT(row >= 0 && row < list_.Count());
    emit EntryAboutToBeRemoved(row);
    list_.Delete(row);
    KeptAfterDelete(kept_, row);
    emit EntryRemoved(row);
    // An emptied list is a change like any other: its file still holds the entries.
    SetModified(true);
}

void TBirthListDocument::SortBy(TSortKey key) {
    emit EntriesAboutToBeSorted();
    std::vector<std::size_t> placement;
    list_.SortBy(key, &placement);
    KeptAfterMove(kept_, placement);
    emit EntriesSorted();
}

void TBirthListDocument::SetModified(bool modified) {
    if (modified == modified_)
        return;
    modified_ = modified;
    emit ModifiedChanged(modified);
}

void TBirthListDocument::SetFileName(const QString& fileName) {
    if (fileName == fileName_)
        return;
    fileName_ = fileName;
    emit FileNameChanged(fileName);
}

} // namespace kvarelon
