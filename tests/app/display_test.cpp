// Runs on a real X server (Xvfb): the real main window, its real toolkit, pixels read back
// from the screen.
#include "app/main_window.h"

#include <QApplication>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

namespace kvarelon {
namespace {

TEST(RealDisplay, MainWindowShowsTheStripedBackdrop) {
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    TQtToolkit toolkit;
    TChartState state;
    TfmBior window(state, toolkit);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QTest::qWait(200);
    QApplication::processEvents();

    QWidget* surface = window.centralWidget();
    ASSERT_NE(surface, nullptr);
    const QPoint origin = surface->mapToGlobal(QPoint(0, 0));
    const QImage shot = window.screen()->grabWindow(0, origin.x(), origin.y(), 60, 80).toImage();
    ASSERT_FALSE(shot.isNull());

    const int stripe = (window.OuterSize().height() - 60) / 20;
    ASSERT_GT(stripe, 3);
    // The first stripe: outline on its top row and left column, fill inside.
    EXPECT_EQ(shot.pixelColor(10, 0), QColor(175, 190, 255));
    EXPECT_EQ(shot.pixelColor(0, 10), QColor(175, 190, 255));
    EXPECT_EQ(shot.pixelColor(10, 2), QColor(170, 186, 255));
    EXPECT_EQ(shot.pixelColor(30, stripe - 2), QColor(170, 186, 255));
    EXPECT_EQ(shot.pixelColor(30, stripe - 1), QColor(175, 190, 255));
    // The second stripe starts one stripe lower, a step deeper.
    EXPECT_EQ(shot.pixelColor(30, stripe), QColor(170, 190, 247));
    EXPECT_EQ(shot.pixelColor(30, stripe + 2), QColor(165, 186, 247));
}

} // namespace
} // namespace kvarelon

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
