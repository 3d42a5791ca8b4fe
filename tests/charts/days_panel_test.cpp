// What the panel of a chosen day says. The values of Клён (born 15 March 1980 at 10 h) were
// worked out by hand from Julian day numbers: on 11 January 2009 +11.3, +57.9 and +8.1 at noon,
// with the physical and intellectual passages at 22:15; on 14 January -63.1, -4.5 and -46.8,
// with the emotional passage at 07:06.
#include "charts/days_panel.h"

#include <gtest/gtest.h>

namespace kvarelon {
namespace {

const TBirthData Klyon{1980, 3, 15, 10};

TEST(DaysPanel, SaysTheValuesDirectionsAndPassagesOfTheDay) {
    // Four days from 11 January on, so days[3] is the 14th.
    const std::vector<TRhythmDay> days = RhythmDays(Klyon, {2009, 1, 11}, 4);
    const TDaysPanel panel = DaysPanel(days[0]);
    EXPECT_EQ(panel.Heading, QStringLiteral("11.01.2009, воскресенье"));
    EXPECT_EQ(panel.Rhythms[0].Text,
              QStringLiteral("физический: +11 %, падает, переход через ноль в этот день"));
    // A rhythm that passes zero on the day itself says so; this one counts the days to its next
    // passage instead, 14 - 11 = 3.
    EXPECT_EQ(panel.Rhythms[1].Text,
              QStringLiteral("эмоциональный: +58 %, падает, до перехода через ноль 3 дня"));
    EXPECT_EQ(panel.Rhythms[2].Text,
              QStringLiteral("интеллектуальный: +8 %, падает, переход через ноль в этот день"));
    // The two passages lie 10.926913 and 10.926977 days into January, a few seconds apart, and
    // both round to 22:15.
    EXPECT_EQ(panel.CrossingLines,
              (QStringList{QStringLiteral("22:15 физический: из плюса в минус"),
                           QStringLiteral("22:15 интеллектуальный: из плюса в минус")}));
    EXPECT_EQ(panel.Spoken,
              QStringLiteral("11.01.2009, воскресенье: физический +11 % падает, эмоциональный "
                             "+58 % падает, интеллектуальный +8 % падает; переходы через ноль: "
                             "22:15 физический: из плюса в минус, 22:15 интеллектуальный: из "
                             "плюса в минус"));

    const TDaysPanel later = DaysPanel(days[3]);
    EXPECT_EQ(later.Heading, QStringLiteral("14.01.2009, среда"));
    EXPECT_EQ(later.Rhythms[0].Value.Percent, -63);
    // Values round to the nearest whole number and are not cut toward zero: -4.5 shows as -5 and
    // -46.8 as -47.
    EXPECT_EQ(later.Rhythms[1].Value.Percent, -5);
    EXPECT_EQ(later.Rhythms[2].Value.Percent, -47);
    EXPECT_EQ(later.CrossingLines,
              QStringList{QStringLiteral("07:06 эмоциональный: из плюса в минус")});
    EXPECT_EQ(DayItemText(days[3]),
              QStringLiteral("14.01.2009 ср: физический -63 %, эмоциональный -5 %, "
                             "интеллектуальный -47 %; переходы: 07:06 эмоциональный из плюса в "
                             "минус"));
    // A day without passages drops the closing clause altogether.
    EXPECT_EQ(DayItemText(days[1]),
              QStringLiteral("12.01.2009 пн: физический -15 %, эмоциональный +39 %, "
                             "интеллектуальный -11 %"));
}

// Passages of one day come in time order whatever the rhythm.
TEST(DaysPanel, ListsTheDaysPassagesInTimeOrder) {
    // Filled in by hand, without RhythmDays: rhythm n goes into slot n - 1, and the middle slot,
    // left unset, must not appear in the panel.
    TRhythmDay day;
    day.Day = {2009, 1, 11};
    day.Crossings[0] = TDayCrossing{1, WholePeriodPoint, 20 * 60, 20.0 / 24.0};
    // The minute of the day and the fraction of the day give the same moment twice and have to
    // agree: 3 x 60 + 5 = 185 minutes, and 185 / 1440 of a day.
    day.Crossings[2] = TDayCrossing{3, HalfPeriodPoint, 3 * 60 + 5, (3 * 60 + 5) / 1440.0};
    const TDaysPanel panel = DaysPanel(day);
    ASSERT_EQ(panel.Crossings.size(), 2u);
    EXPECT_EQ(panel.Crossings[0].Rhythm, 3);
    EXPECT_EQ(panel.CrossingLines,
              (QStringList{QStringLiteral("03:05 интеллектуальный: из плюса в минус"),
                           QStringLiteral("20:00 физический: из минуса в плюс")}));
}

TEST(DaysPanel, CountsDaysInRussian) {
    // The last digit picks the form: 1, 2 to 4, or the rest. Numbers ending in 11 to 14 break the
    // rule and take the third form, so 101 is "день" but 111 is "дней".
    const struct {
        int days;
        const char* text;
    } cases[] = {{1, "1 день"},   {2, "2 дня"},    {4, "4 дня"},      {5, "5 дней"},
                 {11, "11 дней"}, {12, "12 дней"}, {14, "14 дней"},   {17, "17 дней"},
                 {21, "21 день"}, {22, "22 дня"},  {111, "111 дней"}, {101, "101 день"}};
    for (const auto& row : cases)
        EXPECT_EQ(DaysWord(row.days), QString::fromUtf8(row.text)) << row.days;
}

// 29 February 1900 is a day of the charts' calendar but of no real week.
TEST(DaysPanel, ADayNoWeekHoldsHasNoWeekday) {
    // 0 means no weekday, and Thursday as 4 puts Monday at 1. The charts count 1900 as leap, the
    // Gregorian calendar does not.
    EXPECT_EQ(DayOfWeek({1900, 2, 29}), 0);
    EXPECT_FALSE(IsWeekend({1900, 2, 29}));
    EXPECT_EQ(DayOfWeek({1900, 3, 1}), 4); // a Thursday
    EXPECT_TRUE(IsWeekend({2009, 1, 11}));
    EXPECT_FALSE(IsWeekend({2009, 1, 12}));
    const std::vector<TRhythmDay> days = RhythmDays({1890, 1, 1, 12}, {1900, 2, 29}, 1);
    // Without a weekday the heading loses its comma as well.
    EXPECT_EQ(DaysPanel(days[0]).Heading, QStringLiteral("29.02.1900"));
}

} // namespace
} // namespace kvarelon
