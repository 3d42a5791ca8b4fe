#pragma once

#include "platform/toolkit.h"

#include <QDialog>
#include <QStringList>

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <optional>
#include <vector>

namespace kvarelon {

// A toolkit for widget tests: the screen and the date are set by the test, message boxes are
// recorded instead of shown, and every dialog answers from a queue filled in advance. A dialog
// opened with an empty queue fails the test and is answered as cancelled.
class TFakeToolkit : public TToolkit {
public:
    QSize Screen{1024, 768};
    QDate Today{2024, 6, 15};

    // Every message shown, in order, with its carriage returns as the program wrote them.
    QStringList Messages;
    // Called with each message as it is shown (while the caller is still inside ShowMessage).
    std::function<void(const QString&)> OnMessage;

    // Answers of the file dialogs: a path confirms, nullopt cancels.
    std::deque<std::optional<QString>> FileAnswers;
    // The dialog settings as each file dialog was opened with them.
    std::vector<TFileDialog> FileDialogsSeen;

    // Answers of the colour dialogs: a colour confirms, nullopt cancels.
    std::deque<std::optional<TColor>> ColorAnswers;
    // The colour each colour dialog was opened showing.
    std::vector<TColor> ColorsShown;

    // What happens inside each modal dialog: the callback gets the shown dialog and clicks
    // its buttons or fills its fields. ShowModal returns the dialog's result afterwards.
    std::deque<std::function<void(QDialog&)>> ModalActions;
    int ModalCount = 0;

    QSize ScreenSize() const override { return Screen; }
    QDate CurrentDate() const override { return Today; }

    void ShowMessage(QWidget*, const QString& text) override {
        Messages << text;
        if (OnMessage)
            OnMessage(text);
    }

    int ShowModal(QDialog& dialog) override {
        ++ModalCount;
        if (ModalActions.empty()) {
            ADD_FAILURE() << "a modal dialog opened without an answer queued: "
                          << dialog.objectName().toStdString();
            return QDialog::Rejected;
        }
        const std::function<void(QDialog&)> action = std::move(ModalActions.front());
        ModalActions.pop_front();
        // As exec() does: the result starts at 0 and the dialog is shown (its show event runs).
        dialog.setResult(0);
        dialog.show();
        action(dialog);
        if (dialog.isVisible())
            dialog.hide();
        return dialog.result();
    }

    bool ExecuteFileDialog(QWidget*, TFileDialog& dialog) override {
        FileDialogsSeen.push_back(dialog);
        if (FileAnswers.empty()) {
            ADD_FAILURE() << "a file dialog opened without an answer queued: "
                          << dialog.Title.toStdString();
            return false;
        }
        const std::optional<QString> answer = FileAnswers.front();
        FileAnswers.pop_front();
        if (!answer)
            return false;
        dialog.FileName = *answer;
        return true;
    }

    bool ExecuteColorDialog(QWidget*, TColor& colour) override {
        ColorsShown.push_back(colour);
        if (ColorAnswers.empty()) {
            ADD_FAILURE() << "a colour dialog opened without an answer queued";
            return false;
        }
        const std::optional<TColor> answer = ColorAnswers.front();
        ColorAnswers.pop_front();
        if (!answer)
            return false;
        colour = *answer;
        return true;
    }
};

} // namespace kvarelon
