#pragma once

#include "platform/canvas.h"

#include <vector>

namespace kvarelon {

enum class TDrawKind { Rectangle, Line, Text };

// One drawing call with the settings that were in force when it was made.
struct TDrawOp {
    TDrawKind Kind;
    int X1 = 0, Y1 = 0, X2 = 0, Y2 = 0; // Text: top-left corner in X1, Y1
    QString Text;
    TCanvasSettings Settings;
};

// A canvas that keeps a list of what was drawn instead of pixels, for geometry tests.
// Its text metrics are made up but deterministic, so tests need no fonts:
// a character is (pixel height * 11 + 19) / 20 wide (one more when bold) and a line
// is pixel height + pixel height / 4 high.
class TRecordingCanvas : public TCanvas {
public:
    void Rectangle(int x1, int y1, int x2, int y2) override;
    void TextOut(int x, int y, const QString& text) override;
    int TextWidth(const QString& text) override;
    int TextHeight(const QString& text) override;

    const std::vector<TDrawOp>& Ops() const { return ops_; }
    void Clear() { ops_.clear(); }

protected:
    void DrawLine(int x0, int y0, int x1, int y1) override;

private:
    std::vector<TDrawOp> ops_;
};

} // namespace kvarelon
