#pragma once

#include "list/birth_entry.h"
#include "list/birth_list.h"
#include "list/list_file.h"
#include "list/list_file_stamp.h"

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
    // Some lines of the file were not accepted and are not in the list. The list keeps them
    // all the same (KeptLines) and a save writes them back unchanged, each in its place.
    bool LinesDropped = false;
    // The file changed again and again while it was read: the list holds one reading of it,
    // and its stamp makes the next save ask before writing over the file.
    bool ChangedWhileRead = false;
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
    QByteArray FileBytes() const { return ListFileBytesOf(list_, Extras()); }
    int Count() const { return list_.Count(); }

    // The list file's path; empty when the list belongs to no file.
    const QString& FileName() const { return fileName_; }
    bool Modified() const { return modified_; }
    // The file as the list last read, wrote or restored it; none while the list belongs to no
    // file.
    const std::optional<TListFileStamp>& FileStamp() const { return stamp_; }
    // Whether the file the list belongs to is no longer what the list last read or wrote there:
    // other bytes, no file at all, or a file where there was none. A file only touched (same
    // bytes, a newer time) has not changed. A file whose size, times and identity are all as
    // stamped is taken as unchanged without being read, until a change has once been seen:
    // from then on, until the list is next read or written, its bytes are compared every time,
    // so that what was told to be a change is asked about at the save. With readEvenIfSame
    // the bytes are compared also when the size, times and identity are as stamped: a watch
    // that saw the file written knows it was, and a write within the same tick of the file
    // system's clock as the list's own save leaves all of them as they were. False when there
    // is no stamp to compare with.
    bool FileChangedOnDisk(bool readEvenIfSame = false) const;

    // The lines of the file the list could not take, each before the entry it stood before:
    // a save writes them back unchanged. And the bytes after the file's end-of-file byte.
    const std::vector<TKeptLine>& KeptLines() const { return kept_; }
    const QByteArray& Tail() const { return tail_; }
    // How a save writes the list: the encoding and line end of the file it was read from (a
    // UTF-8 list stays UTF-8), the program's own for a list read from no file.
    const TListFormat& Format() const { return format_; }

    // Reads the file at path into the list, in file order or, in sorted mode, in the list's
    // order; a path where nothing exists yet first gets an empty file. Only once the whole file
    // has been read do the entries and the file name change. A file that changed while it was
    // read is read again.
    TListLoadResult Load(const QString& path);
    // Reads the list's own file again in place of the entries, dropping the changes made since;
    // afterwards the list is not modified. After a failure nothing changes.
    TListLoadResult Revert();
    // Writes every entry and every kept line to path. Once it is written the list belongs to
    // that file and is no longer modified; after a failure nothing changes. A list too large
    // for a list file is refused (ListTooLarge) and stays modified.
    TFailure Save(const QString& path);
    // The list keeps its entries but no longer belongs to a file.
    void Detach();

    // Takes back a list that was never saved to the list file at fileName (empty: to no file),
    // its kept lines with it: the entries and the file name change and the list is modified, as
    // an edit that can be undone. The list is stamped with the file as it is now, so that a
    // change made to it afterwards is noticed. The caller shows fileName to the user before it
    // binds the list to it. When the file was changed after the list was copied
    // (fileChangedSince), the list does not hold those changes: the next save asks before it
    // writes over them.
    void RestoreUnsaved(const QString& fileName, TListFileContents contents,
                        bool fileChangedSince = false);
    // Replaces every entry, as loading a file does, and keeps no line besides them; the
    // modified mark and the format stay as they were and the undo stack is emptied.
    void ReplaceEntries(std::vector<QByteArray> entries);
    // Adds one entry (at its place in the list's order in sorted mode) and returns its row.
    int Add(const QByteArray& entry);
    void Delete(int row);
    // One of the chooser's sort commands; the sorted mode is on afterwards. Kept lines go with
    // the entries they stand before. A sort that moves no entry is no edit: nothing goes on the
    // undo stack.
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
    // The entries, the kept lines and the signals around them, without touching the undo stack.
    void ReplaceContents(TListFileContents contents);
    void InsertEntry(int row, const QByteArray& entry);
    void RemoveEntry(int row);
    void RearrangeEntries(const std::vector<std::size_t>& order, bool sorted);
    TListExtras Extras() const { return {&kept_, tail_, format_}; }
    // Empties the undo stack; the list is then modified or not as given.
    void ForgetEdits(bool modified);
    // The modified mark follows the undo stack's clean state.
    void FollowCleanState();

    TBirthList list_;
    QString fileName_;
    bool modified_ = false;
    std::optional<TListFileStamp> stamp_;
    // A change of the file was seen since the stamp was taken: compare the bytes every time.
    mutable bool changeSeen_ = false;
    std::vector<TKeptLine> kept_;
    QByteArray tail_;
    TListFormat format_;
    QUndoStack undo_;
    bool forgetting_ = false; // while ForgetEdits empties the stack
};

} // namespace kvarelon
