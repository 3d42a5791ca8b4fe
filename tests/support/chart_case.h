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
    state.BioBirth.Year = state.Birth1.Year = 1980;
    state.BioBirth.Month = state.Birth1.Month = 3;
    state.BioBirth.Day = state.Birth1.Day = 15;
    state.BioBirth.Hour = state.Birth1.Hour = 10;
    state.Birth2.Year = 1982;
    state.Birth2.Month = 11;
    state.Birth2.Day = 2;
    state.Birth2.Hour = 18;
    state.BioCaption = QStringLiteral("Клён  15.3.1980г__10ч");
    state.Caption1 = state.BioCaption;
    state.Caption2 = QStringLiteral("Ясень  2.11.1982г__18ч");
    return state;
}

// What the window shows after the biorhythm dialog's "Пуск" for Клён and 2009, given to its
// chart document by the window tests.
inline TChartContent KlyonBiorhythm() {
    TChartContent shown;
    shown.ChartMode = TChartMode::cmBiorhythm;
    shown.Year = 2009;
    shown.BioBirth = {1980, 3, 15, 10};
    shown.BioName = QStringLiteral("Клён");
    shown.BioCaption = QStringLiteral("Клён  15.3.1980г__10ч");
    return shown;
}

} // namespace kvarelon
