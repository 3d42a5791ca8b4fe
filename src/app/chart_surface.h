#pragma once

#include "platform/canvas.h"
#include "table/table_frame.h"

#include <QWidget>

#include <optional>

namespace kvarelon {

class TChartDocument;
class TSpokenList;
class TfmBior;

// The client area below the menu: the picture, with the bottom panel over its last 27 rows. A
// view of the chart document: whenever what is shown changes, it is drawn anew and named for
// screen readers after the chart (colours and sizes leave what it tells as it was). Over the
// picture lies the chart's Tab stop, a spoken list of what the chart shows (its critical
// moments, or its percentages and the days of opposite phases), named by the chart's caption;
// each critical moment is placed at its flag as the window last painted it.
class TChartSurface : public QWidget {
    Q_OBJECT
public:
    static constexpr int PanelHeight = 27;

    TChartSurface(TfmBior& window, const TChartDocument& chart);

    // The panel laid over the bottom rows, as wide as the area, once its buttons are made.
    void SetPanel(QWidget& panel);

    // The chart's Tab stop over the picture above the panel, after the panel's buttons.
    TSpokenList& ChartItems() { return *items_; }

    // Draws the picture as the window paints it on a canvas, the window's or a page's: the
    // canvas's font, pen and brush carry on from one drawing to the next, as a window's canvas
    // keeps them. Gives where the year table was drawn.
    std::optional<TTableFrame> PaintKeepingSettings(TCanvas& canvas);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void Describe();
    // The panel over the bottom rows, the chart's Tab stop over the rest.
    void PlaceOverPicture();

    TfmBior& window_;
    const TChartDocument& chart_;
    QWidget* panel_ = nullptr;
    TSpokenList* items_ = nullptr;
    TCanvasSettings settings_;
};

} // namespace kvarelon
