#include "list/recovery_copy.h"
#include "support/test_folder.h"

#include "list/list_file.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iostream>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kvarelon {
namespace {

class RecoveryCopy : public testing::Test {
protected:
    QString Folder() const { return dir_.filePath(QStringLiteral("state/kvarelon")); }
    QString ListPath(const char* name) const { return dir_.filePath(QString::fromUtf8(name)); }

    static QByteArray Read(const QString& path) { return ReadWholeFile(path); }
    static void Write(const QString& path, const QByteArray& bytes) {
        ASSERT_TRUE(WriteWholeFile(path, bytes)) << path.toStdString();
    }
    // The copies and their side files in the copies' folder.
    QStringList Files() const {
        return QDir(Folder()).entryList({QStringLiteral("*.brm"), QStringLiteral("*.path")},
                                        QDir::Files, QDir::Name);
    }
    static std::optional<TCopySide> Side(const QString& copyPath) {
        return ParseSideFile(Read(SidePathOf(copyPath)));
    }

    QTemporaryDir dir_;
};

const QByteArray Bytes1("05.03.1980\xe3, 10\xf7. A\r\n");
const QByteArray Bytes2("05.03.1980\xe3, 10\xf7. A\r\n01.01.1990\xe3, 08\xf7. B\r\n");
const QByteArray Bytes3("05.03.1980\xe3, 10\xf7. A\r\n02.02.1992\xe3, 09\xf7. C\r\n");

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
    // The side file names the list, so that the next run knows whose copy it is, and what the
    // copy held: two lines, and the SHA-256 of its bytes as sha256sum gives it.
    const std::optional<TCopySide> side = Side(path);
    ASSERT_TRUE(side.has_value());
    EXPECT_EQ(side->ListPath, list);
    EXPECT_TRUE(side->Recorded);
    EXPECT_EQ(side->Lines, 2);
    EXPECT_EQ(side->Sha256.toHex(),
              QByteArray("0f0bfc6c5ae9d591f2e95e2c54f95c2b5be12231ff16c93cd9e6f0a3244521d9"));
    EXPECT_EQ(Files().size(), 2);
    // Only the owner can read people's birth dates.
    EXPECT_EQ(QFileInfo(Folder()).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup),
              QFileDevice::Permissions());
    EXPECT_EQ(QFileInfo(path).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup),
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
    // Nothing unsaved: nothing to write.
    EXPECT_TRUE(copy.WriteNow());
    EXPECT_TRUE(Files().isEmpty());
}

// Whatever happened to the copy on disk since it was written, the write at a signal or a
// logout puts the list there as it is: nothing being "pending" is no reason to write nothing.
TEST_F(RecoveryCopy, WriteNowWritesTheUnsavedListEvenWhenItsCopyWasWrittenBefore) {
    TRecoveryCopy copy(Folder());
    const QString list = ListPath("people.brm");
    copy.ListChanged(list, Bytes2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(copy.CopyPath(list)); }, 5000));
    ASSERT_TRUE(QFile::remove(copy.CopyPath(list)));
    ASSERT_TRUE(copy.WriteNow());
    EXPECT_EQ(Read(copy.CopyPath(list)), Bytes2);
}

TEST_F(RecoveryCopy, EachRunHasACopyOfItsOwnOfEachList) {
    TRecoveryCopy copy(Folder());
    TRecoveryCopy otherRun(Folder());
    const QString a = ListPath("a.brm");
    const QString b = ListPath("b.brm");
    EXPECT_NE(copy.CopyPath(a), copy.CopyPath(b));
    // The same file named another way is the same list.
    EXPECT_EQ(copy.CopyPath(a), copy.CopyPath(dir_.path() + QStringLiteral("/./a.brm")));
    // Two runs with the same list open: two copies, both named after the list.
    EXPECT_NE(copy.CopyPath(a), otherRun.CopyPath(a));
    EXPECT_EQ(HashOfStem(StemOfCopy(copy.CopyPath(a))), PathHash(a));
    EXPECT_EQ(HashOfStem(StemOfCopy(otherRun.CopyPath(a))), PathHash(a));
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

// Two programs, A and B, with the same list open, each with a person added. Whatever order
// their saves, their "Нет" at exit and the signals that end them come in, a program removes
// only its own copy, and the next run finds every list that was not saved, each with when it
// was written and how many people it holds; a copy whose list another program saved since says
// so.
TEST_F(RecoveryCopy, TwoRunsOfOneListNeverRemoveEachOthersCopy) {
    const QString list = ListPath("people.brm");
    const QByteArray base = QCryptographicHash::hash(Bytes1, QCryptographicHash::Sha256);
    enum TEnd : std::uint8_t { Saved, GivenUp, Ended };
    const struct {
        const char* Order;
        TEnd A;
        TEnd B;
        std::vector<std::pair<QByteArray, bool>> Found; // bytes, and whether the file changed
    } orders[] = {
        {"A saves, then B gets SIGTERM", Saved, Ended, {{Bytes3, true}}},
        {"B answers Нет, then A gets SIGTERM", Ended, GivenUp, {{Bytes2, false}}},
        {"both get SIGTERM", Ended, Ended, {{Bytes2, false}, {Bytes3, false}}},
    };
    for (const auto& order : orders) {
        SCOPED_TRACE(order.Order);
        ASSERT_TRUE(QDir(Folder()).removeRecursively());
        Write(list, Bytes1);
        {
            TRecoveryCopy a(Folder());
            TRecoveryCopy b(Folder());
            a.ListChanged(list, Bytes2, base);
            b.ListChanged(list, Bytes3, base);
            // Both copies written a moment after the change.
            ASSERT_TRUE(QTest::qWaitFor(
                [&] { return QFile::exists(a.CopyPath(list)) && QFile::exists(b.CopyPath(list)); },
                5000));
            const std::pair<TRecoveryCopy*, TEnd> runs[] = {{&a, order.A}, {&b, order.B}};
            for (const auto& [run, end] : runs) {
                if (end == Saved)
                    Write(list, run == &a ? Bytes2 : Bytes3);
                if (end == Ended)
                    ASSERT_TRUE(run->WriteNow());
                else
                    run->ListSavedOrDiscarded();
            }
            // The runs' locks go as their processes would.
        }
        std::vector<std::pair<QByteArray, bool>> found;
        for (const TFoundCopy& copy : ScanRecoveryFolder(Folder()).Copies) {
            EXPECT_EQ(copy.ListPath, list);
            EXPECT_EQ(copy.People, 2);
            EXPECT_TRUE(copy.Written.isValid());
            EXPECT_FALSE(copy.Damaged);
            found.emplace_back(Read(copy.CopyPath), copy.ListChangedSince);
        }
        std::sort(found.begin(), found.end());
        EXPECT_EQ(found, order.Found);
    }
}

TEST_F(RecoveryCopy, ACopyItsRunStillKeepsIsNotOfferedNorRemoved) {
    // Another run's copy must not be taken back twice, nor removed under it by "Нет".
    const QString list = ListPath("people.brm");
    {
        TRecoveryCopy running(Folder());
        running.ListChanged(list, Bytes1);
        ASSERT_TRUE(running.WriteNow());
        const TRecoveryScan scan = ScanRecoveryFolder(Folder());
        EXPECT_TRUE(scan.Copies.empty());
        EXPECT_EQ(scan.Running, 1);
        EXPECT_FALSE(RemoveRecoveryCopy(running.CopyPath(list)));
        EXPECT_EQ(Read(running.CopyPath(list)), Bytes1);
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
    EXPECT_TRUE(RemoveRecoveryCopy(found[0].CopyPath));
    EXPECT_TRUE(QDir(Folder()).entryList(QDir::Files).isEmpty());
}

// A symbolic link put in the copies' folder under the name of a copy or of its side file must
// not make the program write the file it leads to.
TEST_F(RecoveryCopy, NeverWritesThroughALinkInTheFolder) {
    const QString victim = ListPath("settings.conf");
    Write(victim, "keep=1\n");
    TRecoveryCopy copy(Folder());
    const QString list = ListPath("people.brm");
    ASSERT_TRUE(QDir().mkpath(Folder()));
    ASSERT_TRUE(QFile::link(victim, copy.CopyPath(list)));
    ASSERT_TRUE(QFile::link(victim, SidePathOf(copy.CopyPath(list))));
    copy.ListChanged(list, Bytes2);
    ASSERT_TRUE(copy.WriteNow());
    EXPECT_EQ(Read(victim), QByteArray("keep=1\n"));
    EXPECT_FALSE(QFileInfo(copy.CopyPath(list)).isSymLink());
    EXPECT_EQ(Read(copy.CopyPath(list)), Bytes2);
    EXPECT_FALSE(QFileInfo(SidePathOf(copy.CopyPath(list))).isSymLink());
}

// Everything that goes to standard error while fn runs.
template <typename TFn> std::string StandardErrorOf(const TFn& fn) {
    std::fflush(stderr);
    const int saved = ::dup(2);
    FILE* const captured = std::tmpfile();
    ::dup2(::fileno(captured), 2);
    fn();
    std::fflush(stderr);
    ::dup2(saved, 2);
    ::close(saved);
    std::string text;
    std::rewind(captured);
    for (int ch = std::fgetc(captured); ch != EOF; ch = std::fgetc(captured))
        text += static_cast<char>(ch);
    std::fclose(captured);
    return text;
}

std::size_t Occurrences(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// A state "folder" that is a file: every write fails. The first failure is told, with its
// reason, by a signal and on standard error; the next ones are not, until a write succeeds.
TEST_F(RecoveryCopy, TheFirstFailureToWriteIsToldOnceWithItsReason) {
    const QString state = dir_.filePath(QStringLiteral("state"));
    Write(state, "not a folder");
    TRecoveryCopy copy(Folder());
    std::vector<TFailure> told;
    QObject::connect(&copy, &TRecoveryCopy::WriteFailed,
                     [&told](const TFailure& failure) { told.push_back(failure); });
    const QString list = ListPath("people.brm");
    const std::string said = StandardErrorOf([&] {
        copy.ListChanged(list, Bytes1);
        EXPECT_FALSE(copy.WriteNow());
        copy.ListChanged(list, Bytes2);
        EXPECT_FALSE(copy.WriteNow());
    });
    ASSERT_EQ(told.size(), 1U);
    EXPECT_EQ(told[0].Kind, TFailureKind::NoSuchFolder);
    EXPECT_EQ(told[0].Reason(), QStringLiteral("нет папки ") + Folder());
    EXPECT_EQ(copy.LastFailure().Kind, TFailureKind::NoSuchFolder);
    EXPECT_EQ(Occurrences(said, "изменения не защищены от сбоя"), 1U) << said;
    EXPECT_NE(said.find(("нет папки " + Folder()).toStdString()), std::string::npos) << said;

    // The folder can be made again: the copy is written and a later failure is told anew.
    ASSERT_TRUE(QFile::remove(state));
    ASSERT_TRUE(copy.WriteNow());
    EXPECT_TRUE(copy.LastFailure().Ok());
    EXPECT_EQ(Read(copy.CopyPath(list)), Bytes2);
    ASSERT_TRUE(QDir(state).removeRecursively());
    Write(state, "not a folder");
    StandardErrorOf([&] { EXPECT_FALSE(copy.WriteNow()); });
    EXPECT_EQ(told.size(), 2U);
}

// A folder the user may not write to (root may write anywhere: the check runs in a child that
// gives root up first).
TEST_F(RecoveryCopy, AFolderClosedToWritingIsTold) {
    ASSERT_TRUE(QDir().mkpath(Folder()));
    ASSERT_EQ(::chmod(QFile::encodeName(dir_.path()).constData(), 0755), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(dir_.filePath(QStringLiteral("state"))).constData(), 0755),
              0);
    ASSERT_EQ(::chmod(QFile::encodeName(Folder()).constData(), 0555), 0);
    const QString list = ListPath("people.brm");
    EXPECT_EXIT(
        {
            if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
                std::_Exit(3);
            TRecoveryCopy copy(Folder());
            int told = 0;
            QObject::connect(&copy, &TRecoveryCopy::WriteFailed,
                             [&told](const TFailure&) { ++told; });
            copy.ListChanged(list, Bytes1);
            const bool written = copy.WriteNow();
            std::cerr << copy.LastFailure().Reason().toStdString();
            std::_Exit(!written && told == 1 && !copy.LastFailure().Ok() ? 0 : 1);
        },
        testing::ExitedWithCode(0), "изменения не защищены от сбоя");
}

// A copy larger than the next run reads would protect nothing: it is not written, and that is
// told like any failure to write.
TEST_F(RecoveryCopy, ACopyLargerThanAListFileIsToldNotWritten) {
    TRecoveryCopy copy(Folder());
    int told = 0;
    QObject::connect(&copy, &TRecoveryCopy::WriteFailed, [&told](const TFailure&) { ++told; });
    copy.ListChanged(ListPath("people.brm"), QByteArray(MaxListFileSize + 1, 'x'));
    StandardErrorOf([&] { EXPECT_FALSE(copy.WriteNow()); });
    EXPECT_EQ(copy.LastFailure().Kind, TFailureKind::ListTooLarge);
    EXPECT_EQ(told, 1);
    EXPECT_TRUE(Files().isEmpty());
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
