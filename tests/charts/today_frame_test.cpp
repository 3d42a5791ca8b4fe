// Today's cell of the biorhythm chart: framed in the name colour over everything else when the
// picture asks for it and today lies in the year on screen; otherwise the picture is drawn as
// before, call for call.
#include "charts/redraw.h"
#include "platform/qt_canvas.h"
#include "platform/recording_canvas.h"
#include "support/chart_case.h"
#include "table/table_text.h"

#include <QImage>

#include <gtest/gtest.h>

namespace kvarelon {
namespace {

constexpr QSize Window{800, 540};
constexpr QSize Picture{784, 450};

std::vector<TDrawOp> Recorded(const TChartPicture& picture) {
    TRecordingCanvas canvas;
    RedrawChart(picture, canvas, Window);
    return canvas.Ops();
}

bool SameOps(const std::vector<TDrawOp>& a, const std::vector<TDrawOp>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const TDrawOp& x, const TDrawOp& y) {
                          return x.Kind == y.Kind && x.X1 == y.X1 && x.Y1 == y.Y1 && x.X2 == y.X2 &&
                                 x.Y2 == y.Y2 && x.Text == y.Text && x.Settings == y.Settings;
                      });
}

// The x where the day label of day (5, 10, ..., 30) above the table ends, and the y of the
// month name's row: where the table's own captions put that day and month.
int LabelRight(const std::vector<TDrawOp>& ops, const QString& label) {
    for (const TDrawOp& op : ops) {
        if (op.Kind == TDrawKind::Text && op.Text == label) {
            TRecordingCanvas measure;
            measure.SetSettings(op.Settings);
            return op.X1 + measure.TextWidth(op.Text);
        }
    }
    return -1;
}

TEST(TodayFrame, FramesTheCellOfTodayLastOfAll) {
    const TChartState plain = ChartCase(TChartMode::cmBiorhythm, TPalette::Normal);
    TChartState marked = plain;
    marked.Today = QDate(2009, 3, 15);
    const std::vector<TDrawOp> before = Recorded(plain);
    const std::vector<TDrawOp> after = Recorded(marked);

    // Everything else is drawn as without the mark, then one rectangle more.
    ASSERT_EQ(after.size(), before.size() + 1);
    EXPECT_TRUE(SameOps(std::vector<TDrawOp>(after.begin(), after.end() - 1), before));
    const TDrawOp& frame = after.back();
    EXPECT_EQ(frame.Kind, TDrawKind::Rectangle);
    EXPECT_EQ(frame.Settings.BrushStyle, TBrushStyle::Clear);
    EXPECT_EQ(frame.Settings.PenColor, plain.NameColor);
    EXPECT_EQ(frame.Settings.PenWidth, 2);

    // The 15th column ends where the day label "15" ends; March is the third row, whose month
    // name stands 2 pixels below the row's top.
    const int right = LabelRight(before, QStringLiteral("15"));
    EXPECT_EQ(frame.X2 - 1, right);
    EXPECT_EQ(frame.X2 - 1 - frame.X1, plain.CellWidth);
    const auto march = std::find_if(before.begin(), before.end(), [](const TDrawOp& op) {
        return op.Kind == TDrawKind::Text && op.Text == QStringLiteral("март");
    });
    ASSERT_NE(march, before.end());
    EXPECT_EQ(frame.Y1, march->Y1 - 2);
    EXPECT_EQ(frame.Y2 - 1 - frame.Y1, plain.CellHeight);
}

TEST(TodayFrame, LeavesPicturesOfOtherYearsAndCompatibilityAsTheyWere) {
    for (const TChartMode mode : {TChartMode::cmBiorhythm, TChartMode::cmCompatibility}) {
        const TChartState plain = ChartCase(mode, TPalette::Normal);
        for (const QDate today : {QDate(2010, 3, 15), QDate(2008, 12, 31), QDate(2009, 6, 1)}) {
            if (mode == TChartMode::cmBiorhythm && today.year() == 2009)
                continue;
            TChartState marked = plain;
            marked.Today = today;
            EXPECT_TRUE(SameOps(Recorded(marked), Recorded(plain)))
                << static_cast<int>(mode) << " " << today.toString(Qt::ISODate).toStdString();
        }
    }
}

// 11 January 2009 holds the physical and the intellectual flag of 22:15, whose boxes reach over
// the cell's edges; the frame is drawn over them all the same, in every pixel of its edges.
TEST(TodayFrame, NoFlagHidesIt) {
    TChartState marked = ChartCase(TChartMode::cmBiorhythm, TPalette::Normal);
    marked.Today = QDate(2009, 1, 11);
    QImage image(Picture, QImage::Format_RGB32);
    image.fill(Qt::black);
    int tableLeft = 0;
    {
        TQtCanvas canvas(image);
        // The table's left edge follows the longest month name in the label font.
        canvas.SetFontName(QStringLiteral("Arial"));
        canvas.SetFontSize(LabelFont(marked.CellHeight).Size);
        canvas.SetFontBold(LabelFont(marked.CellHeight).Bold);
        tableLeft = canvas.TextWidth(QStringLiteral("сентябрь")) + 5;
        RedrawChart(marked, canvas, Window);
    }
    const int tableTop = TableTopFor(TChartMode::cmBiorhythm, marked.CellHeight);
    const QRgb name =
        qRgb(RedOf(marked.NameColor), GreenOf(marked.NameColor), BlueOf(marked.NameColor)) &
        0xFFFFFF;
    const auto isName = [&](int x, int y) { return (image.pixel(x, y) & 0xFFFFFF) == name; };
    // The name colour inside the table and on its top edge is the frame's: its bounding box.
    QRect box;
    for (int y = tableTop - 1; y < Picture.height(); ++y) {
        for (int x = 0; x < Picture.width(); ++x) {
            if (isName(x, y))
                box |= QRect(x, y, 1, 1);
        }
    }
    // On the edges of the cell of day 11 in January, two pixels wide: the pixel before each
    // grid line and the grid line itself.
    const int cellLeft = tableLeft + 10 * marked.CellWidth;
    const int cellTop = tableTop;
    EXPECT_EQ(box, QRect(QPoint(cellLeft - 1, cellTop - 1),
                         QPoint(cellLeft + marked.CellWidth, cellTop + marked.CellHeight)));
    for (int y = box.top(); y <= box.bottom(); ++y) {
        for (const int x : {box.left(), box.left() + 1, box.right() - 1, box.right()})
            ASSERT_TRUE(isName(x, y)) << x << "," << y;
    }
    for (int x = box.left(); x <= box.right(); ++x) {
        for (const int y : {box.top(), box.top() + 1, box.bottom() - 1, box.bottom()})
            ASSERT_TRUE(isName(x, y)) << x << "," << y;
    }
    // Inside, the flags are drawn as ever: the physical flag's box is there.
    const QRgb physical =
        qRgb(RedOf(marked.PhysColor), GreenOf(marked.PhysColor), BlueOf(marked.PhysColor)) &
        0xFFFFFF;
    bool flagInside = false;
    for (int y = box.top() + 2; y < box.bottom() - 1; ++y) {
        for (int x = box.left() + 2; x < box.right() - 1; ++x)
            flagInside = flagInside || (image.pixel(x, y) & 0xFFFFFF) == physical;
    }
    EXPECT_TRUE(flagInside);
}

} // namespace
} // namespace kvarelon
