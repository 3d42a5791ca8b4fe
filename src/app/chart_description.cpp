/*
 * Puts the chart into words: a short name that serves as its caption and a longer text with the
 * figures behind the picture. DescribeChart chooses the wording by the chart mode and leaves the
 * figures to one helper for each kind of chart. The moments and percentages are calculated from
 * the content on every call, so nothing is remembered between calls.
 */
#include "app/chart_description.h"

#include "rhythm/compatibility.h"
#include "rhythm/critical_moments.h"

#include <QStringList>

namespace kvarelon {

namespace {

// "Клён 15.3.1980г, 10ч": the chart's caption of a person, as it is read aloud.
QString SpokenPerson(const QString& name, const TBirthData& birth) {
    // A name of nothing but spaces becomes empty here, and the text then begins with the date,
    // without a space in front.
    const QString shownName = name.simplified();
    // The name is joined on after the numbers are filled in, so a "%1" typed in a name is not
    // taken for a marker.
    return (shownName.isEmpty() ? QString() : shownName + u' ') + QStringLiteral("%1.%2.%3г, %4ч")
                                                                      .arg(birth.Day)
                                                                      .arg(birth.Month)
                                                                      .arg(birth.Year)
                                                                      .arg(birth.Hour);
}

QString SpokenYear(std::uint16_t year) {
    return QStringLiteral(", на %1 год").arg(year);
}

// The flags of the chart by time: "11.01.2009 22:15 физический ритм из плюса в минус".
QString DescribeCriticalMoments(const TChartContent& content) {
    std::vector<TCriticalMoment> moments =
        CriticalMoments(content.BioBirth, QString(), content.Year);
    // The texts below follow the order of the vector, so the sorting has to come first.
    SortByTime(moments);
    QStringList items;
    items.reserve(static_cast<qsizetype>(moments.size()));
    for (const TCriticalMoment& moment : moments) {
        // Every crossing other than WholePeriodPoint is told as plus to minus.
        items.push_back(QStringLiteral("%1 %2 %3 ритм %4")
                            .arg(RussianDate(moment.Moment), ClockTime(moment.Moment),
                                 RhythmName(moment.Rhythm),
                                 moment.Crossing == WholePeriodPoint
                                     ? QStringLiteral("из минуса в плюс")
                                     : QStringLiteral("из плюса в минус")));
    }
    return QStringLiteral("Критические моменты %1 года по времени, всего %2: %3.")
        .arg(content.Year)
        .arg(items.size())
        .arg(items.join(QStringLiteral("; ")));
}

// The three percentages of the compatibility chart.
QString DescribeCompatibility(const TChartContent& content) {
    TMonthDays monthDays;
    const TCompatibility compatibility = CompareRhythms(monthDays, content.Birth1, content.Birth2);
    QStringList items;
    // Rhythms count from 1 and Percents from 0: rhythm 1 reads Percents[0].
    for (int rhythm = 1; rhythm <= RhythmCount; ++rhythm) {
        // The last percent sign has no digit after it, so it stays as text: a value of 40 ends in
        // "40%".
        items.push_back(QStringLiteral("%1 %2%")
                            .arg(RhythmName(rhythm))
                            .arg(compatibility.Percents[static_cast<std::size_t>(rhythm - 1)]));
    }
    return QStringLiteral("Расхождение ритмов, от 0% (ритмы совпадают) до 100% (ритмы "
                          "противоположны): %1. Полосы отмечают дни, когда ритмы двух людей "
                          "в противоположных фазах.")
        .arg(items.join(QStringLiteral(", ")));
}

} // namespace

TChartDescription DescribeChart(const TChartContent& content) {
    switch (content.ChartMode) {
    case TChartMode::cmBiorhythm:
        return {QStringLiteral("Биоритмы: ") + SpokenPerson(content.BioName, content.BioBirth) +
                    SpokenYear(content.Year),
                DescribeCriticalMoments(content)};
    case TChartMode::cmCompatibility:
        return {QStringLiteral("Совместимость: ") + SpokenPerson(content.Name1, content.Birth1) +
                    QStringLiteral(" и ") + SpokenPerson(content.Name2, content.Birth2) +
                    SpokenYear(content.Year),
                DescribeCompatibility(content)};
    // No default case, so a compiler that checks switches over enums can point out a mode added
    // later. Leaving the switch leads to the text for an empty chart.
    case TChartMode::cmNone:
        break;
    }
    return {QStringLiteral("График не построен"),
            QStringLiteral("Графика еще нет: данные для расчета вводятся кнопками «Биор.» и "
                           "«Совм.» внизу окна или командами меню «Вычисл».")};
}

} // namespace kvarelon
