#pragma once

#include "dialogs/fixed_dialog.h"

class QLabel;
class QPushButton;

namespace kvarelon {

struct TChartState;

// "файл дат рождения": asks whether the changed list is to be saved. The answer goes into
// SaveConfirmed (1 = save); the caller sets it to 0 before showing the prompt, so closing the
// prompt by its close box answers "do not save".
class TDialog4 : public TFixedDialog {
    Q_OBJECT
public:
    explicit TDialog4(TChartState& state);

    void OKBtnClick();     // "ДА"
    void CancelBtnClick(); // "Нет"

    QLabel* Label1 = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

private:
    TChartState& state_;
};

} // namespace kvarelon
