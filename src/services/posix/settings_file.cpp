#include "services/settings_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

#include "services/file_descriptor.h"
#include "services/platform_seams.h"
#include "services/posix/in_place_rewrite.h"
#include "services/posix/trusted_path.h"

namespace ww {
namespace {

[[noreturn]] void ThrowSystemReadError(const std::string& path) {
  ThrowSettingsReadError(path, std::strerror(errno));
}

}  // namespace

std::optional<std::string> ReadSettingsFileBytes(const std::string& path) {
  // A link of another user's is not followed, nor a file read from another user's folder:
  // its lines could come from a file that we may read and they may not, or steer our values.
  std::error_code refused;
  const std::optional<TTrustedPlace> place = ResolveTrusted(path, refused);
  if (!place) {
    if (refused == std::errc::no_such_file_or_directory || refused == std::errc::not_a_directory)
      return std::nullopt;
    ThrowSettingsReadError(path, refused.message());
  }
  if (CheckFolderOwner(*place))
    ThrowSettingsReadError(path, "its folder belongs to another user");
  // O_NONBLOCK: a FIFO under the settings name must not hang the start.
  const TFileDescriptor file(openat(place->Folder.get(), place->Name.c_str(),
                                    O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC));
  if (file.get() < 0) {
    if (errno == ENOENT)
      return std::nullopt;
    ThrowSystemReadError(path);
  }
  struct stat info;
  if (fstat(file.get(), &info) != 0)
    ThrowSystemReadError(path);
  if (!S_ISREG(info.st_mode))
    ThrowSettingsReadError(path, "not a regular file");
  // A save in place that was killed midway may have left the new text in a copy that the
  // file's first bytes point to; that copy is what the file holds.
  std::error_code unreadable;
  if (std::optional<std::string> pending =
          PendingRewriteText(file.get(), MaxSettingsFileSize, unreadable)) {
    return pending;
  }
  if (unreadable)
    ThrowSettingsReadError(path, unreadable.message());
  // The text may end before the end of the file, at the end mark of a save in place that a
  // kill stopped: read as far as the largest text and its end mark, and no further.
  constexpr std::size_t ReadLimit = MaxSettingsFileSize + EndMarkLength;
  std::string bytes(std::min<std::uint64_t>(static_cast<std::uint64_t>(info.st_size), ReadLimit),
                    '\0');
  std::size_t filled = 0;
  while (true) {
    if (filled == bytes.size()) {
      // The file may have grown since fstat; read on until the end, within the limit.
      if (bytes.size() >= ReadLimit)
        break;
      bytes.resize(std::min(ReadLimit, bytes.size() + 4096));
    }
    const ssize_t count = read(file.get(), bytes.data() + filled, bytes.size() - filled);
    if (count < 0) {
      if (errno == EINTR)
        continue;
      ThrowSystemReadError(path);
    }
    if (count == 0)
      break;
    filled += static_cast<std::size_t>(count);
  }
  bytes.resize(ReadableTextLength(std::string_view(bytes).substr(0, filled)));
  if (bytes.size() > MaxSettingsFileSize)
    ThrowSettingsReadError(path, "larger than " + std::to_string(MaxSettingsFileSize) + " bytes");
  return bytes;
}

}  // namespace ww
