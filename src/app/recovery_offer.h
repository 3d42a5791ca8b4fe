#pragma once

#include "list/recovery_copy.h"

#include <QString>

namespace kvarelon {

class TfmBior;
class TToolkit;

// The question that offers a recovery copy back.
QString RecoveryQuestion(const TFoundCopy& copy);

// At start-up: offers the recovery copies in folder back, newest first. "Да" takes the list
// back as an unsaved change of its file and ends the offers (the others wait for a later
// run); "Нет" removes that copy.
void OfferRecoveryCopies(TfmBior& window, TToolkit& toolkit,
                         const QString& folder = RecoveryFolder());

} // namespace kvarelon
