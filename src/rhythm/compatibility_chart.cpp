#include "charts.h"

namespace kvarelon {

// Drawn by the charts work in progress.
void DrawCompatibilityChart(TChartState&, TCanvas&, std::uint16_t, std::uint16_t, std::uint16_t,
                            std::uint16_t, std::uint16_t, std::uint16_t, std::uint16_t,
                            std::uint16_t, std::uint16_t)
{
}

} // namespace kvarelon
