#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace kvarelon {

// How many people of each side a difference names; the others are only counted.
inline constexpr std::size_t PeopleNamedOfADifference = 3;

// How the people of a recovery copy differ from those of its list file as it is now, each
// person an entry text as the list holds it. A person held twice on one side and once on the
// other is one person more there.
struct TPeopleDifference {
    std::size_t OnlyInCopy = 0;
    std::size_t OnlyInFile = 0;
    // The first of them, at most PeopleNamedOfADifference, in the order of their side.
    std::vector<QByteArray> NamedInCopy;
    std::vector<QByteArray> NamedInFile;
    // With nothing on either side only: whether the people stand in the same order too.
    bool SameOrder = true;

    bool Same() const { return OnlyInCopy == 0 && OnlyInFile == 0; }
};

// A person's entry text as a number, for comparing lists of a million people in little memory.
std::uint64_t PersonKey(QByteArrayView entry);

// The keys of a side's people in their order, and sorted.
struct TPeopleKeys {
    std::vector<std::uint64_t> InOrder;
    std::vector<std::uint64_t> Sorted;
};
TPeopleKeys PeopleKeys(std::vector<std::uint64_t> inOrder);

// How a copy's people (its accepted entries in order) differ from those of its list file, whose
// keys were read before (ReadListLines, PersonKey of each accepted line): the people the file
// lacks are named from the copy, those the copy lacks by reading the file once more. Nothing
// when that reading fails.
std::optional<TPeopleDifference> CompareWithListFile(const std::vector<QByteArray>& copyPeople,
                                                     const TPeopleKeys& file,
                                                     const QString& listPath);

} // namespace kvarelon
