// The start-up baseline: a minimal Qt Widgets program that shows an empty main window of the
// program's default size and quits once the window has painted its first frame.
// With --resolve-font it first resolves the application font once, as any window that shows
// text must before its first frame: the floor under the start-up of a window with a menu.

#include "toolkit/first_paint.h"

#include <QApplication>
#include <QFontMetrics>
#include <QMainWindow>

#include <cstring>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    if (argc > 1 && std::strcmp(argv[1], "--resolve-font") == 0) {
        const QFontMetrics metrics(QApplication::font());
        if (metrics.height() <= 0)
            return 1;
    }
    QMainWindow window;
    window.resize(800, 540);
    kvarelon::TQuitAfterFirstPaint quit(window);
    application.installEventFilter(&quit);
    window.show();
    return QApplication::exec();
}
