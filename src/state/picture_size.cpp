/*
 * Converts between cell, window and picture sizes in whole pixels; a window size in the preset
 * table takes precedence over the general formula.
 */
#include "state/picture_size.h"

#include <algorithm>

namespace kvarelon {

const std::array<TCellPreset, 8> CellPresets{{
    {12, 18, QSize(490, 352)},
    {14, 21, QSize(555, 395)},
    {16, 24, QSize(645, 442)},
    {18, 27, QSize(710, 488)},
    {20, 30, QSize(800, 540)},
    {24, 36, QSize(930, 625)},
    {30, 45, QSize(1160, 764)},
    {40, 60, std::nullopt},
}};

std::optional<TCellPreset> FindCellPreset(int cellWidth, int cellHeight) {
    for (const TCellPreset& preset : CellPresets) {
        if (preset.CellWidth == cellWidth && preset.CellHeight == cellHeight)
            return preset;
    }
    return std::nullopt;
}

QPoint CentredPosition(QSize screen, QSize outer) {
    return QPoint(std::max(0, (screen.width() - outer.width()) / 2),
                  std::max(0, (screen.height() - outer.height()) / 2));
}

QSize ScreenFitCells(QSize screen) {
    // Both divisions truncate: 1920x1080 gives cells of 45x54.
    return QSize(screen.width() / 42, screen.height() / 20);
}

QSize OuterSizeForCells(int cellWidth, int cellHeight) {
    // 20x30 takes 800x540 from its preset, where the formula would give 830x553. 40x60 is a preset
    // without a window size, so it falls through to the formula: 1630x1033.
    const std::optional<TCellPreset> preset = FindCellPreset(cellWidth, cellHeight);
    if (preset && preset->WindowSize)
        return *preset->WindowSize;
    return QSize(40 * cellWidth + 30, 16 * cellHeight + 73);
}

QSize ExportedPictureSize(QSize outer) {
    // An 800x540 window gives a picture of 784x450.
    return QSize(outer.width() - ClassicWindowFrame.width(),
                 outer.height() - ClassicWindowFrame.height() - ExportTrimmedRows);
}

} // namespace kvarelon
