/*
 * Picks the folder that holds the settings file or the error log. DataFolder looks at the
 * program's own folder first: InspectProgramFolder gathers the facts from the disk and
 * KeepsFilesBeside decides on them alone. When that says no, UserDataFolders builds per-user paths
 * from the XDG variables or the home, and CreateFolders makes the chosen one. Folder strings here
 * end in a slash, so a file name can be appended directly.
 */
#include "services/data_folder.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "services/executable_path.h"
#include "services/posix/program_folder.h"
#include "services/posix/user_home.h"

namespace ww {
namespace {

constexpr std::string_view ProgramFolder = "wwanalyzer/";
// Stands for the owner of a folder that cannot be looked at: matches no user.
constexpr uid_t NoOwner = static_cast<uid_t>(-1);

// An XDG variable counts only when it holds an absolute path.
std::string AbsoluteOrEmpty(const char* value) {
  if (value == nullptr || value[0] != '/')
    return {};
  std::string path = value;
  while (path.size() > 1 && path.back() == '/')
    path.pop_back();
  return path;
}

// With the variable unset and home "/home/a", the fallback "/.config" gives
// "/home/a/.config/wwanalyzer/". An empty result means neither gave an absolute path.
std::string UserFolder(const char* variable, const std::string& home, std::string_view fallback) {
  std::string base = AbsoluteOrEmpty(variable);
  if (base.empty()) {
    if (home.empty())
      return {};
    base = (home == "/" ? std::string() : home) + std::string(fallback);
  }
  // AbsoluteOrEmpty leaves a final slash only on the root itself, so "/" becomes "/wwanalyzer/"
  // and not "//wwanalyzer/".
  if (base.back() != '/')
    base += '/';
  return base + std::string(ProgramFolder);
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
  // The search starts at 1 to skip the root. The last folder is made only because the path ends in
  // a slash: "/a/b/" makes "/a", then "/a/b".
  for (std::size_t slash = folder.find('/', 1); slash != std::string::npos;
       slash = folder.find('/', slash + 1)) {
    const std::string part = folder.substr(0, slash);
    if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
      return;
  }
}

}  // namespace

TUserDataFolders UserDataFolders(const char* xdgConfigHome, const char* xdgStateHome,
                                 const char* home) {
  const std::string homeFolder = AbsoluteOrEmpty(home);
  return {UserFolder(xdgConfigHome, homeFolder, "/.config"),
          UserFolder(xdgStateHome, homeFolder, "/.local/state")};
}

TProgramFolder InspectProgramFolder(const std::string& folder, std::string_view settingsName) {
  TProgramFolder facts;
  facts.System = IsSystemProgramFolder(folder);
  struct stat info;
  // The folder is looked at through links, but the settings file below with lstat, so a link there
  // counts by its own owner.
  facts.Owner = stat(folder.c_str(), &info) == 0 ? info.st_uid : NoOwner;
  // AT_EACCESS checks the effective user, the same one DataFolder passes as geteuid().
  facts.Writable = faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
  if (lstat((folder + std::string(settingsName)).c_str(), &info) == 0)
    facts.SettingsOwner = info.st_uid;
  return facts;
}

bool KeepsFilesBeside(const TProgramFolder& folder, uid_t user) {
  if (folder.System)
    return false;
  if (folder.Owner == user && folder.Writable)
    return true;
  const auto userOrRoot = [user](uid_t owner) { return owner == user || owner == 0; };
  // Settings already beside the program keep it the place even when the folder is not writable,
  // provided the user or root owns both.
  return folder.SettingsOwner && userOrRoot(*folder.SettingsOwner) && userOrRoot(folder.Owner);
}

bool IsSystemProgramFolder(std::string_view folder) {
  static constexpr std::string_view SystemFolders[] = {
      "/usr/bin/",        "/usr/sbin/",        "/usr/games/", "/usr/local/bin/",
      "/usr/local/sbin/", "/usr/local/games/", "/bin/",       "/sbin/",
  };
  for (const std::string_view system : SystemFolders) {
    if (folder == system)
      return true;
  }
  const std::string_view installed = WW_INSTALL_BINDIR;
  // The install folder is compared without its final slash: "/x/bin" matches "/x/bin/" but not
  // "/x/bin2/".
  return folder.starts_with("/opt/") || (folder.size() == installed.size() + 1 &&
                                         folder.starts_with(installed) && folder.back() == '/');
}

std::string DataFolder(TDataFile file) {
  const std::string executable = ExecutablePath();
  std::string beside = ExecutableFolder();
  if (beside.empty() ||
      KeepsFilesBeside(InspectProgramFolder(beside, SettingsFileName(executable)), geteuid()))
    return beside;
  const std::string home = HomeFolder();
  const TUserDataFolders user =
      UserDataFolders(std::getenv("XDG_CONFIG_HOME"), std::getenv("XDG_STATE_HOME"), home.c_str());
  const std::string& folder = file == TDataFile::Settings ? user.Settings : user.ErrorLog;
  // Without a home there is no folder of the user's to keep them in: none, rather than
  // beside a program that others run.
  if (folder.empty())
    return {};
  CreateFolders(folder);
  return folder;
}

}  // namespace ww
