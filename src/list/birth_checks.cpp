/*
 * Formats a birth as caption text and tests birth values for the chart requests, with an empty
 * string as the sign of success. The functions share no state. The check of a pair runs the
 * one-person check for each person in turn, and that check passes its ordinal as text to a local
 * helper. No check receives the year.
 */
#include "list/birth_checks.h"

namespace kvarelon {

QString BirthCaption(const QString& name, std::uint16_t day, std::uint16_t month,
                     std::uint16_t year, std::uint16_t hour) {
    return name + QStringLiteral("  ") + QString::number(day) + QLatin1Char('.') +
           QString::number(month) + QLatin1Char('.') + QString::number(year) +
           QStringLiteral("г__") + QString::number(hour) + QStringLiteral("ч");
}

QString BirthCaption(const QString& name, const TBirthData& birth) {
    return BirthCaption(name, birth.Day, birth.Month, birth.Year, birth.Hour);
}

QString CheckBiorhythmBirth(std::uint16_t day, std::uint16_t month, std::uint16_t hour) {
    if (day < 1 || day > 31)
        return QStringLiteral("неверно задано число даты рождения");
    // Only 30 and 31 can fail here, since larger days have already returned: 30.2 gets this
    // message, 32.2 the one above. 29.2 passes for every year.
    if (day > 29 && month == 2)
        return QStringLiteral("неверно задано число даты рождения -\rв феврале не бывает "
                              "столько дней...");
    if (month < 1 || month > 12)
        return QStringLiteral("неверно задан месяц рождения");
    // Hours 0 to 24 pass, both ends included; the type is unsigned, so no lower bound is needed.
    if (hour > 24)
        return QStringLiteral("неверно задано время рождения");
    return {};
}

namespace {

// ordinal: "1-го" or "2-го".
QString CheckPerson(std::uint16_t day, std::uint16_t month, std::uint16_t hour,
                    const QString& ordinal) {
    // These limits and their order repeat those of CheckBiorhythmBirth, so a change to one belongs
    // in both.
    if (day < 1 || day > 31)
        return QStringLiteral("неверно задано число\rдаты рождения %1 человека").arg(ordinal);
    if (day > 29 && month == 2)
        return QStringLiteral("неверно задано\rчисло даты рождения %1 человека -\rв феврале не "
                              "бывает столько дней...")
            .arg(ordinal);
    if (month < 1 || month > 12)
        return QStringLiteral("неверно задан месяц\rдаты рождения %1 человека").arg(ordinal);
    if (hour > 24)
        return QStringLiteral("неверно задано время\rрождения %1 человека").arg(ordinal);
    return {};
}

} // namespace

QString CheckCompatibilityPerson(std::uint16_t day, std::uint16_t month, std::uint16_t hour,
                                 int ordinal) {
    // Ordinal 2 becomes "2-го", which then fills %1 in the message.
    return CheckPerson(day, month, hour, QStringLiteral("%1-го").arg(ordinal));
}

QString CheckCompatibilityBirths(std::uint16_t day1, std::uint16_t month1, std::uint16_t hour1,
                                 std::uint16_t day2, std::uint16_t month2, std::uint16_t hour2) {
    const QString first = CheckCompatibilityPerson(day1, month1, hour1, 1);
    // If both persons have wrong values, only the first one's message is returned.
    if (!first.isEmpty())
        return first;
    return CheckCompatibilityPerson(day2, month2, hour2, 2);
}

} // namespace kvarelon
