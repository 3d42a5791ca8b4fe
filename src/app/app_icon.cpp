#include "app/app_icon.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <cmath>
#include <numbers>

namespace kvarelon {

QIcon MakeAppIcon() {
    QIcon icon;
    for (const int size : {16, 32, 64}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        const double s = size / 64.0;
        painter.setPen(QPen(QColor(128, 128, 128), 1.5 * s));
        painter.setBrush(QColor(255, 255, 255));
        painter.drawRoundedRect(QRectF(2 * s, 2 * s, 60 * s, 60 * s), 8 * s, 8 * s);
        const QColor colours[] = {QColor(255, 128, 0), QColor(80, 80, 255), QColor(0, 187, 0)};
        const double periods[] = {23.0, 28.0, 33.0};
        for (int r = 0; r < 3; ++r) {
            QPainterPath path;
            for (int x = 6; x <= 58; ++x) {
                const double y =
                    32 - 20 * std::sin(2 * std::numbers::pi * (x - 6) / (periods[r] * 1.4));
                if (x == 6)
                    path.moveTo(x * s, y * s);
                else
                    path.lineTo(x * s, y * s);
            }
            painter.setPen(QPen(colours[r], 4 * s, Qt::SolidLine, Qt::RoundCap));
            painter.setBrush(Qt::NoBrush);
            painter.drawPath(path);
        }
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace kvarelon
