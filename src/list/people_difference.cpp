/*
 * Compares two lists of people as multisets of 64-bit keys and then finds a few of the differing
 * texts again. Sorted keys give the counts; since a key can't be turned back into its text, a
 * second pass over the entries in their own order looks for those whose keys are missing. The
 * copy's texts are still in memory for that pass, while the list file is read again, and only when
 * it holds people the copy lacks.
 */
#include "list/people_difference.h"

#include "list/list_file.h"

#include <algorithm>
#include <functional>
#include <iterator>
#include <string_view>
#include <utility>

namespace kvarelon {

namespace {

std::vector<std::uint64_t> Sorted(std::vector<std::uint64_t> keys) {
    std::sort(keys.begin(), keys.end());
    return keys;
}

// The keys of one sorted side that the other sorted side lacks, repeats counted, sorted.
std::vector<std::uint64_t> Missing(const std::vector<std::uint64_t>& side,
                                   const std::vector<std::uint64_t>& other) {
    std::vector<std::uint64_t> missing;
    // Needs both sides sorted. A key held m times here and n times there is kept m - n times, or
    // not at all when n is larger: {5, 5, 7} against {5, 8} leaves {5, 7}.
    std::set_difference(side.begin(), side.end(), other.begin(), other.end(),
                        std::back_inserter(missing));
    return missing;
}

// Goes through one side's people in their order, each entry once, and keeps the first of those
// whose keys are missing on the other side, at most PeopleNamedOfADifference; with repeats the
// first ones met are named.
class TPeopleNamer {
public:
    // Both arguments are kept by reference, so they must outlive the namer, and missing must stay
    // sorted for the search in Visit.
    TPeopleNamer(const std::vector<std::uint64_t>& missing, std::vector<QByteArray>& names)
        : missing_(missing), met_(missing.size(), false), names_(names),
          wanted_(std::min(missing.size(), PeopleNamedOfADifference)) {}

    bool Done() const { return names_.size() >= wanted_; }

    void Visit(QByteArrayView entry) {
        if (Done())
            return;
        const auto [first, last] =
            std::equal_range(missing_.begin(), missing_.end(), PersonKey(entry));
        for (auto at = first; at != last; ++at) {
            const auto index = static_cast<std::size_t>(at - missing_.begin());
            // Each missing repeat has a slot of its own: with {5, 5} missing, the first two
            // entries of key 5 are named and a third finds both slots taken.
            if (!met_[index]) {
                met_[index] = true;
                names_.push_back(entry.toByteArray());
                return;
            }
        }
    }

private:
    const std::vector<std::uint64_t>& missing_;
    std::vector<bool> met_;
    std::vector<QByteArray>& names_;
    std::size_t wanted_;
};

} // namespace

std::uint64_t PersonKey(QByteArrayView entry) {
    // The standard promises equal hashes for equal texts only within one run, so keys must not be
    // stored on disk. Two different texts with the same hash would count as one person.
    return std::hash<std::string_view>{}(
        std::string_view(entry.data(), static_cast<std::size_t>(entry.size())));
}

TPeopleKeys PeopleKeys(std::vector<std::uint64_t> inOrder) {
    TPeopleKeys keys{std::move(inOrder), {}};
    // Sorted works on a copy of its argument, so InOrder keeps the order of the list.
    keys.Sorted = Sorted(keys.InOrder);
    return keys;
}

std::optional<TPeopleDifference> CompareWithListFile(const std::vector<QByteArray>& copyPeople,
                                                     const TPeopleKeys& file,
                                                     const QString& listPath) {
    std::vector<std::uint64_t> inOrder;
    inOrder.reserve(copyPeople.size());
    for (const QByteArray& entry : copyPeople)
        inOrder.push_back(PersonKey(entry));
    const TPeopleKeys copy = PeopleKeys(std::move(inOrder));
    const std::vector<std::uint64_t> onlyInCopy = Missing(copy.Sorted, file.Sorted);
    const std::vector<std::uint64_t> onlyInFile = Missing(file.Sorted, copy.Sorted);
    TPeopleDifference difference;
    difference.OnlyInCopy = onlyInCopy.size();
    difference.OnlyInFile = onlyInFile.size();
    // Compares whole sequences, so it is also false whenever the people themselves differ.
    difference.SameOrder = copy.InOrder == file.InOrder;
    if (!onlyInCopy.empty()) {
        TPeopleNamer namer(onlyInCopy, difference.NamedInCopy);
        for (auto entry = copyPeople.begin(); entry != copyPeople.end() && !namer.Done(); ++entry)
            namer.Visit(*entry);
    }
    if (!onlyInFile.empty()) {
        TPeopleNamer namer(onlyInFile, difference.NamedInFile);
        const auto visit = [&namer](const TListLine& line) {
            if (line.Accepted)
                namer.Visit(line.Text);
        };
        // A failed second reading drops the whole result, the counts included.
        if (!ReadListLines(listPath, visit).Ok())
            return std::nullopt;
    }
    return difference;
}

} // namespace kvarelon
