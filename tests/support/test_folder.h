#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace kvarelon {

// The whole of a file, or "<missing>" where it does not read.
inline QByteArray ReadWholeFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Writes bytes as the whole of a file; false where it cannot.
inline bool WriteWholeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A test's own temporary folder, gone with the test, and its files by name.
struct TTestFolder {
    QString Path(const char* name) const { return folder.filePath(QString::fromUtf8(name)); }
    QString WriteFile(const char* name, const QByteArray& bytes) const {
        const QString path = Path(name);
        EXPECT_TRUE(WriteWholeFile(path, bytes)) << path.toStdString();
        return path;
    }
    static QByteArray ReadFile(const QString& path) { return ReadWholeFile(path); }

    QTemporaryDir folder;
};

} // namespace kvarelon
