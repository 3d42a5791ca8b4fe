#pragma once

#include "list/recovery_copy.h"

#include <QString>

#include <functional>

namespace kvarelon {

class TfmBior;
class TToolkit;

// Starts another run of the program that takes one copy back: a run holds one list, so every
// copy taken back after the first opens in a window of its own. False when no run could be
// started.
using TRestoreElsewhere = std::function<bool(const TFoundCopy&)>;

// The question that offers a single recovery copy back.
QString RecoveryQuestion(const TFoundCopy& copy);

// At start-up: offers back the recovery copies that earlier runs left in folder. A single
// whole copy, with no other waiting, is offered by a question: "Да" takes the list back as an
// unsaved change of its file, "Нет" removes the copy. Anything else comes in one window that
// lists the copies, each with its place, when it was last changed, the people it holds, its
// damage and whether its file was changed since: "восстановить все", "удалить все", one copy
// at a time, or "Позже", which leaves them all. The first copy taken back goes into window,
// each further one into a run started by elsewhere. A damaged copy is taken back only after a
// question that names the damage. A copy a running program keeps is not removed, and the user
// is told.
void OfferRecoveryCopies(TfmBior& window, TToolkit& toolkit,
                         const QString& folder = RecoveryFolder(),
                         const TRestoreElsewhere& elsewhere = {});

// The environment variable that gives a run started by StartRunForCopy its copy.
inline constexpr char GivenCopyVariable[] = "KVARELON_RECOVERY_COPY";

// Starts program as a run of its own that takes copy back (RestoreGivenCopy).
bool StartRunForCopy(const QString& program, const TFoundCopy& copy);

// In a run started to take one copy back: takes back the copy at copyPath, which must be a copy
// of folder that the scan would offer, without asking again (the run that started this one has
// shown it, and asked about its damage). Tells the user when the copy is gone meanwhile.
void RestoreGivenCopy(TfmBior& window, TToolkit& toolkit, const QString& copyPath,
                      const QString& folder = RecoveryFolder());

} // namespace kvarelon
