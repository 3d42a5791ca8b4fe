// The start-up baseline: a minimal Qt Widgets program that shows an empty main window of the
// program's default size and quits once the window has painted its first frame.

#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <QTimer>

namespace {

class TQuitAfterFirstPaint : public QObject {
public:
    explicit TQuitAfterFirstPaint(const QWidget& window) : window_(window) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!quitting_ && event->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->window() == &window_) {
            quitting_ = true;
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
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
