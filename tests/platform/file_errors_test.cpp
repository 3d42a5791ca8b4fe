/*
 * Checks that writing a whole file either succeeds completely or leaves the old file as it was,
 * and that a failure is explained in Russian. An explanation is made in two steps: a kind is
 * found, from the path, the access and the error number or from the number alone, and the kind is
 * then turned into a phrase with the path and a detail filled in. The tests work on real files in
 * temporary folders and on a small disk filled up on purpose. Permission cases run in child
 * processes that have given up root, and the parent then looks at what they left behind.
 */
#include "platform/file_errors.h"
#include "platform/image_writers.h"
#include "support/full_disk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <iostream>

#include <sys/stat.h>
#include <unistd.h>

namespace kvarelon {
namespace {

// A file that cannot be opened gives a marker text instead of an empty array, so a lost file is
// not mistaken for an empty one and the failed comparison shows what happened.
QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// The function returns void because the ASSERT macros need that. A failed one leaves only this
// helper, and the test goes on with the failure recorded. The file is flushed and closed when it
// goes out of scope, before the caller uses the path.
void Put(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// 2 KiB, well inside Qt's write buffer, and 100 KiB, more than the whole disk.
const QByteArray SmallFile(2048, 's');
const QByteArray LargeFile(100 * 1024, 'L');
const QByteArray OldFile("OLD contents, byte for byte\r\n");

// The two sizes fail at different moments. The small file fits into the buffer, so the lack of
// space can show only when the buffer is flushed; the large one does not fit and meets it while
// writing. Both must be reported.
TEST(FullDisk, AFailedWriteKeepsTheOldFileAndSaysTheDiskIsFull) {
    for (const QByteArray& bytes : {SmallFile, LargeFile}) {
        SCOPED_TRACE(::testing::Message() << bytes.size() << " bytes");
        TFullDisk disk;
        // The old file has to be stored before Fill, while there is still room for it.
        disk.Put(QStringLiteral("old.png"), OldFile);
        disk.Fill();
        const TFailure failure = WriteWholeFile(disk.Path(QStringLiteral("old.png")), bytes);
        disk.Release();
        EXPECT_FALSE(failure.Ok());
        // Where no real full disk is at hand the write must still fail and keep the old file, but
        // the kind and phrase may be others. The filler is also listed in the folder only on a
        // real one.
        if (disk.Real()) {
            EXPECT_EQ(failure.Kind, TFailureKind::DiskFull);
            EXPECT_EQ(failure.Reason(), QStringLiteral("на диске не хватает места"));
        }
        EXPECT_EQ(ReadAll(disk.Path(QStringLiteral("old.png"))), OldFile);
        // No temporary file is left behind.
        EXPECT_EQ(QDir(disk.Path(QString())).entryList(QDir::Files | QDir::Hidden),
                  (disk.Real() ? QStringList{"filler", "old.png"} : QStringList{"old.png"}));
    }
}

TEST(FullDisk, TheImageWriterReportsIt) {
    TFullDisk disk;
    disk.Put(QStringLiteral("old.bmp"), OldFile);
    disk.Fill();
    const QString reason = WriteWholeFile(disk.Path(QStringLiteral("old.bmp")), SmallFile).Reason();
    disk.Release();
    // Success has an empty reason, so a text that is not empty stands for a failure here.
    EXPECT_FALSE(reason.isEmpty());
    if (disk.Real()) {
        EXPECT_EQ(reason, QStringLiteral("на диске не хватает места"));
    }
    EXPECT_EQ(ReadAll(disk.Path(QStringLiteral("old.bmp"))), OldFile);
}

// Each test gets a fresh fixture and so a folder of its own, which is removed with its contents
// when the test ends.
class FileErrorsTest : public ::testing::Test {
protected:
    // Only builds the path; nothing is created, so it also serves for files that must not exist.
    QString PathOf(const QString& name) const { return dir_.filePath(name); }
    QTemporaryDir dir_;
};

// Most rows hand in an error number without causing the error, so a full disk or a used-up quota
// needs no real one. Where the number leaves the cause open, the path decides. ENOENT means a
// missing folder for missing/a.brm but a missing file for none.brm, and ENOTDIR names plain, the
// part of the path that is not a folder.
TEST_F(FileErrorsTest, EachFailureHasItsRussianReason) {
    ASSERT_TRUE(QDir(dir_.path()).mkdir(QStringLiteral("folder")));
    Put(PathOf(QStringLiteral("plain")), OldFile);
    // The first argument is the target and the second the link, so back points to loop before loop
    // exists. The next call closes the circle.
    ASSERT_TRUE(QFile::link(PathOf(QStringLiteral("loop")), PathOf(QStringLiteral("back"))));
    ASSERT_TRUE(QFile::link(PathOf(QStringLiteral("back")), PathOf(QStringLiteral("loop"))));
    const QString folder = QDir::toNativeSeparators(dir_.path());
    // The device row passes 0, so its kind must come from the path alone. The rows on plain use an
    // existing ordinary file, which offers no other cause, so there the number decides. The name
    // of 256 letters is one longer than the usual limit of 255 bytes on Linux file systems.
    const struct {
        const char* Name;
        QString Path;
        TFileAccess Access;
        int SystemError;
        TFailureKind Kind;
        QString Reason;
    } cases[] = {
        {"a folder where the file should be", PathOf(QStringLiteral("folder")), TFileAccess::Write,
         EISDIR, TFailureKind::IsFolder,
         QStringLiteral("по этому пути находится папка, а не файл")},
        {"a missing folder", PathOf(QStringLiteral("missing/a.brm")), TFileAccess::Write, ENOENT,
         TFailureKind::NoSuchFolder,
         QStringLiteral("нет папки ") + folder + QStringLiteral("/missing")},
        {"a file as a folder", PathOf(QStringLiteral("plain/a.brm")), TFileAccess::Write, ENOTDIR,
         TFailureKind::NoSuchFolder,
         QStringLiteral("нет папки ") + folder + QStringLiteral("/plain")},
        {"a missing file to read", PathOf(QStringLiteral("none.brm")), TFileAccess::Read, ENOENT,
         TFailureKind::NoSuchFile, QStringLiteral("такого файла нет")},
        {"a device", QStringLiteral("/dev/null"), TFileAccess::Write, 0,
         TFailureKind::NotRegularFile,
         QStringLiteral("по этому пути находится не обычный файл, а устройство или канал")},
        {"a full disk", PathOf(QStringLiteral("plain")), TFileAccess::Write, ENOSPC,
         TFailureKind::DiskFull, QStringLiteral("на диске не хватает места")},
        {"a read-only disk", PathOf(QStringLiteral("plain")), TFileAccess::Write, EROFS,
         TFailureKind::ReadOnlyDisk, QStringLiteral("диск доступен только для чтения")},
        {"a name too long", PathOf(QString(256, QLatin1Char('n'))), TFileAccess::Write,
         ENAMETOOLONG, TFailureKind::NameTooLong, QStringLiteral("слишком длинное имя файла")},
        // Nobody, not even the superuser, may create files in /sys.
        {"a folder closed to writing", QStringLiteral("/sys/kvarelon.bmp"), TFileAccess::Write,
         EACCES, TFailureKind::NoFolderPermission,
         QStringLiteral("нет прав на запись в папку /sys")},
        {"a loop of links", PathOf(QStringLiteral("loop")), TFileAccess::Read, ELOOP,
         TFailureKind::SymlinkLoop, QStringLiteral("слишком много символических ссылок")},
        {"a quota used up", PathOf(QStringLiteral("plain")), TFileAccess::Write, EDQUOT,
         TFailureKind::QuotaExceeded, QStringLiteral("превышена дисковая квота")},
        {"no file handle left", PathOf(QStringLiteral("plain")), TFileAccess::Read, EMFILE,
         TFailureKind::TooManyOpenFiles, QStringLiteral("открыто слишком много файлов")},
        {"no file handle left in the system", PathOf(QStringLiteral("plain")), TFileAccess::Write,
         ENFILE, TFailureKind::TooManyOpenFiles, QStringLiteral("открыто слишком много файлов")},
        {"no memory left", PathOf(QStringLiteral("plain")), TFileAccess::Read, ENOMEM,
         TFailureKind::OutOfMemory, QStringLiteral("не хватает памяти")},
        {"a file too large to write", PathOf(QStringLiteral("plain")), TFileAccess::Write, EFBIG,
         TFailureKind::FileTooLarge, QStringLiteral("файл слишком велик")},
        {"a file too large to read", PathOf(QStringLiteral("plain")), TFileAccess::Read, EOVERFLOW,
         TFailureKind::FileTooLarge, QStringLiteral("файл слишком велик")},
        {"a busy file", PathOf(QStringLiteral("plain")), TFileAccess::Write, ETXTBSY,
         TFailureKind::FileBusy, QStringLiteral("файл занят системой или другой программой")},
        {"an error the system does not explain", PathOf(QStringLiteral("plain")),
         TFileAccess::Write, EIO, TFailureKind::InputOutput, QStringLiteral("ошибка ввода-вывода")},
    };
    for (const auto& row : cases) {
        const TFailure failure = DiagnoseFileFailure(row.Path, row.Access, row.SystemError);
        EXPECT_EQ(failure.Kind, row.Kind) << row.Name;
        EXPECT_EQ(failure.Reason(), row.Reason) << row.Name;
    }
}

// Tests run as root, whom no permission stops: permission cases run in a child that gives
// up root first. The child's exit code is 0 when its check held.
void BecomeUnprivileged() {
    // The group goes first: once the user is no longer root, the process may not change its group.
    // Without root at the start nothing is changed.
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) {
        std::cerr << "cannot give up root";
        // 3 differs from the 1 of a failed check, so the exit status tells a setup problem from a
        // wrong result.
        std::_Exit(3);
    }
}

// The children below end with std::_Exit: their status is the whole result, and what the
// parent's application holds (the fonts it loaded) is not theirs to free, so a leak check at
// their exit would count it.
TEST_F(FileErrorsTest, AReadOnlyFileIsBlamedAndNotItsFolder) {
    // A temporary folder is open only to its owner, so the child could not even enter it. With
    // 0777 the folder permits everything, and the mode of the file is the only obstacle left. The
    // write must be refused although the folder would allow the file to be replaced.
    ASSERT_EQ(chmod(QFile::encodeName(dir_.path()).constData(), 0777), 0);
    const QString path = PathOf(QStringLiteral("kept.brm"));
    Put(path, OldFile);
    ASSERT_EQ(chmod(QFile::encodeName(path).constData(), 0444), 0);
    // The block runs in a child process, so only the child loses root, and the parent can still
    // read and remove the files. The empty pattern accepts any output; the reason is printed to be
    // seen when the exit code is wrong.
    EXPECT_EXIT(
        {
            BecomeUnprivileged();
            const TFailure failure = WriteWholeFile(path, SmallFile);
            std::cerr << failure.Reason().toStdString();
            std::_Exit(failure.Kind == TFailureKind::NoFilePermission &&
                               failure.Reason() ==
                                   QStringLiteral("нет прав на доступ к этому файлу")
                           ? 0
                           : 1);
        },
        testing::ExitedWithCode(0), "");
    // The child worked on the same file on disk, so the parent can see here whether the refused
    // write touched it.
    EXPECT_EQ(ReadAll(path), OldFile);
}

TEST_F(FileErrorsTest, AFolderClosedToWritingIsBlamed) {
    // 0755 lets the child enter the folder but not create anything in it. As new.brm does not
    // exist, there is no file to blame, unlike in the test before.
    ASSERT_EQ(chmod(QFile::encodeName(dir_.path()).constData(), 0755), 0);
    const QString path = PathOf(QStringLiteral("new.brm"));
    EXPECT_EXIT(
        {
            BecomeUnprivileged();
            const TFailure failure = WriteWholeFile(path, SmallFile);
            std::cerr << failure.Reason().toStdString();
            std::_Exit(failure.Kind == TFailureKind::NoFolderPermission ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
    // Neither an empty nor a partly written file may remain under the name.
    EXPECT_FALSE(QFile::exists(path));
}

// The link has an ordinary picture name, so the refusal must come from what it leads to, not from
// how the path looks.
TEST_F(FileErrorsTest, ALinkToADeviceIsRefusedAndTheDeviceStays) {
    const QString link = PathOf(QStringLiteral("picture.png"));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/null"), link));
    const TFailure failure = WriteWholeFile(link, SmallFile);
    EXPECT_EQ(failure.Kind, TFailureKind::NotRegularFile);
    // As root, replacing the target by a new file would turn /dev/null into a regular file for the
    // whole system. The test therefore asks the system whether it is still a character device. The
    // word struct is needed because a function has the same name.
    struct stat device {};
    ASSERT_EQ(stat("/dev/null", &device), 0);
    EXPECT_TRUE(S_ISCHR(device.st_mode));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
}

// Putting a new file in place of the link would leave the target with its old bytes and turn the
// link into a regular file. The last two checks catch one half of that each.
TEST_F(FileErrorsTest, ALinkToAFileIsWrittenThrough) {
    const QString target = PathOf(QStringLiteral("target.brm"));
    const QString link = PathOf(QStringLiteral("link.brm"));
    Put(target, OldFile);
    ASSERT_TRUE(QFile::link(target, link));
    ASSERT_TRUE(WriteWholeFile(link, SmallFile).Ok());
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(ReadAll(target), SmallFile);
}

TEST(FailureReason, EveryKindHasAPhraseOfItsOwn) {
    QStringList reasons;
    // The loop walks the enum by number, so the kinds must be consecutive, and a new kind is
    // covered only if it stands between these two ends.
    for (int kind = int(TFailureKind::NoSuchFile); kind <= int(TFailureKind::PrinterNotReady);
         ++kind) {
        // Path and detail are the same for every kind, so two reasons can differ only through
        // their own wording.
        const QString reason = FailureReason(TFailureKind(kind), QStringLiteral("/a/b"), "7");
        EXPECT_FALSE(reason.isEmpty()) << kind;
        EXPECT_FALSE(reasons.contains(reason)) << reason.toStdString();
        reasons << reason;
    }
    // No failure has no text, and a default TFailure counts as no failure.
    EXPECT_TRUE(FailureReason(TFailureKind::None).isEmpty());
    EXPECT_TRUE(TFailure{}.Reason().isEmpty());
}

// What a system error says by itself, as the user reads it about a file in /data/lists.
TEST(FailureOfSystemError, EachErrorNumberReadsAsItsPhrase) {
    // The path serves only to fill in the phrase, and only ENOTDIR uses it, naming the parent
    // folder. The kind comes from the number alone, so EACCES blames the file here, while
    // DiagnoseFileFailure, which knows the path, blamed the folder for /sys.
    const QString path = QStringLiteral("/data/lists/family.brm");
    // Several numbers may share one phrase, such as EACCES and EPERM. EPIPE and EBADF have no
    // phrase of their own and read as the general input and output error, like EIO.
    const struct {
        const char* Name;
        int SystemError;
        const char* Reason;
    } cases[] = {
        {"ENOSPC", ENOSPC, "на диске не хватает места"},
        {"EDQUOT", EDQUOT, "превышена дисковая квота"},
        {"EROFS", EROFS, "диск доступен только для чтения"},
        {"EACCES", EACCES, "нет прав на доступ к этому файлу"},
        {"EPERM", EPERM, "нет прав на доступ к этому файлу"},
        {"ELOOP", ELOOP, "слишком много символических ссылок"},
        {"EMFILE", EMFILE, "открыто слишком много файлов"},
        {"ENFILE", ENFILE, "открыто слишком много файлов"},
        {"ENOMEM", ENOMEM, "не хватает памяти"},
        {"EFBIG", EFBIG, "файл слишком велик"},
        {"EOVERFLOW", EOVERFLOW, "файл слишком велик"},
        {"ETXTBSY", ETXTBSY, "файл занят системой или другой программой"},
        {"EBUSY", EBUSY, "файл занят системой или другой программой"},
        {"ENAMETOOLONG", ENAMETOOLONG, "слишком длинное имя файла"},
        {"ENOENT", ENOENT, "такого файла нет"},
        {"ENOTDIR", ENOTDIR, "нет папки /data/lists"},
        {"EISDIR", EISDIR, "по этому пути находится папка, а не файл"},
        {"EIO", EIO, "ошибка ввода-вывода"},
        {"EPIPE", EPIPE, "ошибка ввода-вывода"},
        {"EBADF", EBADF, "ошибка ввода-вывода"},
    };
    for (const auto& row : cases) {
        EXPECT_EQ(FailureReason(FailureOfSystemError(row.SystemError), path),
                  QString::fromUtf8(row.Reason))
            << row.Name;
    }
}

// The words that do not come from the system.
TEST(FailureReason, ThePhrasesOfThePicturesTheListAndThePrinter) {
    // The detail is put into the phrase as it stands: the limit in megabytes, the name of the
    // encoding or the message about the JPEG. The two rows with 128 differ in direction, one for a
    // file being read and one for a list being saved.
    const struct {
        TFailureKind Kind;
        const char* Detail;
        const char* Reason;
    } cases[] = {
        {TFailureKind::NotAList, "128", "файл больше 128 МБ - это не список дат рождения"},
        {TFailureKind::ListTooLarge, "128",
         "список занял бы больше 128 МБ, а такой файл программа не откроет"},
        {TFailureKind::ListEncoding, "UTF-16",
         "файл в кодировке UTF-16, а программа читает списки только в кодировках Windows-1251 и "
         "UTF-8"},
        {TFailureKind::EmptyPicture, "", "картинка пуста"},
        {TFailureKind::TooLargeForBmp, "", "картинка слишком велика для BMP-файла"},
        {TFailureKind::TooLargeForJpeg, "", "картинка слишком велика для JPEG-файла"},
        {TFailureKind::JpegCompression, "Bogus marker", "ошибка сжатия JPEG: Bogus marker"},
        {TFailureKind::PngEncoding, "", "ошибка записи PNG"},
        {TFailureKind::PdfNotMade, "", "PDF не создан"},
        {TFailureKind::PrinterNotReady, "", "принтер не готов к печати"},
    };
    for (const auto& row : cases) {
        // None of these phrases names the path, so /tmp/x must not appear in the result.
        const TFailure failure = Failed(row.Kind, QStringLiteral("/tmp/x"), row.Detail);
        EXPECT_EQ(failure.Reason(), QString::fromUtf8(row.Reason)) << row.Reason;
    }
}

// A loop of links is named as such, not taken for a missing file, and neither reading nor
// writing replaces the links.
TEST_F(FileErrorsTest, ALoopOfLinksIsNamedAndLeftAlone) {
    const QString loop = PathOf(QStringLiteral("loop.brm"));
    const QString back = PathOf(QStringLiteral("back.brm"));
    ASSERT_TRUE(QFile::link(back, loop));
    ASSERT_TRUE(QFile::link(loop, back));
    QFile file(loop);
    // A successful call need not reset errno, so it is cleared first and an older error cannot be
    // taken for this one. It is read right after the failed open, before another call can change
    // it.
    errno = 0;
    ASSERT_FALSE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(DiagnoseFileFailure(loop, TFileAccess::Read, errno).Kind, TFailureKind::SymlinkLoop);
    // Without the system's word the path itself tells.
    EXPECT_EQ(DiagnoseFileFailure(loop, TFileAccess::Read, 0).Kind, TFailureKind::SymlinkLoop);
    // Writing follows links to their target, and here there is none to reach. It must stop with
    // the same kind as reading instead of putting a file in place of the first link.
    const TFailure written = WriteWholeFile(loop, SmallFile);
    EXPECT_EQ(written.Kind, TFailureKind::SymlinkLoop);
    EXPECT_EQ(written.Reason(), QStringLiteral("слишком много символических ссылок"));
    // isSymLink looks at the link itself and not at its target, so it works on a loop too.
    EXPECT_TRUE(QFileInfo(loop).isSymLink());
    EXPECT_TRUE(QFileInfo(back).isSymLink());
}

// The new contents are far shorter than the old, 29 bytes against 100 KiB, so any tail left from
// the old file would show in the comparison. The listing includes hidden files, so a leftover
// temporary file would show as well.
TEST_F(FileErrorsTest, AWholeFileReplacesTheOldOne) {
    const QString path = PathOf(QStringLiteral("list.brm"));
    Put(path, LargeFile);
    ASSERT_TRUE(WriteWholeFile(path, OldFile).Ok());
    EXPECT_EQ(ReadAll(path), OldFile);
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"list.brm"});
}

} // namespace
} // namespace kvarelon
