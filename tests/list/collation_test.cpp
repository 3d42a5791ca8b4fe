#include "list/collation.h"

#include "list_text.h"

#include <QCollator>
#include <QCollatorSortKey>
#include <QLocale>

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>

namespace kvarelon {
namespace {

// The reference: Qt's collator for Russian with case ignored, on the decoded texts.
QCollator ReferenceCollator() {
    QCollator collator{QLocale(QLocale::Russian, QLocale::Russia)};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    return collator;
}

// Texts that put the collation to work: every byte of the code page, case pairs, "ё" and
// "е", shared beginnings longer than eight key bytes, texts that are each other's beginnings,
// long runs of characters that expand to several collation elements ("…", "™").
std::vector<QByteArray> Texts(int count, unsigned seed) {
    const std::vector<QByteArray> stems = W({"", "Иванов", "иванов", "ИВАНОВ", "Ёлкин", "Елкин",
                                             "елкин", "Анна", "анна ", "Zoe", "zoe", "0", "10"});
    std::mt19937 random(seed);
    std::vector<QByteArray> texts;
    for (int i = 0; i < count; ++i) {
        QByteArray text = stems[random() % stems.size()];
        const int extra = static_cast<int>(random() % 6);
        for (int k = 0; k < extra; ++k)
            text.append(static_cast<char>(random() % 256));
        if (random() % 3 == 0)
            text += stems[random() % stems.size()];
        texts.push_back(text);
    }
    texts.push_back(QByteArray(300, '\x85')); // "…" three hundred times
    texts.push_back(QByteArray(300, '\x99')); // "™"
    texts.push_back(QByteArray(299, '\x85') + 'a');
    return texts;
}

TEST(Collation, SortsManyTextsAsQtsCollatorDoes) {
    const std::vector<QByteArray> texts = Texts(4000, 1251);
    const QCollator reference = ReferenceCollator();

    std::vector<QCollatorSortKey> referenceKeys;
    for (const QByteArray& text : texts)
        referenceKeys.push_back(reference.sortKey(DecodeCp1251(text)));
    std::vector<std::size_t> expected(texts.size());
    std::iota(expected.begin(), expected.end(), std::size_t{0});
    std::sort(expected.begin(), expected.end(), [&](std::size_t a, std::size_t b) {
        const int byKey = referenceKeys[a].compare(referenceKeys[b]);
        return byKey < 0 || (byKey == 0 && texts[a] < texts[b]);
    });

    const TCollation collation;
    // Room for far fewer bytes than the keys need, so that the block grows as keys come.
    TCollation::TKeys keys(collation, 1, 1);
    for (const QByteArray& text : texts)
        keys.Add(text);
    ASSERT_EQ(keys.Count(), texts.size());
    const auto lowerBytes = [&](std::size_t a, std::size_t b) { return texts[a] < texts[b]; };
    std::vector<std::size_t> sorted(texts.size());
    std::iota(sorted.begin(), sorted.end(), std::size_t{0});
    std::shuffle(sorted.begin(), sorted.end(), std::mt19937(7));
    keys.Sort(sorted.begin(), sorted.end(), lowerBytes);

    std::vector<QByteArray> expectedTexts;
    std::vector<QByteArray> sortedTexts;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        expectedTexts.push_back(texts[expected[i]]);
        sortedTexts.push_back(texts[sorted[i]]);
    }
    EXPECT_EQ(sortedTexts, expectedTexts);

    // Before agrees with the sorted order, neighbour by neighbour.
    for (std::size_t i = 0; i + 1 < sorted.size(); ++i) {
        EXPECT_FALSE(keys.Before(sorted[i + 1], sorted[i], lowerBytes)) << i;
        if (texts[sorted[i]] != texts[sorted[i + 1]]) {
            EXPECT_TRUE(keys.Before(sorted[i], sorted[i + 1], lowerBytes)) << i;
        }
    }
}

TEST(Collation, ComparesPairsAsQtsCollatorDoes) {
    const std::vector<QByteArray> texts = Texts(600, 7);
    const QCollator reference = ReferenceCollator();
    const TCollation collation;
    const auto sign = [](int value) { return (value > 0) - (value < 0); };
    for (std::size_t i = 0; i + 1 < texts.size(); ++i) {
        const QByteArray& a = texts[i];
        const QByteArray& b = texts[i + 1];
        // Qt puts an empty text first before asking ICU; list entries are never empty.
        if (a.isEmpty() || b.isEmpty())
            continue;
        EXPECT_EQ(sign(collation.Compare(a, b)),
                  sign(reference.compare(DecodeCp1251(a), DecodeCp1251(b))))
            << DecodeCp1251(a).toStdString() << " / " << DecodeCp1251(b).toStdString();
    }
    // By hand: case does not count, "ё" differs from "е" after the letters, digits go first.
    EXPECT_EQ(collation.Compare(W("Арка"), W("арка")), 0);
    EXPECT_LT(collation.Compare(W("еж"), W("ёж")), 0);
    EXPECT_LT(collation.Compare(W("ёж"), W("ежа")), 0);
    EXPECT_LT(collation.Compare(W("9"), W("а")), 0);
    EXPECT_LT(collation.Compare(W("я"), W("a")), 0);
}

} // namespace
} // namespace kvarelon
