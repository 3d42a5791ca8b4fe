/*
 * Checks what becomes of one argument given to the program: a list file is opened in the window
 * without a dialog, or the command line deals with the argument itself. The window tests build a
 * TApp, call OpenListFile directly and read the outcome from the list, the status label and what
 * the fake toolkit recorded. The command line tests call RunCommandLine with streams over local
 * strings, where an empty result leaves the argument to the window and a number is an exit status.
 */
#include "app/file_commands.h"
#include "app/main_window.h"
#include "cli/command_line.h"
#include "dialogs/dialogs.h"
#include "list/birth_list_document.h"
#include "platform/cp1251.h"
#include "support/fake_toolkit.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace kvarelon {
namespace {

// The main window with its dialogs and list, as start-up makes them.
struct TApp {
    TApp() {
        // Done in the body because the dialogs need the window's list first, so the window is
        // built before they exist.
        window.AttachDialogs(dialogs.BiorhythmDialog, dialogs.CompatibilityDialog,
                             dialogs.ListChooserDialog, dialogs.SavePromptDialog);
    }

    TFakeToolkit toolkit;
    TChartState state;
    TfmBior window{state, toolkit};
    // Members are built in this order and destroyed in reverse: the list belongs to the window, so
    // the dialogs that use it come after and go first.
    TBirthListDocument& list = window.ListDocument();
    TDialogs dialogs{toolkit, list};
};

QString Status(TApp& app) {
    return app.window.findChild<QLabel*>(QStringLiteral("listStatus"))->text();
}

class OpenArgument : public ::testing::Test {
protected:
    QString WriteList(const QString& name, const QByteArray& bytes) {
        const QString path = folder_.filePath(name);
        QFile file(path);
        // EXPECT, since ASSERT cannot be used in a function that returns a value. The file is
        // closed when it goes out of scope, so its bytes are on disk before the caller uses the
        // path.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    QTemporaryDir folder_;
};

TEST_F(OpenArgument, ListFileGivenToTheProgramIsOpenedWithoutTheDialog) {
    TApp app;
    const QString path =
        WriteList(QStringLiteral("семья.brm"),
                  EncodeCp1251(u"05.03.1980г, 10ч. Клён\r\nbad\r\n01.02.1975г, 12ч. Ива\r\n"));
    app.window.Files().OpenListFile(path);
    EXPECT_TRUE(app.toolkit.FileDialogsShown.empty());
    // Three lines go in and "bad" is dropped, so the third line of the file becomes entry 1.
    ASSERT_EQ(app.list.Count(), 2);
    EXPECT_EQ(DecodeCp1251(app.list.List().At(1)), QStringLiteral("01.02.1975г, 12ч. Ива"));
    EXPECT_EQ(app.list.FileName(), path);
    EXPECT_EQ(Status(app), QStringLiteral("список: ") + path);
    // The bad line brings the same message as "Открыть".
    ASSERT_EQ(app.toolkit.Messages.size(), 1u);
    EXPECT_TRUE(app.toolkit.Messages.front().contains(QStringLiteral("некорректные данные")));
}

TEST_F(OpenArgument, MissingFileIsReportedAndNothingCreated) {
    TApp app;
    const QString path = folder_.filePath(QStringLiteral("нет.brm"));
    app.window.Files().OpenListFile(path);
    EXPECT_TRUE(app.toolkit.FileDialogsShown.empty());
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_EQ(app.list.Count(), 0);
    EXPECT_TRUE(app.list.FileName().isEmpty());
    ASSERT_EQ(app.toolkit.Messages.size(), 1u);
    EXPECT_TRUE(app.toolkit.Messages.front().contains(path));
}

TEST_F(OpenArgument, WhichArgumentsTheWindowTakes) {
    const QString existing = WriteList(QStringLiteral("people.txt"), "");
    // Files named like a command or like no command, in the current folder.
    WriteList(QStringLiteral("critical"), "");
    WriteList(QStringLiteral("notes"), "");
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(folder_.path()));
    // Puts the working folder back even when an ASSERT leaves the test early, and before the
    // fixture deletes the temporary folder.
    const auto restore = qScopeGuard([&] { QDir::setCurrent(previous); });
    const struct {
        QString argument;
        bool window; // the window opens (and takes the argument as a list file)
    } cases[] = {
        {QStringLiteral("family.brm"), true},
        {QStringLiteral("FAMILY.BRM"), true},
        {existing, true},
        {QStringLiteral("-reverse"), true},
        {QStringLiteral("critical"), false},
        {QStringLiteral("notes"), true},
        {QStringLiteral("nosuchcommand"), false},
        {QStringLiteral("--version"), false},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.argument.toStdString());
        QString outText;
        QString errText;
        QTextStream out(&outText);
        QTextStream err(&errText);
        const std::optional<int> status = RunCommandLine({QStringLiteral("kvarelon"), row.argument},
                                                         out, err, QDate(2026, 6, 15));
        // "critical" stays a command although a file of that name exists, while "notes" goes to
        // the window only because its file exists; "nosuchcommand" has neither.
        EXPECT_EQ(!status.has_value(), row.window);
    }
}

TEST(Version, PrintsTheProgramsVersion) {
    QString outText;
    QString errText;
    QTextStream out(&outText);
    QTextStream err(&errText);
    EXPECT_EQ(RunCommandLine({QStringLiteral("kvarelon"), QStringLiteral("--version")}, out, err,
                             QDate(2026, 6, 15)),
              0);
    // The stream buffers its text, so outText is complete only after the flush.
    out.flush();
    EXPECT_EQ(outText, QStringLiteral("kvarelon %1\n").arg(QStringLiteral(KVARELON_VERSION)));
    EXPECT_TRUE(errText.isEmpty());
}

} // namespace
} // namespace kvarelon
