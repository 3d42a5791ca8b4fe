#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

struct UCollator;

namespace kvarelon {

// The list's order of Windows-1251 texts, as the user reads them: the Russian collation of
// ICU with letter case ignored ("Арка" and "арка" rank alike, "ё" next to "е"), spaces and
// punctuation counting, before digits. These are the settings QCollator takes for the Russian
// locale when told to ignore case.
class TCollation {
public:
    TCollation();
    ~TCollation();
    TCollation(const TCollation&) = delete;
    TCollation& operator=(const TCollation&) = delete;

    // Below, equal to or above zero as a ranks before, alike with or after b, by the
    // collation alone.
    int Compare(QByteArrayView a, QByteArrayView b) const;

    // The collation keys of many texts, built once each and kept in one block, for sorting
    // many texts: comparing two keys is comparing their bytes. Texts whose keys are equal
    // are put in order by the caller's tie-break, which is asked only for them.
    class TKeys {
    public:
        // Whether text a goes before text b, of two texts the collation ranks alike.
        using TTieBreak = std::function<bool(std::size_t a, std::size_t b)>;

        // count and bytes: about how many texts will be added and their bytes in all, so
        // that the block is made once.
        TKeys(const TCollation& collation, std::size_t count, std::size_t bytes);
        // Adds the key of the next text; the texts are numbered from 0 as they are added.
        void Add(QByteArrayView text);
        std::size_t Count() const;
        // Whether text a comes before text b: by the keys, then by tieBreak.
        bool Before(std::size_t a, std::size_t b, const TTieBreak& tieBreak) const;
        // Sorts the text numbers in [first, last) by Before.
        void Sort(std::vector<std::size_t>::iterator first, std::vector<std::size_t>::iterator last,
                  const TTieBreak& tieBreak) const;

    private:
        QByteArrayView Key(std::size_t index) const;
        void Grow(std::size_t size);

        const TCollation& collation_;
        // The keys (each ending in ICU's zero byte) one after another. The block grows
        // without clearing the bytes it gains, which are written at once.
        std::unique_ptr<char[]> block_;
        std::size_t blockSize_ = 0;
        std::size_t blockCapacity_ = 0;
        // Where each key starts in block_; one more start closes the last.
        std::vector<std::size_t> starts_;
        std::vector<char16_t> utf16_;
    };

private:
    UCollator* collator_ = nullptr;
};

} // namespace kvarelon
