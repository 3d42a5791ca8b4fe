/*
 * Builds the dialogs, puts them under the owner window if there is one, and gives both input
 * dialogs the same list chooser.
 */
#include "dialogs/dialogs.h"

namespace kvarelon {

TDialogs::TDialogs(TChartState& state, TToolkit& toolkit, TBirthListDocument& list, QWidget* owner)
    : BiorhythmDialog(state, toolkit), CompatibilityDialog(state, toolkit),
      ListChooserDialog(list) {
    if (owner != nullptr) {
        // setParent without flags would turn a dialog into a child widget inside the owner;
        // passing its own flags keeps it a window.
        for (TFixedDialog* dialog : {static_cast<TFixedDialog*>(&BiorhythmDialog),
                                     static_cast<TFixedDialog*>(&CompatibilityDialog),
                                     static_cast<TFixedDialog*>(&ListChooserDialog),
                                     static_cast<TFixedDialog*>(&SavePromptDialog)})
            dialog->setParent(owner, dialog->windowFlags());
    }
    BiorhythmDialog.AttachChooser(ListChooserDialog);
    CompatibilityDialog.AttachChooser(ListChooserDialog);
}

} // namespace kvarelon
