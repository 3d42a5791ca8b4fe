#include "app/family_window.h"
#include "app/main_window.h"

#include "dialogs/dialogs.h"
#include "list/birth_checks.h"

namespace kvarelon {

namespace {

// A number as a field of the input dialog shows it: zeros in front up to width digits.
QString FieldText(std::uint16_t value, int width) {
    return QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0'));
}

} // namespace

void TfmBior::FamilyDaysClick() {
    if (list_.FileName().isEmpty())
        return;
    if (!familyWindow_) {
        familyWindow_ = std::make_unique<TFamilyWindow>(
            toolkit_, [this](const TFamilyMember& member, std::uint16_t year) {
                DrawBiorhythm(member.Birth, member.Name, year);
            });
        // The window is a view of the list, as long as the list belongs to a file.
        TFamilyWindow* view = familyWindow_.get();
        for (auto changed : {&TBirthListDocument::EntriesReset, &TBirthListDocument::EntriesSorted})
            connect(&list_, changed, view, [this] { RefreshFamilyWindow(); });
        for (auto changed : {&TBirthListDocument::EntryInserted, &TBirthListDocument::EntryRemoved})
            connect(&list_, changed, view, [this] { RefreshFamilyWindow(); });
    }
    familyWindow_->SetEntries(list_.Entries());
    familyWindow_->show();
    familyWindow_->raise();
    familyWindow_->activateWindow();
}

void TfmBior::RefreshFamilyWindow() {
    if (familyWindow_ && familyWindow_->isVisible() && !list_.FileName().isEmpty())
        familyWindow_->SetEntries(list_.Entries());
}

void TfmBior::DrawBiorhythm(const TBirthData& birth, const QString& name, std::uint16_t year) {
    // The biorhythm dialog holds the person, so that "Биор." shows what the chart shows.
    const TPersonFields fields = BiorhythmDialog().Person();
    fields.Name->setText(name);
    fields.Day->SetMaskedText(FieldText(birth.Day, 2));
    fields.Month->SetMaskedText(FieldText(birth.Month, 2));
    fields.Year->SetMaskedText(FieldText(birth.Year, 4));
    fields.Hour->SetMaskedText(FieldText(birth.Hour, 2));

    state_.Year = year;
    state_.BioBirth = birth;
    state_.BioName = name;
    state_.ChartMode = TChartMode::cmBiorhythm;
    state_.BioCaption = BirthCaption(name, birth);
    RedrawChart();
    raise();
    activateWindow();
}

} // namespace kvarelon
