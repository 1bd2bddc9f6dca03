#pragma once

#include <string>
#include <string_view>

namespace ww {

// The user folders a copy falls back to when its own folder does not take its files: the
// settings roam with the user ("<AppData>\wwanalyzer\"), the log stays on the machine
// ("<LocalAppData>\wwanalyzer\"). A base that is empty or not absolute counts as unknown and
// gives an empty folder.
struct TUserDataFolders {
  std::string Settings;
  std::string ErrorLog;
};
TUserDataFolders UserDataFolders(std::string_view appData, std::string_view localAppData);

// "C:\..." or "\\server\share\...", either slash.
bool IsAbsoluteWindowsPath(std::string_view path);

// Whether a copy keeps its files beside itself: when its folder lets the user make a file
// there (an unpacked portable copy); otherwise (a copy in Program Files) in the user's folders.
// A settings file that an administrator prepared there does not count: the save makes a new
// file and swaps it in, which such a folder refuses. Found by trying: a file of a name no one
// uses is made there and removed at once.
bool KeepsFilesBeside(const std::string& folder, std::string_view settingsName);

}  // namespace ww
