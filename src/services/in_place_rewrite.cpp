#include "services/in_place_rewrite.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace ww {
namespace {

std::function<void(TRewriteStep)>& Observer() {
  static std::function<void(TRewriteStep)> observer;
  return observer;
}

void Before(TRewriteStep step) {
  if (Observer())
    Observer()(step);
}

std::error_code LastError() {
  return {errno, std::system_category()};
}

// Empty lines up to `length`: CR LF pairs, and a lone LF when the count is odd.
std::string PaddedTo(std::string_view bytes, std::size_t length) {
  std::string padded(bytes);
  while (padded.size() + 2 <= length)
    padded += "\r\n";
  if (padded.size() < length)
    padded += '\n';
  return padded;
}

std::error_code WriteAt(int fd, std::string_view bytes) {
  off_t offset = 0;
  while (!bytes.empty()) {
    const ssize_t written = pwrite(fd, bytes.data(), bytes.size(), offset);
    if (written < 0) {
      if (errno == EINTR)
        continue;
      return LastError();
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
    offset += written;
  }
  return {};
}

}  // namespace

std::error_code RewriteInPlace(int fd, std::string_view bytes) {
  struct stat info;
  if (fstat(fd, &info) != 0)
    return LastError();
  const auto oldLength = static_cast<std::size_t>(info.st_size);
  const std::size_t length = std::max(oldLength, bytes.size());

  Before(TRewriteStep::Reserve);
  if (const int failure = posix_fallocate(fd, 0, static_cast<off_t>(length)); failure != 0) {
    // A reservation cut short may have grown the file by zero bytes; give them back.
    if (ftruncate(fd, static_cast<off_t>(oldLength)) != 0) {
      // The zeros end the text for a reader; the old values stay readable either way.
    }
    return {failure, std::system_category()};
  }
  Before(TRewriteStep::Write);
  if (std::error_code error = WriteAt(fd, PaddedTo(bytes, length)))
    return error;
  Before(TRewriteStep::Sync);
  if (fdatasync(fd) != 0)
    return LastError();
  if (bytes.size() < length) {
    Before(TRewriteStep::Cut);
    if (ftruncate(fd, static_cast<off_t>(bytes.size())) != 0)
      return LastError();
    Before(TRewriteStep::SyncCut);
    if (fsync(fd) != 0)
      return LastError();
  }
  return {};
}

void SetRewriteStepObserver(std::function<void(TRewriteStep)> observer) {
  Observer() = std::move(observer);
}

}  // namespace ww
