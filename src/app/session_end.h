#pragma once

class QSessionManager;

namespace kvarelon {

class TfmBior;
class TRecoveryCopy;

// What the answer to a session manager's request to save needs of it.
class TSessionEnd {
public:
    virtual ~TSessionEnd() = default;
    // Whether the program may ask the user now (QSessionManager::allowsInteraction).
    virtual bool AllowsInteraction() = 0;
    // The program is done asking.
    virtual void Release() = 0;
    // The user wants to stay: the logout is called off.
    virtual void Cancel() = 0;
};

// The desktop session ends (a logout, a shutdown). Where the session manager lets the program
// ask, the window asks whether to save as when it is closed, and "Отмена" (Escape, the
// prompt's close box) or a save that failed calls the logout off. Where it does not, nothing is
// shown and nothing waits: the recovery copy is written at once and kept for the next run.
void AnswerSessionEnd(TSessionEnd& session, TfmBior& window, TRecoveryCopy& copy);

// The same for Qt's session manager.
void AnswerSessionEnd(QSessionManager& manager, TfmBior& window, TRecoveryCopy& copy);

} // namespace kvarelon
