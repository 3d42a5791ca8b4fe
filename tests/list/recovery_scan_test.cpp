#include "list/recovery_copy.h"
#include "list/recovery_words.h"
#include "support/test_folder.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kvarelon {
namespace {

const QByteArray Bytes1("05.03.1980\xe3, 10\xf7. A\r\n");
const QByteArray Bytes2("05.03.1980\xe3, 10\xf7. A\r\n01.01.1990\xe3, 08\xf7. B\r\n");
const QByteArray Bytes4("05.03.1980\xe3, 10\xf7. A\r\n01.01.1990\xe3, 08\xf7. B\r\n"
                        "02.02.1992\xe3, 09\xf7. C\r\n03.03.1993\xe3, 07\xf7. D\r\n");

class RecoveryScan : public testing::Test {
protected:
    QString Folder() const { return dir_.filePath(QStringLiteral("state/kvarelon")); }
    QString ListPath(const char* name) const { return dir_.filePath(QString::fromUtf8(name)); }
    QString InFolder(const QString& name) const { return Folder() + QLatin1Char('/') + name; }

    static QByteArray Read(const QString& path) { return ReadWholeFile(path); }
    static void Write(const QString& path, const QByteArray& bytes) {
        ASSERT_TRUE(WriteWholeFile(path, bytes)) << path.toStdString();
    }
    static void SetTime(const QString& path, const QDateTime& time) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(time, QFileDevice::FileModificationTime));
    }
    // A copy of list (empty: without a file) holding bytes, as an earlier run left it.
    QString LeaveCopy(const QString& list, const QByteArray& bytes) const {
        TRecoveryCopy earlier(Folder());
        earlier.ListChanged(list, bytes);
        EXPECT_TRUE(earlier.WriteNow());
        return earlier.CopyPath(list);
    }
    // A copy and side file written by hand under the stem given.
    QString PutCopy(const QString& stem, const QByteArray& side, const QByteArray& bytes) const {
        EXPECT_TRUE(QDir().mkpath(Folder()));
        Write(InFolder(stem + QStringLiteral(".path")), side);
        Write(InFolder(stem + QStringLiteral(".brm")), bytes);
        return InFolder(stem + QStringLiteral(".brm"));
    }
    QString PutCopy(const QString& stem, const TCopySide& side, const QByteArray& bytes) const {
        return PutCopy(stem, SideFileBytes(side), bytes);
    }
    static TCopySide SideOf(const QString& list, const QByteArray& bytes) {
        return {list,
                true,
                bytes.count('\n'),
                QCryptographicHash::hash(bytes, QCryptographicHash::Sha256),
                {}};
    }
    QStringList Names() const {
        return QDir(Folder()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot,
                                        QDir::Name);
    }

    QTemporaryDir dir_;
};

TEST_F(RecoveryScan, FindsTheCopiesOfUnsavedListsOldestFirst) {
    const QString newer = ListPath("newer.brm");
    const QString older = ListPath("older.brm");
    const QString gone = ListPath("gone.brm");
    const QString saved = ListPath("saved.brm");
    for (const QString& list : {newer, older, saved})
        Write(list, Bytes1);
    const QDateTime listTime = QDateTime::currentDateTime().addSecs(-3600);
    SetTime(newer, listTime);
    SetTime(older, listTime.addSecs(600));
    const struct {
        QString List;
        int Minutes; // when the copy was written, after the list file's time
        QByteArray Bytes;
    } written[] = {{newer, 5, Bytes2},
                   {older, 4, Bytes2},
                   {gone, 2, Bytes2},
                   {QString(), 1, Bytes2},
                   {saved, 3, Bytes1}};
    QStringList copies;
    for (const auto& w : written) {
        copies << LeaveCopy(w.List, w.Bytes);
        SetTime(copies.back(), listTime.addSecs(60 * w.Minutes));
    }
    const TRecoveryScan scan = ScanRecoveryFolder(Folder());
    ASSERT_EQ(scan.Copies.size(), 4U);
    EXPECT_EQ(scan.Copies[0].ListPath, QString());
    EXPECT_EQ(scan.Copies[1].ListPath, gone);
    EXPECT_EQ(scan.Copies[1].RealPath, gone);
    EXPECT_EQ(scan.Copies[3].ListPath, newer);
    EXPECT_EQ(scan.Copies[3].CopyPath, copies[0]);
    EXPECT_EQ(scan.Copies[3].Written, listTime.addSecs(300));
    EXPECT_FALSE(scan.Copies[3].ListChangedSince);
    EXPECT_EQ(scan.Copies[3].People, 2);
    EXPECT_EQ(scan.Copies[3].Lines, 2);
    // The list saved by another run after its copy was written does not hold the copy's
    // person: the copy is found, and says so.
    EXPECT_EQ(scan.Copies[2].ListPath, older);
    EXPECT_TRUE(scan.Copies[2].ListChangedSince);
    // The list that holds its copy's very bytes was saved since: the copy goes.
    EXPECT_EQ(scan.Removed, 1);
    EXPECT_FALSE(QFile::exists(copies[4]));
    EXPECT_FALSE(QFile::exists(SidePathOf(copies[4])));
    // The plain question offers only what needs no more words.
    const std::vector<TFoundCopy> plain = FindRecoveryCopies(Folder());
    ASSERT_EQ(plain.size(), 3U);
    EXPECT_EQ(plain[2].ListPath, newer);
}

// A run that said what its list file held when it last read or wrote it lets the scan tell a
// change by the file's bytes, not by its time.
TEST_F(RecoveryScan, ACopyThatKnowsItsFilesBytesTellsAChangeByThem) {
    const QString list = ListPath("people.brm");
    Write(list, Bytes1);
    const QString copy = [&] {
        TRecoveryCopy earlier(Folder());
        earlier.ListChanged(list, Bytes2,
                            QCryptographicHash::hash(Bytes1, QCryptographicHash::Sha256));
        EXPECT_TRUE(earlier.WriteNow());
        return earlier.CopyPath(list);
    }();
    SetTime(copy, QDateTime::currentDateTime().addSecs(-600));
    // Touched after the copy, the same bytes: no change.
    SetTime(list, QDateTime::currentDateTime());
    std::vector<TFoundCopy> found = ScanRecoveryFolder(Folder()).Copies;
    ASSERT_EQ(found.size(), 1U);
    EXPECT_FALSE(found[0].ListChangedSince);
    // Other bytes with an older time than the copy: a change all the same.
    Write(list, Bytes4);
    SetTime(list, QDateTime::currentDateTime().addSecs(-3600));
    found = ScanRecoveryFolder(Folder()).Copies;
    ASSERT_EQ(found.size(), 1U);
    EXPECT_TRUE(found[0].ListChangedSince);
    EXPECT_TRUE(FindRecoveryCopies(Folder()).empty());
}

// A copy that is not what its program wrote is told as such before it is offered, with how
// many people it gives back of how many lines it held.
TEST_F(RecoveryScan, ADamagedCopyIsToldWithWhatItGivesBack) {
    QByteArray noise(4096, '\0');
    for (qsizetype i = 0; i < noise.size(); ++i)
        noise[i] = static_cast<char>((i * 7919 + 13) % 251);
    const QByteArray kept = Bytes2 + "# \xf1\xe5\xec\xfc\xff\r\n"; // a line no reader takes
    const struct {
        const char* Name;
        QByteArray Written; // what the program wrote
        QByteArray OnDisk;  // what stands there now
        bool Recorded;      // the side file of this version, or of an earlier one
        qsizetype People;
        qsizetype Lines;
        const char* Damage;
    } cases[] = {
        {"random bytes in place of three people", Bytes4.left(Bytes4.lastIndexOf("03.03")), noise,
         true, 0, 3, "копия повреждена: прочитано 0 человек из 3 строк"},
        {"cut in the middle of a line", Bytes4, Bytes4.left(Bytes4.indexOf("02.02") + 5), true, 2,
         4, "копия повреждена: прочитано 2 человека из 4 строк"},
        {"cut after a line end", Bytes4, Bytes2, true, 2, 4,
         "копия повреждена: прочитано 2 человека из 4 строк"},
        {"one of one", Bytes1, Bytes1.left(10), true, 0, 1,
         "копия повреждена: прочитано 0 человек из 1 строки"},
        {"an earlier version's copy with a line that does not read", Bytes2, kept, false, 2, 3,
         "копия повреждена: прочитано 2 человека из 3 строк"},
        {"whole, with a kept line", kept, kept, true, 2, 3, ""},
        {"an earlier version's copy, whole", Bytes2, Bytes2, false, 2, 2, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        ASSERT_TRUE(QDir(Folder()).removeRecursively());
        const QString list = ListPath("people.brm");
        // An earlier version's side file holds the list's path alone.
        PutCopy(PathHash(list) + QStringLiteral("-1-2-3"),
                c.Recorded ? SideFileBytes(SideOf(list, c.Written)) : list.toUtf8(), c.OnDisk);
        const TRecoveryScan scan = ScanRecoveryFolder(Folder());
        ASSERT_EQ(scan.Copies.size(), 1U);
        const TFoundCopy& found = scan.Copies[0];
        EXPECT_EQ(found.People, c.People);
        EXPECT_EQ(found.Lines, c.Lines);
        EXPECT_EQ(RecoveryCopyDamage(found), QString::fromUtf8(c.Damage));
        EXPECT_EQ(found.Damaged, *c.Damage != '\0');
        // A damaged copy is never offered by the plain question, and stays.
        EXPECT_EQ(FindRecoveryCopies(Folder()).size(), found.Damaged ? 0U : 1U);
        EXPECT_EQ(Read(found.CopyPath), c.OnDisk);
    }
}

TEST(RecoveryCopyDamage, CountsInRussian) {
    const struct {
        qsizetype People;
        qsizetype Lines;
        const char* Words;
    } cases[] = {
        {1, 21, "копия повреждена: прочитан 1 человек из 21 строки"},
        {3, 11, "копия повреждена: прочитано 3 человека из 11 строк"},
        {5, 5, "копия повреждена: прочитано 5 человек из 5 строк"},
        {12, 112, "копия повреждена: прочитано 12 человек из 112 строк"},
        {21, 101, "копия повреждена: прочитан 21 человек из 101 строки"},
        {22, 1002, "копия повреждена: прочитано 22 человека из 1002 строк"},
    };
    for (const auto& c : cases) {
        TFoundCopy copy;
        copy.Damaged = true;
        copy.People = c.People;
        copy.Lines = c.Lines;
        EXPECT_EQ(RecoveryCopyDamage(copy), QString::fromUtf8(c.Words));
    }
}

// Two copies of one list written in the same second hold different people: each tells how its
// people differ from the list file as it is now, by name, the first three of each side.
TEST_F(RecoveryScan, ACopyTellsHowItsPeopleDifferFromItsListFile) {
    const auto line = [](const char* date, const char* name) {
        return QByteArray(date) + "\xe3, 10\xf7. " + name + "\r\n";
    };
    const QByteArray a = line("05.03.1980", "A");
    const QByteArray b = line("01.01.1990", "B");
    const QByteArray c = line("02.02.1992", "C");
    const QByteArray d = line("03.03.1993", "D");
    const QByteArray e = line("04.04.1994", "E");
    const QByteArray klyon = line("15.03.1980", "\xca\xeb\xb8\xed"); // Клён
    const struct {
        const char* Name;
        QByteArray File; // "<none>": no list file
        QByteArray Copy;
        const char* Words;
    } cases[] = {
        {"a person added", a, a + klyon, "только в копии: «15.03.1980г, 10ч. Клён»"},
        {"a person deleted", a + b, a, "только в файле: «01.01.1990г, 10ч. B»"},
        {"one added and one deleted", a + b, a + c,
         "только в копии: «02.02.1992г, 10ч. C»\nтолько в файле: «01.01.1990г, 10ч. B»"},
        {"four added, three named", a, a + b + c + d + e,
         "только в копии 4 человека: «01.01.1990г, 10ч. B», «02.02.1992г, 10ч. C», "
         "«03.03.1993г, 10ч. D» и ещё 1"},
        {"five deleted", a + b + c + d + e + klyon, klyon,
         "только в файле 5 человек: «05.03.1980г, 10ч. A», «01.01.1990г, 10ч. B», "
         "«02.02.1992г, 10ч. C» и ещё 2"},
        {"one of two alike deleted", a + a, a, "только в файле: «05.03.1980г, 10ч. A»"},
        {"sorted", a + b, b + a, "в копии те же люди, что в файле, в другом порядке"},
        {"other line ends only", QByteArray(a + b).replace("\r\n", "\n"), a + b,
         "в копии те же люди, что в файле"},
        {"no list file", "<none>", a, ""},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(t.Name);
        ASSERT_TRUE(QDir(Folder()).removeRecursively());
        const QString list = ListPath("people.brm");
        QFile::remove(list);
        if (t.File != "<none>")
            Write(list, t.File);
        LeaveCopy(list, t.Copy);
        const TRecoveryScan scan = ScanRecoveryFolder(Folder());
        ASSERT_EQ(scan.Copies.size(), 1U);
        EXPECT_EQ(RecoveryCopyDifference(scan.Copies[0]), QString::fromUtf8(t.Words));
    }
}

// A side file that names another file than the copy is named after would have the program
// offer, and then write, a file the user never opened: such a copy is passed over and left.
TEST_F(RecoveryScan, ACopyNotNamedAfterItsListIsLeftAlone) {
    const QString people = ListPath("people.brm");
    const QString settings = ListPath("settings.conf");
    Write(settings, "keep=1\n");
    const QString forged =
        PutCopy(PathHash(people) + QStringLiteral("-1-2-3"), SideOf(settings, Bytes2), Bytes2);
    const QString relative = PutCopy(PathHash(QStringLiteral("people.brm")) + QStringLiteral("-4"),
                                     SideOf(QStringLiteral("people.brm"), Bytes2), Bytes2);
    const QString unnamed = PutCopy(QStringLiteral("new-5"), SideOf(people, Bytes2), Bytes2);
    // A list path where a folder or a device now stands is never written: not offered.
    const QString device = PutCopy(PathHash(QStringLiteral("/dev/null")) + QStringLiteral("-6"),
                                   SideOf(QStringLiteral("/dev/null"), Bytes2), Bytes2);
    const TRecoveryScan scan = ScanRecoveryFolder(Folder());
    EXPECT_TRUE(scan.Copies.empty());
    EXPECT_EQ(scan.Ignored, 4);
    for (const QString& copy : {forged, relative, unnamed, device}) {
        EXPECT_EQ(Read(copy), Bytes2);
        EXPECT_TRUE(QFile::exists(SidePathOf(copy)));
    }
    EXPECT_EQ(Read(settings), QByteArray("keep=1\n"));
}

// The offer shows where a save would write: through a link, the file it leads to.
TEST_F(RecoveryScan, TellsWhereTheListFileReallyIs) {
    ASSERT_TRUE(QDir().mkpath(ListPath("real")));
    const QString real = ListPath("real/people.brm");
    Write(real, Bytes1);
    const QString link = ListPath("people.brm");
    ASSERT_TRUE(QFile::link(real, link));
    SetTime(real, QDateTime::currentDateTime().addSecs(-600));
    LeaveCopy(link, Bytes2);
    const TRecoveryScan scan = ScanRecoveryFolder(Folder());
    ASSERT_EQ(scan.Copies.size(), 1U);
    EXPECT_EQ(scan.Copies[0].ListPath, link);
    EXPECT_EQ(scan.Copies[0].RealPath, QFileInfo(real).canonicalFilePath());
}

// Pipes, devices, links and huge files named like copies or side files: the scan neither waits
// nor reads gigabytes, and leaves them where they are.
TEST_F(RecoveryScan, FilesThatAreNoCopiesNeitherHangNorFillTheMemory) {
    const QString list = ListPath("people.brm");
    const QString hash = PathHash(list);
    ASSERT_TRUE(QDir().mkpath(Folder()));
    // A pipe as the side file of a real copy.
    Write(InFolder(hash + QStringLiteral("-1.brm")), Bytes2);
    ASSERT_EQ(
        ::mkfifo(QFile::encodeName(InFolder(hash + QStringLiteral("-1.path"))).constData(), 0600),
        0);
    // /dev/zero as a side file, and as a copy.
    Write(InFolder(hash + QStringLiteral("-2.brm")), Bytes2);
    ASSERT_TRUE(
        QFile::link(QStringLiteral("/dev/zero"), InFolder(hash + QStringLiteral("-2.path"))));
    Write(InFolder(hash + QStringLiteral("-3.path")), SideFileBytes(SideOf(list, Bytes2)));
    ASSERT_TRUE(
        QFile::link(QStringLiteral("/dev/zero"), InFolder(hash + QStringLiteral("-3.brm"))));
    // A folder as a copy; a sparse copy far larger than any list; a side file of a megabyte.
    ASSERT_TRUE(QDir().mkpath(InFolder(hash + QStringLiteral("-4.brm"))));
    Write(InFolder(hash + QStringLiteral("-5.path")), SideFileBytes(SideOf(list, Bytes2)));
    {
        QFile huge(InFolder(hash + QStringLiteral("-5.brm")));
        ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
        ASSERT_TRUE(huge.resize(MaxListFileSize + 1));
    }
    Write(InFolder(hash + QStringLiteral("-6.brm")), Bytes2);
    Write(InFolder(hash + QStringLiteral("-6.path")),
          SideFileBytes(SideOf(list, Bytes2)) + QByteArray(1 << 20, 'x'));
    const QStringList before = Names();
    ::alarm(60); // a scan that waits for ever fails here, not at the test's time limit
    const TRecoveryScan scan = ScanRecoveryFolder(Folder());
    ::alarm(0);
    EXPECT_TRUE(scan.Copies.empty());
    EXPECT_EQ(scan.Ignored, 6);
    EXPECT_EQ(Names(), before);
    // Nor does reading one of them wait or follow the link.
    EXPECT_FALSE(ReadRecoveryCopy(InFolder(hash + QStringLiteral("-3.brm"))).Status.Ok());
    EXPECT_EQ(ReadRecoveryCopy(InFolder(hash + QStringLiteral("-5.brm"))).Status.Kind,
              TFailureKind::FileTooLarge);
}

// Leaves a lock file of a process that has ended, as kill -9 leaves it.
void LeaveStaleLock(const QString& path) {
    const pid_t child = ::fork();
    if (child == 0) {
        QLockFile lock(path);
        _exit(lock.tryLock(0) ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_TRUE(QFile::exists(path));
}

TEST_F(RecoveryScan, StaleCopiesAndLeftoversGoButWhatARunKeepsStays) {
    const QString list = ListPath("people.brm");
    const QString hash = PathHash(list);
    // A month and a day old, with the stale lock of its killed run.
    const QString old = PutCopy(hash + QStringLiteral("-1"), SideOf(list, Bytes2), Bytes2);
    LeaveStaleLock(LockPathOf(old));
    SetTime(old, QDateTime::currentDateTime().addDays(-MaxCopyAgeDays - 1));
    // A run killed between its side file and its copy; an earlier version's lock alone.
    Write(InFolder(hash + QStringLiteral("-2.path")), SideFileBytes(SideOf(list, Bytes2)));
    LeaveStaleLock(InFolder(hash + QStringLiteral("-2.lock")));
    LeaveStaleLock(InFolder(hash + QStringLiteral(".lock")));
    // A fresh file of a killed write, an hour and more old, and one being written now.
    Write(InFolder(hash + QStringLiteral("-3.brm.tmp-a1B2c3")), Bytes2);
    SetTime(InFolder(hash + QStringLiteral("-3.brm.tmp-a1B2c3")),
            QDateTime::currentDateTime().addSecs(-7200));
    Write(InFolder(hash + QStringLiteral("-4.brm.tmp-Zz9y8X")), Bytes2);
    // A running program's side file, its copy not yet written: its lock is held.
    Write(InFolder(hash + QStringLiteral("-5.path")), SideFileBytes(SideOf(list, Bytes2)));
    QLockFile running(InFolder(hash + QStringLiteral("-5.lock")));
    ASSERT_TRUE(running.tryLock(0));
    // A recent copy stays, to be offered.
    const QString recent = LeaveCopy(list, Bytes2);

    const TRecoveryScan scan = ScanRecoveryFolder(Folder());
    ASSERT_EQ(scan.Copies.size(), 1U);
    EXPECT_EQ(scan.Copies[0].CopyPath, recent);
    EXPECT_EQ(scan.Removed, 4);
    QStringList expected{hash + QStringLiteral("-4.brm.tmp-Zz9y8X"),
                         hash + QStringLiteral("-5.lock"), hash + QStringLiteral("-5.path"),
                         StemOfCopy(recent) + ".brm", StemOfCopy(recent) + ".path"};
    expected.sort();
    EXPECT_EQ(Names(), expected);
}

// Thousands of copies: the scan looks at the newest hundred and leaves the others for later
// runs; stale ones among the rest go, a few hundred at a time.
TEST_F(RecoveryScan, LooksAtABoundedNumberOfCopies) {
    const QDateTime now = QDateTime::currentDateTime();
    const int fresh = MaxCopiesLookedAt + 50;
    const int stale = MaxRemovalsPerScan + 30;
    for (int i = 0; i < fresh + stale; ++i) {
        const QString copy =
            PutCopy(QStringLiteral("new-%1").arg(i), SideOf(QString(), Bytes1), Bytes1);
        SetTime(copy, i < fresh ? now.addSecs(-i) : now.addDays(-MaxCopyAgeDays - 1).addSecs(-i));
    }
    const TRecoveryScan scan = ScanRecoveryFolder(Folder(), now);
    ASSERT_EQ(scan.Copies.size(), static_cast<std::size_t>(MaxCopiesLookedAt));
    // The newest, oldest first.
    EXPECT_EQ(StemOfCopy(scan.Copies.front().CopyPath),
              QStringLiteral("new-%1").arg(MaxCopiesLookedAt - 1));
    EXPECT_EQ(StemOfCopy(scan.Copies.back().CopyPath), QStringLiteral("new-0"));
    EXPECT_EQ(scan.Removed, MaxRemovalsPerScan);
    EXPECT_EQ(scan.Left, fresh + stale - MaxCopiesLookedAt - MaxRemovalsPerScan);
    // The oldest went first.
    EXPECT_FALSE(QFile::exists(InFolder(QStringLiteral("new-%1.brm").arg(fresh + stale - 1))));
    EXPECT_TRUE(QFile::exists(InFolder(QStringLiteral("new-%1.brm").arg(fresh))));
}

// A folder of more files than the scan reads at a time: it reads no more, says so, and a file
// whose partner lies past the names it read is neither taken for a leftover nor removed.
TEST_F(RecoveryScan, ReadsABoundedNumberOfTheFoldersFiles) {
    const int count = MaxFilesRead; // a copy and a side file each: twice the names read
    for (int i = 0; i < count; ++i)
        PutCopy(QStringLiteral("new-%1").arg(i), SideOf(QString(), Bytes1), Bytes1);
    const TRecoveryScan scan = ScanRecoveryFolder(Folder());
    EXPECT_TRUE(scan.More);
    EXPECT_EQ(scan.Copies.size(), static_cast<std::size_t>(MaxCopiesLookedAt));
    EXPECT_EQ(scan.Removed, 0);
    EXPECT_EQ(QDir(Folder()).entryList(QDir::Files).size(), 2 * count);
}

TEST_F(RecoveryScan, ReadingACopyGivesItsKeptLinesAndNeverFollowsALink) {
    const QByteArray kept = "# \xf1\xe5\xec\xfc\xff\r\n" + Bytes2;
    const QString copy = PutCopy(QStringLiteral("new-1"), SideOf(QString(), kept), kept);
    const TListReadResult read = ReadRecoveryCopy(copy);
    ASSERT_TRUE(read.Status.Ok());
    EXPECT_EQ(read.Contents.Lines.size(), 2U);
    ASSERT_EQ(read.Contents.Kept.size(), 1U);
    EXPECT_EQ(read.Contents.Kept[0].Bytes, QByteArray("# \xf1\xe5\xec\xfc\xff"));
    const QString link = InFolder(QStringLiteral("new-2.brm"));
    ASSERT_TRUE(QFile::link(copy, link));
    EXPECT_EQ(ReadRecoveryCopy(link).Status.Kind, TFailureKind::NotRegularFile);
}

// The copy of a UTF-8 list records its format beside it, so that the list taken back is saved
// in UTF-8 again, with its mark and its line end, also when only ASCII shows in its bytes; the
// side file of a Windows-1251 list is as earlier versions wrote and read it.
TEST_F(RecoveryScan, ACopyKeepsTheFormatOfItsListForTheSave) {
    const QString list = ListPath("people.brm");
    Write(list, "");
    const struct {
        const char* Name;
        TListFormat Format;
        const char* Field; // the side file's line, or nothing
    } cases[] = {
        {"Windows-1251", {}, nullptr},
        {"UTF-8", {TListEncoding::Utf8, false, TLineEnd::CrLf}, "format utf-8\n"},
        {"UTF-8, LF", {TListEncoding::Utf8, false, TLineEnd::Lf}, "format utf-8 lf\n"},
        {"UTF-8 with its mark, LF",
         {TListEncoding::Utf8, true, TLineEnd::Lf},
         "format utf-8 bom lf\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        QDir(Folder()).removeRecursively();
        const QByteArray bytes = c.Format.Bom ? QByteArray("\xEF\xBB\xBF") + "01.01.1970g, 08h. A\n"
                                              : QByteArray("01.01.1970g, 08h. A\n");
        QString copy;
        {
            // A run that ended: its copy is offered.
            TRecoveryCopy earlier(Folder());
            earlier.ListChanged(list, bytes, {}, c.Format);
            ASSERT_TRUE(earlier.WriteNow());
            copy = earlier.CopyPath(list);
        }
        const QByteArray side = Read(SidePathOf(copy));
        EXPECT_EQ(c.Field != nullptr, side.contains("format ")) << side.toStdString();
        if (c.Field != nullptr) {
            EXPECT_TRUE(side.contains(c.Field)) << side.toStdString();
        }
        const std::optional<TCopySide> parsed = ParseSideFile(side);
        ASSERT_TRUE(parsed.has_value());
        EXPECT_TRUE(parsed->Format == c.Format);

        const TRecoveryScan scan = ScanRecoveryFolder(Folder());
        ASSERT_EQ(scan.Copies.size(), 1U);
        EXPECT_TRUE(scan.Copies[0].Format == c.Format);
        EXPECT_EQ(scan.Copies[0].People, 1);
        const TListReadResult read = ReadRecoveryCopy(copy);
        ASSERT_TRUE(read.Status.Ok());
        EXPECT_TRUE(read.Contents.Format == c.Format);
        EXPECT_EQ(read.Contents.Lines.size(), 1U);
    }
    // A format the program does not know makes no side file of its own.
    const QByteArray unknown = "kvarelon-copy 1\nlines 1\nsha256 " + QByteArray(64, '0') +
                               "\nformat utf-16\npath " + list.toUtf8();
    EXPECT_FALSE(ParseSideFile(unknown).has_value());
}

} // namespace
} // namespace kvarelon
