#include "charts/redraw.h"
#include "platform/qt_canvas.h"
#include "state/palette.h"
#include "support/chart_case.h"
#include "support/test_paths.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QRect>

#include <gtest/gtest.h>

#include <ostream>

// Pixel snapshots of the two charts at the default cell of 20 x 30, in both palettes, as the
// export of a default 800 x 540 window writes them (784 x 450). The fonts are pinned by the
// project's package list, so the pictures must match pixel for pixel. A difference prints where
// and how many pixels differ, and leaves the picture drawn and a map of the differences in the
// test's working directory in the build folder.
//
// KVARELON_UPDATE_REFERENCES=1 writes the references anew and fails the test all the same, so
// that a run with it set never passes; look at the pictures before checking them in. It is
// refused where CI is set.

namespace kvarelon {
namespace {

constexpr QSize Picture{784, 450};
constexpr QSize Window{800, 540};

struct TSnapshotCase {
    const char* Name;
    TChartMode Mode;
    TPalette Palette;
};

void PrintTo(const TSnapshotCase& row, std::ostream* os) {
    *os << row.Name;
}

QImage DrawChart(const TSnapshotCase& row) {
    TChartState state = ChartCase(row.Mode, row.Palette);

    QImage image(Picture, QImage::Format_RGB32);
    image.fill(Qt::black);
    TQtCanvas canvas(image);
    RedrawChart(state, canvas, Window);
    return image;
}

class ChartSnapshot : public ::testing::TestWithParam<TSnapshotCase> {};

TEST_P(ChartSnapshot, MatchesTheReferencePicture) {
    const TSnapshotCase& row = GetParam();
    const QString referencePath =
        SourcePath(QStringLiteral("tests/charts/reference/") + QString::fromLatin1(row.Name) +
                   QStringLiteral(".png"));
    const QImage actual = DrawChart(row);

    if (qEnvironmentVariableIntValue("KVARELON_UPDATE_REFERENCES") == 1) {
        ASSERT_TRUE(qEnvironmentVariableIsEmpty("CI"))
            << "KVARELON_UPDATE_REFERENCES is not allowed in CI";
        QDir().mkpath(QFileInfo(referencePath).path());
        ASSERT_TRUE(actual.save(referencePath)) << referencePath.toStdString();
        FAIL() << "reference written: " << referencePath.toStdString()
               << "; look at it, then run again without KVARELON_UPDATE_REFERENCES";
    }

    const QImage reference =
        QImage(referencePath).convertToFormat(QImage::Format_RGB32, Qt::ThresholdDither);
    ASSERT_FALSE(reference.isNull()) << "missing reference " << referencePath.toStdString();
    ASSERT_EQ(reference.size(), actual.size());

    QImage differences(actual.size(), QImage::Format_RGB32);
    differences.fill(Qt::white);
    int different = 0;
    QRect where;
    for (int y = 0; y < actual.height(); ++y) {
        for (int x = 0; x < actual.width(); ++x) {
            if ((actual.pixel(x, y) & 0xFFFFFF) != (reference.pixel(x, y) & 0xFFFFFF)) {
                ++different;
                where |= QRect(x, y, 1, 1);
                differences.setPixel(x, y, qRgb(255, 0, 0));
            }
        }
    }
    if (different > 0) {
        const QString name = QString::fromLatin1(row.Name);
        actual.save(name + QStringLiteral("_actual.png"));
        differences.save(name + QStringLiteral("_differences.png"));
    }
    EXPECT_EQ(different, 0) << different << " pixels differ, within x " << where.left() << " to "
                            << where.right() << ", y " << where.top() << " to " << where.bottom()
                            << "; pictures written to " << QDir::currentPath().toStdString();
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
