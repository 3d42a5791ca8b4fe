// Mnemonics with the Russian and the US layout active. A key press is given to the program as
// the window system gives it: tried as a shortcut with what the active layout makes of the key
// first, then handed to the focus widget (or the open menu) with its key code.
#include "toolkit/layout_keys.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

namespace kvarelon {
namespace {

// A key of the keyboard as one layout reads it: its X key code, and the letter it gives.
struct TKey {
    quint32 Code;
    QChar Letter;
};

// Keys on the standard PC keyboard (US letters, Russian ЙЦУКЕН letters), read off its caps.
constexpr quint32 KeyA = 38;     // A, Ф
constexpr quint32 KeyB = 56;     // B, И
constexpr quint32 KeyC = 54;     // C, С
constexpr quint32 KeyJ = 44;     // J, О
constexpr quint32 KeyP = 33;     // P, З
constexpr quint32 KeyComma = 59; // ",", Б

// Presses the key with the modifiers where the keys go now, as the window system would.
void Press(TKey key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* receiver = QApplication::activePopupWidget();
    if (receiver == nullptr)
        receiver = QApplication::focusWidget();
    if (receiver == nullptr)
        receiver = QApplication::activeWindow();
    ASSERT_NE(receiver, nullptr) << "nothing takes the keys";
    const QString text(modifiers & Qt::ShiftModifier ? key.Letter.toUpper() : key.Letter);
    const int qtKey = key.Letter.toUpper().unicode();
    if (QApplication::activePopupWidget() == nullptr &&
        qt_sendShortcutOverrideEvent(receiver, 0, qtKey, modifiers, text, false, 1))
        return;
    QKeyEvent press(QEvent::KeyPress, qtKey, modifiers, key.Code, 0, 0, text);
    QApplication::sendEvent(receiver, &press);
    QKeyEvent release(QEvent::KeyRelease, qtKey, modifiers, key.Code, 0, 0, text);
    QApplication::sendEvent(receiver, &release);
}

TEST(OtherLayoutLetter, TheSameKeyInTheOtherLayoutInTheSameCase) {
    const struct {
        quint32 Code;
        QChar Typed;
        QChar Expected;
    } cases[] = {
        {KeyA, u'ф', u'a'},
        {KeyA, u'a', u'ф'},
        {KeyA, u'Ф', u'A'},
        {KeyA, u'A', u'Ф'},
        {KeyB, u'и', u'b'},
        {KeyJ, u'J', u'О'},
        {KeyP, u'з', u'p'},
        {KeyC, u'c', u'с'},
        {KeyComma, u',', u'б'},
        {KeyComma, u'Б', u','},
        {49, u'`', u'ё'},
        {49, u'Ё', u'`'},
        {24, u'й', u'q'},
        {35, u']', u'ъ'},
        {48, u'\'', u'э'},
        {52, u'z', u'я'},
        {60, u'Ю', u'.'},
        {47, u'ж', u';'},
        // A Latin layout other than US on the same keys: the key's Russian letter.
        {29, u'z', u'н'},
        // Keys without a letter in the other layout, and letters of neither alphabet.
        {10, u'1', QChar()},
        {65, u' ', QChar()},
        {KeyA, u'α', QChar()},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(testing::Message() << row.Code << " " << QString(row.Typed).toStdString());
        EXPECT_EQ(OtherLayoutLetter(row.Code, row.Typed), row.Expected);
    }
}

class LayoutKeys : public ::testing::Test {
protected:
    void SetUp() override { qApp->installEventFilter(&filter); }
    void TearDown() override { qApp->removeEventFilter(&filter); }

    static void Activate(QWidget& window) {
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    TLayoutKeys filter;
};

// The menu bar's titles and the items of an open menu, in Cyrillic or in Latin, answer their
// key in both layouts; a key whose letter in the active layout is an item's mnemonic keeps it.
TEST_F(LayoutKeys, MenuTitlesAndItemsAnswerInBothLayouts) {
    QMainWindow window;
    QMenu* file = window.menuBar()->addMenu(QStringLiteral("&Файл"));
    QAction* open = file->addAction(QStringLiteral("&Открыть"));
    QAction* bmp = file->addAction(QStringLiteral("в формат &BMP"));
    QAction* jpeg = file->addAction(QStringLiteral("в формат &JPEG"));
    QAction* pdf = file->addAction(QStringLiteral("в формат &PDF"));
    QAction* list = file->addAction(QStringLiteral("Критические дни &списка…"));
    window.resize(400, 300);
    Activate(window);

    struct TCase {
        const char* Name;
        TKey Title;
        TKey Item;
        QAction* Expected;
    };
    const std::vector<TCase> cases{
        {"Russian layout, a Russian item", {KeyA, u'ф'}, {KeyJ, u'о'}, open},
        {"Russian layout, a Latin item", {KeyA, u'ф'}, {KeyB, u'и'}, bmp},
        {"Russian layout, another Latin item", {KeyA, u'ф'}, {KeyP, u'з'}, pdf},
        {"US layout, a Russian item", {KeyA, u'a'}, {KeyC, u'c'}, list},
        {"US layout, a Latin item on the key of a Russian one", {KeyA, u'a'}, {KeyJ, u'j'}, jpeg},
        {"US layout, a Latin item", {KeyA, u'a'}, {KeyB, u'b'}, bmp},
    };
    for (const TCase& row : cases) {
        SCOPED_TRACE(row.Name);
        QSignalSpy triggered(file, &QMenu::triggered);
        Press(row.Title, Qt::AltModifier);
        ASSERT_TRUE(QTest::qWaitFor([file] { return file->isVisible(); }))
            << "Alt and the title's key opened no menu";
        Press(row.Item);
        ASSERT_EQ(triggered.size(), 1);
        EXPECT_EQ(triggered.front().front().value<QAction*>(), row.Expected);
        EXPECT_TRUE(QTest::qWaitFor([file] { return !file->isVisible(); }));
    }
}

// Alt and a key press the button or reach the field whose mnemonic the key gives in either
// layout, inside a dialog; a key the active layout gives a mnemonic to keeps its own meaning.
TEST_F(LayoutKeys, ButtonsAndLabelsAnswerAltInBothLayouts) {
    QDialog dialog;
    auto* take = new QPushButton(QStringLiteral("в&зять данные из списка"), &dialog);
    auto* add = new QPushButton(QStringLiteral("до&б.в список"), &dialog);
    auto* latin = new QPushButton(QStringLiteral("&Copy"), &dialog);
    auto* field = new QLineEdit(&dialog);
    auto* label = new QLabel(QStringLiteral("&Срок:"), &dialog);
    label->setBuddy(field);
    take->move(0, 0);
    add->move(0, 40);
    latin->move(0, 80);
    field->move(0, 120);
    label->move(0, 160);
    Activate(dialog);

    struct TCase {
        const char* Name;
        TKey Key;
        QPushButton* Pressed;
        QWidget* Focused;
    };
    const std::vector<TCase> cases{
        {"Russian layout, a Russian button", {KeyP, u'з'}, take, nullptr},
        {"US layout, the same button", {KeyP, u'p'}, take, nullptr},
        {"US layout, a Russian button on a key without a letter", {KeyComma, u','}, add, nullptr},
        {"US layout: C is the Latin button's", {KeyC, u'c'}, latin, nullptr},
        {"Russian layout: С is the label's, for its field", {KeyC, u'с'}, nullptr, field},
    };
    for (const TCase& row : cases) {
        SCOPED_TRACE(row.Name);
        take->setFocus();
        QSignalSpy clicked(row.Pressed != nullptr ? row.Pressed : take, &QPushButton::clicked);
        Press(row.Key, Qt::AltModifier);
        // A mnemonic holds its button down for a moment, then clicks it.
        for (QPushButton* button : {take, add, latin})
            EXPECT_EQ(button->isDown(), button == row.Pressed) << button->text().toStdString();
        if (row.Pressed != nullptr)
            EXPECT_TRUE(QTest::qWaitFor([&] { return clicked.size() == 1; }));
        else
            EXPECT_TRUE(row.Focused->hasFocus());
    }
}

} // namespace
} // namespace kvarelon
