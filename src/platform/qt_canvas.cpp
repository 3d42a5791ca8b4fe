#include "platform/qt_canvas.h"

#include "platform/fonts.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPaintDevice>
#include <QPalette>
#include <QPen>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <utility>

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

// Fills the pixels from (left, top) to (right, bottom), both corners included; nothing when
// the span is empty.
void FillPixels(QPainter& painter, int left, int top, int right, int bottom, const QColor& colour) {
    if (left <= right && top <= bottom)
        painter.fillRect(QRect(QPoint(left, top), QPoint(right, bottom)), colour);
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

// A one-pixel line from (x0, y0) towards (x1, y1): the start pixel is drawn, the end pixel is not.
void DrawThinLine(QPainter& painter, int x0, int y0, int x1, int y1, const QColor& colour) {
    const int dx = x1 - x0;
    const int dy = y1 - y0;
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
            FillPixels(painter, x0 + from, y0 + minor, x0 + to, y0 + minor, colour);
        else
            FillPixels(painter, x0 + minor, y0 + from, x0 + minor, y0 + to, colour);
        first = last + 1;
    }
}

} // namespace

TQtCanvas::TQtCanvas(QPaintDevice& device) : painter_(&device) {
    painter_.setRenderHint(QPainter::Antialiasing, false);
    painter_.setRenderHint(QPainter::TextAntialiasing, true);
}

TQtCanvas::TQtCanvas(QPaintDevice& device, const QTransform& pictureToDevice, QRect clip)
    : TQtCanvas(device) {
    painter_.setTransform(pictureToDevice);
    painter_.setClipRect(clip);
}

TQtCanvas::~TQtCanvas() = default;

QFont TQtCanvas::CurrentFont() const {
    return MakeFont(Settings().FontName, Settings().FontSize, Settings().FontBold);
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
        FillPixels(painter_, x1 + After(width) + 1, y1 + After(width) + 1,
                   right - Before(width) - 1, bottom - Before(width) - 1,
                   ToQColor(Settings().BrushColor));
    }
    DrawLine(x1, y1, right, y1);
    DrawLine(right, y1, right, bottom);
    DrawLine(right, bottom, x1, bottom);
    DrawLine(x1, bottom, x1, y1);
}

void TQtCanvas::DrawLine(int x0, int y0, int x1, int y1) {
    const QColor colour = ToQColor(Settings().PenColor);
    const int width = PixelWidth(Settings().PenWidth);
    if (width == 1) {
        DrawThinLine(painter_, x0, y0, x1, y1, colour);
    } else if (width == 2 && y0 == y1) {
        // A band [y - 1, y] from the smaller end minus one to the larger end included,
        // whichever way the line runs.
        FillPixels(painter_, std::min(x0, x1) - Before(width), y0 - Before(width),
                   std::max(x0, x1) + After(width), y0 + After(width), colour);
    } else if (width == 2 && x0 == x1) {
        FillPixels(painter_, x0 - Before(width), std::min(y0, y1) - Before(width),
                   x0 + After(width), std::max(y0, y1) + After(width), colour);
    } else {
        // Slanted 2-pixel lines and wider pens are not used by the charts; Qt's round-capped
        // line comes close to the classic one.
        painter_.save();
        painter_.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter_.drawLine(x0, y0, x1, y1);
        painter_.restore();
    }
}

void TQtCanvas::TextOut(int x, int y, const QString& text) {
    const QFont font = CurrentFont();
    const QFontMetrics metrics(font, painter_.device());
    if (Settings().BrushStyle == TBrushStyle::Solid) {
        painter_.fillRect(
            QRect(x, y, metrics.horizontalAdvance(text), metrics.ascent() + metrics.descent()),
            ToQColor(Settings().BrushColor));
    }
    painter_.setFont(font);
    painter_.setPen(ToQColor(Settings().FontColor));
    painter_.drawText(QPoint(x, y + metrics.ascent()), text);
}

int TQtCanvas::TextWidth(const QString& text) {
    return QFontMetrics(CurrentFont(), painter_.device()).horizontalAdvance(text);
}

int TQtCanvas::TextHeight(const QString&) {
    const QFontMetrics metrics(CurrentFont(), painter_.device());
    return metrics.ascent() + metrics.descent();
}

TColor TQtCanvas::InfoBackground() const {
    const QColor colour = QGuiApplication::palette().color(QPalette::ToolTipBase);
    if (!colour.isValid())
        return DefaultInfoBackground;
    return Rgb(colour.red(), colour.green(), colour.blue());
}

} // namespace kvarelon
