#pragma once

#include "rhythm/calendar.h"

#include <QByteArrayView>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace kvarelon {

struct TFamilyMember;

// The people of a list, held as little as they can be: the birth data and the name's bytes of
// each, some ten bytes and the name a person. Names and captions are made when asked for.
class TFamilyRoll {
public:
    TFamilyRoll() = default;
    // The members' birth data and names (in Windows-1251).
    explicit TFamilyRoll(const std::vector<TFamilyMember>& members);

    std::size_t Count() const { return births_.size(); }
    const TBirthData& Birth(std::size_t i) const { return births_[i]; }
    QByteArrayView NameBytes(std::size_t i) const;
    QString Name(std::size_t i) const;
    // The caption the chart gives the person ("Клён  15.3.1980г__10ч"), and its length.
    QString Caption(std::size_t i) const;
    qsizetype CaptionLength(std::size_t i) const;
    // The caption put in place of what out held, without making a text of its own: a listing
    // of millions of moments makes one caption for each.
    void WriteCaption(std::size_t i, QString& out) const;

    void Add(const TBirthData& birth, QByteArrayView name);

private:
    std::vector<TBirthData> births_;
    std::vector<std::uint32_t> nameEnds_; // where each name ends in names_
    std::vector<char> names_;
};

// The people read so far, found by their birth data and name: a table with open addressing,
// at most half full. Each slot holds a member's index and its birth data, so that a look at a
// slot tells most people apart without a look at the member (and a person without a name is
// found in the table alone): some sixteen bytes a person.
class TPersonSet {
public:
    explicit TPersonSet(const TFamilyRoll& roll) : roll_(roll) {}

    // Where the look for a person starts.
    static std::uint64_t Hash(const TBirthData& birth, QByteArrayView name) {
        // Every bit of the key reaches every bit of the hash (splitmix64's end).
        std::uint64_t mixed = Key(birth, name) ^ (static_cast<std::uint64_t>(qHash(name)) << 29);
        mixed = (mixed ^ (mixed >> 30)) * 0xBF58476D1CE4E5B9ULL;
        mixed = (mixed ^ (mixed >> 27)) * 0x94D049BB133111EBULL;
        return mixed ^ (mixed >> 31);
    }
    // Asks the processor for the slot where the look for hash starts, ahead of the look.
    void Prefetch(std::uint64_t hash) const {
        if (!slots_.empty())
            __builtin_prefetch(&slots_[hash & Mask()]);
    }

    // The index of the member with that birth and name (whose Hash is hash), or nothing.
    std::optional<std::size_t> Find(const TBirthData& birth, QByteArrayView name,
                                    std::uint64_t hash) const {
        if (slots_.empty())
            return std::nullopt;
        const std::uint64_t key = Key(birth, name);
        for (std::size_t at = hash & Mask();; at = (at + 1) & Mask()) {
            const std::uint64_t slot = slots_[at];
            if (slot == 0)
                return std::nullopt;
            if ((slot >> 32) != key)
                continue;
            const std::size_t member = (slot & 0xFFFFFFFFU) - 1;
            if (name.isEmpty() || roll_.NameBytes(member) == name)
                return member;
        }
    }

    // The member at index, just added to the roll.
    void Insert(std::size_t member) {
        if ((count_ + 1) * 2 > slots_.size())
            Grow();
        Place(member);
        ++count_;
    }

private:
    // The birth data in 28 bits (year 14, month 4, day 5, hour 5: the checks keep them within)
    // and whether there is a name.
    static std::uint64_t Key(const TBirthData& birth, QByteArrayView name) {
        return std::uint64_t{birth.Year} << 18 | std::uint64_t{birth.Month} << 14 |
               std::uint64_t{birth.Day} << 9 | std::uint64_t{birth.Hour} << 4 |
               (name.isEmpty() ? 0U : 1U);
    }
    std::size_t Mask() const { return slots_.size() - 1; }
    void Place(std::size_t member) {
        const TBirthData& birth = roll_.Birth(member);
        const QByteArrayView name = roll_.NameBytes(member);
        std::size_t at = Hash(birth, name) & Mask();
        while (slots_[at] != 0)
            at = (at + 1) & Mask();
        slots_[at] = Key(birth, name) << 32 | (member + 1);
    }
    void Grow() {
        slots_.assign(std::max<std::size_t>(64, slots_.size() * 2), 0);
        for (std::size_t member = 0; member < count_; ++member)
            Place(member);
    }

    const TFamilyRoll& roll_;
    std::vector<std::uint64_t> slots_;
    std::size_t count_ = 0;
};

} // namespace kvarelon
