// The start-up baseline: a minimal Qt Widgets program that shows an empty main window of the
// program's default size and quits once the window has painted its first frame.

#include "toolkit/first_paint.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QMainWindow window;
    window.resize(800, 540);
    kvarelon::TQuitAfterFirstPaint quit(window);
    application.installEventFilter(&quit);
    window.show();
    return QApplication::exec();
}
