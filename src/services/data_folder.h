#pragma once

#include <string>
#include <string_view>

namespace ww {

// The program's two files: the settings file and the error log.
enum class TDataFile { Settings, ErrorLog };

// A portable copy (a build folder, a folder a user unpacked) keeps both files beside the
// executable. An installed copy keeps them in the running user's folders instead: on POSIX
// systems, root's included, by the XDG base directory rules (the settings in
// $XDG_CONFIG_HOME/wwanalyzer, the log in $XDG_STATE_HOME/wwanalyzer; see KeepsFilesBeside for
// which copy is which); on Windows, when the program's folder does not let the user make a
// file there (Program Files) or is someone else's, the settings in %APPDATA%\wwanalyzer and the log
// in %LOCALAPPDATA%\wwanalyzer (see win32/program_folder.h).
//
// Returns the folder for the file, ending in a path separator; a user folder is created
// (private, parents too) when missing, and a failure to create it is left to the file's own
// open to meet. Empty when the executable's path is unknown, or for an installed copy of a
// user without any user folder known.
std::string DataFolder(TDataFile file);

// The settings file's name: the executable's file name with the extension ".ini".
std::string SettingsFileName(std::string_view executable);

}  // namespace ww
