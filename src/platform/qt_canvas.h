#pragma once

#include "platform/canvas.h"

#include <QFont>
#include <QPainter>

class QPaintDevice;

namespace kvarelon {

// The canvas over QPainter, drawing aliased with the classic Windows pixel rules on a widget
// or a QImage (RGB32). Fonts are mapped to the faces the program installs (see fonts.h),
// sized in pixels at 96 dpi whatever the device's resolution, with full hinting so that
// text widths match the classic ones.
class TQtCanvas : public TCanvas {
public:
    explicit TQtCanvas(QPaintDevice& device);
    // Draws through a transform from the picture's pixels to the device (a picture scaled onto
    // a page), clipped to the picture's rectangle clip. On a vector device (PDF, a printer)
    // every rectangle, line and text stays a vector.
    TQtCanvas(QPaintDevice& device, const QTransform& pictureToDevice, QRect clip);
    ~TQtCanvas() override;

    TQtCanvas(const TQtCanvas&) = delete;
    TQtCanvas& operator=(const TQtCanvas&) = delete;

    void Rectangle(int x1, int y1, int x2, int y2) override;
    void TextOut(int x, int y, const QString& text) override;
    int TextWidth(const QString& text) override;
    int TextHeight(const QString& text) override;
    TColor InfoBackground() const override;

protected:
    void DrawLine(int x0, int y0, int x1, int y1) override;

private:
    QFont CurrentFont() const;

    QPainter painter_;
};

} // namespace kvarelon
