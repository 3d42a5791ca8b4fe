/*
 * Pins the exact caption BirthCaption makes from a name, a date and an hour.
 */
#include "list/birth_checks.h"

#include <gtest/gtest.h>

namespace kvarelon {
namespace {

// Numbers go in unpadded, and the two spaces after the name stay even when it is empty.
TEST(BirthCaption, BuiltAsTheChartRequestsBuildIt) {
    const struct {
        const char* name;
        std::uint16_t day, month, year, hour;
        const char* caption;
    } cases[] = {
        {"Клён", 5, 3, 2000, 12, "Клён  5.3.2000г__12ч"},
        {"", 15, 11, 1980, 0, "  15.11.1980г__0ч"},
        {"Ива Ветрова", 31, 12, 999, 24, "Ива Ветрова  31.12.999г__24ч"},
    };
    for (const auto& row : cases) {
        EXPECT_EQ(BirthCaption(QString::fromUtf8(row.name), row.day, row.month, row.year, row.hour),
                  QString::fromUtf8(row.caption));
    }
}

} // namespace
} // namespace kvarelon
