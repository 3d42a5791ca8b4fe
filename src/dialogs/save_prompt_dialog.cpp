#include "dialogs/save_prompt_dialog.h"

#include "state/chart_state.h"

#include <QLabel>
#include <QPushButton>

namespace kvarelon {

TDialog4::TDialog4(TChartState& state)
    : TFixedDialog(QStringLiteral("Dialog4"), QStringLiteral("файл дат рождения"), QSize(245, 128)),
      state_(state) {
    // Twelve spaces before each phrase; the label wraps into two lines.
    Label1 = AddLabel("Label1",
                      QStringLiteral("            сохранить изменения            в текущем "
                                     "списке дат рождения?"),
                      QRect(8, 16, 215, 32));
    Label1->setWordWrap(true);
    OKBtn = AddButton("OKBtn", QStringLiteral("ДА"), QRect(23, 68, 90, 45));
    CancelBtn = AddButton("CancelBtn", QStringLiteral("Нет"), QRect(135, 68, 90, 45));
    SetDefaultButton(OKBtn);
    SetCancelButton(CancelBtn);
    setTabOrder(OKBtn, CancelBtn);
    OKBtn->setFocus();

    connect(OKBtn, &QPushButton::clicked, this, &TDialog4::OKBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &TDialog4::CancelBtnClick);
}

void TDialog4::OKBtnClick() {
    state_.SaveConfirmed = 1;
    accept();
}

void TDialog4::CancelBtnClick() {
    state_.SaveConfirmed = 0;
    reject();
}

} // namespace kvarelon
