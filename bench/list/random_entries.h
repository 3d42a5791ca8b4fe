#pragma once

#include <QByteArray>

#include <vector>

namespace kvarelon {

// count list entries with random dates and names of Cyrillic and Latin letters in mixed case,
// in random order; the same seed gives the same entries.
std::vector<QByteArray> RandomEntries(int count, unsigned seed);

} // namespace kvarelon
