#include "list/birth_list_document.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

namespace kvarelon {

namespace {

QByteArray Sha256(const QByteArray& bytes) {
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
}

// The size and time of the file at path, without its hash; none where no file is.
std::optional<TListFileStamp> StatOf(const QString& path) {
    const QFileInfo info(path);
    if (!info.isFile())
        return std::nullopt;
    return TListFileStamp{info.size(), info.lastModified().toUTC(), {}};
}

// The stamp of the file at path as it is now; none where no file can be read.
std::optional<TListFileStamp> StampOf(const QString& path) {
    std::optional<TListFileStamp> stamp = StatOf(path);
    QFile file(path);
    if (!stamp || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    stamp->Size = bytes.size();
    stamp->Sha256 = Sha256(bytes);
    return stamp;
}

bool SameStat(const std::optional<TListFileStamp>& a, const std::optional<TListFileStamp>& b) {
    return a && b && a->Size == b->Size && a->Modified == b->Modified;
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
    const std::optional<TListFileStamp> before = StatOf(path);
    TListReadResult read = ReadListFile(path);
    result.Status = read.Status;
    if (!read.Status.Ok())
        return result;
    // The bytes are hashed in a second reading; a file that changed in between gets no stamp,
    // since the stamp would not tell what the list holds.
    std::optional<TListFileStamp> stamp = StampOf(path);
    stamp_ = SameStat(before, stamp) ? std::move(stamp) : std::nullopt;
    result.LinesDropped = read.Contents.LinesDropped;
    // The name first, so that a view that follows the entries of a named list only sees the
    // new entries under the new name.
    SetFileName(path);
    ReplaceEntries(std::move(read.Contents.Lines));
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
    const TFailure written = WriteListFileOf(path, list_, &digest);
    if (written.Ok()) {
        std::optional<TListFileStamp> stamp = StatOf(path);
        if (stamp) {
            qint64 size = 0;
            for (int i = 0; i < list_.Count(); ++i)
                size += list_.View(i).size() + 2;
            stamp->Size = size;
            stamp->Sha256 = digest.result();
        }
        stamp_ = std::move(stamp);
        SetFileName(path);
        SetModified(false);
    }
    return written;
}

void TBirthListDocument::Detach() {
    stamp_.reset();
    SetFileName(QString());
}

bool TBirthListDocument::FileChangedOnDisk() const {
    if (!stamp_)
        return false;
    const std::optional<TListFileStamp> now = StatOf(fileName_);
    if (!now || now->Size != stamp_->Size)
        return true;
    // Same size and time: taken as the same bytes, without reading the file again.
    if (now->Modified == stamp_->Modified)
        return false;
    const std::optional<TListFileStamp> read = StampOf(fileName_);
    return !read || read->Sha256 != stamp_->Sha256;
}

void TBirthListDocument::RestoreUnsaved(const QString& fileName, std::vector<QByteArray> entries) {
    // What is on disk now is not what the list last read there.
    stamp_.reset();
    ReplaceEntries(std::move(entries));
    SetFileName(fileName);
    SetModified(true);
}

void TBirthListDocument::ReplaceEntries(std::vector<QByteArray> entries) {
    emit EntriesAboutToBeReset();
    list_.Clear();
    list_.AddMany(std::move(entries));
    emit EntriesReset();
}

int TBirthListDocument::Add(const QByteArray& entry) {
    const int row = list_.InsertionIndex(entry);
    emit EntryAboutToBeInserted(row);
    list_.Add(entry);
    emit EntryInserted(row);
    SetModified(true);
    return row;
}

void TBirthListDocument::Delete(int row) {
    Q_ASSERT(row >= 0 && row < list_.Count());
    emit EntryAboutToBeRemoved(row);
    list_.Delete(row);
    emit EntryRemoved(row);
    // An emptied list is a change like any other: its file still holds the entries.
    SetModified(true);
}

void TBirthListDocument::SortBy(TSortKey key) {
    emit EntriesAboutToBeSorted();
    list_.SortBy(key);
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
