#include "list/birth_list_document.h"
#include "support/test_folder.h"

#include "list_text.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

#include <fcntl.h>
#include <sys/stat.h>

namespace kvarelon {
namespace {

// The three entries are chosen to sort differently: Klyon and Sosna share the birthday 05.03 and
// differ in year, while Arka has the latest birth year but comes first by birthday and by name.
const QByteArray Klyon = W("05.03.1980г, 10ч. Клён");
const QByteArray Sosna = W("05.03.0980г, 00ч. Сосна");
const QByteArray Arka = W("01.01.1990г, 08ч. Арка");

// Every signal of a document, one line each, in the order they came.
class TSignalLog {
public:
    // The connected lambdas keep the log's own address, so a log must not be copied or moved while
    // its document can still send signals.
    explicit TSignalLog(TBirthListDocument& document) {
        auto log = [this](const char* text) { return [this, text] { Lines << text; }; };
        // The row replaces %1, so "insert? %1" for row 0 is logged as "insert? 0".
        auto logRow = [this](const char* text) {
            return [this, text](int row) { Lines << QString::fromLatin1(text).arg(row); };
        };
        QObject::connect(&document, &TBirthListDocument::EntriesAboutToBeReset, log("reset?"));
        QObject::connect(&document, &TBirthListDocument::EntriesReset, log("reset"));
        QObject::connect(&document, &TBirthListDocument::EntriesAboutToBeSorted, log("sort?"));
        QObject::connect(&document, &TBirthListDocument::EntriesSorted, log("sort"));
        QObject::connect(&document, &TBirthListDocument::EntryAboutToBeInserted,
                         logRow("insert? %1"));
        QObject::connect(&document, &TBirthListDocument::EntryInserted, logRow("insert %1"));
        QObject::connect(&document, &TBirthListDocument::EntryAboutToBeRemoved,
                         logRow("remove? %1"));
        QObject::connect(&document, &TBirthListDocument::EntryRemoved, logRow("remove %1"));
        QObject::connect(&document, &TBirthListDocument::ModifiedChanged, [this](bool modified) {
            Lines << (modified ? QStringLiteral("modified") : QStringLiteral("saved"));
        });
        QObject::connect(&document, &TBirthListDocument::FileNameChanged,
                         [this](const QString& name) { Lines << QStringLiteral("file ") + name; });
    }

    // The lines so far, and a fresh start.
    QStringList Take() { return std::exchange(Lines, {}); }

    QStringList Lines;
};

class BirthListDocument : public testing::Test {
protected:
    // A fatal failure here makes GoogleTest skip the test body, so no test goes on without its
    // folder.
    void SetUp() override { ASSERT_TRUE(folder.isValid()); }

    QString Path(const char* name) const { return folder.filePath(QString::fromLatin1(name)); }

    // Writes the file; with a time, its modification time is set that many seconds ahead.
    QString WriteFile(const char* name, const QByteArray& bytes, int secondsAhead = 0) const {
        // WriteOnly empties a file that exists, so writing the same name again replaces its bytes.
        QFile file(Path(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        // Bytes still buffered would be written at closing and give the file a fresh time, undoing
        // the one set below.
        file.flush();
        if (secondsAhead != 0) {
            EXPECT_TRUE(file.setFileTime(QDateTime::currentDateTimeUtc().addSecs(secondsAhead),
                                         QFileDevice::FileModificationTime));
        }
        return file.fileName();
    }

    static QByteArray ReadFile(const QString& path) { return ReadWholeFile(path); }

    QTemporaryDir folder;
    TBirthListDocument document;
    // Must stay below document: members are built in the order they are declared, and the log
    // connects to the document at once.
    TSignalLog log{document};
};

TEST_F(BirthListDocument, StartsEmptyUnnamedAndUnmodified) {
    EXPECT_EQ(document.Count(), 0);
    EXPECT_TRUE(document.FileName().isEmpty());
    EXPECT_FALSE(document.Modified());
}

TEST_F(BirthListDocument, LoadingTakesTheAcceptedLinesAndTheNameButNotTheMark) {
    // The middle line has a one-digit day and month and no hour, so it fails the list layout and
    // is dropped.
    const QString path = WriteFile("a.brm", Klyon + "\r\n" + "5.3.1980\r\n" + Sosna + "\r\n");
    const TListLoadResult loaded = document.Load(path);
    ASSERT_TRUE(loaded.Status.Ok());
    EXPECT_FALSE(loaded.CreateFailed);
    EXPECT_TRUE(loaded.LinesDropped);
    EXPECT_EQ(document.Entries(), (std::vector<QByteArray>{Klyon, Sosna}));
    EXPECT_EQ(document.FileName(), path);
    EXPECT_FALSE(document.Modified());
    EXPECT_EQ(log.Take(), QStringList({"file " + path, "reset?", "reset"}));

    // A list changed before loading stays changed: the loaded file does not hold the change.
    document.Add(Arka);
    log.Take();
    const QString other = WriteFile("b.brm", Arka + "\r\n");
    EXPECT_FALSE(document.Load(other).LinesDropped);
    EXPECT_EQ(document.Entries(), std::vector<QByteArray>{Arka});
    EXPECT_TRUE(document.Modified());
    EXPECT_EQ(log.Take(), QStringList({"file " + other, "reset?", "reset"}));
}

TEST_F(BirthListDocument, LoadingAMissingFileCreatesItEmpty) {
    // Fills the list first, so that the count of 0 below shows the load emptied it.
    document.ReplaceEntries({Klyon});
    log.Take();
    const QString path = Path("new.brm");
    ASSERT_TRUE(document.Load(path).Status.Ok());
    // An empty array rather than "<missing>" shows that the file now exists.
    EXPECT_EQ(ReadFile(path), QByteArray());
    EXPECT_EQ(document.Count(), 0);
    EXPECT_EQ(document.FileName(), path);
    EXPECT_EQ(log.Take(), QStringList({"file " + path, "reset?", "reset"}));
}

TEST_F(BirthListDocument, AFailedLoadChangesNothing) {
    const QString named = WriteFile("named.brm", Klyon + "\r\n");
    ASSERT_TRUE(document.Load(named).Status.Ok());
    log.Take();

    // A folder cannot be read; a file in a folder that does not exist cannot be created.
    const TListLoadResult folderRead = document.Load(folder.path());
    EXPECT_EQ(folderRead.Status.Kind, TFailureKind::IsFolder);
    EXPECT_FALSE(folderRead.CreateFailed);
    const TListLoadResult notCreated = document.Load(Path("no-such-folder/x.brm"));
    EXPECT_EQ(notCreated.Status.Kind, TFailureKind::NoSuchFolder);
    EXPECT_TRUE(notCreated.CreateFailed);
    EXPECT_FALSE(notCreated.Status.Reason().isEmpty());

    EXPECT_EQ(document.Entries(), std::vector<QByteArray>{Klyon});
    EXPECT_EQ(document.FileName(), named);
    // An empty log means the load must succeed before anything is announced; a "file" or "reset?"
    // sent earlier would show here.
    EXPECT_EQ(log.Take(), QStringList());
}

TEST_F(BirthListDocument, AddingAppendsOrInsertsAtItsPlaceAndMarksTheList) {
    EXPECT_EQ(document.Add(Klyon), 0);
    EXPECT_EQ(document.Add(Arka), 1); // no sorted mode yet: at the end
    // The mark is announced after the row is in, and only when it changes: the second Add finds it
    // set and logs its row alone.
    EXPECT_EQ(log.Take(),
              QStringList({"insert? 0", "insert 0", "modified", "insert? 1", "insert 1"}));
    // By birthday: Arka (01.01) before Klyon (05.03); then Sosna (05.03.0980) goes by its whole
    // text, "05.03.0980" before "05.03.1980", so between them.
    document.SortBy(TSortKey::ByBirthday);
    EXPECT_EQ(document.Entries(), (std::vector<QByteArray>{Arka, Klyon}));
    // Add keeps using the key of the last sort, and both its result and its signals give the row
    // where the entry landed.
    EXPECT_EQ(document.Add(Sosna), 1);
    EXPECT_EQ(document.Entries(), (std::vector<QByteArray>{Arka, Sosna, Klyon}));
    EXPECT_EQ(log.Take(), QStringList({"sort?", "sort", "insert? 1", "insert 1"}));
}

// A sort that moves entries changes what a save writes: it marks the list, and undoing it
// clears the mark again. A sort that moves nothing is no change; detaching leaves the mark.
TEST_F(BirthListDocument, ASortThatMovesEntriesIsAChangeAndDetachingLeavesTheMark) {
    const QString path = WriteFile("a.brm", Klyon + "\r\n" + Arka + "\r\n");
    ASSERT_TRUE(document.Load(path).Status.Ok());
    log.Take();
    // By age: 1980 before 1990, as they stand.
    document.SortBy(TSortKey::ByAge);
    EXPECT_EQ(document.Entries(), (std::vector<QByteArray>{Klyon, Arka}));
    EXPECT_FALSE(document.Modified());
    EXPECT_FALSE(document.UndoStack().canUndo());
    document.SortBy(TSortKey::ByName);
    EXPECT_EQ(document.Entries(), (std::vector<QByteArray>{Arka, Klyon}));
    EXPECT_TRUE(document.Modified());
    document.Detach();
    EXPECT_TRUE(document.FileName().isEmpty());
    EXPECT_EQ(document.Count(), 2);
    EXPECT_TRUE(document.Modified());
    EXPECT_EQ(log.Take(), QStringList({"sort?", "sort", "sort?", "sort", "modified", "file "}));
    document.Undo();
    EXPECT_EQ(document.Entries(), (std::vector<QByteArray>{Klyon, Arka}));
    EXPECT_FALSE(document.Modified());
    EXPECT_EQ(log.Take(), QStringList({"sort?", "sort", "saved"}));
}

TEST_F(BirthListDocument, SavingWritesTheEntriesTakesTheNameAndClearsTheMark) {
    document.Add(Klyon);
    document.Add(Sosna);
    log.Take();
    const QString path = Path("saved.brm");
    ASSERT_TRUE(document.Save(path).Ok());
    EXPECT_EQ(ReadFile(path), Klyon + "\r\n" + Sosna + "\r\n");
    EXPECT_EQ(document.FileName(), path);
    EXPECT_FALSE(document.Modified());
    // The name is taken before the mark is cleared.
    EXPECT_EQ(log.Take(), QStringList({"file " + path, "saved"}));

    // Saving again under the same name announces nothing new.
    ASSERT_TRUE(document.Save(path).Ok());
    EXPECT_EQ(log.Take(), QStringList());
}

TEST_F(BirthListDocument, AFailedSaveKeepsTheNameAndTheMark) {
    const QString path = WriteFile("a.brm", Klyon + "\r\n");
    ASSERT_TRUE(document.Load(path).Status.Ok());
    document.Add(Arka);
    log.Take();
    // The name and the mark may change only after the bytes are written, so a folder that does not
    // exist must leave both alone.
    const TFailure failed = document.Save(Path("no-such-folder/b.brm"));
    EXPECT_FALSE(failed.Ok());
    EXPECT_EQ(document.FileName(), path);
    EXPECT_TRUE(document.Modified());
    EXPECT_EQ(log.Take(), QStringList());
    EXPECT_EQ(ReadFile(path), Klyon + "\r\n");
}

// Deleting every entry of a loaded file is a change: the file still holds them until the
// emptied list is saved over it, as a file of 0 bytes.
TEST_F(BirthListDocument, DeletingTheLastEntryIsAChangeThatCanBeSaved) {
    const QString path = WriteFile("a.brm", Klyon + "\r\n" + Arka + "\r\n");
    ASSERT_TRUE(document.Load(path).Status.Ok());
    log.Take();
    // The last row goes first, so row 0 still means the same entry in the second call.
    document.Delete(1);
    document.Delete(0);
    EXPECT_EQ(document.Count(), 0);
    EXPECT_TRUE(document.Modified());
    EXPECT_EQ(log.Take(),
              QStringList({"remove? 1", "remove 1", "modified", "remove? 0", "remove 0"}));
    ASSERT_TRUE(document.Save(path).Ok());
    EXPECT_EQ(ReadFile(path), QByteArray());
    EXPECT_FALSE(document.Modified());
    // The name was already this path, so only the mark is announced.
    EXPECT_EQ(log.Take(), QStringList({"saved"}));
}

TEST_F(BirthListDocument, ReplacingTheEntriesLeavesTheMark) {
    document.Add(Klyon);
    log.Take();
    // The mark was set by Add and is merely kept. The entries stay in the order given, although
    // Arka would sort first by name.
    document.ReplaceEntries({Sosna, Arka});
    EXPECT_EQ(document.Entries(), (std::vector<QByteArray>{Sosna, Arka}));
    EXPECT_TRUE(document.Modified());
    EXPECT_EQ(log.Take(), QStringList({"reset?", "reset"}));
}

const QByteArray Iva = W("09.06.2000г, 12ч. Ива");

// Each edit undone gives back the list as it was, down to the bytes a save writes and the file
// it belongs to, with the mark cleared; redone it gives the edit again. The stack names the
// edit as the menu shows it. So it does in a file with lines the list cannot read, which
// undoing puts back in their places too (one stood before the deleted entry).
TEST_F(BirthListDocument, EveryEditIsUndoneToTheSavedListAndRedone) {
    for (const QByteArray& file :
         {Klyon + "\r\n" + Sosna + "\r\n" + Arka + "\r\n",
          W("5.03.1981г, 9ч. Бабушка") + "\r\n" + Klyon + "\r\n" + Sosna + "\r\n" + W("заметка") +
              "\r\n" + Arka + "\r\n" + W("конец") + "\r\n"}) {
        SCOPED_TRACE(file.size());
        const QString path = WriteFile("a.brm", file);
        const struct {
            const char* Name;
            std::function<void(TBirthListDocument&)> Edit;
            std::vector<QByteArray> After;
            const char* Text;
        } cases[] = {
            {"add",
             [](TBirthListDocument& d) { d.Add(Iva); },
             {Klyon, Sosna, Arka, Iva},
             "добавление «Ива  9.6.2000г__12ч»"},
            {"delete",
             [](TBirthListDocument& d) { d.Delete(0); },
             {Sosna, Arka},
             "удаление «Клён  5.3.1980г__10ч»"},
            {"by name",
             [](TBirthListDocument& d) { d.SortBy(TSortKey::ByName); },
             {Arka, Klyon, Sosna},
             "сортировку по алфавиту"},
            {"by birthday",
             [](TBirthListDocument& d) { d.SortBy(TSortKey::ByBirthday); },
             {Arka, Sosna, Klyon},
             "сортировку по дню рожд."},
            {"by age",
             [](TBirthListDocument& d) { d.SortBy(TSortKey::ByAge); },
             {Sosna, Klyon, Arka},
             "сортировку по возрасту"},
            {"an unsaved list taken back",
             [](TBirthListDocument& d) {
                 TListFileContents unsaved;
                 unsaved.Lines = {Iva};
                 d.RestoreUnsaved(QString(), std::move(unsaved));
             },
             {Iva},
             "восстановление несохраненного списка"},
        };
        for (const auto& row : cases) {
            SCOPED_TRACE(row.Name);
            TBirthListDocument edited;
            ASSERT_TRUE(edited.Load(path).Status.Ok());
            row.Edit(edited);
            EXPECT_EQ(edited.Entries(), row.After);
            EXPECT_TRUE(edited.Modified());
            EXPECT_EQ(edited.UndoStack().undoText(), QString::fromUtf8(row.Text));

            edited.Undo();
            EXPECT_EQ(edited.FileBytes(), file);
            EXPECT_EQ(edited.FileName(), path);
            EXPECT_FALSE(edited.FileChangedOnDisk());
            EXPECT_FALSE(edited.Modified());
            EXPECT_FALSE(edited.UndoStack().canUndo());
            EXPECT_EQ(edited.UndoStack().redoText(), QString::fromUtf8(row.Text));

            edited.Redo();
            EXPECT_EQ(edited.Entries(), row.After);
            EXPECT_TRUE(edited.Modified());
        }
    }
}

// After a sort by name an entry's row is not its place in the whole-text order: undoing its
// deletion puts it back at its row. Undoing the first sort also switches the sorted mode off
// again (an addition goes to the end), and redoing it on (an addition goes to its place).
TEST_F(BirthListDocument, UndoPutsAnEntryBackAtItsRowAndTheSortedModeAsItWas) {
    const QByteArray first = W("01.01.1900г, 00ч. Я"); // first in the whole-text order
    document.ReplaceEntries({Klyon, Sosna, Arka});
    document.SortBy(TSortKey::ByName);
    ASSERT_EQ(document.Entries(), (std::vector<QByteArray>{Arka, Klyon, Sosna}));
    document.Delete(1);
    log.Take();
    document.Undo();
    EXPECT_EQ(document.Entries(), (std::vector<QByteArray>{Arka, Klyon, Sosna}));
    EXPECT_EQ(log.Take(), QStringList({"insert? 1", "insert 1"}));

    document.Undo();
    EXPECT_EQ(document.Entries(), (std::vector<QByteArray>{Klyon, Sosna, Arka}));
    EXPECT_FALSE(document.List().Sorted());
    document.Redo();
    EXPECT_EQ(document.Entries(), (std::vector<QByteArray>{Arka, Klyon, Sosna}));
    EXPECT_TRUE(document.List().Sorted());
    EXPECT_EQ(document.Add(first), 0);

    document.Undo();
    document.Undo();
    EXPECT_EQ(document.Add(first), 3);
}

// The mark is the stack away from the state of the last save: undoing past a save marks the
// list again, since the file holds the edit. Loading forgets the edits and leaves the mark.
TEST_F(BirthListDocument, TheMarkFollowsTheSavedStateAndLoadingForgetsTheEdits) {
    const QString path = WriteFile("a.brm", Klyon + "\r\n");
    ASSERT_TRUE(document.Load(path).Status.Ok());
    document.Add(Arka);
    ASSERT_TRUE(document.Save(path).Ok());
    EXPECT_FALSE(document.Modified());
    log.Take();
    document.Undo();
    EXPECT_EQ(document.Entries(), std::vector<QByteArray>{Klyon});
    EXPECT_TRUE(document.Modified());
    document.Redo();
    EXPECT_FALSE(document.Modified());
    EXPECT_EQ(log.Take(),
              QStringList({"remove? 1", "remove 1", "modified", "insert? 1", "insert 1", "saved"}));

    const QString other = WriteFile("b.brm", Sosna + "\r\n");
    ASSERT_TRUE(document.Load(other).Status.Ok());
    EXPECT_FALSE(document.UndoStack().canUndo());
    EXPECT_FALSE(document.UndoStack().canRedo());
    EXPECT_FALSE(document.Modified());
    document.Delete(0);
    ASSERT_TRUE(document.Load(path).Status.Ok());
    EXPECT_FALSE(document.UndoStack().canUndo());
    EXPECT_TRUE(document.Modified());
    EXPECT_EQ(log.Take(), QStringList({"file " + other, "reset?", "reset", "remove? 0", "remove 0",
                                       "modified", "file " + path, "reset?", "reset"}));
}

// The name shown is the chart's caption of the person; a long name is cut, and an entry whose
// numbers stand elsewhere (surplus digits) is shown as it is.
TEST_F(BirthListDocument, ADeletionIsNamedByThePersonsCaption) {
    const struct {
        QByteArray Entry;
        const char* Text;
    } cases[] = {
        {W("15.03.1980г, 10ч. Клён"), "удаление «Клён  15.3.1980г__10ч»"},
        {W("01.01.0980г, 00ч. Сосна"), "удаление «Сосна  1.1.980г__0ч»"},
        {W("05.03.1980г, 10ч."), "удаление «  5.3.1980г__10ч»"},
        {W("05.03.1980г, 10ч. ") + QByteArray(50, '\xff'),
         "удаление «яяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяя…  5.3.1980г__10ч»"},
        {W("123.01.2000г, 07ч. Б"), "удаление «123.01.2000г, 07ч. Б»"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.Text);
        document.ReplaceEntries({row.Entry});
        document.Delete(0);
        EXPECT_EQ(document.UndoStack().undoText(), QString::fromUtf8(row.Text));
    }
}

// Sizes and SHA-256 digests of the files' bytes as sha256sum gives them.
const QByteArray KlyonFileSha256 =
    QByteArray::fromHex("7376cc54a45908b58afea3a72c402ba8a7d5ceb09d25689a3442d9599bf0a718");
// Covers Klyon, then Arka, each followed by CR LF; the other order would give another digest.
const QByteArray KlyonArkaFileSha256 =
    QByteArray::fromHex("95cf7232be48ea1be4ca8804b1dafeef87eca31a994f8fc61e4ba21e73addfcc");

TEST_F(BirthListDocument, RemembersTheFileItReadAndTellsWhenItChangedOnDisk) {
    EXPECT_FALSE(document.FileStamp().has_value());
    // Without a stamp there is nothing to compare with, so the answer is false.
    EXPECT_FALSE(document.FileChangedOnDisk());
    const QString path = WriteFile("a.brm", Klyon + "\r\n");
    ASSERT_TRUE(document.Load(path).Status.Ok());
    ASSERT_TRUE(document.FileStamp().has_value());
    // Klyon has 18 characters of date prefix and 4 of name, one byte each, and CR LF makes 24.
    EXPECT_EQ(document.FileStamp()->Size, 24);
    EXPECT_EQ(document.FileStamp()->Sha256, KlyonFileSha256);
    EXPECT_EQ(document.FileStamp()->Modified, QFileInfo(path).lastModified().toUTC());
    EXPECT_FALSE(document.FileChangedOnDisk());

    // The same bytes written again: a newer time, the same file.
    WriteFile("a.brm", Klyon + "\r\n", 60);
    // A newer time alone is not a change, so the content has to decide.
    EXPECT_FALSE(document.FileChangedOnDisk());

    // Other bytes of the same size, at a newer time: the hash tells them apart.
    QByteArray other = Klyon + "\r\n";
    // Turns the day 05 into 06 and keeps the 24 bytes, so the size cannot give the change away.
    other[1] = '6';
    WriteFile("a.brm", other, 120);
    EXPECT_TRUE(document.FileChangedOnDisk());

    // A longer file, and no file at all.
    WriteFile("a.brm", Klyon + "\r\n" + Arka + "\r\n");
    EXPECT_TRUE(document.FileChangedOnDisk());
    ASSERT_TRUE(QFile::remove(path));
    // A file that is gone counts as changed, unlike a document that has no file.
    EXPECT_TRUE(document.FileChangedOnDisk());
}

TEST_F(BirthListDocument, ASaveStampsWhatItWroteAndDetachingForgetsIt) {
    document.Add(Klyon);
    document.Add(Arka);
    const QString path = Path("saved.brm");
    ASSERT_TRUE(document.Save(path).Ok());
    ASSERT_TRUE(document.FileStamp().has_value());
    // Two lines of 22 bytes, each with CR LF: 2 * 24 = 48.
    EXPECT_EQ(document.FileStamp()->Size, 48);
    EXPECT_EQ(document.FileStamp()->Sha256, KlyonArkaFileSha256);
    EXPECT_FALSE(document.FileChangedOnDisk());
    WriteFile("saved.brm", Klyon + "\r\n");
    EXPECT_TRUE(document.FileChangedOnDisk());

    document.Detach();
    EXPECT_FALSE(document.FileStamp().has_value());
    // The file still differs from what was saved, but with the stamp gone it is no longer
    // compared.
    EXPECT_FALSE(document.FileChangedOnDisk());
}

TEST_F(BirthListDocument, RevertingTakesTheFileAsItIsNowAndDropsTheChanges) {
    const QString path = WriteFile("a.brm", Klyon + "\r\n");
    ASSERT_TRUE(document.Load(path).Status.Ok());
    document.Add(Arka);
    // Another program wrote the file meanwhile: Arka only.
    WriteFile("a.brm", Arka + "\r\n", 60);
    // Makes sure the outside write is noticed first, so that the false after the revert comes from
    // a new stamp.
    ASSERT_TRUE(document.FileChangedOnDisk());

    ASSERT_TRUE(document.Revert().Status.Ok());
    EXPECT_EQ(document.Entries(), std::vector<QByteArray>({Arka}));
    // Here Revert differs from Load, which leaves a mark that was set.
    EXPECT_FALSE(document.Modified());
    EXPECT_EQ(document.FileName(), path);
    EXPECT_FALSE(document.FileChangedOnDisk());

    // A file that can no longer be read changes nothing.
    document.Add(Klyon);
    ASSERT_TRUE(QFile::remove(path));
    // A folder under the file's name makes reading fail. A path that is merely missing would not
    // do for Load, which creates an empty file there and succeeds.
    ASSERT_TRUE(QDir().mkdir(path));
    EXPECT_FALSE(document.Revert().Status.Ok());
    // The entry added after the first revert is still there, so a failed revert loses no unsaved
    // work.
    EXPECT_EQ(document.Entries(), std::vector<QByteArray>({Arka, Klyon}));
    EXPECT_TRUE(document.Modified());
}

// Lines the reader could not take stay in the file: a save writes them back, each before the
// entry it stood before, whatever was added, deleted or sorted meanwhile.
TEST_F(BirthListDocument, ASaveWritesBackTheLinesTheListCouldNotRead) {
    const QByteArray grandma = W("5.03.1981г, 9ч. Бабушка");
    const QByteArray birch = W("01.01.2000г, 23ч.Берёза");
    const QByteArray note = W("# соседи");
    const QString path = WriteFile("a.brm", grandma + "\r\n" + Klyon + "\r\n" + note + "\r\n" +
                                                Arka + "\r\n" + birch + "\r\n");
    const TListLoadResult loaded = document.Load(path);
    ASSERT_TRUE(loaded.LinesDropped);
    EXPECT_EQ(document.Entries(), (std::vector<QByteArray>{Klyon, Arka}));
    ASSERT_EQ(document.KeptLines().size(), 3U);
    const auto saved = [&] {
        EXPECT_TRUE(document.Save(path).Ok());
        return ReadFile(path);
    };
    // Read and saved unchanged: the same bytes.
    EXPECT_EQ(saved(), ReadFile(path));
    // An added person goes at the end, before the lines that stood after the last entry.
    document.Add(Sosna);
    EXPECT_EQ(saved(), grandma + "\r\n" + Klyon + "\r\n" + note + "\r\n" + Arka + "\r\n" + Sosna +
                           "\r\n" + birch + "\r\n");
    // A deleted entry leaves the lines before it where they were.
    document.Delete(1); // Arka
    EXPECT_EQ(saved(),
              grandma + "\r\n" + Klyon + "\r\n" + note + "\r\n" + Sosna + "\r\n" + birch + "\r\n");
    // Sorted by age (0980 before 1980), each line goes with the entry it stood before.
    document.SortBy(TSortKey::ByAge);
    EXPECT_EQ(saved(),
              note + "\r\n" + Sosna + "\r\n" + grandma + "\r\n" + Klyon + "\r\n" + birch + "\r\n");
    // The recovery copy holds what the save would write.
    EXPECT_EQ(document.FileBytes(), ReadFile(path));
    // "Сохранить как..." takes them to the new file too.
    ASSERT_TRUE(document.Save(Path("b.brm")).Ok());
    EXPECT_EQ(ReadFile(Path("b.brm")), ReadFile(path));
}

TEST_F(BirthListDocument, KeptLinesFollowTheSortedModeWhenAFileIsLoaded) {
    document.SortBy(TSortKey::ByName); // the sorted mode on: loading puts entries in order
    const QString path = WriteFile("a.brm", Klyon + "\r\n" + W("x") + "\r\n" + Arka + "\r\n" +
                                                "\x1A" + W("после конца"));
    ASSERT_TRUE(document.Load(path).Status.Ok());
    EXPECT_EQ(document.Entries(), (std::vector<QByteArray>{Arka, Klyon}));
    ASSERT_TRUE(document.Save(path).Ok());
    EXPECT_EQ(ReadFile(path),
              W("x") + "\r\n" + Arka + "\r\n" + Klyon + "\r\n\x1A" + W("после конца"));
}

// After "Восстановить? — Да" the list knows its file as it is at that moment: an outside
// change made later is noticed (and asked about at the save), one made before is not.
TEST_F(BirthListDocument, ARestoredListKeepsTheStampOfItsFileAsItIsNow) {
    const QString path = WriteFile("a.brm", Klyon + "\r\n");
    TListFileContents unsaved = ParseListFile(Klyon + "\r\n" + Arka + "\r\n");
    document.RestoreUnsaved(path, unsaved);
    EXPECT_TRUE(document.Modified());
    ASSERT_TRUE(document.FileStamp().has_value());
    EXPECT_EQ(document.FileStamp()->Sha256, KlyonFileSha256);
    EXPECT_FALSE(document.FileChangedOnDisk());
    // sed -i, or a line appended.
    WriteFile("a.brm", Klyon + "\r\n" + Sosna + "\r\n");
    EXPECT_TRUE(document.FileChangedOnDisk());

    // A list whose file is gone: a file made there later is somebody else's.
    const QString gone = Path("gone.brm");
    document.RestoreUnsaved(gone, unsaved);
    EXPECT_FALSE(document.FileChangedOnDisk());
    WriteFile("gone.brm", Sosna + "\r\n");
    EXPECT_TRUE(document.FileChangedOnDisk());

    // A file changed after the copy was written holds what the copy does not: the save asks.
    document.RestoreUnsaved(path, unsaved, true);
    EXPECT_TRUE(document.FileChangedOnDisk());
    // A list without a file has nothing to compare.
    document.RestoreUnsaved(QString(), unsaved);
    EXPECT_FALSE(document.FileStamp().has_value());
    EXPECT_FALSE(document.FileChangedOnDisk());
}

// The kernel's own files say they hold 0 bytes and give more on reading: to the reader, a file
// that changed while it was read, every time. The list takes the last reading and a stamp that
// makes the next save ask.
TEST_F(BirthListDocument, AFileThatChangesWhileItIsReadIsAskedAboutAtTheSave) {
    const TListLoadResult loaded = document.Load(QStringLiteral("/proc/self/status"));
    ASSERT_TRUE(loaded.Status.Ok());
    EXPECT_TRUE(loaded.ChangedWhileRead);
    ASSERT_TRUE(document.FileStamp().has_value());
    EXPECT_TRUE(document.FileChangedOnDisk());
    // A file that stands still is read once and trusted.
    const QString path = WriteFile("a.brm", Klyon + "\r\n");
    const TListLoadResult still = document.Load(path);
    EXPECT_FALSE(still.ChangedWhileRead);
    EXPECT_FALSE(document.FileChangedOnDisk());
}

// Sets the file's modification time to the nanosecond, as cp -p and touch -r do.
void SetModifiedNs(const QString& path, qint64 ns) {
    const struct timespec times[2] = {{0, UTIME_OMIT}, {ns / 1000000000, ns % 1000000000}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
}

// Another program writes a version of the same size and sets the old time back (cp -p): the
// change time, which no program sets back, tells it; and once a change was told, the bytes
// are compared every time, so the save asks as the window promised.
TEST_F(BirthListDocument, AFileOfTheSameSizeAndTimeIsStillAChange) {
    const QString path = WriteFile("a.brm", Klyon + "\r\n", -3600);
    ASSERT_TRUE(document.Load(path).Status.Ok());
    const qint64 time = document.FileStamp()->ModifiedNs;
    QByteArray other = Klyon + "\r\n";
    other[1] = '6';
    WriteFile("a.brm", other);
    SetModifiedNs(path, time);
    ASSERT_EQ(QFileInfo(path).size(), document.FileStamp()->Size);
    EXPECT_TRUE(document.FileChangedOnDisk());
    // Told once: still a change at the save, even where the system keeps no change time.
    EXPECT_TRUE(document.FileChangedOnDisk());
    // The file back as the list read it: no change.
    WriteFile("a.brm", Klyon + "\r\n");
    SetModifiedNs(path, time);
    EXPECT_FALSE(document.FileChangedOnDisk());
}

// The list just under the reader's limit with one more person would be a file the program
// cannot open again: the save refuses with the reason and the list stays changed.
TEST_F(BirthListDocument, ASaveLargerThanTheReaderTakesIsRefused) {
    const QString path = WriteFile("a.brm", Klyon + "\r\n");
    ASSERT_TRUE(document.Load(path).Status.Ok());
    const QByteArray entry = Klyon + QByteArray((8 << 20) - 2 - Klyon.size(), 'x');
    for (int i = 0; i < 16; ++i)
        document.Add(entry);
    document.Delete(0);
    ASSERT_EQ(ListFileSizeOf(document.List()), MaxListFileSize);
    document.Add(Arka);
    const TFailure refused = document.Save(path);
    EXPECT_EQ(refused.Kind, TFailureKind::ListTooLarge);
    EXPECT_TRUE(document.Modified());
    EXPECT_EQ(ReadFile(path), Klyon + "\r\n");
}

// A save killed between naming its file and renaming it over the list leaves "a.brm.XXXXXX".
// Once the list file holds the same bytes, such a file holds nothing more, and goes when the
// list is read or saved; any other file stays.
TEST_F(BirthListDocument, LeftoversOfASaveKilledHalfWayGoOnceTheListHoldsTheirBytes) {
    const QByteArray bytes = Klyon + "\r\n" + Arka + "\r\n";
    const QString path = WriteFile("a.brm", bytes);
    const struct {
        const char* Name;
        QByteArray Bytes;
        int SecondsAhead;
        bool Stays;
    } files[] = {
        {"a.brm.Xy12Ab", bytes, -3600, false},
        {"a.brm.Zz9900", Klyon + "\r\n", -3600, true}, // other bytes
        {"a.brm.Qq1234", bytes, 0, true},              // a save may be under way
        {"a.brm.Xy12A", bytes, -3600, true},           // not such a name
        {"a.brm.Xy12A-", bytes, -3600, true},
        {"b.brm.Xy12Ab", bytes, -3600, true},
    };
    for (const auto& f : files)
        WriteFile(f.Name, f.Bytes, f.SecondsAhead);
    ASSERT_TRUE(document.Load(path).Status.Ok());
    for (const auto& f : files)
        EXPECT_EQ(QFile::exists(Path(f.Name)), f.Stays) << f.Name;
    // After a save the bytes it wrote tell.
    WriteFile("a.brm.Rr5555", bytes + Sosna + "\r\n", -3600);
    document.Add(Sosna);
    ASSERT_TRUE(document.Save(path).Ok());
    EXPECT_FALSE(QFile::exists(Path("a.brm.Rr5555")));
}

} // namespace
} // namespace kvarelon
