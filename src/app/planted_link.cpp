#include "app/planted_link.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "app/file_descriptor.h"

namespace ww {
namespace {

std::error_code LastError() {
  return {errno, std::system_category()};
}

}  // namespace

std::optional<std::string> FileBehindName(const std::string& path, std::error_code& error) {
  const auto slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);

  const TFileDescriptor folderFd(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folderFd.get() < 0)
    return path;  // what comes next fails on its own and reports why
  // The owner and the content of the link come from one open of the link itself, so the
  // link checked is the link followed.
  const TFileDescriptor link(openat(folderFd.get(), name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
  struct stat folderInfo, linkInfo;
  if (link.get() < 0 || fstat(link.get(), &linkInfo) != 0 || !S_ISLNK(linkInfo.st_mode))
    return path;
  if (fstat(folderFd.get(), &folderInfo) != 0) {
    error = LastError();
    return std::nullopt;
  }
  if (linkInfo.st_uid != geteuid() && linkInfo.st_uid != folderInfo.st_uid) {
    error = std::make_error_code(std::errc::permission_denied);
    return std::nullopt;
  }
  char target[PATH_MAX];
  const ssize_t length = readlinkat(link.get(), "", target, sizeof target);
  if (length < 0 || static_cast<std::size_t>(length) >= sizeof target) {
    error = length < 0 ? LastError() : std::make_error_code(std::errc::filename_too_long);
    return std::nullopt;
  }
  std::string named(target, static_cast<std::size_t>(length));
  if (!named.starts_with('/'))
    named = folder + named;
  // Links further on were made by whoever the trusted link points into.
  char resolved[PATH_MAX];
  if (realpath(named.c_str(), resolved) != nullptr)
    return std::string(resolved);
  return named;  // a link to a file still to be made
}

}  // namespace ww
