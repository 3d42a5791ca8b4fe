#pragma once

#include "app/main_window.h"

#include <QSize>
#include <QString>

#include <memory>

class QLockFile;

namespace kvarelon {

// Distance in pixels, right and down, between the windows of runs open at the same time: more
// than a window manager's caption, so the caption of the window beneath stays readable.
constexpr int CascadeStep = 24;

// Where the window of the run in the given slot opens. Slot 0 (the only run, or the first)
// keeps first; each further slot moves one step right and down, as long as the whole window
// stays on the screen; after the last step that fits the cascade starts again at first. A
// window that fills the screen too much for a single step stays where first puts it.
TWindowPlacement CascadePlacement(TWindowPlacement first, QSize screen, int slot);

// The run's slot among the runs of the program showing windows on one display: the lowest
// number free. A slot is a lock file held for the whole run in folder, one per display and
// number; a run that ended without releasing its lock (a crash) frees its slot, since the lock
// names a process that no longer exists.
class TInstanceSlot {
public:
    // display: the window system's name of the screen the windows go to (":0", "wayland-0").
    TInstanceSlot(const QString& folder, const QString& display);
    ~TInstanceSlot();
    TInstanceSlot(const TInstanceSlot&) = delete;
    TInstanceSlot& operator=(const TInstanceSlot&) = delete;

    // 0 for the first run, also when no slot could be taken (the folder cannot be written).
    int Number() const { return number_; }

    // At most this many runs on one display are told apart; further runs get slot 0.
    static constexpr int MaxSlots = 64;

private:
    std::unique_ptr<QLockFile> lock_;
    int number_ = 0;
};

} // namespace kvarelon
