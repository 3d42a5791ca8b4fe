#include "platform/qt_canvas.h"

#include "platform/fonts.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPaintDevice>
#include <QPalette>
#include <QPen>
#include <QStaticText>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

namespace kvarelon {

namespace {

QColor ToQColor(TColor colour) {
    return QColor(RedOf(colour), GreenOf(colour), BlueOf(colour));
}

// A pen of width 0 draws one pixel wide, as a cosmetic pen does.
int PixelWidth(int penWidth) {
    return std::max(1, penWidth);
}

// A line of width w through pixel column c covers c - Before(w) to c + After(w):
// a 2-pixel line covers [c - 1, c].
int Before(int width) {
    return width / 2;
}
int After(int width) {
    return (width - 1) / 2;
}

// Integer division rounding up, for a positive divisor.
std::int64_t DivideRoundingUp(std::int64_t numerator, std::int64_t denominator) {
    return numerator >= 0 ? (numerator + denominator - 1) / denominator : numerator / denominator;
}

// The minor coordinate of the step-th pixel of a line that moves `minorDelta` across while it
// makes `steps` steps along its major axis: the ideal position rounded to the nearest pixel,
// an exact half to the smaller coordinate (up or left). This tie rule gives the same pixels
// as the classic surface in all eight directions.
int MinorOffset(int step, int minorDelta, int steps) {
    return static_cast<int>(
        DivideRoundingUp(2 * std::int64_t{step} * minorDelta - steps, 2 * std::int64_t{steps}));
}

// The most texts a font keeps measured and laid out; names and captions come and go.
constexpr qsizetype MostKept = 4096;

} // namespace

TQtCanvas::TFontSlot::TFontSlot(const QString& name, int points, bool bold, QPaintDevice* device)
    : Name(name), Points(points), Bold(bold), DpiX(device->logicalDpiX()),
      DpiY(device->logicalDpiY()), Font(MakeFont(name, points, bold)), Metrics(Font, device),
      Ascent(Metrics.ascent()), Height(Metrics.ascent() + Metrics.descent()) {}

TQtCanvas::TQtCanvas(QPaintDevice& device) : painter_(&device) {
    painter_.setRenderHint(QPainter::Antialiasing, false);
    painter_.setRenderHint(QPainter::TextAntialiasing, true);
    if (device.devType() == QInternal::Image) {
        // The painter has detached the image already, so taking its bits copies nothing; the
        // raster painter writes to the same memory at once, so both kinds of writes keep
        // their order.
        auto& image = static_cast<QImage&>(device);
        if (image.format() == QImage::Format_RGB32 && image.devicePixelRatio() == 1.0 &&
            painter_.isActive()) {
            pixels_ = reinterpret_cast<std::uint32_t*>(image.bits());
            pixelsPerLine_ = image.bytesPerLine() / qsizetype{sizeof(std::uint32_t)};
            deviceWidth_ = image.width();
            deviceHeight_ = image.height();
        }
    }
}

TQtCanvas::TQtCanvas(QPaintDevice& device, const QTransform& pictureToDevice, QRect clip)
    : TQtCanvas(device) {
    painter_.setTransform(pictureToDevice);
    painter_.setClipRect(clip);
    // Pixels written straight into an image would miss the transform and the clip.
    pixels_ = nullptr;
}

TQtCanvas::~TQtCanvas() = default;

TQtCanvas::TFontSlot& TQtCanvas::CurrentFont() {
    const TCanvasSettings& settings = Settings();
    const auto matches = [&settings](const TFontSlot& slot) {
        return slot.Points == settings.FontSize && slot.Bold == settings.FontBold &&
               slot.Name == settings.FontName;
    };
    if (lastFont_ != nullptr && matches(*lastFont_))
        return *lastFont_;
    // A chart uses a handful of faces and sizes, the same on every redraw: they are kept for
    // the run. Slots never move, so the canvases may hold on to them.
    thread_local std::vector<std::unique_ptr<TFontSlot>> kept;
    QPaintDevice* device = painter_.device();
    const int dpiX = device->logicalDpiX();
    const int dpiY = device->logicalDpiY();
    for (const auto& slot : kept) {
        if (slot->DpiX == dpiX && slot->DpiY == dpiY && matches(*slot)) {
            lastFont_ = slot.get();
            return *slot;
        }
    }
    kept.push_back(std::make_unique<TFontSlot>(settings.FontName, settings.FontSize,
                                               settings.FontBold, device));
    lastFont_ = kept.back().get();
    return *lastFont_;
}

int TQtCanvas::WidthOf(TFontSlot& slot, const QString& text) {
    const auto found = slot.Widths.constFind(text);
    if (found != slot.Widths.constEnd())
        return *found;
    const int width = slot.Metrics.horizontalAdvance(text);
    if (slot.Widths.size() >= MostKept)
        slot.Widths.clear();
    slot.Widths.insert(text, width);
    return width;
}

void TQtCanvas::FillPixels(int left, int top, int right, int bottom, TColor colour) {
    if (left > right || top > bottom)
        return;
    // Large areas go to the painter, whose fill routine uses the widest stores the processor
    // has; the many small spans of a chart (lines, cell edges) are written directly, where
    // the painter's cost per call would outweigh the pixels.
    constexpr qint64 LargeArea = 4096;
    if (pixels_ == nullptr || qint64{right - left + 1} * (bottom - top + 1) >= LargeArea) {
        painter_.fillRect(QRect(QPoint(left, top), QPoint(right, bottom)), ToQColor(colour));
        return;
    }
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, deviceWidth_ - 1);
    bottom = std::min(bottom, deviceHeight_ - 1);
    if (left > right || top > bottom)
        return;
    const std::uint32_t pixel = qRgb(RedOf(colour), GreenOf(colour), BlueOf(colour));
    const qsizetype count = right - left + 1;
    for (int y = top; y <= bottom; ++y)
        std::fill_n(pixels_ + qsizetype{y} * pixelsPerLine_ + left, count, pixel);
}

// A one-pixel line from (x0, y0) towards (x1, y1): the start pixel is drawn, the end pixel is not.
void TQtCanvas::DrawThinLine(int x0, int y0, int x1, int y1, TColor colour) {
    const int dx = x1 - x0;
    const int dy = y1 - y0;
    // Horizontal and vertical lines are one span from the start up to the end left out.
    if (dy == 0) {
        if (dx > 0)
            FillPixels(x0, y0, x1 - 1, y0, colour);
        else if (dx < 0)
            FillPixels(x1 + 1, y0, x0, y0, colour);
        return;
    }
    if (dx == 0) {
        if (dy > 0)
            FillPixels(x0, y0, x0, y1 - 1, colour);
        else
            FillPixels(x0, y1 + 1, x0, y0, colour);
        return;
    }
    const bool alongX = std::abs(dx) >= std::abs(dy);
    const int majorDelta = alongX ? dx : dy;
    const int minorDelta = alongX ? dy : dx;
    const int steps = std::abs(majorDelta);
    const int direction = majorDelta > 0 ? 1 : -1;
    // Neighbouring pixels with the same minor coordinate form one run, filled at once.
    for (int first = 0; first < steps;) {
        const int minor = MinorOffset(first, minorDelta, steps);
        int last = first;
        while (last + 1 < steps && MinorOffset(last + 1, minorDelta, steps) == minor)
            ++last;
        const int from = std::min(first * direction, last * direction);
        const int to = std::max(first * direction, last * direction);
        if (alongX)
            FillPixels(x0 + from, y0 + minor, x0 + to, y0 + minor, colour);
        else
            FillPixels(x0 + minor, y0 + from, x0 + minor, y0 + to, colour);
        first = last + 1;
    }
}

void TQtCanvas::Rectangle(int x1, int y1, int x2, int y2) {
    if (x1 > x2)
        std::swap(x1, x2);
    if (y1 > y2)
        std::swap(y1, y2);
    if (x1 == x2 || y1 == y2)
        return;
    // The outline runs through the corner pixels (x1, y1) and (x2 - 1, y2 - 1) and is drawn
    // as four lines, so a wide pen grows it as it grows a line, and a rectangle of one pixel
    // draws nothing, as on the classic surface. The brush fills what the outline encloses.
    const int right = x2 - 1;
    const int bottom = y2 - 1;
    const int width = PixelWidth(Settings().PenWidth);
    if (Settings().BrushStyle == TBrushStyle::Solid) {
        FillPixels(x1 + After(width) + 1, y1 + After(width) + 1, right - Before(width) - 1,
                   bottom - Before(width) - 1, Settings().BrushColor);
    }
    DrawLine(x1, y1, right, y1);
    DrawLine(right, y1, right, bottom);
    DrawLine(right, bottom, x1, bottom);
    DrawLine(x1, bottom, x1, y1);
}

void TQtCanvas::DrawLine(int x0, int y0, int x1, int y1) {
    const TColor colour = Settings().PenColor;
    const int width = PixelWidth(Settings().PenWidth);
    if (width == 1) {
        DrawThinLine(x0, y0, x1, y1, colour);
    } else if (width == 2 && y0 == y1) {
        // A band [y - 1, y] from the smaller end minus one to the larger end included,
        // whichever way the line runs.
        FillPixels(std::min(x0, x1) - Before(width), y0 - Before(width),
                   std::max(x0, x1) + After(width), y0 + After(width), colour);
    } else if (width == 2 && x0 == x1) {
        FillPixels(x0 - Before(width), std::min(y0, y1) - Before(width), x0 + After(width),
                   std::max(y0, y1) + After(width), colour);
    } else {
        // Slanted 2-pixel lines and wider pens are not used by the charts; Qt's round-capped
        // line comes close to the classic one.
        painter_.save();
        painter_.setPen(QPen(ToQColor(colour), width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter_.drawLine(x0, y0, x1, y1);
        painter_.restore();
    }
}

void TQtCanvas::TextOut(int x, int y, const QString& text) {
    TFontSlot& font = CurrentFont();
    if (Settings().BrushStyle == TBrushStyle::Solid)
        FillPixels(x, y, x + WidthOf(font, text) - 1, y + font.Height - 1, Settings().BrushColor);
    if (painterFont_ != &font) {
        painter_.setFont(font.Font);
        painterFont_ = &font;
    }
    painter_.setPen(ToQColor(Settings().FontColor));
    painter_.drawStaticText(QPoint(x, y), LaidOut(font, text));
}

// Labels repeat from one redraw to the next, so each is laid out once for its font and kept.
const QStaticText& TQtCanvas::LaidOut(TFontSlot& font, const QString& text) {
    auto found = font.Texts.constFind(text);
    if (found != font.Texts.constEnd())
        return *found;
    if (font.Texts.size() >= MostKept)
        font.Texts.clear();
    QStaticText laidOut(text);
    laidOut.setTextFormat(Qt::PlainText);
    laidOut.setPerformanceHint(QStaticText::AggressiveCaching);
    laidOut.prepare(QTransform(), font.Font);
    return *font.Texts.insert(text, laidOut);
}

int TQtCanvas::TextWidth(const QString& text) {
    return WidthOf(CurrentFont(), text);
}

int TQtCanvas::TextHeight(const QString&) {
    return CurrentFont().Height;
}

TColor TQtCanvas::InfoBackground() const {
    const QColor colour = QGuiApplication::palette().color(QPalette::ToolTipBase);
    if (!colour.isValid())
        return DefaultInfoBackground;
    return Rgb(colour.red(), colour.green(), colour.blue());
}

} // namespace kvarelon
