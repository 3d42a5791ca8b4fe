#include "app/main_window.h"
#include "cli/command_line.h"
#include "dialogs/dialogs.h"
#include "list/birth_list.h"
#include "platform/fonts.h"
#include "toolkit/russian_ui.h"
#include "toolkit/toolkit.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <ctime>

namespace {

// Ends the run once the main window has painted its first frame and prints the CPU time used
// until then, for the start-up benchmark (bench/run sets KVARELON_QUIT_AFTER_FIRST_PAINT=1);
// a normal run never installs it.
class TQuitAfterFirstPaint : public QObject {
public:
    explicit TQuitAfterFirstPaint(const QWidget& window) : window_(window) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!quitting_ && event->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->window() == &window_) {
            // The quit waits in the queue until the whole frame is painted and shown; the
            // CPU time used up to then is what the benchmark compares.
            quitting_ = true;
            QTimer::singleShot(0, qApp, [] {
                timespec used{};
                clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &used);
                std::printf("first paint after %.6f s of CPU time\n",
                            static_cast<double>(used.tv_sec) +
                                static_cast<double>(used.tv_nsec) * 1e-9);
                std::fflush(stdout);
                QCoreApplication::quit();
            });
        }
        return false;
    }

private:
    const QWidget& window_;
    bool quitting_ = false;
};

} // namespace

int main(int argc, char** argv) {
    kvarelon::QuietRuntimeDirNotice();
    if (const std::optional<int> status = kvarelon::RunCommandLine(argc, argv))
        return *status;

    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kvarelon"));
    // No display name: Qt would add it to every window's title, and the captions are the
    // program's own.
    kvarelon::InstallQtRussian(application);
    kvarelon::RegisterFontSubstitutes();

    kvarelon::TQtToolkit toolkit;
    kvarelon::TChartState state;
    kvarelon::TBirthList list; // the birth-date list, for the whole run
    kvarelon::TfmBior fmBior(state, toolkit);
    kvarelon::TDialogs dialogs(state, toolkit, list);
    fmBior.AttachDialogs(dialogs.Dialog1, dialogs.Dialog2, dialogs.Dialog3, dialogs.Dialog4);
    TQuitAfterFirstPaint quitAfterFirstPaint(fmBior);
    if (qEnvironmentVariableIntValue("KVARELON_QUIT_AFTER_FIRST_PAINT") == 1)
        application.installEventFilter(&quitAfterFirstPaint);
    fmBior.show();
    // A list file given to the program (a double-click on it in a file manager) is opened as
    // "Файл → Открыть" would open it.
    const QStringList arguments = QApplication::arguments();
    for (const QString& argument : arguments.mid(1)) {
        if (kvarelon::IsListFileArgument(argument)) {
            fmBior.OpenListFile(argument);
            break;
        }
    }
    return QApplication::exec();
}
