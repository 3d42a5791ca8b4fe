#pragma once

#include "platform/canvas.h"
#include "platform/image_writers.h"

#include <QImage>
#include <QSize>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace kvarelon {

enum class TExportFormat : std::uint8_t { Bmp, Jpeg, Png, Pdf };

// A picture on its way into a file: its size in pixels, the background that no drawing covers,
// the title a document keeps, and how it is drawn. Pixels holds the picture drawn into an
// image (DrawPixels) for the formats that store pixels; a page draws it afresh as vectors.
struct TExportPicture {
    QSize Size;
    TColor Background = 0;
    QString Title;
    std::function<void(TCanvas&)> Draw;
    QImage Pixels;
};

// The picture drawn into an RGB32 image of its size, filled with its background first.
QImage DrawPixels(const TExportPicture& picture);

// Which file dialog asks for the file of a format in the window.
enum class TExportDialog : std::uint8_t {
    None,     // no menu item: written by the command line only
    Borrowed, // the window's open dialog, whose filter list holds this format's filter
    Own,      // a save dialog of its own, with this format's filter and "all files"
};

// One export format. Adding a format is adding a row to ExportFormats().
struct TExportFormatRow {
    TExportFormat Format;
    bool Page; // one page of a document with the picture as vectors, not pixels
    TExportDialog Dialog;
    const char* Caption;  // the item of the menu "Вывод"; empty without a menu item
    const char* Filter;   // "Description (*.ext)|*.ext" for a file dialog
    const char* Suffixes; // the extensions that name the format, space-separated; the first
                          // is given to a name typed without one
    const char* Title;    // the file dialog's title
    const char* Saved;    // the message once the file has been written
    // Before the file dialog is shown (the compression happens even when it is then
    // cancelled), or after it.
    bool EncodedBeforeAsking;
    // Offered by "Сохранить картинку…" of the days window, whose save dialog lists the filters
    // of these rows in the table's order.
    bool DaysWindow;
    TEncodedImage (*Encode)(const TExportPicture& picture);
};

std::span<const TExportFormatRow> ExportFormats();
const TExportFormatRow& ExportFormatRow(TExportFormat format);

// The format named by a path's extension, in any letter case.
std::optional<TExportFormat> ExportFormatForPath(const QString& path);

// Every extension a format is known by, with its dot: ".bmp, .jpg, .jpeg, .png или .pdf".
QString ExportSuffixList();

// The format's item of the menu "Вывод".
QString ExportCaption(TExportFormat format);

// The first extension of the format, without the dot.
QString ExportSuffix(TExportFormat format);

// The filters of the formats asked for in the given dialog, in the table's order, joined by "|".
QString ExportFilters(TExportDialog dialog);

// The 0-based position of the format's filter among ExportFilters(its dialog).
int ExportFilterPosition(TExportFormat format);

// The formats the days window saves its picture in, in the table's order.
std::vector<TExportFormat> DaysWindowFormats();

} // namespace kvarelon
