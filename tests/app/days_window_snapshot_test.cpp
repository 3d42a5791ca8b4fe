// The days window as the screen shows it, pixel for pixel against reviewed snapshots: run at
// scale 1 and again with QT_SCALE_FACTOR=2 (see CMakeLists.txt), each scale with a snapshot of
// its own.
//
// KVARELON_UPDATE_REFERENCES=1 writes the snapshots anew and fails all the same; look at the
// pictures before checking them in. It is refused where CI is set.
#include "app/days_view.h"
#include "app/days_window.h"
#include "support/app_window.h"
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
    TChartContent shown;
    shown.ChartMode = TChartMode::cmBiorhythm;
    shown.Year = 2009;
    shown.BioBirth = {1980, 3, 15, 10};
    shown.BioName = QStringLiteral("Клён");
    shown.BioCaption = QStringLiteral("Клён  15.3.1980г__10ч");
    app.window.Chart().Show(shown);
    app.Trigger("daysWindow");
    auto* days = app.window.findChild<TDaysWindow*>();
    ASSERT_NE(days, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(days));
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(&days->View(), Qt::Key_Left);
    QApplication::processEvents();
    ASSERT_EQ(days->View().Span().Chosen, (TChartDay{2009, 1, 11}));

    const QImage actual = days->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const qreal ratio = days->devicePixelRatioF();
    const QString name = QStringLiteral("days_window_%1x.png").arg(ratio);
    const QString referencePath = SourcePath(QStringLiteral("tests/app/reference/") + name);
    if (qEnvironmentVariableIntValue("KVARELON_UPDATE_REFERENCES") == 1) {
        ASSERT_TRUE(qEnvironmentVariableIsEmpty("CI"))
            << "KVARELON_UPDATE_REFERENCES is not allowed in CI";
        QDir().mkpath(QFileInfo(referencePath).path());
        ASSERT_TRUE(actual.save(referencePath));
        FAIL() << "reference written: " << referencePath.toStdString();
    }
    const QImage reference = QImage(referencePath).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(reference.isNull()) << "missing " << referencePath.toStdString();
    ASSERT_EQ(reference.size(), actual.size());
    int different = 0;
    for (int y = 0; y < actual.height(); ++y) {
        for (int x = 0; x < actual.width(); ++x)
            different += actual.pixel(x, y) != reference.pixel(x, y) ? 1 : 0;
    }
    if (different > 0)
        actual.save(QDir::current().filePath(name));
    EXPECT_EQ(different, 0) << "pixels differ; the window drawn is in "
                            << QDir::currentPath().toStdString();
}

} // namespace
} // namespace kvarelon
