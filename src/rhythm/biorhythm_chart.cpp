#include "charts.h"

namespace kvarelon {

// Drawn by the charts work in progress.
void DrawBiorhythmChart(TChartState&, TCanvas&, std::uint16_t, std::uint16_t, std::uint16_t,
                        std::uint16_t, std::uint16_t)
{
}

} // namespace kvarelon
