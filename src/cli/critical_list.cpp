#include "cli/critical_list.h"

#include "cli/cli_values.h"
#include "list/birth_entry.h"
#include "list/list_file.h"
#include "platform/cp1251.h"
#include "platform/file_errors.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <utility>

namespace kvarelon {

namespace {

// A message of the checks on one line: their carriage returns become spaces.
QString OneLine(const QString& message) {
    return QString(message).replace(QLatin1Char('\r'), QLatin1Char(' '));
}

// The people of the list's lines, in their order; a line the birth checks do not take, or
// one that repeats a person already read, is reported by its number and left out.
std::vector<TFamilyMember> MembersOf(const TListFileContents& contents,
                                     const std::function<void(qsizetype, const QString&)>& report) {
    std::vector<TFamilyMember> family;
    // (birth, name) -> the line that gave the person. The same birth data and name are what
    // give the same UIDs; the name shares its text with the member, so a large list costs no
    // second copy of its names.
    std::map<std::pair<std::uint64_t, QString>, qsizetype> firstLineOf;
    for (std::size_t i = 0; i < contents.Lines.size(); ++i) {
        const QByteArray& line = contents.Lines[i];
        const qsizetype number = contents.LineNumbers[i];
        QString check;
        std::optional<TFamilyMember> member = FamilyMemberFromEntry(line, &check);
        if (!member) {
            report(number,
                   QStringLiteral(" пропущена: «%1» - %2").arg(DecodeCp1251(line), OneLine(check)));
            continue;
        }
        const TBirthData& birth = member->Birth;
        const std::uint64_t born = std::uint64_t{birth.Year} << 48 |
                                   std::uint64_t{birth.Month} << 32 |
                                   std::uint64_t{birth.Day} << 16 | birth.Hour;
        const auto [first, added] = firstLineOf.emplace(std::pair(born, member->Name), number);
        if (!added) {
            report(number, QStringLiteral(": «%1» повторяет строку %2, человек считается один раз")
                               .arg(DecodeCp1251(line), QString::number(first->second)));
            continue;
        }
        family.push_back(std::move(*member));
    }
    return family;
}

// Reads the list at path: standard input for "-", a pipe (bash's <(command) too) as it comes,
// and anything else as the list reader reads a file (which refuses what is no regular file,
// since the window would later save over it).
TListReadResult ReadListSource(const QString& path) {
    QFile file;
    struct stat status {};
    errno = 0;
    if (IsStandardStream(path)) {
        if (!file.open(stdin, QIODevice::ReadOnly))
            return {Failed(TFailureKind::InputOutput), {}};
    } else if (::stat(QFile::encodeName(path).constData(), &status) == 0 &&
               S_ISFIFO(status.st_mode)) {
        file.setFileName(path);
        if (!file.open(QIODevice::ReadOnly))
            return {DiagnoseFileFailure(path, TFileAccess::Read, errno), {}};
    } else {
        return ReadListFile(path);
    }
    return ReadListDevice(file);
}

} // namespace

QString ListSourceName(const QString& path) {
    return IsStandardStream(path) ? QStringLiteral("стандартный ввод")
                                  : QDir::toNativeSeparators(path);
}

// The people of a list file with their captions. Every line the list or the birth checks do
// not take is reported on err in one line that names the file and the line, and left out; so
// is a line that repeats a person already read (the same birth data and name would give the
// same events with the same UIDs).
std::optional<std::vector<TFamilyMember>> ReadFamily(const QString& path, const QString& prefix,
                                                     QTextStream& err) {
    const QString file = ListSourceName(path);
    const TListReadResult read = ReadListSource(path);
    if (!read.Status.Ok()) {
        err << prefix
            << QStringLiteral("список «%1» не прочитан: %2").arg(file, read.Status.Reason())
            << '\n';
        return std::nullopt;
    }
    const TListFileContents& contents = read.Contents;
    // The problems in the order of the file's lines, one line each.
    std::vector<std::pair<qsizetype, QString>> problems;
    const auto report = [&](qsizetype number, const QString& text) {
        problems.emplace_back(
            number, QStringLiteral("%1, строка %2").arg(file, QString::number(number)) + text);
    };
    for (const TDroppedLine& dropped : contents.DroppedLines) {
        report(dropped.Number,
               dropped.Empty ? QStringLiteral(" пропущена: она пустая")
                             : QStringLiteral(" пропущена: она не в формате списка «ДД.ММ.ГГГГг, "
                                              "ЧЧч. имя» (день, месяц и час - по две цифры, год - "
                                              "четыре, перед именем - пробел)"));
    }
    std::vector<TFamilyMember> family = MembersOf(contents, report);
    std::stable_sort(problems.begin(), problems.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& problem : problems)
        err << prefix << problem.second << '\n';
    const qsizetype unnamed = contents.DroppedCount - qsizetype(contents.DroppedLines.size());
    if (unnamed > 0) {
        err << prefix
            << QStringLiteral("%1: пропущены еще строки не в формате списка, всего %2")
                   .arg(file, QString::number(unnamed))
            << '\n';
    }
    if (family.empty()) {
        // An empty listing or calendar would pass for a year without critical days, and would
        // replace a good calendar file with nothing.
        err << prefix
            << QStringLiteral("в списке %1 нет ни одного человека для расчета: ничего не "
                              "выведено, календарь не записан")
                   .arg(file)
            << '\n';
        return std::nullopt;
    }
    return family;
}

TFamilyMomentStream::TFamilyMomentStream(const std::vector<TFamilyMember>& members,
                                         std::uint16_t year)
    : members_(members), year_(year) {
    SetFebruaryLength(monthDays_, year);
    heap_.reserve(members.size() * RhythmCount);
    for (std::size_t i = 0; i < members.size(); ++i) {
        // The start of every rhythm's walk, as the chart finds it.
        const TBirthData& birth = members[i].Birth;
        TMonthDays birthMonths;
        SetFebruaryLength(birthMonths, birth.Year);
        const bool bornBefore = year > birth.Year;
        const double days = bornBefore ? DaysToYearStart(birthMonths, birth, year)
                                       : DaysFromYearStart(birthMonths, year, birth);
        for (int rhythm = 1; rhythm <= RhythmCount; ++rhythm) {
            const TCrossing first = FirstCrossing(
                bornBefore, days, RhythmPeriods[static_cast<std::size_t>(rhythm - 1)]);
            heap_.push_back({first.DayPos, static_cast<std::uint32_t>(i), 1,
                             static_cast<std::uint8_t>(rhythm), first.Crossing});
        }
    }
    std::make_heap(heap_.begin(), heap_.end(), After);
}

bool TFamilyMomentStream::After(const TCursor& a, const TCursor& b) {
    if (a.Month != b.Month)
        return a.Month > b.Month;
    if (a.DayPos != b.DayPos)
        return a.DayPos > b.DayPos;
    if (a.Member != b.Member)
        return a.Member > b.Member;
    return a.Rhythm > b.Rhythm;
}

const TCriticalMoment* TFamilyMomentStream::Next(std::size_t* member) {
    if (heap_.empty())
        return nullptr;
    std::pop_heap(heap_.begin(), heap_.end(), After);
    TCursor& cursor = heap_.back();
    const TFamilyMember& person = members_[cursor.Member];
    moment_.Birth = person.Birth;
    moment_.Name = person.Name;
    moment_.Rhythm = cursor.Rhythm;
    moment_.Crossing = cursor.Crossing;
    moment_.Month = cursor.Month;
    moment_.DayPos = cursor.DayPos;
    moment_.Moment = MomentDateTime(monthDays_, year_, {cursor.Month, cursor.DayPos});
    if (member)
        *member = cursor.Member;
    // A rhythm's walk goes on half a period later, with the other crossing, and ends once it
    // steps out of December.
    cursor.Crossing = cursor.Crossing == WholePeriodPoint ? HalfPeriodPoint : WholePeriodPoint;
    StepHalfPeriod(monthDays_, cursor.Month, cursor.DayPos,
                   RhythmPeriods[static_cast<std::size_t>(cursor.Rhythm - 1)]);
    if (cursor.Month <= 12)
        std::push_heap(heap_.begin(), heap_.end(), After);
    else
        heap_.pop_back();
    return &moment_;
}

} // namespace kvarelon
