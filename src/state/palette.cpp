/*
 * Keeps the palettes in one constant table and answers each query by walking it from the front, by
 * id or by comparing colours. Applying a palette only copies its colours into the caller's object;
 * no record of the choice is kept, so the palette in force is worked out afterwards from the
 * colours themselves.
 */
#include "state/palette.h"

#include <array>

namespace kvarelon {

namespace {

// Colours in the order of TChartColours: flag stick, background, table, grid, labels, names,
// physical, emotional, intellectual.
TChartColours ColoursFromHex(const std::array<std::uint32_t, 9>& hex) {
    // Position alone ties a number to its field, so two swapped values would still compile and
    // just paint wrongly.
    TChartColours colours;
    colours.FlagStickColor = FromHex(hex[0]);
    colours.BackColor = FromHex(hex[1]);
    colours.TableColor = FromHex(hex[2]);
    colours.GridColor = FromHex(hex[3]);
    colours.LabelColor = FromHex(hex[4]);
    colours.NameColor = FromHex(hex[5]);
    colours.PhysColor = FromHex(hex[6]);
    colours.EmoColor = FromHex(hex[7]);
    colours.IntelColor = FromHex(hex[8]);
    return colours;
}

// Built on the first call and kept from then on, so the references and spans handed out stay
// valid.
const std::array<TPaletteEntry, 2>& PaletteTable() {
    static const std::array<TPaletteEntry, 2> table{{
        {TPalette::Normal, "normalPalette", QStringLiteral("&Обычная палитра"),
         QStringLiteral("normal"),
         ColoursFromHex({0xC0C0C0, 0xDDDDDD, 0xFFFFFF, 0x808080, 0x000000, 0x800080, 0xFF8000,
                         0x5050FF, 0x00BB00})},
        {TPalette::Dark, "darkPalette", QStringLiteral("&Темная палитра"), QStringLiteral("dark"),
         ColoursFromHex({0x737373, 0x444444, 0x000000, 0x535353, 0x00FFFF, 0x800080, 0xFF3000,
                         0x2010FF, 0x008811})},
    }};
    return table;
}

} // namespace

std::span<const TPaletteEntry> Palettes() {
    return PaletteTable();
}

const TPaletteEntry& PaletteEntry(TPalette palette) {
    for (const TPaletteEntry& entry : PaletteTable()) {
        if (entry.Id == palette)
            return entry;
    }
    // An id without a row falls back to the first entry, so the reference always has a target.
    return PaletteTable().front();
}

void ApplyPalette(TChartColours& colours, TPalette palette) {
    colours = PaletteEntry(palette).Colours;
}

std::optional<TPalette> PaletteInForce(const TChartColours& colours) {
    for (const TPaletteEntry& entry : PaletteTable()) {
        // An exact match of all the fields: one channel off by 1 is enough to miss.
        if (entry.Colours == colours)
            return entry.Id;
    }
    return std::nullopt;
}

} // namespace kvarelon
