// The chart rows of bench/run's table: redraws against a fill and a plain-QPainter replay, and
// the JPEG export against cjpeg. Every picture timed is first compared with its snapshot.

#include "side_by_side.h"

#include "charts/redraw.h"
#include "platform/file_errors.h"
#include "platform/image_writers.h"
#include "platform/qt_canvas.h"
#include "platform/recording_canvas.h"
#include "state/chart_state.h"
#include "state/palette.h"
#include "state/picture_size.h"
#include "support/chart_case.h"

#include <QFile>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace kvarelon {
namespace {

// Gives the window's outer size, not the picture's: callers hand it to RedrawChart and get the
// image size from ExportedPictureSize.
QSize WindowFor(int cellWidth, int cellHeight) {
    return OuterSizeForCells(cellWidth, cellHeight);
}

// The state is taken by value, so RedrawChart works on a copy and every timed call starts from the
// same state. That copy and the black fill are part of the time measured.
void DrawChartOn(QImage& image, TChartState state, QSize window) {
    image.fill(Qt::black);
    TQtCanvas canvas(image);
    RedrawChart(state, canvas, window);
}

// The picture timed must be the snapshot the tests compare with, byte for byte.
bool SameAsReference(const QImage& drawn, const QString& referencePath) {
    // Brought to RGB32, the format of the drawn image, so that the raw bytes can be compared. A
    // reference that cannot be read gives a null image, which fails the size check below.
    const QImage reference =
        QImage(referencePath).convertToFormat(QImage::Format_RGB32, Qt::ThresholdDither);
    // Must come before the loop, which reads the reference's rows by the height and width of the
    // drawn image.
    if (reference.size() != drawn.size())
        return false;
    // RGB32 takes four bytes a pixel, so a row 784 pixels wide compares 3136 bytes.
    for (int y = 0; y < drawn.height(); ++y) {
        if (std::memcmp(reference.constScanLine(y), drawn.constScanLine(y),
                        static_cast<std::size_t>(drawn.width()) * 4) != 0)
            return false;
    }
    return true;
}

QColor ToColour(TColor colour) {
    return QColor(RedOf(colour), GreenOf(colour), BlueOf(colour));
}

// The recorded operations drawn again with plain QPainter calls, each with its own pen,
// brush and font, as a program without a canvas of its own would draw them.
void Replay(QImage& image, const std::vector<TDrawOp>& ops) {
    // The same black start as in DrawChartOn, so that both sides of the pair pay for one clearing
    // of the whole image.
    image.fill(Qt::black);
    QPainter painter(&image);
    for (const TDrawOp& op : ops) {
        const TCanvasSettings& s = op.Settings;
        switch (op.Kind) {
        case TDrawKind::Rectangle:
            // A recorded width of 0 becomes 1, because QPen gives width 0 a meaning of its own (a
            // cosmetic pen).
            painter.setPen(QPen(ToColour(s.PenColor), std::max(1, s.PenWidth)));
            if (s.BrushStyle == TBrushStyle::Solid)
                painter.setBrush(ToColour(s.BrushColor));
            else
                painter.setBrush(Qt::NoBrush);
            // A QRect made from two points includes both of them: X1 = 10 and X2 = 20 give columns
            // 10 to 19, a width of X2 - X1 = 10.
            painter.drawRect(QRect(QPoint(op.X1, op.Y1), QPoint(op.X2 - 1, op.Y2 - 1)));
            break;
        case TDrawKind::Line:
            painter.setPen(QPen(ToColour(s.PenColor), std::max(1, s.PenWidth)));
            painter.drawLine(op.X1, op.Y1, op.X2, op.Y2);
            break;
        case TDrawKind::Text: {
            QFont font(s.FontName);
            // The recorded size is in points; setting it in pixels keeps it independent of the
            // image's resolution.
            font.setPixelSize(PointsToPixels(s.FontSize));
            font.setBold(s.FontBold);
            painter.setFont(font);
            painter.setPen(ToColour(s.FontColor));
            // The background mode stays with the painter from one operation to the next, so both
            // branches set it; otherwise text after a solid one would keep its filled background.
            if (s.BrushStyle == TBrushStyle::Solid) {
                painter.setBackgroundMode(Qt::OpaqueMode);
                painter.setBackground(ToColour(s.BrushColor));
            } else {
                painter.setBackgroundMode(Qt::TransparentMode);
            }
            painter.drawText(QRect(QPoint(op.X1, op.Y1), QPoint(op.X2, op.Y2)),
                             Qt::AlignLeft | Qt::AlignTop, op.Text);
            break;
        }
        }
    }
}

} // namespace

// Checks all the cases against their snapshots first, then adds the timing rows whether or not
// they matched; the result tells the caller only about the match. Both palettes are checked, but
// only the normal one is timed. sourcePath is the folder that holds tests/charts/reference.
bool MeasureCharts(const std::string& sourcePath) {
    const QString source = QString::fromStdString(sourcePath);
    struct TCase {
        const char* Name;
        TChartMode Mode;
        TPalette Palette;
    };
    // Name is also the stem of the snapshot's file: biorhythm_normal is compared with
    // biorhythm_normal.png.
    const TCase cases[] = {
        {"biorhythm_normal", TChartMode::cmBiorhythm, TPalette::Normal},
        {"biorhythm_dark", TChartMode::cmBiorhythm, TPalette::Dark},
        {"compatibility_normal", TChartMode::cmCompatibility, TPalette::Normal},
        {"compatibility_dark", TChartMode::cmCompatibility, TPalette::Dark},
    };
    const QSize window = WindowFor(20, 30);
    const QSize picture = ExportedPictureSize(window);
    bool identical = true;
    for (const TCase& c : cases) {
        QImage image(picture, QImage::Format_RGB32);
        DrawChartOn(image, ChartCase(c.Mode, c.Palette, 20, 30), window);
        const bool same =
            SameAsReference(image, source + QStringLiteral("/tests/charts/reference/") +
                                       QLatin1String(c.Name) + QStringLiteral(".png"));
        std::printf("picture %-22s %s the chart snapshot\n", c.Name,
                    same ? "byte-identical to" : "DIFFERS from");
        // The comparison has already run and been printed here, so one difference does not keep
        // the later cases from being checked.
        identical = identical && same;
    }

    // CpuOf divides by this count, so the rows still show the time of one call: 20 redraws that
    // take 40 ms together are reported as 2 ms.
    constexpr int Repeat = 20;
    const QSize size = picture;
    for (const TChartMode mode : {TChartMode::cmBiorhythm, TChartMode::cmCompatibility}) {
        const char* name = mode == TChartMode::cmBiorhythm ? "biorhythm" : "compatibility";
        const TChartState state = ChartCase(mode, TPalette::Normal, 20, 30);
        // The images are made outside the timed functions, so their allocation is not counted.
        QImage image(size, QImage::Format_RGB32);
        QImage fillImage(size, QImage::Format_RGB32);
        Pair(
            std::string("redraw ") + name + " 784×450, cell 20×30, vs one QImage::fill", "≤ 15",
            [&] { return CpuOf([&] { DrawChartOn(image, state, window); }, Repeat); },
            [&] { return CpuOf([&] { fillImage.fill(Qt::white); }, Repeat); });
        // Recorded once and outside the time, from the same state and window as the timed redraw,
        // so the replay draws that chart's own operations. The copy is needed because state is
        // const and RedrawChart is given one it may change.
        TRecordingCanvas recording;
        TChartState recorded = state;
        RedrawChart(recorded, recording, window);
        const std::vector<TDrawOp> ops = recording.Ops();
        QImage replayImage(size, QImage::Format_RGB32);
        // The ratio is redraw over replay, so it is below 1 when the redraw is the cheaper: 3 ms
        // against 5 ms gives 0.60 and just meets the goal.
        Pair(
            std::string("redraw ") + name + " vs plain-QPainter replay of its operations", "≤ 0.6",
            [&] { return CpuOf([&] { DrawChartOn(image, state, window); }, Repeat); },
            [&] { return CpuOf([&] { Replay(replayImage, ops); }, Repeat); });
    }
    {
        const QSize bigWindow = WindowFor(40, 60);
        const QSize bigPicture = ExportedPictureSize(bigWindow);
        const TChartState big = ChartCase(TChartMode::cmBiorhythm, TPalette::Normal, 40, 60);
        const TChartState small = ChartCase(TChartMode::cmBiorhythm, TPalette::Normal, 20, 30);
        QImage bigImage(bigPicture, QImage::Format_RGB32);
        QImage smallImage(picture, QImage::Format_RGB32);
        // Only for the row's caption. The cast comes before the multiplication and division, so
        // the ratio keeps its fraction: 1500×900 against 784×450 would give 3.8, not 3.
        const double pixels = static_cast<double>(bigPicture.width()) * bigPicture.height() /
                              (static_cast<double>(picture.width()) * picture.height());
        // Here the baseline is the same redraw at the smaller cell, so the ratio shows how the
        // cost grows with the size of the picture.
        Pair(
            "redraw biorhythm at cell 40×60 (" + std::to_string(bigPicture.width()) + "×" +
                std::to_string(bigPicture.height()) + ", " + Format("%.1f", pixels) +
                "× the pixels) vs cell 20×30",
            "≤ 3", [&] { return CpuOf([&] { DrawChartOn(bigImage, big, bigWindow); }, Repeat); },
            [&] { return CpuOf([&] { DrawChartOn(smallImage, small, window); }, Repeat); });
    }
    return identical;
}

// Draws the chart once, then times only the making of the JPEG file on each side. The folder must
// exist and be writable; the PPM and both JPEG files are left in it.
void MeasureJpeg(const std::string& folder) {
    const QString dirPath = QString::fromStdString(folder);
    const QSize window = WindowFor(20, 30);
    QImage image(ExportedPictureSize(window), QImage::Format_RGB32);
    DrawChartOn(image, ChartCase(TChartMode::cmBiorhythm, TPalette::Normal, 20, 30), window);
    const QString ppm = dirPath + QStringLiteral("/picture.ppm");
    const QString ours = dirPath + QStringLiteral("/ours.jpg");
    const QString theirs = dirPath + QStringLiteral("/cjpeg.jpg");
    // Written before the pair runs, since cjpeg reads its input from this file.
    image.convertToFormat(QImage::Format_RGB888).save(ppm, "PPM");
    Pair(
        "JPEG export of the 784×450 picture, vs cjpeg -dct float -quality 90", "≤ 1.2",
        [&] {
            // Writing the file is timed together with the encoding, because cjpeg's time includes
            // writing its own output.
            return CpuOf([&] {
                const TEncodedImage jpeg = EncodeJpeg(image);
                WriteWholeFile(ours, jpeg.Bytes);
            });
        },
        [&] {
            // Counts the whole cjpeg process, with its start and the reading of the PPM. ChildCpu
            // ends the program if cjpeg cannot be started or fails.
            return ChildCpu({"cjpeg", "-dct", "float", "-quality", "90", "-outfile",
                             theirs.toStdString(), ppm.toStdString()},
                            {});
        },
        "cjpeg");
    // Each run overwrites its file, so these are the results of the last pair. The bytes must
    // match exactly, and a file that cannot be opened is reported as a difference too; the message
    // is printed and the run goes on.
    QFile a(ours);
    QFile b(theirs);
    if (!a.open(QIODevice::ReadOnly) || !b.open(QIODevice::ReadOnly) || a.readAll() != b.readAll())
        std::printf("JPEG DIFFERS from cjpeg's\n");
}

// The cores of a virtual machine need not run at the same speed (here one ran a start-up a
// fifth faster than the other), and a process lands on either; the measuring program and every

} // namespace kvarelon
