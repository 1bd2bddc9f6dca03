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

#include "services/atomic_file.h"
#include "services/data_folder.h"
#include "services/error_report.h"
#include "services/executable_path.h"
#include "services/file_descriptor.h"
#include "services/trusted_path.h"

namespace ww {
namespace {

constexpr std::string_view WriteFailureText =
    "ファイルが上書き禁止になっていませんか？\nシステムファイルを書き込めません。\n"
    "特に支障はありませんが、一部設定が保存されません。";
constexpr std::string_view WriteFailureCaption = "UpdateFile エラー（エラーコード：BCB-001）";

[[noreturn]] void ThrowReadError(const std::string& path, const std::string& reason) {
  throw TSettingsFileError("Cannot read the settings file \"" + path + "\": " + reason);
}

[[noreturn]] void ThrowSystemReadError(const std::string& path) {
  ThrowReadError(path, std::strerror(errno));
}

// The bytes of the file, or nothing when there is no file at the path.
std::optional<std::string> ReadWholeFile(const std::string& path) {
  // A link of another user's is not followed, nor a file read from another user's folder:
  // its lines could come from a file that we may read and they may not, or steer our values.
  std::error_code refused;
  const std::optional<TTrustedPlace> place = ResolveTrusted(path, refused);
  if (!place) {
    if (refused == std::errc::no_such_file_or_directory || refused == std::errc::not_a_directory)
      return std::nullopt;
    ThrowReadError(path, refused.message());
  }
  if (CheckFolderOwner(*place))
    ThrowReadError(path, "its folder belongs to another user");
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
    ThrowReadError(path, "not a regular file");
  if (static_cast<std::uint64_t>(info.st_size) > MaxSettingsFileSize) {
    ThrowReadError(path, "larger than " + std::to_string(MaxSettingsFileSize) + " bytes");
  }
  std::string bytes(static_cast<std::size_t>(info.st_size), '\0');
  std::size_t filled = 0;
  while (true) {
    if (filled == bytes.size()) {
      // The file may have grown since fstat; read on until the end, within the limit.
      if (bytes.size() >= MaxSettingsFileSize)
        break;
      bytes.resize(std::min(MaxSettingsFileSize, bytes.size() + 4096));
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
  bytes.resize(filled);
  return bytes;
}

}  // namespace

std::string ReplaceFileExtension(std::string_view path, std::string_view extension) {
  const auto slash = path.rfind('/');
  const auto nameStart = slash == std::string_view::npos ? 0 : slash + 1;
  const auto dot = path.rfind('.');
  const auto stemEnd = dot != std::string_view::npos && dot >= nameStart ? dot : path.size();
  return std::string(path.substr(0, stemEnd)) + std::string(extension);
}

std::string SettingsFilePath() {
  const std::string executable = ExecutablePath();
  const std::string folder = executable.empty() ? std::string() : DataFolder(TDataFile::Settings);
  return folder.empty() ? std::string() : folder + SettingsFileName(executable);
}

std::unique_ptr<TSettingsDocument> LoadSettingsDocument(const std::string& path) {
  if (path.empty()) {
    throw TSettingsFileError(
        "Cannot read the settings file: no folder for it is known (the executable's path, or "
        "for an installed copy the home folder)");
  }
  auto document = std::make_unique<TSettingsDocument>(path);
  if (const std::optional<std::string> text = ReadWholeFile(path)) {
    document->SetText(*text);
  }
  return document;
}

std::unique_ptr<TSettingsDocument> OpenSettingsFile() {
  return LoadSettingsDocument(SettingsFilePath());
}

bool CommitSettingsFile(std::unique_ptr<TSettingsDocument> document) {
  const bool written = document != nullptr && !document->FileName().empty() &&
                       !ReplaceFileAtomically(document->FileName(), document->Text());
  if (!written) {
    ReportError(WriteFailureText, WriteFailureCaption, MB_ICONWARNING);
  }
  return written;  // the document goes with this scope, written or not
}

}  // namespace ww
