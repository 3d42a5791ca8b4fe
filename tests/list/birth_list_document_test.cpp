#include "list/birth_list_document.h"

#include "list_text.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace kvarelon {
namespace {

const QByteArray Klyon = W("05.03.1980г, 10ч. Клён");
const QByteArray Sosna = W("05.03.0980г, 00ч. Сосна");
const QByteArray Arka = W("01.01.1990г, 08ч. Арка");

// Every signal of a document, one line each, in the order they came.
class TSignalLog {
public:
    explicit TSignalLog(TBirthListDocument& document) {
        auto log = [this](const char* text) { return [this, text] { Lines << text; }; };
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
    void SetUp() override { ASSERT_TRUE(folder.isValid()); }

    QString Path(const char* name) const { return folder.filePath(QString::fromLatin1(name)); }

    // Writes the file; with a time, its modification time is set that many seconds ahead.
    QString WriteFile(const char* name, const QByteArray& bytes, int secondsAhead = 0) const {
        QFile file(Path(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.flush();
        if (secondsAhead != 0) {
            EXPECT_TRUE(file.setFileTime(QDateTime::currentDateTimeUtc().addSecs(secondsAhead),
                                         QFileDevice::FileModificationTime));
        }
        return file.fileName();
    }

    static QByteArray ReadFile(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    QTemporaryDir folder;
    TBirthListDocument document;
    TSignalLog log{document};
};

TEST_F(BirthListDocument, StartsEmptyUnnamedAndUnmodified) {
    EXPECT_EQ(document.Count(), 0);
    EXPECT_TRUE(document.FileName().isEmpty());
    EXPECT_FALSE(document.Modified());
}

TEST_F(BirthListDocument, LoadingTakesTheAcceptedLinesAndTheNameButNotTheMark) {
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
    document.ReplaceEntries({Klyon});
    log.Take();
    const QString path = Path("new.brm");
    ASSERT_TRUE(document.Load(path).Status.Ok());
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
    EXPECT_EQ(log.Take(), QStringList());
}

TEST_F(BirthListDocument, AddingAppendsOrInsertsAtItsPlaceAndMarksTheList) {
    EXPECT_EQ(document.Add(Klyon), 0);
    EXPECT_EQ(document.Add(Arka), 1); // no sorted mode yet: at the end
    EXPECT_EQ(log.Take(),
              QStringList({"insert? 0", "insert 0", "modified", "insert? 1", "insert 1"}));
    // By birthday: Arka (01.01) before Klyon (05.03); then Sosna (05.03.0980) goes by its whole
    // text, "05.03.0980" before "05.03.1980", so between them.
    document.SortBy(TSortKey::ByBirthday);
    EXPECT_EQ(document.Entries(), (std::vector<QByteArray>{Arka, Klyon}));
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
    document.Delete(1);
    document.Delete(0);
    EXPECT_EQ(document.Count(), 0);
    EXPECT_TRUE(document.Modified());
    EXPECT_EQ(log.Take(),
              QStringList({"remove? 1", "remove 1", "modified", "remove? 0", "remove 0"}));
    ASSERT_TRUE(document.Save(path).Ok());
    EXPECT_EQ(ReadFile(path), QByteArray());
    EXPECT_FALSE(document.Modified());
    EXPECT_EQ(log.Take(), QStringList({"saved"}));
}

TEST_F(BirthListDocument, ReplacingTheEntriesLeavesTheMark) {
    document.Add(Klyon);
    log.Take();
    document.ReplaceEntries({Sosna, Arka});
    EXPECT_EQ(document.Entries(), (std::vector<QByteArray>{Sosna, Arka}));
    EXPECT_TRUE(document.Modified());
    EXPECT_EQ(log.Take(), QStringList({"reset?", "reset"}));
}

const QByteArray Iva = W("09.06.2000г, 12ч. Ива");

// Each edit undone gives back the list as it was, down to the bytes a save writes and the file
// it belongs to, with the mark cleared; redone it gives the edit again. The stack names the
// edit as the menu shows it.
TEST_F(BirthListDocument, EveryEditIsUndoneToTheSavedListAndRedone) {
    const QByteArray file = Klyon + "\r\n" + Sosna + "\r\n" + Arka + "\r\n";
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
         [](TBirthListDocument& d) { d.RestoreUnsaved(QString(), {Iva}); },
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
const QByteArray KlyonArkaFileSha256 =
    QByteArray::fromHex("95cf7232be48ea1be4ca8804b1dafeef87eca31a994f8fc61e4ba21e73addfcc");

TEST_F(BirthListDocument, RemembersTheFileItReadAndTellsWhenItChangedOnDisk) {
    EXPECT_FALSE(document.FileStamp().has_value());
    EXPECT_FALSE(document.FileChangedOnDisk());
    const QString path = WriteFile("a.brm", Klyon + "\r\n");
    ASSERT_TRUE(document.Load(path).Status.Ok());
    ASSERT_TRUE(document.FileStamp().has_value());
    EXPECT_EQ(document.FileStamp()->Size, 24);
    EXPECT_EQ(document.FileStamp()->Sha256, KlyonFileSha256);
    EXPECT_EQ(document.FileStamp()->Modified, QFileInfo(path).lastModified().toUTC());
    EXPECT_FALSE(document.FileChangedOnDisk());

    // The same bytes written again: a newer time, the same file.
    WriteFile("a.brm", Klyon + "\r\n", 60);
    EXPECT_FALSE(document.FileChangedOnDisk());

    // Other bytes of the same size, at a newer time: the hash tells them apart.
    QByteArray other = Klyon + "\r\n";
    other[1] = '6';
    WriteFile("a.brm", other, 120);
    EXPECT_TRUE(document.FileChangedOnDisk());

    // A longer file, and no file at all.
    WriteFile("a.brm", Klyon + "\r\n" + Arka + "\r\n");
    EXPECT_TRUE(document.FileChangedOnDisk());
    ASSERT_TRUE(QFile::remove(path));
    EXPECT_TRUE(document.FileChangedOnDisk());
}

TEST_F(BirthListDocument, ASaveStampsWhatItWroteAndDetachingForgetsIt) {
    document.Add(Klyon);
    document.Add(Arka);
    const QString path = Path("saved.brm");
    ASSERT_TRUE(document.Save(path).Ok());
    ASSERT_TRUE(document.FileStamp().has_value());
    EXPECT_EQ(document.FileStamp()->Size, 48);
    EXPECT_EQ(document.FileStamp()->Sha256, KlyonArkaFileSha256);
    EXPECT_FALSE(document.FileChangedOnDisk());
    WriteFile("saved.brm", Klyon + "\r\n");
    EXPECT_TRUE(document.FileChangedOnDisk());

    document.Detach();
    EXPECT_FALSE(document.FileStamp().has_value());
    EXPECT_FALSE(document.FileChangedOnDisk());
}

TEST_F(BirthListDocument, RevertingTakesTheFileAsItIsNowAndDropsTheChanges) {
    const QString path = WriteFile("a.brm", Klyon + "\r\n");
    ASSERT_TRUE(document.Load(path).Status.Ok());
    document.Add(Arka);
    // Another program wrote the file meanwhile: Arka only.
    WriteFile("a.brm", Arka + "\r\n", 60);
    ASSERT_TRUE(document.FileChangedOnDisk());

    ASSERT_TRUE(document.Revert().Status.Ok());
    EXPECT_EQ(document.Entries(), std::vector<QByteArray>({Arka}));
    EXPECT_FALSE(document.Modified());
    EXPECT_EQ(document.FileName(), path);
    EXPECT_FALSE(document.FileChangedOnDisk());

    // A file that can no longer be read changes nothing.
    document.Add(Klyon);
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QDir().mkdir(path));
    EXPECT_FALSE(document.Revert().Status.Ok());
    EXPECT_EQ(document.Entries(), std::vector<QByteArray>({Arka, Klyon}));
    EXPECT_TRUE(document.Modified());
}

} // namespace
} // namespace kvarelon
