/*
 * Overwrites only the content part of the borrowed state, then signals the change.
 */
#include "app/chart_document.h"

namespace kvarelon {

TChartDocument::TChartDocument(TChartState& state) : state_(state) {}

void TChartDocument::Show(const TChartContent& content) {
    static_cast<TChartContent&>(state_) = content;
    emit Changed();
}

} // namespace kvarelon
