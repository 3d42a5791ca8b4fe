/*
 * Tests writing and reading through WriteOwnFile and ReadOwnFile, and the telling of temporary
 * names, on a real file system. The fixture gives each test a temporary folder of its own; its
 * helpers lay out files there and read the results back. The folder's listing is compared as well,
 * so a file left over from a write shows even where the outcome is right.
 */
#include "platform/own_files.h"
#include "support/test_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace kvarelon {
namespace {

class OwnFiles : public testing::Test {
protected:
    QString PathOf(const char* name) const { return dir_.filePath(QString::fromLatin1(name)); }
    static QByteArray Read(const QString& path) { return ReadWholeFile(path); }
    static void Write(const QString& path, const QByteArray& bytes) {
        // ASSERT_TRUE returns from this helper only: after a failed write the calling test goes
        // on, already marked as failed.
        ASSERT_TRUE(WriteWholeFile(path, bytes)) << path.toStdString();
    }
    // Sorted by name, so that a test can compare with a literal list. QDir::System brings in pipes
    // and broken links, which would be left out otherwise.
    QStringList Names() const {
        return QDir(dir_.path())
            .entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    }

    QTemporaryDir dir_;
};

TEST_F(OwnFiles, AWriteReplacesWhatStandsAtTheNameNeverWhatALinkLeadsTo) {
    const QString victim = PathOf("victim");
    Write(victim, "keep");
    const QString own = PathOf("own.brm");
    ASSERT_TRUE(QFile::link(victim, own));
    ASSERT_TRUE(WriteOwnFile(own, "mine").Ok());
    EXPECT_EQ(Read(victim), QByteArray("keep"));
    EXPECT_FALSE(QFileInfo(own).isSymLink());
    EXPECT_EQ(Read(own), QByteArray("mine"));
    // For the owner only, and no fresh file left beside it.
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(own).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600U);
    EXPECT_EQ(Names(), (QStringList{"own.brm", "victim"}));
    // Written again over itself.
    ASSERT_TRUE(WriteOwnFile(own, "again").Ok());
    EXPECT_EQ(Read(own), QByteArray("again"));
}

TEST_F(OwnFiles, AFailedWriteLeavesNothingBehind) {
    ASSERT_TRUE(QDir(dir_.path()).mkdir("folder"));
    const TFailure onFolder = WriteOwnFile(PathOf("folder"), "x");
    EXPECT_EQ(onFolder.Kind, TFailureKind::IsFolder);
    EXPECT_EQ(WriteOwnFile(PathOf("no/such"), "x").Kind, TFailureKind::NoSuchFolder);
    EXPECT_EQ(Names(), QStringList{"folder"});
}

TEST_F(OwnFiles, ReadsOnlyARegularFileItselfOfALimitedSize) {
    const QString file = PathOf("file");
    Write(file, "12345");
    const QString fifo = PathOf("fifo");
    // Nobody writes to this pipe, so an ordinary blocking open for reading would hang the test.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString link = PathOf("link");
    ASSERT_TRUE(QFile::link(file, link));
    const QString zero = PathOf("zero");
    // /dev/zero never comes to an end and its reported size is 0, so a check of the size alone
    // would let it through.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), zero));
    // The limit is inclusive: five bytes pass at 5, and the same file is refused at 4 below.
    EXPECT_EQ(ReadOwnFile(file, 5), QByteArray("12345"));
    const struct {
        QString Path;
        qint64 Limit;
        TFailureKind Kind;
    } refused[] = {
        {file, 4, TFailureKind::FileTooLarge},
        {fifo, 100, TFailureKind::NotRegularFile}, // not waited for
        {link, 100, TFailureKind::NotRegularFile},
        {zero, 100, TFailureKind::NotRegularFile},
        {QStringLiteral("/dev/zero"), 100, TFailureKind::NotRegularFile},
        {dir_.path(), 100, TFailureKind::IsFolder},
        {PathOf("missing"), 100, TFailureKind::NoSuchFile},
    };
    for (const auto& row : refused) {
        TFailure failure;
        EXPECT_FALSE(ReadOwnFile(row.Path, row.Limit, &failure).has_value())
            << row.Path.toStdString();
        EXPECT_EQ(failure.Kind, row.Kind) << row.Path.toStdString();
    }
}

TEST(OwnFileNames, TemporaryNamesAreTold) {
    const QString fresh = TemporaryNameOf(QStringLiteral("/s/a.brm"));
    EXPECT_TRUE(fresh.startsWith(QStringLiteral("/s/a.brm.tmp-")));
    EXPECT_TRUE(IsTemporaryName(QFileInfo(fresh).fileName()));
    EXPECT_NE(fresh, TemporaryNameOf(QStringLiteral("/s/a.brm")));
    // After the mark these have five characters, seven, a space among the six, or é as the sixth,
    // which keeps the length right but is not ASCII; one has nothing before the mark.
    for (const char* name : {"a.brm", "a.brm.tmp-12345", "a.brm.tmp-1234567", ".tmp-123456",
                             "a.brm.tmp-12 456", "a.brm.tmp-12345\xc3\xa9"})
        EXPECT_FALSE(IsTemporaryName(QString::fromUtf8(name))) << name;
    EXPECT_TRUE(IsTemporaryName(QStringLiteral("a.path.tmp-aZ09bY")));
}

} // namespace
} // namespace kvarelon
