/*
 * Turns the executable's path into the bare settings file name.
 */
#include "services/data_folder.h"

#include "services/path_separators.h"
#include "services/settings_file.h"

namespace ww {

std::string SettingsFileName(std::string_view executable) {
  const std::string settings = ReplaceFileExtension(executable, ".ini");
  // Without a separator, npos + 1 wraps to 0 and the whole name stays.
  return settings.substr(settings.find_last_of(PathSeparators) + 1);
}

}  // namespace ww
