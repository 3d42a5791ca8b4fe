#include "main_window.h"

namespace kvarelon {

// The list file commands come with the birth-date list.
void TfmBior::OpenFileClick() {}
void TfmBior::SaveFileClick() {}
void TfmBior::SaveFileAsClick() {}
bool TfmBior::FormClose() { return true; }

} // namespace kvarelon
