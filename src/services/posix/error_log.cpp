#include "services/error_log.h"

#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

#include "services/data_folder.h"
#include "services/file_descriptor.h"
#include "services/posix/trusted_path.h"

namespace ww {
namespace {

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR)
        continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

}  // namespace

void AppendToLogFile(std::string_view fileName, std::string_view text) {
  const std::string folder = DataFolder(TDataFile::ErrorLog);
  if (folder.empty()) {
    return;
  }
  // A link of another user's is not followed and another user's folder not written to:
  // nothing is written then.
  std::error_code refused;
  const std::optional<TTrustedPlace> place =
      ResolveTrusted(folder + std::string(fileName), refused);
  if (!place || CheckFolderOwner(*place))
    return;
  // O_NONBLOCK keeps a FIFO planted under the log's name from hanging the program; O_NOFOLLOW
  // keeps a link planted after the walk from being followed.
  const TFileDescriptor file(
      openat(place->Folder.get(), place->Name.c_str(),
             O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW, 0666));
  const int fd = file.get();
  if (fd < 0) {
    return;
  }
  // A log that another user made (a shared folder open to all, the file too) is theirs: they
  // would read this user's entries and decide what becomes of them. As for the settings file,
  // only the user's own log or root's is written to.
  struct stat info;
  if (fstat(fd, &info) != 0 || (info.st_uid != geteuid() && info.st_uid != 0)) {
    return;
  }
  if (lseek(fd, 0, SEEK_END) >= 0) {
    WriteAll(fd, ToCrLfLineBreaks(text));
  }
}

}  // namespace ww
