/*
 * Checks the table of export formats from the file name to the finished bytes. The first tests
 * cover the choice of a format by extension and the texts and filter positions built from the
 * table. The others draw a small picture through its Draw callback and hand it to each format's
 * encoder. A picture is filled in steps: size, background and callback first, then the pixels made
 * from them.
 */
#include "platform/export_formats.h"

#include <QImage>

#include <gtest/gtest.h>

#include <optional>

namespace kvarelon {
namespace {

TEST(ExportFormats, FormatFollowsTheExtension) {
    // Case does not matter, and only the last extension of the file's own name counts: "a.bmp.txt"
    // and "dir.bmp/picture" have no format, although ".bmp" occurs in both.
    const struct {
        const char* path;
        std::optional<TExportFormat> format;
    } cases[] = {
        {"a.bmp", TExportFormat::Bmp},  {"dir.x/A.BMP", TExportFormat::Bmp},
        {"a.jpg", TExportFormat::Jpeg}, {"a.JPEG", TExportFormat::Jpeg},
        {"a.png", TExportFormat::Png},  {"a.Pdf", TExportFormat::Pdf},
        {"a.gif", std::nullopt},        {"bmp", std::nullopt},
        {"a.bmp.txt", std::nullopt},    {"dir.bmp/picture", std::nullopt},
        {"a.jp", std::nullopt},
    };
    for (const auto& row : cases)
        EXPECT_EQ(ExportFormatForPath(QString::fromUtf8(row.path)), row.format) << row.path;
}

TEST(ExportFormats, TheExtensionsTheCommandLineNames) {
    EXPECT_EQ(ExportSuffixList(), QStringLiteral(".bmp, .jpg, .jpeg, .png или .pdf"));
    EXPECT_EQ(ExportSuffix(TExportFormat::Jpeg), QStringLiteral("jpg"));
    EXPECT_EQ(ExportSuffix(TExportFormat::Pdf), QStringLiteral("pdf"));
}

// The window's open dialog lists the list files first, then these, so that BMP is its third
// filter and JPEG its fourth.
TEST(ExportFormats, TheFiltersOfEachDialog) {
    EXPECT_EQ(ExportFilters(TExportDialog::Borrowed),
              QStringLiteral("Графические файлы (*.bmp)|*.bmp|Графические файлы (*.jpg)|*.jpg"));
    EXPECT_EQ(ExportFilters(TExportDialog::Own), QStringLiteral("Файлы PDF (*.pdf)|*.pdf"));
    // Positions count from 0 within one dialog's own filters, so BMP and PDF can both be 0: they
    // belong to different dialogs.
    EXPECT_EQ(ExportFilterPosition(TExportFormat::Bmp), 0);
    EXPECT_EQ(ExportFilterPosition(TExportFormat::Jpeg), 1);
    EXPECT_EQ(ExportFilterPosition(TExportFormat::Pdf), 0);
}

TEST(ExportFormats, PixelsShowTheBackgroundWhereNothingIsDrawn) {
    TExportPicture picture;
    picture.Size = QSize(6, 4);
    picture.Background = Rgb(10, 20, 30);
    picture.Draw = [](TCanvas& canvas) {
        canvas.SetPenColor(Rgb(200, 0, 0));
        canvas.SetBrushColor(Rgb(200, 0, 0));
        // The right and bottom edges are exclusive, which makes (2,2), checked below, the first
        // diagonal pixel left to the background.
        canvas.Rectangle(0, 0, 2, 2); // the pixels (0,0) to (1,1)
    };
    const QImage pixels = DrawPixels(picture);
    ASSERT_EQ(pixels.size(), QSize(6, 4));
    EXPECT_EQ(pixels.pixel(1, 1), qRgb(200, 0, 0));
    EXPECT_EQ(pixels.pixel(2, 2), qRgb(10, 20, 30));
    EXPECT_EQ(pixels.pixel(5, 3), qRgb(10, 20, 30));
}

// Each row's writer makes a file of its own format, known by the file's first bytes.
TEST(ExportFormats, EachRowWritesItsOwnFormat) {
    TExportPicture picture;
    picture.Size = QSize(8, 5);
    picture.Background = Rgb(255, 255, 255);
    picture.Title = QStringLiteral("Кварелон");
    picture.Draw = [](TCanvas&) {};
    // Must follow the assignments above, since the pixels are drawn from the picture's size,
    // background and callback.
    picture.Pixels = DrawPixels(picture);
    const struct {
        TExportFormat Format;
        QByteArray Start;
    } rows[] = {
        {TExportFormat::Bmp, "BM"},
        {TExportFormat::Jpeg, "\xFF\xD8\xFF"},
        {TExportFormat::Png, "\x89PNG"},
        {TExportFormat::Pdf, "%PDF-"},
    };
    for (const auto& row : rows) {
        const TEncodedImage file = ExportFormatRow(row.Format).Encode(picture);
        // Stops here on a failed encoding, as its bytes would say nothing about the format.
        ASSERT_TRUE(file.Ok()) << row.Start.toStdString();
        EXPECT_TRUE(file.Bytes.startsWith(row.Start)) << row.Start.toStdString();
    }
    // A format added to the table without a row here fails this count, so new formats cannot go
    // unchecked.
    EXPECT_EQ(ExportFormats().size(), std::size(rows));
}

} // namespace
} // namespace kvarelon
