#pragma once

#include "app/main_window.h"
#include "dialogs/dialogs.h"
#include "list/birth_list_document.h"
#include "platform/cp1251.h"
#include "state/chart_state.h"
#include "support/fake_toolkit.h"

#include <QAction>
#include <QFile>
#include <QPushButton>
#include <QString>

#include <gtest/gtest.h>

#include <vector>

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

    // Writes the entries to a list file at path, in Windows-1251 with CR LF, and opens it with
    // "Открыть".
    void OpenList(const QString& path, const std::vector<QString>& entries) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        for (const QString& entry : entries)
            file.write(EncodeCp1251(entry) + "\r\n");
        file.close();
        Open(path);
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

    // The next biorhythm dialog answers "Пуск" with Клён, 15.03.1980 at hour 10, for 2009: the
    // worked example's person.
    void AnswerBiorhythmWithKlyon() {
        toolkit.ModalAnswers.push_back([](QDialog& shown) {
            auto& dialog = static_cast<TBiorhythmDialog&>(shown);
            dialog.nameField->setText(QStringLiteral("Клён"));
            dialog.birthDayField->SetMaskedText(QStringLiteral("15"));
            dialog.birthMonthField->SetMaskedText(QStringLiteral("03"));
            dialog.birthYearField->SetMaskedText(QStringLiteral("1980"));
            dialog.birthHourField->SetMaskedText(QStringLiteral("10"));
            dialog.targetYearField->SetMaskedText(QStringLiteral("2009"));
            dialog.startButton->click();
        });
    }

    // The next compatibility dialog answers "Пуск" with Клён (15.03.1980, 10 h) and Ясень
    // (02.11.1982, 18 h), for 2009: the worked example's two people.
    void AnswerCompatibilityWithKlyonAndYasen() {
        toolkit.ModalAnswers.push_back([](QDialog& shown) {
            auto& dialog = static_cast<TCompatibilityDialog&>(shown);
            dialog.nameField->setText(QStringLiteral("Клён"));
            dialog.birthDayField->SetMaskedText(QStringLiteral("15"));
            dialog.birthMonthField->SetMaskedText(QStringLiteral("03"));
            dialog.birthYearField->SetMaskedText(QStringLiteral("1980"));
            dialog.birthHourField->SetMaskedText(QStringLiteral("10"));
            dialog.secondNameField->setText(QStringLiteral("Ясень"));
            dialog.secondBirthDayField->SetMaskedText(QStringLiteral("02"));
            dialog.secondBirthMonthField->SetMaskedText(QStringLiteral("11"));
            dialog.secondBirthYearField->SetMaskedText(QStringLiteral("1982"));
            dialog.secondBirthHourField->SetMaskedText(QStringLiteral("18"));
            dialog.targetYearField->SetMaskedText(QStringLiteral("2009"));
            dialog.startButton->click();
        });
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
