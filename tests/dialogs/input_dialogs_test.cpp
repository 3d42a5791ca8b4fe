/*
 * Drives the input dialogs, the list chooser and the save prompt through their real widgets and
 * checks field texts, results, focus and messages. Where a button opens another dialog, the test
 * first queues a callback in the fake toolkit and then clicks; the callback plays the user inside
 * that click, so the outcome can be checked on the next line. Entries travel both ways: from the
 * list document through the chooser into a dialog's fields, and from the fields back into the
 * list. Tests of keys and the close box run a real modal loop instead, with a timer that acts once
 * the loop is running. The fixture is built anew for each test, so a test starts with the fields'
 * starting texts and an empty list.
 */
#include "dialogs/dialogs.h"
#include "list/birth_list_document.h"
#include "support/fake_toolkit.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace kvarelon {
namespace {

void TypeText(QWidget* widget, const QString& text) {
    // QTest::keyClicks cannot send characters outside Latin-1; one key event per character
    // (or surrogate pair) works for any text.
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A surrogate pair goes out as one event, so a character that needs two UTF-16 units
        // reaches the field whole and can cause only one refusal, which the refusal counts below
        // depend on.
        const qsizetype length = text.at(i).isHighSurrogate() ? 2 : 1;
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, text.mid(i, length),
                            Qt::NoModifier);
        // Skips the second half of a pair: with a pair at index 0, i becomes 1 here and the loop's
        // own step takes it to 2. For a single unit this adds 0.
        i += length - 1;
    }
}

// Holds what the tests share. A gtest fixture lives for one test only, so entries, queued answers
// and typed texts do not carry over between tests, but they do carry over between the rows of a
// table inside one test.
class InputDialogs : public ::testing::Test {
protected:
    // Shows the dialog as the real modal loop would (so its show handler runs), then acts.
    void Answer(std::function<void(QDialog&)> act) {
        // The answer must be queued before the click that opens the dialog, because that click
        // does not return until the dialog has been answered. The callable is moved into the queue
        // and runs later, so whatever it captured by reference has to outlive that click.
        toolkit.ModalAnswers.push_back([act = std::move(act)](QDialog& dialog) {
            dialog.show();
            act(dialog);
        });
    }

    // The chooser's answer: select row (or none) and press "Выбрать".
    void ChooseRow(int row) {
        // The row is captured by value, since the callback runs after ChooseRow has returned.
        Answer([row](QDialog& dialog) {
            // The cast is unchecked, so this answer may be queued only for a button that opens the
            // list chooser.
            auto& chooser = static_cast<TListChooserDialog&>(dialog);
            chooser.SetItemIndex(row);
            chooser.chooseButton->click();
        });
    }

    // The order of these members matters: dialogs is constructed from toolkit and list, so they
    // must come first. They are then also destroyed after it.
    TFakeToolkit toolkit;
    TBirthListDocument list;
    TDialogs dialogs{toolkit, list};
};

TEST_F(InputDialogs, MaskedTextKeepsASpaceForEveryEmptyPosition) {
    struct TCase {
        TMaskEdit::TMask Mask;
        const char* Written;
        const char* Read;
    };
    // Blanks are part of the value, because a position matters: "5" reads as "5 " while " 5" stays
    // " 5". A letter takes up no position, so "a5" gives "5 " and not " 5". Digits beyond the mask
    // are dropped, so "123" in two positions leaves "12".
    const std::vector<TCase> cases{
        {TMaskEdit::TMask::TwoDigits, "", "  "},
        {TMaskEdit::TMask::TwoDigits, "5", "5 "},
        {TMaskEdit::TMask::TwoDigits, " 5", " 5"},
        {TMaskEdit::TMask::TwoDigits, "07", "07"},
        {TMaskEdit::TMask::TwoDigits, "123", "12"},
        {TMaskEdit::TMask::TwoDigits, "a5", "5 "},
        {TMaskEdit::TMask::FourDigits, "    ", "    "},
        {TMaskEdit::TMask::FourDigits, "2000", "2000"},
        {TMaskEdit::TMask::FourDigits, "999", "999 "},
        {TMaskEdit::TMask::FourDigits, "1 9 ", "1 9 "},
        {TMaskEdit::TMask::FourDigits, " 980", " 980"},
    };
    for (const TCase& row : cases) {
        SCOPED_TRACE(row.Written);
        // A new field for each row, so no text from the row before can fill a position that this
        // row leaves empty.
        TMaskEdit field("Field", row.Mask, nullptr);
        field.SetMaskedText(QString::fromLatin1(row.Written));
        EXPECT_EQ(field.MaskedText(), QString::fromLatin1(row.Read));
    }
}

TEST_F(InputDialogs, TypingIntoMaskedFieldsTakesDigitsOnlyOnePerPosition) {
    TBiorhythmDialog& dialog = dialogs.BiorhythmDialog;
    dialog.show();
    TMaskEdit* day = dialog.birthDayField;
    day->setFocus();

    // With everything selected, the typed digit replaces the old text instead of landing beside
    // it, so the other position must come out blank.
    day->selectAll();
    QTest::keyClicks(day, "5");
    EXPECT_EQ(day->MaskedText(), QStringLiteral("5 "));

    day->SetMaskedText(QString());
    // Starts at the second position of an emptied field. The blank before the cursor has to
    // survive, giving " 5" and not "5 ".
    day->setCursorPosition(1);
    QTest::keyClicks(day, "5");
    EXPECT_EQ(day->MaskedText(), QStringLiteral(" 5"));

    day->selectAll();
    // The letters, the minus and the comma are passed over without using up a position. 3 and 7
    // fill the two places, and 8 and 9 find no room.
    QTest::keyClicks(day, "a-3,x789");
    EXPECT_EQ(day->MaskedText(), QStringLiteral("37"));

    TMaskEdit* year = dialog.birthYearField;
    year->setFocus();
    year->selectAll();
    QTest::keyClicks(year, "19");
    // While editing, the empty positions of a year show as "_"; they read as spaces.
    EXPECT_EQ(year->displayText(), QStringLiteral("19__"));
    EXPECT_EQ(year->MaskedText(), QStringLiteral("19  "));
    dialog.hide();
}

TEST_F(InputDialogs, AClickSelectsTheWholeMonthOrHourButNotTheOtherFields) {
    struct TCase {
        QDialog* Dialog;
        const char* Name;
        bool SelectsAll;
    };
    // Both kinds of field are listed for both dialogs: month and hour select everything on a
    // click, day and year do not.
    const std::vector<TCase> cases{
        {&dialogs.BiorhythmDialog, "birthDayField", false},
        {&dialogs.BiorhythmDialog, "birthMonthField", true},
        {&dialogs.BiorhythmDialog, "birthYearField", false},
        {&dialogs.BiorhythmDialog, "birthHourField", true},
        {&dialogs.BiorhythmDialog, "targetYearField", false},
        {&dialogs.CompatibilityDialog, "birthMonthField", true},
        {&dialogs.CompatibilityDialog, "birthHourField", true},
        {&dialogs.CompatibilityDialog, "secondBirthMonthField", true},
        {&dialogs.CompatibilityDialog, "secondBirthHourField", true},
        {&dialogs.CompatibilityDialog, "secondBirthDayField", false},
        {&dialogs.CompatibilityDialog, "secondBirthYearField", false},
    };
    for (const TCase& row : cases) {
        SCOPED_TRACE(row.Name);
        row.Dialog->show();
        auto* field = row.Dialog->findChild<TMaskEdit*>(QString::fromLatin1(row.Name));
        // Stops the test here when the name finds no field, since the lines below use the pointer.
        ASSERT_NE(field, nullptr);
        // The field must hold text before the click: with an empty field, no selection and a full
        // selection would compare equal. A two-digit field keeps just "12" of this, a year field
        // all four digits.
        field->SetMaskedText(QStringLiteral("1234"));
        QTest::mouseClick(field, Qt::LeftButton, Qt::NoModifier, QPoint(3, field->height() / 2));
        EXPECT_EQ(field->selectedText() == field->text(), row.SelectsAll);
        QTest::keyClicks(field, "7");
        // The typed digit is checked only where the click selected everything, because there it
        // replaces the whole text and must come first. Elsewhere its place depends on where the
        // click put the cursor.
        if (row.SelectsAll) {
            EXPECT_TRUE(field->MaskedText().startsWith(QLatin1Char('7')));
        }
        row.Dialog->hide();
    }
}

TEST_F(InputDialogs, NameFieldsRefuseWhatAListFileCannotHoldAndSayWhy) {
    TNameEdit* name = dialogs.BiorhythmDialog.nameField;
    dialogs.BiorhythmDialog.show();
    name->setFocus();
    // Removes the starting name, so the comparisons below see typed text alone. The spy is created
    // afterwards and counts from this point on.
    name->clear();
    QSignalSpy refused(name, &TNameEdit::InputRefused);

    // Cyrillic with ё, an apostrophe, a hyphen and the number sign all exist in Windows-1251, the
    // encoding of the list entries, so none of them may be refused.
    TypeText(name, QStringLiteral("Клён Ёлкин-O'Neil №1"));
    EXPECT_EQ(name->text(), QStringLiteral("Клён Ёлкин-O'Neil №1"));
    EXPECT_EQ(refused.count(), 0);

    // A Chinese character, a Greek letter and a character outside the basic plane.
    TypeText(name, QStringLiteral("中"));
    TypeText(name, QStringLiteral("λ"));
    TypeText(name, QString::fromUtf8("\xF0\x9F\x99\x82"));
    EXPECT_EQ(name->text(), QStringLiteral("Клён Ёлкин-O'Neil №1"));
    // One refusal for each character, the one outside the basic plane included, because TypeText
    // sends its two units in a single event.
    EXPECT_EQ(refused.count(), 3);
    EXPECT_EQ(name->toolTip(), TNameEdit::RefusalHint());

    // A paste goes through the same check as a whole.
    name->insert(QStringLiteral(" и 中文"));
    EXPECT_EQ(name->text(), QStringLiteral("Клён Ёлкин-O'Neil №1"));
    // Line ends would split the entry and Ctrl-Z would end the list file when it is read back.
    for (const char* control : {"a\nb", "a\rb", "a\r\nb", "a\x1a"}) {
        name->insert(QString::fromLatin1(control));
        EXPECT_EQ(name->text(), QStringLiteral("Клён Ёлкин-O'Neil №1")) << control;
    }
    // The count runs on through the test: 3 typed characters, 1 paste and 4 control strings make
    // 8. The string with both a carriage return and a line feed counts once, as it is one
    // insertion.
    EXPECT_EQ(refused.count(), 8);
    // No other control character belongs in a name either: the list file reader refuses a
    // line with one, so a name that holds one could be saved but never read back.
    for (const QString& control :
         {QStringLiteral(" и\t"), QString(QChar(0)), QStringLiteral("\x01"),
          QStringLiteral("\x1b[1m"), QStringLiteral("\x1f"), QStringLiteral("\x7f")}) {
        name->insert(control);
        EXPECT_EQ(name->text(), QStringLiteral("Клён Ёлкин-O'Neil №1"));
    }
    // Six more insertions, each refused once, take the count from 8 to 14.
    EXPECT_EQ(refused.count(), 14);
    dialogs.BiorhythmDialog.hide();
}

TEST_F(InputDialogs, NameFieldsHoldTheLongestNameTheListReaderTakes) {
    for (TNameEdit* name :
         {dialogs.BiorhythmDialog.nameField, dialogs.CompatibilityDialog.nameField,
          dialogs.CompatibilityDialog.secondNameField}) {
        EXPECT_EQ(name->maxLength(), 32767);
        // Fills the field exactly to its limit, then tries one more character at the end. The name
        // must stay as it is, neither growing nor losing a character to make room.
        name->setText(QString(32767, QLatin1Char('x')));
        name->end(false);
        name->insert(QStringLiteral("y"));
        EXPECT_EQ(name->text(), QString(32767, QLatin1Char('x')));
    }
    // A name of that length comes from the list into the field whole.
    list.ReplaceEntries({QByteArray("05.03.1980\xe3, 10\xf7. ") + QByteArray(32767, 'z')});
    ChooseRow(0);
    dialogs.BiorhythmDialog.fromListButton->click();
    EXPECT_EQ(dialogs.BiorhythmDialog.nameField->text(), QString(32767, QLatin1Char('z')));
}

TEST_F(InputDialogs, ANameTakenFromTheListStaysEditableAndGuarded) {
    // A list file may hold a byte Windows-1251 leaves unassigned (0x98, read as U+0098); such
    // a name, once taken into the field, must neither block typing nor let through what the
    // list file cannot hold.
    list.ReplaceEntries({QByteArray("05.03.1980\xe3, 10\xf7. a b\x98")});
    ChooseRow(0);
    dialogs.BiorhythmDialog.fromListButton->click();
    TNameEdit* name = dialogs.BiorhythmDialog.nameField;
    const QString taken = QStringLiteral("a b\u0098");
    // Everything after this compares against the taken name, so the test stops if the name did not
    // arrive with U+0098 in it.
    ASSERT_EQ(name->text(), taken);
    dialogs.BiorhythmDialog.show();
    name->setFocus();
    name->end(false);
    QSignalSpy refused(name, &TNameEdit::InputRefused);

    TypeText(name, QStringLiteral("中"));
    // The guard still works with the odd character already in the text: the new character is
    // refused, and the old one is not removed along with it.
    EXPECT_EQ(name->text(), taken);
    EXPECT_EQ(refused.count(), 1);
    TypeText(name, QStringLiteral("ё"));
    // An acceptable letter goes in next to U+0098, and the refusal count stays at 1, so the
    // character already there does not cause a refusal of its own.
    EXPECT_EQ(name->text(), taken + QStringLiteral("ё"));
    EXPECT_EQ(refused.count(), 1);
    dialogs.BiorhythmDialog.hide();
}

// The dialogs answer by their result and leave the names in their fields for the request to
// take on a confirmation (what the request does with the answer its own tests show).
TEST_F(InputDialogs, ConfirmAcceptsAndCancelRejectsKeepingTheNamesTyped) {
    dialogs.BiorhythmDialog.nameField->setText(QStringLiteral("Клён"));
    dialogs.BiorhythmDialog.cancelButton->click();
    EXPECT_EQ(dialogs.BiorhythmDialog.result(), QDialog::Rejected);

    // The same dialog is confirmed after having been cancelled, so the name has to survive the
    // cancel as well as the confirmation.
    dialogs.BiorhythmDialog.startButton->click();
    EXPECT_EQ(dialogs.BiorhythmDialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialogs.BiorhythmDialog.nameField->text(), QStringLiteral("Клён"));

    dialogs.CompatibilityDialog.nameField->setText(QStringLiteral("Ива"));
    dialogs.CompatibilityDialog.secondNameField->setText(QStringLiteral("Ясень"));
    dialogs.CompatibilityDialog.cancelButton->click();
    EXPECT_EQ(dialogs.CompatibilityDialog.result(), QDialog::Rejected);
    dialogs.CompatibilityDialog.startButton->click();
    EXPECT_EQ(dialogs.CompatibilityDialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialogs.CompatibilityDialog.nameField->text(), QStringLiteral("Ива"));
    EXPECT_EQ(dialogs.CompatibilityDialog.secondNameField->text(), QStringLiteral("Ясень"));
}

// How a real modal loop is left: by a key or by the window's close box.
// TabEnter: Tab once from the first focused button, then Enter on the button it reached.
enum class TLeave { Enter, Escape, CloseBox, TabEnter };

// Runs the dialog in a real modal loop and leaves it in the given way. exec blocks, so the action
// is scheduled beforehand with a zero timer, which fires once the loop handles events. The
// dialog's result is left for the caller to check.
void RunModal(QDialog& dialog, TLeave leave) {
    QTimer::singleShot(0, &dialog, [&dialog, leave] {
        dialog.activateWindow();
        // Keys go to the focused widget, as they would from a keyboard. With nothing focused, the
        // dialog itself receives them.
        QWidget* target = dialog.focusWidget() != nullptr ? dialog.focusWidget() : &dialog;
        switch (leave) {
        case TLeave::Enter:
            QTest::keyClick(target, Qt::Key_Return);
            break;
        case TLeave::Escape:
            QTest::keyClick(target, Qt::Key_Escape);
            break;
        case TLeave::CloseBox:
            dialog.close();
            break;
        case TLeave::TabEnter:
            QTest::keyClick(target, Qt::Key_Tab);
            // The focus is read again here, because target still points to the button that had it
            // before Tab.
            QTest::keyClick(dialog.focusWidget(), Qt::Key_Return);
            break;
        }
    });
    // A dialog that did not close is closed after a while, so the test fails instead of hanging.
    bool stuck = false;
    // The timer is local, so it is gone when this function returns and cannot close a dialog that
    // is shown later. It is declared after stuck, which its callback writes to, and is therefore
    // destroyed first.
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, &dialog, [&dialog, &stuck] {
        stuck = true;
        // Ends the modal loop whatever state the dialog is in. The flag, not the result, is what
        // tells a forced end from a normal one.
        dialog.done(-1);
    });
    watchdog.start(5000);
    dialog.exec();
    EXPECT_FALSE(stuck) << "the dialog stayed open";
}

TEST_F(InputDialogs, EnterConfirmsWhileEscapeAndTheCloseBoxCancel) {
    struct TCase {
        const char* Name;
        QDialog* Dialog;
        TLeave Leave;
        int DialogResult;
    };
    const std::vector<TCase> cases{
        {"TBiorhythmDialog Enter", &dialogs.BiorhythmDialog, TLeave::Enter, QDialog::Accepted},
        {"TBiorhythmDialog Escape", &dialogs.BiorhythmDialog, TLeave::Escape, QDialog::Rejected},
        {"TBiorhythmDialog close box", &dialogs.BiorhythmDialog, TLeave::CloseBox,
         QDialog::Rejected},
        {"TCompatibilityDialog Escape", &dialogs.CompatibilityDialog, TLeave::Escape,
         QDialog::Rejected},
        {"TCompatibilityDialog close box", &dialogs.CompatibilityDialog, TLeave::CloseBox,
         QDialog::Rejected},
    };
    for (const TCase& row : cases) {
        SCOPED_TRACE(row.Name);
        // The same dialog object is run again row after row, so the result of one row has to be
        // replaced by that of the next: Accepted from Enter, then Rejected from Escape.
        RunModal(*row.Dialog, row.Leave);
        EXPECT_FALSE(row.Dialog->isVisible());
        EXPECT_EQ(row.Dialog->result(), row.DialogResult);
    }
}

TEST_F(InputDialogs, EveryFieldHasItsOwnSpokenNameAndItsLabel) {
    struct TCase {
        QDialog* Dialog;
        const char* Field;
        const char* Name;
        const char* Label; // the label naming this field alone, or nullptr
    };
    const std::vector<TCase> cases{
        {&dialogs.BiorhythmDialog, "nameField", "имя", "nameLabel"},
        {&dialogs.BiorhythmDialog, "birthDayField", "число рождения", "birthDayLabel"},
        {&dialogs.BiorhythmDialog, "birthMonthField", "месяц рождения", "birthMonthLabel"},
        {&dialogs.BiorhythmDialog, "birthYearField", "год рождения", "birthYearLabel"},
        {&dialogs.BiorhythmDialog, "birthHourField", "час рождения", "birthHourLabel"},
        {&dialogs.BiorhythmDialog, "targetYearField", "год для расчета", "targetYearLabel"},
        {&dialogs.CompatibilityDialog, "nameField", "имя первого человека", nullptr},
        {&dialogs.CompatibilityDialog, "birthDayField", "число рождения первого человека",
         "birthDayLabel"},
        {&dialogs.CompatibilityDialog, "birthMonthField", "месяц рождения первого человека",
         "birthMonthLabel"},
        {&dialogs.CompatibilityDialog, "birthYearField", "год рождения первого человека",
         "birthYearLabel"},
        {&dialogs.CompatibilityDialog, "birthHourField", "час рождения первого человека",
         "birthHourLabel"},
        {&dialogs.CompatibilityDialog, "secondNameField", "имя второго человека", nullptr},
        {&dialogs.CompatibilityDialog, "secondBirthDayField", "число рождения второго человека",
         "secondBirthDayLabel"},
        {&dialogs.CompatibilityDialog, "secondBirthMonthField", "месяц рождения второго человека",
         "secondBirthMonthLabel"},
        {&dialogs.CompatibilityDialog, "secondBirthYearField", "год рождения второго человека",
         "secondBirthYearLabel"},
        {&dialogs.CompatibilityDialog, "secondBirthHourField", "час рождения второго человека",
         "secondBirthHourLabel"},
        {&dialogs.CompatibilityDialog, "targetYearField", "год для расчета", "targetYearLabel"},
    };
    for (const TCase& row : cases) {
        // Field names such as nameField occur in both dialogs, so the trace needs the dialog's
        // name too. For the same reason the lookup below starts from the row's dialog.
        SCOPED_TRACE(row.Dialog->objectName().toStdString() + " " + row.Field);
        auto* field = row.Dialog->findChild<QLineEdit*>(QString::fromLatin1(row.Field));
        ASSERT_NE(field, nullptr);
        // What a screen reader is told, not only the widget's property.
        QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(field);
        ASSERT_NE(spoken, nullptr);
        EXPECT_EQ(spoken->text(QAccessible::Name), QString::fromUtf8(row.Name));
        EXPECT_EQ(spoken->role(), QAccessible::EditableText);
        if (row.Label != nullptr) {
            auto* label = row.Dialog->findChild<QLabel*>(QString::fromLatin1(row.Label));
            ASSERT_NE(label, nullptr);
            // The buddy is what Qt uses to tie a label to its field, both for the label's shortcut
            // key and for the accessible relation checked next.
            EXPECT_EQ(label->buddy(), field);
            const auto labelledBy = spoken->relations(QAccessible::Label);
            // Exactly one label may claim the field. The check must also stop the test, because
            // front() needs an element.
            ASSERT_EQ(labelledBy.size(), 1);
            EXPECT_EQ(labelledBy.front().first->object(), label);
        }
    }
    // No field is left without a name, and no two fields of a dialog share one.
    for (QDialog* dialog :
         std::initializer_list<QDialog*>{&dialogs.BiorhythmDialog, &dialogs.CompatibilityDialog}) {
        SCOPED_TRACE(dialog->objectName().toStdString());
        const QList<QLineEdit*> fields = dialog->findChildren<QLineEdit*>();
        // A person takes five fields: name, day, month, year and hour. One person and the target
        // year make 6, two persons and the target year make 11. A field added to a dialog has to
        // be added to the table above as well.
        EXPECT_EQ(fields.size(), dialog == &dialogs.BiorhythmDialog ? 6 : 11);
        QStringList names;
        for (const QLineEdit* field : fields) {
            EXPECT_FALSE(field->accessibleName().isEmpty()) << field->objectName().toStdString();
            names.push_back(field->accessibleName());
        }
        // Dropping the repeats leaves the count unchanged only when all the names differ.
        names.removeDuplicates();
        EXPECT_EQ(names.size(), fields.size());
        // A label that names a group of fields is nobody's label.
        for (const QLabel* label : dialog->findChildren<QLabel*>()) {
            if (label->text().contains(QStringLiteral("человек :")) ||
                label->text().contains(QStringLiteral("дату и"))) {
                EXPECT_EQ(label->buddy(), nullptr) << label->objectName().toStdString();
            }
        }
    }
}

// In a real modal loop the chooser answers with the selected row on Enter and with none on
// Escape; the prompt says "save" on Enter, "Нет" only by its own button, and Escape and the
// close box go back: they never give the changes up.
TEST_F(InputDialogs, ChooserAndPromptAnswerByKeysAndThePromptsEscapeGoesBack) {
    list.ReplaceEntries({QByteArray("05.03.1980\xe3, 10\xf7. A")});
    // Selected once for both chooser rows below. Enter must answer with this row, while Escape
    // must answer -1 although the row is still selected.
    dialogs.ListChooserDialog.SetItemIndex(0);
    struct TCase {
        const char* Name;
        QDialog* Dialog;
        TLeave Leave;
        int Answer; // the chosen row, or the prompt's result
    };
    const std::vector<TCase> cases{
        {"chooser Enter", &dialogs.ListChooserDialog, TLeave::Enter, 0},
        {"chooser Escape", &dialogs.ListChooserDialog, TLeave::Escape, -1},
        {"prompt Enter", &dialogs.SavePromptDialog, TLeave::Enter, QDialog::Accepted},
        {"prompt Escape", &dialogs.SavePromptDialog, TLeave::Escape, int(TSaveAnswer::Cancel)},
        {"prompt close box", &dialogs.SavePromptDialog, TLeave::CloseBox, int(TSaveAnswer::Cancel)},
        {"prompt Tab to Нет, Enter", &dialogs.SavePromptDialog, TLeave::TabEnter,
         int(TSaveAnswer::Discard)},
    };
    for (const TCase& row : cases) {
        SCOPED_TRACE(row.Name);
        // The toolkit's queued answer here runs a real modal loop instead of clicking a button, so
        // the key reaches the dialog as it would in use. Holding row by reference is fine, because
        // the answer is used up within this pass of the loop.
        toolkit.ModalAnswers.push_back([&row](QDialog& dialog) { RunModal(dialog, row.Leave); });
        // The chooser is asked through Choose, which turns its outcome into a row or -1. The
        // prompt has no such step, and its modal result is the answer.
        const int answer = row.Dialog == &dialogs.ListChooserDialog
                               ? dialogs.ListChooserDialog.Choose(toolkit)
                               : toolkit.ShowModal(*row.Dialog);
        EXPECT_FALSE(row.Dialog->isVisible());
        EXPECT_EQ(answer, row.Answer);
    }
    // Escape gave no answer, yet it left the selection in the list alone.
    EXPECT_EQ(dialogs.ListChooserDialog.ItemIndex(), 0);
}

TEST_F(InputDialogs, EveryShowingRefillsTheTargetYearItWasGiven) {
    for (TInputDialog* dialog : std::initializer_list<TInputDialog*>{
             &dialogs.BiorhythmDialog, &dialogs.CompatibilityDialog}) {
        TMaskEdit* target = dialog->findChild<TMaskEdit*>(QStringLiteral("targetYearField"));
        // Before a year has been given, the field reads as four blanks, not as zero or a default
        // year.
        EXPECT_EQ(target->MaskedText(), QStringLiteral("    "));
        dialog->SetTargetYear(1987);
        dialog->show();
        EXPECT_EQ(target->MaskedText(), QStringLiteral("1987"));
        // Stands for a year typed by the user. Hiding and showing the dialog counts as a new
        // opening, so the given 1987 must replace it.
        target->SetMaskedText(QStringLiteral("2100"));
        dialog->hide();
        dialog->show();
        EXPECT_EQ(target->MaskedText(), QStringLiteral("1987"));
        dialog->hide();
        dialog->SetTargetYear(812);
        dialog->show();
        // A year of three digits fills the positions from the left and leaves the last one blank;
        // it is not padded with a zero.
        EXPECT_EQ(target->MaskedText(), QStringLiteral("812 "));
        dialog->hide();
    }
}

TEST_F(InputDialogs, RestoringAMinimisedDialogKeepsTheTypedTargetYear) {
    // The window system shows a dialog again when it is restored; that is no new opening.
    for (TInputDialog* dialog : std::initializer_list<TInputDialog*>{
             &dialogs.BiorhythmDialog, &dialogs.CompatibilityDialog}) {
        dialog->SetTargetYear(1987);
        dialog->show();
        ASSERT_EQ(dialog->targetYearField->MaskedText(), QStringLiteral("1987"));
        // Differs from the year given above, so a refill on restoring would show as 1987.
        dialog->targetYearField->SetMaskedText(QStringLiteral("2100"));
        dialog->setWindowState(Qt::WindowMinimized);
        dialog->setWindowState(Qt::WindowNoState);
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(dialog->targetYearField->MaskedText(), QStringLiteral("2100"));
        dialog->hide();
    }
}

// The texts of one person's fields, gathered so that a whole group is compared in one check and a
// failure prints all five at once.
struct TGroupTexts {
    std::string Name, Day, Month, Year, Hour;
    bool operator==(const TGroupTexts&) const = default;
};

// gtest finds this function by argument type and uses it in failure messages. The bars keep blanks
// visible: a group prints as "A" [05|03|1980|10].
void PrintTo(const TGroupTexts& texts, std::ostream* out) {
    *out << '"' << texts.Name << "\" [" << texts.Day << "|" << texts.Month << "|" << texts.Year
         << "|" << texts.Hour << "]";
}

// The numbers are read with MaskedText, so an empty position stays visible as a space. The strings
// come out as UTF-8, which is why U+0098 is expected as two bytes in the table below.
TGroupTexts TextsOf(const TPersonFields& group) {
    return {group.Name->text().toStdString(), group.Day->MaskedText().toStdString(),
            group.Month->MaskedText().toStdString(), group.Year->MaskedText().toStdString(),
            group.Hour->MaskedText().toStdString()};
}

TEST_F(InputDialogs, TakingAPersonFillsTheGroupFromTheEntrysFixedPositions) {
    struct TCase {
        const char* Name;
        QByteArray Entry; // Windows-1251
        TGroupTexts Expected;
    };
    const TGroupTexts firstTexts{"имя человека", "00", "00", "2000", "12"};
    // Day, month, year and hour sit at indexes 0, 3, 6 and 13, so an entry needs 15 characters to
    // reach the end of the hour. With 14, the error text appears as the name and the numbers read
    // as the starting texts. The name begins at index 18: an entry of 18 characters has none and
    // shows the starting name, one of 19 has a name of one character.
    const std::vector<TCase> cases{
        {"entry with a name",
         "05.03.1980\xe3, 10\xf7. \xca\xeb\xb8\xed",
         {"Клён", "05", "03", "1980", "10"}},
        {"name with the undefined byte",
         "05.03.1980\xe3, 10\xf7. \x98",
         {"\xc2\x98", "05", "03", "1980", "10"}},
        {"entry without a name",
         "07.11.1955\xe3, 23\xf7.",
         {"имя человека", "07", "11", "1955", "23"}},
        {"18 characters", "07.11.1955\xe3, 23\xf7. ", {"имя человека", "07", "11", "1955", "23"}},
        {"19 characters", "07.11.1955\xe3, 23\xf7. -", {"-", "07", "11", "1955", "23"}},
        {"15 characters", "01.02.1903\xe3, 04", {"имя человека", "01", "02", "1903", "04"}},
        {"14 characters",
         "01.02.1903\xe3, 0",
         {"ошибка в файле-списке дней рождения!", "00", "00", "2000", "12"}},
        {"an empty line", "", {"ошибка в файле-списке дней рождения!", "00", "00", "2000", "12"}},
    };
    for (const TCase& row : cases) {
        SCOPED_TRACE(row.Name);
        // A new dialog for each row, because the fields must hold their starting texts before the
        // entry is taken. It is not part of the fixture's set of dialogs and has to be given the
        // chooser.
        TBiorhythmDialog dialog(toolkit);
        dialog.AttachChooser(dialogs.ListChooserDialog);
        // The entry under test is in the second row, so taking the first row by mistake would show
        // as 2001.
        list.ReplaceEntries({QByteArray("01.01.2001\xe3, 01\xf7. other"), row.Entry});
        ASSERT_EQ(TextsOf(dialog.Person()), firstTexts);
        ChooseRow(1);
        dialog.fromListButton->click();
        EXPECT_EQ(TextsOf(dialog.Person()), row.Expected);
        // Only the chooser was opened, even for an entry that is too short. The toolkit outlives
        // the row, so the count is set back for the next one.
        EXPECT_EQ(toolkit.ModalCount, 1);
        toolkit.ModalCount = 0;
    }
}

TEST_F(InputDialogs, EachListButtonOfTheSecondDialogFillsOnlyItsOwnPerson) {
    list.ReplaceEntries(
        {QByteArray("05.03.1980\xe3, 10\xf7. A"), QByteArray("28.02.1990\xe3, 08\xf7. B")});
    TCompatibilityDialog& dialog = dialogs.CompatibilityDialog;
    ChooseRow(0);
    dialog.firstFromListButton->click();
    ChooseRow(1);
    dialog.secondFromListButton->click();
    // Read after both buttons have been used, so the second one overwriting the first person would
    // show here. The extra parentheses keep the macro from splitting the braces at their commas.
    EXPECT_EQ(TextsOf(dialog.Person1()), (TGroupTexts{"A", "05", "03", "1980", "10"}));
    EXPECT_EQ(TextsOf(dialog.Person2()), (TGroupTexts{"B", "28", "02", "1990", "08"}));
}

TEST_F(InputDialogs, NothingIsTakenWithoutAChoice) {
    list.ReplaceEntries({QByteArray("05.03.1980\xe3, 10\xf7. A")});
    const TGroupTexts firstTexts{"имя человека", "00", "00", "2000", "12"};
    // Three ways to leave the chooser without naming a person. In the last one the list was
    // entered while a row was selected, but by the time of the confirmation no row is left to
    // take.
    const std::vector<std::pair<const char*, std::function<void(TListChooserDialog&)>>> answers{
        {"cancelled with a row selected",
         [](TListChooserDialog& chooser) {
             chooser.SetItemIndex(0);
             chooser.cancelButton->click();
         }},
        {"confirmed without a row",
         [](TListChooserDialog& chooser) {
             chooser.SetItemIndex(-1);
             chooser.chooseButton->click();
         }},
        {"the list entered with a row, then the row unselected",
         [](TListChooserDialog& chooser) {
             chooser.SetItemIndex(0);
             chooser.EntriesListEnter();
             chooser.SetItemIndex(-1);
             chooser.chooseButton->click();
         }},
    };
    for (const auto& [name, answer] : answers) {
        SCOPED_TRACE(name);
        // The callback refers to the table's function, which is still alive because the click
        // below uses the callback up.
        Answer([&answer](QDialog& dialog) { answer(static_cast<TListChooserDialog&>(dialog)); });
        dialogs.BiorhythmDialog.fromListButton->click();
        EXPECT_EQ(TextsOf(dialogs.BiorhythmDialog.Person()), firstTexts);
    }
    // The flag set by entering the list with a row selected is an answer of its own, even when
    // the chooser is then closed by its close box.
    Answer([](QDialog& dialog) {
        auto& chooser = static_cast<TListChooserDialog&>(dialog);
        chooser.SetItemIndex(0);
        chooser.EntriesListEnter();
        chooser.close();
    });
    // This has to come after the loop, since it fills the fields that the loop expects to hold
    // their starting texts.
    dialogs.BiorhythmDialog.fromListButton->click();
    EXPECT_EQ(TextsOf(dialogs.BiorhythmDialog.Person()),
              (TGroupTexts{"A", "05", "03", "1980", "10"}));
}

// Back from the chooser, whatever it answered, the keys are on "Пуск" again: Enter starts the
// chart, it does not open the chooser anew (which would find no answer here and fail).
TEST_F(InputDialogs, BackFromTheChooserEnterStartsTheChart) {
    list.ReplaceEntries({QByteArray("05.03.1980\xe3, 10\xf7. A")});
    TBiorhythmDialog& biorhythm = dialogs.BiorhythmDialog;
    TCompatibilityDialog& compatibility = dialogs.CompatibilityDialog;
    struct TCase {
        const char* Name;
        TInputDialog& Dialog;
        QPushButton* FromList;
        QPushButton* Start;
        int Row; // chosen, or -1 for "Отмена"
    };
    const std::vector<TCase> cases{
        {"a person taken", biorhythm, biorhythm.fromListButton, biorhythm.startButton, 0},
        {"the chooser cancelled", biorhythm, biorhythm.fromListButton, biorhythm.startButton, -1},
        {"the first person", compatibility, compatibility.firstFromListButton,
         compatibility.startButton, 0},
        {"the second person", compatibility, compatibility.secondFromListButton,
         compatibility.startButton, -1},
    };
    for (const TCase& row : cases) {
        SCOPED_TRACE(row.Name);
        row.Dialog.show();
        row.Dialog.activateWindow();
        // Key presses and focus need an active window, so the row stops here if the window never
        // becomes active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&row.Dialog));
        // Puts the focus on the list button, as a keyboard user would. Without a deliberate move
        // back to the start button, the focus could still be here after the chooser closes.
        row.FromList->setFocus(Qt::TabFocusReason);
        Answer([&row](QDialog& dialog) {
            auto& chooser = static_cast<TListChooserDialog&>(dialog);
            chooser.SetItemIndex(row.Row);
            if (row.Row >= 0)
                chooser.chooseButton->click();
            else
                chooser.cancelButton->click();
        });
        // Space presses the focused button, and the call returns after the chooser has been
        // answered. The empty queue checked next shows that the chooser was really opened.
        QTest::keyClick(row.FromList, Qt::Key_Space);
        EXPECT_TRUE(toolkit.ModalAnswers.empty());
        EXPECT_EQ(row.Dialog.focusWidget(), row.Start);
        // Created after the chooser has closed, so it counts only the acceptance caused by Enter.
        QSignalSpy started(&row.Dialog, &QDialog::accepted);
        QTest::keyClick(row.Dialog.focusWidget(), Qt::Key_Return);
        EXPECT_EQ(started.size(), 1);
        EXPECT_FALSE(row.Dialog.isVisible());
    }
}

TEST_F(InputDialogs, AddingBuildsAnEntryFromTheFieldTextsEveryTime) {
    TBiorhythmDialog& dialog = dialogs.BiorhythmDialog;
    // Only day and month are set. The name, the year 2000 and the hour 12 in the expected entry
    // are the starting texts, and the blank in " 7" becomes a zero.
    dialog.birthDayField->SetMaskedText(QStringLiteral(" 7"));
    dialog.birthMonthField->SetMaskedText(QStringLiteral("11"));
    dialog.intoListButton->click();
    // The second click adds an equal entry: duplicates are kept, not merged.
    dialog.intoListButton->click();
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.List().DisplayText(0), QStringLiteral("07.11.2000г, 12ч. имя человека"));
    EXPECT_EQ(list.List().DisplayText(1), list.List().DisplayText(0));
    // The chooser's own list widget follows the document without being opened.
    EXPECT_EQ(dialogs.ListChooserDialog.entriesList->count(), 2);
    EXPECT_TRUE(list.Modified());

    TCompatibilityDialog& second = dialogs.CompatibilityDialog;
    // Blanks are handled differently by place: " 5" and "3 " both become one digit with a leading
    // zero, 05 and 03. The year " 980" becomes 0980, and an hour of two blanks becomes 00.
    second.birthDayField->SetMaskedText(QStringLiteral(" 5"));
    second.birthMonthField->SetMaskedText(QStringLiteral("3 "));
    second.birthYearField->SetMaskedText(QStringLiteral(" 980"));
    second.birthHourField->SetMaskedText(QStringLiteral("  "));
    second.nameField->setText(QStringLiteral("Сосна"));
    second.firstIntoListButton->click();
    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(list.List().At(2), QByteArray("05.03.0980\xe3, 00\xf7. \xd1\xee\xf1\xed\xe0"));
    EXPECT_EQ(dialogs.ListChooserDialog.entriesList->item(2)->text(), list.List().DisplayText(2));
    // Neither the year 0980 nor the hour 00 led to a message, so both pass the checks made before
    // adding.
    EXPECT_TRUE(toolkit.Messages.empty());
}

// "доб.в список" makes the checks and shows the messages of "Пуск" for the entry it would add:
// a person no chart can be drawn from never enters the list.
TEST_F(InputDialogs, AddingRefusesWhatPuskWouldRefuse) {
    struct TCase {
        const char* Name;
        QPushButton* Button;
        TMaskEdit* Day;
        TMaskEdit* Month;
        TMaskEdit* Hour;
        const char* DayText;
        const char* MonthText;
        const char* HourText;
        QString Message;
    };
    TBiorhythmDialog& first = dialogs.BiorhythmDialog;
    TCompatibilityDialog& second = dialogs.CompatibilityDialog;
    // The first row has both day and month at 00 and expects the message about the day, so the day
    // is reported first. 30 February has a day and a month that are each possible, but not
    // together. The second dialog's messages also say which of the two persons is meant.
    const TCase cases[] = {
        {"the fields as they start", first.intoListButton, first.birthDayField,
         first.birthMonthField, first.birthHourField, "00", "00", "12",
         QStringLiteral("неверно задано число даты рождения")},
        {"30 February", first.intoListButton, first.birthDayField, first.birthMonthField,
         first.birthHourField, "30", "02", "12",
         QStringLiteral(
             "неверно задано число даты рождения -\rв феврале не бывает столько дней...")},
        {"month 13", first.intoListButton, first.birthDayField, first.birthMonthField,
         first.birthHourField, "01", "13", "12", QStringLiteral("неверно задан месяц рождения")},
        {"hour 25", first.intoListButton, first.birthDayField, first.birthMonthField,
         first.birthHourField, "01", "01", "25", QStringLiteral("неверно задано время рождения")},
        {"the second person's day", second.secondIntoListButton, second.secondBirthDayField,
         second.secondBirthMonthField, second.secondBirthHourField, "00", "05", "12",
         QStringLiteral("неверно задано число\rдаты рождения 2-го человека")},
        {"the first person's month", second.firstIntoListButton, second.birthDayField,
         second.birthMonthField, second.birthHourField, "05", "00", "12",
         QStringLiteral("неверно задан месяц\rдаты рождения 1-го человека")},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Emptied for each row, so the single message checked below belongs to this click.
        toolkit.Messages.clear();
        // All three fields are written in every row, because rows share a dialog and would
        // otherwise keep the wrong value of the row before.
        c.Day->SetMaskedText(QString::fromLatin1(c.DayText));
        c.Month->SetMaskedText(QString::fromLatin1(c.MonthText));
        c.Hour->SetMaskedText(QString::fromLatin1(c.HourText));
        c.Button->click();
        EXPECT_EQ(list.Count(), 0);
        ASSERT_EQ(toolkit.Messages.size(), 1u);
        EXPECT_EQ(toolkit.Messages.front(), c.Message);
    }
    // A refused entry must not mark the list as changed either.
    EXPECT_FALSE(list.Modified());
}

} // namespace
} // namespace kvarelon
