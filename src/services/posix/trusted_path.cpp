/*
 * Resolves a path in user space, so that the owner of each symbolic link can be checked before the
 * link is followed. ResolveTrusted keeps a queue of names still to walk and a descriptor of the
 * folder reached so far; a link puts its target's names at the front of that queue. The other
 * functions take the resulting place and work through its descriptor, without looking the path up
 * again.
 */
#include "services/posix/trusted_path.h"

#include <cerrno>
#include <climits>
#include <deque>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ww {
namespace {

// The kernel's own limit on links in one lookup.
constexpr int MostLinks = 40;

std::error_code LastError() {
  return {errno, std::system_category()};
}

bool Trusted(const struct stat& info) {
  return info.st_uid == geteuid() || info.st_uid == 0;
}

// Pushes the names of `path` to the front of the names still to walk, in order.
void PushNamesFront(std::deque<std::string>& names, const std::string& path) {
  // Collected first and inserted as one block, since pushing each name to the front would reverse
  // them. "a//./b/" gives "a" and "b"; ".." stays and is walked like a folder name.
  std::deque<std::string> found;
  std::size_t start = 0;
  while (start <= path.size()) {
    // Without a further slash, npos is cut down to the path's length, and the next start lies past
    // the end and stops the loop.
    const std::size_t slash = std::min(path.find('/', start), path.size());
    const std::string name = path.substr(start, slash - start);
    if (!name.empty() && name != ".")
      found.push_back(name);
    start = slash + 1;
  }
  names.insert(names.begin(), found.begin(), found.end());
}

// O_PATH together with O_NOFOLLOW opens a link itself instead of failing on it, so its owner and
// target can be read from the descriptor.
TFileDescriptor OpenPath(int at, const char* name) {
  return TFileDescriptor(openat(at, name, O_PATH | O_NOFOLLOW | O_CLOEXEC));
}

}  // namespace

std::optional<TTrustedPlace> ResolveTrusted(const std::string& path, std::error_code& error) {
  std::deque<std::string> names;
  PushNamesFront(names, path);
  TFileDescriptor folder = OpenPath(AT_FDCWD, path.starts_with('/') ? "/" : ".");
  if (folder.get() < 0) {
    error = LastError();
    return std::nullopt;
  }
  if (names.empty()) {
    error = std::make_error_code(std::errc::is_a_directory);
    return std::nullopt;
  }
  int links = 0;
  while (!names.empty()) {
    const std::string name = std::move(names.front());
    names.pop_front();
    TFileDescriptor step = OpenPath(folder.get(), name.c_str());
    struct stat info;
    if (step.get() < 0 || fstat(step.get(), &info) != 0) {
      // Only the last name may be missing. For a link to a file not made yet, this is the last
      // name of the link's target.
      if (errno == ENOENT && names.empty())
        return TTrustedPlace{std::move(folder), name};  // a file still to be made
      error = LastError();
      return std::nullopt;
    }
    if (S_ISLNK(info.st_mode)) {
      if (!Trusted(info)) {
        error = std::make_error_code(std::errc::permission_denied);
        return std::nullopt;
      }
      char target[PATH_MAX];
      // The empty name reads the very link that the descriptor holds, the one whose owner was just
      // checked. A result that fills the buffer may be cut short and is refused.
      const ssize_t length = readlinkat(step.get(), "", target, sizeof target);
      if (++links > MostLinks || length <= 0 || static_cast<std::size_t>(length) >= sizeof target) {
        error = length < 0 ? LastError()
                           : std::make_error_code(std::errc::too_many_symbolic_link_levels);
        return std::nullopt;
      }
      const std::string named(target, static_cast<std::size_t>(length));
      PushNamesFront(names, named);
      // A relative target goes on from the folder that holds the link; an absolute one starts
      // again at the root.
      if (named.starts_with('/'))
        folder = OpenPath(AT_FDCWD, "/");
      if (names.empty()) {  // a link to "/" or "."
        error = std::make_error_code(std::errc::is_a_directory);
        return std::nullopt;
      }
      continue;
    }
    if (names.empty())
      return TTrustedPlace{std::move(folder), name};
    if (!S_ISDIR(info.st_mode)) {
      error = std::make_error_code(std::errc::not_a_directory);
      return std::nullopt;
    }
    folder = std::move(step);
  }
  return std::nullopt;  // not reached: the loop returns with the last name
}

std::error_code CheckFolderOwner(const TTrustedPlace& place) {
  struct stat info;
  if (fstat(place.Folder.get(), &info) != 0)
    return LastError();
  return Trusted(info) ? std::error_code() : std::make_error_code(std::errc::permission_denied);
}

TFileDescriptor OpenFolder(const TTrustedPlace& place) {
  // Opening "." relative to the descriptor reaches the same folder even if its path has been
  // renamed since.
  return TFileDescriptor(openat(place.Folder.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
}

}  // namespace ww
