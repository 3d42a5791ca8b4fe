#pragma once

#include <QObject>

#include <functional>
#include <utility>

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

// Installed on the application, runs a function once the window has painted its first frame
// and that frame is shown: for what the start-up does after the window is on the screen.
class TAfterFirstPaint : public QObject {
public:
    TAfterFirstPaint(const QWidget& window, std::function<void()> then)
        : window_(window), then_(std::move(then)) {}

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    const QWidget& window_;
    std::function<void()> then_;
};

} // namespace kvarelon
