#include "services/atomic_file.h"

#include <cerrno>
#include <cstdint>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <optional>
#include <random>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

#include "services/posix/in_place_rewrite.h"
#include "services/posix/trusted_path.h"

namespace ww {
namespace {

std::error_code LastError() {
  return {errno, std::system_category()};
}

std::uint64_t RandomNumber() {
  std::uint64_t value = 0;
  if (getrandom(&value, sizeof value, GRND_NONBLOCK) != sizeof value) {
    // Without the kernel's generator a clock-seeded one still spreads the names; O_EXCL makes
    // any clash only a retry.
    static std::mt19937_64 fallback(static_cast<std::uint64_t>(time(nullptr)) ^ getpid());
    value = fallback();
  }
  return value;
}

// Closes the descriptor and removes the temporary file unless the replace went through.
class TTemporaryFile {
 public:
  TTemporaryFile(int folder, std::string_view target) : folder_(folder) {
    for (int attempt = 0; attempt < 16 && fd_ < 0; ++attempt) {
      name_ = TemporaryFileName(target, RandomNumber());
      // O_EXCL with O_NOFOLLOW never opens or follows anything that is already there.
      fd_ = openat(folder_, name_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                   0600);
      if (fd_ < 0 && errno != EEXIST)
        break;
    }
    if (fd_ < 0)
      name_.clear();
  }
  ~TTemporaryFile() {
    if (fd_ >= 0)
      close(fd_);
    if (!name_.empty())
      unlinkat(folder_, name_.c_str(), 0);
  }
  TTemporaryFile(const TTemporaryFile&) = delete;
  TTemporaryFile& operator=(const TTemporaryFile&) = delete;

  bool IsOpen() const { return fd_ >= 0; }
  int Descriptor() const { return fd_; }
  const std::string& Name() const { return name_; }

  std::error_code Close() {
    const int fd = std::exchange(fd_, -1);
    return close(fd) == 0 ? std::error_code() : LastError();
  }
  void Keep() { name_.clear(); }

 private:
  int folder_;
  int fd_ = -1;
  std::string name_;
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

// The old file opened for writing, which asks the kernel itself whether we may write it:
// permission bits, ACLs, read-only mounts and immutable files all answer here. Nothing (and
// no error) when there is no old file. Opened for reading too where it may be read, which a
// rewrite in place needs to see where the old text ends.
std::optional<TFileDescriptor> OpenExisting(const TTrustedPlace& place, std::error_code& error) {
  constexpr int Flags = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
  TFileDescriptor fd(openat(place.Folder.get(), place.Name.c_str(), O_RDWR | Flags));
  if (fd.get() < 0 && errno == EACCES)
    fd = TFileDescriptor(openat(place.Folder.get(), place.Name.c_str(), O_WRONLY | Flags));
  if (fd.get() < 0) {
    if (errno != ENOENT)
      error = LastError();
    return std::nullopt;
  }
  struct stat info;
  if (fstat(fd.get(), &info) != 0) {
    error = LastError();
    return std::nullopt;
  }
  if (!S_ISREG(info.st_mode)) {
    error = std::make_error_code(std::errc::invalid_argument);
    return std::nullopt;
  }
  return fd;
}

// The moment this copy of the program was loaded: a temporary file older than that was left
// by an earlier run that did not get to rename or remove it.
const timespec LoadedAt = [] {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return now;
}();

bool OlderThanThisRun(const struct stat& info) {
  const timespec& t = info.st_mtim;
  return t.tv_sec < LoadedAt.tv_sec ||
         (t.tv_sec == LoadedAt.tv_sec && t.tv_nsec < LoadedAt.tv_nsec);
}

mode_t NewFileMode() {
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

void RemoveStaleTemporaryFiles(const TTrustedPlace& place) {
  TFileDescriptor listed = OpenFolder(place);
  DIR* listing = listed.get() >= 0 ? fdopendir(listed.get()) : nullptr;
  if (listing == nullptr)
    return;
  listed.Release();
  while (const dirent* entry = readdir(listing)) {
    struct stat info;
    if (IsTemporaryFileName(entry->d_name, place.Name) &&
        fstatat(dirfd(listing), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISREG(info.st_mode) && info.st_uid == geteuid() && OlderThanThisRun(info)) {
      unlinkat(dirfd(listing), entry->d_name, 0);
    }
  }
  closedir(listing);
}

void SyncFolder(const TTrustedPlace& place) {
  // The new file is in place already; a folder that cannot be synced changes nothing of that.
  const TFileDescriptor folder = OpenFolder(place);
  if (folder.get() >= 0)
    fsync(folder.get());
}

}  // namespace

void RemoveStaleTemporaryFiles(const std::string& path) {
  std::error_code error;
  if (const std::optional<TTrustedPlace> place = ResolveTrusted(path, error))
    RemoveStaleTemporaryFiles(*place);
}

std::error_code ReplaceFileAtomically(const std::string& path, std::string_view bytes) {
  std::error_code error;
  const std::optional<TTrustedPlace> place = ResolveTrusted(path, error);
  if (!place)
    return error;
  if ((error = CheckFolderOwner(*place)))
    return error;
  const std::optional<TFileDescriptor> existing = OpenExisting(*place, error);
  if (error)
    return error;
  struct stat old {};
  if (existing && fstat(existing->get(), &old) != 0)
    return LastError();
  RemoveStaleTemporaryFiles(*place);

  TTemporaryFile temporary(place->Folder.get(), place->Name);
  if (!temporary.IsOpen()) {
    // Only a folder that refuses us gives way to the rewrite in place; a full disk must not
    // put the old file at risk.
    const std::error_code failure = LastError();
    if (existing && (failure.value() == EACCES || failure.value() == EPERM))
      return RewriteInPlace(existing->get(), bytes);
    return failure;
  }
  const int fd = temporary.Descriptor();
  if (fchmod(fd, existing ? old.st_mode & 07777 : NewFileMode()) != 0)
    return LastError();
  // Only root can hand a file to another owner; for anyone else the owner is already right.
  if (existing && fchown(fd, old.st_uid, old.st_gid) != 0 && geteuid() == 0)
    return LastError();
  if ((error = WriteAll(fd, bytes)))
    return error;
  if (fsync(fd) != 0)
    return LastError();
  if ((error = temporary.Close()))
    return error;
  if (renameat(place->Folder.get(), temporary.Name().c_str(), place->Folder.get(),
               place->Name.c_str()) != 0) {
    // A shared folder with the sticky bit lets us make files but not replace another user's.
    if (existing && (errno == EPERM || errno == EACCES))
      return RewriteInPlace(existing->get(), bytes);
    return LastError();
  }
  temporary.Keep();
  SyncFolder(*place);
  return {};
}

}  // namespace ww
