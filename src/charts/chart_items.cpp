/*
 * Puts a chart's results into Russian sentences, one per item, and finds the rectangle of each
 * item in the drawn picture. The texts and the rectangles of the biorhythm chart both come from
 * one sorted list of critical moments, so the item and the place at the same index belong
 * together; a change of order or a filter has to go into that shared step. The compatibility texts
 * are computed from the two births with the calls the drawn chart uses, and have no places.
 */
#include "charts/chart_items.h"

#include "rhythm/compatibility.h"
#include "table/marks.h"

#include <array>

namespace kvarelon {

namespace {

// The month's name as a date says it: "4 января".
QString MonthOfDate(int month) {
    // In the genitive, as Russian needs after a day number.
    static const std::array<const char*, 12> names{"января",   "февраля", "марта",  "апреля",
                                                   "мая",      "июня",    "июля",   "августа",
                                                   "сентября", "октября", "ноября", "декабря"};
    // Months count from 1, so month 4 reads names[3], "апреля"; a number outside 1 to 12 gives an
    // empty name instead of reading past the array.
    return month >= 1 && month <= 12 ? QString::fromUtf8(names[static_cast<std::size_t>(month - 1)])
                                     : QString();
}

// "3 января, 00:49".
QString SpokenTime(const TDateTime& moment) {
    return SpokenDate(moment, TSpokenYear::Left) + QStringLiteral(", ") + ClockTime(moment);
}

// The biorhythm chart's moments in the order of its items.
std::vector<TCriticalMoment> MomentsInTimeOrder(const TChartContent& content) {
    std::vector<TCriticalMoment> moments =
        CriticalMoments(content.BioBirth, QString(), content.Year);
    SortByTime(moments);
    return moments;
}

QStringList CriticalMomentItems(const TChartContent& content) {
    const std::vector<TCriticalMoment> moments = MomentsInTimeOrder(content);
    QStringList items;
    items.reserve(static_cast<qsizetype>(moments.size()));
    for (const TCriticalMoment& moment : moments)
        items.push_back(SpokenMoment(moment));
    return items;
}

// The percentages, then the stretches of the chart's bars, rhythm by rhythm.
QStringList CompatibilityItems(const TChartContent& content) {
    // One month table serves the comparison, the bars and, further down, the turning of their ends
    // into dates.
    TMonthDays monthDays;
    const TCompatibility compatibility = CompareRhythms(monthDays, content.Birth1, content.Birth2);
    const std::vector<TBarMark> bars =
        CompatibilityBars(monthDays, content.Birth1, compatibility.Phases, content.Year);
    QStringList items;
    for (int rhythm = 1; rhythm <= RhythmCount; ++rhythm) {
        // Rhythms are numbered from 1 but Percents from 0: rhythm 2 takes Percents[1].
        items.push_back(QStringLiteral("%1: расхождение %2%")
                            .arg(RhythmName(rhythm))
                            .arg(compatibility.Percents[static_cast<std::size_t>(rhythm - 1)]));
    }
    for (int rhythm = 1; rhythm <= RhythmCount; ++rhythm) {
        bool any = false;
        // Going through all the bars once per rhythm groups the items by rhythm and keeps the
        // bars' own order within each.
        for (const TBarMark& bar : bars) {
            if (bar.Rhythm != rhythm)
                continue;
            const TStretch stretch = CoveredStretch(monthDays, bar);
            // A bar of no length (the rhythms coincide) covers no day.
            if (stretch.From.Month == stretch.To.Month && stretch.From.DayPos == stretch.To.DayPos)
                continue;
            // Set only past the empty-bar check, so a rhythm whose bars all have no length still
            // gets the item saying there are none.
            any = true;
            // The three texts go into one arg call, which fills all the markers in a single pass
            // and never searches the inserted texts for markers.
            items.push_back(
                QStringLiteral("%1, противоположные фазы: с %2 по %3")
                    .arg(RhythmName(rhythm),
                         SpokenTime(MomentDateTime(monthDays, content.Year, stretch.From)),
                         SpokenTime(MomentDateTime(monthDays, content.Year, stretch.To))));
        }
        if (!any)
            items.push_back(QStringLiteral("%1: противоположных фаз нет").arg(RhythmName(rhythm)));
    }
    return items;
}

} // namespace

QString SpokenDate(const TDateTime& moment, TSpokenYear year) {
    QString date = QString::number(moment.Day) + u' ' + MonthOfDate(moment.Month);
    if (year == TSpokenYear::Named)
        date += u' ' + QString::number(moment.Year);
    return date;
}

QString SpokenMoment(const TCriticalMoment& moment) {
    return QStringLiteral("%1, %2, %3")
        .arg(SpokenTime(moment.Moment), RhythmName(moment.Rhythm), DirectionName(moment.Crossing));
}

std::vector<QRect> ChartItemPlaces(const TChartPicture& picture, const TTableFrame& frame) {
    std::vector<QRect> places;
    // An empty result means there are no separate places, so a caller must not index it by item
    // without checking the size.
    if (picture.ChartMode != TChartMode::cmBiorhythm)
        return places;
    for (const TCriticalMoment& moment : MomentsInTimeOrder(picture)) {
        const TFlagPlace flag =
            FlagPlace(picture, frame, moment.Rhythm, moment.Month, moment.DayPos);
        // QRect takes a width and a height, not a second corner: a box from x 10 to 16 becomes 6
        // wide and covers columns 10 to 15.
        places.emplace_back(flag.BoxLeft, flag.BoxTop, flag.BoxRight - flag.BoxLeft,
                            flag.BoxBottom - flag.BoxTop);
    }
    return places;
}

TChartItems ChartItems(const TChartContent& content) {
    switch (content.ChartMode) {
    case TChartMode::cmBiorhythm: {
        // Built before the summary, which states the number of items.
        QStringList items = CriticalMomentItems(content);
        return {QStringLiteral("Критические моменты %1 года по времени, всего %2")
                    .arg(content.Year)
                    .arg(items.size()),
                items};
    }
    case TChartMode::cmCompatibility:
        return {QStringLiteral("Расхождение ритмов от 0% (совпадают) до 100% (противоположны), "
                               "затем дни, когда ритмы двух людей в противоположных фазах"),
                CompatibilityItems(content)};
    case TChartMode::cmNone:
        break;
    }
    // Reached with no chart: the summary stays empty and the single item tells how to get one.
    return {QString(),
            {QStringLiteral("Графика еще нет: данные для расчета вводятся кнопками «Биор.» и "
                            "«Совм.» внизу окна или командами меню «Вычисл».")}};
}

} // namespace kvarelon
