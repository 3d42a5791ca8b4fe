#include "cli/critical_list.h"

#include "list/birth_entry.h"
#include "list/list_file.h"
#include "platform/cp1251.h"
#include "rhythm/critical_events.h"

#include <QDir>

#include <algorithm>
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
    std::map<QString, qsizetype> firstLineOf; // person key -> the line that gave the person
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
        const auto [first, added] =
            firstLineOf.emplace(CalendarPersonKey(member->Birth, member->Name), number);
        if (!added) {
            report(number, QStringLiteral(": «%1» повторяет строку %2, человек считается один раз")
                               .arg(DecodeCp1251(line), QString::number(first->second)));
            continue;
        }
        family.push_back(std::move(*member));
    }
    return family;
}

} // namespace

// The people of a list file with their captions. Every line the list or the birth checks do
// not take is reported on err in one line that names the file and the line, and left out; so
// is a line that repeats a person already read (the same birth data and name would give the
// same events with the same UIDs).
std::optional<std::vector<TFamilyMember>> ReadFamily(const QString& path, const QString& prefix,
                                                     QTextStream& err) {
    const QString file = QDir::toNativeSeparators(path);
    const TListReadResult read = ReadListFile(path);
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

} // namespace kvarelon
