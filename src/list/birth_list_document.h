#pragma once

#include "list/birth_entry.h"
#include "list/birth_list.h"
#include "list/list_file.h"

#include <QByteArray>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QUndoStack>

#include <optional>
#include <vector>

namespace kvarelon {

// What loading a list file came to.
struct TListLoadResult {
    // Ok, or the reason of the step that failed; a failure leaves the document as it was.
    TFailure Status;
    // The failed step was creating the missing file, not reading it.
    bool CreateFailed = false;
    // Some lines of the file were not accepted and are not in the list.
    bool LinesDropped = false;
};

// A list file as the document last read or wrote it, to tell later whether the file on disk is
// still that one.
struct TListFileStamp {
    qint64 Size = 0; // bytes
    QDateTime Modified;
    QByteArray Sha256; // of the file's bytes
};

// The birth-date list of a run: its entries, the file they belong to and whether they changed
// since they were last written. The chooser, the input dialogs, the family window and the file
// commands all work on this one object and follow its signals.
//
// Every edit (an addition, a deletion, a sort that moves an entry, taking back an unsaved list)
// is a command on the document's undo stack, so it can be undone and redone. The modified mark
// is the stack being away from its clean state: a save makes the state clean, and undoing back
// to it clears the mark again. Loading a file (or replacing every entry) empties the stack and
// leaves the mark as it was, so a list changed before another file was loaded stays marked until
// it is saved; detaching from the file leaves both.
class TBirthListDocument : public QObject {
    Q_OBJECT
public:
    explicit TBirthListDocument(QObject* parent = nullptr);
    ~TBirthListDocument() override;

    const TBirthList& List() const { return list_; }
    // A copy of all entries, index 0 first.
    std::vector<QByteArray> Entries() const { return list_.Entries(); }
    // The bytes a save would write.
    QByteArray FileBytes() const { return ListFileBytesOf(list_); }
    int Count() const { return list_.Count(); }

    // The list file's path; empty when the list belongs to no file.
    const QString& FileName() const { return fileName_; }
    bool Modified() const { return modified_; }
    // The file as the list last read or wrote it; none while the list belongs to no file, or
    // when the file changed while it was being read.
    const std::optional<TListFileStamp>& FileStamp() const { return stamp_; }
    // Whether the file the list belongs to is no longer what the list last read or wrote there:
    // other bytes, or no file at all. A file only touched (same bytes, a newer time) has not
    // changed; a file of the same size and time is taken as unchanged without being read. False
    // when there is no stamp to compare with.
    bool FileChangedOnDisk() const;

    // Reads the file at path into the list, in file order or, in sorted mode, in the list's
    // order; a path where nothing exists yet first gets an empty file. Only once the whole file
    // has been read do the entries and the file name change.
    TListLoadResult Load(const QString& path);
    // Reads the list's own file again in place of the entries, dropping the changes made since;
    // afterwards the list is not modified. After a failure nothing changes.
    TListLoadResult Revert();
    // Writes every entry to path. Once it is written the list belongs to that file and is no
    // longer modified; after a failure nothing changes.
    TFailure Save(const QString& path);
    // The list keeps its entries but no longer belongs to a file.
    void Detach();

    // Takes back entries that were never saved to the list file at fileName (empty: to no
    // file): the entries and the file name change and the list is modified.
    void RestoreUnsaved(const QString& fileName, std::vector<QByteArray> entries);
    // Replaces every entry, as loading a file does; the modified mark stays as it was and the
    // undo stack is emptied.
    void ReplaceEntries(std::vector<QByteArray> entries);
    // Adds one entry (at its place in the list's order in sorted mode) and returns its row.
    int Add(const QByteArray& entry);
    void Delete(int row);
    // One of the chooser's sort commands; the sorted mode is on afterwards. A sort that moves
    // no entry is no edit: nothing goes on the undo stack.
    void SortBy(TSortKey key);

    // The edits, for the undo and redo commands of the views; each command's text names the
    // edit ("удаление «Клён  5.3.1980г__10ч»").
    QUndoStack& UndoStack() { return undo_; }
    void Undo() { undo_.undo(); }
    void Redo() { undo_.redo(); }

signals:
    void EntriesAboutToBeReset();
    void EntriesReset();
    void EntriesAboutToBeSorted();
    void EntriesSorted();
    void EntryAboutToBeInserted(int row);
    void EntryInserted(int row);
    void EntryAboutToBeRemoved(int row);
    void EntryRemoved(int row);
    void ModifiedChanged(bool modified);
    void FileNameChanged(const QString& fileName);

private:
    void SetModified(bool modified);
    void SetFileName(const QString& fileName);
    // The entries and the signals around them, without touching the undo stack.
    void SetEntries(std::vector<QByteArray> entries);
    void InsertEntry(int row, const QByteArray& entry);
    void RemoveEntry(int row);
    void RearrangeEntries(const std::vector<std::size_t>& order, bool sorted);
    // Empties the undo stack; the list is then modified or not as given.
    void ForgetEdits(bool modified);
    // The modified mark follows the undo stack's clean state.
    void FollowCleanState();

    TBirthList list_;
    QString fileName_;
    bool modified_ = false;
    std::optional<TListFileStamp> stamp_;
    QUndoStack undo_;
    bool forgetting_ = false; // while ForgetEdits empties the stack
};

} // namespace kvarelon
