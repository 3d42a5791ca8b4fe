#include "app/app_icon.h"

#include <QColor>
#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPolygonF>

#include <array>
#include <cmath>
#include <numbers>

namespace kvarelon {

namespace {

// The design on a 64 x 64 grid: a rounded white square with a grey border and one wave per
// rhythm, in the rhythms' colours, with periods in the ratio of the rhythms'.
constexpr double Grid = 64.0;
const std::array<QColor, 3> WaveColours{QColor(255, 128, 0), QColor(80, 80, 255),
                                        QColor(0, 187, 0)};
constexpr std::array<double, 3> WavePeriods{23.0, 28.0, 33.0};

QPolygonF Wave(int rhythm) {
    QPolygonF points;
    for (int x = 6; x <= 58; ++x) {
        const double y = 32 - 20 * std::sin(2 * std::numbers::pi * (x - 6) /
                                            (WavePeriods[static_cast<std::size_t>(rhythm)] * 1.4));
        points << QPointF(x, y);
    }
    return points;
}

} // namespace

void PaintAppIcon(QPainter& painter, int size) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const double s = size / Grid;
    painter.setPen(QPen(QColor(128, 128, 128), 1.5 * s));
    painter.setBrush(QColor(255, 255, 255));
    painter.drawRoundedRect(QRectF(2 * s, 2 * s, 60 * s, 60 * s), 8 * s, 8 * s);
    for (int r = 0; r < 3; ++r) {
        QPainterPath path;
        const QPolygonF wave = Wave(r);
        path.moveTo(wave.first() * s);
        for (const QPointF& point : wave)
            path.lineTo(point * s);
        painter.setPen(
            QPen(WaveColours[static_cast<std::size_t>(r)], 4 * s, Qt::SolidLine, Qt::RoundCap));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(path);
    }
    painter.restore();
}

namespace {

// The icon's pixmaps are painted only when something asks for them: under X the window system
// asks once the window is made, while the start-up's first frame does not wait for them, and an
// offscreen or Wayland run never asks. Requests at 16, 32 or 64 pixels get the design painted
// at that size; any other size is scaled from the smallest of these that is not smaller (or
// from 64), as an icon holding those three pixmaps would answer.
class TAppIconEngine : public QIconEngine {
public:
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        const QPixmap picture = pixmap(rect.size(), mode, state);
        painter->drawPixmap(rect.topLeft(), picture);
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode, QIcon::State) override {
        if (size.isEmpty())
            return QPixmap();
        const std::size_t index = Nearest(size);
        QPixmap& painted = painted_[index];
        if (painted.isNull()) {
            const int side = PaintedSizes[index];
            painted = QPixmap(side, side);
            painted.fill(Qt::transparent);
            QPainter painter(&painted);
            PaintAppIcon(painter, side);
        }
        const QSize actual = actualSize(size, QIcon::Normal, QIcon::Off);
        if (actual == painted.size())
            return painted;
        return painted.scaled(actual, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
        const int side = PaintedSizes[Nearest(size)];
        return QSize(side, side).scaled(size, Qt::KeepAspectRatio).boundedTo(QSize(side, side));
    }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
        QList<QSize> sizes;
        for (const int side : PaintedSizes)
            sizes << QSize(side, side);
        return sizes;
    }

    bool isNull() override { return false; }
    QString key() const override { return QStringLiteral("kvarelon_app_icon"); }
    QIconEngine* clone() const override { return new TAppIconEngine(*this); }

private:
    static constexpr std::array<int, 3> PaintedSizes{16, 32, 64};

    // The smallest painted size that covers the request, or the largest.
    static std::size_t Nearest(const QSize& size) {
        for (std::size_t i = 0; i < PaintedSizes.size(); ++i) {
            if (PaintedSizes[i] >= size.width() && PaintedSizes[i] >= size.height())
                return i;
        }
        return PaintedSizes.size() - 1;
    }

    std::array<QPixmap, 3> painted_;
};

} // namespace

QIcon MakeAppIcon() {
    return QIcon(new TAppIconEngine);
}

QByteArray AppIconSvg() {
    QByteArray svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                     "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"64\" height=\"64\" "
                     "viewBox=\"0 0 64 64\">\n"
                     "  <rect x=\"2\" y=\"2\" width=\"60\" height=\"60\" rx=\"8\" ry=\"8\" "
                     "fill=\"#ffffff\" stroke=\"#808080\" stroke-width=\"1.5\"/>\n";
    for (int r = 0; r < 3; ++r) {
        QByteArray points;
        for (const QPointF& point : Wave(r)) {
            points += (points.isEmpty() ? "M" : " L") + QByteArray::number(point.x(), 'f', 3) +
                      ',' + QByteArray::number(point.y(), 'f', 3);
        }
        svg += "  <path d=\"" + points + "\" fill=\"none\" stroke=\"" +
               WaveColours[static_cast<std::size_t>(r)].name().toLatin1() +
               "\" stroke-width=\"4\" stroke-linecap=\"round\"/>\n";
    }
    svg += "</svg>\n";
    return svg;
}

} // namespace kvarelon
