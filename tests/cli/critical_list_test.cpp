#include "cli/critical_list.h"

#include <gtest/gtest.h>

#include <vector>

namespace kvarelon {
namespace {

TFamilyMember Member(std::uint16_t year, std::uint16_t month, std::uint16_t day, std::uint16_t hour,
                     const char* name) {
    return {{year, month, day, hour}, QString::fromUtf8(name), QString::fromUtf8(name)};
}

struct TStreamed {
    std::vector<TCriticalMoment> Moments;
    std::vector<std::size_t> Members;
};

TStreamed Streamed(const std::vector<TFamilyMember>& members, std::uint16_t year) {
    TStreamed all;
    TFamilyMomentStream stream(members, year);
    std::size_t member = 0;
    while (const TCriticalMoment* moment = stream.Next(&member)) {
        all.Moments.push_back(*moment);
        all.Members.push_back(member);
    }
    return all;
}

// The stream keeps a few numbers a rhythm and merges the walks; the list sorts every moment of
// the year at once. Both must give the same moments in the same order, ties included.
TEST(FamilyMomentStream, GivesTheSortedYearOfTheWholeList) {
    const std::vector<TFamilyMember> members{
        Member(1980, 3, 5, 10, "Клён"),  Member(1975, 12, 31, 24, "Ёж"), // the end of a year
        Member(2000, 2, 29, 0, "Дуб"),                                   // a leap day
        Member(2031, 7, 14, 12, "Вяз"),  // born after the target years below
        Member(1980, 3, 5, 10, "Ясень"), // the same moments as the first member
        Member(1941, 6, 22, 4, "Липа"),
    };
    for (const std::uint16_t year :
         {std::uint16_t(2027), std::uint16_t(2028), std::uint16_t(1990)}) {
        SCOPED_TRACE(year);
        const TFamilyMoments sorted = FamilyMoments(members, year);
        const TStreamed streamed = Streamed(members, year);
        ASSERT_EQ(streamed.Moments.size(), sorted.Moments.size());
        EXPECT_EQ(streamed.Members, sorted.Members);
        for (std::size_t i = 0; i < sorted.Moments.size(); ++i) {
            const TCriticalMoment& a = streamed.Moments[i];
            const TCriticalMoment& b = sorted.Moments[i];
            SCOPED_TRACE(i);
            EXPECT_EQ(a.Name, b.Name);
            EXPECT_EQ(a.Birth.Year, b.Birth.Year);
            EXPECT_EQ(a.Birth.Hour, b.Birth.Hour);
            EXPECT_EQ(a.Rhythm, b.Rhythm);
            EXPECT_EQ(a.Crossing, b.Crossing);
            EXPECT_EQ(a.Month, b.Month);
            EXPECT_EQ(a.DayPos, b.DayPos); // the same steps give the very same double
            EXPECT_EQ(a.Moment.Day, b.Moment.Day);
            EXPECT_EQ(a.Moment.Minutes, b.Moment.Minutes);
        }
    }
}

TEST(FamilyMomentStream, PeopleBornAtTheSameMomentAlternateInListOrder) {
    const std::vector<TFamilyMember> members{Member(1990, 1, 1, 0, "Б"),
                                             Member(1990, 1, 1, 0, "А")};
    const TStreamed streamed = Streamed(members, 2027);
    // Three rhythms, each crossing zero at least every 17 days: some 66 to 93 moments a person.
    ASSERT_GE(streamed.Moments.size(), 2u * 66u);
    ASSERT_EQ(streamed.Moments.size() % 2, 0u);
    for (std::size_t i = 0; i < streamed.Moments.size(); i += 2) {
        SCOPED_TRACE(i);
        EXPECT_EQ(streamed.Members[i], 0u);
        EXPECT_EQ(streamed.Members[i + 1], 1u);
        EXPECT_EQ(streamed.Moments[i].Name, QStringLiteral("Б"));
        EXPECT_EQ(streamed.Moments[i].DayPos, streamed.Moments[i + 1].DayPos);
        EXPECT_EQ(streamed.Moments[i].Rhythm, streamed.Moments[i + 1].Rhythm);
    }
    // Time order: month by month, and by position within a month.
    for (std::size_t i = 1; i < streamed.Moments.size(); ++i) {
        const TCriticalMoment& before = streamed.Moments[i - 1];
        const TCriticalMoment& after = streamed.Moments[i];
        EXPECT_TRUE(before.Month < after.Month ||
                    (before.Month == after.Month && before.DayPos <= after.DayPos));
    }
}

TEST(FamilyMomentStream, NoPeopleNoMoments) {
    const std::vector<TFamilyMember> nobody;
    TFamilyMomentStream stream(nobody, 2027);
    EXPECT_EQ(stream.Next(), nullptr);
}

} // namespace
} // namespace kvarelon
