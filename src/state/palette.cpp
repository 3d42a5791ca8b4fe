#include "state/palette.h"

namespace kvarelon {

void ApplyPalette(TChartState& state, TPalette palette) {
    const bool dark = palette == TPalette::Dark;
    state.BackColor = FromHex(dark ? 0x444444 : 0xDDDDDD);
    state.TableColor = FromHex(dark ? 0x000000 : 0xFFFFFF);
    state.GridColor = FromHex(dark ? 0x535353 : 0x808080);
    state.FlagStickColor = FromHex(dark ? 0x737373 : 0xC0C0C0);
    state.LabelColor = FromHex(dark ? 0x00FFFF : 0x000000);
    state.NameColor = FromHex(0x800080);
    state.PhysColor = FromHex(dark ? 0xFF3000 : 0xFF8000);
    state.EmoColor = FromHex(dark ? 0x2010FF : 0x5050FF);
    state.IntelColor = FromHex(dark ? 0x008811 : 0x00BB00);
}

std::optional<TPalette> PaletteInForce(const TChartState& state) {
    for (const TPalette palette : {TPalette::Normal, TPalette::Dark}) {
        TChartState colours;
        ApplyPalette(colours, palette);
        if (state.BackColor == colours.BackColor && state.TableColor == colours.TableColor &&
            state.GridColor == colours.GridColor &&
            state.FlagStickColor == colours.FlagStickColor &&
            state.LabelColor == colours.LabelColor && state.NameColor == colours.NameColor &&
            state.PhysColor == colours.PhysColor && state.EmoColor == colours.EmoColor &&
            state.IntelColor == colours.IntelColor)
            return palette;
    }
    return std::nullopt;
}

} // namespace kvarelon
