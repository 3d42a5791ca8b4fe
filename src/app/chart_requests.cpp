#include "app/chart_requests.h"

#include "app/chart_document.h"
#include "app/window_dialogs.h"
#include "dialogs/dialogs.h"
#include "list/birth_checks.h"
#include "list/parse_numbers.h"
#include "platform/cp1251.h"
#include "toolkit/toolkit.h"

namespace kvarelon {

namespace {

// Reads a masked field into a number of what is shown: taken only when the text holds exactly
// one number, otherwise the number keeps its value.
void ReadField(const TMaskEdit& field, std::uint16_t& target) {
    ReadNumberField(EncodeCp1251(field.MaskedText()), target);
}

void ReadPerson(const TPersonFields& fields, TBirthData& birth) {
    ReadField(*fields.Day, birth.Day);
    ReadField(*fields.Month, birth.Month);
    ReadField(*fields.Year, birth.Year);
    ReadField(*fields.Hour, birth.Hour);
}

// A number as a field of the input dialog shows it: zeros in front up to width digits.
QString FieldText(std::uint16_t value, int width) {
    return QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0'));
}

} // namespace

TChartRequests::TChartRequests(QWidget& window, TChartState& state, TChartDocument& chart,
                               TToolkit& toolkit, TWindowDialogs& dialogs)
    : window_(window), state_(state), chart_(chart), toolkit_(toolkit), dialogs_(dialogs) {}

// Shows the input dialog until its numbers pass the checks or the user cancels ("Отмена",
// Escape or the close box), one message per failed attempt. Each opening shows the target year
// in force. Whichever way the dialog closes, the window goes back to the backdrop, so that no
// chart is drawn from values that fail the checks while the message is up; the numbers are read
// after every return, a cancel included, and the checks run only on a confirmed attempt.
void TChartRequests::RequestLoop(TInputDialog& dialog, const TReadPeople& readPeople,
                                 const TCheck& check) {
    do {
        state_.InputState = TInputState::isValid;
        dialog.SetTargetYear(chart_.Content().Year);
        const bool confirmed = toolkit_.ShowModal(dialog) == QDialog::Accepted;
        if (!confirmed)
            state_.InputState = TInputState::isCancelled;
        emit InputDialogClosed();
        TChartContent content = chart_.Content();
        content.ChartMode = TChartMode::cmNone;
        ReadField(*dialog.targetYearField, content.Year);
        readPeople(content, confirmed);
        chart_.Show(content);
        if (state_.InputState == TInputState::isValid) {
            const QString problem = check(content);
            if (!problem.isEmpty()) {
                state_.InputState = TInputState::isInvalid;
                toolkit_.ShowMessage(&window_, problem);
            }
        }
    } while (state_.InputState != TInputState::isValid &&
             state_.InputState != TInputState::isCancelled);
}

void TChartRequests::BiorhythmRequest() {
    TBiorhythmDialog& dialog = dialogs_.Biorhythm();
    RequestLoop(
        dialog,
        [&dialog](TChartContent& content, bool confirmed) {
            if (confirmed)
                content.BioName = dialog.nameField->text();
            ReadPerson(dialog.Person(), content.BioBirth);
        },
        [](const TChartContent& content) {
            const TBirthData& birth = content.BioBirth;
            return CheckBiorhythmBirth(birth.Day, birth.Month, birth.Hour);
        });
    // After a cancel the mode stays at the backdrop; the caption follows the numbers read.
    TChartContent content = chart_.Content();
    if (state_.InputState == TInputState::isValid)
        content.ChartMode = TChartMode::cmBiorhythm;
    content.BioCaption = BirthCaption(content.BioName, content.BioBirth);
    chart_.Show(content);
    if (content.ChartMode != TChartMode::cmNone)
        emit ChartDrawn();
}

void TChartRequests::CompatibilityRequest() {
    TCompatibilityDialog& dialog = dialogs_.Compatibility();
    RequestLoop(
        dialog,
        [&dialog](TChartContent& content, bool confirmed) {
            if (confirmed) {
                content.Name1 = dialog.nameField->text();
                content.Name2 = dialog.secondNameField->text();
            }
            ReadPerson(dialog.Person1(), content.Birth1);
            ReadPerson(dialog.Person2(), content.Birth2);
        },
        [](const TChartContent& content) {
            const TBirthData& first = content.Birth1;
            const TBirthData& second = content.Birth2;
            return CheckCompatibilityBirths(first.Day, first.Month, first.Hour, second.Day,
                                            second.Month, second.Hour);
        });
    TChartContent content = chart_.Content();
    if (state_.InputState == TInputState::isValid)
        content.ChartMode = TChartMode::cmCompatibility;
    content.Caption1 = BirthCaption(content.Name1, content.Birth1);
    content.Caption2 = BirthCaption(content.Name2, content.Birth2);
    chart_.Show(content);
    if (content.ChartMode != TChartMode::cmNone)
        emit ChartDrawn();
}

void TChartRequests::DrawBiorhythm(const TBirthData& birth, const QString& name,
                                   std::uint16_t year) {
    // The biorhythm dialog holds the person, so that "Биор." shows what the chart shows.
    const TPersonFields fields = dialogs_.Biorhythm().Person();
    fields.Name->setText(name);
    fields.Day->SetMaskedText(FieldText(birth.Day, 2));
    fields.Month->SetMaskedText(FieldText(birth.Month, 2));
    fields.Year->SetMaskedText(FieldText(birth.Year, 4));
    fields.Hour->SetMaskedText(FieldText(birth.Hour, 2));

    TChartContent content = chart_.Content();
    content.ChartMode = TChartMode::cmBiorhythm;
    content.Year = year;
    content.BioBirth = birth;
    content.BioName = name;
    content.BioCaption = BirthCaption(name, birth);
    chart_.Show(content);
    emit ChartDrawn();
    window_.raise();
    window_.activateWindow();
}

} // namespace kvarelon
