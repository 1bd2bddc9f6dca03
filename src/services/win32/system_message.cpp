/*
 * Turns Windows error codes into readable text or a std::error_code.
 */
#include "services/win32/system_message.h"

#include <windows.h>

#include "services/win32/wide_text.h"

namespace ww {

std::string SystemErrorText(std::uint32_t code) {
  wchar_t* words = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<wchar_t*>(&words), 0, nullptr);
  // For a code without a message, words stays null and length 0, which leaves just the "(error N)"
  // suffix.
  std::wstring text(words != nullptr ? words : L"", length);
  LocalFree(words);
  // System messages end in a line break, which would separate the suffix from its text.
  while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' '))
    text.pop_back();
  const std::string suffix = "(error " + std::to_string(code) + ")";
  return text.empty() ? suffix : Utf8FromWide(text) + " " + suffix;
}

std::error_code LastSystemError() {
  return {static_cast<int>(GetLastError()), std::system_category()};
}

}  // namespace ww
