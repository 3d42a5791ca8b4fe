#include "platform/pdf_page.h"

#include "platform/qt_canvas.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>

namespace kvarelon {

namespace {

// The PDF's user units are pixels of a 96 dpi screen, the unit the canvas sizes its fonts in.
constexpr int PdfResolution = 96;

} // namespace

bool DrawFittedPicture(QPagedPaintDevice& device, QSize pictureSize, TColor background,
                       const std::function<void(TCanvas&)>& draw) {
    if (pictureSize.width() <= 0 || pictureSize.height() <= 0)
        return false;
    // The printable area in device units; the device's origin is its top-left corner.
    const QRect page = device.pageLayout().paintRectPixels(device.logicalDpiX());
    const double scale = std::min(double(page.width()) / pictureSize.width(),
                                  double(page.height()) / pictureSize.height());
    const double left = (page.width() - scale * pictureSize.width()) / 2.0;
    const double top = (page.height() - scale * pictureSize.height()) / 2.0;
    QTransform toDevice;
    toDevice.translate(left, top);
    toDevice.scale(scale, scale);

    const QRect picture(QPoint(0, 0), pictureSize);
    TQtCanvas canvas(device, toDevice, picture);
    if (!canvas.Painting())
        return false;
    // What no drawing covers shows the background, as in the window. The drawing then starts
    // with the settings the canvas came with.
    const TCanvasSettings initial = canvas.Settings();
    canvas.SetPenColor(background);
    canvas.SetPenWidth(1);
    canvas.SetBrushColor(background);
    canvas.Rectangle(0, 0, pictureSize.width() + 1, pictureSize.height() + 1);
    canvas.SetSettings(initial);
    draw(canvas);
    return true;
}

TEncodedImage EncodePdfPage(QSize pictureSize, TColor background, const QString& title,
                            const std::function<void(TCanvas&)>& draw) {
    if (pictureSize.width() <= 0 || pictureSize.height() <= 0)
        return {{}, Failed(TFailureKind::EmptyPicture)};
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setResolution(PdfResolution);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape,
                                         QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter));
        writer.setTitle(title);
        writer.setCreator(QStringLiteral("Кварелон"));
        if (!DrawFittedPicture(writer, pictureSize, background, draw))
            return {{}, Failed(TFailureKind::PdfNotMade)};
    }
    if (bytes.isEmpty())
        return {{}, Failed(TFailureKind::PdfNotMade)};
    return {bytes, {}};
}

} // namespace kvarelon
