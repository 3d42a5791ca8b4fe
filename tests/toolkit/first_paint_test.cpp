#include "toolkit/first_paint.h"

#include <QApplication>
#include <QEvent>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace kvarelon {
namespace {

// Counts the paint events a widget gets.
class TPaintCount : public QObject {
public:
    int Paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            ++Paints;
        return false;
    }
};

// What the start-up does after the window is on the screen runs once the window's first frame
// is painted, not before, and only once however often the window paints again.
TEST(AfterFirstPaint, RunsOnceAfterTheFirstFrame) {
    QWidget window;
    window.resize(200, 100);
    auto* child = new QWidget(&window);
    child->setGeometry(10, 10, 50, 50);
    TPaintCount paints;
    child->installEventFilter(&paints);
    int runs = 0;
    int paintsBefore = -1;
    TAfterFirstPaint after(window, [&] {
        ++runs;
        paintsBefore = paints.Paints;
    });
    qApp->installEventFilter(&after);
    QWidget other;
    other.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));
    QCoreApplication::processEvents();
    EXPECT_EQ(runs, 0) << "another window's paint";
    window.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return runs == 1; }));
    EXPECT_GT(paintsBefore, 0);
    const int painted = paints.Paints;
    child->update();
    ASSERT_TRUE(QTest::qWaitFor([&] { return paints.Paints > painted; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(runs, 1);
}

} // namespace
} // namespace kvarelon
