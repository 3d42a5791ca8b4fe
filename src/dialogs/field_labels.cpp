#include "dialogs/field_labels.h"

#include <QLabel>

namespace kvarelon {

void NameLabelsAfterFields(QWidget* dialog) {
    for (QLabel* label : dialog->findChildren<QLabel*>()) {
        const QWidget* field = label->buddy();
        if (field && !field->accessibleName().isEmpty())
            label->setAccessibleName(field->accessibleName());
    }
}

void NameListButtonsOfTwoPeople(QWidget* firstTake, QWidget* firstAdd, QWidget* secondTake,
                                QWidget* secondAdd) {
    // The captions stay at the start of the names: a user who reads the screen and listens
    // hears the words that the buttons show.
    firstTake->setAccessibleName(QStringLiteral("взять данные из списка для первого человека"));
    firstAdd->setAccessibleName(QStringLiteral("доб.в список первого человека"));
    secondTake->setAccessibleName(QStringLiteral("взять данные из списка для второго человека"));
    secondAdd->setAccessibleName(QStringLiteral("доб.в список второго человека"));
}

} // namespace kvarelon
