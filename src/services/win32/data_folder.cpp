/*
 * Chooses the folder that holds the settings file or the error log. DataFolder collects facts
 * about the executable's folder, lets KeepsFilesBeside judge them, and otherwise falls back to a
 * per-user folder, which it creates. Folders travel as UTF-8 strings ending in a separator, so
 * that a file name can be appended directly; an empty string means that no folder is known.
 */
#include "services/data_folder.h"

#include <random>
#include <shlobj.h>
#include <windows.h>

#include "services/atomic_file.h"
#include "services/executable_path.h"
#include "services/path_separators.h"
#include "services/win32/file_handle.h"
#include "services/win32/program_folder.h"
#include "services/win32/wide_text.h"

namespace ww {
namespace {

constexpr std::string_view ProgramFolder = "wwanalyzer\\";

std::string UserFolder(std::string_view base) {
  if (!IsAbsoluteWindowsPath(base))
    return {};
  std::string folder(base);
  // The check above guarantees at least three characters, so back() is valid. "C:\Users\a" gives
  // "C:\Users\a\wwanalyzer\".
  if (PathSeparators.find(folder.back()) == std::string_view::npos)
    folder += '\\';
  return folder + std::string(ProgramFolder);
}

// The variable the user's session sets when it holds an absolute path, else the system's own
// answer for the folder.
std::string KnownFolder(const wchar_t* variable, REFKNOWNFOLDERID id) {
  if (const wchar_t* value = _wgetenv(variable); value != nullptr) {
    if (std::string path = Utf8FromWide(value); IsAbsoluteWindowsPath(path))
      return path;
  }
  wchar_t* path = nullptr;
  std::string found;
  if (SHGetKnownFolderPath(id, KF_FLAG_DEFAULT, nullptr, &path) == S_OK)
    found = Utf8FromWide(path);
  // The shell wants this pointer freed after a failure too; null is allowed.
  CoTaskMemFree(path);
  return found;
}

// Makes the folder and its missing parents; the root of a drive or a share is taken as given.
void CreateFolders(const std::string& folder) {
  const std::wstring wide = WideFromUtf8(folder);
  // Starting at index 3 skips "C:\". For "C:\a\wwanalyzer\" the separators at 4 and 15 make
  // "C:\a", then "C:\a\wwanalyzer"; without the trailing separator the last folder would not be
  // made. Results are ignored, since a folder that already exists also reports failure.
  for (std::size_t end = wide.find_first_of(L"\\/", 3); end != std::wstring::npos;
       end = wide.find_first_of(L"\\/", end + 1)) {
    CreateDirectoryW(wide.substr(0, end).c_str(), nullptr);
  }
}

}  // namespace

bool IsAbsoluteWindowsPath(std::string_view path) {
  const auto separator = [](char c) { return c == '\\' || c == '/'; };
  // Setting bit 0x20 folds ASCII capitals to small letters: 'C' (0x43) becomes 'c' (0x63).
  // "C:file" fails, being relative to the drive's current folder.
  const bool drive = path.size() >= 3 && ((path[0] | 0x20) >= 'a' && (path[0] | 0x20) <= 'z') &&
                     path[1] == ':' && separator(path[2]);
  const bool share = path.size() >= 3 && separator(path[0]) && separator(path[1]);
  return drive || share;
}

TUserDataFolders UserDataFolders(std::string_view appData, std::string_view localAppData) {
  return {UserFolder(appData), UserFolder(localAppData)};
}

TProgramFolder InspectProgramFolder(const std::string& folder, std::string_view settingsName) {
  TProgramFolder facts;
  std::random_device random;
  const std::string probe =
      TemporaryFileName(settingsName, (std::uint64_t{random()} << 32) | random());
  // CREATE_NEW fails on an existing name instead of opening it, and the probe is deleted when the
  // handle closes on return.
  const TFileHandle file(
      CreateFileW(WideFromUtf8(folder + probe).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                  FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr));
  facts.TakesNewFiles = file.IsOpen();
  facts.Owner = FileOwner(folder.substr(0, folder.find_last_not_of(PathSeparators) + 1));
  facts.SettingsOwner = FileOwner(folder + std::string(settingsName));
  return facts;
}

bool KeepsFilesBeside(const TProgramFolder& folder) {
  if (!folder.TakesNewFiles)
    return false;
  if (folder.Owner == TFileOwner::User)
    return true;
  // An administrators' folder without a settings file fails here, as does an unknown owner.
  return folder.SettingsOwner && IsUsersOrAdministrators(folder.SettingsOwner) &&
         IsUsersOrAdministrators(folder.Owner);
}

std::string DataFolder(TDataFile file) {
  const std::string beside = ExecutableFolder();
  // The empty test comes first, so no probe is made with a bare file name.
  if (beside.empty() ||
      KeepsFilesBeside(InspectProgramFolder(beside, SettingsFileName(ExecutablePath()))))
    return beside;
  // Only the base that is needed gets looked up; the other is passed empty and its result is not
  // read.
  const std::string folder =
      file == TDataFile::Settings
          ? UserDataFolders(KnownFolder(L"APPDATA", FOLDERID_RoamingAppData), {}).Settings
          : UserDataFolders({}, KnownFolder(L"LOCALAPPDATA", FOLDERID_LocalAppData)).ErrorLog;
  // Without a user folder there is nowhere of the user's to keep them: none, rather than
  // beside a program that others run.
  if (folder.empty())
    return {};
  CreateFolders(folder);
  return folder;
}

}  // namespace ww
