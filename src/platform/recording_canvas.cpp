/*
 * Each drawing call becomes one entry holding its own copy of the current settings, so a later
 * change of pen or font leaves earlier entries alone; text entries also get a box measured with
 * the metrics below.
 */
#include "platform/recording_canvas.h"

namespace kvarelon {

void TRecordingCanvas::Rectangle(int x1, int y1, int x2, int y2) {
    ops_.push_back({TDrawKind::Rectangle, x1, y1, x2, y2, {}, Settings()});
}

void TRecordingCanvas::DrawLine(int x0, int y0, int x1, int y1) {
    ops_.push_back({TDrawKind::Line, x0, y0, x1, y1, {}, Settings()});
}

void TRecordingCanvas::TextOut(int x, int y, const QString& text) {
    ops_.push_back(
        {TDrawKind::Text, x, y, x + TextWidth(text), y + TextHeight(text), text, Settings()});
}

int TRecordingCanvas::TextWidth(const QString& text) {
    const int pixels = PointsToPixels(Settings().FontSize);
    // 11 / 20 of the height, rounded up: 16 pixels give 195 / 20 = 9, in bold 10.
    const int perChar = (pixels * 11 + 19) / 20 + (Settings().FontBold ? 1 : 0);
    return static_cast<int>(text.size()) * perChar;
}

int TRecordingCanvas::TextHeight(const QString&) {
    const int pixels = PointsToPixels(Settings().FontSize);
    return pixels + pixels / 4;
}

} // namespace kvarelon
