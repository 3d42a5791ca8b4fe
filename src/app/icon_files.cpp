// Build tool: writes the program's icon for the desktop's hicolor icon theme, as PNG files at
// the usual sizes and one scalable SVG, all drawn by the program's own icon code.
// Usage: kvarelon_icon_files OUTPUT_FOLDER ICON_NAME
#include "app/app_icon.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: kvarelon_icon_files OUTPUT_FOLDER ICON_NAME\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    const QDir output(QString::fromLocal8Bit(argv[1]));
    const QString name = QString::fromLocal8Bit(argv[2]);
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const QString folder = QStringLiteral("%1x%1/apps").arg(size);
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            QPainter painter(&image);
            kvarelon::PaintAppIcon(painter, size);
        }
        if (!output.mkpath(folder) || !image.save(output.filePath(folder + u'/' + name + ".png"))) {
            std::fprintf(stderr, "kvarelon_icon_files: cannot write the %dx%d icon\n", size, size);
            return 1;
        }
    }
    QFile svg(output.filePath(QStringLiteral("scalable/apps/") + name + QStringLiteral(".svg")));
    if (!output.mkpath(QStringLiteral("scalable/apps")) || !svg.open(QIODevice::WriteOnly) ||
        svg.write(kvarelon::AppIconSvg()) < 0 || !svg.flush()) {
        std::fprintf(stderr, "kvarelon_icon_files: cannot write the scalable icon\n");
        return 1;
    }
    return 0;
}
