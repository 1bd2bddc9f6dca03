#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace ww {

// The user folders of an installed copy, from the XDG variables and the home folder; a
// variable that is unset, empty or relative counts as unset. Empty when no home is known.
struct TUserDataFolders {
  std::string Settings;  // ".../wwanalyzer/"
  std::string ErrorLog;
};
TUserDataFolders UserDataFolders(const char* xdgConfigHome, const char* xdgStateHome,
                                 const char* home);

// What decides where a copy keeps its files: facts about the executable's folder.
struct TProgramFolder {
  bool System = false;    // a folder the system's programs are installed to (IsSystemProgramFolder)
  uid_t Owner = 0;        // of the folder
  bool Writable = false;  // by the running user
  std::optional<uid_t> SettingsOwner;  // of a settings file beside the program, when there is one
};
TProgramFolder InspectProgramFolder(const std::string& folder, std::string_view settingsName);

// Whether a copy run by `user` keeps its files beside itself. Never from a system folder:
// one start by root would otherwise leave a settings file there that every user's copy then
// took for its own. Otherwise when the folder is the user's and writable (a build folder, an
// unpacked one), or when the user or an administrator prepared the settings file there in a
// folder of the user's or root's. A settings file that another user left is not the user's.
bool KeepsFilesBeside(const TProgramFolder& folder, uid_t user);

// The folders that packages and installs to a system prefix put programs in (/usr/bin,
// /usr/local/bin, /opt/..., the install folder this build was made for); `folder` ends in "/".
bool IsSystemProgramFolder(std::string_view folder);

}  // namespace ww
