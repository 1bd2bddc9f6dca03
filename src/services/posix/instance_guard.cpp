#include "services/instance_guard.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "services/posix/user_home.h"

namespace ww {
namespace {

constexpr mode_t PrivateFolderMode = 0700;

// A folder on which no one but us can create, rename or remove names (root aside).
bool IsOurFolder(const struct stat& info) {
  return S_ISDIR(info.st_mode) && info.st_uid == geteuid() && (info.st_mode & S_IWOTH) == 0;
}

// Why a folder that is there is not ours; empty when it is.
std::string NotOurs(const struct stat& info) {
  if (!S_ISDIR(info.st_mode))
    return "not a folder";
  if (info.st_uid != geteuid())
    return "belongs to another user (uid " + std::to_string(info.st_uid) + ")";
  return (info.st_mode & S_IWOTH) != 0 ? "other users may write it" : "";
}

std::string TmpLockFolder() {
  return "/tmp/wwanalyzer-" + std::to_string(geteuid());
}

}  // namespace

std::string LockFolderForHome(std::string_view home) {
  struct stat info;
  const std::string path(home);
  if (!path.starts_with('/') || stat(path.c_str(), &info) != 0 || !IsOurFolder(info))
    return TmpLockFolder();
  return (path.ends_with('/') ? path : path + "/") + ".cache/wwanalyzer";
}

std::string DefaultLockFolder() {
  return LockFolderForHome(HomeFromUserDatabase());
}

std::vector<TLockPlace> DefaultLockPlaces(std::string_view home) {
  const std::string first = LockFolderForHome(home);
  // ~/.cache may be missing on a fresh account; /tmp and /run/user are always there.
  std::vector<TLockPlace> places = {{first, first != TmpLockFolder()}};
  const std::string runtime = "/run/user/" + std::to_string(geteuid());
  struct stat info;
  if (lstat(runtime.c_str(), &info) == 0 && IsOurFolder(info) && (info.st_mode & 077) == 0)
    places.push_back({runtime + "/wwanalyzer"});
  if (first != TmpLockFolder())
    places.push_back({TmpLockFolder()});
  return places;
}

std::string LockFileName(std::string_view name) {
  static constexpr char Hex[] = "0123456789abcdef";
  std::string file = "wwanalyzer-guard-";
  for (const char c : name) {
    const auto byte = static_cast<unsigned char>(c);
    file += Hex[byte >> 4];
    file += Hex[byte & 0xF];
  }
  return file + ".lock";
}

TInstanceGuard::TInstanceGuard(std::string_view name, std::optional<std::string> lockFolder) {
  if (lockFolder) {
    TakeFirst(name, {{*lockFolder}});
    return;
  }
  const char* named = std::getenv(LockPathVariable);
  if (named != nullptr && *named != '\0') {
    TakeAt(named);
    return;
  }
  TakeFirst(name, DefaultLockPlaces(HomeFromUserDatabase()));
}

TInstanceGuard::TInstanceGuard(std::string_view name, const std::vector<TLockPlace>& places) {
  TakeFirst(name, places);
}

void TInstanceGuard::TakeFirst(std::string_view name, const std::vector<TLockPlace>& places) {
  for (const TLockPlace& place : places) {
    const std::string& folder = place.Folder;
    const std::string parent = folder.substr(0, folder.rfind('/'));
    struct stat info;
    // The parent in a home (~/.cache) is made when missing and must be ours; a folder moved
    // elsewhere through a link of ours counts, hence stat.
    if (place.ParentMadeAndOurs) {
      if ((mkdir(parent.c_str(), PrivateFolderMode) != 0 && errno != EEXIST) ||
          stat(parent.c_str(), &info) != 0) {
        Fail(parent, std::strerror(errno), errno);
        continue;
      }
      if (const std::string why = NotOurs(info); !why.empty()) {
        Fail(parent, why, EPERM);
        continue;
      }
    }
    // The lock folder itself must be no link and ours alone.
    if ((mkdir(folder.c_str(), PrivateFolderMode) != 0 && errno != EEXIST) ||
        lstat(folder.c_str(), &info) != 0) {
      Fail(folder, std::strerror(errno), errno);
      continue;
    }
    if (S_ISLNK(info.st_mode) || !S_ISDIR(info.st_mode) || info.st_uid != geteuid()) {
      Fail(folder,
           (S_ISLNK(info.st_mode)   ? std::string("a symbolic link")
            : NotOurs(info).empty() ? "not ours"
                                    : NotOurs(info)),
           EPERM);
      continue;
    }
    // Only we could have made it this loose; tighten it rather than share the lock.
    if ((info.st_mode & 077) != 0 && chmod(folder.c_str(), PrivateFolderMode) != 0) {
      Fail(folder, std::strerror(errno), errno);
      continue;
    }
    if (TakeAt(folder + "/" + LockFileName(name)) || outcome_ == TGuardOutcome::AlreadyHeld)
      return;
  }
}

bool TInstanceGuard::TakeAt(const std::string& lockPath) {
  lockPath_ = lockPath;
  fd_ = open(lockPath_.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd_ < 0) {
    Fail(lockPath_, std::strerror(errno), errno);
    return false;
  }
  // A lock file that another user made could be replaced by that user under our feet.
  struct stat info;
  if (fstat(fd_, &info) != 0) {
    Fail(lockPath_, std::strerror(errno), errno);
    Release();
    return false;
  }
  if (!S_ISREG(info.st_mode) || info.st_uid != geteuid()) {
    Fail(
        lockPath_,
        (S_ISREG(info.st_mode) ? "belongs to another user (uid " + std::to_string(info.st_uid) + ")"
                               : std::string("not a regular file")),
        EPERM);
    Release();
    return false;
  }
  while (flock(fd_, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR)
      continue;
    if (errno == EWOULDBLOCK) {
      outcome_ = TGuardOutcome::AlreadyHeld;
    } else {
      Fail(lockPath_, std::strerror(errno), errno);
    }
    Release();
    return false;
  }
  outcome_ = TGuardOutcome::Created;
  failureText_.clear();
  systemError_ = 0;
  return true;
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
