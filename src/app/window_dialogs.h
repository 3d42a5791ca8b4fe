#pragma once

#include <functional>

namespace kvarelon {

class TBiorhythmDialog;
class TCompatibilityDialog;
class TListChooserDialog;
class TSavePromptDialog;
struct TDialogs;

// The run's dialogs as the window's commands open them: given at once, or made by a function
// the first time a command needs one, so that the window shows without waiting for them. The
// list chooser is opened from the input dialogs, which hold it.
class TWindowDialogs {
public:
    void Attach(TBiorhythmDialog& biorhythm, TCompatibilityDialog& compatibility,
                TSavePromptDialog& savePrompt);
    void Attach(std::function<TDialogs&()> create);

    TBiorhythmDialog& Biorhythm();
    TCompatibilityDialog& Compatibility();
    TSavePromptDialog& SavePrompt();

private:
    void Ensure();

    TBiorhythmDialog* biorhythm_ = nullptr;
    TCompatibilityDialog* compatibility_ = nullptr;
    TSavePromptDialog* savePrompt_ = nullptr;
    std::function<TDialogs&()> create_; // until the dialogs are made
};

} // namespace kvarelon
