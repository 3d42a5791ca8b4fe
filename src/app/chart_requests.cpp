#include "app/main_window.h"

#include "dialogs/dialogs.h"
#include "list/birth_checks.h"
#include "list/parse_numbers.h"
#include "platform/cp1251.h"

namespace kvarelon {

namespace {

// Reads a masked field into a state field: taken only when the text holds exactly one number,
// otherwise the state field keeps its value.
void ReadField(TChartState& state, const TMaskEdit& field, std::uint16_t& target) {
    ReadNumberField(EncodeCp1251(field.MaskedText()), state.ParsedNumbers, target);
}

void ReadPerson(TChartState& state, const TPersonFields& fields, std::uint16_t& day,
                std::uint16_t& month, std::uint16_t& year, std::uint16_t& hour) {
    ReadField(state, *fields.Day, day);
    ReadField(state, *fields.Month, month);
    ReadField(state, *fields.Year, year);
    ReadField(state, *fields.Hour, hour);
}

} // namespace

// Shows the input dialog until its numbers pass the checks or the user cancels, one message
// per failed attempt. The fields are read after every return, a cancel included; the checks
// run only on an attempt that was not cancelled.
void TfmBior::RequestLoop(QDialog& dialog, const std::function<void()>& readFields,
                          const std::function<QString()>& check) {
    do {
        state_.InputState = TInputState::isValid;
        toolkit_.ShowModal(dialog);
        UpdateSaveItems();
        readFields();
        if (state_.InputState == TInputState::isValid) {
            const QString problem = check();
            if (!problem.isEmpty()) {
                state_.InputState = TInputState::isInvalid;
                // The close box keeps the chart mode: the window must not draw a chart from the
                // values that just failed while the message is up, so it shows the backdrop,
                // as after "Пуск".
                state_.ChartMode = TChartMode::cmNone;
                toolkit_.ShowMessage(this, problem);
            }
        }
    } while (state_.InputState != TInputState::isValid &&
             state_.InputState != TInputState::isCancelled);
}

// The biorhythm request.
void TfmBior::Button1Click() {
    TDialog1& dialog = Dialog1();
    RequestLoop(
        dialog,
        [&] {
            ReadField(state_, *dialog.MaskEdit1, state_.Year);
            ReadPerson(state_, dialog.Person(), state_.BioDay, state_.BioMonth, state_.BioYear,
                       state_.BioHour);
        },
        [&] { return CheckBiorhythmBirth(state_.BioDay, state_.BioMonth, state_.BioHour); });
    // After a cancel the mode stays at the backdrop, as the dialog's cancel left it.
    if (state_.InputState == TInputState::isValid)
        state_.ChartMode = TChartMode::cmBiorhythm;
    state_.BioCaption = BirthCaption(state_.BioName, state_.BioDay, state_.BioMonth, state_.BioYear,
                                     state_.BioHour);
    RedrawChart();
}

// The compatibility request: the same loop for two people; the first person's first error is
// reported before anything of the second person's.
void TfmBior::Button2Click() {
    TDialog2& dialog = Dialog2();
    RequestLoop(
        dialog,
        [&] {
            ReadField(state_, *dialog.MaskEdit1, state_.Year);
            ReadPerson(state_, dialog.Person1(), state_.Day1, state_.Month1, state_.Year1,
                       state_.Hour1);
            ReadPerson(state_, dialog.Person2(), state_.Day2, state_.Month2, state_.Year2,
                       state_.Hour2);
        },
        [&] {
            return CheckCompatibilityBirths(state_.Day1, state_.Month1, state_.Hour1, state_.Day2,
                                            state_.Month2, state_.Hour2);
        });
    if (state_.InputState == TInputState::isValid)
        state_.ChartMode = TChartMode::cmCompatibility;
    state_.Caption1 =
        BirthCaption(state_.Name1, state_.Day1, state_.Month1, state_.Year1, state_.Hour1);
    state_.Caption2 =
        BirthCaption(state_.Name2, state_.Day2, state_.Month2, state_.Year2, state_.Hour2);
    RedrawChart();
}

} // namespace kvarelon
