#include "app/chart_surface.h"

#include "app/chart_description.h"
#include "app/chart_document.h"
#include "app/main_window.h"
#include "charts/chart_items.h"
#include "platform/qt_canvas.h"
#include "toolkit/spoken_list.h"

namespace kvarelon {

namespace {

constexpr TColor WindowFontColor = Rgb(128, 128, 0); // olive

} // namespace

TChartSurface::TChartSurface(TfmBior& window, const TChartDocument& chart)
    : QWidget(&window), window_(window), chart_(chart) {
    setObjectName(QStringLiteral("ChartSurface"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    settings_.FontName = QStringLiteral("MS Sans Serif");
    settings_.FontSize = 11; // 15 pixels
    settings_.FontColor = WindowFontColor;
    connect(&chart_, &TChartDocument::Changed, this, [this] {
        Describe();
        update();
    });
    Describe();
}

// The chart's Tab stop is made after the panel and its buttons, so that it follows them.
void TChartSurface::SetPanel(QWidget& panel) {
    panel_ = &panel;
    items_ = new TSpokenList(this);
    items_->setObjectName(QStringLiteral("chartItems"));
    items_->lower();
    PlaceOverPicture();
    Describe();
}

void TChartSurface::PlaceOverPicture() {
    if (!panel_)
        return;
    panel_->setGeometry(0, height() - PanelHeight, width(), PanelHeight);
    items_->setGeometry(0, 0, width(), height() - PanelHeight);
}

void TChartSurface::Describe() {
    const TChartDescription description = DescribeChart(chart_.Content());
    setAccessibleName(description.Name);
    setAccessibleDescription(description.Description);
    if (!items_)
        return;
    const TChartItems told = kvarelon::ChartItems(chart_.Content());
    items_->setAccessibleName(description.Name);
    items_->setAccessibleDescription(told.Summary);
    // Without places until the paint that follows at once gives them.
    items_->SetItems(told.Items);
}

std::optional<TTableFrame> TChartSurface::PaintKeepingSettings(TCanvas& canvas) {
    canvas.SetSettings(settings_);
    std::optional<TTableFrame> frame = window_.FormPaint(canvas);
    settings_ = canvas.Settings();
    return frame;
}

void TChartSurface::paintEvent(QPaintEvent*) {
    TQtCanvas canvas(*this);
    const std::optional<TTableFrame> frame = PaintKeepingSettings(canvas);
    // The moments stand where this paint put their flags (the list repaints only when that
    // moved them).
    if (items_ && frame)
        items_->SetPlaces(ChartItemPlaces(window_.State(), *frame));
}

void TChartSurface::resizeEvent(QResizeEvent*) {
    PlaceOverPicture();
    window_.FormResize();
}

} // namespace kvarelon
