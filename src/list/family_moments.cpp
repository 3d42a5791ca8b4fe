#include "list/family_moments.h"

#include "list/birth_checks.h"
#include "list/birth_entry.h"
#include "list/critical_events.h"
#include "platform/cp1251.h"

#include <QSet>

#include <algorithm>
#include <tuple>

namespace kvarelon {

namespace {

// Calendar days and moments compare as (year, month, day, minutes); a moment at 24:00 stays on
// its own day, before 00:00 of the next.
std::tuple<int, int, int, int> Key(const TCalendarDay& day) {
    return {day.Year, day.Month, day.Day, 0};
}

std::tuple<int, int, int, int> Key(const TDateTime& moment) {
    return {moment.Year, moment.Month, moment.Day, moment.Minutes};
}

} // namespace

std::optional<TFamilyMember> FamilyMemberFromEntry(const QByteArray& entry, QString* refusal) {
    const TEntryFields fields = CutEntryFields(entry);
    TFamilyMember member;
    member.Birth = {fields.Year.toUShort(), fields.Month.toUShort(), fields.Day.toUShort(),
                    fields.Hour.toUShort()};
    member.Name = DecodeCp1251(fields.Name);
    const QString check =
        CheckBiorhythmBirth(member.Birth.Day, member.Birth.Month, member.Birth.Hour);
    if (!check.isEmpty()) {
        if (refusal)
            *refusal = check;
        return std::nullopt;
    }
    member.Caption = BirthCaption(member.Name, member.Birth.Day, member.Birth.Month,
                                  member.Birth.Year, member.Birth.Hour);
    return member;
}

TFamily FamilyFromEntries(const std::vector<QByteArray>& entries) {
    TFamily family;
    family.Members.reserve(entries.size());
    QSet<QString> seen;
    seen.reserve(static_cast<qsizetype>(entries.size()));
    for (const QByteArray& entry : entries) {
        std::optional<TFamilyMember> member = FamilyMemberFromEntry(entry);
        if (!member) {
            ++family.Refused;
            continue;
        }
        // The same person as critical --list counts once: the key of the calendar's UIDs.
        const QString key = CalendarPersonKey(member->Birth, member->Name);
        if (seen.contains(key)) {
            ++family.Repeated;
            continue;
        }
        seen.insert(key);
        family.Members.push_back(std::move(*member));
    }
    return family;
}

TFamilyMoments FamilyMoments(const std::vector<TFamilyMember>& members, std::uint16_t year) {
    std::vector<TCriticalMoment> all;
    std::vector<std::size_t> owners;
    // About 80 flags a person and year.
    all.reserve(members.size() * 84);
    owners.reserve(members.size() * 84);
    for (std::size_t i = 0; i < members.size(); ++i) {
        std::vector<TCriticalMoment> own = CriticalMoments(members[i].Birth, members[i].Name, year);
        std::move(own.begin(), own.end(), std::back_inserter(all));
        owners.insert(owners.end(), own.size(), i);
    }
    // Time order within the year is the order of month and day position, as the chart places
    // the flags; at equal times the moments keep the members' order and each member's drawing
    // order, as a stable sort keeps them. Small keys are sorted, not the moments themselves:
    // a year of a large list holds hundreds of thousands.
    struct TKey {
        double DayPos;
        std::uint32_t Index;
        std::uint8_t Month;
    };
    std::vector<TKey> order;
    order.reserve(all.size());
    for (std::size_t i = 0; i < all.size(); ++i)
        order.push_back({all[i].DayPos, static_cast<std::uint32_t>(i), all[i].Month});
    std::sort(order.begin(), order.end(), [](const TKey& a, const TKey& b) {
        if (a.Month != b.Month)
            return a.Month < b.Month;
        if (a.DayPos != b.DayPos)
            return a.DayPos < b.DayPos;
        return a.Index < b.Index;
    });
    TFamilyMoments sorted;
    sorted.Moments.reserve(all.size());
    sorted.Members.reserve(all.size());
    for (const TKey& key : order) {
        sorted.Moments.push_back(std::move(all[key.Index]));
        sorted.Members.push_back(owners[key.Index]);
    }
    return sorted;
}

TFamilyMoments FamilyMoments(const std::vector<TFamilyMember>& members, TCalendarDay first,
                             TCalendarDay end) {
    TFamilyMoments inside;
    // The last target year is the one of the span's last day: an end on 1 January reaches no
    // moment of that year.
    const int lastYear = end.Month == 1 && end.Day == 1 ? end.Year - 1 : end.Year;
    for (int year = first.Year; year <= lastYear; ++year) {
        TFamilyMoments all = FamilyMoments(members, static_cast<std::uint16_t>(year));
        for (std::size_t i = 0; i < all.Moments.size(); ++i) {
            const auto at = Key(all.Moments[i].Moment);
            if (at < Key(first) || !(at < Key(end)))
                continue;
            inside.Moments.push_back(std::move(all.Moments[i]));
            inside.Members.push_back(all.Members[i]);
        }
    }
    return inside;
}

} // namespace kvarelon
