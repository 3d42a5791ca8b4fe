#pragma once

#include "app/window_loss.h"
#include "list/recovery_copy.h"
#include "platform/termination_signals.h"

class QApplication;

namespace kvarelon {

class TfmBior;
class TToolkit;

// Everything that keeps the window's unsaved list for the next run, for the time of the event
// loop: the recovery copy written after each change; SIGTERM, SIGHUP and SIGINT, a logout
// that lets nobody ask, a main window destroyed from outside and a lost display (Qt then ends
// the program with exit()) write it at once before the program ends. One per process.
class TUnsavedListGuard {
public:
    TUnsavedListGuard(QApplication& application, TfmBior& window);
    ~TUnsavedListGuard();

    TUnsavedListGuard(const TUnsavedListGuard&) = delete;
    TUnsavedListGuard& operator=(const TUnsavedListGuard&) = delete;

    // The copies earlier runs left, offered back (OfferRecoveryCopies).
    void OfferCopies(TToolkit& toolkit);

private:
    TfmBior& window_;
    TRecoveryCopy copy_;
    TTerminationSignals signals_;
    TWindowLossWatch lossWatch_;
};

} // namespace kvarelon
