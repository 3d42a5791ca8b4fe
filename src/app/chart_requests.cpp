#include "app/main_window.h"

#include "dialogs/dialogs.h"
#include "list/birth_checks.h"
#include "list/parse_numbers.h"
#include "platform/cp1251.h"
#include "rhythm/compatibility.h"
#include "rhythm/critical_moments.h"

#include <QStringList>

namespace kvarelon {

namespace {

// Reads a masked field into a state field: taken only when the text holds exactly one number,
// otherwise the state field keeps its value.
void ReadField(const TMaskEdit& field, std::uint16_t& target) {
    ReadNumberField(EncodeCp1251(field.MaskedText()), target);
}

void ReadPerson(const TPersonFields& fields, TBirthData& birth) {
    ReadField(*fields.Day, birth.Day);
    ReadField(*fields.Month, birth.Month);
    ReadField(*fields.Year, birth.Year);
    ReadField(*fields.Hour, birth.Hour);
}

// "Клён 15.3.1980г, 10ч": the chart's caption of a person, as it is read aloud.
QString SpokenPerson(const QString& name, const TBirthData& birth) {
    const QString shownName = name.simplified();
    return (shownName.isEmpty() ? QString() : shownName + u' ') + QStringLiteral("%1.%2.%3г, %4ч")
                                                                      .arg(birth.Day)
                                                                      .arg(birth.Month)
                                                                      .arg(birth.Year)
                                                                      .arg(birth.Hour);
}

QString SpokenYear(std::uint16_t year) {
    return QStringLiteral(", на %1 год").arg(year);
}

// The flags of the chart by time: "11.01.2009 22:15 физический ритм из плюса в минус".
QString DescribeCriticalMoments(const TChartState& state) {
    std::vector<TCriticalMoment> moments = CriticalMoments(state.BioBirth, QString(), state.Year);
    SortByTime(moments);
    QStringList items;
    items.reserve(static_cast<qsizetype>(moments.size()));
    for (const TCriticalMoment& moment : moments) {
        items.push_back(QStringLiteral("%1 %2 %3 ритм %4")
                            .arg(RussianDate(moment.Moment), ClockTime(moment.Moment),
                                 RhythmName(moment.Rhythm),
                                 moment.Crossing == WholePeriodPoint
                                     ? QStringLiteral("из минуса в плюс")
                                     : QStringLiteral("из плюса в минус")));
    }
    return QStringLiteral("Критические моменты %1 года по времени, всего %2: %3.")
        .arg(state.Year)
        .arg(items.size())
        .arg(items.join(QStringLiteral("; ")));
}

// The three percentages of the compatibility chart.
QString DescribeCompatibility(const TChartState& state) {
    TMonthDays monthDays;
    const TCompatibility compatibility = CompareRhythms(monthDays, state.Birth1, state.Birth2);
    QStringList items;
    for (int rhythm = 1; rhythm <= RhythmCount; ++rhythm) {
        items.push_back(QStringLiteral("%1 %2%")
                            .arg(RhythmName(rhythm))
                            .arg(compatibility.Percents[static_cast<std::size_t>(rhythm - 1)]));
    }
    return QStringLiteral("Расхождение ритмов, от 0% (ритмы совпадают) до 100% (ритмы "
                          "противоположны): %1. Полосы отмечают дни, когда ритмы двух людей "
                          "в противоположных фазах.")
        .arg(items.join(QStringLiteral(", ")));
}

} // namespace

TChartDescription DescribeChart(const TChartState& state) {
    switch (state.ChartMode) {
    case TChartMode::cmBiorhythm:
        return {QStringLiteral("Биоритмы: ") + SpokenPerson(state.BioName, state.BioBirth) +
                    SpokenYear(state.Year),
                DescribeCriticalMoments(state)};
    case TChartMode::cmCompatibility:
        return {QStringLiteral("Совместимость: ") + SpokenPerson(state.Name1, state.Birth1) +
                    QStringLiteral(" и ") + SpokenPerson(state.Name2, state.Birth2) +
                    SpokenYear(state.Year),
                DescribeCompatibility(state)};
    case TChartMode::cmNone:
        break;
    }
    return {QStringLiteral("График не построен"),
            QStringLiteral("Графика еще нет: данные для расчета вводятся кнопками «Биор.» и "
                           "«Совм.» внизу окна или командами меню «Вычисл».")};
}

// Shows the input dialog until its numbers pass the checks or the user cancels ("Отмена",
// Escape or the close box), one message per failed attempt. The fields are read after every
// return, a cancel included; the checks run only on an attempt that was not cancelled.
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
                // The window must not draw a chart from the values that just failed while the
                // message is up: it shows the backdrop.
                state_.ChartMode = TChartMode::cmNone;
                toolkit_.ShowMessage(this, problem);
            }
        }
    } while (state_.InputState != TInputState::isValid &&
             state_.InputState != TInputState::isCancelled);
}

// The biorhythm request.
void TfmBior::BiorhythmButtonClick() {
    TBiorhythmDialog& dialog = BiorhythmDialog();
    RequestLoop(
        dialog,
        [&] {
            ReadField(*dialog.targetYearField, state_.Year);
            ReadPerson(dialog.Person(), state_.BioBirth);
        },
        [&] {
            const TBirthData& birth = state_.BioBirth;
            return CheckBiorhythmBirth(birth.Day, birth.Month, birth.Hour);
        });
    // After a cancel the mode stays at the backdrop, as the dialog's cancel left it.
    if (state_.InputState == TInputState::isValid)
        state_.ChartMode = TChartMode::cmBiorhythm;
    state_.BioCaption = BirthCaption(state_.BioName, state_.BioBirth);
    surface_->Describe();
    RedrawChart();
}

// The compatibility request: the same loop for two people; the first person's first error is
// reported before anything of the second person's.
void TfmBior::CompatibilityButtonClick() {
    TCompatibilityDialog& dialog = CompatibilityDialog();
    RequestLoop(
        dialog,
        [&] {
            ReadField(*dialog.targetYearField, state_.Year);
            ReadPerson(dialog.Person1(), state_.Birth1);
            ReadPerson(dialog.Person2(), state_.Birth2);
        },
        [&] {
            const TBirthData& first = state_.Birth1;
            const TBirthData& second = state_.Birth2;
            return CheckCompatibilityBirths(first.Day, first.Month, first.Hour, second.Day,
                                            second.Month, second.Hour);
        });
    if (state_.InputState == TInputState::isValid)
        state_.ChartMode = TChartMode::cmCompatibility;
    state_.Caption1 = BirthCaption(state_.Name1, state_.Birth1);
    state_.Caption2 = BirthCaption(state_.Name2, state_.Birth2);
    surface_->Describe();
    RedrawChart();
}

} // namespace kvarelon
