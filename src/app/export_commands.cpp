#include "app/main_window.h"

#include "platform/export_formats.h"
#include "platform/file_errors.h"

#include <QDir>
#include <QFileInfo>

namespace kvarelon {

namespace {

// The filters of a picture file dialog shaped as the list's open dialog: all files and the
// list files, then the picture formats.
constexpr int FirstExportFilterIndex = 3;

} // namespace

void TfmBior::ExportBmp() {
    ExportPicture(TExportFormat::Bmp);
}

void TfmBior::ExportJpeg() {
    ExportPicture(TExportFormat::Jpeg);
}

void TfmBior::ExportPdf() {
    ExportPicture(TExportFormat::Pdf);
}

// The picture is drawn from the state, as wide as the client area and 31 rows less high, by
// the same path as the window's paint, so other windows covering ours or a window partly off
// the screen never get into the file, and neither does the bottom panel. An image is drawn
// before the file is asked for; a page is drawn as vectors when it is written. Returns true
// when a file was written.
bool TfmBior::ExportPicture(TExportFormat format) {
    const TExportFormatRow& row = ExportFormatRow(format);
    const std::optional<QSize> pictureSize = PagePictureSize();
    if (!pictureSize)
        return false;
    RedrawChart();
    TExportPicture picture{*pictureSize, WindowBackground(), windowTitle(),
                           [this](TCanvas& canvas) { PaintPageCanvas(canvas); }, QImage()};
    if (!row.Page)
        picture.Pixels = DrawPixels(picture);

    TEncodedImage file;
    if (row.EncodedBeforeAsking) {
        file = row.Encode(picture);
        if (!file.Ok()) {
            toolkit_.ShowMessage(this, QStringLiteral("картинка не сохранена:\r") +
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
std::optional<QString> TfmBior::AskExportPath(const TExportFormatRow& row) {
    const QString suffix = ExportSuffix(row.Format);
    TFileDialog dialog;
    dialog.Kind = TFileDialog::TKind::Save;
    dialog.Title = QString::fromUtf8(row.Title);
    if (row.Dialog == TExportDialog::Borrowed) {
        dialog.Filter = ListFilters() + QLatin1Char('|') + ExportFilters(TExportDialog::Borrowed);
        dialog.FilterIndex = FirstExportFilterIndex + ExportFilterPosition(row.Format);
        dialog.DefaultExt = suffix;
        dialog.OverwritePrompt = true;
        if (!toolkit_.ExecuteFileDialog(this, dialog))
            return std::nullopt;
        return dialog.FileName;
    }
    dialog.Filter = QString::fromUtf8(row.Filter) + QStringLiteral("|Все файлы (*.*)|*.*");
    dialog.FilterIndex = 1;
    dialog.DefaultExt = suffix;
    if (!toolkit_.ExecuteFileDialog(this, dialog))
        return std::nullopt;
    QString path = dialog.FileName;
    if (!QFileInfo(path).fileName().contains(QLatin1Char('.')))
        path += QLatin1Char('.') + suffix;
    return path;
}

bool TfmBior::WritePicture(const QString& path, const TEncodedImage& file, const QString& success) {
    const TFailure failure = file.Ok() ? WriteWholeFile(path, file.Bytes) : file.Failure;
    if (!failure.Ok()) {
        toolkit_.ShowMessage(this, QStringLiteral("картинка не сохранена в файл\r%1:\r%2")
                                       .arg(QDir::toNativeSeparators(path), failure.Reason()));
        return false;
    }
    toolkit_.ShowMessage(this, success);
    return true;
}

} // namespace kvarelon
