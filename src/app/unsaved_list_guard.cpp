#include "app/unsaved_list_guard.h"

#include "app/file_commands.h"
#include "app/main_window.h"
#include "app/recovery_offer.h"
#include "app/session_end.h"

#include <QApplication>
#include <QSessionManager>

#include <cstdlib>

namespace kvarelon {
namespace {

TRecoveryCopy* runningCopy = nullptr;

// An atexit handler takes no arguments, so it reaches the copy through the pointer above.
void WriteCopyAtExit() {
    if (runningCopy != nullptr)
        runningCopy->WriteNow();
}

} // namespace

TUnsavedListGuard::TUnsavedListGuard(QApplication& application, TfmBior& window)
    : window_(window), signals_([this](int) { copy_.WriteNow(); }),
      // No chance to ask: the copy is kept, and the program ends instead of running on with
      // no window.
      lossWatch_(window, [this] {
          copy_.WriteNow();
          QCoreApplication::exit(1);
      }) {
    window.Files().AttachRecovery(copy_);
    QObject::connect(
        &application, &QGuiApplication::commitDataRequest, &window,
        [this](QSessionManager& manager) { AnswerSessionEnd(manager, window_, copy_); });
    // The copy is this run's alone: a run this one starts is given a copy of its own.
    givenCopy_ = qEnvironmentVariable(GivenCopyVariable);
    qunsetenv(GivenCopyVariable);
    static const bool registered = std::atexit(WriteCopyAtExit) == 0;
    if (registered)
        runningCopy = &copy_;
}

TUnsavedListGuard::~TUnsavedListGuard() {
    // The handler stays registered after the guard is gone; the null pointer keeps it from
    // touching a destroyed copy.
    runningCopy = nullptr;
}

void TUnsavedListGuard::OfferCopies(TToolkit& toolkit, const QString& program) {
    if (!givenCopy_.isEmpty()) {
        RestoreGivenCopy(window_, toolkit, givenCopy_);
        return;
    }
    OfferRecoveryCopies(window_, toolkit, RecoveryFolder(), [program](const TFoundCopy& copy) {
        return StartRunForCopy(program, copy);
    });
}

} // namespace kvarelon
