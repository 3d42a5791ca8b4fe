#pragma once

#include "app/window_loss.h"
#include "list/recovery_copy.h"
#include "platform/termination_signals.h"

#include <QString>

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

    // The copies earlier runs left, offered back (OfferRecoveryCopies): the further copies taken
    // back open in runs of program of their own. A run that such a run started takes its
    // copy back instead (RestoreGivenCopy) and offers nothing.
    void OfferCopies(TToolkit& toolkit, const QString& program);

private:
    TfmBior& window_;
    QString givenCopy_; // the copy this run was started to take back
    TRecoveryCopy copy_;
    TTerminationSignals signals_;
    TWindowLossWatch lossWatch_;
};

} // namespace kvarelon
