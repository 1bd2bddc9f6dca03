#include "services/settings_file.h"

#include <windows.h>

#include "services/platform_seams.h"
#include "services/win32/file_handle.h"
#include "services/win32/system_message.h"
#include "services/win32/wide_text.h"

namespace ww {

std::optional<std::string> ReadSettingsFileBytes(const std::string& path) {
  // Others may go on reading, writing or replacing the file while it is read: the read takes
  // what is there at that moment, as the save makes sure it is whole.
  const TFileHandle file(CreateFileW(WideFromUtf8(path).c_str(), GENERIC_READ,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                     nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.IsOpen()) {
    const DWORD error = GetLastError();
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND)
      return std::nullopt;
    ThrowSettingsReadError(path, SystemErrorText(error));
  }
  // A device or a pipe under the settings name must not hang the start.
  if (GetFileType(file.get()) != FILE_TYPE_DISK)
    ThrowSettingsReadError(path, "not a regular file");
  std::string bytes;
  char chunk[64 * 1024];
  while (true) {
    DWORD count = 0;
    if (!ReadFile(file.get(), chunk, sizeof chunk, &count, nullptr))
      ThrowSettingsReadError(path, SystemErrorText(GetLastError()));
    if (count == 0)
      break;
    bytes.append(chunk, count);
    if (bytes.size() > MaxSettingsFileSize)
      ThrowSettingsReadError(path, "larger than " + std::to_string(MaxSettingsFileSize) + " bytes");
  }
  return bytes;
}

}  // namespace ww
