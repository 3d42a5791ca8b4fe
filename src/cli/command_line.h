#pragma once

#include <optional>

namespace kvarelon {

// Runs a sub-command (critical, compat, render) when the arguments name one and returns its
// exit status; returns nothing when the arguments ask for the window.
std::optional<int> RunCommandLine(int argc, char** argv);

} // namespace kvarelon
