#pragma once

#include "state/chart_state.h"
#include "state/palette.h"

#include <QString>

#include <cstdint>

namespace kvarelon {

// The people of the chart snapshots, drawn also by the benchmarks so that what they time is
// the very picture the snapshots hold: Клён, born 15 March 1980 at 10 h, alone on the
// biorhythm chart and against Ясень, born 2 November 1982 at 18 h, on the compatibility
// chart, both for 2009.
inline TChartState ChartCase(TChartMode mode, TPalette palette, int cellWidth = 20,
                             int cellHeight = 30) {
    TChartState state;
    ApplyPalette(state, palette);
    state.ChartMode = mode;
    state.CellWidth = static_cast<std::uint16_t>(cellWidth);
    state.CellHeight = static_cast<std::uint16_t>(cellHeight);
    state.Year = 2009;
    state.BioYear = state.Year1 = 1980;
    state.BioMonth = state.Month1 = 3;
    state.BioDay = state.Day1 = 15;
    state.BioHour = state.Hour1 = 10;
    state.Year2 = 1982;
    state.Month2 = 11;
    state.Day2 = 2;
    state.Hour2 = 18;
    state.BioCaption = QStringLiteral("Клён  15.3.1980г__10ч");
    state.Caption1 = state.BioCaption;
    state.Caption2 = QStringLiteral("Ясень  2.11.1982г__18ч");
    return state;
}

} // namespace kvarelon
