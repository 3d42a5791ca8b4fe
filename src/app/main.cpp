#include "app/main_window.h"
#include "cli/command_line.h"
#include "platform/fonts.h"
#include "platform/toolkit.h"

#include <QApplication>

int main(int argc, char** argv)
{
    if (const std::optional<int> status = kvarelon::RunCommandLine(argc, argv))
        return *status;

    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kvarelon"));
    QApplication::setApplicationDisplayName(QStringLiteral("Кварелон"));
    kvarelon::RegisterFontSubstitutes();

    kvarelon::TQtToolkit toolkit;
    kvarelon::TChartState state;
    kvarelon::TfmBior fmBior(state, toolkit);
    fmBior.show();
    return QApplication::exec();
}
