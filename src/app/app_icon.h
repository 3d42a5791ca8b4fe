#pragma once

#include <QIcon>

namespace kvarelon {

// The program's icon, drawn rather than loaded: three coloured waves over a small table.
QIcon MakeAppIcon();

} // namespace kvarelon
