#pragma once

#include "rhythm/critical_moments.h"
#include "state/chart_state.h"
#include "table/table_frame.h"

#include <QRect>

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace kvarelon {

// Whether a spoken date names its year.
enum class TSpokenYear : std::uint8_t { Left, Named };

// "4 января" or "4 января 2027"; a moment at the very end of a month keeps its day
// ("31 января" with "24:00"), as the chart keeps it in its month.
QString SpokenDate(const TDateTime& moment, TSpokenYear year);

// "4 января, 08:41, интеллектуальный, из плюса в минус": one flag of the biorhythm chart.
QString SpokenMoment(const TCriticalMoment& moment);

// What a chart tells in words, for a screen reader to walk item by item.
struct TChartItems {
    QString Summary; // what the items are, in one sentence; empty with no chart
    QStringList Items;
};

// The biorhythm chart: its critical moments in time order, one per item. The compatibility
// chart: the three percentages ("физический: расхождение 75%"), then, rhythm by rhythm in the
// chart's order, every stretch of days its bars cover, in which the two people's rhythms lie in
// opposite halves ("физический, противоположные фазы: с 3 января, 00:49 по 11 января,
// 22:15"), or that there is none. No chart: one item that says so.
TChartItems ChartItems(const TChartContent& content);

// Where each of ChartItems' items stands in the picture drawn with frame: the biorhythm chart's
// critical moments at their flags' boxes (two moments at one time lie in their rhythms' thirds
// of the row).
// Empty for the other charts: their items stand for the whole picture.
std::vector<QRect> ChartItemPlaces(const TChartPicture& picture, const TTableFrame& frame);

} // namespace kvarelon
