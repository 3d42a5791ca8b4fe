#include "dialogs/dialogs.h"

namespace kvarelon {

TDialogs::TDialogs(TChartState& state, TToolkit& toolkit, TBirthList& list)
    : Dialog1(state, toolkit), Dialog2(state, toolkit), Dialog3(state, list), Dialog4(state) {
    Dialog1.AttachChooser(Dialog3);
    Dialog2.AttachChooser(Dialog3);
}

} // namespace kvarelon
