#pragma once

#include "state/chart_state.h"

#include <QString>

namespace kvarelon {

// What a screen reader says of the chart area: what is shown, and what the picture tells.
struct TChartDescription {
    QString Name;
    QString Description;
};

// "Биоритмы: Клён 15.3.1980г, 10ч, на 2009 год" and the year's critical moments in time order;
// "Совместимость: ..." and the three percentages; or that no chart is drawn yet.
TChartDescription DescribeChart(const TChartContent& content);

} // namespace kvarelon
