#pragma once

#include "toolkit/toolkit.h"

#include <QBuffer>
#include <QDialog>
#include <QPageLayout>
#include <QPdfWriter>
#include <QTest>

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kvarelon {

// A toolkit for tests: a screen and a clock of the test's choosing, message boxes recorded
// instead of shown, and modal, file, colour and print dialogs answered from queues filled in
// advance. The queues are the test's account of what the user is asked: a dialog shown with no
// answer waiting fails the test, and so do answers still waiting when the toolkit goes away.
class TFakeToolkit : public TToolkit {
public:
    TFakeToolkit() = default;
    TFakeToolkit(const TFakeToolkit&) = delete;
    TFakeToolkit& operator=(const TFakeToolkit&) = delete;

    ~TFakeToolkit() override {
        ExpectLeftOver(ModalAnswers.size(), "modal dialog");
        ExpectLeftOver(FileAnswers.size(), "file dialog");
        ExpectLeftOver(ColorAnswers.size(), "colour dialog");
        ExpectLeftOver(PrintAnswers.size(), "print dialog");
        ExpectLeftOver(QuestionAnswers.size(), "question");
    }

    QSize Screen{1024, 768};
    QDate Today{2026, 12, 15};

    std::vector<QString> Messages;
    // Runs while each message box is up, as the window's repaints would.
    std::function<void()> WhileMessageShown;

    // Each modal dialog shown takes the next callback, which fills fields and clicks buttons
    // of the dialog as a user would. With no callback left the test fails and the dialog is
    // cancelled with Escape (a request would otherwise show it again and again).
    std::deque<std::function<void(QDialog&)>> ModalAnswers;
    int ModalCount = 0;

    // The next file dialog answers with a path, or cancels with std::nullopt. The settings the
    // dialog was shown with are kept.
    std::deque<std::optional<QString>> FileAnswers;
    std::vector<TFileDialog> FileDialogsShown;
    // Runs when a file dialog has answered, before the program goes on: for what happens to
    // the file in the meantime.
    std::function<void()> AfterFileDialog;

    // The next colour dialog confirms a colour, or cancels with std::nullopt. The colour each
    // one opened with is kept.
    std::deque<std::optional<TColor>> ColorAnswers;
    std::vector<TColor> ColorDialogsOpenedWith;

    // The next print dialog confirms (the page is then printed into PrintedPages as a PDF
    // file of an A4 landscape page) or cancels.
    std::deque<bool> PrintAnswers;
    int PrintDialogsShown = 0;
    std::vector<QByteArray> PrintedPages;

    QSize ScreenSize() const override { return Screen; }
    QDate CurrentDate() const override { return Today; }

    // The next question box answers "Да" (true) or "Нет". A question with no answer queued
    // fails the test and answers "Нет". The texts asked are kept.
    std::deque<bool> QuestionAnswers;
    std::vector<QString> Questions;

    bool AskQuestion(QWidget*, const QString& text) override {
        Questions.push_back(text);
        if (QuestionAnswers.empty()) {
            ADD_FAILURE() << "a question with no answer queued: " << text.toStdString();
            return false;
        }
        const bool answer = QuestionAnswers.front();
        QuestionAnswers.pop_front();
        return answer;
    }

    void ShowMessage(QWidget*, const QString& text) override {
        Messages.push_back(text);
        if (WhileMessageShown)
            WhileMessageShown();
    }

    int ShowModal(QDialog& dialog) override {
        ++ModalCount;
        dialog.setResult(0);
        if (ModalAnswers.empty()) {
            ADD_FAILURE() << "no answer for the modal dialog " << Describe(dialog);
            QTest::keyClick(&dialog, Qt::Key_Escape);
        } else {
            auto answer = std::move(ModalAnswers.front());
            ModalAnswers.pop_front();
            answer(dialog);
        }
        dialog.hide();
        return dialog.result();
    }

    bool ExecuteFileDialog(QWidget*, TFileDialog& dialog) override {
        FileDialogsShown.push_back(dialog);
        if (FileAnswers.empty()) {
            ADD_FAILURE() << "no answer for the file dialog \"" << dialog.Title.toStdString()
                          << '"';
            return false;
        }
        const std::optional<QString> answer = FileAnswers.front();
        FileAnswers.pop_front();
        if (!answer)
            return false;
        dialog.FileName = *answer;
        if (AfterFileDialog)
            AfterFileDialog();
        return true;
    }

    bool ExecuteColorDialog(QWidget*, TColor& colour) override {
        ColorDialogsOpenedWith.push_back(colour);
        if (ColorAnswers.empty()) {
            ADD_FAILURE() << "no answer for the colour dialog";
            return false;
        }
        const std::optional<TColor> answer = ColorAnswers.front();
        ColorAnswers.pop_front();
        if (!answer)
            return false;
        colour = *answer;
        return true;
    }

    bool ExecutePrintDialog(QWidget*,
                            const std::function<void(QPagedPaintDevice&)>& paint) override {
        ++PrintDialogsShown;
        if (PrintAnswers.empty()) {
            ADD_FAILURE() << "no answer for the print dialog";
            return false;
        }
        const bool confirmed = PrintAnswers.front();
        PrintAnswers.pop_front();
        if (!confirmed)
            return false;
        QByteArray bytes;
        {
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            QPdfWriter printer(&buffer);
            printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape,
                                              QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter));
            paint(printer);
        }
        PrintedPages.push_back(bytes);
        return true;
    }

private:
    static std::string Describe(const QDialog& dialog) {
        return std::string(dialog.metaObject()->className()) + " \"" +
               dialog.objectName().toStdString() + "\" titled \"" +
               dialog.windowTitle().toStdString() + '"';
    }

    static void ExpectLeftOver(std::size_t left, const char* kind) {
        EXPECT_EQ(left, 0U) << "answers queued for a " << kind << " that was never shown";
    }
};

} // namespace kvarelon
