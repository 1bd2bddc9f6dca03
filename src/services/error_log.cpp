#include "services/error_log.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

#include "entry/sjis.h"
#include "services/data_folder.h"
#include "services/file_descriptor.h"
#include "services/trusted_path.h"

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

std::string FormatLogTimestamp(const std::tm& time) {
  char text[64];
  const bool midnight = time.tm_hour == 0 && time.tm_min == 0 && time.tm_sec == 0;
  if (midnight) {
    std::snprintf(text, sizeof text, "%04d/%02d/%02d", time.tm_year + 1900, time.tm_mon + 1,
                  time.tm_mday);
  } else {
    std::snprintf(text, sizeof text, "%04d/%02d/%02d %d:%02d:%02d", time.tm_year + 1900,
                  time.tm_mon + 1, time.tm_mday, time.tm_hour, time.tm_min, time.tm_sec);
  }
  return text;
}

std::string FormatLogEntry(std::string_view text, std::string_view caption, const std::tm& time) {
  std::string entry = "\n\n\n";
  entry += FormatLogTimestamp(time);
  entry += "  catch error!\n\n";
  entry += Utf8ToSjis(caption);
  entry += "\n";
  entry += Utf8ToSjis(text);
  entry += "\n";
  return entry;
}

std::string ToCrLfLineBreaks(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 8);
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) {
      out += '\r';
    }
    out += text[i];
  }
  return out;
}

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

void LogLastError(std::int32_t code) {
  AppendToLogFile(ErrorLogFileName, Utf8ToSjis("GetLastError は " + std::to_string(code) + "\n"));
}

}  // namespace ww
