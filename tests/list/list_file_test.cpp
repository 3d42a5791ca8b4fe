#include "list/list_file.h"

#include "list/birth_list.h"
#include "list_text.h"
#include "support/full_disk.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace kvarelon {
namespace {

const QByteArray Klyon = W("05.03.1980г, 10ч. Клён");
const QByteArray Sosna = W("05.03.0980г, 00ч. Сосна");
const QByteArray Bad = W("5.3.1980г, 10ч. Клён");

struct TParseCase {
    const char* Name;
    QByteArray Bytes;
    std::vector<QByteArray> Lines;
    bool Dropped;
};

void PrintTo(const TParseCase& c, std::ostream* out) {
    *out << c.Name;
}

class ParseListFileTable : public testing::TestWithParam<TParseCase> {};

TEST_P(ParseListFileTable, KeepsTheAcceptedLinesInFileOrder) {
    const TParseCase& c = GetParam();
    const TListFileContents contents = ParseListFile(c.Bytes);
    EXPECT_EQ(contents.Lines, c.Lines);
    EXPECT_EQ(contents.LinesDropped, c.Dropped);
}

INSTANTIATE_TEST_SUITE_P(
    Files, ParseListFileTable,
    testing::Values(
        TParseCase{"EmptyFile", "", {}, false},
        TParseCase{"CrLf", Klyon + "\r\n" + Sosna + "\r\n", {Klyon, Sosna}, false},
        TParseCase{"Lf", Klyon + "\n" + Sosna + "\n", {Klyon, Sosna}, false},
        TParseCase{"LastLineWithoutLineEnd", Klyon + "\r\n" + Sosna, {Klyon, Sosna}, false},
        TParseCase{"LoneCrIsDropped", "05.03.19\r80" + Klyon.mid(10) + "\r\r\n", {Klyon}, false},
        TParseCase{"LoneCrBetweenTwoTextsJoinsThem",
                   Klyon + "\r" + Sosna + "\r\n",
                   {Klyon + Sosna},
                   false},
        TParseCase{
            "EmptyLineInTheMiddle", Klyon + "\r\n\r\n" + Sosna + "\r\n", {Klyon, Sosna}, true},
        TParseCase{"EmptyLastLine", Klyon + "\r\n\r\n", {Klyon}, true},
        TParseCase{"OnlyALineEnd", "\r\n", {}, true},
        TParseCase{"CrAfterTheLastLineEndIsAnEmptyLine", Klyon + "\n\r", {Klyon}, true},
        TParseCase{"DroppedLines",
                   Bad + "\r\n" + Klyon + "\r\n" + W("05-03-1980г, 10ч. Клён"),
                   {Klyon},
                   true},
        TParseCase{"CtrlZEndsTheFile",
                   Klyon + "\r\n" + Sosna + "\x1A" + Bad + "\r\n",
                   {Klyon, Sosna},
                   false},
        TParseCase{"CtrlZAfterALineEnd", Klyon + "\r\n\x1A\r\n\r\n", {Klyon}, false},
        TParseCase{"CtrlZFirst", QByteArray("\x1A") + Klyon, {}, false},
        TParseCase{"NoTrimming", Klyon + "  \r\n", {Klyon + "  "}, false}));

// The command line names the lines it leaves out: each kept and each dropped line has its
// number in the file, counted by line ends.
TEST(ParseListFile, NumbersTheLinesItKeepsAndDrops) {
    const QByteArray bytes = Klyon + "\r\n\r\n" + Bad + "\n" + Sosna + "\r\n" +
                             W("05.03.1980г, 10ч.Абв") + "\r\n" + Klyon;
    const TListFileContents contents = ParseListFile(bytes);
    EXPECT_EQ(contents.Lines, (std::vector<QByteArray>{Klyon, Sosna, Klyon}));
    EXPECT_EQ(contents.LineNumbers, (std::vector<qsizetype>{1, 4, 6}));
    ASSERT_EQ(contents.DroppedLines.size(), 3u);
    const TDroppedLine expected[] = {{2, true}, {3, false}, {5, false}};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(contents.DroppedLines[i].Number, expected[i].Number);
        EXPECT_EQ(contents.DroppedLines[i].Empty, expected[i].Empty);
    }
    EXPECT_EQ(contents.DroppedCount, 3);

    // A lone CR starts no line; only the first dropped lines are kept, all are counted.
    const TListFileContents noise = ParseListFile("a\rb\n" + QByteArray(29, '\n') + Klyon);
    EXPECT_EQ(noise.LineNumbers, std::vector<qsizetype>{31});
    EXPECT_EQ(noise.DroppedCount, 30);
    ASSERT_EQ(noise.DroppedLines.size(), static_cast<std::size_t>(MaxDroppedLinesKept));
    EXPECT_FALSE(noise.DroppedLines.front().Empty);
    EXPECT_EQ(noise.DroppedLines.back().Number, MaxDroppedLinesKept);
    EXPECT_TRUE(noise.DroppedLines.back().Empty);
}

// Every line the reader does not take is kept, as it stands in the file, with the number of
// accepted lines before it; what follows the end-of-file byte is kept whole.
TEST(ParseListFile, KeepsEveryLineItDoesNotTakeWithItsPlace) {
    const struct {
        const char* Name;
        QByteArray Bytes;
        std::vector<std::pair<QByteArray, qsizetype>> Kept;
        QByteArray Tail;
    } cases[] = {
        {"none", Klyon + "\r\n" + Sosna + "\r\n", {}, {}},
        {"between and after",
         Bad + "\r\n" + Klyon + "\n\r\n" + Sosna + "\r\n" + W("5.03.1981г, 9ч. Бабушка"),
         {{Bad, 0}, {"", 1}, {W("5.03.1981г, 9ч. Бабушка"), 2}},
         {}},
        // A lone CR stays in the kept bytes; the CR of a CR LF is the line end.
        {"lone CRs", "a\rb\r\r\n" + Klyon + "\r\n\r", {{"a\rb\r", 0}, {"\r", 1}}, {}},
        {"a name straight after the hour",
         W("01.01.2000г, 23ч.Берёза") + "\r\n",
         {{W("01.01.2000г, 23ч.Берёза"), 0}},
         {}},
        {"after the end-of-file byte",
         Klyon + "\r\n" + Sosna + "\x1A" + Bad + "\r\n",
         {},
         "\x1A" + Bad + "\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const TListFileContents contents = ParseListFile(c.Bytes);
        ASSERT_EQ(contents.Kept.size(), c.Kept.size());
        for (std::size_t i = 0; i < c.Kept.size(); ++i) {
            EXPECT_EQ(contents.Kept[i].Bytes, c.Kept[i].first);
            EXPECT_EQ(contents.Kept[i].Before, c.Kept[i].second);
        }
        EXPECT_EQ(contents.Tail, c.Tail);
        EXPECT_EQ(contents.DroppedCount, static_cast<qsizetype>(c.Kept.size()));
    }
}

// What a save writes of a file it read: every line in its place, each ended by CR LF, and the
// bytes after the end-of-file byte as they were. A file the writer wrote comes back the same.
TEST(ParseListFile, AFileReadAndWrittenBackKeepsTheLinesItCouldNotRead) {
    const QByteArray written = Bad + "\r\n" + Klyon + "\r\n\r\n" + W("# семья") + "\r\n" + Sosna +
                               "\r\n" + W("5.03.1981г, 9ч. Бабушка") + "\r\n" + "\x1A" +
                               "after\r\n";
    for (const QByteArray& bytes : {written, QByteArray(written).replace("\r\n", "\n")}) {
        const TListFileContents contents = ParseListFile(bytes);
        TBirthList list;
        list.AddMany(contents.Lines);
        const TListExtras extras{&contents.Kept, contents.Tail};
        // The line ends before the end-of-file byte become CR LF; nothing else changes.
        const QByteArray expected =
            written.left(written.indexOf('\x1A')) + "\x1A" + bytes.mid(bytes.indexOf('\x1A') + 1);
        EXPECT_TRUE(ListFileBytesOf(list, extras) == expected);
        EXPECT_EQ(ListFileSizeOf(list, extras), expected.size());
    }
}

// The reader gets a file in pieces of any size: cut anywhere, even between the CR and the LF
// of a line end, the lines are the same.
TEST(ListLineReader, ReadsTheSameLinesFromPiecesOfAnySize) {
    const QByteArray bytes =
        Klyon + "\r\n" + Bad + "\r\r\n\n" + Sosna + "\ra\r\n" + Klyon + "\x1A" + Sosna + "\r\n";
    const auto linesOf = [&bytes](qsizetype piece) {
        QStringList lines;
        TListLineReader reader([&lines](const TListLine& line) {
            lines << QStringLiteral("%1 %2 %3 [%4]")
                         .arg(line.Number)
                         .arg(line.Accepted)
                         .arg(QString::fromLatin1(line.Text.toByteArray().toHex()),
                              QString::fromLatin1(line.Bytes.toByteArray().toHex()));
        });
        for (qsizetype at = 0; at < bytes.size(); at += piece)
            reader.Feed(QByteArrayView(bytes).sliced(at, std::min(piece, bytes.size() - at)));
        reader.Finish();
        lines << QString::fromLatin1(reader.Tail().toHex());
        return lines;
    };
    const QStringList whole = linesOf(bytes.size());
    ASSERT_EQ(whole.size(), 6); // five lines and the tail
    EXPECT_TRUE(whole[3].startsWith(QStringLiteral("4 1 "))) << whole[3].toStdString();
    for (const qsizetype piece : {1, 2, 3, 7, 19, 20, 21})
        EXPECT_EQ(linesOf(piece), whole) << piece;
}

// A temporary folder for the files of one test, removed afterwards.
class ListFileTest : public testing::Test {
protected:
    QString PathOf(const QString& name) const { return dir_.filePath(name); }

    QString WriteBytes(const QString& name, const QByteArray& bytes) const {
        QFile file(PathOf(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        EXPECT_EQ(file.write(bytes), bytes.size());
        return file.fileName();
    }

    static QByteArray ReadBytes(const QString& path) {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        return file.readAll();
    }

    QTemporaryDir dir_;
};

TEST_F(ListFileTest, ReadsAFileOfOneEntry) {
    const TListReadResult result = ReadListFile(WriteBytes("one.brm", Klyon + "\r\n"));
    ASSERT_TRUE(result.Status.Ok()) << result.Status.Reason().toStdString();
    EXPECT_EQ(result.Contents.Lines, std::vector<QByteArray>{Klyon});
    EXPECT_FALSE(result.Contents.LinesDropped);
}

TEST_F(ListFileTest, WritesEachEntryFollowedByCrLf) {
    const QString path = PathOf("two.brm");
    ASSERT_TRUE(WriteListFile(path, {Klyon, Sosna}).Ok());
    EXPECT_EQ(ReadBytes(path), Klyon + "\r\n" + Sosna + "\r\n");

    // A shorter list replaces the whole file; an empty one leaves 0 bytes.
    ASSERT_TRUE(WriteListFile(path, {Sosna}).Ok());
    EXPECT_EQ(ReadBytes(path), Sosna + "\r\n");
    ASSERT_TRUE(WriteListFile(path, {}).Ok());
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_EQ(ReadBytes(path), QByteArray());
}

// Many megabytes go out whole and in order, lines of a quarter of a megabyte and more among
// them; the digest takes the very bytes of the file.
TEST_F(ListFileTest, ALongListIsWrittenWholeWithItsDigest) {
    std::vector<QByteArray> entries;
    QByteArray expected;
    const auto add = [&](const QByteArray& entry) {
        entries.push_back(entry);
        expected += entry;
        expected += "\r\n";
    };
    for (int i = 0; i < 100000; ++i)
        add(Klyon + QByteArray(i % 40, static_cast<char>('a' + i % 26)));
    for (const int length : {262141, 262142, 262143, 262144, 262145, 1000000}) {
        add(Klyon + QByteArray(length - Klyon.size(), '\xE0'));
        add(Sosna);
    }
    for (int i = 0; i < 70000; ++i)
        add(i % 2 == 0 ? Klyon : Sosna);

    const QString path = PathOf("long.brm");
    QCryptographicHash digest(QCryptographicHash::Sha256);
    ASSERT_TRUE(WriteListFile(path, entries, &digest).Ok());
    const QByteArray written = ReadBytes(path);
    EXPECT_EQ(written.size(), expected.size());
    EXPECT_TRUE(written == expected);
    EXPECT_EQ(digest.result(), QCryptographicHash::hash(expected, QCryptographicHash::Sha256));

    // The same entries held by a list.
    TBirthList list;
    list.AddMany(entries);
    const QString fromList = PathOf("from_list.brm");
    QCryptographicHash listDigest(QCryptographicHash::Sha256);
    ASSERT_TRUE(WriteListFileOf(fromList, list, &listDigest).Ok());
    EXPECT_TRUE(ReadBytes(fromList) == expected);
    EXPECT_EQ(listDigest.result(), QCryptographicHash::hash(expected, QCryptographicHash::Sha256));
    EXPECT_TRUE(ListFileBytesOf(list) == expected);
}

TEST_F(ListFileTest, AFileReadAndWrittenBackIsByteForByteTheSame) {
    // Names holding every byte of the upper half, 0x98 included, one name per entry.
    QByteArray original;
    for (int b = 0x80; b <= 0xFF; ++b) {
        original += Klyon.left(DatePrefixLength);
        original += static_cast<char>(b);
        original += W(" имя\r\n");
    }
    original += W("31.12.2000г. 24ч, ") + "\x98\x98\r\n"; // point and comma swapped

    const TListReadResult read = ReadListFile(WriteBytes("all.brm", original));
    ASSERT_TRUE(read.Status.Ok());
    EXPECT_FALSE(read.Contents.LinesDropped);
    EXPECT_EQ(read.Contents.Lines.size(), 129u);
    const QString copy = PathOf("copy.brm");
    ASSERT_TRUE(WriteListFile(copy, read.Contents.Lines).Ok());
    EXPECT_EQ(ReadBytes(copy), original);
}

TEST_F(ListFileTest, ReadingKeepsTheAcceptedLinesInFileOrder) {
    const QString path = WriteBytes("list.brm", Sosna + "\r\n" + Bad + "\r\n" + Klyon + "\r\n");
    const TListReadResult read = ReadListFile(path);
    ASSERT_TRUE(read.Status.Ok());
    EXPECT_TRUE(read.Contents.LinesDropped);
    EXPECT_EQ(read.Contents.Lines, (std::vector<QByteArray>{Sosna, Klyon}));
}

// A device that delivers some bytes and then fails, like a disk failing part-way.
class TFailingDevice : public QIODevice {
public:
    explicit TFailingDevice(QByteArray first) : first_(std::move(first)) {
        open(QIODevice::ReadOnly);
    }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char* data, qint64 maxSize) override {
        if (first_.isEmpty()) {
            setErrorString(QStringLiteral("Input/output error"));
            return -1;
        }
        const qint64 count = std::min<qint64>(maxSize, first_.size());
        std::copy_n(first_.constData(), count, data);
        first_.remove(0, count);
        return count;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray first_;
};

TEST(ReadListDevice, AnErrorPartWayGivesNoLinesAtAll) {
    TFailingDevice device(Klyon + "\r\n" + Sosna + "\r\n");
    const TListReadResult result = ReadListDevice(device);
    EXPECT_EQ(result.Status.Kind, TFailureKind::InputOutput);
    EXPECT_EQ(result.Status.Reason(), QStringLiteral("ошибка ввода-вывода"));
    EXPECT_TRUE(result.Contents.Lines.empty());
}

TEST_F(ListFileTest, AFileThatCannotBeReadGivesItsProblemAndNoLines) {
    struct TCase {
        const char* Name;
        QString Path;
        TFailureKind Kind;
    };
    ASSERT_TRUE(QDir(dir_.path()).mkdir("folder.brm"));
    const TCase cases[] = {
        {"a folder", PathOf("folder.brm"), TFailureKind::IsFolder},
        {"a missing file", PathOf("missing.brm"), TFailureKind::NoSuchFile},
        // The kernel refuses to read a process's memory at address 0: an input/output error
        // on a file that opened fine.
        {"an input/output error", QStringLiteral("/proc/self/mem"), TFailureKind::InputOutput},
    };
    for (const TCase& c : cases) {
        const TListReadResult read = ReadListFile(c.Path);
        EXPECT_EQ(read.Status.Kind, c.Kind) << c.Name;
        EXPECT_TRUE(read.Contents.Lines.empty()) << c.Name;
    }
}

TEST_F(ListFileTest, ALoopOfLinksIsNotTakenForAMissingFile) {
    ASSERT_TRUE(QFile::link(PathOf("b.brm"), PathOf("a.brm")));
    ASSERT_TRUE(QFile::link(PathOf("a.brm"), PathOf("b.brm")));
    const TListReadResult read = ReadListFile(PathOf("a.brm"));
    EXPECT_EQ(read.Status.Kind, TFailureKind::SymlinkLoop);
    EXPECT_EQ(read.Status.Reason(), QStringLiteral("слишком много символических ссылок"));
    EXPECT_TRUE(read.Contents.Lines.empty());
}

// Tests run as root, whom no permission stops: checks of permissions run in a child process
// that gives up root first. The child's exit code is 0 when its check held.
void BecomeUnprivileged() {
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) {
        std::cerr << "cannot give up root";
        std::_Exit(3);
    }
}

// A folder that others may enter and read but not write.
void OpenFolderForReading(const QString& path) {
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                                QFileDevice::ExeOther | QFileDevice::ReadGroup |
                                                QFileDevice::ExeGroup));
}

TEST_F(ListFileTest, AFileWithoutReadPermissionGivesNoLines) {
    OpenFolderForReading(dir_.path());
    const QString path = WriteBytes("closed.brm", Klyon + "\r\n");
    ASSERT_TRUE(QFile::setPermissions(path, {}));
    EXPECT_EXIT(
        {
            BecomeUnprivileged();
            const TListReadResult read = ReadListFile(path);
            const bool held =
                read.Status.Kind == TFailureKind::NoFilePermission && read.Contents.Lines.empty();
            std::cerr << read.Status.Reason().toStdString();
            std::exit(held ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

TEST_F(ListFileTest, AFailedSaveKeepsThePreviousFile) {
    OpenFolderForReading(dir_.path());
    const QString path = WriteBytes("kept.brm", Klyon + "\r\n");
    // The file itself is open to everybody; only the folder is closed to writing, so the
    // save cannot put its temporary file beside it. Writing into the file directly would
    // have succeeded and, failing half-way, destroyed it.
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                QFileDevice::ReadOther | QFileDevice::WriteOther |
                                                QFileDevice::ReadGroup | QFileDevice::WriteGroup));
    EXPECT_EXIT(
        {
            BecomeUnprivileged();
            const TFailure status = WriteListFile(path, {Sosna, Sosna});
            std::cerr << status.Reason().toStdString();
            std::exit(status.Kind == TFailureKind::NoFolderPermission ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
    EXPECT_EQ(ReadBytes(path), Klyon + "\r\n");
}

TEST_F(ListFileTest, ASaveThatCannotPlaceItsTemporaryFileKeepsThePreviousFile) {
    // The temporary file's name is the target's plus a suffix; with the target's name at the
    // system's limit of 255 bytes it cannot be created.
    const QString name = QString(251, QLatin1Char('n')) + ".brm";
    const QString path = WriteBytes(name, Klyon + "\r\n");
    ASSERT_EQ(ReadBytes(path), Klyon + "\r\n");
    const TFailure status = WriteListFile(path, {Sosna});
    EXPECT_EQ(status.Reason(), QStringLiteral("слишком длинное имя файла"));
    EXPECT_EQ(ReadBytes(path), Klyon + "\r\n");
}

TEST_F(ListFileTest, WritingFailsOnAFolderOrAMissingFolder) {
    ASSERT_TRUE(QDir(dir_.path()).mkdir("folder.brm"));
    EXPECT_EQ(WriteListFile(PathOf("folder.brm"), {Klyon}).Kind, TFailureKind::IsFolder);
    EXPECT_EQ(WriteListFile(PathOf("no/such.brm"), {Klyon}).Kind, TFailureKind::NoSuchFolder);
}

// The writer refuses what the reader would refuse to read again, before it writes a byte.
TEST_F(ListFileTest, AListLargerThanTheReaderTakesIsNotWritten) {
    const QString path = WriteBytes("kept.brm", Klyon + "\r\n");
    // Sixteen lines of 8 MiB with their line ends are the limit to the byte; one more person is
    // over it. The entries share their bytes, so the test holds 8 MiB.
    const QByteArray entry = Klyon + QByteArray((8 << 20) - 2 - Klyon.size(), 'x');
    std::vector<QByteArray> entries(16, entry);
    ASSERT_EQ(qint64{16} * (entry.size() + 2), MaxListFileSize);
    entries.push_back(Sosna);
    const TFailure refused = WriteListFile(path, entries);
    EXPECT_EQ(refused.Kind, TFailureKind::ListTooLarge);
    EXPECT_EQ(refused.Reason(),
              QStringLiteral("список занял бы больше 128 МБ, а такой файл программа не откроет"));
    EXPECT_EQ(ReadBytes(path), Klyon + "\r\n");
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files), QStringList{"kept.brm"});
}

TEST_F(ListFileTest, CreatesAMissingFileEmptyAndLeavesAnExistingOne) {
    const QString fresh = PathOf("new.brm");
    ASSERT_TRUE(CreateEmptyListFile(fresh).Ok());
    EXPECT_EQ(ReadBytes(fresh), QByteArray());
    const TListReadResult result = ReadListFile(fresh);
    EXPECT_TRUE(result.Status.Ok());
    EXPECT_TRUE(result.Contents.Lines.empty());
    EXPECT_FALSE(result.Contents.LinesDropped);

    const QString existing = WriteBytes("old.brm", Klyon + "\r\n");
    ASSERT_TRUE(CreateEmptyListFile(existing).Ok());
    EXPECT_EQ(ReadBytes(existing), Klyon + "\r\n");

    ASSERT_TRUE(QDir(dir_.path()).mkdir("folder.brm"));
    EXPECT_EQ(CreateEmptyListFile(PathOf("folder.brm")).Kind, TFailureKind::IsFolder);
    EXPECT_EQ(CreateEmptyListFile(PathOf("no/such.brm")).Kind, TFailureKind::NoSuchFolder);
}

TEST_F(ListFileTest, CreatingInAFolderClosedToWritingFails) {
    OpenFolderForReading(dir_.path());
    const QString path = PathOf("new.brm");
    EXPECT_EXIT(
        {
            BecomeUnprivileged();
            const TFailure status = CreateEmptyListFile(path);
            std::cerr << status.Reason().toStdString();
            std::exit(status.Kind == TFailureKind::NoFolderPermission ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
    EXPECT_FALSE(QFile::exists(path));
}

TEST(ListFileOnAFullDisk, ASaveThatDoesNotFitKeepsThePreviousFile) {
    // About 6 KiB, which waits in Qt's buffer until the file is closed, and 120 KiB, which
    // fails while being written.
    for (const int count : {245, 5000}) {
        SCOPED_TRACE(::testing::Message() << count << " entries");
        TFullDisk disk;
        const QString path = disk.Path(QStringLiteral("list.brm"));
        disk.Put(QStringLiteral("list.brm"), Klyon + "\r\n");
        disk.Fill();
        const TFailure status = WriteListFile(path, std::vector<QByteArray>(count, Sosna));
        disk.Release();
        EXPECT_FALSE(status.Ok());
        if (disk.Real()) {
            EXPECT_EQ(status.Kind, TFailureKind::DiskFull);
            EXPECT_EQ(status.Reason(), QStringLiteral("на диске не хватает места"));
        }
        EXPECT_EQ(TFullDisk::Read(path), Klyon + "\r\n");
    }
}

// What may never end or never answer is refused before it is opened, and so is a file far
// larger than any list; the reason names the problem.
TEST_F(ListFileTest, RefusesWhatIsNotAListFileWithoutReadingIt) {
    const QString fifo = PathOf("pipe.brm");
    ASSERT_EQ(mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
    const QString huge = PathOf("huge.brm");
    {
        QFile file(huge); // sparse: no disk space taken
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.resize(MaxListFileSize + 1));
    }
    const struct {
        QString Path;
        TFailureKind Kind;
        const char* Reason;
    } rows[] = {
        {fifo, TFailureKind::NotRegularFile,
         "по этому пути находится не обычный файл, а устройство или канал"},
        {QStringLiteral("/dev/zero"), TFailureKind::NotRegularFile,
         "по этому пути находится не обычный файл, а устройство или канал"},
        {huge, TFailureKind::NotAList, "файл больше 128 МБ - это не список дат рождения"},
    };
    for (const auto& row : rows) {
        const TListReadResult read = ReadListFile(row.Path);
        EXPECT_EQ(read.Status.Kind, row.Kind) << row.Path.toStdString();
        EXPECT_EQ(read.Status.Path, row.Path);
        EXPECT_EQ(read.Status.Reason(), QString::fromUtf8(row.Reason));
        EXPECT_TRUE(read.Contents.Lines.empty());
    }
}

// A device that keeps giving bytes is cut off at the limit instead of filling the memory.
TEST(ReadListDevice, ADeviceThatNeverEndsIsRefusedAtTheLimit) {
    QFile zero(QStringLiteral("/dev/zero"));
    ASSERT_TRUE(zero.open(QIODevice::ReadOnly | QIODevice::Unbuffered));
    const TListReadResult read = ReadListDevice(zero);
    EXPECT_EQ(read.Status.Kind, TFailureKind::NotAList);
    EXPECT_TRUE(read.Contents.Lines.empty());
}

// Big but real: a million entries, a line of a megabyte, 50 MB of binary garbage.
TEST_F(ListFileTest, AMillionEntriesAreReadWhole) {
    QByteArray million;
    std::vector<QByteArray> entries;
    entries.reserve(1000000);
    const QByteArray klyon = W("05.03.1980г, 10ч. Клён ");
    for (int i = 0; i < 1000000; ++i) {
        QByteArray entry = klyon + QByteArray::number(i);
        million += entry + "\r\n";
        entries.push_back(std::move(entry));
    }
    const TListReadResult read = ReadListFile(WriteBytes("million.brm", million));
    ASSERT_TRUE(read.Status.Ok()) << read.Status.Reason().toStdString();
    EXPECT_EQ(read.Contents.Lines.size(), 1000000U);
    EXPECT_TRUE(read.Contents.Lines == entries);
    EXPECT_FALSE(read.Contents.LinesDropped);
}

TEST_F(ListFileTest, LinesOfTenMegabytesAndFiftyMegabytesOfGarbage) {
    // A name of ten megabytes is far beyond what the name field holds: the line is malformed
    // like a line of ten megabytes without a line's layout, and the entries around them stay.
    const QByteArray longEntry = W("06.04.1990г, 11ч. ") + QByteArray(10 << 20, 'x');
    const QByteArray longGarbage(10 << 20, '7');
    const TListReadResult longLines = ReadListFile(WriteBytes(
        "long.brm", Klyon + "\r\n" + longGarbage + "\r\n" + longEntry + "\r\n" + Sosna + "\r\n"));
    ASSERT_TRUE(longLines.Status.Ok());
    EXPECT_TRUE((longLines.Contents.Lines == std::vector<QByteArray>{Klyon, Sosna}));
    EXPECT_EQ(longLines.Contents.LineNumbers, (std::vector<qsizetype>{1, 4}));
    EXPECT_EQ(longLines.Contents.DroppedCount, 2);

    // Random bytes (a picture chosen by mistake): every line dropped, one flag, nothing kept.
    QByteArray garbage(50 * 1000 * 1000, Qt::Uninitialized);
    std::mt19937_64 random(11);
    for (qsizetype i = 0; i + 8 <= garbage.size(); i += 8) {
        const std::uint64_t word = random();
        std::memcpy(garbage.data() + i, &word, sizeof word);
    }
    const TListReadResult noise = ReadListFile(WriteBytes("noise.brm", garbage));
    ASSERT_TRUE(noise.Status.Ok());
    EXPECT_TRUE(noise.Contents.Lines.empty());
    EXPECT_TRUE(noise.Contents.LinesDropped);
}

} // namespace
} // namespace kvarelon
