#pragma once

#include <QPoint>
#include <QSize>

#include <array>
#include <cstdint>
#include <optional>

namespace kvarelon {

// One of the eight fixed cell sizes of the menu "Размер". The window size is the outer one
// (frame, caption and menu included); the largest preset leaves the window as it is.
struct TCellPreset {
    std::uint16_t CellWidth = 0;
    std::uint16_t CellHeight = 0;
    std::optional<QSize> WindowSize;
};

// In menu order, "клетка 12x18" to "клетка 40x60".
extern const std::array<TCellPreset, 8> CellPresets;

// The preset with exactly this cell size, if there is one.
std::optional<TCellPreset> FindCellPreset(int cellWidth, int cellHeight);

// Top-left corner of a window of the given outer size centred on the screen, with truncating
// division; a window larger than the screen is put at 0 on that axis, never at a negative one.
QPoint CentredPosition(QSize screen, QSize outer);

// The cell size of "По размеру экрана": screen width div 42 by screen height div 20.
QSize ScreenFitCells(QSize screen);

// Rows at the bottom of the client area that the exported picture leaves out: the 27-pixel
// bottom panel and the 4 rows of picture just above it.
constexpr int ExportTrimmedRows = 31;

// The frame that a classic window puts around its client area, the menu bar included:
// 8-pixel borders, a 23-pixel caption and a 20-pixel menu bar.
constexpr QSize ClassicWindowFrame{16, 59};

// The outer window size that shows cells of the given size: the preset's window where the
// preset table has one, otherwise 40 cells plus 30 pixels across and 16 rows plus 73 down,
// the inverse of fitting the cells to the window.
QSize OuterSizeForCells(int cellWidth, int cellHeight);

// The picture that the export writes for a main window of the given outer size on a classic
// frame: the client area less the trimmed rows. Either side may come out 0 or negative for a
// window too small to hold a picture.
QSize ExportedPictureSize(QSize outer);

} // namespace kvarelon
