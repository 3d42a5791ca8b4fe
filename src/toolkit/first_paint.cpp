#include "toolkit/first_paint.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <ctime>
#include <utility>

namespace kvarelon {

bool TQuitAfterFirstPaint::eventFilter(QObject* watched, QEvent* event) {
    if (!quitting_ && event->type() == QEvent::Paint && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->window() == &window_) {
        // The quit waits in the queue until the whole frame is painted and shown; the CPU time
        // used up to then is what the benchmark compares.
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

bool TAfterFirstPaint::eventFilter(QObject* watched, QEvent* event) {
    if (then_ && event->type() == QEvent::Paint && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->window() == &window_) {
        // Queued, so that the whole frame is painted and shown first.
        QTimer::singleShot(0, this, std::exchange(then_, {}));
    }
    return false;
}

} // namespace kvarelon
