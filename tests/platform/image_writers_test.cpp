/*
 * Checks the BMP, JPEG and PNG encoders and the function that puts finished bytes on disk. A
 * generated picture goes through an encoder, and the result is judged by evidence from outside it:
 * BMP field by field and pixel by pixel, JPEG against the output of cjpeg, PNG by reading it back.
 * Encoders return bytes or an error and touch no file; the tests of writing use arbitrary bytes
 * and look at the folder afterwards.
 */
#include "platform/image_writers.h"
#include "support/cjpeg_reference.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <optional>
#include <random>

namespace kvarelon {
namespace {

// Goes from the highest byte down, shifting the earlier ones up: 36 00 00 00 in hex gives 54. The
// cast to an unsigned byte matters, since a plain char of 0x80 or more may be negative and its
// sign bits would spoil the other bytes.
std::uint32_t Le32(const QByteArray& bytes, int offset) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | static_cast<std::uint8_t>(bytes[offset + i]);
    return value;
}

std::uint16_t Le16(const QByteArray& bytes, int offset) {
    return static_cast<std::uint16_t>(static_cast<std::uint8_t>(bytes[offset]) |
                                      (static_cast<std::uint8_t>(bytes[offset + 1]) << 8));
}

// Stripes, a gradient and noise: every channel varies, and neighbouring pixels differ, so a
// swapped channel, a row off by one or wrong padding shows.
QImage TestPicture(int width, int height, unsigned seed) {
    // The same format the tests convert to after reading back, because QImage treats pictures of
    // different formats as unequal.
    QImage image(width, height, QImage::Format_RGB32);
    // A fixed seed gives the same sequence on each run, so a failure can be repeated.
    std::mt19937 random(seed);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int noise = static_cast<int>(random() % 64);
            // The lower bound of 1 keeps a picture one pixel wide from dividing by zero.
            image.setPixel(x, y,
                           qRgb((x * 255 / std::max(1, width - 1) + noise) % 256,
                                (y * 7 + (x / 5 % 2) * 120) % 256, (x * y + noise * 3) % 256));
        }
    }
    return image;
}

class ImageWritersTest : public ::testing::Test {
protected:
    QString PathOf(const QString& name) const { return folder_.filePath(name); }

    static QByteArray ReadAll(const QString& path) {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        return file.readAll();
    }

    QTemporaryDir folder_;
};

TEST_F(ImageWritersTest, BmpHeaderAndPixelsForEveryRowPadding) {
    // Widths 1 to 4 give row paddings of 1, 2, 3 and 0 bytes.
    for (int width : {1, 2, 3, 4, 37}) {
        SCOPED_TRACE(width);
        const int height = 5;
        const QImage picture = TestPicture(width, height, static_cast<unsigned>(width));
        const TEncodedImage file = EncodeBmp(picture);
        ASSERT_TRUE(file.Ok()) << file.Error.toStdString();
        const QByteArray& bytes = file.Bytes;
        // BMP rows are padded to a multiple of four bytes: width 37 needs 111 bytes and takes 112,
        // while width 4 needs 12 and gets no padding.
        const int rowSize = (width * 3 + 3) / 4 * 4;

        // 54 is the file header of 14 bytes plus the info header of 40; the same two numbers come
        // back below as the pixel offset and the info header's size.
        ASSERT_EQ(bytes.size(), 54 + rowSize * height);
        EXPECT_EQ(bytes.left(2), QByteArray("BM"));
        EXPECT_EQ(Le32(bytes, 2), static_cast<std::uint32_t>(bytes.size()));
        EXPECT_EQ(Le32(bytes, 10), 54u);
        EXPECT_EQ(Le32(bytes, 14), 40u);
        EXPECT_EQ(Le32(bytes, 18), static_cast<std::uint32_t>(width));
        EXPECT_EQ(Le32(bytes, 22), static_cast<std::uint32_t>(height)); // bottom-up
        EXPECT_EQ(Le16(bytes, 26), 1);
        EXPECT_EQ(Le16(bytes, 28), 24);
        EXPECT_EQ(Le32(bytes, 30), 0u); // uncompressed
        EXPECT_EQ(Le32(bytes, 34), static_cast<std::uint32_t>(rowSize * height));

        for (int y = 0; y < height; ++y) {
            // The bottom row is stored first. For width 3 and height 5 a row takes 12 bytes, so
            // the top row, y = 0, starts at 54 + 4 * 12 = 102.
            const int row = 54 + (height - 1 - y) * rowSize;
            for (int x = 0; x < width; ++x) {
                const QRgb expected = picture.pixel(x, y);
                const int at = row + 3 * x;
                // Channels are stored as blue, green, red, the reverse of the order qRgb takes
                // them in.
                EXPECT_EQ(static_cast<std::uint8_t>(bytes[at]), qBlue(expected));
                EXPECT_EQ(static_cast<std::uint8_t>(bytes[at + 1]), qGreen(expected));
                EXPECT_EQ(static_cast<std::uint8_t>(bytes[at + 2]), qRed(expected));
            }
            for (int pad = row + 3 * width; pad < row + rowSize; ++pad)
                EXPECT_EQ(bytes[pad], '\0');
        }

        // Another reader sees the same picture.
        const QImage read = QImage::fromData(bytes, "BMP").convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(read, picture);
    }
}

bool HasMarker(const QByteArray& jpeg, std::uint8_t marker) {
    // Markers of the header come before the scan data; the scan itself stuffs 0xFF bytes.
    const int scan = static_cast<int>(jpeg.indexOf(QByteArray("\xFF\xDA", 2)));
    const int at = static_cast<int>(jpeg.indexOf(QByteArray(1, '\xFF') + char(marker)));
    // If the file has no scan marker, the scan index is -1 and the answer is false even when the
    // wanted marker was found.
    return at >= 0 && at <= scan;
}

TEST_F(ImageWritersTest, JpegIsByteForByteWhatCjpegWritesAtQuality90WithFloatDct) {
    ASSERT_TRUE(folder_.isValid());
    // Sizes that are and are not multiples of the 16 x 16 blocks of 2x2 subsampling.
    for (const QSize size : {QSize(1, 1), QSize(17, 9), QSize(64, 48), QSize(784, 450)}) {
        SCOPED_TRACE(size.width());
        const QImage picture = TestPicture(size.width(), size.height(), 7);
        const TEncodedImage file = EncodeJpeg(picture);
        ASSERT_TRUE(file.Ok()) << file.Error.toStdString();
        const QByteArray reference = CjpegOutput(picture, folder_.path());
        ASSERT_FALSE(reference.isEmpty());
        // Compared inside EXPECT_TRUE so that a mismatch prints the two sizes instead of both
        // files in full.
        EXPECT_TRUE(file.Bytes == reference)
            << "ours " << file.Bytes.size() << " bytes, cjpeg's " << reference.size() << " bytes";

        EXPECT_TRUE(file.Bytes.startsWith(QByteArray("\xFF\xD8\xFF\xE0", 4)));
        // The name follows two marker bytes for the start of the image, two for the segment and
        // two for its length, hence offset 6. Its closing zero belongs to it, so the length 5 is
        // given explicitly; otherwise the literal would end before the zero.
        EXPECT_EQ(file.Bytes.mid(6, 5), QByteArray("JFIF\0", 5));
        EXPECT_TRUE(HasMarker(file.Bytes, 0xC0)) << "baseline frame";
        EXPECT_FALSE(HasMarker(file.Bytes, 0xC2)) << "progressive frame";
        const QImage read = QImage::fromData(file.Bytes, "JPEG");
        EXPECT_EQ(read.size(), size);
        EXPECT_FALSE(read.isGrayscale());
    }
}

TEST_F(ImageWritersTest, EmptyPicturesAreRefusedWithAReason) {
    for (TImageFormat format : {TImageFormat::Bmp, TImageFormat::Jpeg, TImageFormat::Png}) {
        // A default-constructed QImage is null, with neither size nor pixels. No format may return
        // partial bytes for it.
        const TEncodedImage file = EncodeImage(QImage(), format);
        EXPECT_FALSE(file.Ok());
        EXPECT_TRUE(file.Bytes.isEmpty());
    }
}

TEST_F(ImageWritersTest, PngReadsBackAsTheSamePicture) {
    const QImage picture = TestPicture(31, 17, 3);
    const TEncodedImage file = EncodePng(picture);
    ASSERT_TRUE(file.Ok());
    // The reader may choose another pixel format for the same colours, so the result is converted
    // before the comparison.
    EXPECT_EQ(QImage::fromData(file.Bytes, "PNG").convertToFormat(QImage::Format_RGB32), picture);
}

TEST_F(ImageWritersTest, FormatFollowsTheExtension) {
    const struct {
        const char* path;
        std::optional<TImageFormat> format;
    } cases[] = {
        {"a.bmp", TImageFormat::Bmp},
        {"dir.x/A.BMP", TImageFormat::Bmp},
        {"a.jpg", TImageFormat::Jpeg},
        {"a.JPEG", TImageFormat::Jpeg},
        {"a.png", TImageFormat::Png},
        {"a.gif", std::nullopt},
        {"bmp", std::nullopt},
        {"a.bmp.txt", std::nullopt},
        {"dir.bmp/picture", std::nullopt},
    };
    for (const auto& row : cases)
        EXPECT_EQ(ImageFormatForPath(QString::fromUtf8(row.path)), row.format) << row.path;
}

TEST_F(ImageWritersTest, WritingReplacesAnExistingFileAndLeavesNoTemporaryFiles) {
    const QString path = PathOf(QStringLiteral("picture.bmp"));
    // The longer contents go first, so any of the 1000 bytes left behind the five of "short" would
    // show.
    ASSERT_TRUE(ReplaceFileSafely(path, QByteArray(1000, 'x')).isEmpty());
    EXPECT_TRUE(ReplaceFileSafely(path, QByteArray("short")).isEmpty());
    EXPECT_EQ(ReadAll(path), QByteArray("short"));
    EXPECT_EQ(QDir(folder_.path()).entryList(QDir::Files), QStringList{"picture.bmp"});
}

TEST_F(ImageWritersTest, FailedWritesGiveTheReason) {
    ASSERT_TRUE(QDir(folder_.path()).mkdir(QStringLiteral("folder.bmp")));
    // Each reason here is a fragment to be found in the message, not the whole of it, since the
    // full text may include the temporary folder's path.
    const struct {
        QString path;
        QString reason;
    } cases[] = {
        {PathOf(QStringLiteral("folder.bmp")), QStringLiteral("папка")},
        {PathOf(QStringLiteral("missing/picture.bmp")), QStringLiteral("нет папки")},
        // Nobody, not even the superuser, may create files in /sys.
        {QStringLiteral("/sys/kvarelon-picture.bmp"),
         QStringLiteral("нет прав на запись в папку /sys")},
    };
    for (const auto& row : cases) {
        const QString reason = ReplaceFileSafely(row.path, QByteArray("data"));
        EXPECT_TRUE(reason.contains(row.reason)) << reason.toStdString();
    }
    // A failed write must leave no trace: nothing put inside the folder that holds the target's
    // name, no missing folder created on the way, and no file in /sys.
    EXPECT_TRUE(QDir(PathOf(QStringLiteral("folder.bmp"))).isEmpty());
    EXPECT_FALSE(QFile::exists(PathOf(QStringLiteral("missing"))));
    EXPECT_FALSE(QFile::exists(QStringLiteral("/sys/kvarelon-picture.bmp")));
}

} // namespace
} // namespace kvarelon
