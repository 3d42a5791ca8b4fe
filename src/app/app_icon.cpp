#include "app/app_icon.h"

#include <QColor>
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

QIcon MakeAppIcon() {
    QIcon icon;
    for (const int size : {16, 32, 64}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        PaintAppIcon(painter, size);
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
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
