/*
 * Turns a computed TRhythmDay into Russian text: the fields of the panel for one chosen day, or a
 * single line for a list of days. DaysPanel and DayItemText share the small formatters above them,
 * so a date, a signed percentage or a clock time reads the same in both. Both also take the
 * passages through CrossingsInTimeOrder rather than in the order of the rhythms. Nothing here
 * keeps state between calls.
 */
#include "charts/days_panel.h"

#include "rhythm/critical_moments.h"

#include <QDate>

#include <algorithm>

namespace kvarelon {

namespace {

// Gives the day as a moment at minute 0, because the date formatters take a TDateTime.
TDateTime DayStart(TChartDay day) {
    return {day.Year, day.Month, day.Day, 0};
}

// "физический +11 %", as the list item and the spoken sentence write a value.
QString ValueText(int rhythm, const TRhythmValue& value) {
    // The last percent sign has no digit after it, so arg() leaves it in the text as it is.
    return QStringLiteral("%1 %2 %").arg(RhythmName(rhythm), SignedPercent(value.Percent));
}

std::vector<TDayCrossing> CrossingsInTimeOrder(const TRhythmDay& day) {
    std::vector<TDayCrossing> crossings;
    for (const std::optional<TDayCrossing>& crossing : day.Crossings) {
        if (crossing)
            crossings.push_back(*crossing);
    }
    // The sort is stable so that passages at the same moment keep the order of day.Crossings, and
    // the text does not change from one call to the next.
    std::stable_sort(
        crossings.begin(), crossings.end(),
        [](const TDayCrossing& a, const TDayCrossing& b) { return a.Moment < b.Moment; });
    return crossings;
}

} // namespace

int DayOfWeek(TChartDay day) {
    const QDate date(day.Year, day.Month, day.Day);
    // The 0 for a date QDate refuses passes on through the callers: both name functions give an
    // empty string for it, and the texts then leave the weekday out.
    return date.isValid() ? date.dayOfWeek() : 0;
}

bool IsWeekend(TChartDay day) {
    // A day without a weekday gives 0 and so does not count as a weekend.
    return DayOfWeek(day) >= 6;
}

QString WeekdayName(int dayOfWeek) {
    // The empty entry at index 0 lets the day number index the table without subtracting 1.
    static const char* const names[] = {"",        "понедельник", "вторник", "среда",
                                        "четверг", "пятница",     "суббота", "воскресенье"};
    return dayOfWeek >= 1 && dayOfWeek <= 7 ? QString::fromUtf8(names[dayOfWeek]) : QString();
}

QString ShortWeekdayName(int dayOfWeek) {
    static const char* const names[] = {"", "пн", "вт", "ср", "чт", "пт", "сб", "вс"};
    return dayOfWeek >= 1 && dayOfWeek <= 7 ? QString::fromUtf8(names[dayOfWeek]) : QString();
}

QString DayIsoDate(TChartDay day) {
    return IsoDate(DayStart(day));
}

QString DayRussianDate(TChartDay day) {
    return RussianDate(DayStart(day));
}

QString SignedPercent(int percent) {
    // QString::number writes the minus itself, so only values above zero need a sign added.
    return percent > 0 ? u'+' + QString::number(percent) : QString::number(percent);
}

QString DirectionWord(TRhythmDirection direction) {
    return direction == TRhythmDirection::Rising ? QStringLiteral("растет")
                                                 : QStringLiteral("падает");
}

QString CrossingClock(const TDayCrossing& crossing) {
    return ClockTime({0, 1, 1, crossing.Minutes});
}

QString DaysWord(int days) {
    // Russian picks the form by the last digit, except that 11 to 14 take "дней". So 21 gives "21
    // день" and 23 "23 дня", while 112 has the last two digits 12 and gives "112 дней".
    const int lastTwo = days % 100;
    const int last = days % 10;
    const char* word = "дней";
    if (lastTwo < 11 || lastTwo > 14) {
        if (last == 1)
            word = "день";
        else if (last >= 2 && last <= 4)
            word = "дня";
    }
    return QStringLiteral("%1 %2").arg(days).arg(QString::fromUtf8(word));
}

TDaysPanel DaysPanel(const TRhythmDay& day) {
    TDaysPanel panel;
    panel.Day = day.Day;
    panel.Heading = DayRussianDate(day.Day);
    const QString weekday = WeekdayName(DayOfWeek(day.Day));
    if (!weekday.isEmpty())
        panel.Heading += QStringLiteral(", ") + weekday;
    QStringList spokenValues;
    for (int rhythm = 1; rhythm <= RhythmCount; ++rhythm) {
        // Rhythms are numbered from 1 and the arrays from 0.
        const auto i = static_cast<std::size_t>(rhythm - 1);
        const TRhythmValue& value = day.Rhythms[i];
        TPanelRhythm& line = panel.Rhythms[i];
        line.Rhythm = static_cast<std::uint8_t>(rhythm);
        line.Value = value;
        // The text ends in a comma and a space here; the next statement completes it with the
        // passage or the days left to it.
        line.Text = QStringLiteral("%1: %2 %, %3, ")
                        .arg(RhythmName(rhythm), SignedPercent(value.Percent),
                             DirectionWord(value.Direction));
        line.Text += value.DaysToCrossing == 0 ? QStringLiteral("переход через ноль в этот день")
                                               : QStringLiteral("до перехода через ноль ") +
                                                     DaysWord(value.DaysToCrossing);
        spokenValues << ValueText(rhythm, value) + u' ' + DirectionWord(value.Direction);
    }
    panel.Crossings = CrossingsInTimeOrder(day);
    // Lines are added in the order of panel.Crossings, so line n describes passage n.
    for (const TDayCrossing& crossing : panel.Crossings) {
        panel.CrossingLines << QStringLiteral("%1 %2: %3")
                                   .arg(CrossingClock(crossing), RhythmName(crossing.Rhythm),
                                        DirectionName(crossing.Crossing));
    }
    // Built last, since it joins the finished heading and the passage lines; a day without
    // passages ends after the three values.
    panel.Spoken = panel.Heading + QStringLiteral(": ") + spokenValues.join(QStringLiteral(", "));
    if (!panel.CrossingLines.isEmpty()) {
        panel.Spoken += QStringLiteral("; переходы через ноль: ") +
                        panel.CrossingLines.join(QStringLiteral(", "));
    }
    return panel;
}

QString DayItemText(const TRhythmDay& day) {
    QString text = DayRussianDate(day.Day);
    const QString weekday = ShortWeekdayName(DayOfWeek(day.Day));
    if (!weekday.isEmpty())
        text += u' ' + weekday;
    QStringList values;
    for (int rhythm = 1; rhythm <= RhythmCount; ++rhythm)
        values << ValueText(rhythm, day.Rhythms[static_cast<std::size_t>(rhythm - 1)]);
    text += QStringLiteral(": ") + values.join(QStringLiteral(", "));
    QStringList crossings;
    for (const TDayCrossing& crossing : CrossingsInTimeOrder(day)) {
        crossings << QStringLiteral("%1 %2 %3")
                         .arg(CrossingClock(crossing), RhythmName(crossing.Rhythm),
                              DirectionName(crossing.Crossing));
    }
    if (!crossings.isEmpty())
        text += QStringLiteral("; переходы: ") + crossings.join(QStringLiteral(", "));
    return text;
}

} // namespace kvarelon
