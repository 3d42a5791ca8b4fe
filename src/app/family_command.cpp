#include "app/family_window.h"
#include "app/main_window.h"

#include "dialogs/dialogs.h"
#include "list/birth_checks.h"
#include "list/birth_list.h"

namespace kvarelon {

namespace {

// A number as a field of the input dialog shows it: zeros in front up to width digits.
QString FieldText(std::uint16_t value, int width) {
    return QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0'));
}

} // namespace

void TfmBior::FamilyDaysClick() {
    if (state_.ListFileName.isEmpty())
        return;
    if (!familyWindow_) {
        familyWindow_ = std::make_unique<TFamilyWindow>(
            toolkit_, [this](const TFamilyMember& member, std::uint16_t year) {
                DrawBiorhythm(member.Birth, member.Name, year);
            });
    }
    familyWindow_->SetEntries(Dialog3().List().Entries());
    familyWindow_->show();
    familyWindow_->raise();
    familyWindow_->activateWindow();
}

void TfmBior::DrawBiorhythm(const TBirthData& birth, const QString& name, std::uint16_t year) {
    // The biorhythm dialog holds the person, so that "Биор." shows what the chart shows.
    const TPersonFields fields = Dialog1().Person();
    fields.Name->setText(name);
    fields.Day->SetMaskedText(FieldText(birth.Day, 2));
    fields.Month->SetMaskedText(FieldText(birth.Month, 2));
    fields.Year->SetMaskedText(FieldText(birth.Year, 4));
    fields.Hour->SetMaskedText(FieldText(birth.Hour, 2));

    state_.Year = year;
    state_.BioDay = birth.Day;
    state_.BioMonth = birth.Month;
    state_.BioYear = birth.Year;
    state_.BioHour = birth.Hour;
    state_.BioName = name;
    state_.ChartMode = TChartMode::cmBiorhythm;
    state_.BioCaption = BirthCaption(name, birth.Day, birth.Month, birth.Year, birth.Hour);
    RedrawChart();
    raise();
    activateWindow();
}

} // namespace kvarelon
