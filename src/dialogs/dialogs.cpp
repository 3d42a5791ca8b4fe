/*
 * Builds the dialogs, makes them windows of the owner if there is one, and gives both input
 * dialogs the same list chooser.
 */
#include "dialogs/dialogs.h"

namespace kvarelon {

TDialogs::TDialogs(TToolkit& toolkit, TBirthListDocument& list, QWidget* owner)
    : BiorhythmDialog(toolkit), CompatibilityDialog(toolkit), ListChooserDialog(list) {
    if (owner != nullptr) {
        // The flags are passed again because setParent without them would turn each dialog into a
        // plain child widget.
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
