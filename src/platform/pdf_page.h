#pragma once

#include "platform/canvas.h"
#include "platform/image_writers.h"

#include <QSize>
#include <QString>

#include <functional>

class QPagedPaintDevice;

namespace kvarelon {

// Draws a picture of pictureSize pixels on the current page of a paged device (a PDF writer,
// a printer), fitted into the page's printable area with its proportions kept and centred.
// The background colour fills the picture's rectangle first, then draw paints on a canvas in
// the picture's pixel coordinates, clipped to the picture. Everything stays vectors. False
// when the device would not be painted on (nothing was drawn), or the picture is empty.
bool DrawFittedPicture(QPagedPaintDevice& device, QSize pictureSize, TColor background,
                       const std::function<void(TCanvas&)>& draw);

// A PDF file of one A4 landscape page with 10 mm margins holding the picture, drawn by
// DrawFittedPicture. title goes into the document's information.
TEncodedImage EncodePdfPage(QSize pictureSize, TColor background, const QString& title,
                            const std::function<void(TCanvas&)>& draw);

} // namespace kvarelon
