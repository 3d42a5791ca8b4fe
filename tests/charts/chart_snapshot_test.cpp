#include "charts/redraw.h"
#include "platform/qt_canvas.h"
#include "state/palette.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ostream>

// Pixel snapshots of the two charts at the default cell of 20 x 30, in both palettes, as the
// export of a default 800 x 540 window writes them (784 x 450). Run with
// KVARELON_UPDATE_REFERENCES=1 to write the references anew; look at them before checking
// them in. A failing comparison leaves the picture drawn and a map of the differences in the
// test's working directory.

namespace kvarelon {
namespace {

constexpr QSize Picture{784, 450};
constexpr QSize Window{800, 540};

// Text is anti-aliased, so its edges may shift by a shade between font builds; anything else
// must match. A pixel counts as different when a channel is off by more than this.
constexpr int ChannelTolerance = 48;
// And the picture fails when more pixels than this differ (text covers a few thousand).
constexpr int DifferentPixelsAllowed = 150;

struct TSnapshotCase {
    const char* Name;
    TChartMode Mode;
    TPalette Palette;
};

void PrintTo(const TSnapshotCase& row, std::ostream* os) {
    *os << row.Name;
}

QImage DrawChart(const TSnapshotCase& row) {
    TChartState state;
    ApplyPalette(state, row.Palette);
    state.ChartMode = row.Mode;
    state.Year = 2009;
    state.BioYear = state.Year1 = 1980;
    state.BioMonth = state.Month1 = 3;
    state.BioDay = state.Day1 = 15;
    state.BioHour = state.Hour1 = 10;
    state.Year2 = 1982;
    state.Month2 = 11;
    state.Day2 = 2;
    state.Hour2 = 18;
    state.BioCaption = QStringLiteral("Клён  15.3.1980г__10ч");
    state.Caption1 = state.BioCaption;
    state.Caption2 = QStringLiteral("Ясень  2.11.1982г__18ч");

    QImage image(Picture, QImage::Format_RGB32);
    image.fill(Qt::black);
    TQtCanvas canvas(image);
    RedrawChart(state, canvas, Window);
    return image;
}

class ChartSnapshot : public ::testing::TestWithParam<TSnapshotCase> {};

TEST_P(ChartSnapshot, MatchesTheReferencePicture) {
    const TSnapshotCase& row = GetParam();
    const QString referencePath = QStringLiteral(KVARELON_SOURCE_DIR "/tests/charts/reference/") +
                                  QString::fromLatin1(row.Name) + QStringLiteral(".png");
    const QImage actual = DrawChart(row);

    if (qEnvironmentVariableIntValue("KVARELON_UPDATE_REFERENCES") == 1) {
        QDir().mkpath(QFileInfo(referencePath).path());
        ASSERT_TRUE(actual.save(referencePath)) << referencePath.toStdString();
        GTEST_SKIP() << "reference written: " << referencePath.toStdString();
    }

    const QImage reference =
        QImage(referencePath).convertToFormat(QImage::Format_RGB32, Qt::ThresholdDither);
    ASSERT_FALSE(reference.isNull()) << "missing reference " << referencePath.toStdString();
    ASSERT_EQ(reference.size(), actual.size());

    QImage differences(actual.size(), QImage::Format_RGB32);
    differences.fill(Qt::white);
    int different = 0;
    for (int y = 0; y < actual.height(); ++y) {
        for (int x = 0; x < actual.width(); ++x) {
            const QRgb a = actual.pixel(x, y);
            const QRgb b = reference.pixel(x, y);
            const int delta =
                std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                          std::abs(qBlue(a) - qBlue(b))});
            if (delta > ChannelTolerance) {
                ++different;
                differences.setPixel(x, y, qRgb(255, 0, 0));
            }
        }
    }
    if (different > DifferentPixelsAllowed) {
        actual.save(QString::fromLatin1(row.Name) + QStringLiteral("_actual.png"));
        differences.save(QString::fromLatin1(row.Name) + QStringLiteral("_differences.png"));
    }
    EXPECT_LE(different, DifferentPixelsAllowed)
        << "pictures written to " << QDir::currentPath().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    DefaultCell, ChartSnapshot,
    ::testing::Values(
        TSnapshotCase{"biorhythm_normal", TChartMode::cmBiorhythm, TPalette::Normal},
        TSnapshotCase{"biorhythm_dark", TChartMode::cmBiorhythm, TPalette::Dark},
        TSnapshotCase{"compatibility_normal", TChartMode::cmCompatibility, TPalette::Normal},
        TSnapshotCase{"compatibility_dark", TChartMode::cmCompatibility, TPalette::Dark}),
    [](const auto& info) { return std::string(info.param.Name); });

} // namespace
} // namespace kvarelon
