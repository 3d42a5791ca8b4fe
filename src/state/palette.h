#pragma once

#include "state/chart_state.h"

#include <QString>

#include <optional>
#include <span>

namespace kvarelon {

enum class TPalette { Normal, Dark };

// One palette: the menu item that applies it, the word that names it on the command line and
// the nine colours it sets at once.
struct TPaletteEntry {
    TPalette Id = TPalette::Normal;
    const char* ItemName = ""; // object name of its item in the menu "Цвета"
    QString Caption;           // the item's caption, with its mnemonic
    QString Name;              // the word of "render --palette"
    TChartColours Colours;
};

// Every palette, in the order of the menu; the first is the start-up one.
std::span<const TPaletteEntry> Palettes();

// The table's entry of a palette.
const TPaletteEntry& PaletteEntry(TPalette palette);

// Sets all nine colours at once.
void ApplyPalette(TChartColours& colours, TPalette palette);

// The palette whose nine colours are all in force, or nothing once a colour was picked apart
// from them.
std::optional<TPalette> PaletteInForce(const TChartColours& colours);

} // namespace kvarelon
