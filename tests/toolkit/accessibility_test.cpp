#include "toolkit/accessibility.h"
#include "toolkit/accessible_menus.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTest>

#include <gtest/gtest.h>

namespace kvarelon {
namespace {

class Accessibility : public ::testing::Test {
protected:
    static void SetUpTestSuite() { InstallAccessibleInterfaces(); }
};

// Orca joins the attribute runs from the first offset to find a line's text: every run has to
// reach the end of the text, or the line is read short ("202" for "2027").
TEST_F(Accessibility, AFieldsTextIsOneRunOfAttributesFromEveryOffset) {
    for (const QString& text : {QStringLiteral("2027"), QStringLiteral("имя человека")}) {
        QLineEdit field(text);
        QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(&field);
        ASSERT_NE(reader, nullptr);
        QAccessibleTextInterface* textReader = reader->textInterface();
        ASSERT_NE(textReader, nullptr);
        ASSERT_EQ(textReader->characterCount(), text.size());
        EXPECT_EQ(textReader->text(0, textReader->characterCount()), text);
        for (int offset = 0; offset < text.size(); ++offset) {
            int start = -2;
            int end = -2;
            textReader->attributes(offset, &start, &end);
            EXPECT_EQ(start, 0) << text.toStdString() << " at " << offset;
            EXPECT_EQ(end, text.size()) << text.toStdString() << " at " << offset;
        }
        int start = 0;
        int end = 0;
        EXPECT_EQ(
            textReader->textAtOffset(text.size() - 1, QAccessible::LineBoundary, &start, &end),
            text);
    }
}

// A masked field reads its value without the blank positions, as Qt's own interface does.
TEST_F(Accessibility, AMaskedFieldReadsItsDigits) {
    QLineEdit field;
    field.setInputMask(QStringLiteral("0000;_"));
    field.setText(QStringLiteral("19"));
    QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(&field);
    EXPECT_EQ(reader->text(QAccessible::Value), QStringLiteral("19"));
    EXPECT_EQ(reader->textInterface()->characterCount(), 2);
    EXPECT_TRUE(reader->state().editable);
}

// Edits made by a screen reader go through the field's own editing, so its validator refuses
// what it would refuse from the keyboard.
TEST_F(Accessibility, EditsThroughTheReaderPassTheFieldsValidator) {
    QLineEdit field(QStringLiteral("Клён"));
    field.setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[^!]*")), &field));
    QAccessibleEditableTextInterface* editor =
        QAccessible::queryAccessibleInterface(&field)->editableTextInterface();
    ASSERT_NE(editor, nullptr);
    editor->insertText(4, QStringLiteral("!"));
    EXPECT_EQ(field.text(), QStringLiteral("Клён"));
    editor->insertText(4, QStringLiteral("ы"));
    EXPECT_EQ(field.text(), QStringLiteral("Клёны"));
    editor->replaceText(0, 1, QStringLiteral("к"));
    EXPECT_EQ(field.text(), QStringLiteral("клёны"));
    editor->deleteText(4, 5);
    EXPECT_EQ(field.text(), QStringLiteral("клён"));
}

// A drop-down's chosen entry is its value and its text, where Orca looks for it.
TEST_F(Accessibility, ADropDownReadsItsChosenEntry) {
    QComboBox box;
    box.addItems({QStringLiteral("эта неделя"), QStringLiteral("следующие 30 дней")});
    box.setAccessibleName(QStringLiteral("Срок"));
    box.setCurrentIndex(1);
    QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(&box);
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(reader->role(), QAccessible::ComboBox);
    EXPECT_EQ(reader->text(QAccessible::Name), QStringLiteral("Срок"));
    EXPECT_EQ(reader->text(QAccessible::Value), QStringLiteral("следующие 30 дней"));
    ASSERT_NE(reader->textInterface(), nullptr);
    EXPECT_EQ(reader->textInterface()->text(0, reader->textInterface()->characterCount()),
              QStringLiteral("следующие 30 дней"));
    ASSERT_EQ(reader->childCount(), 1);
    EXPECT_EQ(reader->child(0)->object(), static_cast<QObject*>(box.view()));
    box.setCurrentIndex(0);
    EXPECT_EQ(reader->text(QAccessible::Value), QStringLiteral("эта неделя"));
}

// GTK's key binding "mnemonic;path;accelerator", which Orca reads: the shortcut third.
TEST_F(Accessibility, MenuItemsGiveTheirShortcutAsTheAccelerator) {
    QMenuBar bar;
    QMenu* file = bar.addMenu(QStringLiteral("&Файл"));
    QAction* open = file->addAction(QStringLiteral("&Открыть"));
    open->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    QAction* saveAs = file->addAction(QStringLiteral("Сохранить &как..."));
    saveAs->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    QAction* quit = file->addAction(QStringLiteral("Выход"));
    const struct {
        QAction* Action;
        QString Name;
        QStringList Binding;
    } cases[] = {
        {file->menuAction(), QStringLiteral("Файл"), {QStringLiteral("Alt+Ф"), "", ""}},
        {open, QStringLiteral("Открыть"), {QStringLiteral("О"), "", QStringLiteral("Ctrl+O")}},
        {saveAs,
         QStringLiteral("Сохранить как..."),
         {QStringLiteral("К"), "", QStringLiteral("Ctrl+Shift+S")}},
        {quit, QStringLiteral("Выход"), {"", "", ""}},
    };
    for (const auto& row : cases) {
        QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(row.Action);
        ASSERT_NE(reader, nullptr) << row.Name.toStdString();
        EXPECT_EQ(reader->role(), QAccessible::MenuItem);
        EXPECT_EQ(reader->text(QAccessible::Name), row.Name);
        QAccessibleActionInterface* actions = reader->actionInterface();
        ASSERT_NE(actions, nullptr);
        ASSERT_FALSE(actions->actionNames().isEmpty());
        EXPECT_EQ(actions->keyBindingsForAction(actions->actionNames().constFirst()), row.Binding)
            << row.Name.toStdString();
    }
}

// A window whose menus are walked by the keyboard.
struct TMenuWindow {
    QMainWindow Window;
    QPushButton* Button = new QPushButton(QStringLiteral("Биор."), &Window);
    QMenu* First = Window.menuBar()->addMenu(QStringLiteral("&Файл"));
    QMenu* Second = Window.menuBar()->addMenu(QStringLiteral("Вы&числ"));

    TMenuWindow() {
        First->addAction(QStringLiteral("&Открыть"));
        Second->addAction(QStringLiteral("Расчет &биоритмов"));
        Second->addAction(QStringLiteral("Расчет &совместимости"));
        Window.setCentralWidget(Button);
        new TMenuBarFocus(Window.menuBar());
        Window.show();
        Window.activateWindow();
        Button->setFocus();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&Window));
    }
};

// While a menu is open the bar holds the focus, so that Qt's hand-back between two menus
// reaches no screen reader; Right opens the next menu with its title chosen and no item yet,
// and closing the menus gives the focus back to the button.
TEST_F(Accessibility, TheMenuBarHoldsTheFocusWhileItsMenusAreWalked) {
    TMenuWindow w;
    ASSERT_EQ(QApplication::focusWidget(), w.Button);
    QMenuBar* bar = w.Window.menuBar();
    EXPECT_EQ(w.First->accessibleName(), QStringLiteral("Файл"));
    EXPECT_EQ(w.Second->accessibleName(), QStringLiteral("Вычисл"));

    bar->setActiveAction(w.First->menuAction());
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.First->isVisible(); }));
    EXPECT_EQ(w.Window.focusWidget(), bar);

    QTest::keyClick(w.First, Qt::Key_Right);
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.Second->isVisible(); }));
    EXPECT_FALSE(w.First->isVisible());
    EXPECT_EQ(bar->activeAction(), w.Second->menuAction());
    EXPECT_EQ(w.Second->activeAction(), nullptr);
    EXPECT_EQ(w.Window.focusWidget(), bar);

    QTest::keyClick(w.Second, Qt::Key_Down);
    EXPECT_EQ(w.Second->activeAction(), w.Second->actions().constFirst());
    QTest::keyClick(w.Second, Qt::Key_Left);
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.First->isVisible(); }));
    EXPECT_EQ(w.Window.focusWidget(), bar);

    QTest::keyClick(w.First, Qt::Key_Escape);
    QTest::keyClick(bar, Qt::Key_Escape);
    // The window's focus, which it has again once it is active.
    EXPECT_TRUE(QTest::qWaitFor([&] { return w.Window.focusWidget() == w.Button; }))
        << "the focus is on " << w.Window.focusWidget();
}

} // namespace
} // namespace kvarelon
