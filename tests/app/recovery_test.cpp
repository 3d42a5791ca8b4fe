#include "app/file_commands.h"
#include "app/main_window.h"
#include "app/recovery_offer.h"
#include "app/session_end.h"
#include "dialogs/dialogs.h"
#include "list/birth_list.h"
#include "list/birth_list_document.h"
#include "list/recovery_copy.h"
#include "list/recovery_scan.h"
#include "platform/cp1251.h"
#include "platform/failure.h"
#include "support/app_window.h"
#include "support/fake_toolkit.h"
#include "support/qt_print.h"
#include "support/test_folder.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace kvarelon {
namespace {

// Lists and copies are compared as raw CP1251 bytes, where a Cyrillic letter takes one byte
// instead of the two it has in this UTF-8 source.
QByteArray Bytes(const char* utf8) {
    return EncodeCp1251(QString::fromUtf8(utf8));
}

const QByteArray Klyon = Bytes("05.03.1980г, 10ч. Клён\r\n");
// "доб.в список" with day 09 and the dialog's other design texts (June, 2000, 12 h).
const QByteArray Iva = Bytes("09.06.2000г, 12ч. Ива\r\n");

// A session manager that lets the program ask, or not, and counts the answers.
struct TSessionStandIn : TSessionEnd {
    bool Interaction = false;
    int Released = 0;
    int Cancelled = 0;
    bool AllowsInteraction() override { return Interaction; }
    void Release() override { ++Released; }
    void Cancel() override { ++Cancelled; }
};

class Recovery : public ::testing::Test, protected TTestFolder {
protected:
    Recovery() { window.Files().AttachRecovery(copy); }

    QString Folder() const { return folder.filePath(QStringLiteral("state")); }
    QStringList CopyFiles() const {
        return QDir(Folder()).entryList({QStringLiteral("*.brm")}, QDir::Files);
    }
    void Trigger(const char* item) { app.Trigger(item); }
    bool Enabled(const char* item) const { return app.Enabled(item); }
    void Open(const QString& path) { app.Open(path); }
    // "доб.в список" with day 09 and the name "Ива".
    void AddIva() { app.AddThroughTheDialog("09", "Ива"); }
    void AnswerPrompt(bool save) { app.AnswerPrompt(save); }
    // A copy of list (empty: without a file) holding bytes, as an earlier run left it.
    QString LeaveCopy(const QString& list, const QByteArray& bytes) const {
        TRecoveryCopy earlier(Folder());
        earlier.ListChanged(list, bytes);
        EXPECT_TRUE(earlier.WriteNow());
        return earlier.CopyPath(list);
    }
    static void MakeOld(const QString& path) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        file.setFileTime(QDateTime::currentDateTime().addSecs(-3600),
                         QFileDevice::FileModificationTime);
    }

    TAppWindow app;
    TFakeToolkit& toolkit = app.toolkit;
    TfmBior& window = app.window;
    TBirthListDocument& list = app.list;
    TRecoveryCopy copy{Folder()};
};

TEST_F(Recovery, AChangeIsCopiedAMomentLaterAndTheCopyGoesWhenSaved) {
    const QString path = WriteFile("people.brm", Klyon);
    Open(path);
    EXPECT_TRUE(CopyFiles().isEmpty());
    AddIva();
    ASSERT_TRUE(list.Modified());
    // Waiting this way keeps the event loop running, so the delayed write can happen; it ends as
    // soon as the copy exists, after 5 seconds at the latest.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(copy.CopyPath(path)); }, 5000));
    EXPECT_EQ(ReadFile(copy.CopyPath(path)), Klyon + Iva);
    EXPECT_EQ(ReadFile(path), Klyon);
    Trigger("SaveFile");
    EXPECT_EQ(ReadFile(path), Klyon + Iva);
    EXPECT_TRUE(CopyFiles().isEmpty());
}

// The copy follows every undo and redo: it goes once the list is back at its file, and comes
// again with the list a redo changes.
TEST_F(Recovery, TheCopyFollowsUndoAndRedo) {
    const QString path = WriteFile("people.brm", Klyon);
    Open(path);
    AddIva();
    AddIva();
    copy.WriteNow();
    ASSERT_EQ(ReadFile(copy.CopyPath(path)), Klyon + Iva + Iva);
    Trigger("undo");
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return ReadFile(copy.CopyPath(path)) == Klyon + Iva; }, 5000));
    Trigger("undo");
    EXPECT_TRUE(CopyFiles().isEmpty());
    Trigger("redo");
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return ReadFile(copy.CopyPath(path)) == Klyon + Iva; }, 5000));
    EXPECT_EQ(ReadFile(path), Klyon);
}

TEST_F(Recovery, ClosingWithNoRemovesTheCopyAndCancelOrAnAbandonedSaveKeepsIt) {
    AddIva();
    copy.WriteNow();
    ASSERT_EQ(CopyFiles().size(), 1);
    window.show();
    // "ДА", then the save dialog cancelled: the program ends without saving, the copy stays.
    AnswerPrompt(true);
    toolkit.FileAnswers.push_back(std::nullopt);
    EXPECT_TRUE(window.close());
    EXPECT_EQ(ReadFile(copy.CopyPath(QString())), Iva);
    // "Отмена": the window stays and so does the copy.
    window.show();
    app.AnswerPrompt(TSaveAnswer::Cancel);
    EXPECT_FALSE(window.close());
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(ReadFile(copy.CopyPath(QString())), Iva);
    // "Нет": the user gave the change up.
    AnswerPrompt(false);
    EXPECT_TRUE(window.close());
    EXPECT_TRUE(CopyFiles().isEmpty());
}

TEST_F(Recovery, YesTakesTheCopyBackAsAnUnsavedChangeOfItsFile) {
    const QString path = WriteFile("people.brm", Klyon);
    MakeOld(path);
    const QString left = LeaveCopy(path, Klyon + Iva);
    toolkit.QuestionAnswers.push_back(true);
    OfferRecoveryCopies(window, toolkit, Folder());
    ASSERT_EQ(toolkit.Questions.size(), 1U);
    const QString question = toolkit.Questions[0];
    EXPECT_TRUE(question.startsWith(QStringLiteral("Найден несохраненный список")))
        << question.toStdString();
    EXPECT_TRUE(question.endsWith(QStringLiteral("Восстановить?"))) << question.toStdString();
    EXPECT_TRUE(question.contains(path)) << question.toStdString();
    EXPECT_EQ(list.Entries(), (std::vector<QByteArray>{Klyon.chopped(2), Iva.chopped(2)}));
    EXPECT_TRUE(list.Modified());
    EXPECT_EQ(list.FileName(), path);
    EXPECT_TRUE(Enabled("SaveFile"));
    EXPECT_EQ(window.findChild<QLabel*>(QStringLiteral("listStatus"))->text(),
              QStringLiteral("список: ") + path);
    // The file keeps its old contents until the user saves; the list stays copied until then,
    // now as this run's own copy.
    EXPECT_EQ(ReadFile(path), Klyon);
    EXPECT_EQ(ReadFile(copy.CopyPath(path)), Klyon + Iva);
    EXPECT_FALSE(QFile::exists(left));
    Trigger("SaveFile");
    EXPECT_EQ(ReadFile(path), Klyon + Iva);
    EXPECT_TRUE(CopyFiles().isEmpty());
}

TEST_F(Recovery, NoRemovesTheCopy) {
    const QString newer = WriteFile("newer.brm", Klyon);
    MakeOld(newer);
    LeaveCopy(newer, Klyon + Iva);
    toolkit.QuestionAnswers.push_back(false);
    OfferRecoveryCopies(window, toolkit, Folder());
    EXPECT_EQ(toolkit.Questions.size(), 1U);
    EXPECT_TRUE(CopyFiles().isEmpty());
    EXPECT_EQ(list.Count(), 0);
    EXPECT_FALSE(list.Modified());
    EXPECT_FALSE(Enabled("SaveFile"));
}

TEST_F(Recovery, AListWithoutAFileComesBackUnderThisRunsName) {
    // No MakeOld here: there is no list file whose time could be compared.
    const QString left = LeaveCopy(QString(), Iva);
    toolkit.QuestionAnswers.push_back(true);
    OfferRecoveryCopies(window, toolkit, Folder());
    ASSERT_EQ(toolkit.Questions.size(), 1U);
    EXPECT_TRUE(toolkit.Questions[0].startsWith(QStringLiteral("Найден несохраненный список")));
    EXPECT_EQ(list.Entries(), std::vector<QByteArray>{Iva.chopped(2)});
    EXPECT_TRUE(list.Modified());
    EXPECT_EQ(list.FileName(), QString());
    EXPECT_FALSE(QFile::exists(left));
    // The contents have moved from the earlier run's name to this run's, so a later save or
    // refusal finds the copy under the name it looks for.
    EXPECT_EQ(ReadFile(copy.CopyPath(QString())), Iva);
}

// Another program writes over the list file after the copy and sets its time back (cp -p): the
// copy records what the file held when the list read it, so the next run still finds the file
// changed since.
TEST_F(Recovery, TheCopyTellsByTheBytesWhetherTheFileChangedSince) {
    const QString path = WriteFile("people.brm", Klyon);
    {
        TAppWindow earlier;
        TRecoveryCopy earlierCopy(Folder());
        earlier.window.Files().AttachRecovery(earlierCopy);
        earlier.Open(path);
        earlier.AddThroughTheDialog("09", "Ива");
        ASSERT_TRUE(earlierCopy.WriteNow());
    }
    WriteFile("people.brm", Klyon + Bytes("01.02.1990г, 08ч. Бук\r\n"));
    MakeOld(path);
    // The list file as it was read, only touched: not changed since.
    const QString touched = WriteFile("touched.brm", Klyon);
    MakeOld(touched);
    {
        TAppWindow earlier;
        TRecoveryCopy earlierCopy(Folder());
        earlier.window.Files().AttachRecovery(earlierCopy);
        earlier.Open(touched);
        earlier.AddThroughTheDialog("09", "Ива");
        ASSERT_TRUE(earlierCopy.WriteNow());
    }
    {
        QFile file(touched);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(60),
                                     QFileDevice::FileModificationTime));
    }
    const TRecoveryScan scan = ScanRecoveryFolder(Folder());
    ASSERT_EQ(scan.Copies.size(), 2U);
    for (const TFoundCopy& found : scan.Copies)
        EXPECT_EQ(found.ListChangedSince, found.ListPath == path) << found.ListPath.toStdString();
}

TEST_F(Recovery, ALogoutThatLetsNobodyAskWritesTheCopyAtOnceAndShowsNothing) {
    const QString path = WriteFile("people.brm", Klyon);
    Open(path);
    AddIva();
    // Taken after AddIva, which goes through a dialog itself; only what the session end shows may
    // raise it.
    const int modals = toolkit.ModalCount;
    TSessionStandIn session;
    AnswerSessionEnd(session, window, copy);
    EXPECT_EQ(toolkit.ModalCount, modals);
    EXPECT_TRUE(toolkit.Questions.empty());
    EXPECT_TRUE(toolkit.Messages.empty());
    // At once, not a moment later.
    EXPECT_EQ(ReadFile(copy.CopyPath(path)), Klyon + Iva);
    EXPECT_EQ(ReadFile(path), Klyon);
    EXPECT_EQ(session.Cancelled, 0);
}

TEST_F(Recovery, ALogoutThatLetsTheProgramAskAsksAsClosingDoes) {
    QDir().mkpath(Path("sub"));
    const QString path = WriteFile("sub/people.brm", Klyon);
    Open(path);
    AddIva();
    copy.WriteNow();
    {
        // "Нет": the change is given up and the logout goes on.
        TSessionStandIn session;
        session.Interaction = true;
        AnswerPrompt(false);
        AnswerSessionEnd(session, window, copy);
        EXPECT_EQ(session.Released, 1);
        EXPECT_EQ(session.Cancelled, 0);
        EXPECT_TRUE(CopyFiles().isEmpty());
    }
    {
        // "ДА", but the file's folder is gone: the save fails, the logout is called off and the
        // copy stays.
        AddIva();
        copy.WriteNow();
        ASSERT_TRUE(QDir(Path("sub")).removeRecursively());
        TSessionStandIn session;
        session.Interaction = true;
        AnswerPrompt(true);
        toolkit.QuestionAnswers = {true}; // write the vanished file again
        AnswerSessionEnd(session, window, copy);
        EXPECT_TRUE(toolkit.QuestionAnswers.empty());
        EXPECT_EQ(toolkit.Messages.size(), 1U);
        EXPECT_EQ(session.Released, 1);
        EXPECT_EQ(session.Cancelled, 1);
        EXPECT_EQ(ReadFile(copy.CopyPath(path)), Klyon + Iva + Iva);
    }
    {
        // "Отмена": the logout is called off, the list stays changed and its copy stays.
        TSessionStandIn session;
        session.Interaction = true;
        app.AnswerPrompt(TSaveAnswer::Cancel);
        AnswerSessionEnd(session, window, copy);
        EXPECT_TRUE(toolkit.Messages.size() == 1U && toolkit.Questions.size() == 1U);
        EXPECT_EQ(session.Released, 1);
        EXPECT_EQ(session.Cancelled, 1);
        EXPECT_TRUE(list.Modified());
        EXPECT_EQ(ReadFile(copy.CopyPath(path)), Klyon + Iva + Iva);
    }
}

// A state folder the copy cannot be written in (a file stands where it should be): the window
// says so once, when the first copy fails, and not again while the copies keep failing.
TEST(RecoveryFailure, ACopyThatCannotBeWrittenIsToldOnceInTheWindow) {
    QTemporaryDir folder;
    QFile state(folder.filePath(QStringLiteral("state")));
    ASSERT_TRUE(state.open(QIODevice::WriteOnly));
    state.close();
    TAppWindow app;
    const QString copyFolder = folder.filePath(QStringLiteral("state/kvarelon"));
    TRecoveryCopy failing(copyFolder);
    app.window.Files().AttachRecovery(failing);
    app.window.show();
    QApplication::setActiveWindow(&app.window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&app.window));
    app.AddThroughTheDialog("09", "Ива");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !app.toolkit.Messages.empty(); }, 5000));
    const QString expected =
        QStringLiteral("изменения не защищены от сбоя: копия списка не записана в\r%1\r(%2)."
                       "\rСохраните список, чтобы не потерять их.")
            .arg(failing.CopyPath(QString()),
                 FailureReason(TFailureKind::NoSuchFolder, failing.CopyPath(QString())));
    EXPECT_EQ(app.toolkit.Messages, std::vector<QString>{expected});
    app.AddThroughTheDialog("10", "Бук");
    EXPECT_FALSE(failing.WriteNow());
    QCoreApplication::processEvents();
    EXPECT_EQ(app.toolkit.Messages.size(), 1U);
}

// Each run's copy has a name of its own: the copy taken back goes only once this run's own
// copy holds the list. Where this run cannot write one, the copy taken back stays.
TEST(RecoveryTakeOver, TheCopyTakenBackStaysWhenThisRunCannotWriteItsOwn) {
    QTemporaryDir folder;
    const QString found = folder.filePath(QStringLiteral("found"));
    QString left;
    {
        TRecoveryCopy earlier(found);
        earlier.ListChanged(QString(), Iva);
        ASSERT_TRUE(earlier.WriteNow());
        left = earlier.CopyPath(QString());
    }
    QFile state(folder.filePath(QStringLiteral("state")));
    ASSERT_TRUE(state.open(QIODevice::WriteOnly)); // a file where the folder should be
    state.close();
    TAppWindow app;
    TRecoveryCopy failing(folder.filePath(QStringLiteral("state/kvarelon")));
    app.window.Files().AttachRecovery(failing);
    app.toolkit.QuestionAnswers.push_back(true);
    OfferRecoveryCopies(app.window, app.toolkit, found);
    EXPECT_EQ(app.list.Entries(), std::vector<QByteArray>{Iva.chopped(2)});
    EXPECT_FALSE(failing.LastFailure().Ok());
    EXPECT_EQ(ReadWholeFile(left), Iva);
}

// The copy of a UTF-8 list is taken back as UTF-8 and saved so, with the list's LF line ends,
// also when the copy shows only ASCII.
TEST_F(Recovery, AUtf8ListTakenBackIsSavedInUtf8) {
    const QByteArray arka = "01.01.1970g, 08h. Arka\n";
    const QString path = WriteFile("people.brm", arka);
    MakeOld(path);
    {
        TRecoveryCopy earlier(Folder());
        earlier.ListChanged(path, arka + arka, {}, {TListEncoding::Utf8, false, TLineEnd::Lf});
        ASSERT_TRUE(earlier.WriteNow());
    }
    toolkit.QuestionAnswers.push_back(true);
    OfferRecoveryCopies(window, toolkit, Folder());
    ASSERT_EQ(list.Count(), 2);
    AddIva();
    Trigger("SaveFile");
    EXPECT_EQ(ReadFile(path), arka + arka + QStringLiteral("09.06.2000г, 12ч. Ива\n").toUtf8());
}

} // namespace
} // namespace kvarelon
