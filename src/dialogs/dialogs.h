#pragma once

#include "dialogs/input_dialogs.h"
#include "dialogs/list_chooser_dialog.h"
#include "dialogs/save_prompt_dialog.h"

class QWidget;

namespace kvarelon {

class TBirthListDocument;
class TToolkit;

// The four dialogs of a run, created once after the main window in their fixed order
// (biorhythm input, compatibility input, list chooser, save-changes prompt) and only hidden
// between openings, so their texts, the list view, its selection and scroll position carry
// over. The birth-date list document is the caller's and must outlive them.
//
// With an owner (the main window) every dialog is a window of the owner's: the window system
// keeps it above the owner and treats it as the owner's dialog, while each still places itself
// by its own rule. The owner must outlive the dialogs.
struct TDialogs {
    TDialogs(TToolkit& toolkit, TBirthListDocument& list, QWidget* owner = nullptr);

    TBiorhythmDialog BiorhythmDialog;
    TCompatibilityDialog CompatibilityDialog;
    TListChooserDialog ListChooserDialog;
    TSavePromptDialog SavePromptDialog;
};

} // namespace kvarelon
