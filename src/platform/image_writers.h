#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

#include <optional>

namespace kvarelon {

enum class TImageFormat { Bmp, Jpeg, Png };

// The file format named by a path's extension (.bmp, .jpg, .jpeg, .png, in any letter case).
std::optional<TImageFormat> ImageFormatForPath(const QString& path);

// A file's bytes, or the reason why they could not be made.
struct TEncodedImage {
    QByteArray Bytes;
    QString Error; // empty when the bytes are good

    bool Ok() const { return Error.isEmpty(); }
};

// A standard uncompressed Windows bitmap, 24 bits per pixel: a 14-byte file header, a 40-byte
// information header, then the rows bottom-up in blue, green, red order, each padded to a
// multiple of 4 bytes. The resolution is written as 96 pixels per inch.
TEncodedImage EncodeBmp(const QImage& image);

// A baseline JFIF file from the picture's 24-bit colour, compressed by libjpeg with its default
// parameters, quality 90 and the floating-point DCT, three components, not progressive: the
// same bytes as "cjpeg -dct float -quality 90" writes for the same pixels.
TEncodedImage EncodeJpeg(const QImage& image);

// A PNG file, as Qt writes it.
TEncodedImage EncodePng(const QImage& image);

TEncodedImage EncodeImage(const QImage& image, TImageFormat format);

// Writes the bytes to path as WriteWholeFile does (file_errors.h): an existing file is replaced
// only once every byte has reached the disk. Returns an empty text on success, otherwise the
// reason in Russian.
QString ReplaceFileSafely(const QString& path, const QByteArray& bytes);

} // namespace kvarelon
