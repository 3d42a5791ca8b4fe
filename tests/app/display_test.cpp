// Runs on a real X server (Xvfb) under a real window manager (openbox, started here): the real
// main window, its real toolkit, its frame as the window manager draws it, and pixels read
// back from the screen.
#include "app/main_window.h"
#include "dialogs/save_prompt_dialog.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace kvarelon {
namespace {

// Waits until done() holds, for at most ten seconds; says whether it held.
template <typename TDone> bool WaitFor(TDone done) {
    QDeadlineTimer deadline(10000);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QTest::qWait(20);
    }
    return true;
}

// openbox for the whole run of this program.
class TWindowManager : public ::testing::Environment {
public:
    void SetUp() override {
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
        process_.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
        ASSERT_TRUE(process_.waitForStarted()) << "openbox cannot be started";
        // The window manager runs once it frames a window shown after its start.
        ASSERT_TRUE(WaitFor([] {
            QWidget probe;
            probe.resize(100, 100);
            probe.show();
            QTest::qWait(200);
            return FrameReported(probe);
        })) << "openbox frames nothing";
    }

    void TearDown() override {
        process_.terminate();
        if (!process_.waitForFinished(3000))
            process_.kill();
        process_.waitForFinished();
    }

private:
    QProcess process_;
};

// The title of the window that has the input, as the window manager reads it.
QString ActiveWindowTitle() {
    QProcess xdotool;
    xdotool.start(QStringLiteral("xdotool"),
                  {QStringLiteral("getactivewindow"), QStringLiteral("getwindowname")});
    if (!xdotool.waitForFinished(5000))
        return QStringLiteral("<xdotool did not answer>");
    return QString::fromUtf8(xdotool.readAllStandardOutput()).trimmed();
}

class RealDisplay : public ::testing::Test {
protected:
    // Shows the main window and waits until the window manager has framed it.
    void ShowWindow() {
        window_.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window_));
        ASSERT_TRUE(WaitFor([&] {
            return FrameReported(window_) && window_.frameGeometry().size() == QSize(800, 540);
        })) << "outer size "
            << window_.frameGeometry().width() << " x " << window_.frameGeometry().height();
        QTest::qWait(100);
    }

    TQtToolkit toolkit_;
    TChartState state_;
    TfmBior window_{state_, toolkit_};
};

TEST_F(RealDisplay, TheFirstWindowIs800By540ThroughTheWindowManagersFrame) {
    ShowWindow();
    const QRect outer = window_.frameGeometry();
    EXPECT_EQ(outer.size(), QSize(800, 540));
    EXPECT_EQ(window_.OuterSize(), QSize(800, 540));
    // Centred on the 1024 x 768 screen: (1024 - 800) / 2, (768 - 540) / 2.
    EXPECT_EQ(outer.topLeft(), QPoint(112, 114));
    // The frame is openbox's own, not the classic one.
    EXPECT_NE(window_.size(), QSize(800 - 16, 540 - 39));

    // "По размеру окна" at once gives the cells of 800 x 540: (800 - 30) div 40, (540 - 73) div 16.
    window_.SizeToWindow();
    EXPECT_EQ(state_.CellWidth, 19);
    EXPECT_EQ(state_.CellHeight, 29);
}

TEST_F(RealDisplay, TheBackdropStripesAre24PixelsHigh) {
    ShowWindow();
    QWidget* surface = window_.centralWidget();
    ASSERT_NE(surface, nullptr);
    const QPoint origin = surface->mapToGlobal(QPoint(0, 0));
    const QImage shot = window_.screen()->grabWindow(0, origin.x(), origin.y(), 60, 80).toImage();
    ASSERT_FALSE(shot.isNull());

    // (540 - 60) div 20 = 24. The first stripe: outline on its top row and left column, fill
    // inside, outline again on its last row, 23.
    EXPECT_EQ(shot.pixelColor(10, 0), QColor(175, 190, 255));
    EXPECT_EQ(shot.pixelColor(0, 10), QColor(175, 190, 255));
    EXPECT_EQ(shot.pixelColor(10, 2), QColor(170, 186, 255));
    EXPECT_EQ(shot.pixelColor(30, 22), QColor(170, 186, 255));
    EXPECT_EQ(shot.pixelColor(30, 23), QColor(175, 190, 255));
    // The second stripe starts at row 24, a step deeper; the third at 48.
    EXPECT_EQ(shot.pixelColor(30, 24), QColor(170, 190, 247));
    EXPECT_EQ(shot.pixelColor(30, 26), QColor(165, 186, 247));
    EXPECT_EQ(shot.pixelColor(30, 47), QColor(170, 190, 247));
    EXPECT_EQ(shot.pixelColor(30, 48), QColor(165, 190, 239));
}

TEST_F(RealDisplay, ADialogHasItsOwnTitleAndIsCentred) {
    ShowWindow();
    TSavePromptDialog dialog;
    QString title;
    QRect outer;
    QTimer::singleShot(0, [&] {
        WaitFor([&] { return dialog.isVisible() && FrameReported(dialog); });
        WaitFor([&] { return ActiveWindowTitle() == dialog.windowTitle(); });
        QTest::qWait(200);
        title = ActiveWindowTitle();
        outer = dialog.frameGeometry();
        dialog.noButton->click();
    });
    dialog.exec();
    EXPECT_EQ(title, QStringLiteral("файл дат рождения"));
    // Centred with its real outer size on the 1024 x 768 screen.
    EXPECT_EQ(outer.left(), (1024 - outer.width()) / 2);
    EXPECT_EQ(outer.top(), (768 - outer.height()) / 2);
    // The classic 245 x 128 and "Отмена", 90 pixels wide and 22 right of "Нет".
    EXPECT_EQ(dialog.size(), QSize(245 + 22 + 90, 128));
}

} // namespace
} // namespace kvarelon

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new kvarelon::TWindowManager);
    return RUN_ALL_TESTS();
}
