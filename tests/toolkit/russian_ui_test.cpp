/*
 * Checks two process-wide effects on Qt: Russian translations installed on the application, and a
 * message handler that drops one notice. The first test looks up catalogue strings directly, then
 * reads the buttons of a real message box. The second puts Capture in as the handler and compares
 * what reaches it before and after the filter goes in.
 */
#include "toolkit/russian_ui.h"

#include <QApplication>
#include <QColorDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <vector>

namespace kvarelon {
namespace {

// Qt's own dialogs speak Russian whatever the locale says. The expected words are those of
// Qt's Russian catalogue.
TEST(QtRussian, QtsOwnDialogsSpeakRussianInAnyLocale) {
    // An English default makes the lookups below fail if the translation were picked by locale.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    ASSERT_TRUE(InstallQtRussian(*QCoreApplication::instance()));
    const struct {
        const char* Context;
        const char* Source;
        QString Russian;
    } cases[] = {
        {"QFileDialog", "Save As", QStringLiteral("Сохранить как")},
        {"QFileDialog", "Look in:", QStringLiteral("Перейти к:")},
        {"QColorDialog", "Select Color", QStringLiteral("Выбор цвета")},
        {"QFileDialog", "%1 already exists.\nDo you want to replace it?",
         QStringLiteral("%1 уже существует.\nЗаменить его?")},
    };
    for (const auto& row : cases)
        EXPECT_EQ(QCoreApplication::translate(row.Context, row.Source), row.Russian) << row.Source;

    QMessageBox box(QMessageBox::Question, QStringLiteral("Кварелон"), QStringLiteral("?"),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Ok | QMessageBox::Cancel);
    // The mnemonic mark is stripped, so "&Да" and "Да" both pass.
    EXPECT_EQ(box.button(QMessageBox::Yes)->text().remove(QLatin1Char('&')), QStringLiteral("Да"));
    EXPECT_EQ(box.button(QMessageBox::No)->text().remove(QLatin1Char('&')), QStringLiteral("Нет"));
    EXPECT_EQ(box.button(QMessageBox::Cancel)->text().remove(QLatin1Char('&')),
              QStringLiteral("Отмена"));
}

// At file scope because a Qt message handler is a plain function pointer and cannot carry state.
std::vector<QString> captured;

void Capture(QtMsgType, const QMessageLogContext&, const QString& message) {
    captured.push_back(message);
}

TEST(QtNotices, TheRuntimeFolderNoticeStaysAwayFromTheTerminal) {
    qunsetenv("XDG_RUNTIME_DIR");
    // Capture goes in before the filter, which must hand on to it whatever it lets through.
    const QtMessageHandler original = qInstallMessageHandler(Capture);

    // Without the filter Qt does print the notice: the test can see it.
    QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    ASSERT_EQ(captured.size(), 1u);
    EXPECT_TRUE(captured[0].contains(QStringLiteral("XDG_RUNTIME_DIR")))
        << captured[0].toStdString();

    captured.clear();
    QuietRuntimeDirNotice();
    QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    // An unrelated warning must still arrive; a filter that swallowed everything would leave the
    // list empty.
    qWarning("another warning");
    EXPECT_EQ(captured, std::vector<QString>{QStringLiteral("another warning")});

    qInstallMessageHandler(original);
}

} // namespace
} // namespace kvarelon
