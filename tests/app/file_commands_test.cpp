#include "app/file_commands.h"
#include "app/main_window.h"
#include "dialogs/dialogs.h"
#include "list/birth_list_document.h"
#include "platform/cp1251.h"
#include "support/app_window.h"
#include "support/fake_toolkit.h"
#include "support/qt_print.h"
#include "support/test_folder.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include <sys/stat.h>

namespace kvarelon {
namespace {

const QString DroppedLinesMessage =
    QStringLiteral("  в открываемом файле\rнекоторые строки содержат некорректные данные.\r"
                   "Такие строки не будут показываться в списке,\r"
                   "но при сохранении останутся в файле без изменений.");

// Source literals are UTF-8 while list files are CP1251, so expected and written contents both
// pass through here. "г" takes two bytes in the literal and becomes the single byte 0xE3.
QByteArray Bytes(const char* utf8) {
    return EncodeCp1251(QString::fromUtf8(utf8));
}

using TApp = TAppWindow;

class FileCommands : public ::testing::Test, protected TTestFolder {
protected:
    void Trigger(const char* item) { app.Trigger(item); }
    // The item must be the object name of an existing action, since the pointer found is
    // dereferenced directly.
    bool Enabled(const char* item) const {
        return window.findChild<QAction*>(QString::fromLatin1(item))->isEnabled();
    }
    QString Status() const {
        return window.findChild<QLabel*>(QStringLiteral("listStatus"))->text();
    }

    // Opens the file through "Открыть".
    void Open(const QString& path) {
        // The answer has to be queued before the trigger, as the dialog is shown and answered
        // inside it. With unsaved changes the save prompt comes first, so a test also calls
        // AnswerPrompt before Open.
        toolkit.FileAnswers.push_back(path);
        Trigger("OpenFile");
    }

    // Only day and name vary; the other fields take fixed values. For example, "07" and "Ива" give
    // the entry "07.06.2000г, 12ч. Ива", which the expected file contents below depend on.
    void AddThroughTheDialog(const char* day, const char* name) {
        app.AddThroughTheDialog(day, name);
    }
    // Queues the reply to the next save prompt: true stands for "ДА", false for "Нет". It must
    // precede the command that raises the prompt.
    void AnswerPrompt(bool save) { app.AnswerPrompt(save); }

    // Reads the rows from the document and not from the chooser widget, so tests that care about
    // the widget check entriesList separately.
    QStringList Rows() const {
        QStringList rows;
        for (int i = 0; i < list.Count(); ++i)
            rows << list.List().DisplayText(i);
        return rows;
    }

    TApp app;
    // These references bind to members of app and therefore have to be declared after it.
    TFakeToolkit& toolkit = app.toolkit;
    TChartState& state = app.state;
    TBirthListDocument& list = app.list;
    TfmBior& window = app.window;
    TDialogs& dialogs = app.dialogs;
};

// Shows that the line check looks at form and not at calendar values: 99.99.0000 with hour 99 is
// accepted, a full stop and a comma may trade places after "г" and "ч", and the name may be absent
// altogether.
TEST_F(FileCommands, OpeningLoadsTheAcceptedLinesAndNamesTheFile) {
    ASSERT_TRUE(folder.isValid());
    const QString path =
        WriteFile("люди.brm", Bytes("05.03.1980г, 10ч. Клён\r\n05.03.1980г. 10ч, Ива\r\n"
                                    "99.99.0000г, 99ч. Х\r\n07.11.1955г, 23ч.\r\n"));
    Open(path);
    ASSERT_EQ(toolkit.FileDialogsShown.size(), 1U);
    const TFileDialog& shown = toolkit.FileDialogsShown.back();
    EXPECT_EQ(shown.Title, QStringLiteral("выберите файл дат рождения"));
    EXPECT_EQ(shown.FilterIndex, 2);
    EXPECT_EQ(shown.FileName, QString());
    EXPECT_TRUE(shown.CreatePrompt);
    EXPECT_EQ(Rows(), (QStringList{"05.03.1980г, 10ч. Клён", "05.03.1980г. 10ч, Ива",
                                   "99.99.0000г, 99ч. Х", "07.11.1955г, 23ч."}));
    EXPECT_EQ(dialogs.ListChooserDialog.entriesList->count(), 4);
    EXPECT_TRUE(toolkit.Messages.empty());
    EXPECT_EQ(list.FileName(), path);
    EXPECT_EQ(Status(), QStringLiteral("список: ") + path);
    EXPECT_FALSE(list.Modified());
    EXPECT_FALSE(Enabled("SaveFile"));
    // Right after loading, both save commands are off. Compare the state after a save, where
    // "SaveFileAs" remains enabled while "SaveFile" goes off.
    EXPECT_FALSE(Enabled("SaveFileAs"));
}

// Three malformed lines and a blank one lead to a single message. The line with dashes ends in a
// bare \n, so the entry after it loads only if \n alone also ends a line.
TEST_F(FileCommands, DroppedLinesBringOneMessageAndTheRestLoads) {
    const QString path =
        WriteFile("mixed.brm",
                  Bytes("5.3.1980г, 10ч. Клён\r\n05.03.1980г, 10ч. Клён\r\n\r\n"
                        "05-03-1980г, 10ч. Клён\n01.01.1990г, 08ч. Арка\r\n0123456789ABCDEF\r\n"));
    Open(path);
    EXPECT_EQ(toolkit.Messages, std::vector<QString>{DroppedLinesMessage});
    EXPECT_EQ(Rows(), (QStringList{"05.03.1980г, 10ч. Клён", "01.01.1990г, 08ч. Арка"}));
    EXPECT_EQ(Status(), QStringLiteral("список: ") + path);
}

// A file whose size and bytes never agree, however often it is read (the system's own files
// say they hold nothing and then give their lines): the list takes one reading, and the window
// says so, besides the line it could not read.
TEST_F(FileCommands, AFileThatChangesWhileItIsReadIsTold) {
    const QString path = QStringLiteral("/proc/uptime");
    Open(path);
    EXPECT_EQ(toolkit.Messages,
              (std::vector<QString>{
                  DroppedLinesMessage,
                  QStringLiteral("Файл дат рождения\r%1\rменялся, пока его читали: в списке "
                                 "то, что было прочитано.\rПеред сохранением будет задан "
                                 "вопрос, записать ли список поверх файла.")
                      .arg(path)}));
    EXPECT_EQ(list.FileName(), path);
    EXPECT_TRUE(list.FileChangedOnDisk());
}

TEST_F(FileCommands, ANameThatDoesNotExistIsCreatedEmpty) {
    AddThroughTheDialog("05", "Клён");
    // Adding a person marked the list as changed, so Open first raises the save prompt, and this
    // answer must already be waiting.
    AnswerPrompt(false); // the added person is not saved
    const QString path = Path("новый.brm");
    Open(path);
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_EQ(ReadFile(path), QByteArray());
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(dialogs.ListChooserDialog.entriesList->count(), 0);
    EXPECT_EQ(Status(), QStringLiteral("список: ") + path);
    EXPECT_TRUE(toolkit.Messages.empty());
}

// Cancelling here is not a no-op: the file name is cleared while the entries and the changed mark
// stay. That is why the following save has to ask for a name and cannot overwrite a.brm.
TEST_F(FileCommands, CancellingTheOpenDialogDetachesTheListFromItsFile) {
    const QString path = WriteFile("a.brm", Bytes("05.03.1980г, 10ч. Клён\r\n"));
    Open(path);
    AddThroughTheDialog("07", "Ива");
    AnswerPrompt(false);
    toolkit.FileAnswers.push_back(std::nullopt);
    Trigger("OpenFile");
    EXPECT_EQ(list.FileName(), QString());
    EXPECT_EQ(Status(), QStringLiteral("список не выбран"));
    EXPECT_EQ(Rows(), (QStringList{"05.03.1980г, 10ч. Клён", "07.06.2000г, 12ч. Ива"}));
    EXPECT_TRUE(list.Modified());

    // The next "Сохранить" asks for a name; cancelling it changes nothing.
    toolkit.FileAnswers.push_back(std::nullopt);
    Trigger("SaveFile");
    // The three are the first open, the cancelled open and this save dialog.
    ASSERT_EQ(toolkit.FileDialogsShown.size(), 3U);
    EXPECT_EQ(toolkit.FileDialogsShown.back().Kind, TFileDialog::TKind::Save);
    EXPECT_TRUE(list.Modified());
    EXPECT_EQ(Status(), QStringLiteral("список не выбран"));

    toolkit.FileAnswers.push_back(Path("b.brm"));
    Trigger("SaveFile");
    EXPECT_EQ(ReadFile(Path("b.brm")),
              Bytes("05.03.1980г, 10ч. Клён\r\n07.06.2000г, 12ч. Ива\r\n"));
    // The detached file keeps its single original line although the list went on to be saved
    // elsewhere.
    EXPECT_EQ(ReadFile(path), Bytes("05.03.1980г, 10ч. Клён\r\n"));
    EXPECT_EQ(list.FileName(), Path("b.brm"));
    EXPECT_EQ(Status(), QStringLiteral("список: ") + Path("b.brm"));
    EXPECT_FALSE(list.Modified());
}

TEST_F(FileCommands, SaveWritesTheEntriesWithLineEndsToTheCurrentFile) {
    const QString path = WriteFile("list.brm", Bytes("05.03.1980г, 10ч. Клён\r\n"));
    Open(path);
    AddThroughTheDialog("07", "Ива");
    ASSERT_TRUE(Enabled("SaveFile"));
    Trigger("SaveFile");
    EXPECT_EQ(toolkit.FileDialogsShown.size(), 1U); // no save dialog
    EXPECT_EQ(ReadFile(path), Bytes("05.03.1980г, 10ч. Клён\r\n07.06.2000г, 12ч. Ива\r\n"));
    EXPECT_FALSE(list.Modified());
    EXPECT_FALSE(Enabled("SaveFile"));
    EXPECT_TRUE(Enabled("SaveFileAs"));
    EXPECT_EQ(Status(), QStringLiteral("список: ") + path);
    EXPECT_TRUE(toolkit.Messages.empty());
}

TEST_F(FileCommands, SaveAsWritesUnderTheChosenNameAndNamesIt) {
    const QString first = WriteFile("first.brm", Bytes("05.03.1980г, 10ч. Клён\r\n"));
    Open(first);
    AddThroughTheDialog("07", "Ива");

    // Unlike a cancelled open dialog, a cancelled save dialog leaves the list attached to its
    // file.
    toolkit.FileAnswers.push_back(std::nullopt);
    Trigger("SaveFileAs");
    EXPECT_TRUE(list.Modified());
    EXPECT_EQ(list.FileName(), first);

    const QString second = Path("second.brm");
    toolkit.FileAnswers.push_back(second);
    Trigger("SaveFileAs");
    const TFileDialog& shown = toolkit.FileDialogsShown.back();
    EXPECT_EQ(shown.Kind, TFileDialog::TKind::Save);
    EXPECT_EQ(shown.FilterIndex, 2);
    EXPECT_EQ(shown.DefaultExt, QString());
    EXPECT_EQ(ReadFile(second), Bytes("05.03.1980г, 10ч. Клён\r\n07.06.2000г, 12ч. Ива\r\n"));
    EXPECT_EQ(ReadFile(first), Bytes("05.03.1980г, 10ч. Клён\r\n"));
    EXPECT_EQ(list.FileName(), second);
    EXPECT_EQ(Status(), QStringLiteral("список: ") + second);
    EXPECT_FALSE(list.Modified());
    EXPECT_FALSE(Enabled("SaveFile"));
    EXPECT_TRUE(Enabled("SaveFileAs"));

    // An empty list gives an empty file.
    list.ReplaceEntries({});
    toolkit.FileAnswers.push_back(second);
    Trigger("SaveFileAs");
    EXPECT_EQ(ReadFile(second), QByteArray());
}

// Guards against loss in the round trip through QString. The first name starts with a space and
// has 223 bytes (0x20 to 0xFF is 224, less DEL), so trimming or replacing even one character would
// change the file.
TEST_F(FileCommands, AFileReadAndSavedComesOutByteForByte) {
    // Every byte value from the space up but DEL in a name, the undefined 0x98 included. The
    // list is changed and changed back, so that "Сохранить" is enabled.
    QByteArray names;
    for (int byte = 0x20; byte <= 0xff; ++byte) {
        // DEL is left out because a line with it in the name is dropped on loading.
        if (byte != 0x7f)
            names.append(static_cast<char>(byte));
    }
    // Built from raw bytes, not through Bytes(), since 0x98 has no character in CP1251 to write in
    // a literal. 0xE3 is "г" and 0xF7 is "ч".
    const QByteArray content = QByteArray("05.03.1980\xe3, 10\xf7. ") + names + "\r\n" +
                               "01.01.1990\xe3, 08\xf7. \x98\r\n";
    const QString path = WriteFile("bytes.brm", content);
    Open(path);
    ASSERT_EQ(list.Count(), 2);
    AddThroughTheDialog("09", "x");
    // The two loaded entries have indexes 0 and 1, so index 2 is the one just added. Deleting it
    // restores the content but leaves the changed mark set.
    dialogs.ListChooserDialog.SetItemIndex(2);
    dialogs.ListChooserDialog.DeleteButtonClick();
    ASSERT_TRUE(list.Modified());
    Trigger("SaveFile");
    EXPECT_EQ(ReadFile(path), content);
}

TEST_F(FileCommands, OpeningAsksToSaveChangesFirst) {
    const QString first = WriteFile("first.brm", Bytes("05.03.1980г, 10ч. Клён\r\n"));
    const QString second = WriteFile("second.brm", Bytes("01.01.1990г, 08ч. Арка\r\n"));
    Open(first);

    // "Нет": the new file is loaded, the list stays marked as changed and "Сохранить" enabled.
    AddThroughTheDialog("07", "Ива");
    AnswerPrompt(false);
    Open(second);
    EXPECT_EQ(ReadFile(first), Bytes("05.03.1980г, 10ч. Клён\r\n"));
    EXPECT_EQ(Rows(), QStringList{"01.01.1990г, 08ч. Арка"});
    // Declining the save does not clear the mark, even though the entries now equal second.brm.
    // The next Open therefore prompts again, which the second half of this test uses.
    EXPECT_TRUE(list.Modified());
    EXPECT_TRUE(Enabled("SaveFile"));

    // "ДА": the list is written to its own file before the next one is opened.
    AnswerPrompt(true);
    Open(first);
    EXPECT_EQ(ReadFile(second), Bytes("01.01.1990г, 08ч. Арка\r\n"));
    EXPECT_EQ(Rows(), QStringList{"05.03.1980г, 10ч. Клён"});
    EXPECT_FALSE(list.Modified());
    // An empty queue proves that both prompts were really raised. The three file dialogs are the
    // three opens, so "ДА" saved to the known file without asking for a name.
    EXPECT_TRUE(toolkit.ModalAnswers.empty());
    EXPECT_EQ(toolkit.FileDialogsShown.size(), 3U);
}

// A cancelled save dialog still lets the window close and the entry is lost. This differs from a
// save that fails with an error, which keeps the window open.
TEST_F(FileCommands, ClosingAsksOnceAndClosesWhateverTheAnswer) {
    struct TCase {
        const char* Name;
        bool Save;
        bool ChooseFile; // in the save dialog that "Сохранить" opens for a list without a file
    };
    const std::vector<TCase> cases{
        {"Нет", false, false},
        {"ДА, save dialog cancelled", true, false},
        {"ДА, file chosen", true, true},
    };
    for (const TCase& row : cases) {
        SCOPED_TRACE(row.Name);
        // A separate application for each case, because a closed window and used-up answers would
        // affect the next row.
        TApp closing;
        closing.AddThroughTheDialog("05", "Клён");
        closing.window.show();

        closing.AnswerPrompt(row.Save);
        const QString target = Path("closing.brm");
        // All cases share one target name, so a leftover from an earlier row must not pass for a
        // fresh save.
        QFile::remove(target);
        if (row.Save) {
            closing.toolkit.FileAnswers.push_back(row.ChooseFile ? std::optional<QString>(target)
                                                                 : std::nullopt);
        }
        // Taken after the entry was added, so that only dialogs raised by closing are counted.
        const int shownBefore = closing.toolkit.ModalCount;
        EXPECT_TRUE(closing.window.close());
        EXPECT_FALSE(closing.window.isVisible());
        EXPECT_EQ(closing.toolkit.ModalCount, shownBefore + 1);
        EXPECT_EQ(closing.toolkit.FileDialogsShown.size(), row.Save ? 1U : 0U);
        EXPECT_EQ(ReadFile(target),
                  row.ChooseFile ? Bytes("05.06.2000г, 12ч. Клён\r\n") : QByteArray("<missing>"));
        EXPECT_TRUE(closing.toolkit.Messages.empty());
    }
}

// "Отмена" at the prompt (also Escape and the prompt's close box, which answer so) goes back
// from "Выход", the window's close box and "Открыть": the window stays, nothing is opened, and
// the list stays changed and unsaved.
TEST_F(FileCommands, CancelAtThePromptGoesBackWithTheListStillChanged) {
    const QString path = WriteFile("people.brm", Bytes("05.03.1980г, 10ч. Клён\r\n"));
    const QString other = WriteFile("other.brm", Bytes("01.01.1990г, 08ч. Арка\r\n"));
    Open(path);
    AddThroughTheDialog("07", "Ива");
    window.show();
    const QStringList changed{"05.03.1980г, 10ч. Клён", "07.06.2000г, 12ч. Ива"};
    const std::size_t fileDialogs = toolkit.FileDialogsShown.size();
    const struct {
        const char* Name;
        std::function<void()> Command;
    } commands[] = {
        {"Выход", [&] { Trigger("quit"); }},
        {"close box", [&] { window.close(); }},
        {"Открыть", [&] { Trigger("OpenFile"); }},
        {"a list file given to the program", [&] { window.Files().OpenListFile(other); }},
    };
    for (const auto& command : commands) {
        SCOPED_TRACE(command.Name);
        const int shownBefore = toolkit.ModalCount;
        app.AnswerPrompt(TSaveAnswer::Cancel);
        command.Command();
        EXPECT_EQ(toolkit.ModalCount, shownBefore + 1);
        EXPECT_TRUE(window.isVisible());
        EXPECT_EQ(toolkit.FileDialogsShown.size(), fileDialogs);
        EXPECT_EQ(Rows(), changed);
        EXPECT_EQ(list.FileName(), path);
        EXPECT_TRUE(list.Modified());
        EXPECT_TRUE(Enabled("SaveFile"));
        EXPECT_EQ(ReadFile(path), Bytes("05.03.1980г, 10ч. Клён\r\n"));
    }
    EXPECT_TRUE(toolkit.Messages.empty());
}

// An emptied list is a change like any other: "Сохранить" is enabled after the request in which
// the last entry was deleted, quitting asks, and "ДА" leaves an empty file.
TEST_F(FileCommands, ExitAfterDeletingTheLastEntryAsksAndSavesAnEmptyFile) {
    const QString path = WriteFile("one.brm", Bytes("05.03.1980г, 10ч. Клён\r\n"));
    Open(path);
    ASSERT_FALSE(list.Modified());
    // The two handlers run in queue order and are nested: clicking fromListButton in the first
    // dialog opens the chooser, which the second handler answers before that click returns. The
    // static_casts are valid only in this order.
    toolkit.ModalAnswers.push_back([](QDialog& shown) {
        auto& dialog = static_cast<TBiorhythmDialog&>(shown);
        dialog.fromListButton->click(); // "взять данные из списка"
        dialog.cancelButton->click();
    });
    toolkit.ModalAnswers.push_back([](QDialog& shown) {
        auto& chooser = static_cast<TListChooserDialog&>(shown);
        chooser.SetItemIndex(0);
        chooser.DeleteButtonClick();
        // Cancelling the chooser does not undo the deletion; the list is empty and marked as
        // changed afterwards.
        chooser.cancelButton->click();
    });
    window.BiorhythmButtonClick();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_TRUE(list.Modified());
    EXPECT_TRUE(Enabled("SaveFile"));

    window.show();
    const int shownBefore = toolkit.ModalCount;
    AnswerPrompt(true);
    Trigger("quit");
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(toolkit.ModalCount, shownBefore + 1);
    EXPECT_EQ(ReadFile(path), QByteArray());
    EXPECT_FALSE(list.Modified());
    EXPECT_TRUE(toolkit.Messages.empty());
}

// The sort order begins with the day digits, not the year or month: 01.12.1980 precedes
// 05.03.1975, which precedes 28.02.1990. The later entry 02.06.2000 goes in between 01 and 05, so
// additions respect the mode as well.
TEST_F(FileCommands, AfterASortLoadingKeepsTheListsOrderAndSavingWritesIt) {
    dialogs.ListChooserDialog.SortByBirthdayButtonClick(); // the sorted mode is on from now on
    const QString path =
        WriteFile("order.brm", Bytes("28.02.1990г, 08ч. Б\r\n05.03.1975г, 23ч. В\r\n"
                                     "01.12.1980г, 10ч. А\r\n"));
    Open(path);
    EXPECT_EQ(Rows(),
              (QStringList{"01.12.1980г, 10ч. А", "05.03.1975г, 23ч. В", "28.02.1990г, 08ч. Б"}));
    AddThroughTheDialog("02", "Г");
    Trigger("SaveFile");
    EXPECT_EQ(ReadFile(path), Bytes("01.12.1980г, 10ч. А\r\n02.06.2000г, 12ч. Г\r\n"
                                    "05.03.1975г, 23ч. В\r\n28.02.1990г, 08ч. Б\r\n"));
}

// Both failures happen after the prompt and the file dialog, so a failed open has to leave rows,
// name, status and changed mark as they were. The list stays changed, hence an answer is queued
// before each Open.
TEST_F(FileCommands, AListThatCannotBeReadChangesNothing) {
    const QString path = WriteFile("good.brm", Bytes("05.03.1980г, 10ч. Клён\r\n"));
    Open(path);
    AddThroughTheDialog("07", "Ива");
    const QStringList rows = Rows();

    // A folder chosen as the list file.
    const QString folderPath = Path("папка.brm");
    ASSERT_TRUE(QDir().mkdir(folderPath));
    AnswerPrompt(false);
    Open(folderPath);
    ASSERT_EQ(toolkit.Messages.size(), 1U);
    // The folder exists: it is not to be created, it cannot be read.
    EXPECT_TRUE(toolkit.Messages[0].startsWith(QStringLiteral("Не удалось прочитать")));
    EXPECT_TRUE(toolkit.Messages[0].contains(folderPath));
    EXPECT_TRUE(toolkit.Messages[0].contains(QStringLiteral("папка")));
    EXPECT_EQ(Rows(), rows);
    EXPECT_EQ(dialogs.ListChooserDialog.entriesList->count(), rows.size());
    EXPECT_EQ(list.FileName(), path);
    EXPECT_EQ(Status(), QStringLiteral("список: ") + path);
    EXPECT_TRUE(list.Modified());

    // A new name in a folder that does not exist cannot be created.
    const QString nowhere = Path("нет-такой-папки/новый.brm");
    AnswerPrompt(false);
    Open(nowhere);
    ASSERT_EQ(toolkit.Messages.size(), 2U);
    EXPECT_TRUE(toolkit.Messages[1].startsWith(QStringLiteral("Не удалось создать")));
    EXPECT_TRUE(toolkit.Messages[1].contains(nowhere));
    EXPECT_EQ(Rows(), rows);
    EXPECT_EQ(list.FileName(), path);
    EXPECT_EQ(Status(), QStringLiteral("список: ") + path);

    // A later save still goes to the file the list came from.
    Trigger("SaveFile");
    EXPECT_EQ(ReadFile(path), Bytes("05.03.1980г, 10ч. Клён\r\n07.06.2000г, 12ч. Ива\r\n"));
}

TEST_F(FileCommands, AFailedSaveSaysWhyAndKeepsTheListMarkedAsChanged) {
    // The list gets its own subfolder so that its path can be broken later by renaming the folder,
    // without touching the other files.
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("sub")));
    const QString path = WriteFile("sub/kept.brm", Bytes("05.03.1980г, 10ч. Клён\r\n"));
    Open(path);
    AddThroughTheDialog("07", "Ива");
    const QString unreachable = Path("нет-такой-папки/list.brm");

    // "Сохранить как..." into a folder that does not exist.
    toolkit.FileAnswers.push_back(unreachable);
    Trigger("SaveFileAs");
    ASSERT_EQ(toolkit.Messages.size(), 1U);
    EXPECT_TRUE(toolkit.Messages[0].contains(unreachable));
    EXPECT_TRUE(list.Modified());
    EXPECT_TRUE(Enabled("SaveFile"));
    EXPECT_EQ(list.FileName(), path);
    EXPECT_EQ(Status(), QStringLiteral("список: ") + path);
    EXPECT_FALSE(QFile::exists(unreachable));

    // The folder of the list's own file is renamed: "Сохранить" fails, the old file stays whole.
    // The file is gone from its place, so each save first asks whether to write it again.
    ASSERT_TRUE(QDir(folder.path()).rename(QStringLiteral("sub"), QStringLiteral("moved")));
    // One answer for each save tried below: the direct one, the one from the open prompt and the
    // one from closing. The counts of questions (1, then 3) and messages (2, 3, 4) follow these
    // steps.
    toolkit.QuestionAnswers = {true, true, true};
    Trigger("SaveFile");
    EXPECT_EQ(toolkit.Questions.size(), 1U);
    EXPECT_EQ(toolkit.Messages.size(), 2U);
    EXPECT_TRUE(list.Modified());
    EXPECT_TRUE(Enabled("SaveFile"));

    // The save started by the prompt of "Открыть" fails: the open dialog is not shown.
    const std::size_t fileDialogs = toolkit.FileDialogsShown.size();
    AnswerPrompt(true);
    toolkit.FileAnswers.push_back(path);
    Trigger("OpenFile");
    EXPECT_EQ(toolkit.Messages.size(), 3U);
    EXPECT_EQ(toolkit.FileDialogsShown.size(), fileDialogs);
    EXPECT_EQ(list.FileName(), path);
    // The open dialog was never shown, so its queued answer is still there and would otherwise be
    // taken by the later "SaveFileAs".
    toolkit.FileAnswers.clear();

    // The save started by the prompt of a closing window fails: the window stays open.
    window.show();
    AnswerPrompt(true);
    // Here close() returns false: the save failed, and closing would have discarded the changes.
    EXPECT_FALSE(window.close());
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(toolkit.Questions.size(), 3U);
    EXPECT_EQ(toolkit.Messages.size(), 4U);
    EXPECT_TRUE(list.Modified());

    // Once the list is saved elsewhere, the window closes without asking.
    toolkit.FileAnswers.push_back(Path("elsewhere.brm"));
    Trigger("SaveFileAs");
    EXPECT_FALSE(list.Modified());
    EXPECT_TRUE(window.close());
    // Saving elsewhere did not recreate the old location, and the renamed folder still holds the
    // original line.
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_EQ(ReadFile(Path("moved/kept.brm")), Bytes("05.03.1980г, 10ч. Клён\r\n"));
}

// Files that are no list: each is answered with a message that names the file and the reason,
// and the list, its file and its status stay as they were.
TEST_F(FileCommands, WhatIsNoListFileIsRefusedAndTheListStays) {
    const QString path = WriteFile("good.brm", Bytes("05.03.1980г, 10ч. Клён\r\n"));
    Open(path);
    const QStringList rows = Rows();
    ASSERT_EQ(rows.size(), 1);

    const QString fifo = Path("канал.brm");
    // Opening a FIFO for reading normally blocks until a writer appears, so the kind of file must
    // be determined before it is opened, or this test would hang.
    ASSERT_EQ(mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
    const QString huge = Path("образ.brm");
    {
        QFile file(huge);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // 200 MB exceeds the 128 MB limit named in the message. Extending the file by resize
        // writes no data, which keeps the test quick.
        ASSERT_TRUE(file.resize(200LL * 1024 * 1024)); // sparse
    }
    const QString read = QStringLiteral("Не удалось прочитать файл дат рождения\r");
    // Starts with the closing bracket because the reason is inserted between "\r(" and this tail.
    const QString kept = QStringLiteral(").\rСписок остался прежним.");
    const QString notAFile =
        QStringLiteral("по этому пути находится не обычный файл, а устройство или канал");
    const struct {
        QString Path;
        QString Message;
    } rows2[] = {
        {fifo, read + fifo + QStringLiteral("\r(") + notAFile + kept},
        {QStringLiteral("/dev/zero"), read + QStringLiteral("/dev/zero\r(") + notAFile + kept},
        {huge,
         read + huge + QStringLiteral("\r(файл больше 128 МБ - это не список дат рождения") + kept},
    };
    for (const auto& row : rows2) {
        // Cleared for each row so that a size of 1 means exactly one message for this file. The
        // list is unchanged, so no save prompt has to be answered.
        toolkit.Messages.clear();
        Open(row.Path);
        ASSERT_EQ(toolkit.Messages.size(), 1U) << row.Path.toStdString();
        EXPECT_EQ(toolkit.Messages[0], row.Message);
        EXPECT_EQ(Rows(), rows);
        EXPECT_EQ(list.FileName(), path);
        EXPECT_EQ(Status(), QStringLiteral("список: ") + path);
    }
}

// Between the open dialog and the read the chosen file disappears: with its folder it cannot
// be made again and nothing changes; alone it counts as a new name and an empty list starts.
TEST_F(FileCommands, AFileThatVanishesAfterTheDialogIsAnsweredSoundly) {
    const QString path = WriteFile("good.brm", Bytes("05.03.1980г, 10ч. Клён\r\n"));
    Open(path);
    const QStringList rows = Rows();

    const QString subfolder = Path("уходит");
    ASSERT_TRUE(QDir().mkdir(subfolder));
    const QString gone = subfolder + QStringLiteral("/список.brm");
    {
        QFile file(gone);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(Bytes("01.01.1990г, 08ч. Арка\r\n"));
    }
    // The hook runs once the dialog has been answered and before the file is read. It captures the
    // path by value.
    toolkit.AfterFileDialog = [subfolder] { QDir(subfolder).removeRecursively(); };
    Open(gone);
    ASSERT_EQ(toolkit.Messages.size(), 1U);
    // The message speaks of creating, not reading: a vanished file is handled as a new name, and
    // creation then fails for lack of the folder.
    EXPECT_EQ(toolkit.Messages[0], QStringLiteral("Не удалось создать файл дат рождения\r") + gone +
                                       QStringLiteral("\r(нет папки ") + subfolder +
                                       QStringLiteral(").\rСписок остался прежним."));
    EXPECT_EQ(Rows(), rows);
    EXPECT_EQ(list.FileName(), path);

    const QString alone = WriteFile("один.brm", Bytes("01.01.1990г, 08ч. Арка\r\n"));
    toolkit.AfterFileDialog = [alone] { QFile::remove(alone); };
    Open(alone);
    // Still the one message from the first half; starting an empty list under the vanished name is
    // not reported as an error.
    EXPECT_EQ(toolkit.Messages.size(), 1U);
    EXPECT_TRUE(Rows().isEmpty());
    EXPECT_EQ(list.FileName(), alone);
    EXPECT_EQ(ReadFile(alone), QByteArray());
}

// Binary garbage chosen as a list: one message about dropped lines, an empty list, and the
// file itself untouched.
TEST_F(FileCommands, BinaryGarbageLoadsNothingAndStaysAsItWas) {
    QByteArray garbage(1 << 20, Qt::Uninitialized);
    // The fixed seed yields the same megabyte in every run, so the outcome cannot vary by chance.
    std::mt19937 random(7);
    for (char& byte : garbage)
        byte = static_cast<char>(random() & 0xFF);
    const QString path = WriteFile("picture.jpg", garbage);
    Open(path);
    ASSERT_EQ(toolkit.Messages.size(), 1U);
    EXPECT_EQ(toolkit.Messages[0], DroppedLinesMessage);
    EXPECT_TRUE(Rows().isEmpty());
    EXPECT_FALSE(list.Modified());
    EXPECT_EQ(ReadFile(path), garbage);
    // Nothing changed, so closing does not ask and writes nothing.
    window.show();
    EXPECT_TRUE(window.close());
    EXPECT_EQ(ReadFile(path), garbage);
}

// Each bad line carries a valid date prefix, so the name alone causes the rejection. The last good
// line shows that reading continues past ten megabytes without a line end.
TEST_F(FileCommands, NamesNoNameFieldCouldHoldAreDroppedLines) {
    // A name of ten megabytes and names with control characters, between two good lines.
    const QByteArray prefix = Bytes("06.04.1990г, 11ч. ");
    // The explicit length 5 keeps the embedded NUL and the \r\n after it; without it the array
    // would end after "N".
    const QString path = WriteFile(
        "hostile.brm", Bytes("05.03.1980г, 10ч. Клён\r\n") + prefix + QByteArray(10 << 20, 'x') +
                           "\r\n" + prefix + QByteArray("N\0L\r\n", 5) + prefix + "a\tb\r\n" +
                           prefix + "\x7f\r\n" + Bytes("01.01.1990г, 08ч. Арка\r\n"));
    Open(path);
    EXPECT_EQ(toolkit.Messages, std::vector<QString>{DroppedLinesMessage});
    EXPECT_EQ(Rows(), (QStringList{"05.03.1980г, 10ч. Клён", "01.01.1990г, 08ч. Арка"}));
    EXPECT_EQ(Status(), QStringLiteral("список: ") + path);
}

// A list an editor saved in UTF-8, with its byte-order mark or without, opens with its people
// as they read, and a person added through the dialog is saved in UTF-8, with the file's mark
// and line end: the bytes an editor writes for those lines (Qt's encoder writes them here).
TEST_F(FileCommands, AUtf8ListOpensAndIsSavedInUtf8) {
    const QString klyon = QStringLiteral("15.03.1980г, 10ч. Клён");
    const QString iva = QStringLiteral("07.06.2000г, 12ч. Ива");
    const struct {
        const char* Name;
        QByteArray Start;
        const char* LineEnd;
    } cases[] = {
        {"utf8.brm", "", "\n"},
        {"bom.brm", "\xEF\xBB\xBF", "\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const QString path = WriteFile(c.Name, c.Start + (klyon + c.LineEnd).toUtf8());
        Open(path);
        EXPECT_TRUE(toolkit.Messages.empty());
        EXPECT_EQ(Rows(), QStringList{klyon});
        AddThroughTheDialog("07", "Ива");
        Trigger("SaveFile");
        EXPECT_EQ(ReadFile(path), c.Start + (klyon + c.LineEnd + iva + c.LineEnd).toUtf8());
        EXPECT_FALSE(list.Modified());
    }
}

// A UTF-16 list is refused with one message that names its encoding; the list stays.
TEST_F(FileCommands, AUtf16ListIsRefusedWithItsEncoding) {
    const QString path = WriteFile("good.brm", Bytes("05.03.1980г, 10ч. Клён\r\n"));
    Open(path);
    QStringEncoder utf16(QStringConverter::Utf16, QStringConverter::Flag::WriteBom);
    const QString wide = WriteFile("wide.brm", utf16.encode(u"05.03.1980г, 10ч. Ива\r\n"));
    Open(wide);
    ASSERT_EQ(toolkit.Messages.size(), 1U);
    EXPECT_EQ(toolkit.Messages[0],
              QStringLiteral("Не удалось прочитать файл дат рождения\r") + wide +
                  QStringLiteral("\r(файл в кодировке UTF-16, а программа читает списки только в "
                                 "кодировках Windows-1251 и UTF-8).\rСписок остался прежним."));
    EXPECT_EQ(Rows(), QStringList{QStringLiteral("05.03.1980г, 10ч. Клён")});
    EXPECT_EQ(list.FileName(), path);
}

} // namespace
} // namespace kvarelon
