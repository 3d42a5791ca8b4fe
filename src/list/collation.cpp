#include "list/collation.h"

#include "platform/cp1251.h"

#include <QVarLengthArray>

#include <unicode/ucol.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <utility>

namespace kvarelon {
namespace {

// Compares two keys byte by byte, a shorter one before its longer continuation.
int CompareBytes(QByteArrayView a, QByteArrayView b) {
    const std::size_t common = static_cast<std::size_t>(std::min(a.size(), b.size()));
    if (common > 0) {
        const int order = std::memcmp(a.data(), b.data(), common);
        if (order != 0)
            return order;
    }
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

// The first eight bytes of a key as one number, with zeros after a shorter key: numbers that
// differ order their keys, and equal numbers that hold a zero byte mean equal keys, since a
// key has no zero byte but its last.
std::uint64_t Head(QByteArrayView key) {
    std::uint64_t head = 0;
    const qsizetype count = std::min<qsizetype>(key.size(), 8);
    for (qsizetype i = 0; i < 8; ++i) {
        head <<= 8;
        if (i < count)
            head |= static_cast<std::uint8_t>(key[i]);
    }
    return head;
}

bool HeadHasZeroByte(std::uint64_t head) {
    for (int i = 0; i < 8; ++i) {
        if ((head & 0xFF) == 0)
            return true;
        head >>= 8;
    }
    return false;
}

} // namespace

TCollation::TCollation() {
    UErrorCode status = U_ZERO_ERROR;
    collator_ = ucol_open("ru_RU", &status);
    if (U_FAILURE(status))
        throw std::runtime_error("the Russian collation of ICU is missing");
    // Without normalization: a text of the code page is always in the form ICU needs for
    // that (it holds no combining marks), and ICU then collates it as if normalized.
    ucol_setAttribute(collator_, UCOL_NORMALIZATION_MODE, UCOL_OFF, &status);
    // Secondary strength: letters and their accents count, letter case does not.
    ucol_setAttribute(collator_, UCOL_STRENGTH, UCOL_SECONDARY, &status);
    ucol_setAttribute(collator_, UCOL_NUMERIC_COLLATION, UCOL_OFF, &status);
    ucol_setAttribute(collator_, UCOL_ALTERNATE_HANDLING, UCOL_NON_IGNORABLE, &status);
    if (U_FAILURE(status)) {
        ucol_close(collator_);
        throw std::runtime_error("the collation's settings were refused");
    }
}

TCollation::~TCollation() {
    ucol_close(collator_);
}

int TCollation::Compare(QByteArrayView a, QByteArrayView b) const {
    QVarLengthArray<char16_t, 256> wideA(a.size());
    QVarLengthArray<char16_t, 256> wideB(b.size());
    DecodeCp1251(a, wideA.data());
    DecodeCp1251(b, wideB.data());
    return ucol_strcoll(collator_, reinterpret_cast<const UChar*>(wideA.constData()),
                        static_cast<std::int32_t>(wideA.size()),
                        reinterpret_cast<const UChar*>(wideB.constData()),
                        static_cast<std::int32_t>(wideB.size()));
}

TCollation::TKeys::TKeys(const TCollation& collation, std::size_t count, std::size_t bytes)
    : collation_(collation), starts_{0} {
    // Keys of Russian names take about one and a half bytes per character.
    Grow(2 * bytes + 16 * count);
    starts_.reserve(count + 1);
}

void TCollation::TKeys::Grow(std::size_t size) {
    if (size <= blockCapacity_)
        return;
    const std::size_t capacity = std::max(size, 2 * blockCapacity_ + 4096);
    auto grown = std::make_unique_for_overwrite<char[]>(capacity);
    if (blockSize_ > 0)
        std::memcpy(grown.get(), block_.get(), blockSize_);
    block_ = std::move(grown);
    blockCapacity_ = capacity;
}

void TCollation::TKeys::Add(QByteArrayView text) {
    utf16_.resize(static_cast<std::size_t>(text.size()));
    DecodeCp1251(text, utf16_.data());
    const auto* source = reinterpret_cast<const UChar*>(utf16_.data());
    const auto length = static_cast<std::int32_t>(utf16_.size());
    // A key is seldom longer than four bytes per character; a longer one is built again.
    std::size_t room = 16 + 4 * utf16_.size();
    for (;;) {
        Grow(blockSize_ + room);
        const auto written = static_cast<std::size_t>(
            ucol_getSortKey(collation_.collator_, source, length,
                            reinterpret_cast<std::uint8_t*>(block_.get() + blockSize_),
                            static_cast<std::int32_t>(room)));
        if (written <= room) {
            blockSize_ += written;
            break;
        }
        room = written;
    }
    starts_.push_back(blockSize_);
}

std::size_t TCollation::TKeys::Count() const {
    return starts_.size() - 1;
}

QByteArrayView TCollation::TKeys::Key(std::size_t index) const {
    return QByteArrayView(block_.get() + starts_[index],
                          static_cast<qsizetype>(starts_[index + 1] - starts_[index]));
}

bool TCollation::TKeys::Before(std::size_t a, std::size_t b, const TTieBreak& tieBreak) const {
    const int byKey = CompareBytes(Key(a), Key(b));
    return byKey < 0 || (byKey == 0 && tieBreak(a, b));
}

void TCollation::TKeys::Sort(std::vector<std::size_t>::iterator first,
                             std::vector<std::size_t>::iterator last,
                             const TTieBreak& tieBreak) const {
    // Most comparisons are decided by the keys' first eight bytes, held next to the numbers
    // so that sorting seldom reaches into the block.
    struct TItem {
        std::uint64_t Head;
        std::size_t Index;
    };
    std::vector<TItem> items;
    items.reserve(static_cast<std::size_t>(last - first));
    for (auto it = first; it != last; ++it)
        items.push_back({Head(Key(*it)), *it});
    std::sort(items.begin(), items.end(), [&](const TItem& a, const TItem& b) {
        if (a.Head != b.Head)
            return a.Head < b.Head;
        if (!HeadHasZeroByte(a.Head)) {
            const int byKey = CompareBytes(Key(a.Index).sliced(8), Key(b.Index).sliced(8));
            if (byKey != 0)
                return byKey < 0;
        }
        return tieBreak(a.Index, b.Index);
    });
    for (const TItem& item : items)
        *first++ = item.Index;
}

} // namespace kvarelon
