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

// What decides where a copy keeps its files: facts about the executable's folder.
struct TProgramFolder {
  bool TakesNewFiles = false;     // the user may make a file there
  bool SettingsWritable = false;  // a settings file is there and the user may write it
};
// Finds the facts by trying: a file of a name no one uses is made there and removed at once.
TProgramFolder InspectProgramFolder(const std::string& folder, std::string_view settingsName);

// Beside the executable when its folder takes the user's files (an unpacked portable copy), or
// when an administrator prepared a settings file there that the user may write; otherwise (a
// copy in Program Files) in the user's folders.
bool KeepsFilesBeside(const TProgramFolder& folder);

}  // namespace ww
