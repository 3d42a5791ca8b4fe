/*
 * Answers a session manager's request through a small interface, so the decision itself does not
 * depend on Qt. The Qt overload wraps the manager in an adapter that lives only for that call.
 */
#include "app/session_end.h"

#include "app/main_window.h"
#include "list/recovery_copy.h"

#include <QSessionManager>

namespace kvarelon {
namespace {

class TQtSessionEnd : public TSessionEnd {
public:
    explicit TQtSessionEnd(QSessionManager& manager) : manager_(manager) {}
    bool AllowsInteraction() override { return manager_.allowsInteraction(); }
    void Release() override { manager_.release(); }
    void Cancel() override { manager_.cancel(); }

private:
    QSessionManager& manager_;
};

} // namespace

void AnswerSessionEnd(TSessionEnd& session, TfmBior& window, TRecoveryCopy& copy) {
    if (!session.AllowsInteraction()) {
        copy.WriteNow();
        return;
    }
    // FormClose may question the user, so the interaction is released only after it returns.
    const bool mayEnd = window.FormClose();
    session.Release();
    if (!mayEnd)
        session.Cancel();
}

void AnswerSessionEnd(QSessionManager& manager, TfmBior& window, TRecoveryCopy& copy) {
    TQtSessionEnd session(manager);
    AnswerSessionEnd(session, window, copy);
}

} // namespace kvarelon
