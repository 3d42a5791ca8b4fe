#pragma once

#include "platform/failure.h"

#include <QByteArray>
#include <QImage>
#include <QString>

namespace kvarelon {

// A file's bytes, or why they could not be made.
struct TEncodedImage {
    QByteArray Bytes;
    TFailure Failure; // Ok() when the bytes are good

    bool Ok() const { return Failure.Ok(); }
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

} // namespace kvarelon
