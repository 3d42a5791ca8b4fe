#include "main_window.h"

namespace kvarelon {

// Export to BMP and JPEG comes with the look-and-output work.
void TfmBior::BMP1Click() {}
void TfmBior::JPEG1Click() {}

} // namespace kvarelon
