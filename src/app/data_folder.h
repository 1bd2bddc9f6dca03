#pragma once

#include <string>
#include <string_view>

namespace ww {

// The program's two files: the settings file and the error log.
enum class TDataFile { Settings, ErrorLog };

// A copy run from a folder it may write to, or one that already keeps its settings file there,
// is a portable copy: both files stay beside the executable. An installed copy (its folder
// belongs to the system) keeps them in the user's folders instead, by the XDG base directory
// rules: the settings in $XDG_CONFIG_HOME/wwanalyzer, the log in $XDG_STATE_HOME/wwanalyzer.
//
// Returns the folder for the file, ending in "/"; a user folder is created (mode 0700, parents
// too) when missing, and a failure to create it is left to the file's own open to meet. Empty
// when the executable's path is unknown.
std::string DataFolder(TDataFile file);

// The settings file's name: the executable's file name with the extension ".ini".
std::string SettingsFileName(std::string_view executable);

// The user folders of an installed copy, from the XDG variables and the home folder; a
// variable that is unset, empty or relative counts as unset. Empty when no home is known.
struct TUserDataFolders {
  std::string Settings;  // ".../wwanalyzer/"
  std::string ErrorLog;
};
TUserDataFolders UserDataFolders(const char* xdgConfigHome, const char* xdgStateHome,
                                 const char* home);

// Whether the executable's folder keeps the files: writable by this process, or already
// holding the settings file named.
bool FolderKeepsDataFiles(const std::string& folder, std::string_view settingsName);

}  // namespace ww
