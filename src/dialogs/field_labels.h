#pragma once

class QWidget;

namespace kvarelon {

// Gives every label of a dialog that names a field (its buddy) the field's accessible name.
// Orca speaks a field by its label when it has one, not by its own name: so "число" of the
// first and of the second person would sound alike, where the fields' names
// ("число рождения первого человека") tell them apart.
void NameLabelsAfterFields(QWidget* dialog);

// Names the list buttons of a dialog of two people after whose data they take or add
// ("взять данные из списка для первого человека"): both pairs have the same captions.
void NameListButtonsOfTwoPeople(QWidget* firstTake, QWidget* firstAdd, QWidget* secondTake,
                                QWidget* secondAdd);

} // namespace kvarelon
