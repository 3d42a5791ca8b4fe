#include "list/birth_list.h"

#include "list_text.h"

#include <QCollator>
#include <QCollatorSortKey>
#include <QLocale>

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <stdexcept>

namespace kvarelon {
namespace {

std::vector<QByteArray> Entries(const TBirthList& list) {
    return list.Entries();
}

void AddAll(TBirthList& list, const std::vector<QByteArray>& entries) {
    for (const QByteArray& entry : entries)
        list.Add(entry);
}

TEST(BirthList, AppendsWhileNotSortedAndReplacesInPlace) {
    TBirthList list;
    EXPECT_FALSE(list.Sorted());
    AddAll(list, W({"в", "а", "б", "а"}));
    EXPECT_EQ(Entries(list), W({"в", "а", "б", "а"}));
    list.Replace(0, W("я"));
    list.Delete(2);
    EXPECT_EQ(Entries(list), W({"я", "а", "а"}));
    EXPECT_EQ(list.DisplayText(0), QString::fromUtf8("я"));
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
}

TEST(BirthList, SortedOrderIgnoresCaseAndPutsDigitsBeforeLetters) {
    TBirthList list;
    AddAll(list, W({"ж", "Zeta", "б", "арка", "10", "ёж", "alpha", "2", "Арка", "еж", "Ж", "1"}));
    list.SetSorted(true);
    // Digits compare as text; Cyrillic comes before Latin; "ё" sorts next to "е"; texts that
    // differ only in case follow in byte order (capital Cyrillic letters first).
    EXPECT_EQ(Entries(list),
              W({"1", "10", "2", "Арка", "арка", "б", "еж", "ёж", "Ж", "ж", "alpha", "Zeta"}));
}

TEST(BirthList, SortedModeInsertsInOrderAndReplaceNeverMoves) {
    TBirthList list;
    list.SetSorted(true);
    AddAll(list, W({"05.03.1980г, 10ч. В", "01.01.1990г, 08ч. А", "12.12.1975г, 23ч. Б"}));
    EXPECT_EQ(Entries(list),
              W({"01.01.1990г, 08ч. А", "05.03.1980г, 10ч. В", "12.12.1975г, 23ч. Б"}));
    list.Replace(0, W("99.99.9999г, 99ч. Я"));
    EXPECT_EQ(list.At(0), W("99.99.9999г, 99ч. Я"));
    list.Add(W("07.07.2000г, 00ч. Г"));
    EXPECT_EQ(list.At(2), W("07.07.2000г, 00ч. Г"));
}

TEST(BirthList, SwitchingSortedModeOffAndOnReSorts) {
    TBirthList list;
    list.SetSorted(true);
    AddAll(list, W({"б", "а"}));
    list.SetSorted(false);
    AddAll(list, W({"в", "0"}));
    EXPECT_EQ(Entries(list), W({"а", "б", "в", "0"}));
    list.SetSorted(true);
    EXPECT_EQ(Entries(list), W({"0", "а", "б", "в"}));
}

// Entries with names of mixed case, shared names and dates, and bytes of the whole upper half.
std::vector<QByteArray> GeneratedEntries(int count, unsigned seed) {
    const std::vector<QByteArray> names = W({"Анна", "анна", "Ёлка", "елка", "Иван", "Олег", "Zoe",
                                             "zoe", "Яна", "", "Б", "Арка Б", "Арка"});
    std::mt19937 random(seed);
    std::vector<QByteArray> entries;
    for (int i = 0; i < count; ++i) {
        QByteArray name = names[random() % names.size()];
        if (random() % 4 == 0)
            name.append(static_cast<char>(0x80 + random() % 128));
        entries.push_back(MakeBirthEntry(
            QByteArray::number(random() % 32), QByteArray::number(random() % 13),
            QByteArray::number(1900 + random() % 120), QByteArray::number(random() % 25), name));
    }
    return entries;
}

TEST(BirthList, AddManyInSortedModeEqualsAddingOneByOne) {
    const std::vector<QByteArray> first = GeneratedEntries(300, 1);
    const std::vector<QByteArray> second = GeneratedEntries(300, 2);

    TBirthList oneByOne;
    oneByOne.SetSorted(true);
    AddAll(oneByOne, first);
    AddAll(oneByOne, second);

    TBirthList many;
    many.SetSorted(true);
    many.AddMany(first);
    many.AddMany(second);
    EXPECT_EQ(Entries(many), Entries(oneByOne));

    TBirthList sortedAfterwards;
    sortedAfterwards.AddMany(second);
    sortedAfterwards.AddMany(first);
    sortedAfterwards.SetSorted(true);
    EXPECT_EQ(Entries(sortedAfterwards), Entries(oneByOne));

    std::vector<QByteArray> all = first;
    all.insert(all.end(), second.begin(), second.end());
    std::vector<QByteArray> kept = Entries(many);
    std::sort(all.begin(), all.end());
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, all);
}

struct TSortCase {
    const char* Name;
    TSortKey Key;
    std::vector<const char*> Before;
    std::vector<const char*> After;
};

void PrintTo(const TSortCase& c, std::ostream* out) {
    *out << c.Name;
}

class SortByTable : public testing::TestWithParam<TSortCase> {};

TEST_P(SortByTable, OrdersByTheKeyAndRestoresEveryText) {
    const TSortCase& c = GetParam();
    TBirthList list;
    for (const char* entry : c.Before)
        list.Add(W(entry));
    list.SortBy(c.Key);
    std::vector<QByteArray> expected;
    for (const char* entry : c.After)
        expected.push_back(W(entry));
    EXPECT_EQ(Entries(list), expected);
    EXPECT_TRUE(list.Sorted());
}

INSTANTIATE_TEST_SUITE_P(
    Commands, SortByTable,
    testing::Values(
        TSortCase{"ByNameIgnoresCase",
                  TSortKey::ByName,
                  {"05.03.1980г, 10ч. берег", "01.01.1990г, 08ч. Арка", "12.12.1975г, 23ч. арка"},
                  {"01.01.1990г, 08ч. Арка", "12.12.1975г, 23ч. арка", "05.03.1980г, 10ч. берег"}},
        TSortCase{"ByNamePutsEntriesWithoutANameFirst",
                  TSortKey::ByName,
                  {"05.03.1980г, 10ч. Б", "02.03.1980г, 10ч.", "01.03.1980г, 10ч. ",
                   "09.01.1980г, 10ч. 7"},
                  {"01.03.1980г, 10ч. ", "02.03.1980г, 10ч.", "09.01.1980г, 10ч. 7",
                   "05.03.1980г, 10ч. Б"}},
        TSortCase{"ByNameSameNameByDatePrefixAsText",
                  TSortKey::ByName,
                  {"05.03.1980г, 10ч. Ива", "01.12.1999г, 10ч. Ива", "05.03.1980г, 09ч. Ива",
                   "05.02.2001г, 23ч. Ива"},
                  {"01.12.1999г, 10ч. Ива", "05.02.2001г, 23ч. Ива", "05.03.1980г, 09ч. Ива",
                   "05.03.1980г, 10ч. Ива"}},
        TSortCase{"ByBirthdayMonthThenDay",
                  TSortKey::ByBirthday,
                  {"05.03.1980г, 10ч. А", "28.02.1990г, 08ч. Б", "05.03.1975г, 23ч. В"},
                  {"28.02.1990г, 08ч. Б", "05.03.1975г, 23ч. В", "05.03.1980г, 10ч. А"}},
        TSortCase{"ByAgeOldestFirst",
                  TSortKey::ByAge,
                  {"05.03.1980г, 10ч. А", "28.02.1990г, 08ч. Б", "05.03.1975г, 23ч. В"},
                  {"05.03.1975г, 23ч. В", "05.03.1980г, 10ч. А", "28.02.1990г, 08ч. Б"}},
        TSortCase{"ByAgeHourThenName",
                  TSortKey::ByAge,
                  {"05.03.1980г, 10ч. Яна", "05.03.1980г, 09ч. Яна", "05.03.1980г, 10ч. анна"},
                  {"05.03.1980г, 09ч. Яна", "05.03.1980г, 10ч. анна", "05.03.1980г, 10ч. Яна"}},
        TSortCase{"EmptyList", TSortKey::ByAge, {}, {}}));

TEST(BirthList, EverySortKeepsEveryTextByteForByte) {
    // Entries that do not follow the layout, of every length, holding arbitrary bytes
    // (0x98 included) must come back exactly as well.
    std::vector<QByteArray> entries = GeneratedEntries(200, 3);
    for (int length = 0; length < 25; ++length) {
        QByteArray odd;
        for (int i = 0; i < length; ++i)
            odd.append(static_cast<char>(0x80 + (length * 7 + i * 13) % 128));
        entries.push_back(odd);
    }
    entries.push_back(W("123.01.2000г, 07ч. Б"));
    std::vector<QByteArray> expected = entries;
    std::sort(expected.begin(), expected.end());

    TBirthList list;
    list.AddMany(entries);
    for (const TSortKey key :
         {TSortKey::ByName, TSortKey::ByBirthday, TSortKey::ByAge, TSortKey::ByName}) {
        list.SortBy(key);
        std::vector<QByteArray> kept = Entries(list);
        std::sort(kept.begin(), kept.end());
        EXPECT_EQ(kept, expected) << "after key " << int(key);
    }
}

TEST(BirthList, AfterASortNewEntriesGoByTheWholeText) {
    TBirthList list;
    AddAll(list, W({"05.03.1980г, 10ч. А", "28.02.1990г, 08ч. Б"}));
    list.SortBy(TSortKey::ByAge);
    // Loading a file replaces the entries; sorted mode, left on, orders them by the date
    // prefix read as text, that is by day of month first.
    list.Clear();
    list.AddMany(W({"28.02.1990г, 08ч. Б", "05.03.1980г, 10ч. А", "12.01.2000г, 00ч. В"}));
    EXPECT_EQ(Entries(list),
              W({"05.03.1980г, 10ч. А", "12.01.2000г, 00ч. В", "28.02.1990г, 08ч. Б"}));
}

// Entries deleted and added at the ends and in the middle of a long sorted list: every other
// entry keeps its place and its bytes, and the texts the list shares with the caller's copies
// stay whole.
TEST(BirthList, DeletingAndInsertingAnywhereKeepsEveryOtherEntry) {
    // Names that differ only in a number of four digits rank as their bytes do.
    std::vector<QByteArray> entries;
    for (int i = 0; i < 2000; ++i)
        entries.push_back(W("05.03.1980г, 10ч. Имя ") + QByteArray::number(1000 + 2 * i));
    const std::vector<QByteArray> callers = entries;
    TBirthList list;
    list.SetSorted(true);
    list.AddMany(entries);
    std::vector<QByteArray> expected = entries;
    ASSERT_EQ(Entries(list), expected);

    for (const int index : {0, 1998, 1000, 1, 500}) {
        list.Delete(index);
        expected.erase(expected.begin() + index);
    }
    EXPECT_EQ(Entries(list), expected);
    // Left: 1002, 1006 to 2002, 2006 to 3000, 3004 to 4996. Each new name goes behind every
    // name of a lower number.
    const std::vector<std::pair<const char*, int>> added{
        {"0999", 0}, {"1001", 1}, {"3001", 1000}, {"1003", 3}, {"9999", 1999}, {"4995", 1998}};
    for (const auto& [number, index] : added) {
        const QByteArray entry = W("05.03.1980г, 10ч. Имя ") + number;
        EXPECT_EQ(list.InsertionIndex(entry), index) << number;
        EXPECT_EQ(list.Add(entry), index) << number;
        expected.insert(expected.begin() + index, entry);
    }
    EXPECT_EQ(Entries(list), expected);
    EXPECT_EQ(list.At(0), W("05.03.1980г, 10ч. Имя 0999"));
    EXPECT_EQ(list.At(list.Count() - 1), W("05.03.1980г, 10ч. Имя 9999"));
    for (int i = 0; i < 2000; ++i)
        ASSERT_EQ(callers[i], W("05.03.1980г, 10ч. Имя ") + QByteArray::number(1000 + 2 * i));

    // Down to nothing, from the middle, then the ends.
    while (list.Count() > 0)
        list.Delete(list.Count() / 2);
    EXPECT_TRUE(Entries(list).empty());
    list.Add(W("а"));
    EXPECT_EQ(Entries(list), W({"а"}));
}

// Replacing and deleting leave the old bytes behind until the list lays its bytes out anew:
// through many rounds of that, in and out of sorted mode, every entry reads as it should.
TEST(BirthList, ManyReplacementsAndDeletionsKeepEveryEntry) {
    std::vector<QByteArray> expected = GeneratedEntries(5000, 4);
    TBirthList list;
    list.AddMany(expected);
    std::mt19937 random(5);
    for (int round = 0; round < 6; ++round) {
        for (std::size_t i = 0; i < expected.size(); ++i) {
            if (random() % 3 != 0)
                continue;
            // Longer and shorter texts than before.
            expected[i] = W("Замена ") + QByteArray::number(round) +
                          QByteArray(static_cast<int>(random() % 40), 'x');
            list.Replace(static_cast<int>(i), expected[i]);
        }
        for (int k = 0; k < 300; ++k) {
            const auto index = static_cast<std::size_t>(random() % expected.size());
            list.Delete(static_cast<int>(index));
            expected.erase(expected.begin() + static_cast<std::ptrdiff_t>(index));
        }
        ASSERT_EQ(Entries(list), expected) << "round " << round;
    }
    list.SetSorted(true);
    std::vector<QByteArray> kept = Entries(list);
    std::sort(kept.begin(), kept.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(kept, expected);
    // Emptied one by one, the list takes new entries as a fresh one does.
    while (list.Count() > 0)
        list.Delete(0);
    AddAll(list, W({"б", "а"}));
    EXPECT_EQ(Entries(list), W({"а", "б"}));
}

TEST(BirthList, AnEntryLongerThanTheListHoldsIsRefusedAndChangesNothing) {
    TBirthList list;
    AddAll(list, W({"а", "б"}));
    const QByteArray longest(TBirthList::MaxEntrySize, 'x');
    EXPECT_THROW(list.Add(longest + 'x'), std::length_error);
    EXPECT_THROW(list.Replace(0, longest + 'x'), std::length_error);
    EXPECT_EQ(Entries(list), W({"а", "б"}));
    list.Replace(1, longest);
    EXPECT_EQ(list.View(1).size(), TBirthList::MaxEntrySize);
    EXPECT_TRUE(list.At(1) == longest);
    EXPECT_EQ(list.At(0), W("а"));
}

// The text an entry sorts by under each command, cut by hand from the fixed positions: the
// name then the date prefix; month and day then the entry; year, month, day and hour then the
// entry.
QByteArray HandSortText(TSortKey key, const QByteArray& e) {
    switch (key) {
    case TSortKey::ByName:
        return e.mid(18) + e.left(18);
    case TSortKey::ByBirthday:
        return e.mid(3, 2) + e.mid(0, 2) + e;
    case TSortKey::ByAge:
        return e.mid(6, 4) + e.mid(3, 2) + e.mid(0, 2) + e.mid(13, 2) + e;
    }
    return e;
}

// Every order of the list against Qt's collator for Russian with case ignored, on the decoded
// texts, equal ones by their bytes.
TEST(BirthList, OrdersAsQtsRussianCollatorDoes) {
    std::vector<QByteArray> entries = GeneratedEntries(3000, 6);
    // Texts that differ only in letter case rank alike and go by their bytes.
    for (std::size_t i = 0; i < 200; ++i) {
        for (const char* name : {"анна", "АННА", "Анна"})
            entries.push_back(entries[i].left(18) + W(name));
    }
    QCollator reference{QLocale(QLocale::Russian, QLocale::Russia)};
    reference.setCaseSensitivity(Qt::CaseInsensitive);
    const auto expectedOrder = [&](const std::vector<QByteArray>& texts) {
        std::vector<std::size_t> order(texts.size());
        std::iota(order.begin(), order.end(), std::size_t{0});
        std::vector<QCollatorSortKey> keys;
        for (const QByteArray& text : texts)
            keys.push_back(reference.sortKey(DecodeCp1251(text)));
        std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
            const int byKey = keys[a].compare(keys[b]);
            return byKey < 0 || (byKey == 0 && texts[a] < texts[b]);
        });
        std::vector<QByteArray> expected;
        for (const std::size_t index : order)
            expected.push_back(entries[index]);
        return expected;
    };

    TBirthList list;
    list.AddMany(entries);
    list.SetSorted(true);
    EXPECT_TRUE(Entries(list) == expectedOrder(entries)) << "whole texts";
    for (const TSortKey key : {TSortKey::ByName, TSortKey::ByBirthday, TSortKey::ByAge}) {
        std::vector<QByteArray> sortTexts;
        for (const QByteArray& entry : entries)
            sortTexts.push_back(HandSortText(key, entry));
        list.SortBy(key);
        EXPECT_TRUE(Entries(list) == expectedOrder(sortTexts)) << "key " << int(key);
    }
}

} // namespace
} // namespace kvarelon
