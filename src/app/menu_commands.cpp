// The window's own commands: the palettes, the colours and the picture size, and "О программе".

#include "app/main_window.h"

#include "cli/command_line.h"
#include "state/palette.h"
#include "state/picture_size.h"

namespace kvarelon {

void TfmBior::PaletteClick(TPalette palette) {
    ApplyPalette(state_, palette);
    LookChanged();
}

// The colour dialog opens showing the colour last confirmed in it by any of the pickers
// (black before the first confirmation), not the element's own colour. Cancelling leaves the
// element as it was.
void TfmBior::PickColor(TColor TChartColours::*field) {
    TColor colour = colorDialogColor_;
    if (toolkit_.ExecuteColorDialog(this, colour)) {
        colorDialogColor_ = colour;
        state_.*field = colour;
    }
    LookChanged();
}

void TfmBior::SizeToWindow() {
    state_.FixedSize = false;
    FitCellsToWindow(state_, ChartOuterSize());
    LookChanged();
}

// The window keeps its size and place, so a picture larger than the window is clipped.
void TfmBior::SizeToScreen() {
    const QSize cells = ScreenFitCells(toolkit_.ScreenSize());
    state_.FixedSize = true;
    state_.CellWidth = static_cast<std::uint16_t>(cells.width());
    state_.CellHeight = static_cast<std::uint16_t>(cells.height());
    LookChanged();
}

// presetIndex 0 to 7 in menu order. The window takes the preset's outer size even where the
// screen is smaller, and is centred with left and top not below 0.
void TfmBior::CellPresetClick(int presetIndex) {
    if (presetIndex < 0 || presetIndex >= static_cast<int>(CellPresets.size()))
        return;
    const TCellPreset& preset = CellPresets[static_cast<std::size_t>(presetIndex)];
    state_.FixedSize = true;
    state_.CellWidth = preset.CellWidth;
    state_.CellHeight = preset.CellHeight;
    if (preset.WindowSize) {
        const QSize outer = *preset.WindowSize;
        const QPoint position = CentredPosition(toolkit_.ScreenSize(), outer);
        PlaceWithFrame(*this, [this, outer, position] {
            SetOuterSize(*this, outer);
            SetOuterPosition(*this, position.x(), position.y());
        });
    }
    LookChanged();
}

// Freezes the current cell size; the picture does not change, so nothing is redrawn.
void TfmBior::KeepCurrentSize() {
    state_.FixedSize = true;
}

void TfmBior::ShowAbout() {
    // The version is the one "kvarelon --version" prints.
    toolkit_.ShowMessage(this, QStringLiteral("Кварелон %1: биоритмы и совместимость. "
                                              "Авторы: команда разработчиков Кварелона.")
                                   .arg(ProgramVersion()));
}

} // namespace kvarelon
