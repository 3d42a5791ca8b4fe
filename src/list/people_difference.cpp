#include "list/people_difference.h"

#include "list/list_file.h"

#include <algorithm>
#include <functional>
#include <string_view>
#include <utility>

namespace kvarelon {

namespace {

std::vector<std::uint64_t> Sorted(std::vector<std::uint64_t> keys) {
    std::sort(keys.begin(), keys.end());
    return keys;
}

// How many keys of one sorted side the other sorted side lacks, counting repeats.
std::size_t CountMissing(const std::vector<std::uint64_t>& side,
                         const std::vector<std::uint64_t>& other) {
    std::size_t missing = 0;
    auto o = other.begin();
    for (const std::uint64_t key : side) {
        while (o != other.end() && *o < key)
            ++o;
        if (o != other.end() && *o == key)
            ++o;
        else
            ++missing;
    }
    return missing;
}

} // namespace

std::uint64_t PersonKey(QByteArrayView entry) {
    return std::hash<std::string_view>{}(
        std::string_view(entry.data(), static_cast<std::size_t>(entry.size())));
}

TPeopleKeys PeopleKeys(std::vector<std::uint64_t> inOrder) {
    TPeopleKeys keys{std::move(inOrder), {}};
    keys.Sorted = Sorted(keys.InOrder);
    return keys;
}

TPeopleDifference ComparePeopleKeys(const TPeopleKeys& copy, const TPeopleKeys& file) {
    TPeopleDifference difference;
    difference.OnlyInCopy = CountMissing(copy.Sorted, file.Sorted);
    difference.OnlyInFile = CountMissing(file.Sorted, copy.Sorted);
    difference.SameOrder = copy.InOrder == file.InOrder;
    return difference;
}

TPeopleNamer::TPeopleNamer(const TPeopleKeys& other, std::vector<QByteArray>& names,
                           std::size_t count)
    : others_(other.Sorted), met_(others_.size(), false), names_(names), wanted_(count) {}

void TPeopleNamer::Visit(QByteArrayView entry) {
    if (Done())
        return;
    const std::uint64_t key = PersonKey(entry);
    auto [first, last] = std::equal_range(others_.begin(), others_.end(), key);
    for (auto at = first; at != last; ++at) {
        const auto index = static_cast<std::size_t>(at - others_.begin());
        if (!met_[index]) {
            met_[index] = true;
            return;
        }
    }
    names_.push_back(entry.toByteArray());
}

std::optional<TPeopleDifference> CompareWithListFile(const std::vector<QByteArray>& copyPeople,
                                                     const TPeopleKeys& file,
                                                     const QString& listPath) {
    std::vector<std::uint64_t> inOrder;
    inOrder.reserve(copyPeople.size());
    for (const QByteArray& entry : copyPeople)
        inOrder.push_back(PersonKey(entry));
    const TPeopleKeys copy = PeopleKeys(std::move(inOrder));
    TPeopleDifference difference = ComparePeopleKeys(copy, file);
    if (difference.OnlyInCopy > 0) {
        TPeopleNamer namer(file, difference.NamedInCopy);
        for (auto entry = copyPeople.begin(); entry != copyPeople.end() && !namer.Done(); ++entry)
            namer.Visit(*entry);
    }
    if (difference.OnlyInFile > 0) {
        TPeopleNamer namer(copy, difference.NamedInFile);
        const auto visit = [&namer](const TListLine& line) {
            if (line.Accepted)
                namer.Visit(line.Text);
        };
        if (!ReadListLines(listPath, visit).Ok())
            return std::nullopt;
    }
    return difference;
}

} // namespace kvarelon
