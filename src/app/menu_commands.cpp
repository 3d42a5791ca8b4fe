#include "main_window.h"

namespace kvarelon {

// Palettes, colour pickers and picture sizes come with the look-and-output work.
void TfmBior::N6Click() {}
void TfmBior::N7Click() {}
void TfmBior::N8Click() {}
void TfmBior::N9Click() {}
void TfmBior::N10Click() {}
void TfmBior::N11Click() {}
void TfmBior::N12Click() {}
void TfmBior::N14Click() {}
void TfmBior::N15Click() {}
void TfmBior::N16Click() {}
void TfmBior::N20Click() {}
void TfmBior::N25Click() {}
void TfmBior::CellPresetClick(int) {}
void TfmBior::N30Click() {}
void TfmBior::N27Click() {}

} // namespace kvarelon
