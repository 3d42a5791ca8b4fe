/*
 * Hands out the three dialogs through pointers it does not own, set directly or by a stored
 * function that the first accessor call runs. One form of Attach has to come before any accessor,
 * since each dereferences its pointer.
 */
#include "app/window_dialogs.h"

#include "dialogs/dialogs.h"

#include <utility>

namespace kvarelon {

void TWindowDialogs::Attach(TBiorhythmDialog& biorhythm, TCompatibilityDialog& compatibility,
                            TSavePromptDialog& savePrompt) {
    biorhythm_ = &biorhythm;
    compatibility_ = &compatibility;
    savePrompt_ = &savePrompt;
}

void TWindowDialogs::Attach(std::function<TDialogs&()> create) {
    create_ = std::move(create);
}

void TWindowDialogs::Ensure() {
    // One pointer answers for all three, because Attach sets them together.
    if (biorhythm_ != nullptr || !create_)
        return;
    TDialogs& dialogs = create_();
    create_ = nullptr;
    Attach(dialogs.BiorhythmDialog, dialogs.CompatibilityDialog, dialogs.SavePromptDialog);
}

TBiorhythmDialog& TWindowDialogs::Biorhythm() {
    Ensure();
    return *biorhythm_;
}

TCompatibilityDialog& TWindowDialogs::Compatibility() {
    Ensure();
    return *compatibility_;
}

TSavePromptDialog& TWindowDialogs::SavePrompt() {
    Ensure();
    return *savePrompt_;
}

} // namespace kvarelon
