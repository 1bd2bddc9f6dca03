#include "app/instance_guard.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "app/user_home.h"

namespace ww {
namespace {

constexpr mode_t kPrivateFolderMode = 0700;

// A folder on which no one but us can create, rename or remove names (root aside).
bool IsOurFolder(const struct stat& info) {
  return S_ISDIR(info.st_mode) && info.st_uid == geteuid() && (info.st_mode & S_IWOTH) == 0;
}

// Creates the folder when missing; it must then be ours, whether reached through a link of
// ours or not (a ~/.cache moved to another disk is common).
bool EnsureOurFolder(const std::string& folder) {
  if (mkdir(folder.c_str(), kPrivateFolderMode) != 0 && errno != EEXIST)
    return false;
  struct stat info;
  if (stat(folder.c_str(), &info) != 0)
    return false;
  if (!IsOurFolder(info)) {
    errno = EPERM;
    return false;
  }
  return true;
}

// Makes sure the folder exists, is no link and is ours alone; errno tells why not.
bool EnsurePrivateFolder(const std::string& folder) {
  if (mkdir(folder.c_str(), kPrivateFolderMode) != 0 && errno != EEXIST)
    return false;
  struct stat info;
  if (lstat(folder.c_str(), &info) != 0)
    return false;
  if (!S_ISDIR(info.st_mode) || info.st_uid != geteuid()) {
    errno = EPERM;
    return false;
  }
  // Only we could have made it this loose; tighten it rather than share the lock.
  if ((info.st_mode & 077) != 0 && chmod(folder.c_str(), kPrivateFolderMode) != 0)
    return false;
  return true;
}

}  // namespace

std::string LockFolderForHome(std::string_view home) {
  struct stat info;
  const std::string path(home);
  if (!path.starts_with('/') || stat(path.c_str(), &info) != 0 || !IsOurFolder(info))
    return "/tmp/wwanalyzer-" + std::to_string(geteuid());
  return (path.ends_with('/') ? path : path + "/") + ".cache/wwanalyzer";
}

std::string DefaultLockFolder() {
  return LockFolderForHome(HomeFromUserDatabase());
}

std::string LockFileName(std::string_view name) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string file = "wwanalyzer-guard-";
  for (const char c : name) {
    const auto byte = static_cast<unsigned char>(c);
    file += kHex[byte >> 4];
    file += kHex[byte & 0xF];
  }
  return file + ".lock";
}

TInstanceGuard::TInstanceGuard(std::string_view name, std::optional<std::string> lockFolder) {
  const char* named = lockFolder ? nullptr : std::getenv(LockPathVariable);
  if (named != nullptr && *named != '\0') {
    lockPath_ = named;
  } else {
    const std::string folder = lockFolder ? *lockFolder : DefaultLockFolder();
    // ~/.cache may be missing on a fresh account; /tmp is always there.
    const std::string parent = folder.substr(0, folder.rfind('/'));
    const bool inHome = !lockFolder && parent != "/tmp";
    if ((inHome && !EnsureOurFolder(parent)) || !EnsurePrivateFolder(folder)) {
      systemError_ = errno;
      return;
    }
    lockPath_ = folder + "/" + LockFileName(name);
  }
  fd_ = open(lockPath_.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd_ < 0) {
    systemError_ = errno;
    return;
  }
  // A lock file that another user made could be replaced by that user under our feet.
  struct stat info;
  const bool known = fstat(fd_, &info) == 0;
  if (!known || !S_ISREG(info.st_mode) || info.st_uid != geteuid()) {
    systemError_ = known ? EPERM : errno;
    Release();
    return;
  }
  while (flock(fd_, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR)
      continue;
    if (errno == EWOULDBLOCK) {
      outcome_ = TGuardOutcome::AlreadyHeld;
    } else {
      systemError_ = errno;
    }
    Release();
    return;
  }
  outcome_ = TGuardOutcome::Created;
}

TInstanceGuard::~TInstanceGuard() {
  Release();
}

void TInstanceGuard::Release() {
  if (fd_ >= 0) {
    close(fd_);
    fd_ = -1;
  }
}

}  // namespace ww
