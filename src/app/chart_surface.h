#pragma once

#include "platform/canvas.h"

#include <QWidget>

namespace kvarelon {

class TChartDocument;
class TfmBior;

// The client area below the menu: the picture, with the bottom panel over its last 27 rows. A
// view of the chart document: whenever what is shown changes, it is drawn anew and named for
// screen readers after the chart (colours and sizes leave what it tells as it was).
class TChartSurface : public QWidget {
    Q_OBJECT
public:
    static constexpr int PanelHeight = 27;

    TChartSurface(TfmBior& window, const TChartDocument& chart);

    // The panel laid over the bottom rows, as wide as the area.
    void SetPanel(QWidget& panel);

    // Draws the picture as the window paints it on a canvas, the window's or a page's: the
    // canvas's font, pen and brush carry on from one drawing to the next, as a window's canvas
    // keeps them.
    void PaintKeepingSettings(TCanvas& canvas);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void Describe();

    TfmBior& window_;
    const TChartDocument& chart_;
    QWidget* panel_ = nullptr;
    TCanvasSettings settings_;
};

} // namespace kvarelon
