#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "services/win32/file_owner.h"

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
  bool TakesNewFiles = false;               // the user may make a file there
  std::optional<TFileOwner> Owner;          // of the folder
  std::optional<TFileOwner> SettingsOwner;  // of a settings file there, when there is one
};
// Finds the facts; whether the folder takes files by trying: a file of a name no one uses is
// made there and removed at once.
TProgramFolder InspectProgramFolder(const std::string& folder, std::string_view settingsName);

// Whether a copy keeps its files beside itself. Never where its folder takes no new files of
// the user's (Program Files): the save makes a new file and swaps it in. Otherwise when the
// folder is the user's (an unpacked portable copy), or when the user or an administrator
// prepared the settings file there in a folder of the user's or the administrators' (a shared
// folder an administrator set up). A settings file that another user left is not the user's:
// in a folder that several users may write, each user's copy then keeps its files in that
// user's own folders rather than read and replace another's.
bool KeepsFilesBeside(const TProgramFolder& folder);

}  // namespace ww
