#include "dialogs/dialogs.h"

namespace kvarelon {

TDialogs::TDialogs(TChartState& state, TToolkit& toolkit, TBirthListDocument& list, QWidget* owner)
    : Dialog1(state, toolkit), Dialog2(state, toolkit), Dialog3(list) {
    if (owner != nullptr) {
        for (TFixedDialog* dialog :
             {static_cast<TFixedDialog*>(&Dialog1), static_cast<TFixedDialog*>(&Dialog2),
              static_cast<TFixedDialog*>(&Dialog3), static_cast<TFixedDialog*>(&Dialog4)})
            dialog->setParent(owner, dialog->windowFlags());
    }
    Dialog1.AttachChooser(Dialog3);
    Dialog2.AttachChooser(Dialog3);
}

} // namespace kvarelon
