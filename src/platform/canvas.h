#pragma once

#include "platform/colour.h"

#include <QString>

namespace kvarelon {

enum class TBrushStyle { Solid, Clear };

// What a drawing surface holds between operations: pen, brush and font.
// Nothing is restored by the drawing code; whatever draws next sets what it needs.
struct TCanvasSettings {
    TColor PenColor = clBlack;
    int PenWidth = 1;
    TColor BrushColor = clWhite;
    TBrushStyle BrushStyle = TBrushStyle::Solid;
    QString FontName = QStringLiteral("MS Sans Serif");
    int FontSize = 11; // points; pixel height = points * 96 / 72
    bool FontBold = false;
    TColor FontColor = Rgb(128, 128, 0);

    bool operator==(const TCanvasSettings&) const = default;
};

// The drawing surface as the charts use it, with the classic Windows pixel rules:
// - Rectangle(x1, y1, x2, y2) fills with the brush (unless it is clear) and outlines with
//   the pen; right and bottom edges are exclusive, so a 1-pixel pen covers x1..x2-1, y1..y2-1.
// - LineTo draws from the current position to (x, y), leaving out the end point.
// - TextOut puts the text's top-left corner at (x, y); a solid brush gives the text an
//   opaque box of TextWidth x TextHeight, a clear brush draws the glyphs only.
// - Setting the brush colour makes a clear brush solid again.
// Coordinates are integer pixels, x to the right, y downward.
class TCanvas {
public:
    virtual ~TCanvas() = default;

    const TCanvasSettings& Settings() const { return settings_; }
    void SetSettings(const TCanvasSettings& settings) { settings_ = settings; }

    void SetPenColor(TColor colour) { settings_.PenColor = colour; }
    void SetPenWidth(int width) { settings_.PenWidth = width; }
    void SetBrushColor(TColor colour) {
        settings_.BrushColor = colour;
        settings_.BrushStyle = TBrushStyle::Solid;
    }
    void SetBrushStyle(TBrushStyle style) { settings_.BrushStyle = style; }
    void SetFontName(const QString& name) { settings_.FontName = name; }
    void SetFontSize(int points) { settings_.FontSize = points; }
    void SetFontBold(bool bold) { settings_.FontBold = bold; }
    void SetFontColor(TColor colour) { settings_.FontColor = colour; }

    int PenX() const { return penX_; }
    int PenY() const { return penY_; }

    virtual void Rectangle(int x1, int y1, int x2, int y2) = 0;
    void MoveTo(int x, int y) {
        penX_ = x;
        penY_ = y;
    }
    void LineTo(int x, int y) {
        DrawLine(penX_, penY_, x, y);
        penX_ = x;
        penY_ = y;
    }
    virtual void TextOut(int x, int y, const QString& text) = 0;
    virtual int TextWidth(const QString& text) = 0;
    virtual int TextHeight(const QString& text) = 0;

    // The desktop's tooltip background colour (the brush the year caption stands on).
    virtual TColor InfoBackground() const { return DefaultInfoBackground; }

protected:
    // A line from (x0, y0) towards (x1, y1), the end point left out.
    virtual void DrawLine(int x0, int y0, int x1, int y1) = 0;

private:
    TCanvasSettings settings_;
    int penX_ = 0;
    int penY_ = 0;
};

// Pixel height of a font given in points, on a 96 dpi screen, rounded to nearest.
constexpr int PointsToPixels(int points) {
    return (points * 96 + 36) / 72;
}

} // namespace kvarelon
