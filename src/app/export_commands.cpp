#include "app/main_window.h"

#include "platform/image_writers.h"
#include "platform/qt_canvas.h"
#include "state/picture_size.h"

#include <QDir>
#include <QImage>
#include <QScopeGuard>

namespace kvarelon {

namespace {

constexpr int BmpFilterIndex = 3;  // "Графические файлы (*.bmp)"
constexpr int JpegFilterIndex = 4; // "Графические файлы (*.jpg)"
constexpr int ListFilterIndex = 2; // the list files, which the dialog serves otherwise

} // namespace

void TfmBior::BMP1Click() {
    ExportPicture(false);
}

void TfmBior::JPEG1Click() {
    ExportPicture(true);
}

// The picture is drawn from the state into an image as wide as the client area and 31 rows
// less high, by the same path as the window's paint, so other windows covering ours or a
// window partly off the screen never get into the file, and neither does the bottom panel.
// Returns true when a file was written.
bool TfmBior::ExportPicture(bool jpeg) {
    // However the command ends, the open dialog gets its title back and serves the list files
    // again.
    const QString previousTitle = openD.Title;
    const QString previousExtension = openD.DefaultExt;
    const auto restoreDialog = qScopeGuard([this, previousTitle, previousExtension] {
        openD.Kind = TFileDialog::TKind::Open;
        openD.Title = previousTitle;
        openD.FilterIndex = ListFilterIndex;
        openD.DefaultExt = previousExtension;
        openD.OverwritePrompt = false;
    });

    const QSize client = ClientSize();
    const QSize pictureSize(client.width(), client.height() - ExportTrimmedRows);
    if (pictureSize.width() <= 0 || pictureSize.height() <= 0) {
        toolkit_.ShowMessage(this, QStringLiteral("нет картинки для сохранения:\rокно слишком "
                                                  "мало"));
        return false;
    }

    RedrawChart();
    QImage picture(pictureSize, QImage::Format_RGB32);
    // What no drawing covers shows the window's background, as on the screen.
    picture.fill(palette().color(QPalette::Window));
    {
        TQtCanvas canvas(picture);
        canvas.SetSettings(canvasSettings_);
        PaintPicture(canvas);
        canvasSettings_ = canvas.Settings();
    }

    // The JPEG is compressed before the file is asked for, the bitmap is encoded after.
    TEncodedImage jpegFile;
    if (jpeg) {
        jpegFile = EncodeJpeg(picture);
        if (!jpegFile.Ok()) {
            toolkit_.ShowMessage(this, QStringLiteral("картинка не сохранена:\r") + jpegFile.Error);
            return false;
        }
    }

    openD.FilterIndex = jpeg ? JpegFilterIndex : BmpFilterIndex;
    openD.FileName.clear();
    openD.Title = jpeg ? QStringLiteral("JPG-файл для записи картинки:")
                       : QStringLiteral("BMP-файл для записи картинки:");
    // A name typed without an extension gets the format's own from the dialog itself, before
    // it asks whether to replace an existing file, so that the file replaced is the one the
    // user was asked about.
    openD.DefaultExt = jpeg ? QStringLiteral("jpg") : QStringLiteral("bmp");
    openD.OverwritePrompt = true;
    // The dialog writes a file: it says "Сохранить", and asks nothing about a new file.
    openD.Kind = TFileDialog::TKind::Save;
    if (!toolkit_.ExecuteFileDialog(this, openD))
        return false;
    const QString path = openD.FileName;
    return WritePicture(path, jpeg ? jpegFile : EncodeBmp(picture),
                        jpeg ? QStringLiteral("картинка сохранена в jpg-формате!")
                             : QStringLiteral("картинка сохранена в bmp-формате!"));
}

bool TfmBior::WritePicture(const QString& path, const TEncodedImage& file, const QString& success) {
    QString failure = file.Error;
    if (failure.isEmpty())
        failure = ReplaceFileSafely(path, file.Bytes);
    if (!failure.isEmpty()) {
        toolkit_.ShowMessage(this, QStringLiteral("картинка не сохранена в файл\r%1:\r%2")
                                       .arg(QDir::toNativeSeparators(path), failure));
        return false;
    }
    toolkit_.ShowMessage(this, success);
    return true;
}

} // namespace kvarelon
