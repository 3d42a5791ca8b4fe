#include "list/birth_list.h"

#include "list/collation.h"
#include "platform/cp1251.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <new>
#include <numeric>

namespace kvarelon {
namespace {

std::size_t TotalSize(const std::vector<QByteArray>& texts) {
    std::size_t size = 0;
    for (const QByteArray& text : texts)
        size += static_cast<std::size_t>(text.size());
    return size;
}

// A QByteArray is only a pointer to its shared bytes and may be moved by copying its own bytes,
// as Qt's containers move it. Inserting and deleting in the middle of a long list then moves
// the entries behind with one memmove instead of moving them one by one.
static_assert(QTypeInfo<QByteArray>::isRelocatable);

void InsertAt(std::vector<QByteArray>& entries, std::size_t position, const QByteArray& entry) {
    Q_ASSERT(position <= entries.size());
    QByteArray copy = entry;
    entries.emplace_back();
    QByteArray* const at = entries.data() + position;
    // The empty entry at the end holds nothing, so its bytes may simply be overwritten.
    std::memmove(static_cast<void*>(at + 1), static_cast<const void*>(at),
                 (entries.size() - 1 - position) * sizeof(QByteArray));
    new (at) QByteArray(std::move(copy));
}

void EraseAt(std::vector<QByteArray>& entries, std::size_t position) {
    Q_ASSERT(position < entries.size());
    QByteArray* const at = entries.data() + position;
    at->~QByteArray();
    std::memmove(static_cast<void*>(at), static_cast<const void*>(at + 1),
                 (entries.size() - 1 - position) * sizeof(QByteArray));
    // The last place now holds a second copy of the bytes of the entry before it: made empty
    // without being destroyed, it goes.
    new (&entries.back()) QByteArray();
    entries.pop_back();
}

} // namespace

struct TBirthList::TImpl {
    std::vector<QByteArray> Entries;
    bool Sorted = false;
    // Opened when the list first compares texts, so that a list never sorted costs nothing.
    mutable std::unique_ptr<TCollation> OpenCollation;

    const TCollation& Collation() const {
        if (!OpenCollation)
            OpenCollation = std::make_unique<TCollation>();
        return *OpenCollation;
    }

    // Position at which entry goes in a list in sorted order: after every entry that ranks
    // before it or alike with the same bytes, by binary search (at most log2(N) comparisons).
    std::size_t InsertPosition(const QByteArray& entry) const {
        std::size_t low = 0;
        std::size_t high = Entries.size();
        while (low < high) {
            const std::size_t middle = low + (high - low) / 2;
            const QByteArray& other = Entries[middle];
            const int order = Collation().Compare(entry, other);
            if (order < 0 || (order == 0 && entry < other))
                high = middle;
            else
                low = middle + 1;
        }
        return low;
    }

    TCollation::TKeys KeysOf(const std::vector<QByteArray>& texts) const {
        TCollation::TKeys keys(Collation(), texts.size(), TotalSize(texts));
        for (const QByteArray& text : texts)
            keys.Add(text);
        return keys;
    }

    // Of two entries that the collation ranks alike, the one with the lower bytes goes first.
    bool LowerBytes(std::size_t a, std::size_t b) const { return Entries[a] < Entries[b]; }

    // Sorts all entries, building each entry's collation key once.
    void SortAll() {
        const TCollation::TKeys keys = KeysOf(Entries);
        std::vector<std::size_t> order(Entries.size());
        std::iota(order.begin(), order.end(), std::size_t{0});
        keys.Sort(order.begin(), order.end(),
                  [this](std::size_t a, std::size_t b) { return LowerBytes(a, b); });
        Rearrange(order);
    }

    // Appends entries and merges them, sorted, into the list: the entries already there keep
    // their relative order, as if each new entry had been inserted on its own.
    void MergeSorted(std::vector<QByteArray> added) {
        const std::size_t oldCount = Entries.size();
        Entries.insert(Entries.end(), std::make_move_iterator(added.begin()),
                       std::make_move_iterator(added.end()));
        const TCollation::TKeys keys = KeysOf(Entries);
        const TCollation::TKeys::TTieBreak lowerBytes = [this](std::size_t a, std::size_t b) {
            return LowerBytes(a, b);
        };
        std::vector<std::size_t> oldOrder(oldCount);
        std::iota(oldOrder.begin(), oldOrder.end(), std::size_t{0});
        std::vector<std::size_t> newOrder(Entries.size() - oldCount);
        std::iota(newOrder.begin(), newOrder.end(), oldCount);
        keys.Sort(newOrder.begin(), newOrder.end(), lowerBytes);
        std::vector<std::size_t> order;
        order.reserve(Entries.size());
        // An added entry goes after old entries that do not rank after it, as Add puts it.
        std::merge(oldOrder.begin(), oldOrder.end(), newOrder.begin(), newOrder.end(),
                   std::back_inserter(order),
                   [&](std::size_t a, std::size_t b) { return keys.Before(a, b, lowerBytes); });
        Rearrange(order);
    }

    // Entries := the entries at the indexes of order, in that order.
    void Rearrange(const std::vector<std::size_t>& order) {
        std::vector<QByteArray> arranged;
        arranged.reserve(order.size());
        for (const std::size_t index : order)
            arranged.push_back(std::move(Entries[index]));
        Entries = std::move(arranged);
    }
};

TBirthList::TBirthList() : impl_(std::make_unique<TImpl>()) {}

TBirthList::~TBirthList() = default;

int TBirthList::Count() const {
    return static_cast<int>(impl_->Entries.size());
}

const QByteArray& TBirthList::At(int index) const {
    Q_ASSERT(index >= 0 && index < Count());
    return impl_->Entries[static_cast<std::size_t>(index)];
}

QString TBirthList::DisplayText(int index) const {
    return DecodeCp1251(At(index));
}

const std::vector<QByteArray>& TBirthList::Entries() const {
    return impl_->Entries;
}

int TBirthList::InsertionIndex(const QByteArray& entry) const {
    return impl_->Sorted ? static_cast<int>(impl_->InsertPosition(entry)) : Count();
}

int TBirthList::Add(const QByteArray& entry) {
    auto& entries = impl_->Entries;
    if (!impl_->Sorted) {
        entries.push_back(entry);
        return Count() - 1;
    }
    const std::size_t position = impl_->InsertPosition(entry);
    InsertAt(entries, position, entry);
    return static_cast<int>(position);
}

void TBirthList::AddMany(std::vector<QByteArray> entries) {
    if (!impl_->Sorted) {
        impl_->Entries.insert(impl_->Entries.end(), std::make_move_iterator(entries.begin()),
                              std::make_move_iterator(entries.end()));
        return;
    }
    impl_->MergeSorted(std::move(entries));
}

void TBirthList::Replace(int index, const QByteArray& entry) {
    Q_ASSERT(index >= 0 && index < Count());
    impl_->Entries[static_cast<std::size_t>(index)] = entry;
}

void TBirthList::Delete(int index) {
    Q_ASSERT(index >= 0 && index < Count());
    EraseAt(impl_->Entries, static_cast<std::size_t>(index));
}

void TBirthList::Clear() {
    impl_->Entries.clear();
}

bool TBirthList::Sorted() const {
    return impl_->Sorted;
}

void TBirthList::SetSorted(bool on) {
    if (on == impl_->Sorted)
        return;
    impl_->Sorted = on;
    if (on)
        impl_->SortAll();
}

void TBirthList::SortBy(TSortKey key) {
    // The same order as giving every entry its sort text, re-sorting and restoring the
    // entries, without rewriting the entries twice: the sort texts are only looked at.
    const auto& entries = impl_->Entries;
    TCollation::TKeys keys(impl_->Collation(), entries.size(),
                           TotalSize(entries) + entries.size() * 10);
    QByteArray text;
    for (const QByteArray& entry : entries) {
        text.clear();
        AppendSortText(key, entry, text);
        keys.Add(text);
    }
    std::vector<std::size_t> order(entries.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    keys.Sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return SortText(key, entries[a]) < SortText(key, entries[b]);
    });
    impl_->Rearrange(order);
    impl_->Sorted = true;
}

} // namespace kvarelon
