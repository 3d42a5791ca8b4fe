#pragma once

#include "list/birth_entry.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <memory>
#include <vector>

namespace kvarelon {

// The birth-date list: entry texts kept as the Windows-1251 bytes they were read or built
// from (a UTF-8 file's lines converted to them, one byte a character, and back at the save),
// so that a file read and written back comes out byte for byte the same. The bytes of all
// entries lie in one block, each entry a place and a length in it, so that a list of a million
// people takes little more memory than its file.
// Entry layout: "DD.MM.YYYYг, HHч. name" (the first 18 characters are the date prefix).
//
// In sorted mode adding inserts an entry at its place in the list's order (case-insensitive,
// digits before letters, Cyrillic and Latin letters alphabetical, by ICU collation);
// replacing an entry never moves it. Switching sorted mode on re-sorts the whole list.
//
// The order compares the entries as the user reads them, by the Russian collation of ICU
// with letter case ignored ("Арка" and "арка" rank alike, "ё" next to "е"); texts that it
// ranks alike follow in the order of their bytes, so the order never depends on the order in
// which the entries came. Spaces and punctuation count, before digits.
class TBirthList {
public:
    TBirthList();
    ~TBirthList();
    TBirthList(const TBirthList&) = delete;
    TBirthList& operator=(const TBirthList&) = delete;

    // The longest entry the list holds, in bytes: far beyond a line of a list file or a name
    // the name field takes. A longer one is refused with std::length_error.
    static constexpr qsizetype MaxEntrySize = (qsizetype{1} << 24) - 1;

    int Count() const;
    // The bytes of the entry, valid until the list next changes.
    QByteArrayView View(int index) const;
    QByteArray At(int index) const;
    // The entry as the user reads it.
    QString DisplayText(int index) const;
    // A copy of all entries, index 0 first: the order a save writes.
    std::vector<QByteArray> Entries() const;

    // The index at which Add would put the entry: the end of the list, or in sorted mode its
    // place in the order, found by binary search.
    int InsertionIndex(const QByteArray& entry) const;
    // Adds one entry and returns the index it went to.
    int Add(const QByteArray& entry);
    // Puts the entry at index (0 to Count()), whatever the sorted mode: to put an entry back
    // where it was.
    void Insert(int index, const QByteArray& entry);
    // Adds many entries at once, O(N log N) in sorted mode. The entries already in the list
    // keep their relative order; each new one goes where Add would have put it. placement, when
    // given, receives the index each added entry went to, in the order they were given.
    void AddMany(std::vector<QByteArray> entries, std::vector<std::size_t>* placement = nullptr);
    void Replace(int index, const QByteArray& entry);
    void Delete(int index);
    void Clear();

    bool Sorted() const;
    // Switching on a list that is not in sorted mode re-sorts it; switching on again, or off,
    // moves nothing.
    void SetSorted(bool on);

    // One of the chooser's sort commands: every entry gets its sort text, the sorted mode is
    // switched off and on (re-sorting the list by those texts), and every entry gets its text
    // back, byte for byte. The sorted mode stays on afterwards. Returns where each entry came
    // from: the entry now at index i stood at index order[i] before.
    std::vector<std::size_t> SortBy(TSortKey key);
    // Entries := the entries at the indexes of order (a permutation of 0 to Count() - 1), in
    // that order, and the sorted mode := sorted, which moves nothing more. With the sorted mode
    // of the time, Rearrange repeats a sort that returned order, and with InverseOrder(order)
    // and the mode before the sort it takes the sort back.
    void Rearrange(const std::vector<std::size_t>& order, bool sorted);

private:
    struct TImpl;
    std::unique_ptr<TImpl> impl_;
};

// The order that takes a Rearrange(order) back: inverse[order[i]] = i.
std::vector<std::size_t> InverseOrder(const std::vector<std::size_t>& order);

} // namespace kvarelon
