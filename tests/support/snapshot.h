#pragma once

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QRect>
#include <QString>
#include <QtGlobal>

#include <gtest/gtest.h>

namespace kvarelon {

// Compares a picture with its reference snapshot pixel for pixel (alpha left out). A difference
// says how many pixels differ and where, and leaves the picture drawn and a map of the
// differences, named after the snapshot, in the test's working folder in the build folder.
//
// KVARELON_UPDATE_REFERENCES=1 writes the reference anew and fails all the same, so that a run
// with it set never passes; look at the pictures before checking them in. It is refused where CI
// is set.
inline void ExpectMatchesSnapshot(const QImage& drawn, const QString& referencePath) {
    const QImage actual = drawn.convertToFormat(QImage::Format_RGB32);
    if (qEnvironmentVariableIntValue("KVARELON_UPDATE_REFERENCES") == 1) {
        ASSERT_TRUE(qEnvironmentVariableIsEmpty("CI"))
            << "KVARELON_UPDATE_REFERENCES is not allowed in CI";
        QDir().mkpath(QFileInfo(referencePath).path());
        ASSERT_TRUE(actual.save(referencePath)) << referencePath.toStdString();
        FAIL() << "reference written: " << referencePath.toStdString()
               << "; look at it, then run again without KVARELON_UPDATE_REFERENCES";
    }
    const QImage reference =
        QImage(referencePath).convertToFormat(QImage::Format_RGB32, Qt::ThresholdDither);
    ASSERT_FALSE(reference.isNull()) << "missing reference " << referencePath.toStdString();
    ASSERT_EQ(reference.size(), actual.size()) << referencePath.toStdString();

    QImage differences(actual.size(), QImage::Format_RGB32);
    differences.fill(Qt::white);
    int different = 0;
    QRect where;
    for (int y = 0; y < actual.height(); ++y) {
        for (int x = 0; x < actual.width(); ++x) {
            if ((actual.pixel(x, y) & 0xFFFFFF) != (reference.pixel(x, y) & 0xFFFFFF)) {
                ++different;
                where |= QRect(x, y, 1, 1);
                differences.setPixel(x, y, qRgb(255, 0, 0));
            }
        }
    }
    if (different > 0) {
        const QString name = QFileInfo(referencePath).completeBaseName();
        actual.save(name + QStringLiteral("_actual.png"));
        differences.save(name + QStringLiteral("_differences.png"));
    }
    EXPECT_EQ(different, 0) << different << " pixels differ, within x " << where.left() << " to "
                            << where.right() << ", y " << where.top() << " to " << where.bottom()
                            << "; pictures written to " << QDir::currentPath().toStdString();
}

} // namespace kvarelon
