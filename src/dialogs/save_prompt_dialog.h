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

// "файл дат рождения": asks whether the changed list is to be saved. The answer is the
// dialog's result: Accepted ("ДА", Enter) = save; "Нет", Escape and the close box reject.
class TSavePromptDialog : public TFixedDialog {
    Q_OBJECT
public:
    TSavePromptDialog();

    void YesButtonClick(); // "ДА"
    void NoButtonClick();  // "Нет"

    QLabel* questionLabel = nullptr;
    QPushButton* yesButton = nullptr;
    QPushButton* noButton = nullptr;
};

} // namespace kvarelon
