#pragma once

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QString>

#include <gtest/gtest.h>

namespace kvarelon {

// What cjpeg writes for the picture's pixels at quality 90 with the floating-point DCT.
// The picture goes to cjpeg as a binary PPM in folder; cjpeg runs in this same environment,
// since the floating-point DCT depends on the processor's SIMD path.
inline QByteArray CjpegOutput(const QImage& picture, const QString& folder) {
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
    QByteArray ppm = QByteArray("P6\n") + QByteArray::number(rgb.width()) + ' ' +
                     QByteArray::number(rgb.height()) + "\n255\n";
    for (int y = 0; y < rgb.height(); ++y)
        ppm.append(reinterpret_cast<const char*>(rgb.constScanLine(y)), rgb.width() * 3);
    const QString input = folder + QStringLiteral("/cjpeg-input.ppm");
    QFile file(input);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(ppm);
    file.close();

    QProcess cjpeg;
    cjpeg.start(QStringLiteral("cjpeg"), {QStringLiteral("-dct"), QStringLiteral("float"),
                                          QStringLiteral("-quality"), QStringLiteral("90"), input});
    EXPECT_TRUE(cjpeg.waitForFinished(30000)) << cjpeg.errorString().toStdString();
    EXPECT_EQ(cjpeg.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(cjpeg.exitCode(), 0) << cjpeg.readAllStandardError().toStdString();
    return cjpeg.readAllStandardOutput();
}

} // namespace kvarelon
