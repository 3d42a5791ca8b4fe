// The real file dialog of the toolkit, driven offscreen as a user would: a name typed without
// an extension gets the default one before the dialog asks about replacing a file.
#include "toolkit/russian_ui.h"
#include "toolkit/toolkit.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace kvarelon {
namespace {

// Each step acts on the next modal window that comes up, in order.
void DriveModalWindows(std::vector<std::function<void(QWidget*)>> steps) {
    auto* timer = new QTimer(qApp);
    auto remaining = std::make_shared<std::vector<std::function<void(QWidget*)>>>(std::move(steps));
    auto last = std::make_shared<QWidget*>(nullptr);
    QObject::connect(timer, &QTimer::timeout, [timer, remaining, last] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal == *last || !modal->isVisible())
            return;
        *last = modal;
        if (remaining->empty()) {
            timer->deleteLater();
            return;
        }
        auto step = std::move(remaining->front());
        remaining->erase(remaining->begin());
        step(modal);
    });
    timer->start(20);
}

// The text of the button that confirms the file dialog, without its mnemonic.
QString AcceptButtonText(QFileDialog& dialog) {
    auto* buttons = dialog.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    if (buttons == nullptr)
        return QStringLiteral("<no buttons>");
    for (QAbstractButton* button : buttons->buttons()) {
        if (buttons->buttonRole(button) == QDialogButtonBox::AcceptRole)
            return button->text().remove(QLatin1Char('&'));
    }
    return QStringLiteral("<no accept button>");
}

void TypeNameAndAccept(QWidget* modal, const QString& name, QString* acceptText = nullptr) {
    auto* dialog = qobject_cast<QFileDialog*>(modal);
    ASSERT_NE(dialog, nullptr);
    if (acceptText != nullptr)
        *acceptText = AcceptButtonText(*dialog);
    auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(edit, nullptr);
    edit->setText(name);
    QTest::keyClick(edit, Qt::Key_Return);
}

// The picture export's dialog writes a file: a save dialog, confirmed with "Сохранить", that
// asks about replacing a file in the program's own words, once.
TEST(RealFileDialog, AsksAboutTheFileThatWillReallyBeWritten) {
    InstallQtRussian(*qApp);
    QTemporaryDir folder;
    const QString existing = folder.filePath(QStringLiteral("chart.bmp"));
    {
        QFile file(existing);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("OLD");
    }
    const QString question = QStringLiteral("Файл «%1» уже существует.\nЗаменить его?")
                                 .arg(QDir::toNativeSeparators(existing));

    for (const bool replace : {false, true}) {
        SCOPED_TRACE(replace ? "replace" : "keep");
        TFileDialog settings;
        settings.Kind = TFileDialog::TKind::Save;
        settings.Title = QStringLiteral("BMP-файл для записи картинки:");
        settings.Filter = QStringLiteral("Графические файлы (*.bmp)|*.bmp");
        settings.FileName = folder.filePath(QStringLiteral("x"));
        settings.DefaultExt = QStringLiteral("bmp");
        settings.CreatePrompt = true;
        settings.OverwritePrompt = true;

        QString asked;
        QString acceptText;
        std::vector<std::function<void(QWidget*)>> steps{
            [&acceptText](QWidget* modal) {
                TypeNameAndAccept(modal, QStringLiteral("chart"), &acceptText);
            },
            [&asked, replace](QWidget* modal) {
                auto* box = qobject_cast<QMessageBox*>(modal);
                ASSERT_NE(box, nullptr);
                asked = box->text();
                box->button(replace ? QMessageBox::Yes : QMessageBox::No)->click();
            }};
        if (!replace)
            steps.push_back([](QWidget* modal) { qobject_cast<QDialog*>(modal)->reject(); });
        DriveModalWindows(std::move(steps));

        TQtToolkit toolkit;
        const bool chosen = toolkit.ExecuteFileDialog(nullptr, settings);
        EXPECT_EQ(acceptText, QStringLiteral("Сохранить"));
        EXPECT_EQ(asked, question);
        EXPECT_EQ(chosen, replace);
        if (replace) {
            EXPECT_EQ(settings.FileName, existing);
        }
    }
}

} // namespace
} // namespace kvarelon
