#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <iostream>

#include <sys/mount.h>
#include <sys/resource.h>

namespace kvarelon {

// A folder on a disk that is full: a 64 KiB tmpfs mounted for the test and filled up to the
// last block. Where mounting is not allowed (not root, or no such right in a container),
// writes fail instead through a file size limit of 0 bytes, which the kernel applies to every
// write as it would a full disk; the test then still proves that the failure is noticed, only
// the words of the reason differ. Either way it says which it did.
class TFullDisk {
public:
    TFullDisk() {
        mounted_ =
            mount("tmpfs", QFile::encodeName(dir_.path()).constData(), "tmpfs", 0, "size=64k") == 0;
        if (!mounted_)
            std::cerr << "[full disk] cannot mount a tmpfs here; writes fail through a file "
                         "size limit instead\n";
    }

    ~TFullDisk() {
        Release();
        if (mounted_)
            umount2(QFile::encodeName(dir_.path()).constData(), MNT_DETACH);
    }

    TFullDisk(const TFullDisk&) = delete;
    TFullDisk& operator=(const TFullDisk&) = delete;

    bool Real() const { return mounted_; }
    QString Path(const QString& name) const { return dir_.filePath(name); }

    // Puts a file there while the disk still has room.
    void Put(const QString& name, const QByteArray& bytes) {
        QFile file(Path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
        file.close();
    }

    // Fills the disk to its last byte (or sets the size limit).
    void Fill() {
        if (!mounted_) {
            std::signal(SIGXFSZ, SIG_IGN);
            ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved_), 0);
            rlimit none = saved_;
            none.rlim_cur = 0;
            ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &none), 0);
            limited_ = true;
            return;
        }
        QFile filler(Path(QStringLiteral("filler")));
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        const QByteArray block(1024, '\0');
        while (filler.write(block) == block.size()) {
        }
        QByteArray byte(1, '\0');
        while (filler.write(byte) == 1) {
        }
        filler.close();
    }

    // Ends the size limit, so that the test can read and clean up.
    void Release() {
        if (limited_) {
            setrlimit(RLIMIT_FSIZE, &saved_);
            limited_ = false;
        }
    }

    static QByteArray Read(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
    }

private:
    QTemporaryDir dir_;
    bool mounted_ = false;
    bool limited_ = false;
    rlimit saved_{};
};

} // namespace kvarelon
