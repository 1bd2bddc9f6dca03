#pragma once

#include <optional>
#include <string>

namespace ww {

// The running executable's full path, UTF-8, from /proc/self/exe (GetModuleFileNameW on
// Windows); empty when the system cannot tell. The log and the settings file live beside it,
// never in the current directory.
std::string ExecutablePath();

// The folder of ExecutablePath(), ending in its separator ("/", on Windows "\\" or "/");
// empty when the path is unknown.
std::string ExecutableFolder();

// Lets tests place "the executable" in a folder of their own; std::nullopt restores the real
// path.
void OverrideExecutablePath(std::optional<std::string> path);

}  // namespace ww
