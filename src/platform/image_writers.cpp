#include "platform/image_writers.h"

#include "platform/file_errors.h"

#include <QBuffer>
#include <QFileInfo>

// jpeglib.h needs size_t and FILE declared before it.
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include <jpeglib.h>
// After jpeglib.h, which it needs.
#include <jerror.h>

namespace kvarelon {

namespace {

// 96 pixels per inch in pixels per metre, rounded.
constexpr std::int32_t PixelsPerMetre = 3780;
constexpr int JpegQuality = 90;

void PutLe16(QByteArray& bytes, int offset, std::uint16_t value) {
    bytes[offset] = static_cast<char>(value & 0xFF);
    bytes[offset + 1] = static_cast<char>((value >> 8) & 0xFF);
}

void PutLe32(QByteArray& bytes, int offset, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
        bytes[offset + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

QString EmptyPictureError() {
    return QStringLiteral("картинка пуста");
}

// Everything that libjpeg changes while it compresses lives on the heap, so that it keeps
// its value across the long jump by which an error leaves the library. The compressed bytes
// gather in a block that the job owns and enlarges itself: libjpeg's own memory destination
// tells where its block is only at the end, so after an error it could be neither found nor
// freed safely.
struct TJpegJob {
    jpeg_compress_struct Info{};
    jpeg_error_mgr ErrorManager{};
    jpeg_destination_mgr Destination{};
    std::jmp_buf Jump{};
    char Message[JMSG_LENGTH_MAX]{};
    unsigned char* Buffer = nullptr;
    std::size_t Capacity = 0; // bytes allocated at Buffer
    std::size_t Size = 0;     // bytes written, known when the compression has finished
    bool Created = false;

    ~TJpegJob() {
        if (Created)
            jpeg_destroy_compress(&Info);
        std::free(Buffer);
    }
};

TJpegJob& JobOf(void* clientData) {
    return *static_cast<TJpegJob*>(clientData);
}

// libjpeg's default error exit ends the process; this one returns to the caller instead.
[[noreturn]] void LeaveOnJpegError(j_common_ptr info) {
    TJpegJob& job = JobOf(info->client_data);
    (*info->err->format_message)(info, job.Message);
    std::longjmp(job.Jump, 1);
}

// Makes the block size bytes large, or leaves through the error exit.
void ResizeJpegBlock(j_compress_ptr info, std::size_t size) {
    TJpegJob& job = JobOf(info->client_data);
    auto* block = static_cast<unsigned char*>(std::realloc(job.Buffer, size));
    if (!block) {
        info->err->msg_code = JERR_OUT_OF_MEMORY;
        info->err->msg_parm.i[0] = 10;
        (*info->err->error_exit)(reinterpret_cast<j_common_ptr>(info));
    }
    job.Buffer = block;
    job.Destination.next_output_byte = block + job.Capacity;
    job.Destination.free_in_buffer = size - job.Capacity;
    job.Capacity = size;
}

void StartJpegOutput(j_compress_ptr info) {
    ResizeJpegBlock(info, 64 * 1024);
}

// Called when the block is full: doubles it.
boolean GrowJpegOutput(j_compress_ptr info) {
    ResizeJpegBlock(info, 2 * JobOf(info->client_data).Capacity);
    return TRUE;
}

void FinishJpegOutput(j_compress_ptr info) {
    TJpegJob& job = JobOf(info->client_data);
    job.Size = job.Capacity - job.Destination.free_in_buffer;
}

// Warnings are not shown anywhere.
void IgnoreJpegMessage(j_common_ptr) {}

// Runs libjpeg on rows of packed 8-bit red, green, blue. Returns false on error, with the
// library's message in job.Message. Nothing with a destructor may live in this function,
// since an error leaves it by a long jump.
bool CompressRgbRows(TJpegJob& job, const QImage& rgb) {
    job.Info.err = jpeg_std_error(&job.ErrorManager);
    job.ErrorManager.error_exit = LeaveOnJpegError;
    job.ErrorManager.output_message = IgnoreJpegMessage;
    job.Info.client_data = &job;
    if (setjmp(job.Jump) != 0)
        return false;

    jpeg_create_compress(&job.Info);
    job.Created = true;
    job.Destination.init_destination = StartJpegOutput;
    job.Destination.empty_output_buffer = GrowJpegOutput;
    job.Destination.term_destination = FinishJpegOutput;
    job.Info.dest = &job.Destination;
    job.Info.image_width = static_cast<JDIMENSION>(rgb.width());
    job.Info.image_height = static_cast<JDIMENSION>(rgb.height());
    job.Info.input_components = 3;
    job.Info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&job.Info);
    jpeg_set_quality(&job.Info, JpegQuality, TRUE);
    job.Info.dct_method = JDCT_FLOAT;
    jpeg_start_compress(&job.Info, TRUE);
    while (job.Info.next_scanline < job.Info.image_height) {
        // libjpeg takes non-const rows but only reads them.
        JSAMPROW row =
            const_cast<JSAMPROW>(rgb.constScanLine(static_cast<int>(job.Info.next_scanline)));
        jpeg_write_scanlines(&job.Info, &row, 1);
    }
    jpeg_finish_compress(&job.Info);
    return true;
}

} // namespace

std::optional<TImageFormat> ImageFormatForPath(const QString& path) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("bmp"))
        return TImageFormat::Bmp;
    if (suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg"))
        return TImageFormat::Jpeg;
    if (suffix == QLatin1String("png"))
        return TImageFormat::Png;
    return std::nullopt;
}

TEncodedImage EncodeBmp(const QImage& image) {
    if (image.isNull() || image.width() <= 0 || image.height() <= 0)
        return {{}, EmptyPictureError()};
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    const int width = rgb.width();
    const int height = rgb.height();
    const qint64 rowSize = (static_cast<qint64>(width) * 3 + 3) / 4 * 4;
    const qint64 pixelBytes = rowSize * height;
    constexpr int headersSize = 14 + 40;
    if (headersSize + pixelBytes > 0x7FFFFFFF)
        return {{}, QStringLiteral("картинка слишком велика для BMP-файла")};

    QByteArray bytes(static_cast<qsizetype>(headersSize + pixelBytes), '\0');
    bytes[0] = 'B';
    bytes[1] = 'M';
    PutLe32(bytes, 2, static_cast<std::uint32_t>(bytes.size()));
    PutLe32(bytes, 10, headersSize); // offset of the pixels
    PutLe32(bytes, 14, 40);          // size of the information header
    PutLe32(bytes, 18, static_cast<std::uint32_t>(width));
    PutLe32(bytes, 22, static_cast<std::uint32_t>(height)); // positive: rows run bottom-up
    PutLe16(bytes, 26, 1);                                  // planes
    PutLe16(bytes, 28, 24);                                 // bits per pixel
    PutLe32(bytes, 30, 0);                                  // no compression
    PutLe32(bytes, 34, static_cast<std::uint32_t>(pixelBytes));
    PutLe32(bytes, 38, PixelsPerMetre);
    PutLe32(bytes, 42, PixelsPerMetre);

    char* out = bytes.data() + headersSize;
    for (int y = height - 1; y >= 0; --y) {
        const uchar* in = rgb.constScanLine(y);
        char* row = out;
        for (int x = 0; x < width; ++x) {
            row[0] = static_cast<char>(in[3 * x + 2]);
            row[1] = static_cast<char>(in[3 * x + 1]);
            row[2] = static_cast<char>(in[3 * x]);
            row += 3;
        }
        out += rowSize;
    }
    return {bytes, {}};
}

TEncodedImage EncodeJpeg(const QImage& image) {
    if (image.isNull() || image.width() <= 0 || image.height() <= 0)
        return {{}, EmptyPictureError()};
    if (image.width() > JPEG_MAX_DIMENSION || image.height() > JPEG_MAX_DIMENSION)
        return {{}, QStringLiteral("картинка слишком велика для JPEG-файла")};
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    const auto job = std::make_unique<TJpegJob>();
    if (!CompressRgbRows(*job, rgb))
        return {{},
                QStringLiteral("ошибка сжатия JPEG: %1").arg(QString::fromLocal8Bit(job->Message))};
    return {
        QByteArray(reinterpret_cast<const char*>(job->Buffer), static_cast<qsizetype>(job->Size)),
        {}};
}

TEncodedImage EncodePng(const QImage& image) {
    if (image.isNull() || image.width() <= 0 || image.height() <= 0)
        return {{}, EmptyPictureError()};
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.convertToFormat(QImage::Format_RGB32).save(&buffer, "PNG"))
        return {{}, QStringLiteral("ошибка записи PNG")};
    return {bytes, {}};
}

TEncodedImage EncodeImage(const QImage& image, TImageFormat format) {
    switch (format) {
    case TImageFormat::Bmp:
        return EncodeBmp(image);
    case TImageFormat::Jpeg:
        return EncodeJpeg(image);
    case TImageFormat::Png:
        return EncodePng(image);
    }
    return {{}, QStringLiteral("неизвестный формат картинки")};
}

QString ReplaceFileSafely(const QString& path, const QByteArray& bytes) {
    return WriteWholeFile(path, bytes).Reason;
}

} // namespace kvarelon
