/*
 * Opens the days window on demand and keeps its people in step with the chart and the birth list.
 * The chart's people come first, followed by those of the list not yet offered. The window is made
 * at the first click and kept after closing, so it reopens with its person and span. A new chart
 * shows its first person, while a change in the list keeps the person shown if possible.
 */
#include "app/days_window_command.h"

#include "app/chart_document.h"
#include "app/days_view.h"
#include "list/birth_list_document.h"

#include <QAction>

#include <algorithm>

namespace kvarelon {

namespace {

// The caption is left out, so one person captioned differently in the chart and in the list is
// still offered once.
bool SamePerson(const TFamilyMember& a, const TFamilyMember& b) {
    return a.Birth.Year == b.Birth.Year && a.Birth.Month == b.Birth.Month &&
           a.Birth.Day == b.Birth.Day && a.Birth.Hour == b.Birth.Hour && a.Name == b.Name;
}

} // namespace

TDaysWindowCommand::TDaysWindowCommand(QWidget& window, const TChartColours& colours,
                                       const TChartDocument& chart, const TBirthListDocument& list,
                                       TToolkit& toolkit)
    : owner_(window), colours_(colours), chart_(chart), list_(list), toolkit_(toolkit) {
    // Taken now because Changed tells only of later changes.
    chartPeople_ = ChartPeople(chart_.Content());
    QObject::connect(&chart_, &TChartDocument::Changed, &connections_, [this] { ChartChanged(); });
    for (auto changed : {&TBirthListDocument::EntriesReset, &TBirthListDocument::EntriesSorted})
        QObject::connect(&list_, changed, &connections_, [this] { ListChanged(); });
    for (auto changed : {&TBirthListDocument::EntryInserted, &TBirthListDocument::EntryRemoved})
        QObject::connect(&list_, changed, &connections_, [this] { ListChanged(); });
    // The file name matters because People leaves the list out while it is empty.
    QObject::connect(&list_, &TBirthListDocument::FileNameChanged, &connections_,
                     [this] { ListChanged(); });
}

TDaysWindowCommand::~TDaysWindowCommand() {
    delete window_.data();
}

void TDaysWindowCommand::AttachItem(QAction& item) {
    const auto follow = [this, &item] {
        item.setEnabled(chart_.Content().ChartMode != TChartMode::cmNone);
    };
    // With the item as context the connection ends when the item is destroyed, and the captured
    // reference is not used after that.
    QObject::connect(&chart_, &TChartDocument::Changed, &item, follow);
    follow();
}

std::vector<TFamilyMember> TDaysWindowCommand::ChartPeople(const TChartContent& content) {
    switch (content.ChartMode) {
    case TChartMode::cmBiorhythm:
        return {{content.BioBirth, content.BioName, content.BioCaption}};
    case TChartMode::cmCompatibility:
        return {{content.Birth1, content.Name1, content.Caption1},
                {content.Birth2, content.Name2, content.Caption2}};
    case TChartMode::cmNone:
        break;
    }
    return {};
}

std::vector<TFamilyMember> TDaysWindowCommand::People() const {
    std::vector<TFamilyMember> people = chartPeople_;
    // A list without a file name adds nobody.
    if (list_.FileName().isEmpty())
        return people;
    for (TFamilyMember& member : FamilyFromEntries(list_.Entries()).Members) {
        // The search covers entries already added, so a repeat within the list is dropped too.
        const bool offered = std::any_of(people.begin(), people.end(), [&](const auto& person) {
            return SamePerson(person, member);
        });
        if (!offered)
            people.push_back(std::move(member));
    }
    return people;
}

void TDaysWindowCommand::DaysWindowClick() {
    if (chart_.Content().ChartMode == TChartMode::cmNone)
        return;
    if (!window_) {
        window_ = new TDaysWindow(owner_, colours_, toolkit_);
        // Needed only for a new window; an existing one has been kept current by ChartChanged and
        // ListChanged.
        window_->SetPeople(People(), 0);
    }
    window_->show();
    window_->raise();
    window_->activateWindow();
}

void TDaysWindowCommand::ColoursChanged() {
    if (window_)
        window_->ColoursChanged();
}

void TDaysWindowCommand::Close() {
    if (window_)
        window_->close();
}

void TDaysWindowCommand::ChartChanged() {
    std::vector<TFamilyMember> shown = ChartPeople(chart_.Content());
    if (shown.empty())
        return; // the backdrop: the window keeps the last chart's people
    // Stored even while there is no window, so that a later click starts from this chart.
    chartPeople_ = std::move(shown);
    if (window_)
        window_->SetPeople(People(), 0);
}

// The person shown stays while the list still offers them.
void TDaysWindowCommand::ListChanged() {
    if (!window_ || window_->People().empty())
        return;
    // A copy, since SetPeople replaces the window's list. The person is looked up again because
    // rows shift: when the entry in row 2 is removed, the person in row 3 is found in row 2.
    // Someone no longer offered gives way to row 0.
    const TFamilyMember shown = window_->People()[window_->ShownPerson()];
    const std::vector<TFamilyMember> people = People();
    const auto found = std::find_if(people.begin(), people.end(),
                                    [&](const auto& person) { return SamePerson(person, shown); });
    window_->SetPeople(
        people, found != people.end() ? static_cast<std::size_t>(found - people.begin()) : 0);
}

} // namespace kvarelon
