#include "app/family_command.h"

#include "app/chart_requests.h"
#include "app/family_window.h"
#include "list/birth_list_document.h"

namespace kvarelon {

TFamilyCommand::TFamilyCommand(QWidget& window, TBirthListDocument& list, TToolkit& toolkit,
                               TChartRequests& requests)
    : owner_(window), list_(list), toolkit_(toolkit), requests_(requests) {}

TFamilyCommand::~TFamilyCommand() = default;

void TFamilyCommand::FamilyDaysClick() {
    if (list_.FileName().isEmpty())
        return;
    if (!window_) {
        window_ = std::make_unique<TFamilyWindow>(
            toolkit_,
            [this](const TFamilyMember& member, std::uint16_t year) {
                // The window stays above the main window it belongs to: it makes way for the
                // chart asked for, and the menu item brings it back as it was left.
                window_->hide();
                requests_.DrawBiorhythm(member.Birth, member.Name, year);
            },
            &owner_);
        // The window is a view of the list, as long as the list belongs to a file.
        TFamilyWindow* view = window_.get();
        for (auto changed : {&TBirthListDocument::EntriesReset, &TBirthListDocument::EntriesSorted})
            QObject::connect(&list_, changed, view, [this] { Refresh(); });
        for (auto changed : {&TBirthListDocument::EntryInserted, &TBirthListDocument::EntryRemoved})
            QObject::connect(&list_, changed, view, [this] { Refresh(); });
    }
    window_->SetEntries(list_.Entries());
    window_->show();
    window_->raise();
    window_->activateWindow();
}

void TFamilyCommand::Refresh() {
    if (window_ && window_->isVisible() && !list_.FileName().isEmpty())
        window_->SetEntries(list_.Entries());
}

void TFamilyCommand::Close() {
    if (window_)
        window_->close();
}

} // namespace kvarelon
