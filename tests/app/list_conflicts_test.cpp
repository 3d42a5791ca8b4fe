#include "app/file_commands.h"
#include "app/main_window.h"
#include "dialogs/dialogs.h"
#include "list/birth_list_document.h"
#include "list/list_file_stamp.h"
#include "platform/cp1251.h"
#include "support/app_window.h"
#include "support/fake_toolkit.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <string>
#include <vector>

namespace kvarelon {
namespace {

QByteArray Bytes(const char* utf8) {
    return EncodeCp1251(QString::fromUtf8(utf8));
}

// One copy of the program: the main window with its dialogs and list.
using TCopy = TAppWindow;

const char* const Start = "05.03.1980г, 10ч. Клён\r\n";
const char* const WithA = "05.03.1980г, 10ч. Клён\r\n07.06.2000г, 12ч. Ива\r\n";
const char* const WithB = "05.03.1980г, 10ч. Клён\r\n09.06.2000г, 12ч. Бук\r\n";

const QString ChangedQuestion = QStringLiteral(
    "Файл дат рождения\r%1\rизменён другой программой после того, как список был открыт или "
    "сохранён.\rЗаписать список поверх него?");
const QString OpenQuestion =
    QStringLiteral("Список не сохранён.\rОткрыть файл\r%1\rв том виде, в каком он сейчас "
                   "записан?\rИзменения в списке будут потеряны.");

class ListConflicts : public ::testing::Test {
protected:
    void SetUp() override {
        path = folder.filePath(QStringLiteral("семья.brm"));
        Write(Bytes(Start));
        // Both copies open the list and each adds a person; A saves first.
        a.Open(path);
        b.Open(path);
        a.AddThroughTheDialog("07", "Ива");
        b.AddThroughTheDialog("09", "Бук");
        a.window.Files().SaveFileClick();
        ASSERT_EQ(Read(), Bytes(WithA));
    }

    void Write(const QByteArray& bytes) const {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QByteArray Read() const {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(no file)");
    }

    QTemporaryDir folder;
    QString path;
    TCopy a;
    TCopy b;
};

// The answers to the questions B's save asks, and what they leave on disk and in B's list.
struct TAnswerCase {
    const char* Name;
    std::deque<bool> Answers;
    int QuestionsAsked;
    const char* OnDisk;
    const char* BList; // the entries, one line each
    bool BModified;
};

class SecondSave : public ListConflicts, public ::testing::WithParamInterface<TAnswerCase> {};

TEST_P(SecondSave, AsksBeforeWritingOverTheOtherCopysSave) {
    const TAnswerCase& c = GetParam();
    b.toolkit.QuestionAnswers = c.Answers;
    b.window.Files().SaveFileClick();

    ASSERT_EQ(b.toolkit.Questions.size(), static_cast<std::size_t>(c.QuestionsAsked));
    EXPECT_EQ(b.toolkit.Questions[0], ChangedQuestion.arg(path));
    if (c.QuestionsAsked > 1) {
        EXPECT_EQ(b.toolkit.Questions[1], OpenQuestion.arg(path));
    }
    EXPECT_EQ(Read(), Bytes(c.OnDisk));
    QByteArray entries;
    for (const QByteArray& entry : b.list.Entries())
        entries += entry + "\r\n";
    EXPECT_EQ(entries, Bytes(c.BList));
    EXPECT_EQ(b.list.Modified(), c.BModified);
    EXPECT_EQ(b.Enabled("SaveFile"), c.BModified);
    EXPECT_EQ(b.list.FileName(), path);
    EXPECT_TRUE(b.toolkit.Messages.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Answers, SecondSave,
    ::testing::Values(TAnswerCase{"Cancel", {false, false}, 2, WithA, WithB, true},
                      TAnswerCase{"Overwrite", {true}, 1, WithB, WithB, false},
                      TAnswerCase{"OpenTheirs", {false, true}, 2, WithA, WithA, false}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(ListConflicts, TheSaveAtExitAsksTooAndACancelKeepsTheWindowOpen) {
    b.toolkit.ModalAnswers.push_back(
        [](QDialog& shown) { static_cast<TSavePromptDialog&>(shown).yesButton->click(); });
    b.toolkit.QuestionAnswers = {false, false};
    EXPECT_FALSE(b.window.FormClose());
    EXPECT_EQ(b.toolkit.Questions.size(), 2U);
    EXPECT_EQ(Read(), Bytes(WithA));
    EXPECT_TRUE(b.list.Modified());
}

TEST_F(ListConflicts, SaveAsOntoTheSameFileAsks) {
    b.toolkit.FileAnswers.push_back(path);
    b.toolkit.QuestionAnswers = {false, false};
    b.window.Files().SaveFileAsClick();
    EXPECT_EQ(b.toolkit.Questions.size(), 2U);
    EXPECT_EQ(Read(), Bytes(WithA));
    EXPECT_TRUE(b.list.Modified());

    // Another name is not the changed file: no question.
    const QString other = folder.filePath(QStringLiteral("копия.brm"));
    b.toolkit.FileAnswers.push_back(other);
    b.window.Files().SaveFileAsClick();
    EXPECT_EQ(b.toolkit.Questions.size(), 2U);
    EXPECT_EQ(b.list.FileName(), other);
    EXPECT_FALSE(b.list.Modified());
}

TEST_F(ListConflicts, ARemovedFileIsOnlyWrittenAgainWhenTheUserSaysSo) {
    ASSERT_TRUE(QFile::remove(path));
    b.toolkit.QuestionAnswers = {false};
    b.window.Files().SaveFileClick();
    ASSERT_EQ(b.toolkit.Questions.size(), 1U);
    EXPECT_EQ(b.toolkit.Questions[0],
              QStringLiteral("Файл дат рождения\r%1\rудалён другой программой.\r"
                             "Записать список в этот файл снова?")
                  .arg(path));
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_TRUE(b.list.Modified());

    b.toolkit.QuestionAnswers = {true};
    b.window.Files().SaveFileClick();
    EXPECT_EQ(Read(), Bytes(WithB));
    EXPECT_FALSE(b.list.Modified());
}

TEST_F(ListConflicts, AfterItsOwnSaveACopyNeitherAsksNorIsAsked) {
    // A saves again over its own save: nothing to ask.
    a.AddThroughTheDialog("11", "Ель");
    a.window.Files().SaveFileClick();
    EXPECT_TRUE(a.toolkit.Questions.empty());
    EXPECT_EQ(
        Read(),
        Bytes("05.03.1980г, 10ч. Клён\r\n07.06.2000г, 12ч. Ива\r\n11.06.2000г, 12ч. Ель\r\n"));
}

// The watcher's word on changes made outside, while the window is active.
class ListWatch : public ::testing::Test {
protected:
    void SetUp() override {
        path = folder.filePath(QStringLiteral("семья.brm"));
        Write(Bytes(Start));
        copy.Open(path);
        copy.window.show();
        QApplication::setActiveWindow(&copy.window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&copy.window));
    }

    void Write(const QByteArray& bytes) const {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // In pieces, as a slow writer would, each seen by the watcher.
        file.write(bytes.left(5));
        file.flush();
        file.write(bytes.mid(5));
    }

    QByteArray Read() const {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(no file)");
    }

    QString Changed() const {
        return QStringLiteral("Файл дат рождения\r%1\rизменён другой программой.\rСписок в окне "
                              "остался прежним; перед сохранением будет задан вопрос, записать "
                              "ли его поверх.")
            .arg(path);
    }

    QString Removed() const {
        return QStringLiteral("Файл дат рождения\r%1\rудалён другой программой.\rСписок в окне "
                              "остался прежним; перед сохранением будет задан вопрос, записать "
                              "ли его поверх.")
            .arg(path);
    }

    QTemporaryDir folder;
    QString path;
    TCopy copy;
};

// Waits, with the event loop running, for the watcher to have said n things.
bool SaidAtLeast(const TCopy& copy, std::size_t n) {
    return QTest::qWaitFor([&] { return copy.toolkit.Messages.size() >= n; });
}

TEST_F(ListWatch, SaysOnceForEachChangeMadeOutsideAndNothingForItsOwnSave) {
    auto* watcher = copy.window.findChild<QFileSystemWatcher*>();
    ASSERT_NE(watcher, nullptr);
    QSignalSpy folderSeen(watcher, &QFileSystemWatcher::directoryChanged);
    copy.AddThroughTheDialog("07", "Ива");
    copy.window.Files().SaveFileClick();
    // A file made beside the list afterwards: once the watcher has seen it, it has seen the
    // save before it too.
    QFile beside(folder.filePath(QStringLiteral("beside.txt")));
    ASSERT_TRUE(beside.open(QIODevice::WriteOnly));
    beside.close();
    ASSERT_TRUE(folderSeen.wait());
    EXPECT_TRUE(copy.toolkit.Messages.empty());
    Write(Bytes(WithB));
    ASSERT_TRUE(SaidAtLeast(copy, 1));
    // The same bytes once more are the version already told about; then other bytes, then
    // no file at all, whose message differs, so that waiting for it waits for the rest.
    Write(Bytes(WithB));
    Write(Bytes(Start));
    ASSERT_TRUE(SaidAtLeast(copy, 2));
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QTest::qWaitFor([&] { return copy.toolkit.Messages.back() == Removed(); }));
    EXPECT_EQ(copy.toolkit.Messages, std::vector<QString>({Changed(), Changed(), Removed()}));
}

TEST_F(ListWatch, FollowsAFileRenamedOverTheListAndOneMadeAgain) {
    // An editor's save: a new file renamed over the old one.
    const QString temporary = folder.filePath(QStringLiteral("семья.brm~"));
    {
        QFile file(temporary);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(Bytes(WithA));
    }
    std::filesystem::rename(temporary.toStdString(), path.toStdString());
    ASSERT_TRUE(SaidAtLeast(copy, 1));

    // The renamed file is watched in turn.
    Write(Bytes(WithB));
    ASSERT_TRUE(SaidAtLeast(copy, 2));
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(SaidAtLeast(copy, 3));
    // A file made again where the removed one was.
    Write(Bytes(WithA));
    ASSERT_TRUE(SaidAtLeast(copy, 4));
    EXPECT_EQ(copy.toolkit.Messages,
              std::vector<QString>({Changed(), Changed(), Removed(), Changed()}));
}

// Another program writes the list in place right after the program's own save, with bytes of
// the same size. Where the file system keeps file times to the tick of the kernel's clock (as
// ramfs does, and ext4 on the kernels before multigrain times: the CoarseFileTimes run of
// these tests), a write within the tick of the save leaves the file's size, times and identity
// as the save stamped them; the watch saw the file written all the same, so it compares the
// bytes: it tells of the change, and the next save asks before writing over it.
TEST_F(ListWatch, AWriteWithinTheTickOfTheOwnSaveIsToldAndTheSaveAsks) {
    copy.AddThroughTheDialog("07", "Ива");
    // The save and the write start just after the clock of the file system has ticked.
    const QString probe = folder.filePath(QStringLiteral("tick"));
    const auto probeTime = [&] {
        QFile file(probe);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("tick");
        file.close();
        const std::optional<TListFileStamp> stat = ListFileStatOf(probe);
        return stat ? stat->ModifiedNs : 0;
    };
    const qint64 before = probeTime();
    for (int i = 0; i < 100000 && probeTime() == before; ++i) {
    }
    copy.window.Files().SaveFileClick();
    Write(Bytes(WithB));
    RecordProperty("same_stat_as_stamped",
                   SameListFileStat(ListFileStatOf(path), copy.list.FileStamp()) ? 1 : 0);
    ASSERT_TRUE(SaidAtLeast(copy, 1));
    EXPECT_EQ(copy.toolkit.Messages, std::vector<QString>({Changed()}));
    copy.AddThroughTheDialog("11", "Ель");
    copy.toolkit.QuestionAnswers = {false, false};
    copy.window.Files().SaveFileClick();
    ASSERT_EQ(copy.toolkit.Questions.size(), 2U);
    EXPECT_EQ(copy.toolkit.Questions[0], ChangedQuestion.arg(path));
    EXPECT_EQ(Read(), Bytes(WithB));
    EXPECT_TRUE(copy.list.Modified());
}

TEST_F(ListWatch, WaitsForTheWindowToBeActive) {
    QWidget other;
    other.show();
    QApplication::setActiveWindow(&other);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    auto* watcher = copy.window.findChild<QFileSystemWatcher*>();
    ASSERT_NE(watcher, nullptr);
    QSignalSpy seen(watcher, &QFileSystemWatcher::fileChanged);
    Write(Bytes(WithA));
    ASSERT_TRUE(seen.wait());
    EXPECT_TRUE(copy.toolkit.Messages.empty());

    QApplication::setActiveWindow(&copy.window);
    ASSERT_TRUE(SaidAtLeast(copy, 1));
    EXPECT_EQ(copy.toolkit.Messages, std::vector<QString>({Changed()}));
}

} // namespace
} // namespace kvarelon
