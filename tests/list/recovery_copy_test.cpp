#include "list/recovery_copy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>

namespace kvarelon {
namespace {

class RecoveryCopy : public testing::Test {
protected:
    QString Folder() const { return dir_.filePath(QStringLiteral("state/kvarelon")); }
    QString ListPath(const char* name) const { return dir_.filePath(QString::fromUtf8(name)); }

    static QByteArray Read(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    static void Write(const QString& path, const QByteArray& bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    static void SetTime(const QString& path, const QDateTime& time) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(time, QFileDevice::FileModificationTime));
    }
    // The copies and their side files in the copies' folder.
    QStringList Files() const {
        return QDir(Folder()).entryList({QStringLiteral("*.brm"), QStringLiteral("*.path")},
                                        QDir::Files, QDir::Name);
    }

    QTemporaryDir dir_;
};

const QByteArray Bytes1("05.03.1980\xe3, 10\xf7. A\r\n");
const QByteArray Bytes2("05.03.1980\xe3, 10\xf7. A\r\n01.01.1990\xe3, 08\xf7. B\r\n");

TEST_F(RecoveryCopy, IsWrittenAMomentAfterTheLastChangeWithItsListsPathBeside) {
    TRecoveryCopy copy(Folder());
    const QString list = ListPath("people.brm");
    copy.ListChanged(list, Bytes1);
    copy.ListChanged(list, Bytes2);
    const QString path = copy.CopyPath(list);
    EXPECT_FALSE(QFile::exists(path)) << "written before the delay";
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(path); }, 5000));
    EXPECT_EQ(Read(path), Bytes2);
    EXPECT_EQ(QFileInfo(path).path(), Folder());
    EXPECT_TRUE(path.endsWith(QStringLiteral(".brm")));
    // The side file names the list, so that the next run knows whose copy it is.
    const QString side = path.chopped(4) + QStringLiteral(".path");
    EXPECT_EQ(Read(side), list.toUtf8());
    EXPECT_EQ(Files().size(), 2);
    // Only the owner can read people's birth dates.
    EXPECT_EQ(QFileInfo(Folder()).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup),
              QFileDevice::Permissions());
}

TEST_F(RecoveryCopy, WriteNowWritesAtOnceAndSavingRemovesIt) {
    TRecoveryCopy copy(Folder());
    const QString list = ListPath("people.brm");
    copy.ListChanged(list, Bytes1);
    ASSERT_TRUE(copy.WriteNow());
    EXPECT_EQ(Read(copy.CopyPath(list)), Bytes1);
    copy.ListSavedOrDiscarded();
    EXPECT_TRUE(Files().isEmpty());
    // A change given up before its copy was written never reaches the disk.
    copy.ListChanged(list, Bytes2);
    copy.ListSavedOrDiscarded();
    QTest::qWait(TRecoveryCopy::DelayMs + 500);
    EXPECT_TRUE(Files().isEmpty());
    // Nothing pending: nothing to write.
    EXPECT_TRUE(copy.WriteNow());
    EXPECT_TRUE(Files().isEmpty());
}

TEST_F(RecoveryCopy, EachListHasACopyOfItsOwn) {
    TRecoveryCopy copy(Folder());
    TRecoveryCopy otherRun(Folder());
    const QString a = ListPath("a.brm");
    const QString b = ListPath("b.brm");
    EXPECT_NE(copy.CopyPath(a), copy.CopyPath(b));
    // The same file named another way is the same list.
    EXPECT_EQ(copy.CopyPath(a), copy.CopyPath(dir_.path() + QStringLiteral("/./a.brm")));
    EXPECT_EQ(copy.CopyPath(a), otherRun.CopyPath(a));
    // A list without a file: each run its own copy.
    EXPECT_NE(copy.CopyPath(QString()), otherRun.CopyPath(QString()));
    EXPECT_NE(copy.CopyPath(QString()), copy.CopyPath(a));

    // The list saved under another name: the copy under the former name goes.
    copy.ListChanged(a, Bytes1);
    copy.WriteNow();
    copy.ListChanged(b, Bytes2);
    copy.WriteNow();
    EXPECT_FALSE(QFile::exists(copy.CopyPath(a)));
    EXPECT_EQ(Read(copy.CopyPath(b)), Bytes2);
    EXPECT_EQ(Files().size(), 2);
}

TEST_F(RecoveryCopy, FindsTheCopiesNewerThanTheirListsOldestFirst) {
    const QString newer = ListPath("newer.brm");
    const QString older = ListPath("older.brm");
    const QString gone = ListPath("gone.brm");
    Write(newer, Bytes1);
    Write(older, Bytes1);
    const QDateTime listTime = QDateTime::currentDateTime().addSecs(-3600);
    SetTime(newer, listTime);
    SetTime(older, listTime.addSecs(600));
    TRecoveryCopy copy(Folder());
    const struct {
        QString List;
        int Minutes; // when the copy was written, after the list file's time
    } written[] = {{newer, 5}, {older, 5}, {gone, 2}, {QString(), 1}};
    for (const auto& w : written) {
        TRecoveryCopy run(Folder());
        run.ListChanged(w.List, Bytes1);
        ASSERT_TRUE(run.WriteNow());
        SetTime(run.CopyPath(w.List), listTime.addSecs(60 * w.Minutes));
    }
    const std::vector<TFoundCopy> found = FindRecoveryCopies(Folder());
    ASSERT_EQ(found.size(), 3U);
    // The list changed after its copy was written ("older") is not offered.
    EXPECT_EQ(found[0].ListPath, QString());
    EXPECT_EQ(found[1].ListPath, gone);
    EXPECT_EQ(found[2].ListPath, newer);
    EXPECT_EQ(found[2].CopyPath, copy.CopyPath(newer));
    EXPECT_EQ(found[2].Written, listTime.addSecs(300));
    RemoveRecoveryCopy(found[2].CopyPath);
    EXPECT_EQ(FindRecoveryCopies(Folder()).size(), 2U);
    EXPECT_EQ(Files().size(), 6); // older's copy and its side file stay, as do the other two
}

TEST_F(RecoveryCopy, ACopyItsRunStillKeepsIsNotOffered) {
    // Another run's copy must not be taken back twice, nor removed under it by "Нет".
    const QString list = ListPath("people.brm");
    {
        TRecoveryCopy running(Folder());
        running.ListChanged(list, Bytes1);
        ASSERT_TRUE(running.WriteNow());
        EXPECT_TRUE(FindRecoveryCopies(Folder()).empty());
        // Given up, then changed again: still its own.
        running.ListSavedOrDiscarded();
        running.ListChanged(list, Bytes2);
        ASSERT_TRUE(running.WriteNow());
        EXPECT_TRUE(FindRecoveryCopies(Folder()).empty());
    }
    // The run is over (as after kill -9, whose lock is stale): now it is offered.
    const std::vector<TFoundCopy> found = FindRecoveryCopies(Folder());
    ASSERT_EQ(found.size(), 1U);
    EXPECT_EQ(Read(found[0].CopyPath), Bytes2);
}

TEST(RecoveryFolder, FollowsXdgStateHome) {
    const QByteArray saved = qgetenv("XDG_STATE_HOME");
    const QByteArray home = qgetenv("HOME");
    qputenv("HOME", "/home/someone");
    qputenv("XDG_STATE_HOME", "/var/state");
    EXPECT_EQ(RecoveryFolder(), QStringLiteral("/var/state/kvarelon"));
    qputenv("XDG_STATE_HOME", "relative/state");
    EXPECT_EQ(RecoveryFolder(), QStringLiteral("/home/someone/.local/state/kvarelon"));
    qunsetenv("XDG_STATE_HOME");
    EXPECT_EQ(RecoveryFolder(), QStringLiteral("/home/someone/.local/state/kvarelon"));
    qputenv("HOME", home);
    if (!saved.isNull())
        qputenv("XDG_STATE_HOME", saved);
}

} // namespace
} // namespace kvarelon
