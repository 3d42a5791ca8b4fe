/*
 * Drives the main window through a fake toolkit to check that undo and redo change the list's
 * bytes, the menu texts and the modified state together. A test writes a list into a temporary
 * folder, opens it, edits it through scripted dialogs, then triggers the menu items or presses
 * their keys. The expected bytes are built from the same constants that made the file, so a list
 * taken back to its start must equal the file exactly.
 */
#include "app/file_commands.h"
#include "app/main_window.h"
#include "dialogs/dialogs.h"
#include "list/birth_list_document.h"
#include "platform/cp1251.h"
#include "support/app_window.h"
#include "support/qt_print.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

namespace kvarelon {
namespace {

QByteArray Bytes(const char* utf8) {
    return EncodeCp1251(QString::fromUtf8(utf8));
}

// Each constant is a whole line with its CR LF, so Klyon + Arka is a two-row file, and deleting
// one row must leave exactly the other constant.
const QByteArray Klyon = Bytes("05.03.1980г, 10ч. Клён\r\n");
const QByteArray Arka = Bytes("01.01.1990г, 08ч. Арка\r\n");

// "Отменить …" and "Повторить …" of "Файл", and their keys, in the main window.
class UndoCommands : public ::testing::Test {
protected:
    // The QFile closes when it goes out of scope, so the bytes are on disk before the path is
    // opened by the window.
    QString WriteFile(const char* name, const QByteArray& bytes) const {
        const QString path = folder.filePath(QString::fromUtf8(name));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    QAction* Item(const char* name) const {
        return app.window.findChild<QAction*>(QString::fromLatin1(name));
    }
    // An item's text as the menu shows it: the mnemonic's marker underlines, "&&" is "&".
    QString Shown(const char* name) const {
        // The doubled ampersand is parked as \x01 while single markers are removed; otherwise "Ива
        // && Ко" would lose both and not come out as "Ива & Ко".
        return Item(name)
            ->text()
            .replace(QStringLiteral("&&"), QStringLiteral("\x01"))
            .remove(QLatin1Char('&'))
            .replace(QLatin1Char('\x01'), QLatin1Char('&'));
    }
    // Deletes the row in the chooser, reached through the biorhythm dialog.
    void DeleteInTheChooser(int row) {
        // Both answers are queued before the button is clicked, since the chooser opens from
        // inside the first answer, while the biorhythm dialog is still up.
        app.toolkit.ModalAnswers.push_back([](QDialog& shown) {
            auto& dialog = static_cast<TBiorhythmDialog&>(shown);
            dialog.fromListButton->click();
            dialog.cancelButton->click();
        });
        app.toolkit.ModalAnswers.push_back([row](QDialog& shown) {
            auto& chooser = static_cast<TListChooserDialog&>(shown);
            chooser.SetItemIndex(row);
            chooser.DeleteButtonClick();
            chooser.cancelButton->click();
        });
        app.window.BiorhythmButtonClick();
    }

    // Declared before app, so the folder is removed only after the window is destroyed.
    QTemporaryDir folder;
    TAppWindow app;
    TBirthListDocument& list = app.list;
};

TEST_F(UndoCommands, TheItemsNameTheEditAndTakeTheListBackToItsFile) {
    const QString path = WriteFile("people.brm", Klyon + Arka);
    app.Open(path);
    EXPECT_EQ(Shown("undo"), QStringLiteral("Отменить"));
    EXPECT_EQ(Shown("redo"), QStringLiteral("Повторить"));
    EXPECT_FALSE(Item("undo")->isEnabled());
    EXPECT_FALSE(Item("redo")->isEnabled());

    // Two edits of different kinds: the first undo must name the addition, the second the
    // deletion.
    DeleteInTheChooser(0);
    app.AddThroughTheDialog("07", "Ива & Ко");
    EXPECT_EQ(Shown("undo"), QStringLiteral("Отменить добавление «Ива & Ко  7.6.2000г__12ч»"));
    EXPECT_TRUE(Item("undo")->isEnabled());
    EXPECT_TRUE(app.Enabled("SaveFile"));

    app.Trigger("undo");
    EXPECT_EQ(Shown("undo"), QStringLiteral("Отменить удаление «Клён  5.3.1980г__10ч»"));
    EXPECT_EQ(Shown("redo"), QStringLiteral("Повторить добавление «Ива & Ко  7.6.2000г__12ч»"));
    app.Trigger("undo");
    // Back at the file's bytes: nothing left to save, nothing to ask at the end.
    EXPECT_EQ(list.FileBytes(), Klyon + Arka);
    EXPECT_FALSE(list.Modified());
    EXPECT_FALSE(app.Enabled("SaveFile"));
    EXPECT_FALSE(app.Enabled("SaveFileAs"));
    EXPECT_FALSE(Item("undo")->isEnabled());
    EXPECT_EQ(Shown("undo"), QStringLiteral("Отменить"));

    // Redo starts with the edit undone last, the deletion of row 0, so only Арка remains.
    app.Trigger("redo");
    EXPECT_EQ(list.FileBytes(), Arka);
    EXPECT_TRUE(list.Modified());
    EXPECT_TRUE(app.Enabled("SaveFile"));
    // Counted after the editing dialogs, so an equal count after quitting means no save prompt
    // appeared.
    const int modals = app.toolkit.ModalCount;
    app.Trigger("undo");
    app.window.show();
    app.Trigger("quit");
    EXPECT_FALSE(app.window.isVisible());
    EXPECT_EQ(app.toolkit.ModalCount, modals);
}

TEST_F(UndoCommands, CtrlZAndCtrlShiftZWorkInTheWindow) {
    const QString path = WriteFile("people.brm", Klyon + Arka);
    app.Open(path);
    DeleteInTheChooser(1);
    ASSERT_EQ(list.FileBytes(), Klyon);
    app.window.show();
    QApplication::setActiveWindow(&app.window);
    // Shortcuts work only in the active window, so the keys wait for activation.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&app.window));
    QTest::keyClick(&app.window, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(list.FileBytes(), Klyon + Arka);
    EXPECT_FALSE(list.Modified());
    EXPECT_FALSE(app.window.isWindowModified());
    QTest::keyClick(&app.window, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(list.FileBytes(), Klyon);
    EXPECT_TRUE(app.window.isWindowModified());
}

} // namespace
} // namespace kvarelon
