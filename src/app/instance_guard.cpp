#include "app/instance_guard.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ww {
namespace {

constexpr mode_t kPrivateFolderMode = 0700;

bool IsPrivateFolder(const struct stat& info) {
  return S_ISDIR(info.st_mode) && info.st_uid == geteuid() && (info.st_mode & 077) == 0;
}

std::optional<std::string> XdgRuntimeFolder() {
  const char* value = std::getenv("XDG_RUNTIME_DIR");
  if (value == nullptr || value[0] != '/')
    return std::nullopt;
  struct stat info;
  if (lstat(value, &info) != 0 || !IsPrivateFolder(info))
    return std::nullopt;
  return std::string(value);
}

std::string DefaultLockFolder() {
  if (auto folder = XdgRuntimeFolder())
    return *folder;
  return "/tmp/wwanalyzer-" + std::to_string(geteuid());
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
  const std::string folder = lockFolder ? *lockFolder : DefaultLockFolder();
  if (!EnsurePrivateFolder(folder)) {
    systemError_ = errno;
    return;
  }
  lockPath_ = folder + "/" + LockFileName(name);
  fd_ = open(lockPath_.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd_ < 0) {
    systemError_ = errno;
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
