#pragma once

#include <optional>
#include <string>

namespace ww {

// The running executable's full path, from /proc/self/exe; empty when the system cannot
// tell. The log and the settings file live beside it, never in the current directory.
std::string ExecutablePath();

// The folder of ExecutablePath(), ending in "/"; empty when the path is unknown.
std::string ExecutableFolder();

// Lets tests place "the executable" in a folder of their own; std::nullopt restores the real
// path.
void OverrideExecutablePath(std::optional<std::string> path);

}  // namespace ww
