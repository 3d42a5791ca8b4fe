/*
 * Builds reproducible list entries for the benchmarks: one seeded generator supplies the name
 * letters, the numbers and the final shuffle, so an added or removed draw changes what follows it.
 */
#include "list/random_entries.h"

#include "list/birth_entry.h"
#include "platform/cp1251.h"

#include <QString>

#include <algorithm>
#include <random>

namespace kvarelon {

std::vector<QByteArray> RandomEntries(int count, unsigned seed) {
    const QString letters = QString::fromUtf8("абвгдеёжзийклмнопрстуфхцчшщъыьэюяABCXYZabcxyz");
    std::mt19937 random(seed);
    std::vector<QByteArray> entries;
    entries.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        QString name;
        // The remainder is 0 to 11, so names have 3 to 14 letters.
        const int length = 3 + static_cast<int>(random() % 12);
        for (int k = 0; k < length; ++k) {
            const QChar letter = letters[static_cast<qsizetype>(random() % letters.size())];
            name += k == 0 ? letter.toUpper() : letter;
        }
        // Day and month are drawn independently, so 31 with month 2 can occur; years run from 1900
        // to 2024 and the fourth number from 0 to 24.
        entries.push_back(MakeBirthEntry(QByteArray::number(1 + random() % 31),
                                         QByteArray::number(1 + random() % 12),
                                         QByteArray::number(1900 + random() % 125),
                                         QByteArray::number(random() % 25), EncodeCp1251(name)));
    }
    std::shuffle(entries.begin(), entries.end(), random);
    return entries;
}

} // namespace kvarelon
