#include "list/birth_list_document.h"

#include "list/birth_checks.h"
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
        ForgetEdits(false);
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
        undo_.setClean();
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
    const QString oldName = fileName_;
    std::optional<TListFileStamp> oldStamp = stamp_;
    std::vector<QByteArray> oldEntries = list_.Entries();
    auto redo = [this, fileName, entries = std::move(entries)] {
        // What is on disk now is not what the list last read there.
        stamp_.reset();
        SetEntries(entries);
        SetFileName(fileName);
    };
    auto undo = [this, oldName, oldStamp, oldEntries = std::move(oldEntries)] {
        stamp_ = oldStamp;
        SetEntries(oldEntries);
        SetFileName(oldName);
    };
    undo_.push(new TListEdit(QStringLiteral("восстановление несохраненного списка"),
                             std::move(redo), std::move(undo)));
}

void TBirthListDocument::ReplaceEntries(std::vector<QByteArray> entries) {
    SetEntries(std::move(entries));
    // The edits on the stack were edits of other entries.
    ForgetEdits(modified_);
}

int TBirthListDocument::Add(const QByteArray& entry) {
    const int row = list_.InsertionIndex(entry);
    undo_.push(new TListEdit(
        QStringLiteral("добавление ") + Quoted(EntryCaption(entry)),
        [this, row, entry] { InsertEntry(row, entry); }, [this, row] { RemoveEntry(row); }));
    return row;
}

void TBirthListDocument::Delete(int row) {
    Q_ASSERT(row >= 0 && row < list_.Count());
    // An emptied list is a change like any other: its file still holds the entries.
    const QByteArray entry = list_.At(row);
    undo_.push(new TListEdit(
        QStringLiteral("удаление ") + Quoted(EntryCaption(entry)),
        [this, row] { RemoveEntry(row); }, [this, row, entry] { InsertEntry(row, entry); }));
}

void TBirthListDocument::SortBy(TSortKey key) {
    const bool wasSorted = list_.Sorted();
    emit EntriesAboutToBeSorted();
    // Kept once for doing and undoing: a place per entry.
    auto order = std::make_shared<const std::vector<std::size_t>>(list_.SortBy(key));
    emit EntriesSorted();
    bool moved = false;
    for (std::size_t i = 0; i < order->size() && !moved; ++i)
        moved = (*order)[i] != i;
    if (!moved)
        return;
    // Undone, the entries go back to their places and the sorted mode to what it was.
    auto redo = [this, order] { RearrangeEntries(*order, true); };
    auto undo = [this, order, wasSorted] { RearrangeEntries(InverseOrder(*order), wasSorted); };
    undo_.push(new TListEdit(SortText(key), std::move(redo), std::move(undo), true));
}

void TBirthListDocument::SetEntries(std::vector<QByteArray> entries) {
    emit EntriesAboutToBeReset();
    list_.Clear();
    list_.AddMany(std::move(entries));
    emit EntriesReset();
}

void TBirthListDocument::InsertEntry(int row, const QByteArray& entry) {
    emit EntryAboutToBeInserted(row);
    list_.Insert(row, entry);
    emit EntryInserted(row);
}

void TBirthListDocument::RemoveEntry(int row) {
    emit EntryAboutToBeRemoved(row);
    list_.Delete(row);
    emit EntryRemoved(row);
}

void TBirthListDocument::RearrangeEntries(const std::vector<std::size_t>& order, bool sorted) {
    emit EntriesAboutToBeSorted();
    list_.Rearrange(order, sorted);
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
