// The real file dialog of the toolkit, driven offscreen as a user would: a name typed without
// an extension gets the default one before the dialog asks about replacing a file.
#include "toolkit/toolkit.h"

#include <QApplication>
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

void TypeNameAndAccept(QWidget* modal, const QString& name) {
    auto* dialog = qobject_cast<QFileDialog*>(modal);
    ASSERT_NE(dialog, nullptr);
    auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(edit, nullptr);
    edit->setText(name);
    QTest::keyClick(edit, Qt::Key_Return);
}

TEST(RealFileDialog, AsksAboutTheFileThatWillReallyBeWritten) {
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
        settings.Kind = TFileDialog::TKind::Open;
        settings.Title = QStringLiteral("BMP-файл для записи картинки:");
        settings.Filter = QStringLiteral("Графические файлы (*.bmp)|*.bmp");
        settings.FileName = folder.filePath(QStringLiteral("x"));
        settings.DefaultExt = QStringLiteral("bmp");
        settings.CreatePrompt = true;
        settings.OverwritePrompt = true;

        QString asked;
        std::vector<std::function<void(QWidget*)>> steps{
            [](QWidget* modal) { TypeNameAndAccept(modal, QStringLiteral("chart")); },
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
        EXPECT_EQ(asked, question);
        EXPECT_EQ(chosen, replace);
        if (replace) {
            EXPECT_EQ(settings.FileName, existing);
        }
    }
}

} // namespace
} // namespace kvarelon
