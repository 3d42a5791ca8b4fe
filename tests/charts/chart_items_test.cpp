#include "charts/chart_items.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace kvarelon {
namespace {

TChartContent Biorhythm(TBirthData birth, std::uint16_t year) {
    TChartContent content;
    content.ChartMode = TChartMode::cmBiorhythm;
    content.BioBirth = birth;
    content.Year = year;
    return content;
}

TChartContent Compatibility(TBirthData first, TBirthData second, std::uint16_t year) {
    TChartContent content;
    content.ChartMode = TChartMode::cmCompatibility;
    content.Birth1 = first;
    content.Birth2 = second;
    content.Year = year;
    return content;
}

QStringList Of(const QStringList& items, const char* rhythm) {
    return items.filter(QString::fromUtf8(rhythm));
}

// The flags of the worked example, born 15 March 1980 at hour 10, in 2009: the first physical
// ones at 10.926913 days into January (a half-period point), 22.771132, and 3.615350 days into
// February; a year holds 30 or 31 physical, 25 or 26 emotional and 22 or 23 intellectual flags,
// and the items come in time order.
TEST(ChartItems, TheBiorhythmChartsMomentsOnePerItemInTimeOrder) {
    const TChartItems told = ChartItems(Biorhythm({1980, 3, 15, 10}, 2009));
    const QStringList physical = Of(told.Items, "физический");
    ASSERT_GE(physical.size(), 3);
    EXPECT_EQ(physical[0].toStdString(), "11 января, 22:15, физический, из плюса в минус");
    EXPECT_EQ(physical[1].toStdString(), "23 января, 18:30, физический, из минуса в плюс");
    EXPECT_EQ(physical[2].toStdString(), "4 февраля, 14:46, физический, из плюса в минус");
    EXPECT_TRUE(physical.size() == 30 || physical.size() == 31) << physical.size();
    const auto emotional = Of(told.Items, "эмоциональный").size();
    EXPECT_TRUE(emotional == 25 || emotional == 26) << emotional;
    const auto intellectual = Of(told.Items, "интеллектуальный").size();
    EXPECT_TRUE(intellectual == 22 || intellectual == 23) << intellectual;
    EXPECT_EQ(told.Items.size(), physical.size() + emotional + intellectual);
    EXPECT_EQ(told.Summary.toStdString(), "Критические моменты 2009 года по времени, всего " +
                                              std::to_string(told.Items.size()));

    static const QStringList months{"января",   "февраля", "марта",  "апреля",
                                    "мая",      "июня",    "июля",   "августа",
                                    "сентября", "октября", "ноября", "декабря"};
    static const QRegularExpression item(QStringLiteral("(\\d+) (\\S+), (\\d\\d):(\\d\\d), .*"));
    int previous = -1;
    for (const QString& text : told.Items) {
        const QRegularExpressionMatch match = item.match(text);
        ASSERT_TRUE(match.hasMatch()) << text.toStdString();
        const auto month = months.indexOf(match.captured(2));
        ASSERT_GE(month, 0) << text.toStdString();
        const int minute = ((static_cast<int>(month) * 32 + match.captured(1).toInt()) * 24 +
                            match.captured(3).toInt()) *
                               60 +
                           match.captured(4).toInt();
        EXPECT_LE(previous, minute) << text.toStdString();
        previous = minute;
    }
}

// Born at 00:00 of 1 January of the target year: every rhythm rises through zero at that very
// moment, in the rhythms' order, and the physical one falls half its period later, 11.844219
// days on: 20:16 of 12 January.
TEST(ChartItems, MomentsAtOneTimeComeInTheRhythmsOrder) {
    const TChartItems told = ChartItems(Biorhythm({2009, 1, 1, 0}, 2009));
    ASSERT_GE(told.Items.size(), 4);
    EXPECT_EQ(told.Items[0].toStdString(), "1 января, 00:00, физический, из минуса в плюс");
    EXPECT_EQ(told.Items[1].toStdString(), "1 января, 00:00, эмоциональный, из минуса в плюс");
    EXPECT_EQ(told.Items[2].toStdString(), "1 января, 00:00, интеллектуальный, из минуса в плюс");
    EXPECT_EQ(told.Items[3].toStdString(), "12 января, 20:16, физический, из плюса в минус");
}

// The worked example of the two births, 15 March 1980 at hour 10 and 2 November 1982 at hour
// 18, in 2009: 75, 29 and 4 per cent; the first physical bar runs back from 10.926913 to
// 2.034330 days into January, the last one covers the last 7.639115 days of December.
TEST(ChartItems, TheCompatibilityChartsPercentagesThenItsDaysOfOppositePhases) {
    const TChartItems told = ChartItems(Compatibility({1980, 3, 15, 10}, {1982, 11, 2, 18}, 2009));
    ASSERT_GE(told.Items.size(), 4);
    EXPECT_EQ(told.Items[0].toStdString(), "физический: расхождение 75%");
    EXPECT_EQ(told.Items[1].toStdString(), "эмоциональный: расхождение 29%");
    EXPECT_EQ(told.Items[2].toStdString(), "интеллектуальный: расхождение 4%");
    const QStringList physical = Of(told.Items.mid(3), "физический");
    ASSERT_GE(physical.size(), 2);
    EXPECT_EQ(physical.front().toStdString(),
              "физический, противоположные фазы: с 3 января, 00:49 по 11 января, 22:15");
    EXPECT_EQ(physical.back().toStdString(),
              "физический, противоположные фазы: с 24 декабря, 08:40 по 31 декабря, 24:00");
    // Rhythm by rhythm, as the chart draws them.
    const QStringList spans = told.Items.mid(3);
    const auto firstOf = [&spans](const char* rhythm) {
        return std::find_if(spans.begin(), spans.end(),
                            [rhythm](const QString& item) {
                                return item.startsWith(QString::fromUtf8(rhythm));
                            }) -
               spans.begin();
    };
    EXPECT_EQ(firstOf("физический"), 0);
    EXPECT_EQ(firstOf("эмоциональный"), physical.size());
    EXPECT_LT(firstOf("эмоциональный"), firstOf("интеллектуальный"));
    EXPECT_FALSE(told.Summary.isEmpty());
}

// Two people born at one moment: their rhythms coincide and no day has them opposite.
TEST(ChartItems, CoincidingRhythmsHaveNoDaysOfOppositePhases) {
    const TChartItems told = ChartItems(Compatibility({1980, 3, 15, 10}, {1980, 3, 15, 10}, 2009));
    EXPECT_EQ(
        told.Items,
        (QStringList{"физический: расхождение 0%", "эмоциональный: расхождение 0%",
                     "интеллектуальный: расхождение 0%", "физический: противоположных фаз нет",
                     "эмоциональный: противоположных фаз нет",
                     "интеллектуальный: противоположных фаз нет"}));
}

TEST(ChartItems, NoChartIsOneItemThatSaysSo) {
    const TChartItems told = ChartItems(TChartContent());
    ASSERT_EQ(told.Items.size(), 1);
    EXPECT_TRUE(told.Items[0].startsWith(QStringLiteral("Графика еще нет")));
    EXPECT_TRUE(told.Summary.isEmpty());
}

// A date names its day in the genitive, with its year when asked.
TEST(ChartItems, SpokenDatesNameTheMonthInTheGenitive) {
    EXPECT_EQ(SpokenDate({2027, 5, 1, 0}, TSpokenYear::Left).toStdString(), "1 мая");
    EXPECT_EQ(SpokenDate({2027, 12, 31, 1440}, TSpokenYear::Named).toStdString(),
              "31 декабря 2027");
    EXPECT_EQ(SpokenDate({2027, 8, 9, 0}, TSpokenYear::Left).toStdString(), "9 августа");
}

} // namespace
} // namespace kvarelon
