#include "app/main_window.h"

#include "platform/pdf_page.h"
#include "state/picture_size.h"
#include "toolkit/printer_failure.h"

namespace kvarelon {

std::optional<QSize> TfmBior::PagePictureSize() {
    const QSize client = ClientSize();
    const QSize pictureSize(client.width(), client.height() - ExportTrimmedRows);
    if (pictureSize.width() <= 0 || pictureSize.height() <= 0) {
        toolkit_.ShowMessage(this, QStringLiteral("нет картинки для сохранения:\rокно слишком "
                                                  "мало"));
        return std::nullopt;
    }
    return pictureSize;
}

TColor TfmBior::WindowBackground() const {
    const QColor colour = palette().color(QPalette::Window);
    return Rgb(colour.red(), colour.green(), colour.blue());
}

// The same picture as the export takes from the window, drawn by the window's own drawing path
// on the page, scaled to fit it.
void TfmBior::PaintPageCanvas(TCanvas& canvas) {
    canvas.SetSettings(canvasSettings_);
    PaintPicture(canvas);
    canvasSettings_ = canvas.Settings();
}

void TfmBior::PrintPicture() {
    const std::optional<QSize> pictureSize = PagePictureSize();
    if (!pictureSize)
        return;
    RedrawChart();
    TFailure failure;
    const bool confirmed = toolkit_.ExecutePrintDialog(this, [&](QPagedPaintDevice& printer) {
        const bool painted =
            DrawFittedPicture(printer, *pictureSize, WindowBackground(),
                              [this](TCanvas& canvas) { PaintPageCanvas(canvas); });
        failure = PrinterFailure(printer, painted);
    });
    // A cancelled dialog printed nothing and is no failure.
    if (confirmed && !failure.Ok())
        toolkit_.ShowMessage(this, QStringLiteral("картинка не напечатана:\r") + failure.Reason());
}

} // namespace kvarelon
