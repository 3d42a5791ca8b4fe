/*
 * Turns the findings about a recovery copy into Russian phrases for the user. One function words
 * the damage from the people and lines counted, another the difference from the list file, with a
 * line for each side that has people of its own. Both only read the TFoundCopy, and both leave the
 * choice of word form to one helper that works from the count.
 */
#include "list/recovery_words.h"

#include "platform/cp1251.h"

#include <QStringList>

namespace kvarelon {

namespace {

// "только в копии: «A»", or with more people their count and the first of them by name.
QString Missing(const char* where, std::size_t count, const std::vector<QByteArray>& named) {
    QStringList names;
    for (const QByteArray& entry : named)
        names << QStringLiteral("«%1»").arg(DecodeCp1251(entry));
    QString line = QString::fromUtf8(where);
    // A single person without a name to show takes the counted form below instead.
    if (count == 1 && names.size() == 1)
        return line + QStringLiteral(": ") + names.front();
    const auto people = static_cast<qsizetype>(count);
    // The names go in last: arg() scans text already inserted, so a "%1" inside a name would
    // otherwise be taken for a placeholder.
    line += QStringLiteral(" %1 %2: %3")
                .arg(people)
                .arg(RussianCountWord(people, "человек", "человека", "человек"))
                .arg(names.join(QStringLiteral(", ")));
    // With 5 people and 3 names this adds 5 - 3 = 2 as the rest.
    if (count > std::size_t(names.size()))
        line += QStringLiteral(" и ещё %1").arg(people - names.size());
    return line;
}

} // namespace

QString RussianCountWord(qsizetype count, const char* one, const char* few, const char* many) {
    // The teens must be tested before the last digit: 112 leaves 12 and takes many, though its 2
    // alone would give few. 21 takes one, and 0 takes many.
    const qsizetype tens = count % 100;
    const qsizetype units = count % 10;
    if (tens >= 11 && tens <= 14)
        return QString::fromUtf8(many);
    if (units == 1)
        return QString::fromUtf8(one);
    return QString::fromUtf8(units >= 2 && units <= 4 ? few : many);
}

QString RecoveryCopyDamage(const TFoundCopy& copy) {
    if (!copy.Damaged)
        return {};
    // After "из" few and many share a form: 1 and 21 give "строки", 4 and 11 give "строк".
    return QStringLiteral("копия повреждена: %1 %2 %3 из %4 %5")
        .arg(RussianCountWord(copy.People, "прочитан", "прочитано", "прочитано"))
        .arg(copy.People)
        .arg(RussianCountWord(copy.People, "человек", "человека", "человек"))
        .arg(copy.Lines)
        .arg(RussianCountWord(copy.Lines, "строки", "строк", "строк"));
}

QString RecoveryCopyDifference(const TFoundCopy& copy) {
    if (!copy.Difference)
        return {};
    const TPeopleDifference& difference = *copy.Difference;
    if (difference.Same()) {
        return difference.SameOrder ? QStringLiteral("в копии те же люди, что в файле")
                                    : QStringLiteral("в копии те же люди, что в файле, в другом "
                                                     "порядке");
    }
    QStringList lines;
    if (difference.OnlyInCopy > 0)
        lines << Missing("только в копии", difference.OnlyInCopy, difference.NamedInCopy);
    if (difference.OnlyInFile > 0)
        lines << Missing("только в файле", difference.OnlyInFile, difference.NamedInFile);
    return lines.join(QLatin1Char('\n'));
}

} // namespace kvarelon
