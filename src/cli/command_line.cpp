#include "command_line.h"

namespace kvarelon {

std::optional<int> RunCommandLine(int, char**)
{
    return std::nullopt;
}

} // namespace kvarelon
