#include "list/birth_list.h"

#include "list/collation.h"
#include "platform/cp1251.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <numeric>
#include <stdexcept>

namespace kvarelon {
namespace {

// The block may hold as many bytes of replaced and deleted entries as of live ones, and this
// many in any case, before it is laid out anew.
constexpr std::size_t DeadBytesAllowed = std::size_t{1} << 16;

} // namespace

struct TBirthList::TImpl {
    // Where the bytes of one entry lie in the block.
    struct TSpan {
        std::uint64_t Start : 40;
        std::uint64_t Size : 24;
    };
    static_assert(sizeof(TSpan) == 8);

    // The bytes of every entry one after another, also of entries since replaced or deleted
    // until the block is laid out anew.
    std::vector<char> Bytes;
    // Where each entry lies in Bytes, index 0 first.
    std::vector<TSpan> Spans;
    std::size_t DeadBytes = 0;
    bool Sorted = false;
    // Opened when the list first compares texts, so that a list never sorted costs nothing.
    mutable std::unique_ptr<TCollation> OpenCollation;

    const TCollation& Collation() const {
        if (!OpenCollation)
            OpenCollation = std::make_unique<TCollation>();
        return *OpenCollation;
    }

    QByteArrayView View(std::size_t index) const {
        const TSpan span = Spans[index];
        return QByteArrayView(Bytes.data() + span.Start, static_cast<qsizetype>(span.Size));
    }

    // Makes room for extra more bytes. The block grows by an eighth at least, which keeps
    // adding one entry after another cheap without leaving much of the block unused.
    void Reserve(std::size_t extra) {
        const std::size_t needed = Bytes.size() + extra;
        if (needed > Bytes.capacity())
            Bytes.reserve(std::max(needed, Bytes.size() + Bytes.size() / 8 + 4096));
    }

    // Puts the entry's bytes at the end of the block and returns where they lie.
    TSpan Store(QByteArrayView entry) {
        if (entry.size() > MaxEntrySize)
            throw std::length_error("a list entry longer than the list holds");
        Reserve(static_cast<std::size_t>(entry.size()));
        const TSpan span{Bytes.size(), static_cast<std::uint64_t>(entry.size())};
        Bytes.insert(Bytes.end(), entry.begin(), entry.end());
        return span;
    }

    // Counts an entry's bytes as no longer used, and lays the block out anew once there are
    // too many such bytes.
    void Forget(TSpan span) {
        DeadBytes += span.Size;
        if (DeadBytes > DeadBytesAllowed && DeadBytes > Bytes.size() - DeadBytes) {
            std::vector<std::size_t> order(Spans.size());
            std::iota(order.begin(), order.end(), std::size_t{0});
            Rearrange(order);
        }
    }

    // Position at which entry goes in a list in sorted order: after every entry that ranks
    // before it or alike with the same bytes, by binary search (at most log2(N) comparisons).
    std::size_t InsertPosition(QByteArrayView entry) const {
        std::size_t low = 0;
        std::size_t high = Spans.size();
        while (low < high) {
            const std::size_t middle = low + (high - low) / 2;
            const QByteArrayView other = View(middle);
            const int order = Collation().Compare(entry, other);
            if (order < 0 || (order == 0 && entry < other))
                high = middle;
            else
                low = middle + 1;
        }
        return low;
    }

    // The collation keys of the entries, in index order.
    TCollation::TKeys Keys() const {
        TCollation::TKeys keys(Collation(), Spans.size(), Bytes.size() - DeadBytes);
        for (std::size_t i = 0; i < Spans.size(); ++i)
            keys.Add(View(i));
        return keys;
    }

    // Of two entries that the collation ranks alike, the one with the lower bytes goes first.
    bool LowerBytes(std::size_t a, std::size_t b) const { return View(a) < View(b); }

    // Sorts all entries, building each entry's collation key once.
    void SortAll() {
        const TCollation::TKeys keys = Keys();
        std::vector<std::size_t> order(Spans.size());
        std::iota(order.begin(), order.end(), std::size_t{0});
        keys.Sort(order.begin(), order.end(),
                  [this](std::size_t a, std::size_t b) { return LowerBytes(a, b); });
        Rearrange(order);
    }

    void Append(const std::vector<QByteArray>& added, std::vector<std::size_t>* placement) {
        std::size_t size = 0;
        for (const QByteArray& entry : added)
            size += static_cast<std::size_t>(entry.size());
        // A list loaded into an empty one takes a block of just its size.
        if (Spans.empty())
            Bytes.reserve(size);
        Reserve(size);
        Spans.reserve(Spans.size() + added.size());
        if (placement != nullptr)
            placement->clear();
        for (const QByteArray& entry : added) {
            if (placement != nullptr)
                placement->push_back(Spans.size());
            Spans.push_back(Store(entry));
        }
    }

    // Appends entries and merges them, sorted, into the list: the entries already there keep
    // their relative order, as if each new entry had been inserted on its own.
    void MergeSorted(const std::vector<QByteArray>& added, std::vector<std::size_t>* placement) {
        const std::size_t oldCount = Spans.size();
        Append(added, nullptr);
        const TCollation::TKeys keys = Keys();
        const TCollation::TKeys::TTieBreak lowerBytes = [this](std::size_t a, std::size_t b) {
            return LowerBytes(a, b);
        };
        std::vector<std::size_t> oldOrder(oldCount);
        std::iota(oldOrder.begin(), oldOrder.end(), std::size_t{0});
        std::vector<std::size_t> newOrder(Spans.size() - oldCount);
        std::iota(newOrder.begin(), newOrder.end(), oldCount);
        keys.Sort(newOrder.begin(), newOrder.end(), lowerBytes);
        std::vector<std::size_t> order;
        order.reserve(Spans.size());
        // An added entry goes after old entries that do not rank after it, as Add puts it.
        std::merge(oldOrder.begin(), oldOrder.end(), newOrder.begin(), newOrder.end(),
                   std::back_inserter(order),
                   [&](std::size_t a, std::size_t b) { return keys.Before(a, b, lowerBytes); });
        if (placement != nullptr) {
            std::vector<std::size_t> all;
            Rearrange(order, &all);
            placement->assign(all.begin() + static_cast<std::ptrdiff_t>(oldCount), all.end());
            return;
        }
        Rearrange(order);
    }

    // Entries := the entries at the indexes of order, in that order. Their bytes are laid out
    // anew in that order too, so that going through the list in order (as a save does) reads
    // the block from its start to its end. placement, when given, receives for each former
    // index the index its entry went to.
    void Rearrange(const std::vector<std::size_t>& order,
                   std::vector<std::size_t>* placement = nullptr) {
        if (placement != nullptr) {
            placement->assign(order.size(), 0);
            for (std::size_t i = 0; i < order.size(); ++i)
                (*placement)[order[i]] = i;
        }
        std::vector<char> bytes;
        bytes.reserve(Bytes.size() - DeadBytes);
        std::vector<TSpan> spans;
        spans.reserve(order.size());
        for (const std::size_t index : order) {
            const QByteArrayView entry = View(index);
            spans.push_back({bytes.size(), static_cast<std::uint64_t>(entry.size())});
            bytes.insert(bytes.end(), entry.begin(), entry.end());
        }
        Bytes = std::move(bytes);
        Spans = std::move(spans);
        DeadBytes = 0;
    }
};

TBirthList::TBirthList() : impl_(std::make_unique<TImpl>()) {}

TBirthList::~TBirthList() = default;

int TBirthList::Count() const {
    return static_cast<int>(impl_->Spans.size());
}

QByteArrayView TBirthList::View(int index) const {
    Q_ASSERT(index >= 0 && index < Count());
    return impl_->View(static_cast<std::size_t>(index));
}

QByteArray TBirthList::At(int index) const {
    return View(index).toByteArray();
}

QString TBirthList::DisplayText(int index) const {
    const QByteArrayView entry = View(index);
    QString text(entry.size(), Qt::Uninitialized);
    DecodeCp1251(entry, reinterpret_cast<char16_t*>(text.data()));
    return text;
}

std::vector<QByteArray> TBirthList::Entries() const {
    std::vector<QByteArray> entries;
    entries.reserve(impl_->Spans.size());
    for (std::size_t i = 0; i < impl_->Spans.size(); ++i)
        entries.push_back(impl_->View(i).toByteArray());
    return entries;
}

int TBirthList::InsertionIndex(const QByteArray& entry) const {
    return impl_->Sorted ? static_cast<int>(impl_->InsertPosition(entry)) : Count();
}

int TBirthList::Add(const QByteArray& entry) {
    auto& spans = impl_->Spans;
    const std::size_t position = impl_->Sorted ? impl_->InsertPosition(entry) : spans.size();
    const TImpl::TSpan span = impl_->Store(entry);
    spans.insert(spans.begin() + static_cast<std::ptrdiff_t>(position), span);
    return static_cast<int>(position);
}

void TBirthList::Insert(int index, const QByteArray& entry) {
    Q_ASSERT(index >= 0 && index <= Count());
    auto& spans = impl_->Spans;
    const TImpl::TSpan span = impl_->Store(entry);
    spans.insert(spans.begin() + index, span);
}

void TBirthList::AddMany(std::vector<QByteArray> entries, std::vector<std::size_t>* placement) {
    if (!impl_->Sorted) {
        impl_->Append(entries, placement);
        return;
    }
    impl_->MergeSorted(entries, placement);
}

void TBirthList::Replace(int index, const QByteArray& entry) {
    Q_ASSERT(index >= 0 && index < Count());
    TImpl::TSpan& span = impl_->Spans[static_cast<std::size_t>(index)];
    const TImpl::TSpan old = span;
    span = impl_->Store(entry);
    impl_->Forget(old);
}

void TBirthList::Delete(int index) {
    Q_ASSERT(index >= 0 && index < Count());
    auto& spans = impl_->Spans;
    const TImpl::TSpan old = spans[static_cast<std::size_t>(index)];
    spans.erase(spans.begin() + index);
    if (spans.empty())
        Clear();
    else
        impl_->Forget(old);
}

void TBirthList::Clear() {
    // The memory goes back at once: a list emptied by loading a small file keeps nothing of
    // a large one.
    impl_->Bytes = {};
    impl_->Spans = {};
    impl_->DeadBytes = 0;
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

std::vector<std::size_t> TBirthList::SortBy(TSortKey key) {
    // The same order as giving every entry its sort text, re-sorting and restoring the
    // entries, without rewriting the entries twice: the sort texts are only looked at.
    const std::size_t count = impl_->Spans.size();
    TCollation::TKeys keys(impl_->Collation(), count,
                           impl_->Bytes.size() - impl_->DeadBytes + count * 10);
    QByteArray text;
    for (std::size_t i = 0; i < count; ++i) {
        text.clear();
        AppendSortText(key, impl_->View(i), text);
        keys.Add(text);
    }
    std::vector<std::size_t> order(count);
    std::iota(order.begin(), order.end(), std::size_t{0});
    QByteArray a;
    QByteArray b;
    keys.Sort(order.begin(), order.end(), [&](std::size_t first, std::size_t second) {
        a.clear();
        b.clear();
        AppendSortText(key, impl_->View(first), a);
        AppendSortText(key, impl_->View(second), b);
        return a < b;
    });
    impl_->Rearrange(order);
    impl_->Sorted = true;
    return order;
}

void TBirthList::Rearrange(const std::vector<std::size_t>& order, bool sorted) {
    Q_ASSERT(order.size() == impl_->Spans.size());
    impl_->Rearrange(order);
    impl_->Sorted = sorted;
}

std::vector<std::size_t> InverseOrder(const std::vector<std::size_t>& order) {
    std::vector<std::size_t> inverse(order.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        inverse[order[i]] = i;
    return inverse;
}

} // namespace kvarelon
