#pragma once

#include "rhythm/rhythm_days.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <vector>

namespace kvarelon {

// The day of the week, 1 Monday to 7 Sunday; 0 for a day that only the charts' calendar has
// (29 February 1900 or 2100), which no real week holds.
int DayOfWeek(TChartDay day);
bool IsWeekend(TChartDay day);
// "понедельник" to "воскресенье"; empty for 0.
QString WeekdayName(int dayOfWeek);
// "пн" to "вс"; empty for 0.
QString ShortWeekdayName(int dayOfWeek);

QString DayIsoDate(TChartDay day);     // "2009-01-11"
QString DayRussianDate(TChartDay day); // "11.01.2009"

// A value with its sign: "+37", "0", "-48".
QString SignedPercent(int percent);
// "растет" or "падает".
QString DirectionWord(TRhythmDirection direction);
// "22:15".
QString CrossingClock(const TDayCrossing& crossing);
// "3 дня", "1 день", "11 дней".
QString DaysWord(int days);

// One rhythm's line of the panel of a day.
struct TPanelRhythm {
    std::uint8_t Rhythm = 1;
    TRhythmValue Value;
    // "физический: +37 %, растет, до перехода через ноль 10 дней"; on a day with a passage
    // "..., переход через ноль в этот день".
    QString Text;
};

// What the panel beside the days picture says about the chosen day.
struct TDaysPanel {
    TChartDay Day;
    QString Heading; // "11.01.2009, воскресенье"
    std::array<TPanelRhythm, RhythmCount> Rhythms;
    std::vector<TDayCrossing> Crossings; // the passages of the day, in time order
    // One line per passage: "22:15 физический: из плюса в минус".
    QStringList CrossingLines;
    // The day and its three values in one sentence, for a screen reader.
    QString Spoken;
};

TDaysPanel DaysPanel(const TRhythmDay& day);

// A day as one item of a list of days: the date, the three values and the passages.
// "11.01.2009 вс: физический +11 %, эмоциональный +58 %, интеллектуальный +8 %; переходы:
// 22:15 физический из плюса в минус, 22:15 интеллектуальный из плюса в минус".
QString DayItemText(const TRhythmDay& day);

} // namespace kvarelon
