#include "charts/redraw.h"
#include "platform/qt_canvas.h"
#include "state/palette.h"
#include "support/chart_case.h"
#include "support/snapshot.h"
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

    ExpectMatchesSnapshot(actual, referencePath);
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
