#pragma once

#include <QAbstractNativeEventFilter>
#include <QByteArray>

#include <functional>

class QWidget;

namespace kvarelon {

// Watches for a window destroyed from outside the program (an X client destroying it, as
// "xdotool windowclose" does): the program gets no close event then and would run on with no
// window. onLoss is called once, when the X server reports the window destroyed.
class TWindowLossWatch : public QAbstractNativeEventFilter {
public:
    TWindowLossWatch(const QWidget& window, std::function<void()> onLoss);
    ~TWindowLossWatch() override;

    TWindowLossWatch(const TWindowLossWatch&) = delete;
    TWindowLossWatch& operator=(const TWindowLossWatch&) = delete;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    const QWidget& window_;
    std::function<void()> onLoss_;
    bool lost_ = false;
};

} // namespace kvarelon
