/*
 * Checks calendar output against tables of inputs and expected results: the escaping of text
 * values, the folding of long lines, and which years are accepted. Escaping is compared as
 * QString, while folding is compared as bytes, because its limit counts octets and not letters.
 * The SCOPED_TRACE in the loops names the failing row.
 */
#include "cli/critical_calendar.h"

#include <gtest/gtest.h>

namespace kvarelon {
namespace {

// A CR LF pair becomes one \n escape, not two. Comma, semicolon and backslash gain a backslash,
// and Cyrillic passes unchanged.
TEST(CalendarText, EscapesWhatTextValuesMayNotHoldPlainly) {
    const struct {
        const char* text;
        const char* escaped;
    } cases[] = {
        {"Клён", "Клён"},
        {"Мама, семья", "Мама\\, семья"},
        {"a;b", "a\\;b"},
        {"back\\slash", "back\\\\slash"},
        {"two\nlines", "two\\nlines"},
        {"crlf\r\nend", "crlf\\nend"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(EscapeCalendarText(QString::fromUtf8(row.text)), QString::fromUtf8(row.escaped));
    }
}

TEST(CalendarText, FoldsAt75OctetsWithoutCuttingACharacter) {
    const struct {
        const char* name;
        QByteArray line;
        QByteArray folded;
    } cases[] = {
        {"75 octets stay whole", QByteArray(75, 'a'), QByteArray(75, 'a')},
        {"76 octets: 75, then a space and 1", QByteArray(76, 'a'), QByteArray(75, 'a') + "\r\n a"},
        {"continuation lines hold 74 octets after their space", QByteArray(75 + 74 + 1, 'b'),
         QByteArray(75, 'b') + "\r\n " + QByteArray(74, 'b') + "\r\n b"},
        // 74 ASCII octets, then a two-octet letter that would straddle the 75th octet.
        {"a letter across the limit moves to the next line",
         QByteArray(74, 'c') + QString::fromUtf8("ж").toUtf8() + "d",
         QByteArray(74, 'c') + "\r\n " + QString::fromUtf8("ж").toUtf8() + "d"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(FoldCalendarLine(row.line), row.folded);
    }
}

// An empty result from CheckCalendarYear means the year is accepted. 2000 and 2400 pass while 1900
// and 2100, not divisible by 400, are refused; 0 and 9999 lie just outside the range.
TEST(CalendarText, YearsWhoseDatesACalendarCanHold) {
    const struct {
        std::uint16_t year;
        bool accepted;
    } cases[] = {
        {0, false},   {1, true},     {1900, false}, {1999, true}, {2000, true},
        {2024, true}, {2100, false}, {2400, true},  {9998, true}, {9999, false},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.year);
        EXPECT_EQ(!CheckCalendarYear(row.year).has_value(), row.accepted);
    }
}

} // namespace
} // namespace kvarelon
