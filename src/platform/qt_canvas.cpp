#include "qt_canvas.h"

#include "fonts.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPaintDevice>
#include <QPalette>

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace kvarelon {

namespace {

QColor ToQColor(TColor colour)
{
    return QColor(RedOf(colour), GreenOf(colour), BlueOf(colour));
}

} // namespace

TQtCanvas::TQtCanvas(QPaintDevice& device) : painter_(&device)
{
    painter_.setRenderHint(QPainter::Antialiasing, false);
    painter_.setRenderHint(QPainter::TextAntialiasing, true);
}

TQtCanvas::~TQtCanvas() = default;

QFont TQtCanvas::CurrentFont() const
{
    return MakeFont(Settings().FontName, Settings().FontSize, Settings().FontBold);
}

void TQtCanvas::Rectangle(int x1, int y1, int x2, int y2)
{
    if (x1 > x2)
        std::swap(x1, x2);
    if (y1 > y2)
        std::swap(y1, y2);
    const TCanvasSettings& s = Settings();
    const QColor pen = ToQColor(s.PenColor);
    const int penWidth = std::max(1, s.PenWidth);
    // Outline: with a 1-pixel pen x1..x2-1 by y1..y2-1; wider pens grow outwards by
    // (width - 1) / 2 + ... as the classic one does: a 2-pixel pen covers x1-1..x2-1.
    const int grow = penWidth / 2;
    const int left = x1 - grow;
    const int top = y1 - grow;
    const int right = x2 - 1 + (penWidth - 1) / 2 - (penWidth % 2 == 0 ? 0 : 0);
    const int bottom = y2 - 1 + (penWidth - 1) / 2;
    // Too thin for an outline and a fill: nothing is drawn, as on the classic surface.
    if (x2 - x1 < 2 || y2 - y1 < 2) {
        if (penWidth < 2 || x2 - x1 < 1 || y2 - y1 < 1)
            return;
    }
    const int innerLeft = left + penWidth;
    const int innerTop = top + penWidth;
    const int innerRight = right - penWidth;
    const int innerBottom = bottom - penWidth;
    if (s.BrushStyle == TBrushStyle::Solid && innerRight >= innerLeft && innerBottom >= innerTop) {
        painter_.fillRect(QRect(QPoint(innerLeft, innerTop), QPoint(innerRight, innerBottom)),
                          ToQColor(s.BrushColor));
    }
    const int thickness = std::min({penWidth, right - left + 1, bottom - top + 1});
    painter_.fillRect(QRect(left, top, right - left + 1, thickness), pen);
    painter_.fillRect(QRect(left, bottom - thickness + 1, right - left + 1, thickness), pen);
    painter_.fillRect(QRect(left, top, thickness, bottom - top + 1), pen);
    painter_.fillRect(QRect(right - thickness + 1, top, thickness, bottom - top + 1), pen);
}

void TQtCanvas::DrawLine(int x0, int y0, int x1, int y1)
{
    const QColor pen = ToQColor(Settings().PenColor);
    const int width = std::max(1, Settings().PenWidth);
    if (width >= 2 && (x0 == x1 || y0 == y1)) {
        // A wide pen covers the band [c - 1, c] from min - 1 to max, end point included.
        if (y0 == y1) {
            const int from = std::min(x0, x1) - width / 2;
            const int to = std::max(x0, x1) + (width - 1) / 2;
            painter_.fillRect(QRect(from, y0 - width / 2, to - from + 1, width), pen);
        } else {
            const int from = std::min(y0, y1) - width / 2;
            const int to = std::max(y0, y1) + (width - 1) / 2;
            painter_.fillRect(QRect(x0 - width / 2, from, width, to - from + 1), pen);
        }
        return;
    }
    // Bresenham, start pixel drawn and end pixel left out.
    int dx = std::abs(x1 - x0);
    int dy = -std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1;
    const int sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    int x = x0;
    int y = y0;
    painter_.setPen(pen);
    while (x != x1 || y != y1) {
        painter_.fillRect(QRect(x, y, 1, 1), pen);
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
}

void TQtCanvas::TextOut(int x, int y, const QString& text)
{
    const QFont font = CurrentFont();
    painter_.setFont(font);
    const QFontMetrics metrics(font, painter_.device());
    if (Settings().BrushStyle == TBrushStyle::Solid) {
        painter_.fillRect(QRect(x, y, metrics.horizontalAdvance(text),
                                metrics.ascent() + metrics.descent()),
                          ToQColor(Settings().BrushColor));
    }
    painter_.setPen(ToQColor(Settings().FontColor));
    painter_.drawText(QPoint(x, y + metrics.ascent()), text);
}

int TQtCanvas::TextWidth(const QString& text)
{
    return QFontMetrics(CurrentFont(), painter_.device()).horizontalAdvance(text);
}

int TQtCanvas::TextHeight(const QString&)
{
    const QFontMetrics metrics(CurrentFont(), painter_.device());
    return metrics.ascent() + metrics.descent();
}

TColor TQtCanvas::InfoBackground() const
{
    const QColor colour = QGuiApplication::palette().color(QPalette::ToolTipBase);
    if (!colour.isValid())
        return DefaultInfoBackground;
    return Rgb(colour.red(), colour.green(), colour.blue());
}

} // namespace kvarelon
