#pragma once

#include <QStringList>

namespace kvarelon {

// "kvarelon render bio|compat ...": draws a chart into a BMP, JPEG or PNG file without a
// window. arguments start with the program name, then "render". Returns the exit status.
int RunRenderCommand(const QStringList& arguments);

} // namespace kvarelon
