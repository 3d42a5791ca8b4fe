#pragma once

#include "dialogs/fixed_dialog.h"
#include "dialogs/input_dialog_fields.h"

#include <cstdint>

class QFrame;
class QLabel;
class QPushButton;

namespace kvarelon {

class TListChooserDialog;
class TToolkit;

// A person's field group of an input dialog: name, day, month, birth year and hour.
struct TPersonFields {
    TNameEdit* Name = nullptr;
    TMaskEdit* Day = nullptr;
    TMaskEdit* Month = nullptr;
    TMaskEdit* Year = nullptr;
    TMaskEdit* Hour = nullptr;
};

// What the two input dialogs share: the list chooser they open, taking a person from the list
// and adding one to it, and the target-year field refilled each time the dialog is shown. The
// answer is the dialog's result, Accepted for "Пуск" (or Enter), Rejected for "Отмена", Escape
// and the close box, and the texts of its fields, which the request reads; the dialog writes
// nothing of the chart.
class TInputDialog : public TFixedDialog {
    Q_OBJECT
public:
    // The chooser is created after the input dialogs and attached to them before any is shown.
    void AttachChooser(TListChooserDialog& chooser) { chooser_ = &chooser; }

    // The target year the next showings put into the target-year field.
    void SetTargetYear(std::uint16_t year) { targetYear_ = year; }
    // Sets the target-year field to the target year, in decimal without leading zeros.
    void FormShow();

    // The target year, "год  для расчета :".
    TMaskEdit* targetYearField = nullptr;

protected:
    TInputDialog(const QString& objectName, const QString& caption, QSize clientSize,
                 TToolkit& toolkit);

    TMaskEdit* AddMaskEdit(const char* name, TMaskEdit::TMask mask, QRect place,
                           const QString& text);
    TNameEdit* AddNameEdit(const char* name, QRect place, const QString& text);
    // A label as wide and high as its text, with its top-left corner at (left, top).
    QLabel* AddAutoLabel(const char* name, const QString& text, int left, int top);
    // What a screen reader says for a person's fields (their accessible names): "имя",
    // "число рождения", ..., each followed by whose when the dialog holds two people
    // (" первого человека").
    static void NamePersonFields(const TPersonFields& group, const QString& whose);

    // "взять данные из списка": opens the chooser and fills the group from the chosen entry.
    void TakePersonFromList(const TPersonFields& group);
    // The checks "Пуск" makes of one person's day, month and hour: the message of the first
    // that fails, or an empty text.
    using TPersonCheck = QString (*)(std::uint16_t day, std::uint16_t month, std::uint16_t hour);
    // "доб.в список": adds the group's texts to the list as one entry, once the date and hour
    // the entry will hold pass the checks; otherwise shows the check's message and adds nothing.
    void AddPersonToList(const TPersonFields& group, TPersonCheck check);

    void showEvent(QShowEvent* event) override;

    TToolkit& toolkit_;

private:
    TListChooserDialog* chooser_ = nullptr;
    std::uint16_t targetYear_ = 0;
};

// "Данные для расчета биоритмов": one person and the target year for the biorhythm chart.
class TBiorhythmDialog : public TInputDialog {
    Q_OBJECT
public:
    explicit TBiorhythmDialog(TToolkit& toolkit);

    TPersonFields Person() const {
        return {nameField, birthDayField, birthMonthField, birthYearField, birthHourField};
    }

    void StartButtonClick();    // "Пуск"
    void CancelButtonClick();   // "Отмена"
    void FromListButtonClick(); // "взять данные из списка"
    void IntoListButtonClick(); // "доб.в список"
    void BirthMonthFieldClick();
    void BirthHourFieldClick();

    QLabel* headingLabel = nullptr;
    QPushButton* fromListButton = nullptr;
    QPushButton* intoListButton = nullptr;
    QFrame* personFrame = nullptr;
    QLabel* nameLabel = nullptr;
    TNameEdit* nameField = nullptr;
    QLabel* birthLabel = nullptr;
    QLabel* birthDayLabel = nullptr;
    QLabel* birthMonthLabel = nullptr;
    QLabel* birthYearLabel = nullptr;
    QLabel* birthHourLabel = nullptr;
    TMaskEdit* birthDayField = nullptr;   // day
    TMaskEdit* birthMonthField = nullptr; // month
    TMaskEdit* birthYearField = nullptr;  // birth year
    TMaskEdit* birthHourField = nullptr;  // hour
    QFrame* targetYearFrame = nullptr;
    QLabel* targetYearLabel = nullptr;
    QPushButton* startButton = nullptr;
    QPushButton* cancelButton = nullptr;
};

// "Данные для расчета совместимости": two people and the target year for the compatibility
// chart.
class TCompatibilityDialog : public TInputDialog {
    Q_OBJECT
public:
    explicit TCompatibilityDialog(TToolkit& toolkit);

    TPersonFields Person1() const {
        return {nameField, birthDayField, birthMonthField, birthYearField, birthHourField};
    }
    TPersonFields Person2() const {
        return {secondNameField, secondBirthDayField, secondBirthMonthField, secondBirthYearField,
                secondBirthHourField};
    }

    void StartButtonClick();          // "Пуск"
    void CancelButtonClick();         // "Отмена"
    void FirstFromListButtonClick();  // the first person from the list
    void SecondFromListButtonClick(); // the second person from the list
    void FirstIntoListButtonClick();  // the first person into the list
    void SecondIntoListButtonClick(); // the second person into the list
    void BirthMonthFieldClick();
    void BirthHourFieldClick();
    void SecondBirthMonthFieldClick();
    void SecondBirthHourFieldClick();

    QLabel* headingLabel = nullptr;
    QFrame* firstPersonFrame = nullptr;
    QLabel* firstPersonLabel = nullptr;
    QPushButton* firstFromListButton = nullptr;
    QPushButton* firstIntoListButton = nullptr;
    TNameEdit* nameField = nullptr;
    QLabel* birthLabel = nullptr;
    QLabel* birthDayLabel = nullptr;
    QLabel* birthMonthLabel = nullptr;
    QLabel* birthYearLabel = nullptr;
    QLabel* birthHourLabel = nullptr;
    TMaskEdit* birthDayField = nullptr;
    TMaskEdit* birthMonthField = nullptr;
    TMaskEdit* birthYearField = nullptr;
    TMaskEdit* birthHourField = nullptr;
    QFrame* secondPersonFrame = nullptr;
    QLabel* secondPersonLabel = nullptr;
    QPushButton* secondFromListButton = nullptr;
    QPushButton* secondIntoListButton = nullptr;
    TNameEdit* secondNameField = nullptr;
    QLabel* secondBirthLabel = nullptr;
    QLabel* secondBirthDayLabel = nullptr;
    QLabel* secondBirthMonthLabel = nullptr;
    QLabel* secondBirthYearLabel = nullptr;
    QLabel* secondBirthHourLabel = nullptr;
    TMaskEdit* secondBirthDayField = nullptr;
    TMaskEdit* secondBirthMonthField = nullptr;
    TMaskEdit* secondBirthYearField = nullptr;
    TMaskEdit* secondBirthHourField = nullptr;
    QFrame* targetYearFrame = nullptr;
    QLabel* targetYearLabel = nullptr;
    QPushButton* startButton = nullptr;
    QPushButton* cancelButton = nullptr;
};

} // namespace kvarelon
