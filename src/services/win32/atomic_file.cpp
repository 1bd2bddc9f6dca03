#include "services/atomic_file.h"

#include <random>
#include <windows.h>

#include "services/path_separators.h"
#include "services/win32/file_handle.h"
#include "services/win32/system_message.h"
#include "services/win32/wide_text.h"

namespace ww {
namespace {

// The moment this copy of the program was loaded: a temporary file older than that was left
// by an earlier run that did not get to rename or remove it.
const ULONGLONG LoadedAt = [] {
  FILETIME now{};
  GetSystemTimeAsFileTime(&now);
  return (ULONGLONG{now.dwHighDateTime} << 32) | now.dwLowDateTime;
}();

bool OlderThanThisRun(const FILETIME& time) {
  return ((ULONGLONG{time.dwHighDateTime} << 32) | time.dwLowDateTime) < LoadedAt;
}

std::uint64_t RandomNumber() {
  static std::random_device random;
  return (std::uint64_t{random()} << 32) | random();
}

struct TSplitPath {
  std::string Folder;  // ending in a separator, or empty for the current folder
  std::string Name;
};

TSplitPath SplitPath(const std::string& path) {
  const auto separator = path.find_last_of(PathSeparators);
  if (separator == std::string::npos)
    return {{}, path};
  return {path.substr(0, separator + 1), path.substr(separator + 1)};
}

// Removes the temporary file unless the replace went through.
class TTemporaryFile {
 public:
  explicit TTemporaryFile(const TSplitPath& target) {
    for (int attempt = 0; attempt < 16 && !file_.IsOpen(); ++attempt) {
      path_ = WideFromUtf8(target.Folder + TemporaryFileName(target.Name, RandomNumber()));
      // CREATE_NEW never opens anything that is already there.
      file_ = TFileHandle(CreateFileW(path_.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                      FILE_ATTRIBUTE_NORMAL, nullptr));
      if (!file_.IsOpen() && GetLastError() != ERROR_FILE_EXISTS)
        break;
    }
    if (!file_.IsOpen())
      path_.clear();
  }
  ~TTemporaryFile() {
    file_.Close();
    if (!path_.empty())
      DeleteFileW(path_.c_str());
  }
  TTemporaryFile(const TTemporaryFile&) = delete;
  TTemporaryFile& operator=(const TTemporaryFile&) = delete;

  bool IsOpen() const { return file_.IsOpen(); }
  HANDLE Handle() const { return file_.get(); }
  const std::wstring& Path() const { return path_; }
  bool Close() { return file_.Close(); }
  void Keep() { path_.clear(); }

 private:
  TFileHandle file_;
  std::wstring path_;
};

// Whether there is an old file, and that we may write it: the read-only attribute and the
// file's access rules both answer here. Nothing of it is changed.
std::error_code CheckExisting(const std::wstring& path, bool& exists) {
  const TFileHandle file(CreateFileW(path.c_str(), GENERIC_WRITE,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                     nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  exists = file.IsOpen();
  if (!exists) {
    const DWORD error = GetLastError();
    return error == ERROR_FILE_NOT_FOUND ? std::error_code() : LastSystemError();
  }
  if (GetFileType(file.get()) != FILE_TYPE_DISK)
    return std::make_error_code(std::errc::invalid_argument);
  return {};
}

}  // namespace

void RemoveStaleTemporaryFiles(const std::string& path) {
  const TSplitPath split = SplitPath(path);
  WIN32_FIND_DATAW found;
  const std::wstring pattern = WideFromUtf8(split.Folder + "." + split.Name + ".wwanalyzer-save-*");
  HANDLE search = FindFirstFileW(pattern.c_str(), &found);
  if (search == INVALID_HANDLE_VALUE)
    return;
  do {
    const std::string name = Utf8FromWide(found.cFileName);
    constexpr DWORD NotAFile = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT;
    if (IsTemporaryFileName(name, split.Name) && (found.dwFileAttributes & NotAFile) == 0 &&
        OlderThanThisRun(found.ftLastWriteTime)) {
      DeleteFileW(WideFromUtf8(split.Folder + name).c_str());
    }
  } while (FindNextFileW(search, &found));
  FindClose(search);
}

std::error_code ReplaceFileAtomically(const std::string& path, std::string_view bytes) {
  const TSplitPath split = SplitPath(path);
  if (split.Name.empty())
    return std::make_error_code(std::errc::is_a_directory);
  const std::wstring target = WideFromUtf8(path);
  bool exists = false;
  if (const std::error_code error = CheckExisting(target, exists))
    return error;
  RemoveStaleTemporaryFiles(path);

  TTemporaryFile temporary(split);
  if (!temporary.IsOpen())
    return LastSystemError();
  if (!WriteAll(temporary.Handle(), bytes) || !FlushFileBuffers(temporary.Handle()))
    return LastSystemError();
  if (!temporary.Close())
    return LastSystemError();
  // The new file keeps the old one's attributes (hidden, say), as the old file's permissions
  // carry over on POSIX systems, and ReplaceFileW its access rules too (where the system
  // carries them over); a first save has nothing to keep.
  if (exists) {
    constexpr DWORD Kept = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE |
                           FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
    const DWORD old = GetFileAttributesW(target.c_str());
    const DWORD kept = old == INVALID_FILE_ATTRIBUTES ? 0 : old & Kept;
    if (kept != 0 && !SetFileAttributesW(temporary.Path().c_str(), kept))
      return LastSystemError();
  }
  const BOOL replaced = exists ? ReplaceFileW(target.c_str(), temporary.Path().c_str(), nullptr,
                                              REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr)
                               : MoveFileExW(temporary.Path().c_str(), target.c_str(),
                                             MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
  if (!replaced)
    return LastSystemError();
  temporary.Keep();
  return {};
}

}  // namespace ww
