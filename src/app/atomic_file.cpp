#include "app/atomic_file.h"

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

#include "app/planted_link.h"

namespace ww {
namespace {

std::error_code LastError() {
  return {errno, std::system_category()};
}

// Closes the descriptor and removes the temporary file unless the replace went through.
class TemporaryFile {
 public:
  explicit TemporaryFile(const std::string& target) {
    const auto slash = target.rfind('/');
    const std::string folder =
        slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    std::string pattern = folder + "." + name + ".XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    // mkostemp creates with O_EXCL and mode 0600, so it never opens or follows anything that
    // is already there.
    fd_ = mkostemp(buffer.data(), O_CLOEXEC);
    if (fd_ >= 0)
      path_.assign(buffer.data());
  }
  ~TemporaryFile() {
    if (fd_ >= 0)
      close(fd_);
    if (!path_.empty())
      unlink(path_.c_str());
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  bool IsOpen() const { return fd_ >= 0; }
  int Descriptor() const { return fd_; }
  const std::string& Path() const { return path_; }

  std::error_code Close() {
    const int fd = std::exchange(fd_, -1);
    return close(fd) == 0 ? std::error_code() : LastError();
  }
  void Keep() { path_.clear(); }

 private:
  int fd_ = -1;
  std::string path_;
};

std::error_code WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR)
        continue;
      return LastError();
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return {};
}

// What the new file takes over from an old one: that it may be written at all, and its
// permission bits and owner. Nothing when there is no old file.
struct ExistingFile {
  mode_t mode;
  uid_t owner;
  gid_t group;
};

std::optional<ExistingFile> CheckExisting(const std::string& path, std::error_code& error) {
  // Opening for writing (without truncating) asks the kernel itself whether we may write:
  // permission bits, ACLs, read-only mounts and immutable files all answer here.
  const int fd = open(path.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    if (errno != ENOENT)
      error = LastError();
    return std::nullopt;
  }
  struct stat info;
  const bool known = fstat(fd, &info) == 0;
  if (!known)
    error = LastError();
  close(fd);
  if (!known)
    return std::nullopt;
  if (!S_ISREG(info.st_mode)) {
    error = std::make_error_code(std::errc::invalid_argument);
    return std::nullopt;
  }
  return ExistingFile{static_cast<mode_t>(info.st_mode & 07777), info.st_uid, info.st_gid};
}

void SyncFolderOf(const std::string& path) {
  const auto slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0)
    return;
  // The new file is in place already; a folder that cannot be synced changes nothing of that.
  fsync(fd);
  close(fd);
}

// Overwrites the file where it is, for a folder that does not let us make the temporary file
// (or swap it in) while the file itself may be written. The new bytes go over the old ones
// before the file is cut to their length, so that a shorter or equal text never needs a new
// block of the disk halfway.
std::error_code RewriteInPlace(const std::string& path, std::string_view bytes) {
  const int fd = open(path.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0)
    return LastError();
  std::error_code error = WriteAll(fd, bytes);
  if (!error && ftruncate(fd, static_cast<off_t>(bytes.size())) != 0)
    error = LastError();
  if (!error && fsync(fd) != 0)
    error = LastError();
  if (close(fd) != 0 && !error)
    error = LastError();
  return error;
}

bool IsTemporaryName(std::string_view entry, std::string_view stem) {
  constexpr std::size_t kRandomPart = 6;  // the XXXXXX of mkostemp
  return entry.size() == stem.size() + kRandomPart && entry.starts_with(stem);
}

// The moment this copy of the program was loaded: a temporary file older than that was left
// by an earlier run that did not get to rename or remove it.
const timespec kLoadedAt = [] {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return now;
}();

bool OlderThanThisRun(const struct stat& info) {
  const timespec& t = info.st_mtim;
  return t.tv_sec < kLoadedAt.tv_sec ||
         (t.tv_sec == kLoadedAt.tv_sec && t.tv_nsec < kLoadedAt.tv_nsec);
}

mode_t NewFileMode() {
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

}  // namespace

void RemoveStaleTemporaryFiles(const std::string& path) {
  const auto slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
  const std::string stem = "." + (slash == std::string::npos ? path : path.substr(slash + 1)) + ".";
  DIR* listing = opendir(folder.c_str());
  if (listing == nullptr)
    return;
  const int folderFd = dirfd(listing);
  while (const dirent* entry = readdir(listing)) {
    struct stat info;
    if (IsTemporaryName(entry->d_name, stem) &&
        fstatat(folderFd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISREG(info.st_mode) && OlderThanThisRun(info)) {
      unlinkat(folderFd, entry->d_name, 0);
    }
  }
  closedir(listing);
}

std::error_code ReplaceFileAtomically(const std::string& path, std::string_view bytes) {
  std::error_code error;
  const std::optional<std::string> target = FileBehindName(path, error);
  if (!target)
    return error;
  const std::optional<ExistingFile> existing = CheckExisting(*target, error);
  if (error)
    return error;
  RemoveStaleTemporaryFiles(*target);

  TemporaryFile temporary(*target);
  if (!temporary.IsOpen()) {
    // Only a folder that refuses us gives way to the rewrite in place; a full disk must not
    // put the old file at risk.
    const std::error_code failure = LastError();
    if (existing && (failure.value() == EACCES || failure.value() == EPERM))
      return RewriteInPlace(*target, bytes);
    return failure;
  }
  const int fd = temporary.Descriptor();
  const mode_t mode = existing ? existing->mode : NewFileMode();
  if (fchmod(fd, mode) != 0)
    return LastError();
  if (existing) {
    // Only root can hand a file to another owner; for anyone else the owner is already right.
    if (fchown(fd, existing->owner, existing->group) != 0 && geteuid() == 0)
      return LastError();
  }
  if ((error = WriteAll(fd, bytes)))
    return error;
  if (fsync(fd) != 0)
    return LastError();
  if ((error = temporary.Close()))
    return error;
  if (rename(temporary.Path().c_str(), target->c_str()) != 0) {
    // A shared folder with the sticky bit lets us make files but not replace another user's.
    if (existing && (errno == EPERM || errno == EACCES))
      return RewriteInPlace(*target, bytes);
    return LastError();
  }
  temporary.Keep();
  SyncFolderOf(*target);
  return {};
}

}  // namespace ww
