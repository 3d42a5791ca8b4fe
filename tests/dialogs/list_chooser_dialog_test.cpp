#include "dialogs/list_chooser_dialog.h"
#include "list/birth_list_document.h"
#include "platform/cp1251.h"
#include "support/fake_toolkit.h"
#include "support/qt_print.h"

#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace kvarelon {
namespace {

QByteArray Entry(const char* utf8) {
    return EncodeCp1251(QString::fromUtf8(utf8));
}

class ListChooser : public ::testing::Test {
protected:
    void Fill(std::initializer_list<const char*> entries) {
        std::vector<QByteArray> bytes;
        for (const char* entry : entries)
            bytes.push_back(Entry(entry));
        list.ReplaceEntries(std::move(bytes));
    }

    // The rows as entriesList shows them; they must always be the list's entries.
    QStringList Rows() {
        QStringList rows;
        for (int i = 0; i < dialog.entriesList->count(); ++i)
            rows << dialog.entriesList->item(i)->text();
        QStringList entries;
        for (int i = 0; i < list.Count(); ++i)
            entries << list.List().DisplayText(i);
        EXPECT_EQ(rows, entries) << "entriesList and the list differ";
        return rows;
    }

    QStringList Names() {
        QStringList names;
        for (const QString& row : Rows())
            names << row.mid(18);
        return names;
    }

    // Opens the chooser through Choose, lets act answer in it and returns the answer.
    int ChooseBy(std::function<void(TListChooserDialog&)> act) {
        toolkit.ModalAnswers.push_back([this, act = std::move(act)](QDialog& shown) {
            EXPECT_EQ(&shown, &dialog);
            dialog.show();
            act(dialog);
        });
        const int answer = dialog.Choose(toolkit);
        EXPECT_TRUE(toolkit.ModalAnswers.empty());
        return answer;
    }

    TFakeToolkit toolkit;
    TBirthListDocument list;
    TListChooserDialog dialog{list};
};

TEST_F(ListChooser, TheThreeSortsGiveTheirOrders) {
    struct TCase {
        const char* Name;
        void (TListChooserDialog::*Command)();
        std::vector<const char*> Entries;
        QStringList Expected;
    };
    const std::vector<TCase> cases{
        {"by name, letter case ignored, equal names by date",
         &TListChooserDialog::SortByNameButtonClick,
         {"05.03.1980г, 10ч. берег", "01.01.1990г, 08ч. Арка", "12.12.1975г, 23ч. арка"},
         {"01.01.1990г, 08ч. Арка", "12.12.1975г, 23ч. арка", "05.03.1980г, 10ч. берег"}},
        {"by name, an entry without a name first, \"ё\" as \"е\", Cyrillic before Latin",
         &TListChooserDialog::SortByNameButtonClick,
         {"01.01.1990г, 08ч. Zeta", "02.02.1992г, 02ч. ёж", "03.03.1993г, 03ч.",
          "04.04.1994г, 04ч. Ель", "05.05.1995г, 05ч. жук"},
         {"03.03.1993г, 03ч.", "02.02.1992г, 02ч. ёж", "04.04.1994г, 04ч. Ель",
          "05.05.1995г, 05ч. жук", "01.01.1990г, 08ч. Zeta"}},
        {"by birthday, month before day",
         &TListChooserDialog::SortByBirthdayButtonClick,
         {"05.03.1980г, 10ч. А", "28.02.1990г, 08ч. Б", "05.03.1975г, 23ч. В"},
         {"28.02.1990г, 08ч. Б", "05.03.1975г, 23ч. В", "05.03.1980г, 10ч. А"}},
        {"by age, the oldest first",
         &TListChooserDialog::SortByAgeButtonClick,
         {"05.03.1980г, 10ч. А", "28.02.1990г, 08ч. Б", "05.03.1975г, 23ч. В"},
         {"05.03.1975г, 23ч. В", "05.03.1980г, 10ч. А", "28.02.1990г, 08ч. Б"}},
        {"by age, equal moments by name, the hour counts",
         &TListChooserDialog::SortByAgeButtonClick,
         {"01.01.2000г, 12ч. Я", "01.01.2000г, 11ч. Юг", "01.01.2000г, 12ч. А"},
         {"01.01.2000г, 11ч. Юг", "01.01.2000г, 12ч. А", "01.01.2000г, 12ч. Я"}},
    };
    for (const TCase& row : cases) {
        SCOPED_TRACE(row.Name);
        std::vector<QByteArray> entries;
        for (const char* entry : row.Entries)
            entries.push_back(Entry(entry));
        list.ReplaceEntries(entries);
        (dialog.*row.Command)();
        EXPECT_EQ(Rows(), row.Expected);
        EXPECT_TRUE(list.List().Sorted());
    }
}

TEST_F(ListChooser, EverySortRestoresEveryEntryByteForByte) {
    // Short, odd and undecodable entries as well as ordinary ones.
    std::vector<QByteArray> entries{
        Entry("05.03.1980г, 10ч. Клён"),
        Entry("05.03.1980г. 10ч, Клён"),
        QByteArray("99.99.0000\xe3, 99\xf7. \x98\x98"),
        Entry("07.11.1955г, 23ч."),
        Entry("07.11.1955г, 23ч. "),
        Entry("123.01.2000г, 07ч. Б"),
        Entry("01.0"),
        QByteArray(),
        Entry("31.12.1999г, 24ч.   пробелы  "),
    };
    std::vector<QByteArray> expected = entries;
    std::sort(expected.begin(), expected.end());
    list.ReplaceEntries(entries);
    for (void (TListChooserDialog::*command)() :
         {&TListChooserDialog::SortByNameButtonClick,
          &TListChooserDialog::SortByBirthdayButtonClick, &TListChooserDialog::SortByAgeButtonClick,
          &TListChooserDialog::SortByNameButtonClick}) {
        (dialog.*command)();
        std::vector<QByteArray> now = list.Entries();
        std::sort(now.begin(), now.end());
        EXPECT_EQ(now, expected);
        Rows();
    }
}

TEST_F(ListChooser, SortingAnEmptyListDoesNothing) {
    dialog.SortByNameButtonClick();
    dialog.SortByBirthdayButtonClick();
    dialog.SortByAgeButtonClick();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(dialog.entriesList->count(), 0);
    EXPECT_EQ(dialog.ItemIndex(), -1);
}

TEST_F(ListChooser, ASortKeepsTheSelectedAndTheFirstVisibleRowIndexes) {
    std::vector<QByteArray> entries;
    for (int i = 0; i < 200; ++i)
        entries.push_back(Entry(QStringLiteral("01.01.%1г, 00ч. Имя %2")
                                    .arg(2199 - i)
                                    .arg(i, 3, 10, QLatin1Char('0'))
                                    .toUtf8()
                                    .constData()));
    list.ReplaceEntries(entries);
    dialog.show();
    dialog.SetItemIndex(120);
    dialog.SetTopIndex(110);
    ASSERT_EQ(dialog.TopIndex(), 110);
    const QString before = dialog.entriesList->item(120)->text();
    dialog.SortByAgeButtonClick(); // by age: the order turns round
    EXPECT_EQ(dialog.ItemIndex(), 120);
    EXPECT_EQ(dialog.TopIndex(), 110);
    EXPECT_NE(dialog.entriesList->item(120)->text(), before);
    EXPECT_EQ(dialog.entriesList->item(0)->text(), QStringLiteral("01.01.2000г, 00ч. Имя 199"));
    dialog.hide();
}

TEST_F(ListChooser, SelectionAndScrollPositionCarryOverBetweenOpenings) {
    std::vector<QByteArray> entries;
    for (int i = 0; i < 100; ++i)
        entries.push_back(
            Entry(QStringLiteral("01.01.2000г, 00ч. %1").arg(i, 3, 10, QLatin1Char('0')).toUtf8()));
    list.ReplaceEntries(entries);
    dialog.show();
    dialog.SetItemIndex(57);
    dialog.SetTopIndex(50);
    dialog.cancelButton->click();
    EXPECT_FALSE(dialog.isVisible());
    dialog.show();
    EXPECT_EQ(dialog.ItemIndex(), 57);
    EXPECT_EQ(dialog.TopIndex(), 50);
    dialog.hide();

    // An entry added in sorted mode before the selected one moves the selection with its entry.
    dialog.SortByNameButtonClick();
    list.Add(Entry("01.01.2000г, 00ч. 000а"));
    EXPECT_EQ(dialog.ItemIndex(), 58);
    EXPECT_EQ(dialog.entriesList->item(58)->text(), QStringLiteral("01.01.2000г, 00ч. 057"));
    EXPECT_EQ(Rows().at(1), QStringLiteral("01.01.2000г, 00ч. 000а"));

    // Loading another list starts without a selection at the top.
    Fill({"02.02.2002г, 02ч. Б", "01.01.2001г, 01ч. А"});
    EXPECT_EQ(dialog.ItemIndex(), -1);
    EXPECT_EQ(dialog.TopIndex(), 0);
    // Still in sorted mode: the loaded entries stand in whole-text order.
    EXPECT_EQ(Rows(), (QStringList{"01.01.2001г, 01ч. А", "02.02.2002г, 02ч. Б"}));
}

TEST_F(ListChooser, AddingOutsideSortedModeAppends) {
    Fill({"05.03.1980г, 10ч. Б"});
    dialog.SetItemIndex(0);
    list.Add(Entry("01.01.1970г, 00ч. А"));
    EXPECT_EQ(Rows(), (QStringList{"05.03.1980г, 10ч. Б", "01.01.1970г, 00ч. А"}));
    EXPECT_EQ(dialog.ItemIndex(), 0);
}

// Every deletion marks the list, the one that empties it too: the file still holds the entry.
TEST_F(ListChooser, DeleteRemovesTheSelectedRowAndMarksTheList) {
    Fill({"05.03.1980г, 10ч. А", "28.02.1990г, 08ч. Б"});
    ASSERT_FALSE(list.Modified());

    dialog.SetItemIndex(-1);
    dialog.DeleteButtonClick();
    EXPECT_EQ(list.Count(), 2);
    EXPECT_FALSE(list.Modified());

    dialog.SetItemIndex(0);
    dialog.DeleteButtonClick();
    EXPECT_EQ(Rows(), QStringList{"28.02.1990г, 08ч. Б"});
    EXPECT_TRUE(list.Modified());
    EXPECT_EQ(dialog.ItemIndex(), -1);

    // Saved, then emptied: marked again.
    QTemporaryDir folder;
    ASSERT_TRUE(list.Save(folder.filePath(QStringLiteral("a.brm"))).Ok());
    ASSERT_FALSE(list.Modified());
    dialog.SetItemIndex(0);
    dialog.DeleteButtonClick();
    EXPECT_EQ(Rows(), QStringList());
    EXPECT_TRUE(list.Modified());
}

// Ctrl+Z in the chooser undoes the last edit of the list, Ctrl+Shift+Z redoes it: a deleted
// entry comes back at its row, selected (the view scrolled to it), and a sort is taken back
// with the selection and the first visible row at their indexes, as a sort keeps them.
TEST_F(ListChooser, CtrlZTakesAnEditBackAndCtrlShiftZDoesItAgain) {
    std::vector<QByteArray> entries;
    for (int i = 0; i < 60; ++i)
        entries.push_back(Entry(QStringLiteral("01.01.%1г, 00ч. Имя %2")
                                    .arg(2059 - i)
                                    .arg(i, 2, 10, QLatin1Char('0'))
                                    .toUtf8()
                                    .constData()));
    list.ReplaceEntries(entries);
    const QStringList saved = Rows();
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    const auto press = [this](Qt::KeyboardModifiers modifiers) {
        QTest::keyClick(dialog.entriesList, Qt::Key_Z, modifiers);
    };

    dialog.SetItemIndex(45);
    dialog.DeleteButtonClick();
    dialog.SetTopIndex(0);
    dialog.SetItemIndex(3);
    press(Qt::ControlModifier);
    EXPECT_EQ(Rows(), saved);
    EXPECT_EQ(dialog.ItemIndex(), 45);
    EXPECT_FALSE(dialog.entriesList->visualRect(dialog.entriesList->model()->index(45, 0))
                     .intersected(dialog.entriesList->viewport()->rect())
                     .isEmpty());
    EXPECT_FALSE(list.Modified());
    press(Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Rows().size(), 59);
    EXPECT_FALSE(Rows().contains(saved.at(45)));
    EXPECT_TRUE(list.Modified());
    press(Qt::ControlModifier);

    dialog.SetItemIndex(7);
    dialog.SetTopIndex(4);
    dialog.SortByAgeButtonClick(); // the order turns round
    ASSERT_NE(Rows(), saved);
    press(Qt::ControlModifier);
    EXPECT_EQ(Rows(), saved);
    EXPECT_EQ(dialog.ItemIndex(), 7);
    EXPECT_EQ(dialog.TopIndex(), 4);
    EXPECT_FALSE(list.Modified());
    press(Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Rows().front(), saved.back());
    EXPECT_EQ(dialog.ItemIndex(), 7);
    dialog.hide();
}

// The answer is the selected row when the opening ended with a choice: "Выбрать" with a row,
// or the list entered with a row selected, whatever closed the dialog then, as long as a row
// is still selected. "Отмена" takes the choice back.
TEST_F(ListChooser, ChoosingNeedsASelectedRowAndCancelTakesTheChoiceBack) {
    Fill({"05.03.1980г, 10ч. А", "28.02.1990г, 08ч. Б"});
    struct TCase {
        const char* Name;
        std::function<void(TListChooserDialog&)> Act;
        int Answer;
        int Result;
    };
    const std::vector<TCase> cases{
        {"choose with a row",
         [](TListChooserDialog& chooser) {
             chooser.SetItemIndex(1);
             chooser.chooseButton->click();
         },
         1, QDialog::Accepted},
        {"choose without a row",
         [](TListChooserDialog& chooser) {
             chooser.SetItemIndex(-1);
             chooser.chooseButton->click();
         },
         -1, QDialog::Accepted},
        {"the list entered with a row, closed by the close box",
         [](TListChooserDialog& chooser) {
             chooser.SetItemIndex(0);
             chooser.EntriesListEnter();
             chooser.close();
         },
         0, QDialog::Rejected},
        {"the list entered with a row, then the row unselected and chosen",
         [](TListChooserDialog& chooser) {
             chooser.SetItemIndex(0);
             chooser.EntriesListEnter();
             chooser.SetItemIndex(-1);
             chooser.chooseButton->click();
         },
         -1, QDialog::Accepted},
        {"cancel after entering the list with a row",
         [](TListChooserDialog& chooser) {
             chooser.SetItemIndex(1);
             chooser.EntriesListEnter();
             chooser.cancelButton->click();
         },
         -1, QDialog::Rejected},
        // The choice of the opening before does not count in this one.
        {"closed by the close box with a row, the list not entered",
         [](TListChooserDialog& chooser) {
             chooser.SetItemIndex(1);
             chooser.close();
         },
         -1, QDialog::Rejected},
    };
    for (const TCase& row : cases) {
        SCOPED_TRACE(row.Name);
        // Each case follows an opening that ended with a choice.
        ASSERT_EQ(ChooseBy([](TListChooserDialog& chooser) {
                      chooser.SetItemIndex(0);
                      chooser.chooseButton->click();
                  }),
                  0);
        EXPECT_EQ(ChooseBy(row.Act), row.Answer);
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(dialog.result(), row.Result);
    }
}

// Entering the list by a click or by the Tab key while a row is selected is a choice; the
// dialog is closed by its close box afterwards, which leaves the answer as it stands. Each
// opening starts without a selection, so that the list's getting the focus back as the dialog
// shows is no choice.
TEST_F(ListChooser, EnteringTheListWithARowSelectedIsAChoice) {
    Fill({"05.03.1980г, 10ч. А", "28.02.1990г, 08ч. Б"});
    const auto activate = [this](TListChooserDialog& chooser) {
        EXPECT_EQ(dialog.ItemIndex(), -1);
        chooser.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&chooser));
        chooser.chooseButton->setFocus(Qt::TabFocusReason);
    };

    // A click on a row of the list without a selection enters the list before the row is
    // selected: no choice.
    EXPECT_EQ(ChooseBy([&](TListChooserDialog& chooser) {
                  activate(chooser);
                  chooser.SetItemIndex(-1);
                  TListBox* listBox = chooser.entriesList;
                  const QRect second = listBox->visualItemRect(listBox->item(1));
                  QTest::mouseClick(listBox->viewport(), Qt::LeftButton, Qt::NoModifier,
                                    second.center());
                  EXPECT_EQ(chooser.ItemIndex(), 1);
                  chooser.close();
              }),
              -1);

    // Tabbing into the list while a row is selected is one.
    dialog.SetItemIndex(-1);
    EXPECT_EQ(ChooseBy([&](TListChooserDialog& chooser) {
                  activate(chooser);
                  chooser.SetItemIndex(1);
                  QTest::keyClick(chooser.chooseButton, Qt::Key_Tab); // to cancelButton
                  QTest::keyClick(chooser.cancelButton, Qt::Key_Tab); // into the list
                  EXPECT_TRUE(chooser.entriesList->hasFocus());
                  chooser.close();
              }),
              1);

    // Without a selection, entering changes nothing, even when a row is selected later.
    dialog.SetItemIndex(-1);
    EXPECT_EQ(ChooseBy([&](TListChooserDialog& chooser) {
                  activate(chooser);
                  chooser.SetItemIndex(-1);
                  chooser.entriesList->setFocus(Qt::TabFocusReason);
                  chooser.SetItemIndex(0);
                  chooser.close();
              }),
              -1);
}

// The keyboard alone finishes the chooser: Tab into the list stands on a row and selects it,
// the arrows move the selection, and Enter takes the row the keys chose. Shift+Tab back into
// the list does the same; "Выбрать" with no row in the list still takes nothing.
TEST_F(ListChooser, TheKeysChooseTheRowTheyStandOn) {
    Fill({"05.03.1980г, 10ч. А", "28.02.1990г, 08ч. Б", "01.01.1970г, 08ч. В",
          "12.12.1975г, 23ч. Г"});
    const auto keys = [this](std::function<void(TListChooserDialog&)> walk) {
        dialog.SetItemIndex(-1);
        return ChooseBy([&](TListChooserDialog& chooser) {
            chooser.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&chooser));
            chooser.chooseButton->setFocus(Qt::TabFocusReason);
            walk(chooser);
            if (chooser.isVisible()) // Enter went nowhere: the test fails below
                chooser.close();
        });
    };
    const auto press = [](Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    };

    EXPECT_EQ(keys([&](TListChooserDialog& chooser) {
                  press(Qt::Key_Tab); // to "Отмена"
                  press(Qt::Key_Tab); // into the list, on its first row
                  EXPECT_TRUE(chooser.entriesList->hasFocus());
                  EXPECT_EQ(chooser.ItemIndex(), 0);
                  press(Qt::Key_Return);
              }),
              0);
    EXPECT_EQ(keys([&](TListChooserDialog& chooser) {
                  press(Qt::Key_Tab);
                  press(Qt::Key_Tab);
                  press(Qt::Key_Down);
                  press(Qt::Key_Down);
                  EXPECT_EQ(chooser.ItemIndex(), 2);
                  press(Qt::Key_Return);
              }),
              2);
    // Backwards from "по алфавиту" into the list, End, Up and the keypad's Enter.
    EXPECT_EQ(keys([&](TListChooserDialog& chooser) {
                  chooser.sortByNameButton->setFocus(Qt::TabFocusReason);
                  press(Qt::Key_Backtab);
                  EXPECT_TRUE(chooser.entriesList->hasFocus());
                  press(Qt::Key_End);
                  press(Qt::Key_Up);
                  press(Qt::Key_Enter);
              }),
              2);

    list.ReplaceEntries({});
    EXPECT_EQ(keys([&](TListChooserDialog& chooser) {
                  press(Qt::Key_Tab);
                  press(Qt::Key_Tab);
                  EXPECT_TRUE(chooser.entriesList->hasFocus());
                  press(Qt::Key_Return);
                  EXPECT_FALSE(chooser.isVisible());
              }),
              -1);
    EXPECT_TRUE(toolkit.Messages.empty());
}

// After a deletion the keys go on from the row that took the deleted one's place (from the new
// last row when the last one went), not from the top: that row is selected once the keys are
// back in the list, at once when they never left it (the deletion by its mnemonic).
TEST_F(ListChooser, AfterADeletionTheKeysGoOnFromTheNextRow) {
    struct TCase {
        const char* Name;
        int Deleted;
        bool KeysInList;
        Qt::Key Key;
        QString Selected; // after the key
    };
    const QString a = QStringLiteral("05.03.1980г, 10ч. А");
    const QString b = QStringLiteral("28.02.1990г, 08ч. Б");
    const QString c = QStringLiteral("01.01.1970г, 08ч. В");
    const QString d = QStringLiteral("12.12.1975г, 23ч. Г");
    const std::vector<TCase> cases{
        {"Down from the row after the deleted one", 1, false, Qt::Key_Down, d},
        {"Up from the row after the deleted one", 1, false, Qt::Key_Up, a},
        {"End to the last row", 0, false, Qt::Key_End, d},
        {"Home to the first row", 2, false, Qt::Key_Home, a},
        {"the last row deleted: Up from the new last one", 3, false, Qt::Key_Up, b},
        {"deleted with the keys in the list, then Up", 2, true, Qt::Key_Up, b},
    };
    for (const TCase& row : cases) {
        SCOPED_TRACE(row.Name);
        Fill({"05.03.1980г, 10ч. А", "28.02.1990г, 08ч. Б", "01.01.1970г, 08ч. В",
              "12.12.1975г, 23ч. Г"});
        ChooseBy([&](TListChooserDialog& chooser) {
            chooser.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&chooser));
            TListBox* rows = chooser.entriesList;
            rows->setFocus(Qt::TabFocusReason);
            chooser.SetItemIndex(row.Deleted);
            const int follower = std::min(row.Deleted, 2);
            if (row.KeysInList) {
                // "&Удалить" by its mnemonic: the keys stay in the list.
                // (QTest's key names hold no Cyrillic; this is its way to the shortcuts.)
                ASSERT_TRUE(qt_sendShortcutOverrideEvent(rows, 0, u'У', Qt::AltModifier,
                                                         QStringLiteral("у")));
                EXPECT_TRUE(QTest::qWaitFor([rows] { return rows->count() == 3; }));
                EXPECT_TRUE(rows->hasFocus());
            } else {
                chooser.deleteButton->setFocus(Qt::TabFocusReason);
                chooser.DeleteButtonClick();
                EXPECT_EQ(chooser.ItemIndex(), -1);
                rows->setFocus(Qt::BacktabFocusReason);
            }
            EXPECT_EQ(chooser.ItemIndex(), follower);
            QTest::keyClick(rows, row.Key);
            ASSERT_GE(chooser.ItemIndex(), 0);
            EXPECT_EQ(rows->item(chooser.ItemIndex())->text(), row.Selected);
            chooser.cancelButton->click();
        });
    }
}

} // namespace
} // namespace kvarelon
