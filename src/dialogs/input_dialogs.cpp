/*
 * Builds the two input dialogs, one for a single person and one for two, and moves people between
 * their fields and the birth list. The shared base class creates the fields, refills the target
 * year on each opening and does the list work; each derived constructor lays out its widgets and
 * connects the buttons to thin handlers that pass a person's field group to the base.
 * AttachChooser must run before a list button is used, because both list directions go through the
 * chooser and its document. The start button only closes the dialog as accepted: the texts stay in
 * the fields for the caller to read and check.
 */
#include "dialogs/input_dialogs.h"

#include "dialogs/field_labels.h"
#include "dialogs/list_chooser_dialog.h"
#include "list/birth_checks.h"
#include "list/birth_entry.h"
#include "list/birth_list_document.h"
#include "platform/cp1251.h"
#include "toolkit/text_contrast.h"
#include "toolkit/toolkit.h"

#include <QFrame>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QShowEvent>

#include <initializer_list>

namespace kvarelon {

namespace {

// Short names for the two masks, so that the long field calls in both constructors stay readable.
constexpr auto TwoDigits = TMaskEdit::TMask::TwoDigits;
constexpr auto FourDigits = TMaskEdit::TMask::FourDigits;

// The hour ends at byte 15 of an entry.
constexpr qsizetype ShortestEntryWithHour = 15;

// Tab goes from each widget to the next in the order given.
void ChainTabOrder(std::initializer_list<QWidget*> widgets) {
    // Stays null only for the first widget, which has no predecessor to link from. Ten widgets
    // therefore give nine links, and an empty or one-element list gives none.
    QWidget* previous = nullptr;
    for (QWidget* widget : widgets) {
        if (previous)
            QWidget::setTabOrder(previous, widget);
        previous = widget;
    }
}

// Works on a copy of the label's palette, so the new colour takes effect only with the final
// setPalette. The theme's window and text colours are read from that copy before the text colour
// in it is replaced.
void MakeNavyHeading(QLabel* label) {
    label->setFont(TFixedDialog::DialogFont(16, {.Bold = true, .Italic = true}));
    // Navy where it reads on the dialog; on a dark desktop theme the theme's own text colour.
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText,
                     ReadableTextColour(QColor(0, 0, 128), palette.color(QPalette::Window),
                                        palette.color(QPalette::WindowText)));
    label->setPalette(palette);
}

// The confirm button: bold, 16 pixels high.
void MakeBoldButton(QPushButton* button) {
    button->setFont(TFixedDialog::DialogFont(16, {.Bold = true}));
}

} // namespace

// Only a derived class can construct this. It must create targetYearField itself, since the base
// leaves that pointer null and FormShow uses it without a test.
TInputDialog::TInputDialog(const QString& objectName, const QString& caption, QSize clientSize,
                           TToolkit& toolkit)
    : TFixedDialog(objectName, caption, clientSize), toolkit_(toolkit) {
    // Closing the window is "Отмена": the fields as they stand are not checked, so a wrong
    // date cannot bring the dialog back again and again.
    SetCloseBoxCancels();
}

// The suffix is appended as it stands, so it has to bring its own leading space: "имя" with "
// первого человека" gives "имя первого человека". An empty suffix leaves the bare field names. All
// five pointers of the group must be set by now.
void TInputDialog::NamePersonFields(const TPersonFields& group, const QString& whose) {
    group.Name->setAccessibleName(QStringLiteral("имя") + whose);
    group.Day->setAccessibleName(QStringLiteral("число рождения") + whose);
    group.Month->setAccessibleName(QStringLiteral("месяц рождения") + whose);
    group.Year->setAccessibleName(QStringLiteral("год рождения") + whose);
    group.Hour->setAccessibleName(QStringLiteral("час рождения") + whose);
}

// The text is in the fixed-width form of SetMaskedText, with a space for an empty position: "00"
// fills both positions of a two-digit field, four spaces leave a year field empty. The dialog is
// the field's parent and deletes it.
TMaskEdit* TInputDialog::AddMaskEdit(const char* name, TMaskEdit::TMask mask, QRect place,
                                     const QString& text) {
    auto* field = new TMaskEdit(name, mask, this);
    field->setGeometry(place);
    field->SetMaskedText(text);
    return field;
}

// The starting text goes in through the constructor, before the length limit and the validator are
// installed. The dialog owns the field as its parent.
TNameEdit* TInputDialog::AddNameEdit(const char* name, QRect place, const QString& text) {
    auto* field = new TNameEdit(name, text, this);
    field->setGeometry(place);
    return field;
}

// The 1 by 1 rectangle only fixes the top-left corner; adjustSize then grows the label to its text
// in the current font. A caller that changed the font afterwards would have to adjust the size
// again.
QLabel* TInputDialog::AddAutoLabel(const char* name, const QString& text, int left, int top) {
    QLabel* label = AddLabel(name, text, QRect(left, top, 1, 1));
    label->adjustSize();
    return label;
}

// Overwrites whatever the field holds. The digits fill the four positions from the left, so 2024
// fills the field and 987 leaves the last position empty; the year should have at most four digits
// to fit.
void TInputDialog::FormShow() {
    targetYearField->SetMaskedText(QString::number(targetYear_));
}

// Refills the target year at each opening made by the program, before the base class handles the
// event, so a year typed during an earlier opening does not survive. The person's fields are not
// touched here and keep their texts from one showing to the next.
void TInputDialog::showEvent(QShowEvent* event) {
    // The window system's own show events (a minimised dialog restored) are no new opening and
    // must not overwrite what the user typed.
    if (!event->spontaneous())
        FormShow();
    TFixedDialog::showEvent(event);
}

// Runs the chooser, then copies the chosen entry into the group field by field. The group holds
// plain pointers to the dialog's fields, so the same code serves any person of either dialog.
void TInputDialog::TakePersonFromList(const TPersonFields& group) {
    const int row = chooser_->Choose(toolkit_);
    // Back from the chooser, Enter starts the chart again rather than open the chooser anew.
    DefaultButton()->setFocus(Qt::OtherFocusReason);
    // A negative row means that no entry was chosen: the fields keep their texts, but the focus
    // has already moved to the default button.
    if (row < 0)
        return;
    // The row is an index into the chooser's own document, the same list that AddPersonToList
    // appends to, so a person just added can be picked here.
    const QByteArray& entry = chooser_->Document().List().At(row);
    const TEntryFields fields = CutEntryFields(entry);
    // An entry without a name leaves the old name in the field. This step comes before the length
    // test, so for an entry that is too short the message below replaces the name just set.
    if (fields.HasName)
        group.Name->setText(DecodeCp1251(fields.Name));
    // An entry too short to hold the hour is not a list entry at all.
    if (entry.size() < ShortestEntryWithHour) {
        // The error is shown in the name field itself. Returning here leaves the day, month, year
        // and hour as they were, so they may still belong to the person entered before.
        group.Name->setText(QStringLiteral("ошибка в файле-списке дней рождения!"));
        return;
    }
    // The entry's bytes become text first, and SetMaskedText then turns each space into an empty
    // position: " 5" shows the 5 in the second position with the first one empty.
    group.Day->SetMaskedText(DecodeCp1251(fields.Day));
    group.Month->SetMaskedText(DecodeCp1251(fields.Month));
    group.Year->SetMaskedText(DecodeCp1251(fields.Year));
    group.Hour->SetMaskedText(DecodeCp1251(fields.Hour));
}

// Builds the entry first and checks it afterwards, so the check sees the values that would really
// be stored and not the raw field texts. The list is changed only in the last step, once the check
// has returned an empty text.
void TInputDialog::AddPersonToList(const TPersonFields& group, TPersonCheck check) {
    // The name field takes only what the code page can hold, so nothing is lost here.
    QByteArray entry = MakeBirthEntry(
        EncodeCp1251(group.Day->MaskedText()), EncodeCp1251(group.Month->MaskedText()),
        EncodeCp1251(group.Year->MaskedText()), EncodeCp1251(group.Hour->MaskedText()),
        EncodeCp1251(group.Name->text()));
    // The numbers as the entry holds them: a person no chart could be drawn from stays out.
    const TEntryFields fields = CutEntryFields(entry);
    // toUShort gives 0 for a field that holds no number, such as two spaces, so the check has to
    // decide about 0 as well. The birth year is not among the values checked here.
    const QString refusal =
        check(fields.Day.toUShort(), fields.Month.toUShort(), fields.Hour.toUShort());
    // The dialog stays open with its fields unchanged, so the user can correct them and press the
    // button again.
    if (!refusal.isEmpty()) {
        toolkit_.ShowMessage(this, refusal);
        return;
    }
    // Goes into the document that belongs to the chooser, so this dialog keeps no copy of the list
    // that could fall out of step with it.
    chooser_->Document().Add(entry);
}

// The order of the steps matters: Person() returns the field pointers as they are at that moment,
// so the fields must exist before they are named, given as buddies, chained or connected.
TBiorhythmDialog::TBiorhythmDialog(TToolkit& toolkit)
    : TInputDialog(QStringLiteral("BiorhythmDialog"),
                   QStringLiteral("Данные для расчета биоритмов"), QSize(473, 277), toolkit) {
    // The frames are created first because Qt stacks later siblings above earlier ones. The list
    // buttons span y 40 to 73 and so cover part of the frame's top edge at y 48.
    personFrame = AddBevel("personFrame", QRect(8, 48, 457, 161));
    targetYearFrame = AddBevel("targetYearFrame", QRect(8, 224, 241, 42));

    headingLabel = AddLabel("headingLabel", QStringLiteral("Введите данные для расчета Биоритмов:"),
                            QRect(8, 8, 369, 20));
    MakeNavyHeading(headingLabel);
    // Alt and the underlined letter press the buttons that neither Enter nor Escape press.
    fromListButton = AddButton("fromListButton", QStringLiteral("в&зять данные из списка"),
                               QRect(152, 40, 201, 33));
    intoListButton =
        AddButton("intoListButton", QStringLiteral("&доб.в список"), QRect(360, 40, 99, 33));

    nameLabel = AddLabel("nameLabel", QStringLiteral("введите имя :"), QRect(32, 56, 88, 16));
    nameLabel->setFont(DialogFont(15, {.Underline = true}));
    nameField = AddNameEdit("nameField", QRect(24, 80, 433, 24), QStringLiteral("имя человека"));
    birthLabel = AddLabel("birthLabel", QStringLiteral("введите  дату и  время  рождения:"),
                          QRect(32, 128, 222, 16));
    birthLabel->setFont(DialogFont(15, {.Underline = true}));
    birthDayLabel = AddAutoLabel("birthDayLabel", QStringLiteral("число"), 32, 148);
    birthMonthLabel = AddAutoLabel("birthMonthLabel", QStringLiteral("месяц"), 104, 148);
    birthYearLabel = AddAutoLabel("birthYearLabel", QStringLiteral("год"), 184, 148);
    birthHourLabel = AddAutoLabel("birthHourLabel", QStringLiteral("время (час)"), 296, 148);
    birthDayField =
        AddMaskEdit("birthDayField", TwoDigits, QRect(32, 168, 49, 24), QStringLiteral("00"));
    birthMonthField =
        AddMaskEdit("birthMonthField", TwoDigits, QRect(104, 168, 49, 24), QStringLiteral("00"));
    birthYearField =
        AddMaskEdit("birthYearField", FourDigits, QRect(176, 168, 73, 24), QStringLiteral("2000"));
    birthHourField =
        AddMaskEdit("birthHourField", TwoDigits, QRect(304, 168, 49, 24), QStringLiteral("12"));

    targetYearLabel =
        AddLabel("targetYearLabel", QStringLiteral("год  для расчета :"), QRect(16, 232, 114, 16));
    // Empty only until the first showing, when FormShow puts the target year in.
    targetYearField =
        AddMaskEdit("targetYearField", FourDigits, QRect(144, 232, 73, 24), QStringLiteral("    "));
    // Each label names one field: a screen reader finds it through the label's buddy too.
    NamePersonFields(Person(), QString());
    nameLabel->setBuddy(nameField);
    birthDayLabel->setBuddy(birthDayField);
    birthMonthLabel->setBuddy(birthMonthField);
    birthYearLabel->setBuddy(birthYearField);
    birthHourLabel->setBuddy(birthHourField);
    targetYearField->setAccessibleName(QStringLiteral("год для расчета"));
    targetYearLabel->setBuddy(targetYearField);
    startButton = AddButton("startButton", QStringLiteral("Пуск"), QRect(264, 224, 113, 41));
    MakeBoldButton(startButton);
    cancelButton = AddButton("cancelButton", QStringLiteral("Отмена"), QRect(391, 224, 75, 41));
    SetDefaultButton(startButton);
    SetCancelButton(cancelButton);

    // Tab does not follow the layout from top to bottom: from the name it goes to the target year,
    // then to the birth fields, and to the list buttons last.
    ChainTabOrder({startButton, cancelButton, nameField, targetYearField, birthDayField,
                   birthMonthField, birthYearField, birthHourField, fromListButton,
                   intoListButton});
    // The window is not shown yet; Qt remembers the choice and gives the button the focus when the
    // window becomes active. Enter then starts the chart at once with the values already there.
    startButton->setFocus();

    connect(startButton, &QPushButton::clicked, this, &TBiorhythmDialog::StartButtonClick);
    connect(cancelButton, &QPushButton::clicked, this, &TBiorhythmDialog::CancelButtonClick);
    connect(fromListButton, &QPushButton::clicked, this, &TBiorhythmDialog::FromListButtonClick);
    connect(intoListButton, &QPushButton::clicked, this, &TBiorhythmDialog::IntoListButtonClick);
    // Only the month and hour fields react to Clicked. In the day and year fields a click just
    // places the caret, as in a plain line edit.
    connect(birthMonthField, &TMaskEdit::Clicked, this, &TBiorhythmDialog::BirthMonthFieldClick);
    connect(birthHourField, &TMaskEdit::Clicked, this, &TBiorhythmDialog::BirthHourFieldClick);
}

// Closes the dialog with the result Accepted without looking at the fields; checking them is left
// to whoever reads them.
void TBiorhythmDialog::StartButtonClick() {
    accept();
}

void TBiorhythmDialog::CancelButtonClick() {
    reject();
}

void TBiorhythmDialog::FromListButtonClick() {
    TakePersonFromList(Person());
}

// The check is handed over as a plain function pointer, and AddPersonToList calls it with the day,
// month and hour taken from the finished entry.
void TBiorhythmDialog::IntoListButtonClick() {
    AddPersonToList(Person(), &CheckBiorhythmBirth);
}

// A click in the month or hour field selects its text, so that the next digit replaces it.
void TBiorhythmDialog::BirthMonthFieldClick() {
    birthMonthField->selectAll();
}

void TBiorhythmDialog::BirthHourFieldClick() {
    birthHourField->selectAll();
}

// The second person's widgets repeat the first person's 160 pixels lower: the name field moves
// from y 80 to 240, the birth fields from 152 to 312, the frame from 48 to 208. A change to one
// group's layout needs the same change in the other.
TCompatibilityDialog::TCompatibilityDialog(TToolkit& toolkit)
    : TInputDialog(QStringLiteral("CompatibilityDialog"),
                   QStringLiteral("Данные для расчета совместимости"), QSize(473, 421), toolkit) {
    firstPersonFrame = AddBevel("firstPersonFrame", QRect(8, 48, 457, 137));
    secondPersonFrame = AddBevel("secondPersonFrame", QRect(8, 208, 457, 137));
    targetYearFrame = AddBevel("targetYearFrame", QRect(8, 368, 241, 42));

    headingLabel = AddLabel("headingLabel",
                            QStringLiteral("Введите данные для расчета Совместимости двух людей :"),
                            QRect(8, 0, 409, 40));
    // The label is 40 pixels high, twice the height of the one-person heading, so that the longer
    // text can wrap onto a second line.
    MakeNavyHeading(headingLabel);
    headingLabel->setWordWrap(true);

    firstPersonLabel =
        AddLabel("firstPersonLabel", QStringLiteral("1-й человек :"), QRect(24, 56, 97, 16));
    firstPersonLabel->setFont(DialogFont(15, {.Bold = true, .Underline = true}));
    firstFromListButton = AddButton(
        "firstFromListButton", QStringLiteral("в&зять данные из списка"), QRect(152, 40, 201, 33));
    firstIntoListButton =
        AddButton("firstIntoListButton", QStringLiteral("&доб.в список"), QRect(360, 40, 97, 33));
    nameField =
        AddNameEdit("nameField", QRect(24, 80, 433, 24), QStringLiteral("имя 1-го человека"));
    birthLabel = AddLabel("birthLabel", QStringLiteral("введите  дату и  время  рождения:"),
                          QRect(24, 112, 222, 16));
    birthLabel->setFont(DialogFont(15, {.Underline = true}));
    birthDayLabel = AddAutoLabel("birthDayLabel", QStringLiteral("число"), 24, 132);
    birthMonthLabel = AddAutoLabel("birthMonthLabel", QStringLiteral("месяц"), 96, 132);
    birthYearLabel = AddAutoLabel("birthYearLabel", QStringLiteral("год"), 176, 132);
    birthHourLabel = AddAutoLabel("birthHourLabel", QStringLiteral("время (час)"), 288, 132);
    birthDayField =
        AddMaskEdit("birthDayField", TwoDigits, QRect(24, 152, 43, 24), QStringLiteral("00"));
    birthMonthField =
        AddMaskEdit("birthMonthField", TwoDigits, QRect(96, 152, 43, 24), QStringLiteral("00"));
    birthYearField =
        AddMaskEdit("birthYearField", FourDigits, QRect(168, 152, 69, 24), QStringLiteral("2000"));
    birthHourField =
        AddMaskEdit("birthHourField", TwoDigits, QRect(296, 152, 49, 24), QStringLiteral("12"));

    secondPersonLabel =
        AddLabel("secondPersonLabel", QStringLiteral("2-й человек :"), QRect(24, 216, 97, 16));
    secondPersonLabel->setFont(DialogFont(15, {.Bold = true, .Underline = true}));
    // Two spaces before the last word.
    secondFromListButton =
        AddButton("secondFromListButton", QStringLiteral("вз&ять данные из  списка"),
                  QRect(152, 200, 201, 33));
    // The four list buttons underline different letters (з, д, я, б). If two shared a letter, Alt
    // with that letter would be ambiguous in Qt and would not simply press one of them.
    secondIntoListButton =
        AddButton("secondIntoListButton", QStringLiteral("до&б.в список"), QRect(360, 200, 97, 33));
    secondNameField = AddNameEdit("secondNameField", QRect(24, 240, 433, 24),
                                  QStringLiteral("имя 2-го человека"));
    secondBirthLabel =
        AddLabel("secondBirthLabel", QStringLiteral("введите  дату и  время  рождения:"),
                 QRect(24, 272, 222, 16));
    secondBirthLabel->setFont(DialogFont(15, {.Underline = true}));
    secondBirthDayLabel = AddAutoLabel("secondBirthDayLabel", QStringLiteral("число"), 24, 292);
    secondBirthMonthLabel = AddAutoLabel("secondBirthMonthLabel", QStringLiteral("месяц"), 96, 292);
    secondBirthYearLabel = AddAutoLabel("secondBirthYearLabel", QStringLiteral("год"), 176, 292);
    secondBirthHourLabel =
        AddAutoLabel("secondBirthHourLabel", QStringLiteral("время (час)"), 288, 292);
    secondBirthDayField =
        AddMaskEdit("secondBirthDayField", TwoDigits, QRect(24, 312, 43, 24), QStringLiteral("00"));
    secondBirthMonthField = AddMaskEdit("secondBirthMonthField", TwoDigits, QRect(96, 312, 43, 24),
                                        QStringLiteral("00"));
    secondBirthYearField = AddMaskEdit("secondBirthYearField", FourDigits, QRect(168, 312, 69, 24),
                                       QStringLiteral("2000"));
    secondBirthHourField = AddMaskEdit("secondBirthHourField", TwoDigits, QRect(296, 312, 49, 24),
                                       QStringLiteral("12"));

    targetYearLabel =
        AddLabel("targetYearLabel", QStringLiteral("год  для расчета :"), QRect(16, 376, 114, 16));
    targetYearField =
        AddMaskEdit("targetYearField", FourDigits, QRect(144, 376, 65, 24), QStringLiteral("    "));
    // "1-й человек :" heads a group of fields, so it is no field's label.
    NamePersonFields(Person1(), QStringLiteral(" первого человека"));
    // The suffix is what tells the two groups apart for a screen reader, as the visible labels
    // over both groups read the same.
    NamePersonFields(Person2(), QStringLiteral(" второго человека"));
    NameListButtonsOfTwoPeople(firstFromListButton, firstIntoListButton, secondFromListButton,
                               secondIntoListButton);
    birthDayLabel->setBuddy(birthDayField);
    birthMonthLabel->setBuddy(birthMonthField);
    birthYearLabel->setBuddy(birthYearField);
    birthHourLabel->setBuddy(birthHourField);
    secondBirthDayLabel->setBuddy(secondBirthDayField);
    secondBirthMonthLabel->setBuddy(secondBirthMonthField);
    secondBirthYearLabel->setBuddy(secondBirthYearField);
    secondBirthHourLabel->setBuddy(secondBirthHourField);
    targetYearField->setAccessibleName(QStringLiteral("год для расчета"));
    targetYearLabel->setBuddy(targetYearField);
    startButton = AddButton("startButton", QStringLiteral("Пуск"), QRect(264, 368, 113, 41));
    MakeBoldButton(startButton);
    cancelButton = AddButton("cancelButton", QStringLiteral("Отмена"), QRect(391, 368, 74, 41));
    SetDefaultButton(startButton);
    SetCancelButton(cancelButton);

    // The first person's fields and list button come before the second person's, while both
    // buttons that add to the list stand at the very end. The target year again follows the first
    // name.
    ChainTabOrder({startButton, cancelButton, nameField, targetYearField, birthDayField,
                   birthMonthField, birthYearField, birthHourField, firstFromListButton,
                   secondNameField, secondBirthDayField, secondBirthMonthField,
                   secondBirthYearField, secondBirthHourField, secondFromListButton,
                   firstIntoListButton, secondIntoListButton});
    startButton->setFocus();

    connect(startButton, &QPushButton::clicked, this, &TCompatibilityDialog::StartButtonClick);
    connect(cancelButton, &QPushButton::clicked, this, &TCompatibilityDialog::CancelButtonClick);
    connect(firstFromListButton, &QPushButton::clicked, this,
            &TCompatibilityDialog::FirstFromListButtonClick);
    connect(secondFromListButton, &QPushButton::clicked, this,
            &TCompatibilityDialog::SecondFromListButtonClick);
    connect(firstIntoListButton, &QPushButton::clicked, this,
            &TCompatibilityDialog::FirstIntoListButtonClick);
    connect(secondIntoListButton, &QPushButton::clicked, this,
            &TCompatibilityDialog::SecondIntoListButtonClick);
    connect(birthMonthField, &TMaskEdit::Clicked, this,
            &TCompatibilityDialog::BirthMonthFieldClick);
    connect(birthHourField, &TMaskEdit::Clicked, this, &TCompatibilityDialog::BirthHourFieldClick);
    connect(secondBirthMonthField, &TMaskEdit::Clicked, this,
            &TCompatibilityDialog::SecondBirthMonthFieldClick);
    connect(secondBirthHourField, &TMaskEdit::Clicked, this,
            &TCompatibilityDialog::SecondBirthHourFieldClick);
}

void TCompatibilityDialog::StartButtonClick() {
    accept();
}

void TCompatibilityDialog::CancelButtonClick() {
    reject();
}

void TCompatibilityDialog::FirstFromListButtonClick() {
    TakePersonFromList(Person1());
}

void TCompatibilityDialog::SecondFromListButtonClick() {
    TakePersonFromList(Person2());
}

// The check takes three numbers only, so the person's number is fixed inside the lambda. The
// lambda must capture nothing, or it would no longer convert to the function pointer TPersonCheck.
void TCompatibilityDialog::FirstIntoListButtonClick() {
    AddPersonToList(Person1(), [](std::uint16_t day, std::uint16_t month, std::uint16_t hour) {
        return CheckCompatibilityPerson(day, month, hour, 1);
    });
}

// Differs from the first person's handler in the field group and in the 2 given to the check; the
// two must be kept in step, so that a refusal concerns the person whose button was pressed.
void TCompatibilityDialog::SecondIntoListButtonClick() {
    AddPersonToList(Person2(), [](std::uint16_t day, std::uint16_t month, std::uint16_t hour) {
        return CheckCompatibilityPerson(day, month, hour, 2);
    });
}

// Runs on the release of the mouse, after the line edit has handled it, so the caret placed by the
// press does not undo the selection. The same holds for the three handlers below.
void TCompatibilityDialog::BirthMonthFieldClick() {
    birthMonthField->selectAll();
}

void TCompatibilityDialog::BirthHourFieldClick() {
    birthHourField->selectAll();
}

void TCompatibilityDialog::SecondBirthMonthFieldClick() {
    secondBirthMonthField->selectAll();
}

void TCompatibilityDialog::SecondBirthHourFieldClick() {
    secondBirthHourField->selectAll();
}

} // namespace kvarelon
