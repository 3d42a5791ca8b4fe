#include "cli/critical_list.h"

#include "list/birth_checks.h"
#include "list/list_file.h"
#include "platform/cp1251.h"

#include <QFile>
#include <QTemporaryDir>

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

// The roll keeps a person in a few bytes and makes names and captions when asked: the same
// texts as the chart's own caption.
TEST(FamilyRoll, GivesTheChartsCaptions) {
    const std::vector<TFamilyMember> members{
        Member(1980, 3, 5, 10, "Клён"), Member(5, 12, 31, 24, ""), Member(2000, 2, 29, 0, "a b"),
        Member(9999, 1, 1, 0, "Ёж и ёж")};
    const TFamilyRoll roll(members);
    ASSERT_EQ(roll.Count(), members.size());
    QString written = QStringLiteral("something longer, to be replaced");
    for (std::size_t i = 0; i < members.size(); ++i) {
        const TBirthData& birth = members[i].Birth;
        const QString caption =
            BirthCaption(members[i].Name, birth.Day, birth.Month, birth.Year, birth.Hour);
        EXPECT_EQ(roll.Name(i), members[i].Name);
        EXPECT_EQ(roll.Caption(i), caption);
        EXPECT_EQ(roll.CaptionLength(i), caption.size());
        roll.WriteCaption(i, written);
        EXPECT_EQ(written, caption);
    }
    EXPECT_EQ(roll.Caption(0), QStringLiteral("Клён  5.3.1980г__10ч"));
}

// Every problem of a list is told in the order of its lines, also where accepted lines wait in
// batches between them; a person repeated is told with the line that first gave them.
TEST(ReadFamily, TellsEveryProblemInTheOrderOfTheLines) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("family.brm"));
    QStringList lines;
    QStringList expected;
    const auto person = [](int i, const char* name) {
        return QStringLiteral("%1.%2.%3г, %4ч. %5")
            .arg(i % 28 + 1, 2, 10, QLatin1Char('0'))
            .arg(i % 12 + 1, 2, 10, QLatin1Char('0'))
            .arg(1900 + i)
            .arg(i % 25, 2, 10, QLatin1Char('0'))
            .arg(QString::fromUtf8(name));
    };
    const QString prefix = QStringLiteral("x: ") + path + QStringLiteral(", строка ");
    for (int i = 0; i < 100; ++i) {
        lines << person(i, i % 2 == 0 ? "" : "Ива");
        const int number = static_cast<int>(lines.size());
        if (i % 10 == 3) {
            lines << person(i, i % 2 == 0 ? "" : "Ива"); // the same person again
            expected << prefix + QString::number(number + 1) +
                            QStringLiteral(": «%1» повторяет строку %2, человек считается один "
                                           "раз")
                                .arg(lines.back())
                                .arg(number);
            lines << person(i, "Другая"); // the same birth, another name: another person
        }
        if (i % 33 == 5) {
            lines << QStringLiteral("5.3.1980г, 10ч. Клён");
            expected << prefix + QString::number(lines.size()) +
                            QStringLiteral(" пропущена: она не в формате списка «ДД.ММ.ГГГГг, "
                                           "ЧЧч. имя» (день, месяц и час - по две цифры, год - "
                                           "четыре, перед именем - пробел)");
        }
        if (i % 40 == 7) {
            lines << QStringLiteral("31.02.1980г, 10ч. Февраль");
            expected << prefix + QString::number(lines.size()) +
                            QStringLiteral(" пропущена: «31.02.1980г, 10ч. Февраль» - неверно "
                                           "задано число даты рождения - в феврале не бывает "
                                           "столько дней...");
        }
    }
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(ListFileBytes([&] {
            std::vector<QByteArray> entries;
            for (const QString& line : lines)
                entries.push_back(EncodeCp1251(line));
            return entries;
        }()));
    }
    QString said;
    QTextStream err(&said);
    const std::optional<TFamilyRoll> roll = ReadFamily(path, QStringLiteral("x: "), err);
    err.flush();
    ASSERT_TRUE(roll.has_value());
    EXPECT_EQ(roll->Count(), 110U);
    EXPECT_EQ(said.split(u'\n', Qt::SkipEmptyParts), expected);
}

} // namespace
} // namespace kvarelon
