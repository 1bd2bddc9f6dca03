#include "services/error_log.h"

#include <windows.h>

#include "services/data_folder.h"
#include "services/win32/file_handle.h"
#include "services/win32/file_owner.h"
#include "services/win32/wide_text.h"

namespace ww {

void AppendToLogFile(std::string_view fileName, std::string_view text) {
  const std::string folder = DataFolder(TDataFile::ErrorLog);
  if (folder.empty()) {
    return;
  }
  // Append-only access: every write lands at the end of the file, also when another copy
  // (a refused second start) appends at the same moment, and nothing before it can be changed;
  // READ_CONTROL to read its owner.
  const TFileHandle file(CreateFileW(
      WideFromUtf8(folder + std::string(fileName)).c_str(), FILE_APPEND_DATA | READ_CONTROL,
      FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  // A device or a pipe under the log's name must not hang the program. A read-only log stays
  // as it is (Windows refuses the append itself; Wine run by root does not).
  BY_HANDLE_FILE_INFORMATION info;
  if (!file.IsOpen() || GetFileType(file.get()) != FILE_TYPE_DISK ||
      !GetFileInformationByHandle(file.get(), &info) ||
      (info.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0) {
    return;
  }
  // A log that another user made (a shared folder whose files all may write) is theirs: they
  // would read this user's entries. Only the user's own log or the administrators' is written.
  if (!IsUsersOrAdministrators(FileOwner(file.get()))) {
    return;
  }
  WriteAll(file.get(), ToCrLfLineBreaks(text));
}

}  // namespace ww
