/*
 * Tells where the program lies, from an override while one is set and otherwise from the system;
 * the folder is cut from that same path, so an override moves both.
 */
#include "services/executable_path.h"

#include <utility>

#include "services/path_separators.h"
#include "services/platform_seams.h"

namespace ww {
namespace {

std::optional<std::string>& PathOverride() {
  static std::optional<std::string> path;
  return path;
}

}  // namespace

std::string ExecutablePath() {
  if (PathOverride()) {
    return *PathOverride();
  }
  return SystemExecutablePath();
}

std::string ExecutableFolder() {
  const std::string path = ExecutablePath();
  const auto separator = path.find_last_of(PathSeparators);
  if (separator == std::string::npos) {
    return {};
  }
  // The + 1 keeps the separator: "/opt/ww/app" gives "/opt/ww/".
  return path.substr(0, separator + 1);
}

void OverrideExecutablePath(std::optional<std::string> path) {
  PathOverride() = std::move(path);
}

}  // namespace ww
