// The days window as the screen shows it, pixel for pixel against reviewed snapshots: run at
// scale 1 and again with QT_SCALE_FACTOR=2 (see CMakeLists.txt), each scale with a snapshot of
// its own.
//
// KVARELON_UPDATE_REFERENCES=1 writes the snapshots anew and fails all the same; look at the
// pictures before checking them in. It is refused where CI is set.
#include "app/days_view.h"
#include "app/days_window.h"
#include "support/app_window.h"
#include "support/chart_case.h"
#include "support/snapshot.h"
#include "support/test_paths.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

namespace kvarelon {
namespace {

// Клён's four weeks of January 2009 with today, the 14th, framed; the chosen day moved to the
// 11th, a day of two passages, so that the panel lists them.
TEST(DaysWindowSnapshot, TheWindowMatchesItsSnapshotAtThisScale) {
    TAppWindow app;
    app.toolkit.Today = QDate(2009, 1, 14);
    app.window.Chart().Show(KlyonBiorhythm());
    app.Trigger("daysWindow");
    auto* days = app.window.findChild<TDaysWindow*>();
    ASSERT_NE(days, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(days));
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(&days->View(), Qt::Key_Left);
    QApplication::processEvents();
    ASSERT_EQ(days->View().Span().Chosen, (TChartDay{2009, 1, 11}));

    const qreal ratio = days->devicePixelRatioF();
    ExpectMatchesSnapshot(
        days->grab().toImage(),
        SourcePath(QStringLiteral("tests/app/reference/days_window_%1x.png").arg(ratio)));
}

} // namespace
} // namespace kvarelon
