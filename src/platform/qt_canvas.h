#pragma once

#include "platform/canvas.h"

#include <QFont>
#include <QFontMetrics>
#include <QHash>
#include <QPainter>
#include <QStaticText>

#include <cstdint>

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

    // False when the device refused the painter (a printer that did not start, a file that
    // could not be opened): nothing drawn reaches it.
    bool Painting() const { return painter_.isActive(); }

    void Rectangle(int x1, int y1, int x2, int y2) override;
    void TextOut(int x, int y, const QString& text) override;
    int TextWidth(const QString& text) override;
    int TextHeight(const QString& text) override;
    TColor InfoBackground() const override;

protected:
    void DrawLine(int x0, int y0, int x1, int y1) override;

private:
    // A face, size and weight resolved once with its metrics for a device resolution, and kept
    // for the whole run (one set per thread): the widths of the texts measured in it and the
    // texts laid out in it, so that a label is measured and shaped once, not on every redraw.
    struct TFontSlot {
        TFontSlot(const QString& name, int points, bool bold, QPaintDevice* device);

        QString Name;
        int Points = 0;
        bool Bold = false;
        int DpiX = 0;
        int DpiY = 0;
        QFont Font;
        QFontMetrics Metrics;
        int Ascent = 0;
        int Height = 0;
        QHash<QString, int> Widths;
        QHash<QString, QStaticText> Texts;
    };

    TFontSlot& CurrentFont();
    static int WidthOf(TFontSlot& slot, const QString& text);
    static const QStaticText& LaidOut(TFontSlot& font, const QString& text);
    // Fills the pixels from (left, top) to (right, bottom), both corners included.
    void FillPixels(int left, int top, int right, int bottom, TColor colour);
    void DrawThinLine(int x0, int y0, int x1, int y1, TColor colour);

    QPainter painter_;
    // The pixels of a 32-bit QImage drawn on, written directly for filled spans; null on any
    // other device, which is filled through the painter.
    std::uint32_t* pixels_ = nullptr;
    qsizetype pixelsPerLine_ = 0;
    int deviceWidth_ = 0;
    int deviceHeight_ = 0;
    TFontSlot* lastFont_ = nullptr;    // the slot CurrentFont found last
    TFontSlot* painterFont_ = nullptr; // the slot whose font the painter holds
};

} // namespace kvarelon
