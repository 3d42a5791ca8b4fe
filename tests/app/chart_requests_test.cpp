/*
 * Drives the main window's biorhythm and compatibility requests from the click to the resulting
 * chart state. A test first queues what the user will do with the modal dialogs, then starts the
 * request, and afterwards reads the recorded messages, the dialog count and the shared
 * TChartState. Answers are queued in the order the dialogs open, including a list chooser opened
 * from inside another dialog. The state, the dialogs' texts and the counters outlive a request, so
 * a test that makes several requests has to clear or count in what the earlier ones left. The last
 * test replaces the queue with real modal loops driven by a timer.
 */
#include "app/main_window.h"
#include "dialogs/dialogs.h"
#include "list/birth_list_document.h"
#include "platform/cp1251.h"
#include "platform/qt_canvas.h"
#include "support/fake_toolkit.h"
#include "support/qt_print.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QDate>
#include <QImage>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace kvarelon {
namespace {

const QString DayMessage = QStringLiteral("неверно задано число даты рождения");
// The \r is part of the message and is compared like any other character, so a changed line break
// fails the tests as a changed word does.
const QString FebruaryMessage =
    QStringLiteral("неверно задано число даты рождения -\rв феврале не бывает столько дней...");
const QString MonthMessage = QStringLiteral("неверно задан месяц рождения");
const QString HourMessage = QStringLiteral("неверно задано время рождения");

// The texts of a person's four masked fields.
struct TBirthTexts {
    // Plain char texts, converted with fromLatin1, so they can hold digits and spaces but no
    // Cyrillic. A blank field is written as spaces of the field's width, "  " or "    ".
    const char* Day;
    const char* Month;
    const char* Year;
    const char* Hour;
};

// Puts the four texts in as whole strings, spaces included, so a test can place a gap such as "1 9
// " that typing or pasting would close up. It works on either dialog, since both hand out their
// people as TPersonFields.
void SetBirth(const TPersonFields& group, const TBirthTexts& birth) {
    group.Day->SetMaskedText(QString::fromLatin1(birth.Day));
    group.Month->SetMaskedText(QString::fromLatin1(birth.Month));
    group.Year->SetMaskedText(QString::fromLatin1(birth.Year));
    group.Hour->SetMaskedText(QString::fromLatin1(birth.Hour));
}

// Sends the characters one by one as key events that carry the text itself. QTest::keyClicks
// reduces its text to Latin-1, so a Cyrillic name would not survive it.
void TypeText(QWidget* widget, const QString& text) {
    for (const QChar character : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(character),
                            Qt::NoModifier);
}

// The main window with its dialogs and a fake toolkit that answers modal dialogs from a queue and
// records messages instead of showing them. googletest builds a new fixture for each test, so
// tests share no state; requests within one test do.
class ChartRequests : public ::testing::Test {
protected:
    // The body runs after the default member initialisers, so the dialogs declared at the end of
    // the class already exist when the window gets them.
    ChartRequests() {
        window.AttachDialogs(dialogs.BiorhythmDialog, dialogs.CompatibilityDialog,
                             dialogs.ListChooserDialog, dialogs.SavePromptDialog);
    }

    // The next modal dialog is shown as the real modal loop shows it (its show handler runs),
    // then the user acts on it.
    template <typename TDialog> void Answer(std::function<void(TDialog&)> act) {
        // The action is stored and runs later, inside the request. If the dialog that opens is of
        // another type, the ASSERT leaves this lambda before the action runs, so the test fails
        // here rather than acting on the wrong object.
        toolkit.ModalAnswers.push_back([act = std::move(act)](QDialog& dialog) {
            dialog.show();
            auto* typed = dynamic_cast<TDialog*>(&dialog);
            ASSERT_NE(typed, nullptr) << "another dialog was shown";
            act(*typed);
        });
    }

    // The texts are captured by value because the answer runs after this call has returned. That
    // copies just the pointers, so the strings must live until the request ends, as string
    // literals do.
    void Confirm1(const TBirthTexts& birth) {
        Answer<TBiorhythmDialog>([birth](TBiorhythmDialog& dialog) {
            SetBirth(dialog.Person(), birth);
            dialog.startButton->click();
        });
    }

    // Usually queued after a Confirm1 that must fail: the dialog comes back after the message, and
    // that second opening needs an answer of its own to end the request.
    void Cancel1() {
        Answer<TBiorhythmDialog>([](TBiorhythmDialog& dialog) { dialog.cancelButton->click(); });
    }

    void Confirm2(const TBirthTexts& first, const TBirthTexts& second) {
        Answer<TCompatibilityDialog>([first, second](TCompatibilityDialog& dialog) {
            SetBirth(dialog.Person1(), first);
            SetBirth(dialog.Person2(), second);
            dialog.startButton->click();
        });
    }

    // The item must be the object name of an action below the window: findChild gives null for an
    // unknown name, and the result is used directly.
    bool Enabled(const char* item) const {
        return window.findChild<QAction*>(QString::fromLatin1(item))->isEnabled();
    }

    // Declaration order matters from here on. The window is built on the toolkit and the state,
    // the list is taken from the window, and the dialogs are built on the toolkit and the list;
    // members are destroyed in reverse, so the dialogs go before what they were built on.
    TFakeToolkit toolkit;
    TChartState state;
    TfmBior window{state, toolkit};
    TBirthListDocument& list = window.ListDocument();
    TDialogs dialogs{toolkit, list};
};

// The checks run in the order day, February, month, hour, and the first failure ends them: day 00
// with month 13 and hour 25 gives the day message alone. The day is held against 1 to 31 for any
// month but February, so 31.04 passes, and February allows 29 without looking at the year, so
// 29.02.2001 passes as well.
TEST_F(ChartRequests, BiorhythmChecksReportOnlyTheFirstFailure) {
    struct TCase {
        TBirthTexts Birth;
        QString Message; // empty: the request draws the chart
    };
    // Valid rows stand between failing ones, so a failing row such as 30.00 also shows that the
    // chart drawn by the row before it is given up.
    const std::vector<TCase> cases{
        {{"00", "03", "2000", "12"}, DayMessage},
        {{"32", "03", "2000", "12"}, DayMessage},
        {{"30", "02", "2001", "12"}, FebruaryMessage},
        {{"29", "02", "2001", "12"}, {}},
        {{"30", "00", "2000", "12"}, MonthMessage},
        {{"31", "04", "2000", "12"}, {}},
        {{"05", "13", "2000", "12"}, MonthMessage},
        {{"05", "03", "2000", "25"}, HourMessage},
        {{"05", "03", "2000", "24"}, {}},
        {{"05", "03", "2000", "00"}, {}},
        {{"00", "13", "2000", "25"}, DayMessage},
        {{"31", "02", "2000", "99"}, FebruaryMessage},
        {{"12", "99", "2000", "99"}, MonthMessage},
    };
    for (const TCase& row : cases) {
        SCOPED_TRACE(testing::Message()
                     << row.Birth.Day << "." << row.Birth.Month << " " << row.Birth.Hour << "h");
        // Messages and the dialog count add up over requests, so without this reset a row would be
        // compared with the results of the rows before it.
        toolkit.Messages.clear();
        toolkit.ModalCount = 0;
        Confirm1(row.Birth);
        if (!row.Message.isEmpty())
            Cancel1();
        window.BiorhythmButtonClick();
        // An answer left over would mean that a dialog did not open as often as expected, and it
        // would then be used up by the next row.
        EXPECT_TRUE(toolkit.ModalAnswers.empty());
        if (row.Message.isEmpty()) {
            EXPECT_TRUE(toolkit.Messages.empty());
            EXPECT_EQ(toolkit.ModalCount, 1);
            EXPECT_EQ(state.ChartMode, TChartMode::cmBiorhythm);
            EXPECT_EQ(state.InputState, TInputState::isValid);
        } else {
            EXPECT_EQ(toolkit.Messages, std::vector<QString>{row.Message});
            // One opening for the rejected data and one that comes back after the message and is
            // cancelled.
            EXPECT_EQ(toolkit.ModalCount, 2);
            EXPECT_EQ(state.ChartMode, TChartMode::cmNone);
            EXPECT_EQ(state.InputState, TInputState::isCancelled);
        }
    }
}

TEST_F(ChartRequests, TheDialogComesBackAfterEachMessageUntilTheDataPass) {
    Confirm1({"00", "00", "2000", "12"});
    Confirm1({"30", "02", "2000", "12"});
    Confirm1({"30", "14", "2000", "12"});
    Confirm1({"30", "11", "2000", "30"});
    Confirm1({"30", "11", "1970", "24"});
    window.BiorhythmButtonClick();
    EXPECT_EQ(toolkit.Messages,
              (std::vector<QString>{DayMessage, FebruaryMessage, MonthMessage, HourMessage}));
    EXPECT_EQ(toolkit.ModalCount, 5);
    EXPECT_EQ(state.ChartMode, TChartMode::cmBiorhythm);
    EXPECT_EQ(state.InputState, TInputState::isValid);
    EXPECT_EQ(state.BioBirth.Day, 30);
    EXPECT_EQ(state.BioBirth.Month, 11);
    EXPECT_EQ(state.BioBirth.Year, 1970);
    EXPECT_EQ(state.BioBirth.Hour, 24);
}

// The first attempt changes the name alone, so the dialog's starting day is what fails. The second
// corrects day and month; the 2000 and 12 of the caption are starting texts nobody touched, and
// the name typed before the failure is still in force.
TEST_F(ChartRequests, TheFirstTextsFailOnDay00ThenTheCaptionFollowsTheFixedFields) {
    EXPECT_EQ(state.Year, 2026);
    Answer<TBiorhythmDialog>([](TBiorhythmDialog& dialog) {
        EXPECT_EQ(dialog.targetYearField->MaskedText(), QStringLiteral("2026"));
        dialog.nameField->setFocus();
        dialog.nameField->selectAll();
        TypeText(dialog.nameField, QStringLiteral("Клён"));
        dialog.startButton->click();
    });
    Answer<TBiorhythmDialog>([](TBiorhythmDialog& dialog) {
        // Selecting the text first makes the typed digit replace what the field holds instead of
        // being added to it. One digit is enough: the caption shows 5.3, without leading zeros.
        dialog.birthDayField->setFocus();
        dialog.birthDayField->selectAll();
        QTest::keyClicks(dialog.birthDayField, "5");
        dialog.birthMonthField->selectAll();
        QTest::keyClicks(dialog.birthMonthField, "3");
        dialog.startButton->click();
    });
    window.BiorhythmButtonClick();
    EXPECT_EQ(toolkit.Messages, std::vector<QString>{DayMessage});
    EXPECT_EQ(state.BioName, QStringLiteral("Клён"));
    EXPECT_EQ(state.BioCaption, QStringLiteral("Клён  5.3.2000г__12ч"));
    EXPECT_EQ(state.ChartMode, TChartMode::cmBiorhythm);
    EXPECT_EQ(state.Year, 2026);
}

// A field's text counts when it holds exactly one run of digits, spaces around it ignored: " 4" is
// read as 4. No number, as in "  ", or two, as in "1 9 ", leaves the value in the state as it was.
TEST_F(ChartRequests, AFieldWithoutExactlyOneNumberKeepsTheStateValue) {
    // At the first request of a run an empty day keeps BioDay at 0.
    Confirm1({"  ", "03", "1980", "10"});
    Cancel1();
    window.BiorhythmButtonClick();
    EXPECT_EQ(toolkit.Messages, std::vector<QString>{DayMessage});
    EXPECT_EQ(state.BioBirth.Day, 0);

    // Gives the state a known year 1980 and hour 7. The next request must keep both, which could
    // not be told from starting values otherwise.
    Confirm1({"05", "03", "1980", "07"});
    window.BiorhythmButtonClick();
    ASSERT_EQ(state.BioBirth.Hour, 7);
    // An empty hour, a month of one digit, a year of two separate digits and an empty target
    // year (the dialog refills it from Year when shown, so the user clears it).
    Answer<TBiorhythmDialog>([](TBiorhythmDialog& dialog) {
        // Day and month hold one number and become 6 and 4. The year's two separate digits and the
        // empty hour are passed over, so 1980 and 7 stay, and the caption mixes new and kept
        // values: 6.4.1980г__7ч.
        SetBirth(dialog.Person(), {"06", " 4", "1 9 ", "  "});
        dialog.targetYearField->SetMaskedText(QStringLiteral("    "));
        dialog.startButton->click();
    });
    window.BiorhythmButtonClick();
    EXPECT_EQ(state.BioBirth.Day, 6);
    EXPECT_EQ(state.BioBirth.Month, 4);
    EXPECT_EQ(state.BioBirth.Year, 1980);
    EXPECT_EQ(state.BioBirth.Hour, 7);
    EXPECT_EQ(state.Year, 2026);
    EXPECT_EQ(state.BioCaption, QStringLiteral("имя человека  6.4.1980г__7ч"));
}

TEST_F(ChartRequests, CancelReadsTheNumbersButNotTheNameAndLeavesTheBackdrop) {
    Answer<TBiorhythmDialog>([](TBiorhythmDialog& dialog) {
        dialog.nameField->setText(QStringLiteral("Клён"));
        SetBirth(dialog.Person(), {"05", "03", "2000", "12"});
        dialog.startButton->click();
    });
    window.BiorhythmButtonClick();
    // A chart has to be up before the cancel, or finding no chart afterwards would prove nothing.
    ASSERT_EQ(state.ChartMode, TChartMode::cmBiorhythm);

    Answer<TBiorhythmDialog>([](TBiorhythmDialog& dialog) {
        dialog.nameField->setText(QStringLiteral("Другой"));
        // A day that would fail the checks: after a cancel nothing is checked.
        SetBirth(dialog.Person(), {"00", "08", "1990", "05"});
        dialog.targetYearField->SetMaskedText(QStringLiteral("2030"));
        dialog.cancelButton->click();
    });
    window.BiorhythmButtonClick();
    EXPECT_TRUE(toolkit.Messages.empty());
    EXPECT_EQ(toolkit.ModalCount, 2);
    EXPECT_EQ(state.InputState, TInputState::isCancelled);
    EXPECT_EQ(state.ChartMode, TChartMode::cmNone);
    EXPECT_EQ(state.Year, 2030);
    // The numbers are taken over even from a cancelled dialog and without a check, so the state
    // can hold a day 0. Code that uses BioBirth has to go by ChartMode, not by the numbers, to
    // know whether there is a chart.
    EXPECT_EQ(state.BioBirth.Day, 0);
    EXPECT_EQ(state.BioBirth.Month, 8);
    EXPECT_EQ(state.BioBirth.Year, 1990);
    EXPECT_EQ(state.BioBirth.Hour, 5);
    EXPECT_EQ(state.BioName, QStringLiteral("Клён"));
    // The caption is rebuilt on a cancel from the name of the last confirmed request and the
    // numbers just read, so it belongs to neither set of inputs alone.
    EXPECT_EQ(state.BioCaption, QStringLiteral("Клён  0.8.1990г__5ч"));

    // The next opening shows the new target year and the texts as they were left.
    Answer<TBiorhythmDialog>([](TBiorhythmDialog& dialog) {
        // The two fields behave differently: the target year is filled again from the state, while
        // the name field keeps the user's last text even though BioName still holds another one.
        EXPECT_EQ(dialog.targetYearField->MaskedText(), QStringLiteral("2030"));
        EXPECT_EQ(dialog.nameField->text(), QStringLiteral("Другой"));
        dialog.cancelButton->click();
    });
    window.BiorhythmButtonClick();
}

TEST_F(ChartRequests, TheCloseBoxCancelsWithoutAMessageAndLeavesTheBackdrop) {
    Confirm1({"05", "03", "1980", "10"});
    window.BiorhythmButtonClick();
    ASSERT_EQ(state.ChartMode, TChartMode::cmBiorhythm);
    // Sets aside the opening used to draw the first chart, so the count below covers the closed
    // dialogs alone.
    toolkit.ModalCount = 0;

    // A day that fails the checks, closed by the window's close box: nothing is checked, and
    // the dialog does not come back.
    std::vector<TChartMode> drawn;
    // Runs while a message is up. Here it serves as a second witness: the vector stays empty if no
    // message was shown at all.
    toolkit.WhileMessageShown = [&] { drawn.push_back(state.ChartMode); };
    // QDialog's own close event rejects a visible dialog, so the close box takes the same way out
    // as the cancel button. Answer shows the dialog before this action, which makes that hold here
    // too.
    Answer<TBiorhythmDialog>([](TBiorhythmDialog& dialog) {
        dialog.nameField->setText(QStringLiteral("Клён"));
        SetBirth(dialog.Person(), {"00", "03", "2000", "12"});
        dialog.close();
    });
    window.BiorhythmButtonClick();
    EXPECT_TRUE(toolkit.Messages.empty());
    EXPECT_TRUE(drawn.empty());
    EXPECT_EQ(toolkit.ModalCount, 1);
    EXPECT_FALSE(dialogs.BiorhythmDialog.isVisible());
    EXPECT_EQ(state.InputState, TInputState::isCancelled);
    EXPECT_EQ(state.ChartMode, TChartMode::cmNone);
    // The name typed before closing is not taken; the one of the drawn chart stays.
    EXPECT_EQ(state.BioName, QStringLiteral("имя человека"));

    // The same for the compatibility dialog, with values that would pass.
    Answer<TCompatibilityDialog>([](TCompatibilityDialog& dialog) {
        // Both births would pass the checks, so a chart drawn here could come only from the close
        // being taken for a start.
        SetBirth(dialog.Person1(), {"05", "03", "1980", "10"});
        SetBirth(dialog.Person2(), {"02", "11", "1982", "18"});
        dialog.close();
    });
    window.CompatibilityButtonClick();
    EXPECT_TRUE(toolkit.Messages.empty());
    // One opening for the biorhythm dialog closed above and one for this dialog; the count was not
    // reset in between.
    EXPECT_EQ(toolkit.ModalCount, 2);
    EXPECT_EQ(state.InputState, TInputState::isCancelled);
    EXPECT_EQ(state.ChartMode, TChartMode::cmNone);
}

TEST_F(ChartRequests, ValuesThatFailTheChecksAreNeverDrawn) {
    Confirm1({"05", "03", "1980", "10"});
    window.BiorhythmButtonClick();
    ASSERT_EQ(state.ChartMode, TChartMode::cmBiorhythm);

    // The month that follows fails its check, and the window repaints while the message is
    // up.
    struct TDrawn {
        // What a repaint found in the state: the mode it would draw by, and the month, which
        // serves to name the attempt when the check fails.
        TChartMode Mode;
        std::uint16_t Month;
    };
    std::vector<TDrawn> drawn;
    // Stands in for the repaint a real message box can cause. The request has read the numbers by
    // then, so BioBirth may hold the rejected month while this paints; the mode must already be
    // cmNone to keep those numbers out of the picture.
    toolkit.WhileMessageShown = [&] {
        QImage picture(window.ClientSize(), QImage::Format_RGB32);
        TQtCanvas canvas(picture);
        window.PaintPicture(canvas);
        drawn.push_back({state.ChartMode, state.BioBirth.Month});
    };
    for (const char* month : {"13", "00"}) {
        // The month is captured by value, since the loop has moved on by the time the answer runs.
        Answer<TBiorhythmDialog>([month](TBiorhythmDialog& dialog) {
            SetBirth(dialog.Person(), {"05", month, "1980", "10"});
            dialog.startButton->click();
        });
    }
    Cancel1();
    window.BiorhythmButtonClick();
    // Two messages and two recordings prove that the painting took place, so the loop below cannot
    // pass on an empty vector.
    ASSERT_EQ(toolkit.Messages, (std::vector<QString>{MonthMessage, MonthMessage}));
    ASSERT_EQ(drawn.size(), 2u);
    for (const TDrawn& picture : drawn) {
        // Only the backdrop is drawn until the request ends.
        EXPECT_EQ(picture.Mode, TChartMode::cmNone) << "month " << picture.Month;
    }
    EXPECT_EQ(state.ChartMode, TChartMode::cmNone);
}

// The first person's day, February, month and hour are checked before anything of the second's. In
// the row with hour 25 for the first and 00.00 with hour 99 for the second, the first person's
// hour is what gets reported.
TEST_F(ChartRequests, CompatibilityChecksTheFirstPersonBeforeTheSecond) {
    struct TCase {
        TBirthTexts First;
        TBirthTexts Second;
        // An empty message marks a row whose chart must be drawn.
        const char* Message;
    };
    // Fills the side that is not under test, so the person named in the message can come only from
    // the faulty side.
    const TBirthTexts good{"05", "03", "2000", "12"};
    const std::vector<TCase> cases{
        {{"00", "03", "2000", "12"}, good, "неверно задано число\rдаты рождения 1-го человека"},
        {{"30", "02", "2000", "12"},
         good,
         "неверно задано\rчисло даты рождения 1-го человека -\rв феврале не бывает столько "
         "дней..."},
        {{"05", "13", "2000", "12"}, good, "неверно задан месяц\rдаты рождения 1-го человека"},
        {{"05", "03", "2000", "25"}, good, "неверно задано время\rрождения 1-го человека"},
        {good, {"32", "03", "2000", "12"}, "неверно задано число\rдаты рождения 2-го человека"},
        {good,
         {"31", "02", "2000", "12"},
         "неверно задано\rчисло даты рождения 2-го человека -\rв феврале не бывает столько "
         "дней..."},
        {good, {"05", "00", "2000", "12"}, "неверно задан месяц\rдаты рождения 2-го человека"},
        {good, {"05", "03", "2000", "99"}, "неверно задано время\rрождения 2-го человека"},
        {{"05", "03", "2000", "25"},
         {"00", "00", "2000", "99"},
         "неверно задано время\rрождения 1-го человека"},
        {{"29", "02", "2001", "24"}, {"31", "04", "1900", "00"}, ""},
    };
    for (const TCase& row : cases) {
        SCOPED_TRACE(row.Message);
        toolkit.Messages.clear();
        Confirm2(row.First, row.Second);
        const bool fails = *row.Message != '\0';
        if (fails)
            Answer<TCompatibilityDialog>(
                [](TCompatibilityDialog& dialog) { dialog.cancelButton->click(); });
        window.CompatibilityButtonClick();
        if (fails) {
            EXPECT_EQ(toolkit.Messages, std::vector<QString>{QString::fromUtf8(row.Message)});
            EXPECT_EQ(state.ChartMode, TChartMode::cmNone);
        } else {
            EXPECT_TRUE(toolkit.Messages.empty());
            EXPECT_EQ(state.ChartMode, TChartMode::cmCompatibility);
        }
    }
}

TEST_F(ChartRequests, CompatibilityReportsOneErrorPerAttemptThenDrawsWithBothCaptions) {
    // Two faults at once, day 00 for the first person and month 13 for the second. An attempt
    // reports one, so it takes a second attempt to bring out the other and a third to draw.
    Answer<TCompatibilityDialog>([](TCompatibilityDialog& dialog) {
        dialog.nameField->setText(QStringLiteral("Ива"));
        dialog.secondNameField->setText(QStringLiteral("Ясень"));
        SetBirth(dialog.Person1(), {"00", "03", "1980", "10"});
        SetBirth(dialog.Person2(), {"05", "13", "1985", "07"});
        dialog.targetYearField->SetMaskedText(QStringLiteral("2031"));
        dialog.startButton->click();
    });
    Answer<TCompatibilityDialog>([](TCompatibilityDialog& dialog) {
        // Just the faulty field is changed. The other texts stay in the dialog between attempts,
        // which is how the names and births entered once reach the final captions.
        dialog.birthDayField->SetMaskedText(QStringLiteral(" 1"));
        dialog.startButton->click();
    });
    Answer<TCompatibilityDialog>([](TCompatibilityDialog& dialog) {
        dialog.secondBirthMonthField->SetMaskedText(QStringLiteral("12"));
        dialog.startButton->click();
    });
    window.CompatibilityButtonClick();
    EXPECT_EQ(
        toolkit.Messages,
        (std::vector<QString>{QStringLiteral("неверно задано число\rдаты рождения 1-го человека"),
                              QStringLiteral("неверно задан месяц\rдаты рождения 2-го человека")}));
    EXPECT_EQ(state.ChartMode, TChartMode::cmCompatibility);
    // Read on the first attempt already, and shown again from Year on the next ones.
    EXPECT_EQ(state.Year, 2031);
    EXPECT_EQ(state.Name1, QStringLiteral("Ива"));
    EXPECT_EQ(state.Name2, QStringLiteral("Ясень"));
    EXPECT_EQ(state.Caption1, QStringLiteral("Ива  1.3.1980г__10ч"));
    EXPECT_EQ(state.Caption2, QStringLiteral("Ясень  5.12.1985г__7ч"));
    EXPECT_EQ(state.Birth1.Year, 1980);
    EXPECT_EQ(state.Birth2.Hour, 7);

    // A cancel reads the numbers, keeps the names and goes back to the backdrop.
    Answer<TCompatibilityDialog>([](TCompatibilityDialog& dialog) {
        dialog.nameField->setText(QStringLiteral("не Ива"));
        // Hour 23 reaches the second caption although the dialog is cancelled, while the changed
        // first name does not reach Name1.
        dialog.secondBirthHourField->SetMaskedText(QStringLiteral("23"));
        dialog.cancelButton->click();
    });
    window.CompatibilityButtonClick();
    EXPECT_EQ(state.ChartMode, TChartMode::cmNone);
    EXPECT_EQ(state.Name1, QStringLiteral("Ива"));
    EXPECT_EQ(state.Caption2, QStringLiteral("Ясень  5.12.1985г__23ч"));
}

// The chooser writes into the dialog's fields, and the request reads them as if typed. An entry
// without a name gives the default name. One cut short puts the error text into the name and
// resets the birth to 0.0.2000, 12h, so the ordinary day check turns it away.
TEST_F(ChartRequests, TakingAnEntryFillsTheFieldsThatTheRequestThenReads) {
    struct TCase {
        const char* Entry;
        const char* BioName;
        const char* Caption;
        bool DayMessage;
    };
    const std::vector<TCase> cases{
        {"05.03.1980г, 10ч. Клён", "Клён", "Клён  5.3.1980г__10ч", false},
        {"07.11.1955г, 23ч.", "имя человека", "имя человека  7.11.1955г__23ч", false},
        {"05.03.1980г, 1", "ошибка в файле-списке дней рождения!",
         "ошибка в файле-списке дней рождения!  0.0.2000г__12ч", true},
    };
    for (const TCase& row : cases) {
        SCOPED_TRACE(row.Entry);
        // A new window and new dialogs for each row, because a dialog keeps its texts between
        // openings and the name of one row could show up in the next.
        TFakeToolkit fresh;
        TChartState freshState;
        TfmBior freshWindow(freshState, fresh);
        TBirthListDocument& freshList = freshWindow.ListDocument();
        TDialogs freshDialogs(fresh, freshList);
        freshWindow.AttachDialogs(freshDialogs.BiorhythmDialog, freshDialogs.CompatibilityDialog,
                                  freshDialogs.ListChooserDialog, freshDialogs.SavePromptDialog);
        // The list takes entries as encoded cp1251 text, hence the conversion from the UTF-8
        // source.
        freshList.ReplaceEntries({EncodeCp1251(QString::fromUtf8(row.Entry))});

        // The first click opens the chooser and comes back when that is closed, so the answer
        // queued next runs in the middle of this one. The start button is pressed after the entry
        // has filled the fields.
        fresh.ModalAnswers.push_back([](QDialog& dialog) {
            static_cast<TBiorhythmDialog&>(dialog).fromListButton->click();
            static_cast<TBiorhythmDialog&>(dialog).startButton->click();
        });
        fresh.ModalAnswers.push_back([](QDialog& dialog) {
            auto& chooser = static_cast<TListChooserDialog&>(dialog);
            chooser.SetItemIndex(0);
            chooser.chooseButton->click();
        });
        // The day check fails for the broken entry and the dialog opens again, which takes a third
        // answer.
        if (row.DayMessage) {
            fresh.ModalAnswers.push_back([](QDialog& dialog) {
                static_cast<TBiorhythmDialog&>(dialog).cancelButton->click();
            });
        }
        freshWindow.BiorhythmButtonClick();
        EXPECT_EQ(freshState.BioName, QString::fromUtf8(row.BioName));
        EXPECT_EQ(freshState.BioCaption, QString::fromUtf8(row.Caption));
        EXPECT_EQ(fresh.Messages.size(), row.DayMessage ? 1U : 0U);
    }
}

TEST_F(ChartRequests, AddingTwiceAddsTwoEntriesAndEachReturnUpdatesTheSaveItems) {
    ASSERT_FALSE(Enabled("SaveFile"));
    ASSERT_FALSE(Enabled("SaveFileAs"));
    Answer<TBiorhythmDialog>([](TBiorhythmDialog& dialog) {
        // Adds the same person twice, then fails on purpose. The failure brings the dialog back,
        // which gives the next answer a chance to look at the menu while the request is still
        // running.
        dialog.birthDayField->SetMaskedText(QStringLiteral(" 7"));
        dialog.birthMonthField->SetMaskedText(QStringLiteral("11"));
        dialog.intoListButton->click();
        dialog.intoListButton->click();
        dialog.birthDayField->SetMaskedText(QStringLiteral("00"));
        dialog.startButton->click(); // the day "00" fails
    });
    bool enabledDuringSecondAttempt = false;
    Answer<TBiorhythmDialog>([this, &enabledDuringSecondAttempt](TBiorhythmDialog& dialog) {
        enabledDuringSecondAttempt = Enabled("SaveFile") && Enabled("SaveFileAs");
        dialog.cancelButton->click();
    });
    window.BiorhythmButtonClick();
    EXPECT_TRUE(enabledDuringSecondAttempt);
    ASSERT_EQ(list.Count(), 2);
    // The entry comes from the fields: the " 7" is padded to 07, and year, hour and name are the
    // dialog's starting texts.
    EXPECT_EQ(list.List().DisplayText(0), QStringLiteral("07.11.2000г, 12ч. имя человека"));
    // Equal entries are kept side by side; adding does not look for duplicates.
    EXPECT_EQ(list.List().DisplayText(1), list.List().DisplayText(0));
    EXPECT_TRUE(list.Modified());
    EXPECT_TRUE(Enabled("SaveFile"));
    EXPECT_TRUE(Enabled("SaveFileAs"));

    // Deleting every entry in the chooser opened from the compatibility dialog is a change as
    // well, also after a save: the file still holds the entries.
    QTemporaryDir folder;
    // Saving clears the modified mark, so when it is set again below the deletions must have done
    // it.
    ASSERT_TRUE(list.Save(folder.filePath(QStringLiteral("two.brm"))).Ok());
    ASSERT_FALSE(list.Modified());
    Answer<TCompatibilityDialog>([](TCompatibilityDialog& dialog) {
        dialog.firstFromListButton->click();
        dialog.cancelButton->click();
    });
    // The row is chosen again before the second deletion, and index 0 then means the entry that
    // moved up. Cancelling the chooser does not bring deleted entries back.
    Answer<TListChooserDialog>([](TListChooserDialog& chooser) {
        chooser.SetItemIndex(0);
        chooser.DeleteButtonClick();
        chooser.SetItemIndex(0);
        chooser.DeleteButtonClick();
        chooser.cancelButton->click();
    });
    window.CompatibilityButtonClick();
    // The list is empty but differs from the saved file, so saving has to stay possible; an empty
    // list alone must not disable it.
    EXPECT_EQ(list.Count(), 0);
    EXPECT_TRUE(list.Modified());
    EXPECT_TRUE(Enabled("SaveFile"));
    EXPECT_TRUE(Enabled("SaveFileAs"));
}

TEST_F(ChartRequests, TheComputeMenuPressesThePanelButtons) {
    std::vector<QString> shown;
    // Notes which dialog opened and leaves it with Escape, which rejects a QDialog. Each request
    // then ends after one dialog, and the second action meets the second queued answer.
    const auto record = [&shown](QDialog& dialog) {
        shown.push_back(dialog.objectName());
        QTest::keyClick(&dialog, Qt::Key_Escape);
    };
    toolkit.ModalAnswers.push_back(record);
    toolkit.ModalAnswers.push_back(record);
    window.findChild<QAction*>(QStringLiteral("computeBiorhythm"))->trigger();
    window.findChild<QAction*>(QStringLiteral("computeCompatibility"))->trigger();
    EXPECT_EQ(shown, (std::vector<QString>{QStringLiteral("BiorhythmDialog"),
                                           QStringLiteral("CompatibilityDialog")}));
}

// What a user can put into the number fields: non-digits typed or pasted never get in, a fifth
// digit of a year is refused, and the extreme years 0 and 9999 as target or birth year and the
// hour 24 are taken and drawn.
TEST_F(ChartRequests, NumberFieldsTakeDigitsOnlyAndExtremeValuesAreDrawn) {
    // Refused characters leave no gap: "2o0o9" becomes "209 " and is read as 209. A pasted "1 9 "
    // closes up to "19  " and counts as 19, unlike the same text set directly, which keeps its gap
    // and is ignored. Of "65535" the first four digits stay.
    const struct {
        const char* Typed;  // typed key by key into the birth year field
        const char* Pasted; // then pasted over the whole target year field
        const char* Year;   // what the year field shows afterwards
        const char* Target; // what the target year field shows afterwards
        std::uint16_t BioYear;
        std::uint16_t TargetYear;
    } rows[] = {
        {"1a9b8c0", "2o0o9", "1980", "209 ", 1980, 209},
        {"65535", "99999", "6553", "9999", 6553, 9999},
        {"0000", "0", "0000", "0   ", 0, 0},
        {"9999", "-0-", "9999", "0   ", 9999, 0},
        {"0", "1 9 ", "0   ", "19  ", 0, 19},
    };
    for (const auto& row : rows) {
        QString shownYear;
        QString shownTarget;
        Answer<TBiorhythmDialog>([&](TBiorhythmDialog& dialog) {
            SetBirth(dialog.Person(), {"31", "12", "    ", "24"});
            // Empties the field and puts the cursor at its first place, so the first digit typed
            // lands there and not behind blanks of the mask.
            dialog.Person().Year->selectAll();
            dialog.Person().Year->del();
            dialog.Person().Year->setCursorPosition(0);
            TypeText(dialog.Person().Year, QString::fromLatin1(row.Typed));
            dialog.targetYearField->selectAll();
            // insert replaces the selected text and passes through the field's own filtering, as a
            // paste does.
            dialog.targetYearField->insert(QString::fromLatin1(row.Pasted));
            shownYear = dialog.Person().Year->MaskedText();
            shownTarget = dialog.targetYearField->MaskedText();
            dialog.startButton->click();
        });
        window.BiorhythmButtonClick();
        EXPECT_EQ(shownYear, QString::fromLatin1(row.Year)) << row.Typed;
        EXPECT_EQ(shownTarget, QString::fromLatin1(row.Target)) << row.Pasted;
        // No reset is needed between rows, since none of them may cause a message.
        EXPECT_TRUE(toolkit.Messages.empty()) << row.Typed;
        EXPECT_EQ(state.ChartMode, TChartMode::cmBiorhythm);
        EXPECT_EQ(state.BioBirth.Year, row.BioYear);
        EXPECT_EQ(state.Year, row.TargetYear);
        EXPECT_EQ(state.BioBirth.Day, 31);
        EXPECT_EQ(state.BioBirth.Hour, 24);
        // Drawn whole, into a picture as the export draws it.
        QImage picture(784, 450, QImage::Format_RGB32);
        // Black beforehand, so the grey expected at (1, 1) can have come only from the painting.
        picture.fill(Qt::black);
        {
            // The inner block ends the canvas's life before the pixel is read.
            TQtCanvas canvas(picture);
            window.PaintPicture(canvas);
        }
        EXPECT_EQ(picture.pixelColor(1, 1), QColor(221, 221, 221)) << row.Typed;
    }
}

// The moments a biorhythm chart's description lists: "11.01.2009 22:15 физический ритм из
// плюса в минус", each with its time as minutes of the year for the order.
struct TSpokenMoment {
    QString Text;
    // Meant for ordering within one year; the year itself is not counted in.
    long long Minutes = 0;
};

// Finds the moments by pattern and skips the text around them, so a moment worded differently is
// missing from the result rather than reported. 11.01.2009 22:15 gives 11 * 1440 + 22 * 60 + 15 =
// 17175. The hour is plain arithmetic, not a QTime, so 24:00 would count as the start of the next
// day.
std::vector<TSpokenMoment> SpokenMoments(const QString& description) {
    static const QRegularExpression moment(
        QStringLiteral("(\\d\\d)\\.(\\d\\d)\\.(\\d{4}) (\\d\\d):(\\d\\d) (физический|эмоциональный|"
                       "интеллектуальный) ритм из (минуса в плюс|плюса в минус)"));
    std::vector<TSpokenMoment> moments;
    for (const QRegularExpressionMatch& match : moment.globalMatch(description)) {
        const QDate date(match.captured(3).toInt(), match.captured(2).toInt(),
                         match.captured(1).toInt());
        moments.push_back({match.captured(0), date.dayOfYear() * 1440LL +
                                                  match.captured(4).toInt() * 60 +
                                                  match.captured(5).toInt()});
    }
    return moments;
}

TEST_F(ChartRequests, TheChartAreaSaysWhatItShows) {
    QWidget* surface = window.findChild<QWidget*>(QStringLiteral("ChartSurface"));
    ASSERT_NE(surface, nullptr);
    // The same interface is asked again after later requests, so its answers have to follow the
    // state rather than the moment it was fetched.
    QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(surface);
    ASSERT_NE(spoken, nullptr);
    const QString backdrop = QStringLiteral("График не построен");
    EXPECT_EQ(spoken->text(QAccessible::Name), backdrop);
    EXPECT_TRUE(spoken->text(QAccessible::Description).contains(QStringLiteral("«Биор.»")));

    Answer<TBiorhythmDialog>([](TBiorhythmDialog& dialog) {
        dialog.nameField->setText(QStringLiteral("Клён"));
        SetBirth(dialog.Person(), {"15", "03", "1980", "10"});
        dialog.targetYearField->SetMaskedText(QStringLiteral("2009"));
        dialog.startButton->click();
    });
    window.BiorhythmButtonClick();
    EXPECT_EQ(spoken->text(QAccessible::Name),
              QStringLiteral("Биоритмы: Клён 15.3.1980г, 10ч, на 2009 год"));
    const QString description = spoken->text(QAccessible::Description);
    const std::vector<TSpokenMoment> moments = SpokenMoments(description);
    // Every rhythm crosses zero twice per period: 365 days give 30 or 31 physical, 25 or 26
    // emotional and 22 or 23 intellectual moments.
    EXPECT_GE(moments.size(), 77u);
    // The bounds are the sums of those ranges: 30 + 25 + 22 = 77 and 31 + 26 + 23 = 80.
    EXPECT_LE(moments.size(), 80u);
    // The total that the description states must equal the number of moments parsed from it, which
    // also shows that the pattern missed none.
    EXPECT_TRUE(description.contains(QStringLiteral("всего %1:").arg(moments.size())));
    // In time order, the physical rhythm's first two as "kvarelon critical" lists them.
    for (std::size_t i = 1; i < moments.size(); ++i)
        EXPECT_LE(moments[i - 1].Minutes, moments[i].Minutes) << moments[i].Text.toStdString();
    const auto at = [&moments](const char* text) {
        return std::find_if(moments.begin(), moments.end(), [text](const TSpokenMoment& moment) {
            return moment.Text == QString::fromUtf8(text);
        });
    };
    // The two are 11 days, 20 hours and 15 minutes apart, half of the physical period of about
    // 23.69 days, so the direction turns from falling to rising.
    const auto first = at("11.01.2009 22:15 физический ритм из плюса в минус");
    const auto second = at("23.01.2009 18:30 физический ритм из минуса в плюс");
    EXPECT_NE(first, moments.end());
    EXPECT_NE(second, moments.end());
    EXPECT_LT(first, second);

    // Colours and sizes leave what the chart tells as it was.
    window.PaletteClick(TPalette::Dark);
    window.CellPresetClick(0);
    EXPECT_EQ(spoken->text(QAccessible::Name),
              QStringLiteral("Биоритмы: Клён 15.3.1980г, 10ч, на 2009 год"));
    EXPECT_EQ(spoken->text(QAccessible::Description), description);

    // The percentages "kvarelon compat" gives for the two births.
    Answer<TCompatibilityDialog>([](TCompatibilityDialog& dialog) {
        // The target year is left alone: it comes from the state, where the biorhythm request put
        // 2009, and the name expected below relies on that.
        dialog.nameField->setText(QStringLiteral("Клён"));
        dialog.secondNameField->setText(QStringLiteral("Ясень"));
        SetBirth(dialog.Person1(), {"15", "03", "1980", "10"});
        SetBirth(dialog.Person2(), {"02", "11", "1982", "18"});
        dialog.startButton->click();
    });
    window.CompatibilityButtonClick();
    EXPECT_EQ(spoken->text(QAccessible::Name),
              QStringLiteral("Совместимость: Клён 15.3.1980г, 10ч и Ясень 2.11.1982г, 18ч, на "
                             "2009 год"));
    EXPECT_TRUE(spoken->text(QAccessible::Description)
                    .contains(QStringLiteral("физический 75%, эмоциональный 29%, "
                                             "интеллектуальный 4%")))
        << spoken->text(QAccessible::Description).toStdString();

    // A cancelled request goes back to the backdrop, and says so.
    Answer<TCompatibilityDialog>(
        [](TCompatibilityDialog& dialog) { dialog.cancelButton->click(); });
    window.CompatibilityButtonClick();
    EXPECT_EQ(spoken->text(QAccessible::Name), backdrop);
}

// Runs the request with TQtToolkit, whose dialogs block in event loops of their own. Nothing can
// be queued beforehand, so a timer that keeps firing inside those loops plays the user.
TEST(ChartRequestsOnScreen, RealModalLoopsTakeAPersonFromTheListAndDrawTheChart) {
    TQtToolkit toolkit;
    TChartState state;
    TfmBior window(state, toolkit);
    TBirthListDocument& list = window.ListDocument();
    TDialogs dialogs(toolkit, list);
    window.AttachDialogs(dialogs.BiorhythmDialog, dialogs.CompatibilityDialog,
                         dialogs.ListChooserDialog, dialogs.SavePromptDialog);
    list.ReplaceEntries({EncodeCp1251(QStringLiteral("05.03.1980г, 10ч. Клён"))});
    window.show();

    // Acts on the dialog that is open, one step per tick: the user presses
    // "взять данные из списка", picks the row, confirms with Enter, and starts with Enter.
    int step = 0;
    QTimer user;
    // Step 0 waits for the biorhythm dialog, step 1 for the chooser, step 2 for the dialog again.
    // A tick that finds its window not yet open does nothing, so the order holds however long a
    // window takes to appear.
    QObject::connect(&user, &QTimer::timeout, [&] {
        if (dialogs.ListChooserDialog.isVisible() && step == 1) {
            // The step moves on before the action, so that a later tick cannot repeat it.
            ++step;
            dialogs.ListChooserDialog.SetItemIndex(0);
            QTest::keyClick(&dialogs.ListChooserDialog, Qt::Key_Return);
        } else if (dialogs.BiorhythmDialog.isVisible() && !dialogs.ListChooserDialog.isVisible() &&
                   step == 0) {
            ++step;
            // The click opens the chooser's modal loop; it runs outside this tick so that the
            // ticks go on meanwhile.
            QTimer::singleShot(0, dialogs.BiorhythmDialog.fromListButton, &QPushButton::click);
        } else if (dialogs.BiorhythmDialog.isVisible() && step == 2) {
            ++step;
            dialogs.BiorhythmDialog.startButton->setFocus();
            QTest::keyClick(dialogs.BiorhythmDialog.startButton, Qt::Key_Return);
        }
    });
    user.start(20);
    // A request that does not end is cancelled, message boxes and all, so the test fails
    // instead of hanging.
    QTimer watchdog;
    bool stuck = false;
    QObject::connect(&watchdog, &QTimer::timeout, [&] {
        stuck = true;
        // The first firing comes after ten seconds, the later ones every 200 ms, because closing
        // one window may bring up or uncover another that has to be closed too. The chooser goes
        // before the dialog that opened it.
        watchdog.setInterval(200);
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (auto* box = qobject_cast<QMessageBox*>(top); box != nullptr && box->isVisible())
                box->done(0);
        }
        if (dialogs.ListChooserDialog.isVisible())
            dialogs.ListChooserDialog.cancelButton->click();
        else if (dialogs.BiorhythmDialog.isVisible())
            dialogs.BiorhythmDialog.cancelButton->click();
    });
    watchdog.start(10000);

    // Returns when the request's modal loops have ended, so the checks below see the finished
    // state.
    window.findChild<QPushButton*>(QStringLiteral("biorhythmButton"))->click();
    EXPECT_FALSE(stuck) << "the request did not end";
    // Three steps mean that the list button, the chooser and the start button were all used; a
    // chart drawn in some other way would not pass.
    EXPECT_EQ(step, 3);
    EXPECT_EQ(state.ChartMode, TChartMode::cmBiorhythm);
    EXPECT_EQ(state.BioCaption, QStringLiteral("Клён  5.3.1980г__10ч"));
    // The real toolkit goes by the system clock, so the year is compared with its current date and
    // not with a fixed number.
    EXPECT_EQ(state.Year, toolkit.CurrentDate().year());
    EXPECT_FALSE(dialogs.BiorhythmDialog.isVisible());
    EXPECT_FALSE(dialogs.ListChooserDialog.isVisible());
}

} // namespace
} // namespace kvarelon
