/*
 * Chooses the folder for the settings file and the error log. DataFolder tries the executable's
 * own folder first, then builds a user folder from the XDG variables or the home folder and
 * creates it. An empty string stands for an unknown folder throughout.
 */
#include "app/data_folder.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "app/executable_path.h"
#include "app/settings_file.h"
#include "app/user_home.h"

namespace ww {
namespace {

constexpr std::string_view kProgramFolder = "wwanalyzer/";

// An XDG variable counts only when it holds an absolute path.
std::string AbsoluteOrEmpty(const char* value) {
  if (value == nullptr || value[0] != '/')
    return {};
  std::string path = value;
  // "/home/a//" becomes "/home/a", while a lone "/" stays.
  while (path.size() > 1 && path.back() == '/')
    path.pop_back();
  return path;
}

// With no variable, home "/home/a" and fallback "/.config" the result is
// "/home/a/.config/wwanalyzer/". The home is needed only for the fallback.
std::string UserFolder(const char* variable, const std::string& home, std::string_view fallback) {
  std::string base = AbsoluteOrEmpty(variable);
  if (base.empty()) {
    if (home.empty())
      return {};
    base = (home == "/" ? std::string() : home) + std::string(fallback);
  }
  if (base.back() != '/')
    base += '/';
  return base + std::string(kProgramFolder);
}

std::string HomeFolder() {
  std::string home = AbsoluteOrEmpty(std::getenv("HOME"));
  if (home.empty()) {
    home = AbsoluteOrEmpty(HomeFromUserDatabase().c_str());
  }
  return home;
}

// mkdir -p with the XDG mode; existing folders keep their mode.
void CreateFolders(const std::string& folder) {
  // Starts at 1 to pass over the root. The last folder is made only because the name ends in a
  // slash.
  for (std::size_t slash = folder.find('/', 1); slash != std::string::npos;
       slash = folder.find('/', slash + 1)) {
    const std::string part = folder.substr(0, slash);
    if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
      return;
  }
}

}  // namespace

std::string SettingsFileName(std::string_view executable) {
  const std::string settings = ReplaceFileExtension(executable, ".ini");
  // Without a slash rfind gives npos, and npos + 1 is 0, so the whole name is kept.
  return settings.substr(settings.rfind('/') + 1);
}

TUserDataFolders UserDataFolders(const char* xdgConfigHome, const char* xdgStateHome,
                                 const char* home) {
  const std::string homeFolder = AbsoluteOrEmpty(home);
  return {UserFolder(xdgConfigHome, homeFolder, "/.config"),
          UserFolder(xdgStateHome, homeFolder, "/.local/state")};
}

bool FolderKeepsDataFiles(const std::string& folder, std::string_view settingsName) {
  // Creating a file takes both write and search permission, asked here for the effective user.
  if (faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0)
    return true;
  struct stat info;
  // lstat also counts a link whose target is gone.
  return lstat((folder + std::string(settingsName)).c_str(), &info) == 0;
}

std::string DataFolder(TDataFile file) {
  const std::string executable = ExecutablePath();
  std::string beside = ExecutableFolder();
  if (beside.empty() || FolderKeepsDataFiles(beside, SettingsFileName(executable)))
    return beside;
  const std::string home = HomeFolder();
  const TUserDataFolders user =
      UserDataFolders(std::getenv("XDG_CONFIG_HOME"), std::getenv("XDG_STATE_HOME"), home.c_str());
  const std::string& folder = file == TDataFile::Settings ? user.Settings : user.ErrorLog;
  // Without a home the files stay where a portable copy keeps them, as before.
  if (folder.empty())
    return beside;
  CreateFolders(folder);
  return folder;
}

}  // namespace ww
