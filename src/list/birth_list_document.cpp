#include "list/birth_list_document.h"

#include <QFileInfo>

namespace kvarelon {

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
    TListReadResult read = ReadListFile(path);
    result.Status = read.Status;
    if (!read.Status.Ok())
        return result;
    result.LinesDropped = read.Contents.LinesDropped;
    // The name first, so that a view that follows the entries of a named list only sees the
    // new entries under the new name.
    SetFileName(path);
    ReplaceEntries(std::move(read.Contents.Lines));
    return result;
}

TFileStatus TBirthListDocument::Save(const QString& path) {
    const TFileStatus written = WriteListFile(path, list_.Entries());
    if (written.Ok()) {
        SetFileName(path);
        SetModified(false);
    }
    return written;
}

void TBirthListDocument::Detach() {
    SetFileName(QString());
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
