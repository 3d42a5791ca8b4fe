#include "list/birth_list_document.h"

#include "list/birth_checks.h"
#include "list/list_file_stamp.h"
#include "list/save_leftovers.h"
#include "platform/cp1251.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>

namespace kvarelon {

namespace {

// How many edits can be undone, the oldest going first. A sort keeps a place per entry, so
// the stack of a list of a million people stays within a few hundred megabytes.
constexpr int UndoLimit = 50;

// The longest name an edit's text shows; a longer one is cut with "…".
constexpr qsizetype LongestShownName = 40;

// An edit as the undo stack keeps it: what doing and undoing it run. The first doing may
// already have been done when the edit is pushed.
class TListEdit : public QUndoCommand {
public:
    TListEdit(const QString& text, std::function<void()> redo, std::function<void()> undo,
              bool done = false)
        : QUndoCommand(text), redo_(std::move(redo)), undo_(std::move(undo)), done_(done) {}

    void redo() override {
        if (!std::exchange(done_, false))
            redo_();
    }
    void undo() override { undo_(); }

private:
    std::function<void()> redo_;
    std::function<void()> undo_;
    bool done_;
};

// The person of an entry as a chart's caption names it ("Клён  5.3.1980г__10ч"); an entry
// whose numbers are not where the layout puts them keeps its date prefix as it is.
QString EntryCaption(const QByteArray& entry) {
    const TEntryFields fields = CutEntryFields(entry);
    QString name = DecodeCp1251(fields.Name);
    if (name.size() > LongestShownName)
        name = name.left(LongestShownName - 1) + QChar(0x2026);
    bool digits = true;
    const auto number = [&digits](const QByteArray& field) -> std::uint16_t {
        const bool only = !field.isEmpty() && std::all_of(field.begin(), field.end(), [](char c) {
            return c >= '0' && c <= '9';
        });
        digits = digits && only;
        return only ? field.toUShort() : 0;
    };
    const std::uint16_t day = number(fields.Day);
    const std::uint16_t month = number(fields.Month);
    const std::uint16_t year = number(fields.Year);
    const std::uint16_t hour = number(fields.Hour);
    if (!digits)
        return DecodeCp1251(entry.left(DatePrefixLength)) + name;
    return BirthCaption(name, day, month, year, hour);
}

QString Quoted(const QString& text) {
    return QStringLiteral("«") + text + QStringLiteral("»");
}

QString SortText(TSortKey key) {
    switch (key) {
    case TSortKey::ByName:
        return QStringLiteral("сортировку по алфавиту");
    case TSortKey::ByBirthday:
        return QStringLiteral("сортировку по дню рожд.");
    case TSortKey::ByAge:
        return QStringLiteral("сортировку по возрасту");
    }
    return {};
}

// How often a file that keeps changing while it is read is read again before the list takes
// one reading of it.
constexpr int ReadAttempts = 3;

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

TBirthListDocument::TBirthListDocument(QObject* parent) : QObject(parent) {
    undo_.setUndoLimit(UndoLimit);
    connect(&undo_, &QUndoStack::cleanChanged, this, &TBirthListDocument::FollowCleanState);
    connect(&undo_, &QUndoStack::indexChanged, this, &TBirthListDocument::FollowCleanState);
}

TBirthListDocument::~TBirthListDocument() {
    // The stack empties itself as it goes: that is no change of a list that goes too.
    disconnect(&undo_, nullptr, this, nullptr);
}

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
        stamp = ListFileStatOf(path);
        QCryptographicHash digest(QCryptographicHash::Sha256);
        read = ReadListFile(path, &digest);
        if (!read.Status.Ok()) {
            result.Status = read.Status;
            return result;
        }
        const bool stable =
            stamp && stamp->Size == read.Size && SameListFileStat(stamp, ListFileStatOf(path));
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
    // The edits on the stack were edits of other entries.
    ForgetEdits(modified_);
    return result;
}

TListLoadResult TBirthListDocument::Revert() {
    TListLoadResult result = Load(fileName_);
    if (result.Status.Ok())
        ForgetEdits(false);
    return result;
}

TFailure TBirthListDocument::Save(const QString& path) {
    // The stamp's hash is taken from the bytes as they are written, in the same pass.
    QCryptographicHash digest(QCryptographicHash::Sha256);
    const TFailure written = WriteListFileOf(path, list_, &digest, Extras());
    if (written.Ok()) {
        std::optional<TListFileStamp> stamp = ListFileStatOf(path);
        if (stamp) {
            stamp->Size = ListFileSizeOf(list_, Extras());
            stamp->Sha256 = digest.result();
            RemoveSaveLeftovers(path, stamp->Sha256);
        }
        stamp_ = std::move(stamp);
        changeSeen_ = false;
        SetFileName(path);
        undo_.setClean();
    }
    return written;
}

void TBirthListDocument::Detach() {
    stamp_.reset();
    changeSeen_ = false;
    SetFileName(QString());
}

bool TBirthListDocument::FileChangedOnDisk(bool readEvenIfSame) const {
    if (!stamp_)
        return false;
    const std::optional<TListFileStamp> now = ListFileStatOf(fileName_);
    if (!stamp_->Exists)
        return now.has_value();
    if (!now || now->Size != stamp_->Size)
        return true;
    if (!changeSeen_ && !readEvenIfSame && SameListFileStat(now, stamp_))
        return false;
    const std::optional<TListFileStamp> read = ListFileStampOf(fileName_);
    const bool changed = !read || read->Sha256 != stamp_->Sha256;
    if (changed)
        changeSeen_ = true;
    return changed;
}

void TBirthListDocument::RestoreUnsaved(const QString& fileName, TListFileContents contents,
                                        bool fileChangedSince) {
    // What the file holds now is what a later save writes over: a change made to it from now
    // on is noticed, as if the list had read it.
    std::optional<TListFileStamp> stamp;
    bool changeSeen = false;
    if (!fileName.isEmpty()) {
        stamp = ListFileStampOf(fileName);
        if (!stamp && !QFileInfo::exists(fileName)) {
            stamp = TListFileStamp{};
            stamp->Exists = false;
        }
    }
    if (stamp && fileChangedSince) {
        // A hash no file has: every look compares the bytes and finds them changed.
        stamp->Sha256 = QByteArray(32, '\0');
        changeSeen = true;
    }
    TListFileContents before;
    before.Lines = list_.Entries();
    before.Kept = kept_;
    before.Tail = tail_;
    before.Format = format_;
    auto redo = [this, fileName, stamp, changeSeen, contents = std::move(contents)] {
        stamp_ = stamp;
        changeSeen_ = changeSeen;
        ReplaceContents(contents);
        SetFileName(fileName);
    };
    auto undo = [this, oldName = fileName_, oldStamp = stamp_, oldSeen = changeSeen_,
                 before = std::move(before)] {
        stamp_ = oldStamp;
        changeSeen_ = oldSeen;
        ReplaceContents(before);
        SetFileName(oldName);
    };
    undo_.push(new TListEdit(QStringLiteral("восстановление несохраненного списка"),
                             std::move(redo), std::move(undo)));
}

void TBirthListDocument::ReplaceEntries(std::vector<QByteArray> entries) {
    TListFileContents contents;
    contents.Lines = std::move(entries);
    contents.Format = format_;
    ReplaceContents(std::move(contents));
    // The edits on the stack were edits of other entries.
    ForgetEdits(modified_);
}

// Every edit keeps the kept lines as they were before it, and its undoing puts them back: moving
// them with the entries alone would not always find their places again (a line that stood
// before a deleted entry stands before the next one afterwards).
int TBirthListDocument::Add(const QByteArray& entry) {
    const int row = list_.InsertionIndex(entry);
    undo_.push(new TListEdit(
        QStringLiteral("добавление ") + Quoted(EntryCaption(entry)),
        [this, row, entry] { InsertEntry(row, entry); },
        [this, row, kept = kept_] {
            RemoveEntry(row);
            kept_ = kept;
        }));
    return row;
}

void TBirthListDocument::Delete(int row) {
    Q_ASSERT(row >= 0 && row < list_.Count());
    // An emptied list is a change like any other: its file still holds the entries.
    const QByteArray entry = list_.At(row);
    undo_.push(new TListEdit(
        QStringLiteral("удаление ") + Quoted(EntryCaption(entry)),
        [this, row] { RemoveEntry(row); },
        [this, row, entry, kept = kept_] {
            InsertEntry(row, entry);
            kept_ = kept;
        }));
}

void TBirthListDocument::SortBy(TSortKey key) {
    const bool wasSorted = list_.Sorted();
    const std::vector<TKeptLine> keptBefore = kept_;
    emit EntriesAboutToBeSorted();
    // Kept once for doing and undoing: a place per entry.
    auto order = std::make_shared<const std::vector<std::size_t>>(list_.SortBy(key));
    KeptAfterMove(kept_, InverseOrder(*order));
    emit EntriesSorted();
    bool moved = false;
    for (std::size_t i = 0; i < order->size() && !moved; ++i)
        moved = (*order)[i] != i;
    if (!moved)
        return;
    // Undone, the entries go back to their places and the sorted mode to what it was.
    auto redo = [this, order] { RearrangeEntries(*order, true); };
    auto undo = [this, order, wasSorted, keptBefore] {
        RearrangeEntries(InverseOrder(*order), wasSorted);
        kept_ = keptBefore;
    };
    undo_.push(new TListEdit(SortText(key), std::move(redo), std::move(undo), true));
}

void TBirthListDocument::ReplaceContents(TListFileContents contents) {
    emit EntriesAboutToBeReset();
    list_.Clear();
    std::vector<std::size_t> placement;
    list_.AddMany(std::move(contents.Lines), &placement);
    kept_ = std::move(contents.Kept);
    tail_ = std::move(contents.Tail);
    format_ = contents.Format;
    KeptAfterMove(kept_, placement);
    emit EntriesReset();
}

void TBirthListDocument::InsertEntry(int row, const QByteArray& entry) {
    emit EntryAboutToBeInserted(row);
    list_.Insert(row, entry);
    KeptAfterInsert(kept_, row);
    emit EntryInserted(row);
}

void TBirthListDocument::RemoveEntry(int row) {
    emit EntryAboutToBeRemoved(row);
    list_.Delete(row);
    KeptAfterDelete(kept_, row);
    emit EntryRemoved(row);
}

void TBirthListDocument::RearrangeEntries(const std::vector<std::size_t>& order, bool sorted) {
    emit EntriesAboutToBeSorted();
    list_.Rearrange(order, sorted);
    KeptAfterMove(kept_, InverseOrder(order));
    emit EntriesSorted();
}

void TBirthListDocument::ForgetEdits(bool modified) {
    forgetting_ = true;
    undo_.clear();
    // A clean state that no undo can reach: the list stays modified until it is saved.
    if (modified)
        undo_.resetClean();
    forgetting_ = false;
    SetModified(modified);
}

void TBirthListDocument::FollowCleanState() {
    if (!forgetting_)
        SetModified(!undo_.isClean());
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
