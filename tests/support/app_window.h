#pragma once

#include "app/main_window.h"
#include "dialogs/dialogs.h"
#include "list/birth_list_document.h"
#include "state/chart_state.h"
#include "support/fake_toolkit.h"

#include <QAction>
#include <QPushButton>
#include <QString>

namespace kvarelon {

// The main window with its dialogs and list, as start-up makes them, driven through the test
// toolkit as a user would drive it.
struct TAppWindow {
    TAppWindow() {
        window.AttachDialogs(dialogs.BiorhythmDialog, dialogs.CompatibilityDialog,
                             dialogs.ListChooserDialog, dialogs.SavePromptDialog);
    }

    void Trigger(const char* item) {
        window.findChild<QAction*>(QString::fromLatin1(item))->trigger();
    }
    bool Enabled(const char* item) const {
        return window.findChild<QAction*>(QString::fromLatin1(item))->isEnabled();
    }

    // "Открыть" answered with path (a changed list asks first: queue that answer before).
    void Open(const QString& path) {
        toolkit.FileAnswers.push_back(path);
        Trigger("OpenFile");
    }

    // "доб.в список" in the biorhythm dialog with this day and name, June 2000 and the dialog's
    // 12 o'clock, then "Отмена".
    void AddThroughTheDialog(const char* day, const char* name) {
        toolkit.ModalAnswers.push_back([day, name](QDialog& shown) {
            auto& dialog = static_cast<TBiorhythmDialog&>(shown);
            dialog.birthDayField->SetMaskedText(QString::fromLatin1(day));
            dialog.birthMonthField->SetMaskedText(QStringLiteral("06"));
            dialog.nameField->setText(QString::fromUtf8(name));
            dialog.intoListButton->click();
            dialog.cancelButton->click();
        });
        window.BiorhythmButtonClick();
    }

    // The next save-changes prompt answers "ДА" (true) or "Нет".
    void AnswerPrompt(bool save) { AnswerPrompt(save ? TSaveAnswer::Save : TSaveAnswer::Discard); }
    // The next save-changes prompt answers by the button of answer: "ДА", "Нет" or "Отмена".
    void AnswerPrompt(TSaveAnswer answer) {
        toolkit.ModalAnswers.push_back([answer](QDialog& shown) {
            auto& prompt = static_cast<TSavePromptDialog&>(shown);
            QPushButton* button = answer == TSaveAnswer::Save      ? prompt.yesButton
                                  : answer == TSaveAnswer::Discard ? prompt.noButton
                                                                   : prompt.cancelButton;
            button->click();
        });
    }

    TFakeToolkit toolkit;
    TChartState state;
    TfmBior window{state, toolkit};
    TBirthListDocument& list = window.ListDocument();
    TDialogs dialogs{toolkit, list};
};

} // namespace kvarelon
