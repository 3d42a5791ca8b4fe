#include "app/file_commands.h"
#include "app/main_window.h"
#include "app/recovery_offer.h"
#include "dialogs/recovery_copies_dialog.h"
#include "list/birth_list_document.h"
#include "list/recovery_copy.h"
#include "platform/cp1251.h"
#include "support/app_window.h"
#include "support/fake_toolkit.h"
#include "support/qt_print.h"
#include "support/test_folder.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <memory>
#include <string>
#include <vector>

namespace kvarelon {
namespace {

QByteArray Bytes(const char* utf8) {
    return EncodeCp1251(QString::fromUtf8(utf8));
}

const QByteArray Klyon = Bytes("05.03.1980г, 10ч. Клён\r\n");
// "доб.в список" with the dialog's June 2000 and 12 o'clock.
const QByteArray Iva = Bytes("07.06.2000г, 12ч. Ива\r\n");
const QByteArray Buk = Bytes("09.06.2000г, 12ч. Бук\r\n");
const QByteArray Three =
    Bytes("05.03.1980г, 10ч. Клён\r\n01.02.1990г, 08ч. Бук\r\n02.02.1992г, 09ч. Ель\r\n");

std::vector<QByteArray> LinesOf(const QByteArray& bytes) {
    std::vector<QByteArray> lines;
    for (const QByteArray& line : bytes.split('\n')) {
        if (!line.isEmpty())
            lines.push_back(line.chopped(1));
    }
    return lines;
}

// What the rows of a copies window said, and the note under them.
struct TShownWindow {
    QStringList Rows;
    QString Waiting;
};

class RecoveryOffer : public ::testing::Test, protected TTestFolder {
protected:
    RecoveryOffer() { app.window.Files().AttachRecovery(copy); }

    QString Folder() const { return folder.filePath(QStringLiteral("state")); }
    QStringList CopyFiles() const {
        return QDir(Folder()).entryList({QStringLiteral("*.brm")}, QDir::Files, QDir::Name);
    }

    // A run that opened the list at path (empty: none), added a person and was killed some
    // minutes ago: its copy stays.
    QString LeaveRun(const QString& path, const char* day, const char* name, int minutes) const {
        TAppWindow run;
        TRecoveryCopy runCopy(Folder());
        run.window.Files().AttachRecovery(runCopy);
        if (!path.isEmpty())
            run.Open(path);
        run.AddThroughTheDialog(day, name);
        EXPECT_TRUE(runCopy.WriteNow());
        QFile written(runCopy.CopyPath(path));
        EXPECT_TRUE(written.open(QIODevice::ReadWrite));
        EXPECT_TRUE(written.setFileTime(QDateTime::currentDateTime().addSecs(-60 * minutes),
                                        QFileDevice::FileModificationTime));
        return runCopy.CopyPath(path);
    }
    // A copy of list (empty: without a file) holding bytes, written by hand as the program
    // writes it, its side file saying it held written.
    QString PutCopy(const QString& list, const QByteArray& written, const QByteArray& onDisk,
                    int run) const {
        EXPECT_TRUE(QDir().mkpath(Folder()));
        const QString stem = Folder() + QLatin1Char('/') + PathHash(list) +
                             QStringLiteral("-%1-%2-0badf00d")
                                 .arg(run)
                                 .arg(QDateTime::currentMSecsSinceEpoch() - run * 1000LL);
        QFile side(stem + QStringLiteral(".path"));
        EXPECT_TRUE(side.open(QIODevice::WriteOnly));
        side.write(SideFileBytes({list.isEmpty() ? QString() : QFileInfo(list).absoluteFilePath(),
                                  true,
                                  written.count('\n'),
                                  QCryptographicHash::hash(written, QCryptographicHash::Sha256),
                                  {}}));
        QFile copyFile(stem + QStringLiteral(".brm"));
        EXPECT_TRUE(copyFile.open(QIODevice::WriteOnly));
        copyFile.write(onDisk);
        return stem + QStringLiteral(".brm");
    }

    // The next copies window: what it shows is kept, then the row given is chosen and button
    // pressed.
    void AnswerWindow(QPushButton* TRecoveryCopiesDialog::*button, int row = 0) {
        toolkit.ModalAnswers.push_back([this, button, row](QDialog& shown) {
            auto& dialog = dynamic_cast<TRecoveryCopiesDialog&>(shown);
            TShownWindow seen;
            for (int i = 0; i < dialog.copiesList->count(); ++i)
                seen.Rows << dialog.copiesList->item(i)->text();
            seen.Waiting = dialog.waitingLabel->text();
            windows.push_back(seen);
            dialog.copiesList->setCurrentRow(row);
            (dialog.*button)->click();
        });
    }

    // How the window says when a copy was last changed: its file's time.
    static QString WrittenOf(const QString& copyPath) {
        return QFileInfo(copyPath).lastModified().toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
    }

    void Offer() {
        OfferRecoveryCopies(app.window, toolkit, Folder(), [this](const TFoundCopy& found) {
            elsewhere.push_back(found.CopyPath);
            return true;
        });
    }

    TAppWindow app;
    TFakeToolkit& toolkit = app.toolkit;
    TBirthListDocument& list = app.list;
    TRecoveryCopy copy{Folder()};
    std::vector<TShownWindow> windows;
    QStringList elsewhere; // the copies given to runs of their own
};

// Two runs had the same list open, each added a person, and both were killed: one window
// offers both copies, each with when it was last changed, how many people it holds and whom it
// holds that the file does not; "восстановить все" takes the newer back here and starts a run
// of its own for the other.
TEST_F(RecoveryOffer, TwoRunsOfOneListComeInOneWindowAndBothAreTakenBack) {
    const QString path = WriteFile("семья.brm", Klyon);
    const QString first = LeaveRun(path, "07", "Ива", 2);
    const QString second = LeaveRun(path, "09", "Бук", 1);
    const QString firstWritten = WrittenOf(first);
    const QString secondWritten = WrittenOf(second);
    AnswerWindow(&TRecoveryCopiesDialog::restoreAllButton);
    Offer();
    EXPECT_TRUE(toolkit.Questions.empty());
    ASSERT_EQ(windows.size(), 1U);
    const QString place = QFileInfo(path).canonicalFilePath();
    EXPECT_EQ(windows[0].Rows,
              (QStringList{place + QStringLiteral("\nпоследнее изменение %1, в нем 2 человека\n"
                                                  "только в копии: «09.06.2000г, 12ч. Бук»")
                                       .arg(secondWritten),
                           place + QStringLiteral("\nпоследнее изменение %1, в нем 2 человека\n"
                                                  "только в копии: «07.06.2000г, 12ч. Ива»")
                                       .arg(firstWritten)}));
    EXPECT_EQ(windows[0].Waiting, QString());
    EXPECT_EQ(list.Entries(), LinesOf(Klyon + Buk));
    EXPECT_EQ(list.FileName(), path);
    EXPECT_TRUE(list.Modified());
    EXPECT_EQ(elsewhere, QStringList{first});
    // The copy taken back here is this run's own now; the other waits for its run.
    EXPECT_FALSE(QFile::exists(second));
    EXPECT_EQ(ReadFile(copy.CopyPath(path)), Klyon + Buk);
    EXPECT_EQ(ReadFile(first), Klyon + Iva);
    EXPECT_EQ(ReadFile(path), Klyon);
}

// One copy at a time: a copy removed leaves the window with the others, a copy taken back
// goes into this window, and "Позже" leaves the rest for a later run.
TEST_F(RecoveryOffer, OneCopyAtATime) {
    const QString path = WriteFile("семья.brm", Klyon);
    const QString oldest = LeaveRun(path, "07", "Ива", 3);
    const QString middle = LeaveRun(QString(), "09", "Бук", 2);
    const QString newest = LeaveRun(path, "11", "Ель", 1);
    AnswerWindow(&TRecoveryCopiesDialog::removeButton, 0);
    AnswerWindow(&TRecoveryCopiesDialog::restoreButton, 1);
    AnswerWindow(&TRecoveryCopiesDialog::laterButton);
    Offer();
    ASSERT_EQ(windows.size(), 3U);
    EXPECT_EQ(windows[0].Rows.size(), 3);
    EXPECT_TRUE(windows[0].Rows[1].startsWith(QStringLiteral("список без имени файла\n")))
        << windows[0].Rows[1].toStdString();
    EXPECT_EQ(windows[1].Rows, windows[0].Rows.mid(1));
    EXPECT_EQ(windows[2].Rows, windows[0].Rows.mid(1, 1));
    EXPECT_FALSE(QFile::exists(newest));
    EXPECT_EQ(list.Entries(), LinesOf(Klyon + Iva));
    EXPECT_TRUE(elsewhere.isEmpty());
    EXPECT_EQ(ReadFile(middle), Bytes("09.06.2000г, 12ч. Бук\r\n"));
    EXPECT_FALSE(QFile::exists(oldest));
}

// A copy whose bytes are not those its run wrote is told, with what it gives back, before it
// is offered; it is taken back only after a question that names the damage, and never by the
// plain question.
TEST_F(RecoveryOffer, ADamagedCopyIsToldAndTakenBackOnlyWhenTheUserSaysSoToItsDamage) {
    const QString path = WriteFile("семья.brm", Klyon);
    const QString cut = PutCopy(path, Three, Three.left(Three.indexOf("02.02") + 5), 1);
    const QString damage = QStringLiteral("копия повреждена: прочитано 2 человека из 3 строк");
    AnswerWindow(&TRecoveryCopiesDialog::restoreButton);
    toolkit.QuestionAnswers = {false};
    AnswerWindow(&TRecoveryCopiesDialog::laterButton);
    Offer();
    ASSERT_EQ(windows.size(), 2U);
    const QString place = QFileInfo(path).canonicalFilePath();
    EXPECT_EQ(
        windows[0].Rows,
        QStringList{
            place +
            QStringLiteral("\nпоследнее изменение %1, в нем 2 человека\n").arg(WrittenOf(cut)) +
            damage + QStringLiteral("\nтолько в копии: «01.02.1990г, 08ч. Бук»")});
    ASSERT_EQ(toolkit.Questions.size(), 1U);
    EXPECT_EQ(toolkit.Questions[0],
              QStringLiteral("Несохраненный список\r%1:\r%2.\rВосстановить то, что из копии "
                             "удалось прочитать?\rОстальные ее строки будут потеряны.")
                  .arg(place, damage));
    EXPECT_EQ(list.Count(), 0);
    EXPECT_FALSE(list.Modified());
    EXPECT_TRUE(QFile::exists(cut));

    // Asked again, the user takes it back knowing what it lacks.
    windows.clear();
    AnswerWindow(&TRecoveryCopiesDialog::restoreButton);
    toolkit.QuestionAnswers = {true};
    Offer();
    EXPECT_EQ(windows.size(), 1U);
    EXPECT_EQ(list.Entries(), LinesOf(Three.left(Three.indexOf("02.02"))));
    EXPECT_EQ(list.FileName(), path);
    EXPECT_TRUE(list.Modified());
}

// "восстановить все" with a damaged copy among them asks about the damaged ones; "Нет" takes
// back only the whole ones, and the damaged copy stays.
TEST_F(RecoveryOffer, RestoringAllAsksAboutTheDamagedOnes) {
    const QString path = WriteFile("семья.brm", Klyon);
    QByteArray noise(4096, '\0');
    for (qsizetype i = 0; i < noise.size(); ++i)
        noise[i] = static_cast<char>((i * 7919 + 13) % 251);
    const QString damaged = PutCopy(path, Three, noise, 1);
    const QString whole = PutCopy(QString(), Iva, Iva, 2);
    AnswerWindow(&TRecoveryCopiesDialog::restoreAllButton);
    toolkit.QuestionAnswers = {false};
    Offer();
    ASSERT_EQ(toolkit.Questions.size(), 1U);
    EXPECT_EQ(toolkit.Questions[0],
              QStringLiteral("Среди несохраненных списков есть поврежденные копии:\r%1: копия "
                             "повреждена: прочитано 0 человек из 3 строк.\rВосстановить и их (то, "
                             "что из них удалось прочитать)?\r«Нет»: поврежденные копии "
                             "останутся.")
                  .arg(QFileInfo(path).canonicalFilePath()));
    EXPECT_EQ(list.Entries(), LinesOf(Iva));
    EXPECT_EQ(list.FileName(), QString());
    EXPECT_TRUE(elsewhere.isEmpty());
    EXPECT_EQ(ReadFile(damaged), noise);
    EXPECT_EQ(ReadFile(path), Klyon);
}

// Forty lists without a file: one window shows the copies the scan looked at, says how many
// wait for a later run, and "удалить все" removes what it showed, with no question at all.
TEST_F(RecoveryOffer, ManyCopiesComeInOneWindowThatCountsTheRest) {
    for (int i = 1; i <= 40; ++i)
        PutCopy(QString(), Iva, Iva, i);
    AnswerWindow(&TRecoveryCopiesDialog::removeAllButton);
    Offer();
    EXPECT_TRUE(toolkit.Questions.empty());
    ASSERT_EQ(windows.size(), 1U);
    EXPECT_EQ(windows[0].Rows.size(), MaxCopiesLookedAt);
    EXPECT_EQ(windows[0].Waiting, QStringLiteral("Ещё %1 копий ждут следующего запуска программы.")
                                      .arg(40 - MaxCopiesLookedAt));
    EXPECT_EQ(CopyFiles().size(), 40 - MaxCopiesLookedAt);
    EXPECT_EQ(list.Count(), 0);
}

// A side file that names a file the copy's name is not the hash of (a settings file, a
// system file) and a pipe where a side file should be: nothing is offered, nothing is waited
// for, and the files stay.
TEST_F(RecoveryOffer, NothingIsOfferedForAForgedCopyOrAPipe) {
    const QString settings = WriteFile("settings.conf", "[General]\n");
    const QString forged = PutCopy(Path("other.brm"), Klyon, Klyon, 1);
    QFile side(SidePathOf(forged));
    ASSERT_TRUE(side.open(QIODevice::WriteOnly));
    side.write(SideFileBytes(
        {settings, true, 1, QCryptographicHash::hash(Klyon, QCryptographicHash::Sha256), {}}));
    side.close();
    const QString piped = PutCopy(QString(), Iva, Iva, 2);
    ASSERT_TRUE(QFile::remove(SidePathOf(piped)));
    ASSERT_EQ(::mkfifo(QFile::encodeName(SidePathOf(piped)).constData(), 0600), 0);
    Offer();
    EXPECT_TRUE(toolkit.Questions.empty());
    EXPECT_TRUE(windows.empty());
    EXPECT_EQ(ReadFile(settings), QByteArray("[General]\n"));
    EXPECT_EQ(CopyFiles().size(), 2);
}

// A single whole copy keeps the plain question, which says when it was last changed, how many
// people it holds, whom it holds and the file does not and the other way round, and that its
// file was changed by another program since: taken back, the list asks before the save writes
// over that change.
TEST_F(RecoveryOffer, ASingleCopyOfAChangedFileSaysSoAndTheSaveAsks) {
    const QString path = WriteFile("семья.brm", Klyon);
    const QString left = LeaveRun(path, "07", "Ива", 1);
    const QString written = WrittenOf(left);
    WriteFile("семья.brm", Klyon + Buk);
    toolkit.QuestionAnswers = {true};
    Offer();
    ASSERT_EQ(toolkit.Questions.size(), 1U);
    EXPECT_EQ(toolkit.Questions[0],
              QStringLiteral("Найден несохраненный список дат рождения\r%1,\rпоследнее "
                             "изменение %2, в нем 2 человека.\rтолько в копии: «07.06.2000г, "
                             "12ч. Ива»;\rтолько в файле: «09.06.2000г, 12ч. Бук».\rФайл списка с "
                             "тех пор изменён "
                             "другой программой: перед сохранением будет задан вопрос.\r"
                             "Восстановить?")
                  .arg(QFileInfo(path).canonicalFilePath(), written));
    EXPECT_TRUE(windows.empty());
    EXPECT_EQ(list.Entries(), LinesOf(Klyon + Iva));
    toolkit.QuestionAnswers = {false, false};
    app.window.Files().SaveFileClick();
    ASSERT_EQ(toolkit.Questions.size(), 3U);
    EXPECT_TRUE(toolkit.Questions[1].contains(QStringLiteral("изменён другой программой")));
    EXPECT_EQ(ReadFile(path), Klyon + Buk);
}

// A run started to take one copy back takes it without asking; a copy outside the copies'
// folder, or one gone meanwhile, is refused with a message.
TEST_F(RecoveryOffer, ARunGivenACopyTakesItBackWithoutAsking) {
    const QString path = WriteFile("семья.brm", Klyon);
    const QString left = LeaveRun(path, "07", "Ива", 1);
    const QString outside = Path("copy.brm");
    ASSERT_TRUE(QFile::copy(left, outside));
    RestoreGivenCopy(app.window, toolkit, outside, Folder());
    RestoreGivenCopy(app.window, toolkit, Folder() + QStringLiteral("/gone.brm"), Folder());
    ASSERT_EQ(toolkit.Messages.size(), 2U);
    EXPECT_TRUE(toolkit.Messages[0].contains(QDir::toNativeSeparators(outside)));
    EXPECT_EQ(list.Count(), 0);
    RestoreGivenCopy(app.window, toolkit, left, Folder());
    EXPECT_TRUE(toolkit.Questions.empty());
    EXPECT_EQ(toolkit.Messages.size(), 2U);
    EXPECT_EQ(list.Entries(), LinesOf(Klyon + Iva));
    EXPECT_EQ(list.FileName(), path);
    EXPECT_FALSE(QFile::exists(left));
    EXPECT_EQ(ReadFile(copy.CopyPath(path)), Klyon + Iva);
}

} // namespace
} // namespace kvarelon
