#include "services/executable_path.h"

#include <climits>
#include <string_view>
#include <unistd.h>
#include <utility>

namespace ww {
namespace {

std::optional<std::string>& PathOverride() {
  static std::optional<std::string> path;
  return path;
}

std::string ReadProcSelfExe() {
  char buffer[PATH_MAX];
  const ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer);
  // A full buffer may mean the path was cut short; an unknown path is safer than a wrong one.
  if (length <= 0 || static_cast<std::size_t>(length) >= sizeof buffer) {
    return {};
  }
  std::string path(buffer, static_cast<std::size_t>(length));
  // After the program file has been replaced while running (an upgrade, a rebuild), the kernel
  // marks the old one " (deleted)"; the settings and the log belong beside the new one.
  constexpr std::string_view Deleted = " (deleted)";
  if (path.ends_with(Deleted) && access(path.c_str(), F_OK) != 0) {
    path.resize(path.size() - Deleted.size());
  }
  return path;
}

}  // namespace

std::string ExecutablePath() {
  if (PathOverride()) {
    return *PathOverride();
  }
  return ReadProcSelfExe();
}

std::string ExecutableFolder() {
  const std::string path = ExecutablePath();
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) {
    return {};
  }
  return path.substr(0, slash + 1);
}

void OverrideExecutablePath(std::optional<std::string> path) {
  PathOverride() = std::move(path);
}

}  // namespace ww
