// The start-up baseline: a minimal Qt Widgets program that shows an empty main window of the
// program's default size and quits once the window has painted its first frame.

#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <QTimer>

#include <cstdio>
#include <ctime>

namespace {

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
    QApplication application(argc, argv);
    QMainWindow window;
    window.resize(800, 540);
    TQuitAfterFirstPaint quit(window);
    application.installEventFilter(&quit);
    window.show();
    return QApplication::exec();
}
