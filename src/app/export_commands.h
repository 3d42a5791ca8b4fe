#pragma once

#include "platform/colour.h"

#include <QSize>
#include <QString>

#include <cstdint>
#include <optional>

class QWidget;

namespace kvarelon {

class TCanvas;
class TChartDocument;
class TChartSurface;
class TToolkit;
struct TEncodedImage;
enum class TExportFormat : std::uint8_t;
struct TExportFormatRow;

// The commands of "Вывод" on what the window shows: the picture as a BMP, JPEG or PDF file, the
// picture printed, and the critical moments of the biorhythm chart as an iCalendar file. The
// picture is the chart area's, drawn by the window's own drawing path.
class TExportCommands {
public:
    // window: the parent of the dialogs and messages, whose background and title a picture
    // takes.
    TExportCommands(QWidget& window, TChartSurface& surface, const TChartDocument& chart,
                    TToolkit& toolkit);

    // Asks for a file and writes the picture there in the format; true when it was written.
    bool ExportPicture(TExportFormat format);
    void PrintPicture();
    // Saves the critical moments of the biorhythm chart on the screen as an iCalendar file.
    void ExportCalendar();

private:
    // The file a picture goes to, asked for in the format's file dialog; nothing when cancelled.
    std::optional<QString> AskExportPath(const TExportFormatRow& row);
    // Writes an encoded picture to path and says how it went: the reason it failed, or
    // success. False when it failed.
    bool WritePicture(const QString& path, const TEncodedImage& file, const QString& success);
    // The size of the picture that the commands take from the window, or nothing (with a
    // message) when the window is too small to hold one.
    std::optional<QSize> PictureSize();
    // What no drawing of an exported picture covers: the window's background.
    TColor WindowBackground() const;

    QWidget& window_;
    TChartSurface& surface_;
    const TChartDocument& chart_;
    TToolkit& toolkit_;
};

} // namespace kvarelon
