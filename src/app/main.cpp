#include "app/file_commands.h"
#include "app/instances.h"
#include "app/main_window.h"
#include "app/settings_store.h"
#include "app/unsaved_list_guard.h"
#include "cli/command_line.h"
#include "dialogs/dialogs.h"
#include "toolkit/accessibility.h"
#include "toolkit/accessible_menus.h"
#include "toolkit/display_check.h"
#include "toolkit/first_paint.h"
#include "toolkit/layout_keys.h"
#include "toolkit/russian_ui.h"
#include "toolkit/toolkit.h"

#include <QApplication>
#include <QStandardPaths>

#include <cstdio>
#include <cstdlib>
#include <optional>

namespace {

// The main window and everything it uses, for one run of the event loop: all of it is gone when
// this returns, before the application object.
int RunMainWindow(QApplication& application) {
    QApplication::setApplicationName(QStringLiteral("kvarelon"));
    // The desktop entry's name: a Wayland compositor's dock matches the window to the entry's
    // icon and name by it.
    QGuiApplication::setDesktopFileName(QStringLiteral(KVARELON_DESKTOP_ID));
    // No display name: Qt would add it to every window's title, and the captions are the
    // program's own.
    kvarelon::InstallQtRussian(application);
    kvarelon::UseLazyMenuBarIcons();
    kvarelon::InstallAccessibleInterfaces();
    // Mnemonics answer the same key in the Russian layout and in the US one.
    kvarelon::TLayoutKeys layoutKeys;
    application.installEventFilter(&layoutKeys);
    // The chart's and the dialogs' faces are registered when the first of them is made
    // (MakeFont): nothing the window shows at start needs them.

    kvarelon::TQtToolkit toolkit;
    kvarelon::TChartState state;
    // The recent list files, the one setting kept from run to run.
    kvarelon::TFileSettings settings;
    kvarelon::TfmBior fmBior(state, toolkit);
    new kvarelon::TMenuBarFocus(fmBior.menuBar());
    fmBior.AttachSettings(settings);
    // The dialogs are made when the window first needs one (a request, a list file, the
    // question at exit), once for the run; the window shows without waiting for them.
    std::optional<kvarelon::TDialogs> dialogs;
    fmBior.AttachDialogs([&]() -> kvarelon::TDialogs& {
        if (!dialogs)
            dialogs.emplace(toolkit, fmBior.ListDocument(), &fmBior);
        return *dialogs;
    });
    // An unsaved list outlives a signal, a logout, a lost window and a crash as a copy.
    kvarelon::TUnsavedListGuard unsavedListGuard(application, fmBior);
    // Once the window is on the screen, the copies earlier runs left are offered back (the look
    // into their folder does not hold up the first frame); then a list file given to the
    // program (a double-click on it in a file manager) is opened as "Файл → Открыть" would
    // open it.
    kvarelon::TAfterFirstPaint afterFirstPaint(fmBior, [&] {
        unsavedListGuard.OfferCopies(toolkit, QCoreApplication::applicationFilePath());
        const QStringList arguments = QApplication::arguments();
        for (const QString& argument : arguments.mid(1)) {
            if (kvarelon::IsListFileArgument(argument)) {
                fmBior.Files().OpenListFile(argument);
                break;
            }
        }
    });
    // Installed before the benchmark's quit, whose filter then runs first: the run ends before
    // the offer.
    application.installEventFilter(&afterFirstPaint);
    kvarelon::TQuitAfterFirstPaint quitAfterFirstPaint(fmBior);
    if (qEnvironmentVariableIntValue("KVARELON_QUIT_AFTER_FIRST_PAINT") == 1)
        application.installEventFilter(&quitAfterFirstPaint);
    // Under X the program places its window itself: a further run's window opens a step right
    // and down of the one before, not over it. A Wayland compositor places every window itself.
    std::optional<kvarelon::TInstanceSlot> slot;
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        const QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
        if (!folder.isEmpty())
            slot.emplace(folder + QStringLiteral("/kvarelon"), qEnvironmentVariable("DISPLAY"));
    }
    if (slot && slot->Number() > 0) {
        const QSize screen = toolkit.ScreenSize();
        kvarelon::PlaceWindow(fmBior, kvarelon::CascadePlacement(kvarelon::InitialPlacement(screen),
                                                                 screen, slot->Number()));
    }
    fmBior.show();
    return QApplication::exec();
}

} // namespace

int main(int argc, char** argv) {
    kvarelon::QuietRuntimeDirNotice();
    if (const std::optional<int> status = kvarelon::RunCommandLine(argc, argv))
        return *status;
    if (const std::optional<int> status = kvarelon::CheckDisplay(argc, argv))
        return *status;

    QApplication application(argc, argv);
    const int status = RunMainWindow(application);
    // Qt 6.4's Wayland client can wait forever for its event thread while it takes the
    // connection down (the thread waits in turn for a read that never comes): the window is
    // gone, but the process would stay. Everything of the program's own has been closed,
    // written and removed by now, so under Wayland the process ends here.
    if (QGuiApplication::platformName() == QLatin1String("wayland")) {
        std::fflush(nullptr);
        std::_Exit(status);
    }
    return status;
}
