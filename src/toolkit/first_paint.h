#pragma once

#include <QObject>

class QWidget;

namespace kvarelon {

// Installed on the application, ends the run once the window has painted its first frame and
// prints the CPU time used until then ("first paint after S s of CPU time"). For the start-up
// benchmark, which compares the program with an empty window measured the same way.
class TQuitAfterFirstPaint : public QObject {
public:
    explicit TQuitAfterFirstPaint(const QWidget& window) : window_(window) {}

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    const QWidget& window_;
    bool quitting_ = false;
};

} // namespace kvarelon
