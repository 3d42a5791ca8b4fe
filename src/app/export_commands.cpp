#include "app/export_commands.h"

#include "app/calendar_file.h"
#include "app/chart_document.h"
#include "app/chart_surface.h"
#include "app/file_commands.h"
#include "list/birth_checks.h"
#include "platform/export_formats.h"
#include "platform/file_errors.h"
#include "platform/pdf_page.h"
#include "rhythm/critical_moments.h"
#include "state/picture_size.h"
#include "toolkit/printer_failure.h"
#include "toolkit/toolkit.h"

#include <QDir>
#include <QFileInfo>
#include <QWidget>

namespace kvarelon {

namespace {

// The filters of a picture file dialog shaped as the list's open dialog: all files and the
// list files, then the picture formats.
constexpr int FirstExportFilterIndex = 3;

} // namespace

TExportCommands::TExportCommands(QWidget& window, TChartSurface& surface,
                                 const TChartDocument& chart, TToolkit& toolkit)
    : window_(window), surface_(surface), chart_(chart), toolkit_(toolkit) {}

std::optional<QSize> TExportCommands::PictureSize() {
    const QSize client = surface_.size();
    const QSize pictureSize(client.width(), client.height() - ExportTrimmedRows);
    if (pictureSize.width() <= 0 || pictureSize.height() <= 0) {
        toolkit_.ShowMessage(&window_, QStringLiteral("нет картинки для сохранения:\rокно "
                                                      "слишком мало"));
        return std::nullopt;
    }
    return pictureSize;
}

TColor TExportCommands::WindowBackground() const {
    const QColor colour = window_.palette().color(QPalette::Window);
    return Rgb(colour.red(), colour.green(), colour.blue());
}

// The picture is drawn from the state, as wide as the client area and 31 rows less high, by
// the same path as the window's paint, so other windows covering ours or a window partly off
// the screen never get into the file, and neither does the bottom panel. An image is drawn
// before the file is asked for; a page is drawn as vectors when it is written.
bool TExportCommands::ExportPicture(TExportFormat format) {
    const TExportFormatRow& row = ExportFormatRow(format);
    const std::optional<QSize> pictureSize = PictureSize();
    if (!pictureSize)
        return false;
    surface_.update();
    TExportPicture picture{*pictureSize, WindowBackground(), window_.windowTitle(),
                           [this](TCanvas& canvas) { surface_.PaintKeepingSettings(canvas); },
                           QImage()};
    if (!row.Page)
        picture.Pixels = DrawPixels(picture);

    TEncodedImage file;
    if (row.EncodedBeforeAsking) {
        file = row.Encode(picture);
        if (!file.Ok()) {
            toolkit_.ShowMessage(&window_, QStringLiteral("картинка не сохранена:\r") +
                                               file.Failure.Reason());
            return false;
        }
    }
    const std::optional<QString> path = AskExportPath(row);
    if (!path)
        return false;
    if (!row.EncodedBeforeAsking)
        file = row.Encode(picture);
    return WritePicture(*path, file, QString::fromUtf8(row.Saved));
}

// A format of the list's open dialog is asked for in a dialog shaped as that one, with the
// same filters and its own entry chosen; the list's dialog itself is left as it was. The
// others have a save dialog of their own, whose name typed without an extension gets the
// format's here. The first kind adds the extension itself, before it asks whether to replace
// an existing file, so that the file replaced is the one the user was asked about.
std::optional<QString> TExportCommands::AskExportPath(const TExportFormatRow& row) {
    const QString suffix = ExportSuffix(row.Format);
    TFileDialog dialog;
    dialog.Kind = TFileDialog::TKind::Save;
    dialog.Title = QString::fromUtf8(row.Title);
    if (row.Dialog == TExportDialog::Borrowed) {
        dialog.Filter =
            ListFileFilters() + QLatin1Char('|') + ExportFilters(TExportDialog::Borrowed);
        dialog.FilterIndex = FirstExportFilterIndex + ExportFilterPosition(row.Format);
        dialog.DefaultExt = suffix;
        dialog.OverwritePrompt = true;
        if (!toolkit_.ExecuteFileDialog(&window_, dialog))
            return std::nullopt;
        return dialog.FileName;
    }
    dialog.Filter = QString::fromUtf8(row.Filter) + QStringLiteral("|Все файлы (*.*)|*.*");
    dialog.FilterIndex = 1;
    dialog.DefaultExt = suffix;
    if (!toolkit_.ExecuteFileDialog(&window_, dialog))
        return std::nullopt;
    QString path = dialog.FileName;
    if (!QFileInfo(path).fileName().contains(QLatin1Char('.')))
        path += QLatin1Char('.') + suffix;
    return path;
}

bool TExportCommands::WritePicture(const QString& path, const TEncodedImage& file,
                                   const QString& success) {
    const TFailure failure = file.Ok() ? WriteWholeFile(path, file.Bytes) : file.Failure;
    if (!failure.Ok()) {
        toolkit_.ShowMessage(&window_, QStringLiteral("картинка не сохранена в файл\r%1:\r%2")
                                           .arg(QDir::toNativeSeparators(path), failure.Reason()));
        return false;
    }
    toolkit_.ShowMessage(&window_, success);
    return true;
}

// The same picture as the export takes from the window, drawn by the window's own drawing path
// on the page, scaled to fit it.
void TExportCommands::PrintPicture() {
    const std::optional<QSize> pictureSize = PictureSize();
    if (!pictureSize)
        return;
    surface_.update();
    TFailure failure;
    const bool confirmed = toolkit_.ExecutePrintDialog(&window_, [&](QPagedPaintDevice& printer) {
        const bool painted =
            DrawFittedPicture(printer, *pictureSize, WindowBackground(),
                              [this](TCanvas& canvas) { surface_.PaintKeepingSettings(canvas); });
        failure = PrinterFailure(printer, painted);
    });
    // A cancelled dialog printed nothing and is no failure.
    if (confirmed && !failure.Ok())
        toolkit_.ShowMessage(&window_,
                             QStringLiteral("картинка не напечатана:\r") + failure.Reason());
}

// The critical moments of the biorhythm chart on the screen (its person and target year) saved
// as an iCalendar file, the same file as "kvarelon critical --ics" writes.
void TExportCommands::ExportCalendar() {
    const TChartContent& shown = chart_.Content();
    if (shown.ChartMode != TChartMode::cmBiorhythm) {
        toolkit_.ShowMessage(&window_, QStringLiteral("сначала рассчитайте биоритмы:\rкалендарь "
                                                      "записывается для графика на экране"));
        return;
    }
    if (const std::optional<QString> refused = CheckCalendarYear(shown.Year)) {
        toolkit_.ShowMessage(&window_, *refused);
        return;
    }
    const TBirthData& birth = shown.BioBirth;
    // Birth data that fail the checks are never drawn, and give no person to write: an empty
    // calendar would replace a good file with nothing.
    const std::vector<TCriticalMoment> moments =
        CheckBiorhythmBirth(birth.Day, birth.Month, birth.Hour).isEmpty()
            ? CriticalMoments(birth, shown.BioName, shown.Year)
            : std::vector<TCriticalMoment>();
    if (moments.empty()) {
        toolkit_.ShowMessage(&window_, QStringLiteral("календарь не записан: на графике нет\r"
                                                      "человека с верной датой рождения"));
        return;
    }

    SaveCalendarFile(
        toolkit_, &window_, moments, QStringLiteral("kvarelon-%1.ics").arg(shown.Year),
        QStringLiteral("Кварелон: %1, критические дни %2").arg(shown.BioCaption).arg(shown.Year));
}

} // namespace kvarelon
