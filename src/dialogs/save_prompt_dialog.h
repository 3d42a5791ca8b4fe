#pragma once

#include "dialogs/fixed_dialog.h"

#include <QStringList>

class QLabel;
class QPushButton;

namespace kvarelon {

// The lines in which the prompt shows its question. The question is two phrases, each after a
// run of spaces that pads it onto a line of its own: a line ends before every run of more
// than one space that follows a word, and the spaces at such a break are not shown, as the
// classic word wrap drops them. The spaces before the first phrase stay.
QStringList PhraseLines(const QString& text);

// The save prompt's answers, as the dialog's result.
enum class TSaveAnswer {
    // "Отмена", Escape and the close box: go back, nothing is saved or given up.
    Cancel = QDialog::Rejected,
    // "ДА", Enter: save the changed list.
    Save = QDialog::Accepted,
    // "Нет": go on without saving.
    Discard = 2,
};

// "файл дат рождения": asks whether the changed list is to be saved before the command that
// would replace it or close the window goes on. The answer is the dialog's result, a
// TSaveAnswer.
class TSavePromptDialog : public TFixedDialog {
    Q_OBJECT
public:
    TSavePromptDialog();

    // The answer of a result the toolkit returned for the dialog.
    static TSaveAnswer AnswerOf(int result);

    void YesButtonClick();    // "ДА"
    void NoButtonClick();     // "Нет"
    void CancelButtonClick(); // "Отмена"

    QLabel* questionLabel = nullptr;
    QPushButton* yesButton = nullptr;
    QPushButton* noButton = nullptr;
    QPushButton* cancelButton = nullptr;
};

} // namespace kvarelon
