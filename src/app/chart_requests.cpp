#include "main_window.h"

namespace kvarelon {

// The biorhythm and compatibility requests come with the input dialogs.
void TfmBior::Button1Click() {}
void TfmBior::Button2Click() {}

} // namespace kvarelon
