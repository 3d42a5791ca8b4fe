/*
 * Answers questions about the export formats from one constant table: captions, dialog filters,
 * suffixes and the function that encodes a picture. The lookups scan the table from the top, so
 * the order of its rows is also the order of filters and suffixes shown to the user. A picture for
 * a pixel format first goes through DrawPixels, whose image the caller stores in Pixels before
 * calling the row's Encode; the PDF row runs the picture's Draw function instead.
 */
#include "platform/export_formats.h"

#include "platform/pdf_page.h"
#include "platform/qt_canvas.h"

#include <QFileInfo>
#include <QStringList>

#include <algorithm>
#include <iterator>

namespace kvarelon {

namespace {

// The first row doubles as the fallback of ExportFormatRow. The lambdas capture nothing, which
// lets them convert to the plain function pointer Encode.
constexpr TExportFormatRow Formats[] = {
    {TExportFormat::Bmp, false, TExportDialog::Borrowed, "в формат &BMP",
     "Графические файлы (*.bmp)|*.bmp", "bmp",
     "BMP-файл для записи картинки:", "картинка сохранена в bmp-формате!", false, false,
     [](const TExportPicture& picture) { return EncodeBmp(picture.Pixels); }},
    {TExportFormat::Jpeg, false, TExportDialog::Borrowed, "в формат &JPEG",
     "Графические файлы (*.jpg)|*.jpg", "jpg jpeg",
     "JPG-файл для записи картинки:", "картинка сохранена в jpg-формате!", true, false,
     [](const TExportPicture& picture) { return EncodeJpeg(picture.Pixels); }},
    {TExportFormat::Png, false, TExportDialog::None, "", "Файлы PNG (*.png)|*.png", "png",
     "PNG-файл для записи картинки:", "картинка сохранена в png-формате!", false, true,
     [](const TExportPicture& picture) { return EncodePng(picture.Pixels); }},
    {TExportFormat::Pdf, true, TExportDialog::Own, "в формат &PDF", "Файлы PDF (*.pdf)|*.pdf",
     "pdf", "PDF-файл для записи картинки:", "картинка сохранена в pdf-формате!", false, true,
     [](const TExportPicture& picture) {
         return EncodePdfPage(picture.Size, picture.Background, picture.Title, picture.Draw);
     }},
};

// "jpg jpeg" gives two entries. Empty parts are dropped, so an empty suffix never matches a row.
QStringList SuffixesOf(const TExportFormatRow& row) {
    return QString::fromUtf8(row.Suffixes).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

} // namespace

QImage DrawPixels(const TExportPicture& picture) {
    QImage image(picture.Size, QImage::Format_RGB32);
    // A new QImage has indeterminate pixels, so the fill comes before the drawing. The channels
    // are passed one by one because TColor keeps red in the low byte, where Qt's own colour value
    // keeps blue.
    image.fill(
        QColor(RedOf(picture.Background), GreenOf(picture.Background), BlueOf(picture.Background)));
    TQtCanvas canvas(image);
    picture.Draw(canvas);
    return image;
}

std::span<const TExportFormatRow> ExportFormats() {
    return Formats;
}

const TExportFormatRow& ExportFormatRow(TExportFormat format) {
    const auto* const row = std::find_if(std::begin(Formats), std::end(Formats),
                                         [format](const auto& r) { return r.Format == format; });
    return row != std::end(Formats) ? *row : Formats[0];
}

std::optional<TExportFormat> ExportFormatForPath(const QString& path) {
    // Only the part after the last dot counts: "chart.old.PNG" gives "png". A path without an
    // extension gives an empty suffix and ends in nullopt.
    const QString suffix = QFileInfo(path).suffix().toLower();
    for (const TExportFormatRow& row : Formats) {
        if (SuffixesOf(row).contains(suffix))
            return row.Format;
    }
    return std::nullopt;
}

QString ExportSuffixList() {
    QStringList suffixes;
    for (const TExportFormatRow& row : Formats) {
        for (const QString& suffix : SuffixesOf(row))
            suffixes << QLatin1Char('.') + suffix;
    }
    // The last suffix is taken off to be joined by "или" instead of a comma. takeLast needs a
    // non-empty list, which the table's rows provide.
    const QString last = suffixes.takeLast();
    return suffixes.join(QStringLiteral(", ")) + QStringLiteral(" или ") + last;
}

QString ExportCaption(TExportFormat format) {
    return QString::fromUtf8(ExportFormatRow(format).Caption);
}

QString ExportSuffix(TExportFormat format) {
    return SuffixesOf(ExportFormatRow(format)).value(0);
}

QString ExportFilters(TExportDialog dialog) {
    QStringList filters;
    for (const TExportFormatRow& row : Formats) {
        if (row.Dialog == dialog)
            filters << QString::fromUtf8(row.Filter);
    }
    // Each filter already has a "|" between its description and its pattern, so the joined text
    // alternates between the two.
    return filters.join(QLatin1Char('|'));
}

// Counts the rows above the format that share its dialog, matching the order in which
// ExportFilters joins them. For Jpeg, the Bmp row counts and the result is 1; for Pdf, no earlier
// row has a dialog of its own and the result is 0.
int ExportFilterPosition(TExportFormat format) {
    const TExportDialog dialog = ExportFormatRow(format).Dialog;
    int position = 0;
    for (const TExportFormatRow& row : Formats) {
        if (row.Format == format)
            break;
        if (row.Dialog == dialog)
            ++position;
    }
    return position;
}

// With the present rows this gives Png, then Pdf.
std::vector<TExportFormat> DaysWindowFormats() {
    std::vector<TExportFormat> formats;
    for (const TExportFormatRow& row : Formats) {
        if (row.DaysWindow)
            formats.push_back(row.Format);
    }
    return formats;
}

} // namespace kvarelon
