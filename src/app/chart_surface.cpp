#include "app/chart_surface.h"

#include "app/chart_description.h"
#include "app/chart_document.h"
#include "app/main_window.h"
#include "platform/qt_canvas.h"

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

void TChartSurface::SetPanel(QWidget& panel) {
    panel_ = &panel;
    panel_->setGeometry(0, height() - PanelHeight, width(), PanelHeight);
}

void TChartSurface::Describe() {
    const TChartDescription description = DescribeChart(chart_.Content());
    setAccessibleName(description.Name);
    setAccessibleDescription(description.Description);
}

void TChartSurface::PaintKeepingSettings(TCanvas& canvas) {
    canvas.SetSettings(settings_);
    window_.FormPaint(canvas);
    settings_ = canvas.Settings();
}

void TChartSurface::paintEvent(QPaintEvent*) {
    TQtCanvas canvas(*this);
    PaintKeepingSettings(canvas);
}

void TChartSurface::resizeEvent(QResizeEvent*) {
    if (panel_)
        panel_->setGeometry(0, height() - PanelHeight, width(), PanelHeight);
    window_.FormResize();
}

} // namespace kvarelon
