// The days picture's rows of bench/run's table: a redraw at 800 x 500 against a fill of the same
// image, as the chart rows measure theirs. The picture timed is first compared with the
// snapshot that "render days" is tested against.

#include "side_by_side.h"

#include "charts/days_picture.h"
#include "platform/qt_canvas.h"
#include "state/palette.h"

#include <QImage>

#include <cstdio>
#include <cstring>

namespace kvarelon {
namespace {

// Клён of the chart snapshots over `count` days from `first`, today the 14th of January 2009.
TDaysPicture DaysCase(TChartDay first, int count) {
    TDaysPicture picture;
    ApplyPalette(picture.Colours, TPalette::Normal);
    picture.Birth = {1980, 3, 15, 10};
    picture.Caption = QStringLiteral("Клён  15.3.1980г__10ч");
    picture.First = first;
    picture.Count = count;
    picture.Today = TChartDay{2009, 1, 14};
    picture.Chosen = picture.Today;
    return picture;
}

void DrawDaysOn(QImage& image, const TDaysPicture& picture) {
    image.fill(Qt::black);
    TQtCanvas canvas(image);
    DrawDaysPicture(picture, canvas, image.size());
}

} // namespace

bool MeasureDays(const std::string& sourcePath) {
    const QSize size{800, 500};
    QImage image(size, QImage::Format_RGB32);
    const TDaysPicture fourWeeks = DaysCase({2009, 1, 1}, FourWeeksSpan);
    DrawDaysOn(image, fourWeeks);
    const QImage reference = QImage(QString::fromStdString(sourcePath) +
                                    QStringLiteral("/tests/cli/reference/days_normal.png"))
                                 .convertToFormat(QImage::Format_RGB32);
    bool same = reference.size() == image.size();
    for (int y = 0; same && y < image.height(); ++y)
        same = std::memcmp(reference.constScanLine(y), image.constScanLine(y),
                           static_cast<std::size_t>(image.width()) * 4) == 0;
    std::printf("picture %-22s %s the render days snapshot\n", "days_normal",
                same ? "byte-identical to" : "DIFFERS from");

    constexpr int Repeat = 20;
    QImage fillImage(size, QImage::Format_RGB32);
    const struct {
        const char* Name;
        TDaysPicture Picture;
    } spans[] = {{"four weeks", fourWeeks},
                 {"three months", DaysCase({2008, 12, 20}, ThreeMonthsSpan)}};
    for (const auto& span : spans) {
        Pair(
            std::string("redraw days picture 800×500, ") + span.Name + ", vs one QImage::fill",
            "≤ 15", [&] { return CpuOf([&] { DrawDaysOn(image, span.Picture); }, Repeat); },
            [&] { return CpuOf([&] { fillImage.fill(Qt::white); }, Repeat); });
    }
    return same;
}

} // namespace kvarelon
