#include <climits>
#include <string_view>
#include <unistd.h>

#include "services/platform_seams.h"

namespace ww {

std::string SystemExecutablePath() {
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

}  // namespace ww
