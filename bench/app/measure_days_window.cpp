// The days window's rows of bench/run's table: the view redrawn in the window at 800 x 500
// against a fill of the same image, as the chart rows measure theirs, and a day's step, from
// the key to the frame repainted (the view, the panel and the window's backing store).

#include "side_by_side.h"

#include "app/days_view.h"
#include "app/days_window.h"
#include "state/palette.h"
#include "toolkit/toolkit.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>

#include <cstdio>

namespace kvarelon {
namespace {

// The clock of the chart snapshots' case: today the 14th of January 2009.
class TFixedClock : public TQtToolkit {
public:
    QDate CurrentDate() const override { return {2009, 1, 14}; }
};

// Counts the paints a widget gets, to tell that a step did repaint the view.
class TPaintCounter : public QObject {
public:
    int Paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            ++Paints;
        return false;
    }
};

} // namespace

void MeasureDaysWindow() {
    TFixedClock clock;
    TChartColours colours;
    ApplyPalette(colours, TPalette::Normal);
    QWidget owner;
    TDaysWindow window(owner, colours, clock);
    window.SetPeople(
        {{{1980, 3, 15, 10}, QStringLiteral("Клён"), QStringLiteral("Клён  15.3.1980г__10ч")}}, 0);
    window.show();
    QApplication::processEvents();
    TDaysView& view = window.View();
    if (view.size() != QSize(800, 500))
        std::printf("the days view is %d x %d, not 800 x 500\n", view.width(), view.height());

    constexpr int Repeat = 20;
    QImage fillImage(view.size(), QImage::Format_RGB32);
    Pair(
        "redraw days view in the window 800×500, four weeks, vs one QImage::fill", "≤ 15",
        [&] { return CpuOf([&] { view.repaint(); }, Repeat); },
        [&] { return CpuOf([&] { fillImage.fill(Qt::white); }, Repeat); });

    TPaintCounter counter;
    view.installEventFilter(&counter);
    int steps = 0;
    const auto step = [&] {
        // Back and forth, so that the span stays where it is.
        QKeyEvent press(QEvent::KeyPress, steps % 2 == 0 ? Qt::Key_Right : Qt::Key_Left,
                        Qt::NoModifier);
        QApplication::sendEvent(&view, &press);
        QApplication::sendPostedEvents();
        ++steps;
    };
    Pair(
        "days window: a day's step, key to repainted frame (view and panel), vs one "
        "QImage::fill",
        "≤ 2 ms", [&] { return CpuOf(step, Repeat); },
        [&] { return CpuOf([&] { fillImage.fill(Qt::white); }, Repeat); });
    if (counter.Paints < steps)
        std::printf("DAYS VIEW repainted %d times in %d steps\n", counter.Paints, steps);
}

} // namespace kvarelon
